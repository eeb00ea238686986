/*
 * Builds a hidden card once in Awake, then fills it from the PlayerNotices system whenever that
 * system's revision differs from the one last drawn. IdleFor and LateUpdate share this comparison:
 * IdleFor gives 0 while a change waits, and LateUpdate draws it and records the revision, which
 * makes IdleFor long again.
 */
#include "ui/PlayerNoticeBanner.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/PlayerNotices.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/AssetErrorPanelBehaviour.h"

namespace ui {

namespace {

constexpr float kFontSize = 32.0f;
constexpr float kLineHeight = 40.0f;
constexpr float kMargin = 20.0f;
constexpr size_t kLineLength = 56;
// Across the water line between the characters and the grid, so that the caption, the pause button, the
// balloons and the grid stay in view.
constexpr float kTop = -700.0f;

}  // namespace

void PlayerNoticeBanner::Describe(nlohmann::json& fields) const {
    fields["shown"] = !_shown.empty();
    nlohmann::json texts = nlohmann::json::array();
    // Read live from the system, while "shown" tells what was last drawn, so the two can differ
    // until the next LateUpdate.
    if (const auto* notices = GetWorld().FindSystem<PlayerNotices>())
        for (const auto& notice : notices->Shown()) texts.push_back(notice.text);
    fields["texts"] = std::move(texts);
}

void PlayerNoticeBanner::Awake() {
    engine::World& world = GetWorld();
    engine::Canvas* canvas = GetGameObject().GetComponent<engine::Canvas>();
    if (!canvas) canvas = &GetGameObject().AddComponent<engine::Canvas>();
    // Over the fade and every panel, under the asset-error panel.
    canvas->sortingOrder = 31000;
    engine::GameObject& panel = world.CreateUIObject(kPanelName, &GetGameObject().GetTransform());
    panel.GetRectTransform()->Stretch();
    engine::GameObject& card = world.CreateUIObject("PlayerNoticeCard", &panel.GetTransform());
    engine::RectTransform& rect = *card.GetRectTransform();
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    engine::Image& image = card.AddComponent<engine::Image>();
    image.color = {0.98f, 0.82f, 0.35f, 0.95f};
    image.raycastTarget = false;
    engine::GameObject& label = world.CreateUIObject(kTextName, &card.GetTransform());
    // The negative size insets the label in the stretched card: 40 units less each way, a margin
    // of 20 on every side.
    label.GetRectTransform()->Stretch().SetSizeDelta({-2 * kMargin, -2 * kMargin});
    engine::Text& text = label.AddComponent<engine::Text>();
    text.fontSize = kFontSize;
    text.alignment = engine::eTextAlign::Left;
    text.color = {0.2f, 0.12f, 0.02f, 1.0f};
    _panel = engine::Ref<engine::GameObject>(&panel);
    _cardRect = engine::Ref<engine::RectTransform>(&rect);
    _text = engine::Ref<engine::Text>(&text);
    // Hidden to match the empty _shown and the _revision of 0, which stands for nothing drawn yet.
    panel.SetActive(false);
}

double PlayerNoticeBanner::IdleFor() const {
    const auto* notices = GetWorld().FindSystem<PlayerNotices>();
    return notices && notices->Revision() != _revision ? 0 : engine::Time::kForever;
}

void PlayerNoticeBanner::LateUpdate() {
    const auto* notices = GetWorld().FindSystem<PlayerNotices>();
    // Returning here leaves _revision untouched, so a change that could not be drawn yet is still
    // pending on the next call.
    if (!notices || notices->Revision() == _revision || !_panel || !_text || !_cardRect) return;
    _revision = notices->Revision();
    std::string shown;
    for (const auto& notice : notices->Shown()) {
        if (!shown.empty()) shown += "\n\n";
        shown += AssetErrorPanelBehaviour::Wrap(notice.text, kLineLength);
    }
    _shown = shown;
    _text->text = shown;
    // Height follows the line breaks: two one-line notices join as "a\n\nb", which has two breaks,
    // so 3 lines and 3 * 40 + 2 * 20 = 160 units.
    const size_t lines = shown.empty() ? 0 : static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;
    _cardRect->SetAnchoredPosition({0.0f, kTop});
    _cardRect->SetSizeDelta({-60.0f, static_cast<float>(lines) * kLineHeight + 2 * kMargin});
    _panel->SetActive(!shown.empty());
}

}  // namespace ui
