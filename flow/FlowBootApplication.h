#pragma once
// The first flow of every run: loads the saved player (or makes a new one), registers it with the save
// manager, hands it on, writes the save file once and reports that it has finished.
#include <memory>

#include "engine/Object.h"
#include "engine/Rx.h"
#include "flow/Flow.h"

namespace userdata {
class IUserData;
class SaveManagerBehaviour;
}  // namespace userdata

namespace flow {

class ResidentUIManager;

class FlowBootApplication final : public Flow {
public:
    using UserDataSubject = engine::Subject<std::shared_ptr<userdata::IUserData>>;
    using FinishedSubject = engine::Subject<std::shared_ptr<FlowBootApplication>>;

    FlowBootApplication& AttachSaveManagerBehaviour(userdata::SaveManagerBehaviour* saveManagerBehaviour);
    FlowBootApplication& AttachSubjectChangedUserData(std::shared_ptr<UserDataSubject> subject);
    FlowBootApplication& AttachSubjectFinished(std::shared_ptr<FinishedSubject> subject);
    FlowBootApplication& AttachResidentUIManager(ResidentUIManager* residentUIManager);
    // The player asked to start over: the save is not read, a new player is made and written in its place.
    FlowBootApplication& AttachStartOver(bool startOver) {
        _startOver = startOver;
        return *this;
    }

    // Every step runs inside one guard: an error is published as the error of the finished stream.
    void Run() override;
    void Finished() override;
    const char* FlowName() const override { return "FlowBootApplication"; }

protected:
    void DisposeFlow() override;

private:
    bool TryLoadUserData();

    std::shared_ptr<userdata::IUserData> _userData;
    engine::Ref<userdata::SaveManagerBehaviour> _saveManager;
    std::shared_ptr<UserDataSubject> _userDataSubject;
    std::shared_ptr<FinishedSubject> _finishedSubject;
    engine::Ref<ResidentUIManager> _residentUIManager;
    bool _startOver = false;
};

}  // namespace flow
