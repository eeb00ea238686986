#pragma once
// Plays the place's music while its level is up, through the game's sound manager: it pauses while the pause menu
// covers the level and stops when the level goes.
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "ingame/BrinvaleController.h"
#include "ui/SoundManager.h"

namespace content {

class PlaceMusicBehaviour : public engine::ComponentT<PlaceMusicBehaviour> {
public:
    // Set in the scene.
    std::string sceneName;
    engine::Ref<ingame::BrinvaleController> controller;

    // The place's loop, made once per place and kept for the run.
    static std::shared_ptr<engine::AudioClip> MusicOf(const std::string& sceneName);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<ui::SoundManager> _sound;
};

}  // namespace content
