#pragma once
// Keeps the score of a level as it is played and pays for it when it is won: counts the drags that land,
// shows "drags / par" in play, and at the level's end judges the play by the reward rule, adds the coins and
// experience to the player (and the rank they reach), fills the success panel's count-ups, stars and rank meter,
// and hands the reward to the level's completion report. Sits beside the controller, after it, so that it starts after
// it.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "ingame/BrinvaleController.h"
#include "rewards/LevelPar.h"
#include "rewards/RewardRule.h"
#include "ui/LevelRewardView.h"

namespace rewards {

class LevelRewardBehaviour : public engine::ComponentT<LevelRewardBehaviour> {
public:
    // Set in the scene.
    engine::Ref<ingame::BrinvaleController> controller;
    engine::Ref<engine::Text> dragsText;
    engine::Ref<ui::LevelRewardView> rewardView;

    int Drags() const { return _drags; }
    // The par of the stages this attempt plays: from the stage it started on to the level's last.
    int Par() const { return _par; }
    const std::optional<LevelReward>& Reward() const { return _reward; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;

private:
    void ShowDrags();
    void PayForLevel();

    std::shared_ptr<LevelPar> _levelPar;
    int _startStage = 0;
    int _stages = 0;
    int _drags = 0;
    int _par = 0;
    std::optional<LevelReward> _reward;
    bool _coinsChimed = false;
};

}  // namespace rewards
