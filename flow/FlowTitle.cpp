/*
 * Loads the title scene, binds its view and turns button presses into stream events. Initialize
 * requests the scene and publishes the flow without waiting for it; the load result comes back
 * through a private stream to OnSceneLoaded, which announces it. The view is bound separately by
 * SetupByTitleBehaviour, and only then are buttons connected. Callbacks hold the flow weakly and
 * check for disposal, so a late event does nothing. Both kinds of button share one lock, which an
 * accepted press sets and UnlockPlayerInteraction clears.
 */
#include "flow/FlowTitle.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/CommonUtility.h"
#include "engine/RxFrame.h"
#include "flow/FlowInGame.h"
#include "flow/GameSceneManager.h"
#include "flow/ResidentUIManager.h"
#include "flow/TitleSceneBehaviour.h"
#include "ui/VfxManager.h"
#include "userdata/IUserData.h"
#include "userdata/SaveManagerBehaviour.h"

namespace flow {

// The streams exist from construction on, so observers can subscribe before Initialize publishes
// anything.
FlowTitle::FlowTitle(engine::World& world)
    : _world(world),
      _resultSubject(std::make_shared<TitleSubject>()),
      _tapGotoInGameSubject(std::make_shared<TitleSubject>()),
      _tapSettingsSubject(std::make_shared<TitleSubject>()),
      _tapSkinSubject(std::make_shared<TitleSubject>()),
      _tapShopSubject(std::make_shared<TitleSubject>()),
      _loadedSceneSubject(std::make_shared<FlowSubject>()),
      _initializeFinishedSubject(std::make_shared<BinderSubject>()),
      _finishedSubject(std::make_shared<BinderSubject>()) {}

engine::Component* FlowTitle::FlowComponent() const { return _sceneBehaviour.Get(); }

FlowTitle& FlowTitle::AttachGameSceneManager(GameSceneManager* gameSceneManager) {
    _gameSceneManager = gameSceneManager;
    return *this;
}
FlowTitle& FlowTitle::AttachTapGoToInGameButton(engine::Button* button) {
    _buttonTapGoToInGame = button;
    return *this;
}
FlowTitle& FlowTitle::AttachSettingsButton(engine::Button* button) {
    _buttonSettings = button;
    return *this;
}
FlowTitle& FlowTitle::AttachSkinButton(engine::Button* button) {
    _buttonSkin = button;
    return *this;
}
FlowTitle& FlowTitle::AttachShopButton(engine::Button* button) {
    _buttonShop = button;
    return *this;
}
FlowTitle& FlowTitle::AttachSaveManagerBehaviour(userdata::SaveManagerBehaviour* saveManagerBehaviour) {
    _saveManagerBehaviour = saveManagerBehaviour;
    return *this;
}
FlowTitle& FlowTitle::AttachResidentUIManager(ResidentUIManager* residentUIManager) {
    _residentUIManager = residentUIManager;
    return *this;
}
FlowTitle& FlowTitle::AttachUserData(std::shared_ptr<userdata::IUserData> userData) {
    _user = std::move(userData);
    return *this;
}
FlowTitle& FlowTitle::AttachEffectCamera(engine::Camera* effectCamera) {
    _effectCamera = effectCamera;
    return *this;
}
FlowTitle& FlowTitle::AttachVfxManager(ui::VfxManager* vfxManager) {
    _vfxManager = vfxManager;
    return *this;
}
FlowTitle& FlowTitle::AttachLevelDesignData(std::shared_ptr<const LevelDesignData> levelDesignData) {
    _levelDesignData = std::move(levelDesignData);
    return *this;
}

// Returns true whatever becomes of the load: a failure is logged and then arrives as an error on
// the loaded stream. Without a scene manager nothing is requested and that stream stays silent.
bool FlowTitle::Initialize() {
    auto sceneLoad = std::make_shared<engine::Subject<std::string>>();
    // The flow stores this subscription itself, so a strong capture could keep the flow alive
    // through its own member.
    std::weak_ptr<FlowTitle> weakSelf = SelfAs<FlowTitle>();
    _sceneLoad = sceneLoad->Subscribe(
        [weakSelf](const std::string& loaded) {
            if (auto self = weakSelf.lock(); self && !self->IsDisposed()) self->OnSceneLoaded(loaded);
        },
        [weakSelf](std::exception_ptr error) {
            auto self = weakSelf.lock();
            if (!self || self->IsDisposed()) return;
            self->_world.GetLog().Error(fmt::format("[Load Scene Exception] {0}", ErrorText(error)));
            self->_loadedSceneSubject->OnError(error);
        });
    if (_gameSceneManager) _gameSceneManager->AppendScene(kTitleSceneName, sceneLoad);
    _initializeFinishedSubject->OnNext(SelfAs<FlowTitle>());
    return true;
}

// Stores the scene name before publishing, so a subscriber can already read it from
// BindSceneName().
void FlowTitle::OnSceneLoaded(const std::string& loadedSceneName) {
    _bindSceneName = loadedSceneName;
    FlowInGame::StackOnMainCamera(_world, _effectCamera.Get());
    if (_vfxManager && _vfxManager->Fade()) _vfxManager->Fade()->HideFadeMask();
    _loadedSceneSubject->OnNext(SelfAs<FlowTitle>());
}

bool FlowTitle::SetupByTitleBehaviour(TitleSceneBehaviour* titleSceneBehaviour) {
    _sceneBehaviour = titleSceneBehaviour;
    _buttonTapGoToInGame = titleSceneBehaviour->GetTapScreenJudgeButton();
    _buttonSettings = titleSceneBehaviour->GetSettingsButton();
    _buttonSkin = titleSceneBehaviour->GetSkinButton();
    _buttonShop = titleSceneBehaviour->GetShopButton();
    FillLabels();
    ConnectButtons();
    // Brings the view in line with the flow's flag, since SetLocked can only record the flag while
    // no view is bound.
    titleSceneBehaviour->SetLocked(_isLockedPlayerInteraction);
    return true;
}

// Scales only the width; the height stays as given. With bounds 100 to 300 and a full width of
// 400, experience 150 gives (150 - 100) / 200 = 0.25 and a width of 100, while 350 gives 1.25 and
// 500. Experience below the lower bound counts as 0.
glm::vec2 FlowTitle::MeterSize(const userdata::IUserData& user, glm::vec2 meterMaxSize) {
    const int64_t span = user.ExpMax() - user.ExpMin();
    float width = 0;
    if (span > 0) {
        // Not capped: experience past the bound draws the meter past its full size.
        const double ratio =
            static_cast<double>(std::max<int64_t>(user.Exp() - user.ExpMin(), 0)) / static_cast<double>(span);
        width = meterMaxSize.x * static_cast<float>(ratio);
    } else {
        // Equal or reversed bounds leave nothing to divide by, so rank 0 shows an empty meter and
        // other ranks a full one.
        width = user.PlayerRank() != 0 ? meterMaxSize.x : 0.0f;
    }
    return {width, meterMaxSize.y};
}

// Reads the player data once, at binding; later changes do not reach the labels by themselves.
void FlowTitle::FillLabels() {
    TitleSceneBehaviour& view = *_sceneBehaviour;
    const userdata::IUserData& user = *_user;
    view.expText->text = std::to_string(user.Exp());
    view.expMaxText->text = "/ " + std::to_string(user.ExpMax());
    // The stored level counts from 0 and the label from 1, so 4 is shown as "5". The cast widens
    // first, so adding 1 cannot overflow a narrower type.
    view.lvText->text = std::to_string(static_cast<int64_t>(user.GameLv()) + 1);
    view.rankNameText->text = user.PlayerRankName();
    view.tokenText->text = std::to_string(user.Token());
    view.progressMeter->GetGameObject().GetRectTransform()->SetSizeDelta(MeterSize(user, view.MeterMaxSize()));
}

// The press handlers test the flow's flag, not the view, so the lock holds even when no view is
// there to show it.
void FlowTitle::SetLocked(bool locked) {
    _isLockedPlayerInteraction = locked;
    if (_sceneBehaviour) _sceneBehaviour->SetLocked(locked);
}

void FlowTitle::VibrateOnPress() {
    if (_sceneBehaviour && _sceneBehaviour->GetHapticWrapper())
        _sceneBehaviour->GetHapticWrapper()->Haptic(haptics::eHapticType::Success);
}

void FlowTitle::ConnectButtons() {
    std::weak_ptr<FlowTitle> weakSelf = SelfAs<FlowTitle>();
    engine::GameObject& viewObject = _sceneBehaviour->GetGameObject();
    if (_buttonTapGoToInGame) {
        // Only the first accepted press counts: quick second taps start nothing more.
        auto presses = _buttonTapGoToInGame->OnClickAsObservable()
                           ->Where([weakSelf] {
                               auto self = weakSelf.lock();
                               return self && !self->IsDisposed() && !self->_isLockedPlayerInteraction;
                           })
                           ->First();
        auto sub = presses->Subscribe([weakSelf] {
            auto self = weakSelf.lock();
            if (!self || self->IsDisposed()) return;
            self->VibrateOnPress();
            // Locks before the fade starts, so the side buttons are ignored while the screen
            // darkens.
            self->SetLocked(true);
            // Looks the flow up again, because the fade may complete after the flow has been
            // disposed.
            auto publish = [weakSelf] {
                if (auto flow = weakSelf.lock(); flow && !flow->IsDisposed()) flow->_tapGotoInGameSubject->OnNext(flow);
            };
            if (self->_vfxManager && self->_vfxManager->Fade())
                self->_vfxManager->Fade()->ShowFadeMask(publish);
            else
                publish();
        });
        _buttonSubscriptions.Add(engine::AddTo(sub, viewObject));
    }
    ConnectSideButton(_buttonSettings.Get(), _tapSettingsSubject);
    ConnectSideButton(_buttonSkin.Get(), _tapSkinSubject);
    ConnectSideButton(_buttonShop.Get(), _tapShopSubject);
}

// Has no First() here, so the button works again after each unlock.
void FlowTitle::ConnectSideButton(engine::Button* button, const std::shared_ptr<TitleSubject>& subject) {
    if (!button) return;
    std::weak_ptr<FlowTitle> weakSelf = SelfAs<FlowTitle>();
    std::weak_ptr<TitleSubject> weakSubject = subject;
    auto sub = button->OnClickAsObservable()->Subscribe([weakSelf, weakSubject] {
        auto self = weakSelf.lock();
        auto target = weakSubject.lock();
        if (!self || self->IsDisposed() || self->_isLockedPlayerInteraction || !target) return;
        self->VibrateOnPress();
        // Must precede OnNext: a subscriber that unlocks within the call would otherwise find the
        // screen locked again on return.
        self->SetLocked(true);
        target->OnNext(self);
    });
    _buttonSubscriptions.Add(engine::AddTo(sub, _sceneBehaviour->GetGameObject()));
}

// Ends the button and load subscriptions before the streams they publish on, so no press or load
// result meets a disposed stream.
void FlowTitle::DisposeFlow() {
    _buttonSubscriptions.Dispose();
    if (_sceneLoad) _sceneLoad->Dispose();
    DisposeIfPresent(_initializeFinishedSubject);
    DisposeIfPresent(_loadedSceneSubject);
    DisposeIfPresent(_resultSubject);
    DisposeIfPresent(_tapSettingsSubject);
    DisposeIfPresent(_tapSkinSubject);
    DisposeIfPresent(_tapShopSubject);
    DisposeIfPresent(_tapGotoInGameSubject);
    CommonUtility::SafeDestroyGameObject(_sceneBehaviour.Get());
}

}  // namespace flow
