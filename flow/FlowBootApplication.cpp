#include "flow/FlowBootApplication.h"

#include <fmt/format.h>

#include "engine/World.h"
#include "flow/ResidentUIManager.h"
#include "userdata/SaveManagerBehaviour.h"
#include "userdata/User.h"

namespace flow {

FlowBootApplication& FlowBootApplication::AttachSaveManagerBehaviour(
    userdata::SaveManagerBehaviour* saveManagerBehaviour) {
    _saveManager = saveManagerBehaviour;
    return *this;
}

FlowBootApplication& FlowBootApplication::AttachSubjectChangedUserData(std::shared_ptr<UserDataSubject> subject) {
    _userDataSubject = std::move(subject);
    return *this;
}

FlowBootApplication& FlowBootApplication::AttachSubjectFinished(std::shared_ptr<FinishedSubject> subject) {
    _finishedSubject = std::move(subject);
    return *this;
}

FlowBootApplication& FlowBootApplication::AttachResidentUIManager(ResidentUIManager* residentUIManager) {
    _residentUIManager = residentUIManager;
    return *this;
}

void FlowBootApplication::Run() {
    try {
        // The token group and the level label stay hidden from here on; only their texts are kept up to date.
        _residentUIManager->InactivateRootToken();
        _residentUIManager->InactivateTextLevel();
        if (!_userData && !_startOver) TryLoadUserData();
        if (!_userData && !_startOver && !_saveManager->UnreadableSave().empty()) {
            // Nothing is known of what the save holds: the player's progress may be in it, so a new player must
            // not replace it. The run stops here, saying why.
            _saveManager->GetWorld().GetResources().ReportAssetError(fmt::format(
                "[FlowBootApplication] The save file cannot be read ({}). It is left untouched and the game "
                "stops here: make it readable or move it out of the data folder, then start again.",
                _saveManager->UnreadableSave()));
            return;
        }
        if (!_userData) {
            auto user = std::make_shared<userdata::User>();
            _userData = user;
            user->Migration();
        }
        _saveManager->RegisterTargetUserData(_userData);
        _userDataSubject->OnNext(_userData);
        _saveManager->SetActiveInitializedApp();
        _saveManager->FlushAllBuffer();
        Finished();
    } catch (...) {
        // Once the chain has moved on, this flow's streams are gone: the error goes on up unchanged.
        if (!_finishedSubject || _finishedSubject->IsDisposed()) throw;
        _finishedSubject->OnError(std::current_exception());
    }
}

bool FlowBootApplication::TryLoadUserData() {
    try {
        auto user = _saveManager->LoadUserData<userdata::User>();
        if (!user) return false;
        _userData = user;
        // An older record is brought up to date here; it is written once the app is marked initialized.
        if (user->Migration()) _saveManager->FlushAllBuffer();
        return true;
    } catch (...) {
        return false;
    }
}

void FlowBootApplication::Finished() { _finishedSubject->OnNext(SelfAs<FlowBootApplication>()); }

void FlowBootApplication::DisposeFlow() {
    DisposeIfPresent(_userDataSubject);
    DisposeIfPresent(_finishedSubject);
}

}  // namespace flow
