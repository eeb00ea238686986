/*
 * Ties the music to the life of a level: Start finds the sound manager and plays the place's clip,
 * Update passes on whether the menu is up, and OnDestroy stops the music.
 */
#include "content/PlaceMusicBehaviour.h"

#include <map>

#include "content/PlaceMusic.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace content {

std::shared_ptr<engine::AudioClip> PlaceMusicBehaviour::MusicOf(const std::string& name) {
    // Clips are never changed once made, so every world of the process may share them.
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> made;
    // A new name first gets an empty entry, which the reference then fills, so later calls find
    // the finished clip.
    std::shared_ptr<engine::AudioClip>& clip = made[name];
    if (!clip) clip = SynthesizePlaceMusic(name);
    return clip;
}

void PlaceMusicBehaviour::Start() {
    _sound = GetWorld().FindObjectOfType<ui::SoundManager>();
    if (_sound) _sound->PlayMusic(MusicOf(sceneName));
}

void PlaceMusicBehaviour::Update() {
    if (!_sound || !controller) return;
    // A missing menu counts as closed, so the music is not held back by it.
    const bool menuUp = controller->optionMenu && controller->optionMenu->GetGameObject().ActiveSelf();
    _sound->PauseMusic(ui::SoundManager::ePauseReason::Menu, menuUp);
}

void PlaceMusicBehaviour::OnDestroy() {
    if (_sound) _sound->StopMusic();
}

}  // namespace content
