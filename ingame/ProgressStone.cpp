/*
 * Builds the row of stones for a level and fades the strip in and out through a CanvasGroup. Awake
 * finds that group and makes it transparent; Create then replaces the stones, sizes the row, sets
 * the caption and starts the fade. SwitchToComplete and IsComplete work on the same mark object,
 * whose active flag is the record of completion.
 */
#include "ingame/ProgressStone.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "common/CommonUtility.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace ingame {

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr float kPopScale = 1.33f;
constexpr float kPopUpSeconds = 0.21f;
constexpr float kPopDownSeconds = 0.09f;

// Callers treat null, from a missing stone or one without a child, as a stone that has no mark.
engine::GameObject* MarkOf(const engine::GameObject* stone) {
    if (!stone) return nullptr;
    engine::Transform* mark = stone->GetTransform().GetChild(0);
    return mark ? &mark->GetGameObject() : nullptr;
}
}  // namespace

void ProgressStone::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

void ProgressStone::Create(int lv, int stoneNum) {
    TryDestroyCurrentStones();
    if (stoneSourceObj && rootObject) {
        engine::Transform& root = rootObject->GetTransform();
        for (int i = 0; i < stoneNum; ++i) {
            engine::GameObject& stone = GetWorld().Instantiate(*stoneSourceObj, &root, true);
            // The copies start from a neutral pose, whatever the template's own; glm::quat takes w
            // first, so this rotation is the identity.
            stone.GetTransform().SetLocalPosition(glm::vec3(0.0f));
            stone.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            stone.GetTransform().SetLocalScale(glm::vec3(1.0f));
            // The template may be kept hidden in the scene; its copies are shown.
            stone.SetActive(true);
            _stoneList.emplace_back(stone);
        }
    }
    if (rootObject) {
        rootObject->spacing = StoneMargin * 2.0f;
        // The width grows by 134.4 per stone: 3 stones give 3 * (96 + 24) * 1.12 = 403.2. A
        // negative count creates no stones and is clamped to width 0.
        if (auto* rect = rootObject->GetGameObject().GetRectTransform())
            rect->SetSizeDelta({static_cast<float>(std::max(stoneNum, 0)) * (StoneWidth + StoneMargin) * 1.12f, 16.0f});
        // Comes after the steps above so that the layout sees the new stones, spacing and width.
        rootObject->ApplyLayout();
    }
    SetLevelToText(lv);
    FadeShow();
}

void ProgressStone::SwitchToComplete(int index, bool withAnimation) {
    if (index < 0 || index >= StoneCount()) return;
    engine::GameObject* mark = MarkOf(_stoneList[static_cast<size_t>(index)].Get());
    if (!mark) return;
    mark->SetActive(true);
    if (!withAnimation) return;
    engine::Transform& t = mark->GetTransform();
    // The mark is already active, so IsComplete is true during the pop: 0 to 1.33 in 0.21 s, then
    // back to 1 in 0.09 s, 0.3 s in all.
    t.SetLocalScale(glm::vec3(0.0f));
    auto& tweens = engine::Tweens(GetWorld());
    engine::Sequence pop = tweens.NewSequence();
    pop.Append(tweens.Scale(t, kPopScale, kPopUpSeconds)).Append(tweens.Scale(t, 1.0f, kPopDownSeconds));
    pop.SetLink(*this);
}

void ProgressStone::FadeHide() { FadeTo(0.0f); }

bool ProgressStone::IsComplete(int index) const {
    if (index < 0 || index >= StoneCount()) return false;
    const engine::GameObject* mark = MarkOf(_stoneList[static_cast<size_t>(index)].Get());
    return mark && mark->ActiveSelf();
}

std::string ProgressStone::Caption() const { return textLevel ? textLevel->text : std::string(); }

void ProgressStone::Describe(nlohmann::json& fields) const {
    fields["caption"] = Caption();
    fields["stones"] = StoneCount();
    nlohmann::json complete = nlohmann::json::array();
    for (int i = 0; i < StoneCount(); ++i) complete.push_back(IsComplete(i));
    fields["complete"] = std::move(complete);
}

void ProgressStone::SetLevelToText(int lv) {
    // A negative level keeps the old caption.
    if (lv < 0 || !textLevel) return;
    textLevel->text = fmt::format("LEVEL {0}", lv);
}

void ProgressStone::FadeShow() { FadeTo(1.0f); }

void ProgressStone::TryDestroyCurrentStones() {
    for (auto& stone : _stoneList) CommonUtility::SafeDestroy(stone.Get());
    _stoneList.clear();
}

void ProgressStone::FadeTo(float alpha) {
    if (!_canvasGroup) return;
    // The lambdas hold their own Ref and test it on each call, as the group may vanish while the
    // tween runs.
    engine::Ref<engine::CanvasGroup> group = _canvasGroup;
    engine::Tweens(GetWorld())
        .To(std::function<float()>([group] { return group ? group->alpha : 0.0f; }),
            std::function<void(float)>([group](float a) {
                if (group) group->alpha = a;
            }),
            alpha, kFadeSeconds)
        .SetLink(*this);
}

}  // namespace ingame
