#include "ui/SoundManager.h"

#include <fmt/format.h>

#include "common/PlayerSettings.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace ui {

std::string_view SoundManager::SeTypeName(eSeType seType) {
    switch (seType) {
        case eSeType::Merged:
            return "Merged";
        case eSeType::Rescued:
            return "Rescued";
        case eSeType::ThrowDontNeedItem:
            return "ThrowDontNeedItem";
        case eSeType::ClearAllSmallLv:
            return "ClearAllSmallLv";
        case eSeType::FailedSmallLv:
            return "FailedSmallLv";
        case eSeType::ClearResultOpen:
            return "ClearResultOpen";
    }
    return "Unknown";
}

void SoundManager::PlaySe(eSeType seType, float pitch) {
    // Silenced at the source: with sound off nothing reaches the audio output.
    if (!seSource || !PlayerSettings::Of(GetWorld()).Sound()) return;
    const auto index = static_cast<size_t>(seType);
    // A scene that lacks a clip is a content fault: say which one instead of reading past the array.
    if (index >= seClips.size() || !seClips[index]) {
        GetWorld().GetLog().Error(fmt::format("[SoundManager] no clip for {}", SeTypeName(seType)));
        return;
    }
    seSource->pitch = pitch;
    seSource->PlayOneShot(seClips[index]);
}

}  // namespace ui
