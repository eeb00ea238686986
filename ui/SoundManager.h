#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {

// Plays the game's six sound effects on one shared audio source.
class SoundManager : public engine::ComponentT<SoundManager> {
public:
    enum class eSeType : int32_t {
        Merged = 0,
        Rescued = 1,
        ThrowDontNeedItem = 2,
        ClearAllSmallLv = 3,
        FailedSmallLv = 4,
        ClearResultOpen = 5,
    };
    static constexpr int kSeTypeCount = 6;
    static std::string_view SeTypeName(eSeType seType);

    engine::Ref<engine::AudioSource> seSource;
    // One clip per eSeType, in enumeration order.
    std::vector<std::shared_ptr<engine::AudioClip>> seClips;

    // The pitch stays on the shared source, so every call sets it again.
    void PlaySe(eSeType seType, float pitch = 1.0f);
    void PlayRescuedSe() { PlaySe(eSeType::Rescued, 2.125f); }
};

}  // namespace ui
