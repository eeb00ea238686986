#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace ui {

// The resident notice: shows every notice of PlayerNotices (common/PlayerNotices.h) as a card across the middle
// of the screen, over play, panels and the title, so that a failure the player must know about (progress that
// cannot be saved, a damaged save set aside) is never only in the log. Hidden while there is none; it never
// takes a press, so play goes on under it. Goes on a UI object at a scene's root, which becomes its canvas.
class PlayerNoticeBanner : public engine::ComponentT<PlayerNoticeBanner> {
public:
    static constexpr const char* kPanelName = "PlayerNotice";
    static constexpr const char* kTextName = "PlayerNoticeText";

    // The text on show, notices one per paragraph; "" while hidden.
    const std::string& ShownText() const { return _shown; }
    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void LateUpdate() override;
    double IdleFor() const override;

private:
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _cardRect;
    uint64_t _revision = 0;
    std::string _shown;
};

}  // namespace ui
