/*
 * Fills the level-cleared panel and runs its timed parts. The coin total and the progress counter
 * are reactive values: tweens write to them, and a subscription made in Awake copies the coin
 * value into its label. The owner has to call SetUserCoin before the progress animation's time is
 * up, because the count-up reads its target only then. The setters return the panel so that calls
 * can be chained.
 */
#include "ui/SuccessResultUI.h"

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace ui {

void SuccessResultUI::Awake() {
    if (nextButton) nextButton->interactable = false;
    _disposables.Add(_currentUserCoin.Subscribe([this](int64_t coin) {
        if (currentUserCoinText) currentUserCoinText->text = std::to_string(coin);
    }));
}

SuccessResultUI& SuccessResultUI::SetGameLevel(int gameLv) {
    if (levelText) levelText->text = std::to_string(gameLv);
    return *this;
}

SuccessResultUI& SuccessResultUI::SetRewardCoinCount(int64_t coin) {
    if (coinText) coinText->text = std::to_string(coin);
    return *this;
}

SuccessResultUI& SuccessResultUI::SetUserCoin(int64_t userToken, int64_t lvCompletedRewardCount) {
    // Written directly as well, since the subscription that updates the label doesn't exist until
    // Awake has run.
    if (currentUserCoinText) currentUserCoinText->text = std::to_string(userToken);
    _currentUserCoin.SetValue(userToken);
    // The total to end on, not an amount to add: SetUserCoin(100, 150) counts from 100 to 150.
    _targetRewardedCoinCount = lvCompletedRewardCount;
    return *this;
}

SuccessResultUI& SuccessResultUI::SetEnableNextButtonDelay(float progressMeterUpAnimationTime) {
    // The button goes off as the panel wakes; waking now keeps that from undoing an enabling that comes first.
    EnsureAwake();
    engine::Sequence delay = engine::Tweens(GetWorld()).NewSequence();
    delay.AppendInterval(progressMeterUpAnimationTime).AppendCallback([this] {
        if (_onPlaySeEnabledNextButton) _onPlaySeEnabledNextButton();
        if (nextButton) nextButton->interactable = true;
    });
    delay.SetUnscaled().SetLink(GetGameObject());
    return *this;
}

SuccessResultUI& SuccessResultUI::SetProgressCount(int64_t count) {
    // Held as a double so the tween can pass through fractions between whole counts.
    _followerCount.SetValue(static_cast<double>(count));
    return *this;
}

SuccessResultUI& SuccessResultUI::StartProgressAnimation(int64_t toCount, float duration, engine::eEase ease) {
    auto& tweens = engine::Tweens(GetWorld());
    tweens
        .To(std::function<double()>([this] { return _followerCount.Value(); }),
            std::function<void(double)>([this](double v) { _followerCount.SetValue(v); }), static_cast<double>(toCount),
            duration)
        .SetEase(ease)
        .SetLink(GetGameObject());
    tweens
        .DelayedCall(
            duration, [this] { StartCoinUpAnimation(); }, engine::eTimeBase::Unscaled)
        .SetLink(GetGameObject());
    return *this;
}

SuccessResultUI& SuccessResultUI::SetEnableNextButtonOnPlaySe(std::function<void()> action) {
    _onPlaySeEnabledNextButton = std::move(action);
    return *this;
}

void SuccessResultUI::StartCoinUpAnimation() {
    // The duration is fixed, so a large reward counts faster, not longer: 50 coins and 5000 coins
    // both take 0.8 s.
    engine::Tweens(GetWorld())
        .To(std::function<int64_t()>([this] { return _currentUserCoin.Value(); }),
            std::function<void(int64_t)>([this](int64_t v) { _currentUserCoin.SetValue(v); }), _targetRewardedCoinCount,
            kCoinUpSeconds)
        .SetLink(GetGameObject());
}

void SuccessResultUI::RegisterProgressInfo(int64_t min, int64_t max, std::string stringContext) {
    // The chained setters return a reference to the temporary, so push_back copies it before the
    // statement ends.
    _listProgressInfo.push_back(ProgressBar().SetMin(min).SetMax(max).SetStringContext(std::move(stringContext)));
}

void SuccessResultUI::Describe(nlohmann::json& fields) const {
    fields["open"] = GetGameObject().ActiveInHierarchy();
    fields["userCoin"] = _currentUserCoin.Value();
    fields["followerCount"] = _followerCount.Value();
}

}  // namespace ui
