#pragma once
// The base of in-game controllers: what the screen chain binds when a level scene has loaded (the player data,
// the sound manager and three outcome streams) and the tester operations.
#include <cstdint>
#include <memory>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ReactiveProperty.h"
#include "engine/Rx.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "ingame/IInGameDebugger.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/SoundManager.h"
#include "ui/SuccessResultUI.h"
#include "userdata/IUserDataAttachable.h"
#include "userdata/User.h"

namespace ingame {

class InGameBehaviour : public engine::ComponentT<InGameBehaviour>,
                        public userdata::IUserDataAttachable,
                        public IInGameDebugger {
public:
    InGameBehaviour();
    // A clone keeps the scene references and gets streams of its own.
    InGameBehaviour(const InGameBehaviour& other);
    ~InGameBehaviour() override = default;

    // Set in the scene.
    engine::Ref<haptics::HapticWrapperBehaviour> hapticWrapperBehaviour;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<ui::OptionMenu> optionMenu;
    engine::Ref<ui::SuccessResultUI> successResultUI;
    engine::Ref<ui::FailedResultUI> failedResultUI;

    // The experience the level just won earned, already in the player's total: the success panel's counter runs
    // up to that total from this much below it.
    engine::ReactiveProperty<int64_t> HeartCount{0};
    // True while the pause menu or a result panel is up: gestures change nothing then.
    bool IsPause = false;
    // The player data being played; empty until a User is attached.
    std::shared_ptr<userdata::User> User;

    IInGameDebugger& DebugSetUserLv(int lv) override;
    IInGameDebugger& DebugSetUserStage(int stage) override;
    int DebugGetUserLv() const override;
    int DebugGetUserStage() const override;
    void DebugRestartScene() override;

    // Published once per click on the success panel's next button.
    virtual engine::Observable<engine::Unit> SuccessCompletedAsObservable() const;
    // True when the request comes from the failure panel (or RestartScene), false from the pause menu.
    virtual engine::Observable<bool> RetryAsObservable() const;
    // Always false.
    virtual engine::Observable<bool> ReturnToHomeAsObservable() const;
    // Published once a cleared stage has moved the player on (to the next stage, or the next level after the
    // last one), so that the progress can be kept before the level ends.
    virtual engine::Observable<engine::Unit> StageClearedAsObservable() const;
    // Clicks on the pause button are ignored while false.
    virtual bool CanOpenPause() const { return _canOpenPause; }
    virtual void CanOpenPause(bool canOpen) { _canOpenPause = canOpen; }
    // Keeps the data only when it is a User; anything else leaves the controller without player data.
    void AttachUserData(std::shared_ptr<userdata::IUserData> userData) override;
    virtual void RestartScene() {}

    InGameBehaviour& AttachSoundManager(ui::SoundManager* soundManager);
    InGameBehaviour& DebugSetTryLevelCount(int lvTryNum);

protected:
    void OnDestroy() override;

    std::shared_ptr<engine::Subject<engine::Unit>> OnSuccessCompletedSubject;
    std::shared_ptr<engine::Subject<bool>> ONRetryAsObservable;
    std::shared_ptr<engine::Subject<bool>> ONReturnToHomeAsObservable;
    std::shared_ptr<engine::Subject<engine::Unit>> OnStageClearedSubject;
    engine::Ref<ui::SoundManager> _soundManager;

private:
    bool _canOpenPause = false;
};

}  // namespace ingame
