/*
 * Stores the result or error of an operation, then runs the callbacks waiting for it.
 */
#include "engine/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (_done) {
        callback();
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete(std::any result) {
    _result = std::move(result);
    Finish();
}

void AsyncOperation::Fail(std::exception_ptr error) {
    _error = std::move(error);
    Finish();
}

void AsyncOperation::Finish() {
    // Set before the callbacks run, so one that adds another has it called at once; the list being
    // walked is a local one and stays unchanged.
    _done = true;
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& cb : callbacks) cb();
}

}  // namespace engine
