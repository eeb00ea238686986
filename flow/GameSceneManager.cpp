#include "flow/GameSceneManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "flow/Flow.h"

namespace flow {

void GameSceneManager::AppendScene(const std::string& sceneName,
                                   std::shared_ptr<engine::IObserver<std::string>> finishDetectSubject) {
    // Not awaited: an error that escapes the task is reported by the task facility.
    LoadAdditiveScene(sceneName, std::move(finishDetectSubject));
}

engine::Task<> GameSceneManager::LoadAdditiveScene(
    std::string sceneName, std::shared_ptr<engine::IObserver<std::string>> finishDetectSubject) {
    std::exception_ptr error;
    try {
        co_await _world.LoadSceneAsync(sceneName);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Nothing uncovers a level that is not there: the screen says why, as it does for a damaged asset.
        _world.GetResources().ReportAssetError(fmt::format("[GameSceneManager] {}", ErrorText(error)));
        if (finishDetectSubject)
            finishDetectSubject->OnError(std::make_exception_ptr(std::runtime_error(
                fmt::format("[{0}][{1}] {2}", "GameSceneManager", "LoadAdditiveScene", ErrorText(error)))));
        co_return;
    }
    if (finishDetectSubject) finishDetectSubject->OnNext(sceneName);
}

}  // namespace flow
