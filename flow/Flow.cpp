/*
 * Holds what flows share: turning a caught error into text, disposing once, and wrapping the
 * player's level onto an authored scene.
 */
#include "flow/Flow.h"

#include "config/LevelDesignData.h"
#include "userdata/IUserData.h"

namespace flow {

std::string ErrorText(const std::exception_ptr& error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void Flow::Dispose() {
    if (_disposed) return;
    // Set before DisposeFlow runs, so a call that comes back in while the streams are being
    // disposed returns at once.
    _disposed = true;
    DisposeFlow();
}

bool Flow::GetNextSceneInfo(const userdata::IUserData* userData, const LevelDesignData* levelDesignData,
                            std::optional<std::string>& sceneName) {
    sceneName.reset();
    if (!levelDesignData || !userData) return false;
    // With 5 authored levels, level 7 uses index 7 % 5 = 2; a count of zero skips the division.
    const int count = levelDesignData->GetAllLargeLvLength();
    // Truncating remainder: a negative level stays negative and has no scene.
    const int index = count != 0 ? userData->GameLv() % count : userData->GameLv();
    if (index < 0) return false;
    sceneName = levelDesignData->GetSceneName(index);
    return sceneName && !sceneName->empty();
}

}  // namespace flow
