/*
 * Keeps what a level controller shares with the outside: the attached player data, the sound
 * manager and four outcome subjects. Callers get observables made from the subjects, while the
 * subjects themselves stay protected, so publishing is left to this class and those derived from
 * it. The debug operations work on the attached player data and do nothing, or answer 0, until
 * there is some. OnDestroy disposes the subjects, which ends the streams for their subscribers.
 */
#include "ingame/InGameBehaviour.h"

#include <utility>

namespace ingame {

InGameBehaviour::InGameBehaviour()
    : OnSuccessCompletedSubject(std::make_shared<engine::Subject<engine::Unit>>()),
      ONRetryAsObservable(std::make_shared<engine::Subject<bool>>()),
      ONReturnToHomeAsObservable(std::make_shared<engine::Subject<bool>>()),
      OnStageClearedSubject(std::make_shared<engine::Subject<engine::Unit>>()) {}

// The subjects are made anew because OnDestroy disposes them: with shared ones, destroying a clone
// would end the original's streams too. User, IsPause and _canOpenPause are left out and take
// their defaults, so a clone has no player data and refuses the pause menu until told otherwise.
InGameBehaviour::InGameBehaviour(const InGameBehaviour& other)
    : ComponentT<InGameBehaviour>(other),
      userdata::IUserDataAttachable(other),
      IInGameDebugger(other),
      hapticWrapperBehaviour(other.hapticWrapperBehaviour),
      pauseButton(other.pauseButton),
      optionMenu(other.optionMenu),
      successResultUI(other.successResultUI),
      failedResultUI(other.failedResultUI),
      HeartCount(other.HeartCount),
      OnSuccessCompletedSubject(std::make_shared<engine::Subject<engine::Unit>>()),
      ONRetryAsObservable(std::make_shared<engine::Subject<bool>>()),
      ONReturnToHomeAsObservable(std::make_shared<engine::Subject<bool>>()),
      OnStageClearedSubject(std::make_shared<engine::Subject<engine::Unit>>()),
      _soundManager(other._soundManager) {}

IInGameDebugger& InGameBehaviour::DebugSetUserLv(int lv) {
    if (User) User->SetGameLevel(lv);
    return *this;
}

IInGameDebugger& InGameBehaviour::DebugSetUserStage(int stage) {
    if (User) User->SetGameStage(stage);
    return *this;
}

int InGameBehaviour::DebugGetUserLv() const { return User ? User->GameLv() : 0; }

int InGameBehaviour::DebugGetUserStage() const { return User ? User->GameStage() : 0; }

// RestartScene is virtual and empty in this class, so this has an effect only where a derived
// class overrides it.
void InGameBehaviour::DebugRestartScene() { RestartScene(); }

engine::Observable<engine::Unit> InGameBehaviour::SuccessCompletedAsObservable() const {
    return OnSuccessCompletedSubject->AsObservable();
}

engine::Observable<bool> InGameBehaviour::RetryAsObservable() const { return ONRetryAsObservable->AsObservable(); }

engine::Observable<bool> InGameBehaviour::ReturnToHomeAsObservable() const {
    return ONReturnToHomeAsObservable->AsObservable();
}

engine::Observable<engine::Unit> InGameBehaviour::StageClearedAsObservable() const {
    return OnStageClearedSubject->AsObservable();
}

void InGameBehaviour::AttachUserData(std::shared_ptr<userdata::IUserData> userData) {
    // A failed cast gives an empty pointer, which also replaces a User attached earlier.
    User = std::dynamic_pointer_cast<userdata::User>(std::move(userData));
}

InGameBehaviour& InGameBehaviour::AttachSoundManager(ui::SoundManager* soundManager) {
    _soundManager = soundManager;
    return *this;
}

InGameBehaviour& InGameBehaviour::DebugSetTryLevelCount(int lvTryNum) {
    if (User) User->SetLevelTryNum(lvTryNum);
    return *this;
}

void InGameBehaviour::OnDestroy() {
    // Whoever subscribed (the screen chain) hears nothing more once the level scene is gone.
    OnSuccessCompletedSubject->Dispose();
    ONRetryAsObservable->Dispose();
    ONReturnToHomeAsObservable->Dispose();
    OnStageClearedSubject->Dispose();
}

}  // namespace ingame
