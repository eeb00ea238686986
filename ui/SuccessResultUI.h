#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/ReactiveProperty.h"
#include "engine/Rx.h"
#include "engine/UI.h"

namespace ui {

// The panel shown when a level is cleared: level and coin labels, a next button that becomes usable after a
// delay, a progress counter tween and a coin count-up. The owner fills it and decides what a click does.
class SuccessResultUI : public engine::ComponentT<SuccessResultUI> {
public:
    static constexpr float kCoinUpSeconds = 0.8f;

    // A description of one progress bar.
    class ProgressBar {
    public:
        const std::string& StringContext() const { return _stringContext; }
        int64_t Min() const { return _min; }
        int64_t Max() const { return _max; }
        ProgressBar& SetStringContext(std::string context) {
            _stringContext = std::move(context);
            return *this;
        }
        ProgressBar& SetMin(int64_t min) {
            _min = min;
            return *this;
        }
        ProgressBar& SetMax(int64_t max) {
            _max = max;
            return *this;
        }

    private:
        std::string _stringContext;
        int64_t _min = 0;
        int64_t _max = 0;
    };

    SuccessResultUI() { _listProgressInfo.reserve(16); }

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Text> currentUserCoinText;

    engine::Observable<engine::Unit> OnClickNextButton() const { return nextButton->OnClickAsObservable(); }

    // Shown as given: the owner passes the 1-based number of the level just cleared.
    SuccessResultUI& SetGameLevel(int gameLv);
    SuccessResultUI& SetRewardCoinCount(int64_t coin);
    SuccessResultUI& SetUserCoin(int64_t userToken, int64_t lvCompletedRewardCount);
    // Each call schedules its own enabling, on unscaled time; also while the panel is still inactive, even when it
    // opens after the delay has ended.
    SuccessResultUI& SetEnableNextButtonDelay(float progressMeterUpAnimationTime);
    SuccessResultUI& SetProgressCount(int64_t count);
    // Tweens the progress counter and starts the coin count-up once it has arrived.
    SuccessResultUI& StartProgressAnimation(int64_t toCount, float duration, engine::eEase ease);
    // Read when the delay ends, so it may be set after the delay was scheduled.
    SuccessResultUI& SetEnableNextButtonOnPlaySe(std::function<void()> action);
    void StartCoinUpAnimation();
    void RegisterProgressInfo(int64_t min, int64_t max, std::string stringContext);

    // No widget shows these; the owner and tests read them.
    const engine::ReactiveProperty<double>& FollowerCount() const { return _followerCount; }
    const engine::ReactiveProperty<int64_t>& CurrentUserCoin() const { return _currentUserCoin; }
    const std::vector<ProgressBar>& ProgressInfo() const { return _listProgressInfo; }
    // Open while the panel is shown; the coin and follower counts as they stand.
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;

private:
    engine::ReactiveProperty<int64_t> _currentUserCoin{0};
    int64_t _targetRewardedCoinCount = 0;
    engine::ReactiveProperty<double> _followerCount{0.0};
    std::vector<ProgressBar> _listProgressInfo;
    std::function<void()> _onPlaySeEnabledNextButton;
    // Starts empty in a copy, so a clone never shares the label subscription.
    engine::CompositeDisposable _disposables;
};

}  // namespace ui
