#pragma once
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {

// Plays one clip of a list, chosen by index or at random; scene content (animation or UI events) triggers it.
class RandomSePlayer : public engine::ComponentT<RandomSePlayer> {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    engine::Ref<engine::AudioSource> audioSource;

    // An index outside the list picks one at random; only one clip of this player sounds at a time.
    void Play(int index = -1);
};

}  // namespace ui
