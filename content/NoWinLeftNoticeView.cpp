/*
 * Builds the notice as one small tree under the HUD: a veil that carries the notice component, and
 * on it a card with picture, two texts and a retry button. The component gets pointers to the
 * texts and the button, and the whole tree is handed back inactive.
 */
#include "content/NoWinLeftNoticeView.h"

#include "content/UiKit.h"

namespace content {

namespace {

constexpr glm::vec4 kInk{0.13f, 0.20f, 0.33f, 1.0f};

}  // namespace

ui::NoWinLeftNotice& BuildNoWinLeftNotice(engine::World& world, engine::Transform& hud, glm::vec2 gridCentre,
                                          float gridSide) {
    // A soft veil over the grid only: the characters stay in view and the pause button stays in reach.
    engine::Image& veil =
        uikit::Panel(world, "NoWinLeftNotice", hud, {{0.0f, 0.0f}, gridCentre, {gridSide + 60.0f, gridSide + 60.0f}},
                     {0.13f, 0.20f, 0.33f, 0.45f}, 0.08f);
    // The component sits on the veil's own object, so switching that object on or off takes the
    // card along.
    engine::GameObject& root = veil.GetGameObject();
    auto& notice = root.AddComponent<ui::NoWinLeftNotice>();
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 600.0f}},
                     {1.0f, 0.98f, 0.93f, 0.98f}, 0.12f)
            .GetTransform();
    uikit::Picture(world, "Thinking", card, {{0.5f, 1.0f}, {0.0f, -95.0f}, {130.0f, 130.0f}}, "🤔");
    // The message and the hint are built empty; whoever shows the notice fills them through these
    // pointers.
    notice.messageText =
        &uikit::Label(world, "Message", card, {{0.5f, 1.0f}, {0.0f, -210.0f}, {760.0f, 70.0f}}, "", 46.0f, kInk, true);
    notice.hintText =
        &uikit::Label(world, "Hint", card, {{0.5f, 1.0f}, {0.0f, -300.0f}, {760.0f, 100.0f}}, "", 36.0f, kInk);
    notice.retryButton = &uikit::Button(world, "RetryButton", card, {{0.5f, 0.0f}, {0.0f, 110.0f}, {480.0f, 150.0f}},
                                        {0.95f, 0.6f, 0.16f, 1.0f}, "Try again", 54.0f, "🔄");
    root.SetActive(false);
    return notice;
}

}  // namespace content
