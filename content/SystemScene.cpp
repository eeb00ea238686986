#include "content/SystemScene.h"

#include "common/DefineScene.h"
#include "config/LevelDesignData.h"
#include "content/SoundClips.h"
#include "content/UiKit.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "flow/FlowManagerBehaviour.h"
#include "flow/InGameFlowBehaviour.h"
#include "flow/ResidentUIManager.h"
#include "flow/ResultSceneBehaviour.h"
#include "services/KestraneDebuggerForceDisabler.h"
#include "services/SimpleAnalyticsInitializer.h"
#include "ui/AssetErrorPanelBehaviour.h"
#include "ui/EscapeKeyButton.h"
#include "ui/FadeMask.h"
#include "ui/PlayerNoticeBanner.h"
#include "ui/SettingsPanel.h"
#include "ui/SoundManager.h"
#include "ui/VfxManager.h"
#include "ui/VfxTemplates.h"
#include "userdata/SaveManagerBehaviour.h"

namespace content {

namespace {

using uikit::Place;

// The fade mask, the effect camera with the confetti, and the stage-clear template.
ui::VfxManager& BuildEffects(engine::World& world) {
    // The camera, the cannon and the fade canvas all hang below this root, and the manager on it
    // holds pointers to them.
    engine::GameObject& root = world.CreateGameObject("Effects");
    auto& vfx = root.AddComponent<ui::VfxManager>();

    engine::GameObject& cameraObject = world.CreateGameObject("EffectCamera", &root.GetTransform());
    // Camera and cannon are both placed relative to kEffectsHeight, so changing it moves them
    // together and keeps the framing.
    cameraObject.GetTransform().SetPosition({0.0f, kEffectsHeight, 10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.renderType = engine::eCameraRenderType::Overlay;
    // Without clearing, the picture already drawn stays visible behind the confetti.
    camera.clearColor = false;
    // Half the visible height: the view ends 5 units below the camera, and the cannon at 5.5 sits
    // just outside it.
    camera.orthographicSize = 5.0f;
    vfx.effectCamera = &camera;

    // It shoots up from below the bottom edge and rains down over the whole screen.
    engine::GameObject& cannon = world.CreateGameObject("ConfettiCannon", &root.GetTransform());
    cannon.GetTransform().SetPosition({0.0f, kEffectsHeight - 5.5f, 0.0f});
    auto& confetti = cannon.AddComponent<engine::ParticleSystem>();
    ui::VfxTemplates::SetupConfettiCannon(confetti);
    vfx.confettiCannon = &confetti;

    // Has to come before the load below, which asks for the template by this path.
    world.GetResources().RegisterTemplate(ui::VfxTemplates::kStageClearPath, ui::VfxTemplates::BuildStageClear);
    vfx.stageClearSource = world.GetResources().LoadTemplate(ui::VfxTemplates::kStageClearPath);

    // Opaque black at start: the screen stays covered until the first level has loaded and drawn.
    engine::GameObject& fadeCanvas = uikit::Canvas(world, "FadeCanvas", 1000, &root.GetTransform());
    auto& maskImage = uikit::Fill(world, "FadeMask", fadeCanvas.GetTransform()).AddComponent<engine::Image>();
    maskImage.color = {0.0f, 0.0f, 0.0f, 1.0f};
    // The fade component shares the object of the image it works on, and vfx.fadeMask is how the
    // rest of the game reaches it.
    auto& fade = maskImage.GetGameObject().AddComponent<ui::FadeMask>();
    fade.maskImage = &maskImage;
    vfx.fadeMask = &fade;
    return vfx;
}

// Builds the level label at the top left and the token counter at the top right. At order 500 they
// stay visible over the result overlay but go under the settings panel and the fade.
flow::ResidentUIManager& BuildResidentUI(engine::World& world) {
    engine::GameObject& canvas = uikit::Canvas(world, "ResidentCanvas", 500);
    auto& resident = canvas.AddComponent<flow::ResidentUIManager>();
    engine::Transform& t = canvas.GetTransform();
    // A place is an anchor, an offset and a size. Anchor (0, 1) is the top left corner, so this
    // label sits 190 to the right of it and 70 down.
    resident.textLevel = &uikit::Label(world, "LevelLabel", t, {{0.0f, 1.0f}, {190.0f, -70.0f}, {320.0f, 80.0f}}, "1",
                                       52.0f, glm::vec4(1.0f), true);
    engine::GameObject& tokens =
        uikit::Element(world, "TokenGroup", t, {{1.0f, 1.0f}, {-170.0f, -70.0f}, {280.0f, 90.0f}});
    // The group is kept as well as the number inside it, so that backing, icon and count can be
    // switched as one.
    resident.rootTokenAndIcon = &tokens;
    // Only decoration, so it must not catch presses meant for what lies beneath it.
    uikit::Panel(world, "TokenBack", tokens.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 90.0f}},
                 {0.0f, 0.0f, 0.0f, 0.35f}, 0.5f)
        .raycastTarget = false;
    uikit::Picture(world, "TokenIcon", tokens.GetTransform(), {{0.0f, 0.5f}, {50.0f, 0.0f}, {70.0f, 70.0f}}, "🪙");
    resident.textTokenCount =
        &uikit::Label(world, "TokenCount", tokens.GetTransform(), {{0.5f, 0.5f}, {30.0f, 0.0f}, {180.0f, 80.0f}}, "0",
                      48.0f, glm::vec4(1.0f), true);
    return resident;
}

constexpr glm::vec4 kInk{0.13f, 0.20f, 0.33f, 1.0f};

// A caption on the left of the card and the toggle's button on the right, showing its icon and word.
ui::SettingsPanel::Toggle BuildToggle(engine::World& world, engine::Transform& card, const char* name,
                                      const char* caption, float y) {
    uikit::Label(world, std::string(name) + "Caption", card, {{0.5f, 1.0f}, {-210.0f, y}, {400.0f, 110.0f}}, caption,
                 54.0f, kInk, true, engine::eTextAlign::Left);
    engine::Button& button =
        uikit::Button(world, std::string(name) + "Button", card, {{0.5f, 1.0f}, {235.0f, y}, {290.0f, 150.0f}},
                      {0.24f, 0.5f, 0.86f, 1.0f}, "On", 56.0f, "🔊");
    engine::Transform& t = button.GetTransform();
    return {&button, t.Find("Icon")->GetGameObject().GetComponent<engine::Image>(),
            t.Find("Caption")->GetGameObject().GetComponent<engine::Text>()};
}

// Over everything but the fade, so that it also covers the pause menu it is opened from.
ui::SettingsPanel& BuildSettingsPanel(engine::World& world) {
    engine::GameObject& canvas = uikit::Canvas(world, "SettingsCanvas", 900);
    engine::GameObject& root = uikit::Fill(world, "SettingsPanel", canvas.GetTransform());
    // The dim takes every press that misses the card's buttons.
    root.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    auto& panel = root.AddComponent<ui::SettingsPanel>();
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 1180.0f}},
                     {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f)
            .GetTransform();
    uikit::Label(world, "Title", card, {{0.5f, 1.0f}, {0.0f, -110.0f}, {760.0f, 110.0f}}, "Settings", 88.0f, kInk,
                 true);
    panel.sound = BuildToggle(world, card, "Sound", "Sound", -280.0f);
    panel.vibration = BuildToggle(world, card, "Vibration", "Vibration", -440.0f);
    panel.shake = BuildToggle(world, card, "Shake", "Screen shake", -600.0f);
    panel.startOverButton =
        &uikit::Button(world, "StartOverButton", card, {{0.5f, 0.0f}, {0.0f, 340.0f}, {600.0f, 150.0f}},
                       {0.86f, 0.3f, 0.3f, 1.0f}, "Start over", 56.0f, "🔁");
    panel.closeButton = &uikit::Button(world, "CloseButton", card, {{0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 150.0f}},
                                       {0.18f, 0.68f, 0.42f, 1.0f}, "Close", 56.0f, "✖️");

    // The question covers the card, so that only its two answers can be pressed.
    engine::GameObject& confirm = uikit::Fill(world, "StartOverConfirm", card);
    uikit::Panel(world, "ConfirmCard", confirm.GetTransform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 1180.0f}},
                 {1.0f, 0.95f, 0.9f, 1.0f}, 0.1f);
    uikit::Label(world, "ConfirmQuestion", confirm.GetTransform(), {{0.5f, 0.5f}, {0.0f, 260.0f}, {780.0f, 120.0f}},
                 "Start over?", 84.0f, kInk, true);
    uikit::Label(world, "ConfirmDetail", confirm.GetTransform(), {{0.5f, 0.5f}, {0.0f, 120.0f}, {780.0f, 90.0f}},
                 "Your progress goes back to level 1.", 44.0f, kInk);
    panel.confirmButton =
        &uikit::Button(world, "ConfirmButton", confirm.GetTransform(), {{0.5f, 0.5f}, {0.0f, -80.0f}, {560.0f, 150.0f}},
                       {0.86f, 0.3f, 0.3f, 1.0f}, "Start over", 56.0f, "✔️");
    panel.cancelButton =
        &uikit::Button(world, "CancelButton", confirm.GetTransform(), {{0.5f, 0.5f}, {0.0f, -260.0f}, {560.0f, 150.0f}},
                       {0.24f, 0.5f, 0.86f, 1.0f}, "Keep playing", 56.0f, "↩️");
    // Escape backs out: the question first, then the panel.
    panel.cancelButton->GetGameObject().AddComponent<ui::EscapeKeyButton>();
    panel.closeButton->GetGameObject().AddComponent<ui::EscapeKeyButton>();
    confirm.SetActive(false);
    panel.confirmRoot = &confirm;
    root.SetActive(false);
    return panel;
}

void BuildSystemScene(engine::World& world) {
    // A malformed asset shows on screen as well as in the log.
    world.CreateUIObject("AssetErrors").AddComponent<ui::AssetErrorPanelBehaviour>();
    // So does a failure the player must know about, such as progress that cannot be saved.
    world.CreateUIObject("PlayerNotices").AddComponent<ui::PlayerNoticeBanner>();

    // The analytics components report the game start and hide the analytics debug panel when it starts.
    engine::GameObject& analytics = world.CreateGameObject("Analytics");
    analytics.AddComponent<services::SimpleAnalyticsInitializer>();
    analytics.AddComponent<services::KestraneDebuggerForceDisabler>();

    auto& save = world.CreateGameObject("SaveManager").AddComponent<userdata::SaveManagerBehaviour>();

    engine::GameObject& soundObject = world.CreateGameObject("SoundManager");
    auto& source = soundObject.AddComponent<engine::AudioSource>();
    auto& sound = soundObject.AddComponent<ui::SoundManager>();
    sound.seSource = &source;
    sound.seClips = SynthesizeSoundClips();
    // The music sits under the effects.
    auto& music = world.CreateGameObject("Music").AddComponent<engine::AudioSource>();
    music.volume = 0.5f;
    sound.musicSource = &music;

    ui::VfxManager& vfx = BuildEffects(world);
    flow::ResidentUIManager& resident = BuildResidentUI(world);
    ui::SettingsPanel& settings = BuildSettingsPanel(world);

    auto& manager = world.CreateGameObject("FlowManager").AddComponent<flow::FlowManagerBehaviour>();
    manager.lvDesignData = world.GetResources().Load<LevelDesignData>("LvData/LevelConfig");
    manager.soundManager = &sound;
    manager.saveManagerBehaviour = &save;
    manager.vfxManager = &vfx;
    manager.residentUIManager = &resident;
    manager.settingsPanel = &settings;
}

// The in-game view: the level's link to the flow that plays it.
void BuildInGameFlow(engine::GameObject& root) { root.AddComponent<flow::InGameFlowBehaviour>(); }

// A celebration drawn over the won level: a ribbon with the cheer at the top and a burst of party emoji. It lets
// every press through to the level's success panel below. Its three buttons are kept for later offers and stay
// hidden until something handles them.
void BuildResultOverlay(engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    root.AddComponent<engine::Canvas>().sortingOrder = 300;
    root.GetRectTransform()->Stretch();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    auto& result = root.AddComponent<flow::ResultSceneBehaviour>();
    engine::Transform& t = root.GetTransform();

    uikit::Panel(world, "Ribbon", t, {{0.5f, 1.0f}, {0.0f, -250.0f}, {940.0f, 190.0f}}, {0.93f, 0.25f, 0.37f, 0.96f},
                 0.45f)
        .raycastTarget = false;
    uikit::Label(world, "CheerText", t, {{0.5f, 1.0f}, {0.0f, -250.0f}, {700.0f, 120.0f}}, "Great rescue!", 84.0f,
                 glm::vec4(1.0f), true);
    uikit::Picture(world, "PartyLeft", t, {{0.5f, 1.0f}, {-400.0f, -250.0f}, {150.0f, 150.0f}}, "🎉");
    uikit::Picture(world, "PartyRight", t, {{0.5f, 1.0f}, {400.0f, -250.0f}, {150.0f, 150.0f}}, "🎊");
    uikit::Picture(world, "StarLeft", t, {{0.5f, 1.0f}, {-250.0f, -420.0f}, {110.0f, 110.0f}}, "⭐");
    uikit::Picture(world, "StarMiddle", t, {{0.5f, 1.0f}, {0.0f, -440.0f}, {140.0f, 140.0f}}, "🌟");
    uikit::Picture(world, "StarRight", t, {{0.5f, 1.0f}, {250.0f, -420.0f}, {110.0f, 110.0f}}, "⭐");

    const glm::vec4 offer{0.2f, 0.55f, 0.9f, 1.0f};
    result.buttonNext =
        &uikit::Button(world, "NextButton", t, {{0.5f, 0.0f}, {0.0f, 200.0f}, {420.0f, 150.0f}}, offer, "Next", 56.0f);
    result.buttonStopGage = &uikit::Button(
        world, "StopGageButton", t, {{0.25f, 0.0f}, {0.0f, 360.0f}, {380.0f, 150.0f}}, offer, "Stop", 48.0f, "⏱️");
    result.buttonBoost = &uikit::Button(world, "BoostButton", t, {{0.75f, 0.0f}, {0.0f, 360.0f}, {380.0f, 150.0f}},
                                        offer, "Boost", 48.0f, "🚀");
    for (engine::Button* button : {result.buttonNext.Get(), result.buttonStopGage.Get(), result.buttonBoost.Get()})
        button->GetGameObject().SetActive(false);
}

}  // namespace

// Only stores the builders under their names; no object is created until the scene or a template
// is asked for. It therefore has to run before anything loads them.
void RegisterSystemScene(engine::World& world) {
    world.RegisterScene(std::string(Define::Scene::SystemSceneName),
                        [](engine::World& w, engine::Scene&) { BuildSystemScene(w); });
    // Both template names are the flow manager's own constants, so the registration and the
    // manager cannot drift apart when a name changes.
    world.GetResources().RegisterTemplate(flow::FlowManagerBehaviour::kInGamePrefabName, BuildInGameFlow);
    world.GetResources().RegisterTemplate(flow::FlowManagerBehaviour::kResultOverlayName, BuildResultOverlay, true);
}

}  // namespace content
