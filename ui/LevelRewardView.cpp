/*
 * Shows the outcome of a level: earned stars, drags against par, and a rank meter that follows the
 * panel's follower count. SetRanks supplies the rank table and starting experience; each count the
 * panel then emits goes to ShowExp, which moves the meter and announces a newly reached rank.
 * Until ranks are set, ShowExp ignores what it receives. The setters return the view so that calls
 * can be chained.
 */
#include "ui/LevelRewardView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Tween.h"
#include "engine/World.h"

namespace ui {

namespace {
constexpr glm::vec4 kLitStar{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kUnlitStar{0.35f, 0.35f, 0.4f, 0.35f};
constexpr float kStarPopSeconds = 0.35f;
constexpr float kStarPopGapSeconds = 0.15f;
constexpr float kRankUpPopSeconds = 0.5f;
}  // namespace

void LevelRewardView::Awake() {
    // The width laid out in the scene is taken as the full meter. It has to be read before ShowExp
    // first resizes the meter, which is why SetRanks wakes the view first.
    if (meter) _meterWidth = meter->SizeDelta().x;
    if (rankUpBadge) rankUpBadge->SetActive(false);
    // The cast drops the fraction of a count that is still moving.
    if (panel)
        _disposables.Add(panel->FollowerCount().Subscribe([this](double exp) { ShowExp(static_cast<int64_t>(exp)); }));
}

LevelRewardView& LevelRewardView::SetStars(int earned) {
    EnsureAwake();
    // Limits the count to the stars that exist: 5 earned with three stars becomes 3, which is also
    // what Describe reports.
    _earned = std::clamp(earned, 0, static_cast<int>(stars.size()));
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get();
        if (!star) continue;
        const bool lit = static_cast<int>(i) < _earned;
        star->color = lit ? kLitStar : kUnlitStar;
        if (!lit) continue;
        // The earned stars pop in one after another.
        engine::Transform& t = star->GetTransform();
        // Star i waits i * 0.15 seconds, so the third starts at 0.30 while the second, begun at
        // 0.15, is still popping. Unscaled time keeps this running when game time is slowed or
        // stopped.
        engine::Tweens(GetWorld())
            .NewSequence()
            .AppendInterval(kStarPopGapSeconds * static_cast<float>(i))
            .Append(engine::Tweens(GetWorld()).PunchScale(t, glm::vec3(0.45f), kStarPopSeconds))
            .SetUnscaled()
            .SetLink(GetGameObject());
    }
    return *this;
}

LevelRewardView& LevelRewardView::SetDrags(int drags, int par) {
    _drags = drags;
    _par = par;
    if (dragsText)
        dragsText->text =
            par > 0 ? std::to_string(drags) + " drags, par " + std::to_string(par) : std::to_string(drags) + " drags";
    return *this;
}

LevelRewardView& LevelRewardView::SetRanks(std::vector<RankSpan> ranks, int64_t fromExp) {
    EnsureAwake();
    _ranks = std::move(ranks);
    _rankedUp = false;
    // Set before ShowExp runs, so that the rank the player already holds is not announced as a new
    // one.
    _shownRank = RankOf(fromExp);
    if (rankUpBadge) rankUpBadge->SetActive(false);
    ShowExp(fromExp);
    return *this;
}

LevelRewardView& LevelRewardView::SetOnRankUp(std::function<void()> action) {
    _onRankUp = std::move(action);
    return *this;
}

// Gives the last rank whose expMin is reached, so the ranks must be in ascending order. With
// minimums 0, 100 and 250, 120 gives index 1. Below the first minimum, or with no ranks, it gives
// 0.
int LevelRewardView::RankOf(int64_t exp) const {
    int rank = 0;
    for (size_t i = 0; i < _ranks.size(); ++i)
        if (exp >= _ranks[i].expMin) rank = static_cast<int>(i);
    return rank;
}

void LevelRewardView::ShowExp(int64_t exp) {
    if (_ranks.empty()) return;
    _shownExp = exp;
    const int rank = RankOf(exp);
    // A value that jumps several ranks at once makes one announcement, naming the highest.
    if (rank > _shownRank && _shownRank >= 0) {
        _rankedUp = true;
        if (rankUpText) rankUpText->text = "Rank up! " + _ranks[static_cast<size_t>(rank)].name;
        if (rankUpBadge) {
            rankUpBadge->SetActive(true);
            engine::Transform& t = rankUpBadge->GetTransform();
            t.SetLocalScale(glm::vec3(0.2f));
            engine::Tweens(GetWorld())
                .Scale(t, 1.0f, kRankUpPopSeconds)
                .SetEase(engine::eEase::OutBack)
                .SetUnscaled()
                .SetLink(GetGameObject());
        }
        if (_onRankUp) _onRankUp();
    }
    // The shown rank never drops here; only SetRanks can lower it. Experience below the shown span
    // leaves the meter empty.
    _shownRank = std::max(_shownRank, rank);
    const RankSpan& span = _ranks[static_cast<size_t>(_shownRank)];
    if (rankNameText) rankNameText->text = span.name;
    if (expText) expText->text = std::to_string(exp) + " / " + std::to_string(span.expMax);
    if (meter) {
        // For a span of 100 to 250, 175 gives 75 / 150, half the full width. A span with no width
        // counts as full, which also avoids dividing by zero.
        const int64_t width = span.expMax - span.expMin;
        const double ratio =
            width > 0 ? std::clamp(static_cast<double>(exp - span.expMin) / static_cast<double>(width), 0.0, 1.0) : 1.0;
        meter->SetSizeDelta({_meterWidth * static_cast<float>(ratio), meter->SizeDelta().y});
    }
}

void LevelRewardView::Describe(nlohmann::json& fields) const {
    fields["stars"] = _earned;
    fields["drags"] = _drags;
    fields["par"] = _par;
    fields["exp"] = _shownExp;
    // The index can be 0 while the table is empty, so its size is checked as well before the name
    // is read.
    fields["rank"] = _shownRank >= 0 && static_cast<size_t>(_shownRank) < _ranks.size()
                         ? nlohmann::json(_ranks[static_cast<size_t>(_shownRank)].name)
                         : nlohmann::json(nullptr);
    fields["rankUp"] = _rankedUp;
}

}  // namespace ui
