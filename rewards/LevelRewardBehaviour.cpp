/*
 * Start reads the par and the number of stages for this attempt, then subscribes to the
 * controller's two streams. Each landed drag raises the count, and the clearing of the level turns
 * that count into a reward. PayForLevel credits the player first, then fills the panel and the
 * reward view, and last passes the figures to analytics. The stored reward also serves as the mark
 * that the level has been paid.
 */
#include "rewards/LevelRewardBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "services/AnalyticsClient.h"
#include "ui/SoundManager.h"
#include "userdata/PlayerRankConfig.h"

namespace rewards {

void LevelRewardBehaviour::Start() {
    if (!controller) return;
    engine::Resources& resources = GetWorld().GetResources();
    _levelPar = resources.Load<LevelPar>(LevelPar::ResourcePath);
    // An empty table stands in for a missing asset, so the par is 0 and the text shows the drags
    // alone.
    if (!_levelPar) _levelPar = std::make_shared<LevelPar>();
    const int lv = controller->LoopedLevel();
    _startStage = controller->LoopedStage();
    _par = _levelPar->ParFrom(lv, _startStage);
    // Stages count from 0: a level of 5 started on stage 2 leaves 3 to pay for. Without the design
    // the count stays 0 and the coins come from the stars only.
    if (const auto design = resources.Load<LevelDesignData>("LvData/LevelConfig"))
        _stages = std::max(design->GetStageLength(lv) - _startStage, 0);
    Own(controller->DragLandedAsObservable()->Subscribe([this] {
        ++_drags;
        ShowDrags();
    }));
    Own(controller->LevelClearedAsObservable()->Subscribe([this] { PayForLevel(); }));
    ShowDrags();
}

void LevelRewardBehaviour::ShowDrags() {
    if (!dragsText) return;
    dragsText->text = _par > 0 ? std::to_string(_drags) + " / " + std::to_string(_par) : std::to_string(_drags);
}

void LevelRewardBehaviour::PayForLevel() {
    const std::shared_ptr<userdata::User>& user = controller ? controller->User : nullptr;
    // A second clear signal finds the reward set and pays nothing.
    if (!user || _reward) return;
    const int retries = user->GetLevelTryNum();
    const LevelReward reward = RewardRule::For({_stages, _par, _drags, retries});
    _reward = reward;
    // Both balances must be read before the additions below, because the count-up and the rank
    // meter start from the old values.
    const int64_t coinsBefore = user->Token();
    const int64_t expBefore = user->Exp();
    user->AddToken(reward.coins);
    user->AddExp(reward.exp);
    user->PlayerRankSyncExp();
    // The success panel's counter runs from the experience before to the new total.
    controller->HeartCount.SetValue(reward.exp);
    const engine::Ref<ui::SoundManager> sound = GetWorld().FindObjectOfType<ui::SoundManager>();
    if (ui::SuccessResultUI* panel = controller->successResultUI.Get()) {
        panel->SetUserCoin(coinsBefore, user->Token()).SetRewardCoinCount(reward.coins);
        // The coins chime once, as the count-up starts.
        Own(panel->CurrentUserCoin().Subscribe([this, sound, coinsBefore](int64_t coins) {
            // With 100 coins before, a value of 100 is passed over and the first one above it
            // chimes; the flag silences the rest.
            if (_coinsChimed || coins <= coinsBefore || !sound) return;
            _coinsChimed = true;
            sound->PlaySe(ui::SoundManager::eSeType::CoinCount);
        }));
    }
    if (rewardView) {
        std::vector<ui::LevelRewardView::RankSpan> ranks;
        if (const auto table =
                GetWorld().GetResources().Load<userdata::PlayerRankConfig>(userdata::PlayerRankConfig::ResourcePath))
            for (const userdata::PlayerRankConfig::Rank& rank : table->Ranks())
                ranks.push_back({rank.name, rank.expMin, rank.expMax});
        rewardView->SetStars(reward.stars).SetDrags(_drags, _par).SetRanks(std::move(ranks), expBefore);
        rewardView->SetOnRankUp([sound] {
            if (sound) sound->PlaySe(ui::SoundManager::eSeType::RankUp);
        });
    }
    // The completion report that follows carries it.
    services::AnalyticsClient::Of(GetWorld())
        .AttachLevelReward({reward.stars, reward.coins, reward.exp, _drags, _par, user->PlayerRank()});
}

void LevelRewardBehaviour::Describe(nlohmann::json& fields) const {
    fields["drags"] = _drags;
    fields["par"] = _par;
    fields["startStage"] = _startStage;
    // Null tells a reader that nothing has been paid yet.
    if (_reward)
        fields["reward"] = {{"stars", _reward->stars}, {"coins", _reward->coins}, {"exp", _reward->exp}};
    else
        fields["reward"] = nullptr;
}

}  // namespace rewards
