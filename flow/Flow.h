#pragma once
// The base of every flow. Flows live in std::shared_ptr (std::make_shared) and publish themselves on their
// streams as shared pointers, so a flow replaced while it is still publishing stays alive until the publication
// ends. Disposing a flow twice (as current flow and as bound view) has the effect of disposing it once.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Rx.h"
#include "flow/IFlow.h"

class LevelDesignData;
namespace userdata {
class IUserData;
}

namespace flow {

// What a flow publishes when a collaborator or a resource it needs is missing.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of an error, for log lines and for errors built from another error.
std::string ErrorText(const std::exception_ptr& error);

class Flow : public IFlow,
             public IErrorTestable,
             public engine::IDisposable,
             public std::enable_shared_from_this<Flow> {
public:
    int TestErrorType() const override { return _testErrorType; }
    IErrorTestable& SetTestErrorType(int errorType) override {
        _testErrorType = errorType;
        return *this;
    }
    const std::optional<std::string>& TestErrorResult() const override { return _testErrorResult; }

    bool Initialize() override { return true; }
    bool IsDisposed() const { return _disposed; }
    // Runs DisposeFlow once; later calls do nothing.
    void Dispose() final;
    // The class name shown in the snapshot and in log lines.
    virtual const char* FlowName() const = 0;

    // The scene of the player's level, levels looping over the authored ones. False (and an empty name when
    // there is none to give) when the data is missing or the level has no scene.
    static bool GetNextSceneInfo(const userdata::IUserData* userData, const LevelDesignData* levelDesignData,
                                 std::optional<std::string>& sceneName);

protected:
    Flow() = default;
    virtual void DisposeFlow() = 0;
    void SetTestErrorResult(std::optional<std::string> result) { _testErrorResult = std::move(result); }
    void SetTestErrorTypeValue(int errorType) { _testErrorType = errorType; }
    // This flow as its own class, for publishing itself.
    template <class Self>
    std::shared_ptr<Self> SelfAs() {
        return std::static_pointer_cast<Self>(shared_from_this());
    }

private:
    int _testErrorType = 0;
    std::optional<std::string> _testErrorResult;
    bool _disposed = false;
};

// Disposes a stream when it is there.
template <class S>
void DisposeIfPresent(const std::shared_ptr<S>& stream) {
    if (stream) stream->Dispose();
}

}  // namespace flow
