#pragma once
// What a won level earned, on the success panel: the stars, the drags against par, and the player's rank meter,
// which follows the panel's experience counter as it runs up and marks a rank-up with its own moment (a badge
// naming the new rank pops in). The owner fills it; the view only shows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Rx.h"
#include "engine/UI.h"
#include "ui/SuccessResultUI.h"

namespace ui {

class LevelRewardView : public engine::ComponentT<LevelRewardView> {
public:
    struct RankSpan {
        std::string name;
        int64_t expMin = 0;
        int64_t expMax = 0;
    };

    // Set in the scene.
    std::vector<engine::Ref<engine::Image>> stars;  // in order; the earned ones light up
    engine::Ref<engine::Text> dragsText;
    engine::Ref<engine::Text> rankNameText;
    engine::Ref<engine::Text> expText;
    engine::Ref<engine::RectTransform> meter;  // its width shows the experience within the rank
    engine::Ref<engine::GameObject> rankUpBadge;
    engine::Ref<engine::Text> rankUpText;
    engine::Ref<SuccessResultUI> panel;  // whose experience counter the meter follows

    LevelRewardView& SetStars(int earned);
    LevelRewardView& SetDrags(int drags, int par);
    // The rank table, and the experience the counter starts from (its rank is the one shown first).
    LevelRewardView& SetRanks(std::vector<RankSpan> ranks, int64_t fromExp);
    // Run once when the counter reaches a higher rank.
    LevelRewardView& SetOnRankUp(std::function<void()> action);

    int ShownRank() const { return _shownRank; }
    bool RankedUp() const { return _rankedUp; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    void ShowExp(int64_t exp);
    int RankOf(int64_t exp) const;

    std::vector<RankSpan> _ranks;
    int _earned = 0;
    int _drags = 0;
    int _par = 0;
    int _shownRank = -1;
    int64_t _shownExp = 0;
    bool _rankedUp = false;
    float _meterWidth = 0;
    std::function<void()> _onRankUp;
    // Starts empty in a copy.
    engine::CompositeDisposable _disposables;
};

}  // namespace ui
