#pragma once
// The in-game strip with the level caption and one stone per stage; a stone shows its complete mark (its
// first child) once its stage is won. The strip is invisible until the first Create.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace ingame {

class ProgressStone : public engine::ComponentT<ProgressStone> {
public:
    static constexpr float StoneWidth = 96.0f;
    static constexpr float StoneMargin = 24.0f;

    engine::Ref<engine::GameObject> stoneSourceObj;         // one stone; its first child is the complete mark
    engine::Ref<engine::HorizontalLayoutGroup> rootObject;  // lays the stones out left to right
    engine::Ref<engine::Text> textLevel;                    // the level caption

    ProgressStone() = default;
    // A clone starts without stones.
    ProgressStone(const ProgressStone& other)
        : engine::ComponentT<ProgressStone>(other),
          stoneSourceObj(other.stoneSourceObj),
          rootObject(other.rootObject),
          textLevel(other.textLevel) {}

    // Replaces the stones, sets the caption to the 1-based level `lv` and fades the strip in.
    void Create(int lv, int stoneNum);
    // Shows stone `index` as complete, popping its mark when `withAnimation`; nothing outside the stones.
    void SwitchToComplete(int index, bool withAnimation);
    void FadeHide();

    int StoneCount() const { return static_cast<int>(_stoneList.size()); }
    // Whether stone `index` shows its complete mark (false outside the stones).
    bool IsComplete(int index) const;
    std::string Caption() const;

    // caption, stones, complete: [bool, ...].
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;

private:
    void SetLevelToText(int lv);
    void FadeShow();
    void TryDestroyCurrentStones();
    void FadeTo(float alpha);

    std::vector<engine::Ref<engine::GameObject>> _stoneList;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace ingame
