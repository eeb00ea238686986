/*
 * Registers the title screen and builds it once the world runs the registered callback. Building
 * goes from back to front: a camera with haptics, the canvas, the backdrop, the player's card, the
 * play area and the row of side buttons. Widgets that change or react are stored as pointers in
 * the components on the canvas, which do the work after the build; the code here only decides
 * layout, colours and starting text. Outside browser builds, a quit question is added last,
 * covering the rest.
 */
#include "content/TitleScene.h"

#include "content/NextPlaceBehaviour.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "flow/FlowTitle.h"
#include "flow/TitleSceneBehaviour.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "ui/EscapeKeyButton.h"
#include "ui/QuitOnEscape.h"

namespace content {

namespace {

using uikit::Place;

constexpr glm::vec4 kInk{0.13f, 0.20f, 0.33f, 1.0f};
// Slightly see-through, so the sky tints the player's card.
constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 0.9f};
#ifdef __EMSCRIPTEN__
constexpr bool kBrowserBuild = true;
#else
constexpr bool kBrowserBuild = false;
#endif

// Escape on the bare title asks before the app ends; the window lies over the whole title.
void BuildQuitQuestion(engine::World& world, engine::GameObject& canvas, engine::GameObject& uncovered) {
    // The dim fills the canvas, so a press that misses the card lands on it and not on the title's
    // buttons.
    auto& dim = uikit::Fill(world, "QuitDialog", canvas.GetTransform());
    dim.AddComponent<engine::Image>().color = {0.02f, 0.12f, 0.25f, 0.55f};
    engine::Transform& card =
        uikit::Panel(world, "QuitCard", dim.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 640.0f}},
                     {1.0f, 1.0f, 1.0f, 1.0f}, 0.12f)
            .GetTransform();
    uikit::Label(world, "QuitQuestion", card, {{0.5f, 1.0f}, {0.0f, -120.0f}, {760.0f, 110.0f}}, "Quit Brinvale?",
                 76.0f, kInk, true);
    // The component sits on the canvas and not on the dialog it controls, so the dialog's active
    // state does not decide whether it runs.
    auto& quit = canvas.AddComponent<ui::QuitOnEscape>();
    quit.uncovered = &uncovered;
    quit.dialog = &dim;
    quit.quitButton = &uikit::Button(world, "QuitButton", card, {{0.5f, 0.0f}, {0.0f, 290.0f}, {560.0f, 150.0f}},
                                     {0.86f, 0.3f, 0.3f, 1.0f}, "Quit", 56.0f, "🚪");
    quit.keepPlayingButton =
        &uikit::Button(world, "KeepPlayingButton", card, {{0.5f, 0.0f}, {0.0f, 115.0f}, {560.0f, 150.0f}},
                       {0.24f, 0.5f, 0.86f, 1.0f}, "Keep playing", 56.0f, "↩️");
    // Escape on the open question gives the harmless answer, keep playing.
    quit.keepPlayingButton->GetGameObject().AddComponent<ui::EscapeKeyButton>();
}

// Creation order matters here: later siblings lie over earlier ones, so the backdrop comes first
// and the quit question last. The pointers handed to the view refer to objects of this scene.
void BuildTitleScene(engine::World& world) {
    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.44f, 0.76f, 0.93f, 1.0f};
    auto& haptic = cameraObject.AddComponent<haptics::HapticWrapperBehaviour>();

    // Order 100 keeps the title under the system canvases: the resident labels at 500, the
    // settings at 900 and the fade mask at 1000.
    engine::GameObject& canvas = uikit::Canvas(world, "TitleCanvas", 100);
    engine::Transform& t = canvas.GetTransform();
    auto& view = canvas.AddComponent<flow::TitleSceneBehaviour>();
    view.hapticWrapper = &haptic;

    uikit::Gradient(world, "Sky", t, {0.40f, 0.74f, 0.96f, 1.0f}, {0.12f, 0.46f, 0.72f, 1.0f});
    // 560 high and centred 260 above the bottom edge, the sea reaches from 20 below the screen to
    // 540 above it, leaving no gap at the bottom.
    uikit::Panel(world, "Sea", t, {{0.5f, 0.0f}, {0.0f, 260.0f}, {1080.0f, 560.0f}}, {0.07f, 0.36f, 0.62f, 1.0f}, 0.0f)
        .raycastTarget = false;

    view.gameNameText = &uikit::Label(world, "GameNameText", t, {{0.5f, 1.0f}, {0.0f, -250.0f}, {1000.0f, 190.0f}},
                                      "Brinvale", 168.0f, glm::vec4(1.0f), true);
    uikit::Label(world, "TaglineText", t, {{0.5f, 1.0f}, {0.0f, -380.0f}, {1000.0f, 80.0f}}, "merge & rescue", 60.0f,
                 {1.0f, 0.95f, 0.75f, 1.0f});

    // The player's card: rank, level, experience with its meter, tokens.
    engine::Image& card =
        uikit::Panel(world, "PlayerCard", t, {{0.5f, 1.0f}, {0.0f, -640.0f}, {920.0f, 330.0f}}, kCard, 0.18f);
    card.raycastTarget = false;
    engine::Transform& c = card.GetTransform();
    uikit::Picture(world, "RankIcon", c, {{0.0f, 1.0f}, {85.0f, -75.0f}, {100.0f, 100.0f}}, "🎖️");
    // The empty labels on this card are placeholders whose text comes from the view, so a new one
    // needs both a field there and a pointer set here.
    view.rankNameText = &uikit::Label(world, "RankNameText", c, {{0.0f, 1.0f}, {340.0f, -75.0f}, {420.0f, 90.0f}}, "",
                                      64.0f, kInk, true, engine::eTextAlign::Left);
    uikit::Label(world, "LevelCaption", c, {{1.0f, 1.0f}, {-230.0f, -75.0f}, {160.0f, 70.0f}}, "Level", 48.0f, kInk,
                 false, engine::eTextAlign::Right);
    view.lvText = &uikit::Label(world, "LvText", c, {{1.0f, 1.0f}, {-85.0f, -75.0f}, {120.0f, 90.0f}}, "", 64.0f, kInk,
                                true, engine::eTextAlign::Left);
    uikit::Panel(world, "MeterBack", c, {{0.0f, 0.5f}, {350.0f, -20.0f}, {580.0f, 44.0f}}, {0.80f, 0.86f, 0.92f, 1.0f},
                 0.5f)
        .raycastTarget = false;
    // Created after its back, so that it is drawn over it. The back is centred at 350 and 580
    // wide, so its left edge is at 350 - 290 = 60, the offset used for the meter.
    engine::Image& meter = uikit::Panel(world, "ProgressMeter", c, {{0.0f, 0.5f}, {60.0f, -20.0f}, {580.0f, 44.0f}},
                                        {1.0f, 0.72f, 0.16f, 1.0f}, 0.5f);
    meter.raycastTarget = false;
    // With the pivot on the left edge, the offset of 60 now places that edge and not the centre.
    // The meter then covers its back exactly and shrinks or grows from the left; with a centred
    // pivot it would start 290 too far left.
    meter.GetGameObject().GetRectTransform()->pivot = {0.0f, 0.5f};
    view.progressMeter = &meter;
    view.expText = &uikit::Label(world, "ExpText", c, {{1.0f, 0.5f}, {-195.0f, -20.0f}, {120.0f, 70.0f}}, "", 46.0f,
                                 kInk, true, engine::eTextAlign::Right);
    view.expMaxText = &uikit::Label(world, "ExpMaxText", c, {{1.0f, 0.5f}, {-75.0f, -20.0f}, {110.0f, 70.0f}}, "",
                                    40.0f, kInk, false, engine::eTextAlign::Left);
    uikit::Picture(world, "TokenIcon", c, {{0.0f, 0.0f}, {85.0f, 65.0f}, {80.0f, 80.0f}}, "🪙");
    view.tokenText = &uikit::Label(world, "TokenText", c, {{0.0f, 0.0f}, {300.0f, 65.0f}, {320.0f, 80.0f}}, "", 56.0f,
                                   kInk, true, engine::eTextAlign::Left);

    canvas.AddComponent<NextPlaceBehaviour>().label = &uikit::Label(
        world, "NextPlaceText", t, {{0.5f, 1.0f}, {0.0f, -860.0f}, {920.0f, 70.0f}}, "", 50.0f, glm::vec4(1.0f), true);

    // The big tap-to-play area: the life ring and the call to play.
    view.buttonTapScreenJudge =
        &uikit::Button(world, "TapToPlayButton", t, {{0.5f, 0.5f}, {0.0f, -230.0f}, {960.0f, 680.0f}},
                       {1.0f, 1.0f, 1.0f, 0.12f}, "", 0.0f);
    // The pictures are children of the button and let presses through, so tapping the life ring
    // still reaches the button's face.
    engine::Transform& play = view.buttonTapScreenJudge->GetTransform();
    uikit::Picture(world, "LifeRing", play, {{0.5f, 0.5f}, {0.0f, 70.0f}, {380.0f, 380.0f}}, "🛟");
    uikit::Picture(world, "SwimmerLeft", play, {{0.5f, 0.5f}, {-330.0f, 40.0f}, {170.0f, 170.0f}}, "🏊");
    uikit::Picture(world, "CatRight", play, {{0.5f, 0.5f}, {330.0f, 40.0f}, {170.0f, 170.0f}}, "🐱");
    uikit::Label(world, "TapToPlayText", play, {{0.5f, 0.0f}, {0.0f, 110.0f}, {900.0f, 120.0f}}, "Tap to play", 92.0f,
                 glm::vec4(1.0f), true);

    const glm::vec4 side{0.98f, 0.55f, 0.20f, 1.0f};
    // The three buttons are 330 wide and 350 apart, which leaves gaps of 20 and ends at 515 on
    // either side, inside the 540 of the half screen. The longest caption gets a smaller font to
    // fit beside its picture.
    view.buttonSettings =
        &uikit::Button(world, "SettingsButton", t, {{0.5f, 0.0f}, {-350.0f, 150.0f}, {330.0f, 150.0f}}, side,
                       "Settings", 36.0f, "⚙️");
    view.buttonSkin = &uikit::Button(world, "SkinButton", t, {{0.5f, 0.0f}, {0.0f, 150.0f}, {330.0f, 150.0f}}, side,
                                     "Skins", 40.0f, "👕");
    view.buttonShop = &uikit::Button(world, "ShopButton", t, {{0.5f, 0.0f}, {350.0f, 150.0f}, {330.0f, 150.0f}}, side,
                                     "Shop", 40.0f, "🛒");

    // A browser tab has no app to quit: only a window asks.
    if (!kBrowserBuild) BuildQuitQuestion(world, canvas, view.buttonTapScreenJudge->GetGameObject());
}

}  // namespace

// Nothing is built here. The name comes from the title flow, so the flow and the registration
// cannot drift apart.
void RegisterTitleScene(engine::World& world) {
    world.RegisterScene(flow::FlowTitle::kTitleSceneName, [](engine::World& w, engine::Scene&) { BuildTitleScene(w); });
}

}  // namespace content
