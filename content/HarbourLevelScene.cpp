/*
 * Registers the harbour level with a world: the physics layers first, then the object templates,
 * then a scene whose builder creates the camera, the play canvas, the HUD and the controller. The
 * same path constants serve for registering and for loading a template. While the scene is built,
 * references to the new components are kept, and at the end they are handed to BrinvaleController
 * together with the templates. Characters and backgrounds carry small animators, whose behaviours
 * swap a picture or tint a child when a state is entered.
 */
#include "content/HarbourLevelScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/PhysicsLayers.h"
#include "content/GradePips.h"
#include "content/NoWinLeftNoticeView.h"
#include "content/UiKit.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "haptics/HapticWrapperBehaviour.h"
#include "ingame/BackgroundBehaviour.h"
#include "ingame/BrinvaleController.h"
#include "ingame/GrabItemBehaviour.h"
#include "ingame/ItemBackgroundGridBehaviour.h"
#include "ingame/ProgressStone.h"
#include "ingame/RescueTargetBalloon.h"
#include "ingame/SharkActorItemBehaviour.h"
#include "input/SwipeGesture.h"
#include "ui/EscapeKeyButton.h"
#include "ui/FailedResultUI.h"
#include "ui/OptionMenu.h"
#include "ui/SuccessResultUI.h"

namespace content {

namespace {

using uikit::Place;

// These paths are the keys of the templates: RegisterHarbourLevelScene registers a builder under
// each, and BuildHarbourLevel loads it by the same constant, so a path changed here changes on
// both sides.
constexpr const char* kGridItemPath = "Harbour/GridItem";
// The light tile comes first and the dark one second; registration and the controller's
// itemBgSource both follow this order.
constexpr const char* kTilePaths[2] = {"Harbour/CellTileLight", "Harbour/CellTileDark"};
constexpr const char* kStonePath = "Harbour/Stone";
constexpr const char* kBackgroundPath = "Harbour/Background";
constexpr const char* kSharkPath = "Harbour/Shark";
// Each pair is a template path and the emoji the character shows while idle. The order is also
// that of the controller's rescueActorSource, so an entry put in the middle shifts the index of
// those after it.
const std::vector<std::pair<std::string, std::string>> kCharacters = {
    {"Harbour/CharacterWaving", "🙋"}, {"Harbour/CharacterGrandma", "👵"}, {"Harbour/CharacterChild", "🧒"}};

constexpr glm::vec4 kInk{0.13f, 0.20f, 0.33f, 1.0f};
// The water's gradient runs from this colour at the top to kDeepSea at the bottom.
constexpr glm::vec4 kSea{0.09f, 0.42f, 0.68f, 1.0f};
constexpr glm::vec4 kDeepSea{0.04f, 0.25f, 0.47f, 1.0f};
// The grid's reference frame: a 900 x 900 square above the bottom edge.
constexpr glm::vec2 kGridCentre{540.0f, 560.0f};
// In a 3 x 3 grid a cell is 900 / 3 = 300 pixels, the size the item and tile templates start with.
// Centred on (540, 560), the square covers x 90 to 990 and y 110 to 1010.
constexpr float kGridSide = 900.0f;
// Where the characters wait, in reference pixels: what the rescue area covers.
constexpr glm::vec2 kRescueCentre{540.0f, 1440.0f};
// Centred on y 1440, the area reaches from y 1090 to 1790. The grid's board is 60 pixels larger
// than the grid and ends at y 1040, so a strip of 50 pixels separates the two.
constexpr glm::vec2 kRescueSize{1080.0f, 700.0f};
// The main camera sits this far below the world's origin, so that the characters stand in the upper half.
constexpr float kCameraY = -2.0f;

// Shows a character's mood in its picture when its animator enters a state.
class ShowGlyphOnEnter final : public engine::StateMachineBehaviour {
public:
    // The emoji sprite is made once here, so entering the state only has to assign a pointer.
    explicit ShowGlyphOnEnter(std::string glyph) : _sprite(engine::Sprite::Emoji(std::move(glyph))) {}
    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override {
        // The copy shares the sprite through its shared_ptr, so cloning a behaviour makes no new
        // picture.
        return std::make_unique<ShowGlyphOnEnter>(*this);
    }
    void OnStateEnter(engine::Animator& animator) override {
        // The renderer is looked up on the animator's own object, not on a child, so a character's
        // SpriteRenderer has to sit on the same root as its Animator. Without one the state is
        // entered and the picture stays as it was.
        if (auto* picture = animator.GetComponent<engine::SpriteRenderer>()) picture->sprite = _sprite;
    }

private:
    std::shared_ptr<engine::Sprite> _sprite;
};

// Tints one named child's picture when its animator enters a state (the sea turning grey in a storm).
class TintChildOnEnter final : public engine::StateMachineBehaviour {
public:
    TintChildOnEnter(std::string child, glm::vec4 color) : _child(std::move(child)), _color(color) {}
    std::unique_ptr<engine::StateMachineBehaviour> Clone() const override {
        return std::make_unique<TintChildOnEnter>(*this);
    }
    void OnStateEnter(engine::Animator& animator) override {
        // The child is found by name at each entry. If it is missing or has no SpriteRenderer, the
        // tint is skipped without a message, so renaming the child in the builder alone would
        // quietly end the darkening.
        if (engine::Transform* child = animator.GetTransform().Find(_child))
            if (auto* picture = child->GetGameObject().GetComponent<engine::SpriteRenderer>()) picture->color = _color;
    }

private:
    std::string _child;
    // Overwrites the renderer's colour on entry. The former colour is not kept, so a way back to
    // the calm look would need a behaviour of its own.
    glm::vec4 _color;
};

void SetLayer(engine::GameObject& go, const char* layer) {
    // Layers are looked up by name in the object's own world, so they have to be registered there
    // first; RegisterHarbourLevelScene does this before it registers a builder.
    go.SetLayer(engine::Layers::Of(go.GetWorld()).NameToLayer(layer));
}

// Creates a square picture in the world at a position local to its parent. The renderer is
// returned so that a caller can change what the helper sets, as the water and the sky do with
// their size, or reach its object to hide it.
engine::SpriteRenderer& WorldPicture(engine::World& world, const std::string& name, engine::Transform& parent,
                                     glm::vec3 at, float size, std::shared_ptr<engine::Sprite> sprite, int order = 0) {
    engine::GameObject& go = world.CreateGameObject(name, &parent);
    go.GetTransform().SetLocalPosition(at);
    auto& picture = go.AddComponent<engine::SpriteRenderer>();
    picture.sprite = std::move(sprite);
    picture.size = {size, size};
    // Orders in this scene from back to front: sky -10, water -5, houses, island and gull -3,
    // waves -2, life ring 1, person 2, bindings 3, balloon 4, wanted item 5, check mark 6, shark
    // 7. A new picture has to find its place in this ladder.
    picture.sortingOrder = order;
    return picture;
}

// Template of a grid item. The behaviour on the root is given its picture and check mark, and
// GradePips is given the behaviour, so the parts find each other by pointer and not by name.
void BuildGridItem(engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    SetLayer(root, "GrabItem");
    root.GetRectTransform()->SetSizeDelta({300.0f, 300.0f});
    auto& item = root.AddComponent<ingame::GrabItemBehaviour>();
    // The collider and the GrabItem layer are what a ray from the camera can find. The item
    // picture and the pips turn raycastTarget off, so they do not take the pointer away from the
    // touch surface.
    root.AddComponent<engine::BoxCollider>();
    auto& picture = uikit::Fill(world, "ItemImage", root.GetTransform()).AddComponent<engine::Image>();
    // The margin is given as anchors, a share of the item's size, so it grows and shrinks with the
    // item: 12% of 300 pixels is 36 on each side.
    picture.GetGameObject().GetRectTransform()->anchorMin = {0.12f, 0.12f};
    picture.GetGameObject().GetRectTransform()->anchorMax = {0.88f, 0.88f};
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    item.itemImage = &picture;
    // At 85% of 300 the mark's centre is at 255, and with a width of 90 it ends at 300, flush with
    // the item's upper right corner.
    auto& check =
        uikit::Picture(world, "CheckMark", root.GetTransform(), {{0.85f, 0.85f}, {0.0f, 0.0f}, {90.0f, 90.0f}}, "✅");
    item.clearCheckImage = &check;

    // Up to five pips along the bottom edge, one per grade.
    auto& pips = root.AddComponent<GradePips>();
    pips.item = &item;
    engine::GameObject& row =
        uikit::Element(world, "GradePips", root.GetTransform(), {{0.5f, 0.0f}, {0.0f, 26.0f}, {16.0f, 22.0f}});
    for (int i = 0; i < 5; ++i) {
        // The pips all start at the row's centre and go into the list in order, Pip1 at index 0.
        engine::Image& pip = uikit::Panel(world, "Pip" + std::to_string(i + 1), row.GetTransform(),
                                          {{0.5f, 0.5f}, {}, {22.0f, 22.0f}}, {0.95f, 0.55f, 0.15f, 1.0f}, 0.5f);
        pip.raycastTarget = false;
        pips.pips.emplace_back(&pip.GetGameObject());
    }
}

// Template of a cell's background, registered once with a light and once with a dark colour. The
// sprite is plain white, so face.color alone decides the shade.
void BuildTile(engine::GameObject& root, glm::vec4 color) {
    SetLayer(root, "ItemBackgroundGrid");
    root.GetRectTransform()->SetSizeDelta({300.0f, 300.0f});
    root.AddComponent<ingame::ItemBackgroundGridBehaviour>();
    root.AddComponent<engine::BoxCollider>();
    auto& face = root.AddComponent<engine::Image>();
    face.sprite = engine::Sprite::Shape(engine::eSpriteKind::RoundedRect, glm::vec4(1.0f));
    face.sprite->cornerRadius = 0.18f;
    face.color = color;
    face.raycastTarget = false;
}

void BuildStone(engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    // The width is taken from ProgressStone so that the template and that class work with one
    // value.
    root.GetRectTransform()->SetSizeDelta({ingame::ProgressStone::StoneWidth, 72.0f});
    auto& face = root.AddComponent<engine::Image>();
    face.sprite = engine::Sprite::Shape(engine::eSpriteKind::Circle, glm::vec4(1.0f));
    face.color = {1.0f, 1.0f, 1.0f, 0.55f};
    face.raycastTarget = false;
    engine::GameObject& mark =
        uikit::Picture(world, "Complete", root.GetTransform(), {{0.5f, 0.5f}, {}, {80.0f, 80.0f}}, "⭐").GetGameObject();
    // The star starts hidden, so a new stone looks unfinished; the half-transparent disc behind it
    // shows either way.
    mark.SetActive(false);
}

// Template of a person in the water. The animator starts in Idle and reaches Saved or Failed
// through the isSaved and isFailed parameters; each state puts its emoji into the SpriteRenderer
// on this root. Life ring, bindings and balloons are children, so they move with the person.
void BuildCharacter(engine::GameObject& root, const std::string& glyph) {
    engine::World& world = root.GetWorld();
    auto& animator = root.AddComponent<engine::Animator>();
    engine::AnimatorState idle{"Idle", 1.0f, true, "", {std::make_shared<ShowGlyphOnEnter>(glyph)}};
    engine::AnimatorState saved{"Saved", 1.0f, true, "", {std::make_shared<ShowGlyphOnEnter>("🥳")}};
    engine::AnimatorState failed{"Failed", 1.0f, true, "", {std::make_shared<ShowGlyphOnEnter>("😱")}};
    animator.states = {idle, saved, failed};
    // The targets have to match the names in animator.states letter for letter, and whoever drives
    // the animator has to use these parameter names.
    animator.transitions = {{engine::Animator::StringToHash("isSaved"), "Saved"},
                            {engine::Animator::StringToHash("isFailed"), "Failed"}};
    animator.defaultState = "Idle";
    auto& person = root.AddComponent<engine::SpriteRenderer>();
    // The idle emoji is also set directly, so the person has a picture before a state has been
    // entered.
    person.sprite = engine::Sprite::Emoji(glyph);
    person.size = {1.3f, 1.3f};
    person.sortingOrder = 2;
    WorldPicture(world, "Float", root.GetTransform(), {0.0f, -0.55f, 0.0f}, 1.0f, engine::Sprite::Emoji("🛟"), 1);

    // What binds a character that waits for a cutting or breaking tool; shown only when it asks for one.
    engine::GameObject& options = world.CreateGameObject("Options", &root.GetTransform());
    // The three pictures share one spot, since one at a time is to be seen. Each is switched off
    // by itself while Options stays active, so a single SetActive on a child shows it.
    const std::pair<const char*, const char*> bindings[] = {{"Tape", "🩹"}, {"Rope", "🪢"}, {"Chain", "⛓️"}};
    for (const auto& [name, emoji] : bindings)
        WorldPicture(world, name, options.GetTransform(), {0.35f, -0.15f, 0.0f}, 0.7f, engine::Sprite::Emoji(emoji), 3)
            .GetGameObject()
            .SetActive(false);

    // Both balloons are part of the template, mirrored at x -0.75 and 0.75, and isLeft tells each
    // one its side.
    for (bool left : {true, false}) {
        engine::GameObject& balloonObject =
            world.CreateGameObject(left ? "BalloonLeft" : "BalloonRight", &root.GetTransform());
        balloonObject.GetTransform().SetLocalPosition({left ? -0.75f : 0.75f, 1.15f, 0.0f});
        auto& balloon = balloonObject.AddComponent<ingame::RescueTargetBalloon>();
        balloon.isLeft = left;
        auto& bubble = balloonObject.AddComponent<engine::SpriteRenderer>();
        bubble.sprite = engine::Sprite::Shape(engine::eSpriteKind::Circle, glm::vec4(1.0f));
        bubble.size = {1.15f, 1.15f};
        bubble.sortingOrder = 4;
        engine::GameObject& wanted = world.CreateGameObject("WantedItem", &balloonObject.GetTransform());
        auto& renderer = wanted.AddComponent<engine::MeshRenderer>();
        renderer.size = {0.8f, 0.8f};
        renderer.sortingOrder = 5;
        balloon.itemImage = &renderer;
        balloon.clearCheckImage = &WorldPicture(world, "Check", balloonObject.GetTransform(), {0.38f, 0.38f, 0.0f},
                                                0.5f, engine::Sprite::Emoji("✅"), 6)
                                       .GetGameObject();
    }
}

// One stage's stretch of harbour: open water, an island, the harbour houses and a gull. It darkens when the stage is
// lost.
void BuildBackground(engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    root.AddComponent<ingame::BackgroundBehaviour>();
    auto& animator = root.AddComponent<engine::Animator>();
    // Calm has no behaviour, because it is the look the builder itself sets up. Storm reaches the
    // sea by name, so the name here and the one given to the picture below have to stay the same.
    animator.states = {
        {"Calm", 1.0f, true, "", {}},
        {"Storm", 1.0f, true, "", {std::make_shared<TintChildOnEnter>("Water", glm::vec4(0.55f, 0.6f, 0.68f, 1.0f))}}};
    // The characters' animators use the same parameter name, so a lost stage is signalled alike to
    // people and background.
    animator.transitions = {{engine::Animator::StringToHash("isFailed"), "Storm"}};
    animator.defaultState = "Calm";

    // With the camera at y -2 and half a view of 5, the screen shows y -7 to 3. The water, 7.2
    // high around y -4, covers y -7.6 to -0.4, so it passes the lower edge and leaves the upper
    // part to the sky.
    auto& water = WorldPicture(world, "Water", root.GetTransform(), {0.0f, -4.0f, -2.0f}, 1.0f,
                               engine::Sprite::Shape(engine::eSpriteKind::VerticalGradient, kSea, kDeepSea), -5);
    // The helper made a square, so the real size is set afterwards. A 1080 x 1920 view is 10 x
    // 1080 / 1920 = 5.625 units wide, and the water's 10.2 reaches well past it on both sides.
    water.size = {10.2f, 7.2f};
    WorldPicture(world, "Harbour", root.GetTransform(), {2.1f, 1.05f, -1.5f}, 1.3f, engine::Sprite::Emoji("🏘️"),
                 -3);
    WorldPicture(world, "Island", root.GetTransform(), {-2.1f, 1.2f, -1.5f}, 1.2f, engine::Sprite::Emoji("🏝️"),
                 -3);
    WorldPicture(world, "Gull", root.GetTransform(), {-1.9f, 2.3f, -1.5f}, 0.45f, engine::Sprite::Emoji("🕊️"), -3);
    // The waves stand at x -3.6, -1.2, 1.2 and 3.6, just below the water's upper edge.
    for (int i = 0; i < 4; ++i)
        WorldPicture(world, "Wave" + std::to_string(i), root.GetTransform(),
                     {-3.6f + 2.4f * static_cast<float>(i), -0.75f, -1.0f}, 0.6f, engine::Sprite::Emoji("🌊"), -2);
}

void BuildShark(engine::GameObject& root) {
    root.AddComponent<ingame::SharkActorItemBehaviour>();
    auto& fin = root.AddComponent<engine::SpriteRenderer>();
    fin.sprite = engine::Sprite::Emoji("🦈");
    fin.size = {1.6f, 1.6f};
    // The highest order in the scene, so the shark is drawn over people, balloons and check marks.
    fin.sortingOrder = 7;
}

// Builds the pause menu as a dim over the whole screen with a card on it, gives the component
// pointers to its label and buttons, and returns it switched off.
ui::OptionMenu& BuildOptionMenu(engine::World& world, engine::Transform& hud) {
    engine::GameObject& root = uikit::Fill(world, "OptionMenu", hud);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
    auto& menu = root.AddComponent<ui::OptionMenu>();
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 60.0f}, {820.0f, 960.0f}},
                     {1.0f, 1.0f, 1.0f, 0.96f}, 0.12f)
            .GetTransform();
    // Places on the card count from an edge: the anchor {0.5, 1} goes down from the top with a
    // negative y, {0.5, 0} goes up from the bottom.
    uikit::Label(world, "Title", card, {{0.5f, 1.0f}, {0.0f, -110.0f}, {700.0f, 110.0f}}, "Paused", 88.0f, kInk, true);
    uikit::Label(world, "LevelCaption", card, {{0.5f, 1.0f}, {-80.0f, -250.0f}, {300.0f, 90.0f}}, "Level", 60.0f, kInk);
    menu.lvText = &uikit::Label(world, "LvText", card, {{0.5f, 1.0f}, {110.0f, -250.0f}, {160.0f, 90.0f}}, "1", 64.0f,
                                kInk, true);
    menu.closeButton = &uikit::Button(world, "CloseButton", card, {{0.5f, 0.0f}, {0.0f, 330.0f}, {560.0f, 130.0f}},
                                      {0.18f, 0.68f, 0.42f, 1.0f}, "Resume", 56.0f, "▶️");
    // Retry and Home share a row: 270 wide and centred at x -145 and 145, they end at -10 and 10,
    // which leaves a gap of 20.
    menu.retryButton = &uikit::Button(world, "RetryButton", card, {{0.5f, 0.0f}, {-145.0f, 150.0f}, {270.0f, 120.0f}},
                                      {0.95f, 0.6f, 0.16f, 1.0f}, "Retry", 48.0f, "🔄");
    menu.homeButton = &uikit::Button(world, "HomeButton", card, {{0.5f, 0.0f}, {145.0f, 150.0f}, {270.0f, 120.0f}},
                                     {0.24f, 0.5f, 0.86f, 1.0f}, "Home", 48.0f, "🏠");
    menu.settingsButton =
        &uikit::Button(world, "SettingsButton", card, {{0.5f, 0.0f}, {0.0f, 510.0f}, {560.0f, 120.0f}},
                       {0.98f, 0.55f, 0.20f, 1.0f}, "Settings", 48.0f, "⚙️");
    // Escape resumes, as the close button does.
    menu.closeButton->GetGameObject().AddComponent<ui::EscapeKeyButton>();
    // Switched off last, with children and pointers complete, so the menu is closed when the level
    // starts.
    root.SetActive(false);
    return menu;
}

ui::SuccessResultUI& BuildSuccessPanel(engine::World& world, engine::Transform& hud) {
    engine::GameObject& root = uikit::Fill(world, "SuccessResultUI", hud);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.02f, 0.12f, 0.25f, 0.5f};
    auto& panel = root.AddComponent<ui::SuccessResultUI>();
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, -40.0f}, {840.0f, 900.0f}},
                     {1.0f, 1.0f, 1.0f, 0.97f}, 0.12f)
            .GetTransform();
    uikit::Label(world, "Title", card, {{0.5f, 1.0f}, {0.0f, -110.0f}, {760.0f, 110.0f}}, "Everyone is safe!", 76.0f,
                 kInk, true);
    uikit::Label(world, "LevelCaption", card, {{0.5f, 1.0f}, {-90.0f, -240.0f}, {300.0f, 90.0f}}, "Level", 60.0f, kInk);
    panel.levelText = &uikit::Label(world, "LevelText", card, {{0.5f, 1.0f}, {110.0f, -240.0f}, {180.0f, 90.0f}}, "",
                                    64.0f, kInk, true);
    uikit::Picture(world, "Saved", card, {{0.5f, 0.5f}, {0.0f, 40.0f}, {220.0f, 220.0f}}, "🥳");
    // Icon and the two coin texts form one row without overlap: the icon spans x -160 to -80,
    // currentUserCoinText -80 to 120 and coinText 120 to 280.
    uikit::Picture(world, "CoinIcon", card, {{0.5f, 0.0f}, {-120.0f, 300.0f}, {80.0f, 80.0f}}, "🪙");
    panel.currentUserCoinText = &uikit::Label(world, "UserCoinText", card,
                                              {{0.5f, 0.0f}, {20.0f, 300.0f}, {200.0f, 80.0f}}, "0", 56.0f, kInk, true);
    panel.coinText =
        &uikit::Label(world, "CoinText", card, {{0.5f, 0.0f}, {200.0f, 300.0f}, {160.0f, 80.0f}}, "", 44.0f, kInk);
    panel.nextButton = &uikit::Button(world, "NextButton", card, {{0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 140.0f}},
                                      {0.18f, 0.68f, 0.42f, 1.0f}, "Next", 60.0f, "➡️");
    root.SetActive(false);
    return panel;
}

// Builds the panel for a lost level. Both buttons are created and handed to the component, though
// only Retry is left switched on, so each pointer has a button behind it.
ui::FailedResultUI& BuildFailedPanel(engine::World& world, engine::Transform& hud) {
    engine::GameObject& root = uikit::Fill(world, "FailedResultUI", hud);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.2f, 0.02f, 0.05f, 0.55f};
    auto& panel = root.AddComponent<ui::FailedResultUI>();
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, -40.0f}, {840.0f, 820.0f}},
                     {1.0f, 1.0f, 1.0f, 0.97f}, 0.12f)
            .GetTransform();
    uikit::Label(world, "Title", card, {{0.5f, 1.0f}, {0.0f, -110.0f}, {760.0f, 110.0f}}, "Oh no!", 88.0f, kInk, true);
    uikit::Label(world, "LevelCaption", card, {{0.5f, 1.0f}, {-90.0f, -240.0f}, {300.0f, 90.0f}}, "Level", 60.0f, kInk);
    panel.levelText = &uikit::Label(world, "LevelText", card, {{0.5f, 1.0f}, {110.0f, -240.0f}, {180.0f, 90.0f}}, "",
                                    64.0f, kInk, true);
    uikit::Picture(world, "Lost", card, {{0.5f, 0.5f}, {0.0f, 20.0f}, {200.0f, 200.0f}}, "😱");
    panel.retryButton = &uikit::Button(world, "RetryButton", card, {{0.5f, 0.0f}, {0.0f, 260.0f}, {520.0f, 140.0f}},
                                       {0.95f, 0.6f, 0.16f, 1.0f}, "Retry", 60.0f, "🔄");
    panel.homeButton = &uikit::Button(world, "HomeButton", card, {{0.5f, 0.0f}, {0.0f, 100.0f}, {400.0f, 110.0f}},
                                      {0.24f, 0.5f, 0.86f, 1.0f}, "Home", 48.0f, "🏠");
    // The home button is kept for a later offer; nothing handles it yet.
    panel.homeButton->GetGameObject().SetActive(false);
    root.SetActive(false);
    return panel;
}

// Builds the scene's objects from the back of the screen to the front, then the controller.
// Addresses of components are stored while more objects are being created, so components must not
// move in memory as the world grows.
void BuildHarbourLevel(engine::World& world) {
    engine::Resources& resources = world.GetResources();

    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // From z 10 the camera looks towards negative z: the sky at local z -60 is at world z -50,
    // behind the backgrounds near -2 and the people at 0.
    cameraObject.GetTransform().SetPosition({0.0f, kCameraY, 10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half of the visible height, so the view is 10 world units high.
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = {0.55f, 0.82f, 0.96f, 1.0f};
    // The sky travels with the camera; the sea and the scenery belong to the stages.
    auto& sky = WorldPicture(world, "Sky", cameraObject.GetTransform(), {0.0f, 2.0f, -60.0f}, 1.0f,
                             engine::Sprite::Shape(engine::eSpriteKind::VerticalGradient, {0.42f, 0.74f, 0.96f, 1.0f},
                                                   {0.78f, 0.92f, 0.98f, 1.0f}),
                             -10);
    // At local y 2 the sky is centred on world y 0 and covers y -3 to 3: it reaches the top of the
    // view and ends behind the water. Its width of 6 is a little more than the 5.625 in view.
    sky.size = {6.0f, 6.0f};
    auto& haptic = cameraObject.AddComponent<haptics::HapticWrapperBehaviour>();

    // The play canvas lies in front of the main camera, so the camera's rays reach its colliders.
    engine::GameObject& playObject = world.CreateUIObject("PlayCanvas");
    playObject.GetRectTransform()->Stretch();
    auto& play = playObject.AddComponent<engine::Canvas>();
    play.renderMode = engine::eCanvasRenderMode::ScreenSpaceCamera;
    play.worldCamera = &camera;
    // Five units in front of a camera at z 10, the canvas plane lies at z 5, nearer than the
    // pictures of the world.
    play.planeDistance = 5.0f;
    engine::Transform& p = playObject.GetTransform();

    engine::GameObject& touch = uikit::Fill(world, "TouchSurface", p);
    // Fully transparent, yet an Image whose raycastTarget is left alone, so the surface can take
    // swipes without being seen.
    touch.AddComponent<engine::Image>().color = glm::vec4(0.0f);
    auto& gesture = touch.AddComponent<input::SwipeGesture>();

    engine::GameObject& drag = uikit::Fill(world, "DragSurface", p);
    SetLayer(drag, "Ground");
    // Covers the full 1080 x 1920 reference screen, so a ray meets it wherever the finger goes.
    // Its own layer lets a ray for the drag position be told apart from one for items, tiles or
    // the rescue area.
    drag.AddComponent<engine::BoxCollider>().size = {1080.0f, 1920.0f, 10.0f};

    engine::GameObject& rescue = uikit::Element(world, "RescueArea", p, {{0.0f, 0.0f}, kRescueCentre, kRescueSize});
    SetLayer(rescue, "ThrowItem");
    rescue.AddComponent<engine::BoxCollider>().size = {kRescueSize.x, kRescueSize.y, 10.0f};

    uikit::Panel(world, "GridBoard", p, {{0.0f, 0.0f}, kGridCentre, {kGridSide + 60.0f, kGridSide + 60.0f}},
                 {0.96f, 0.88f, 0.70f, 0.96f}, 0.08f)
        .raycastTarget = false;
    // Tiles and items get roots with the same centre and size, so a tile and the item on it share
    // one position. The tile root is created first and so comes first among the canvas's children.
    engine::GameObject& tiles =
        uikit::Element(world, "BackgroundGridRoot", p, {{0.0f, 0.0f}, kGridCentre, {kGridSide, kGridSide}});
    engine::GameObject& grid =
        uikit::Element(world, "GridCanvasRoot", p, {{0.0f, 0.0f}, kGridCentre, {kGridSide, kGridSide}});

    // The finger's route points share the grid's frame: the centre cell, the cell left of it, the characters.
    engine::Transform& lesson =
        uikit::Element(world, "TutorialRoot", p, {{0.0f, 0.0f}, kGridCentre, {kGridSide, kGridSide}}).GetTransform();
    auto anchor = [&](const char* name, glm::vec2 at) -> engine::RectTransform& {
        return *uikit::Element(world, name, lesson, {{0.5f, 0.5f}, at, {10.0f, 10.0f}}).GetRectTransform();
    };
    engine::RectTransform& centre = anchor("TutorialCenterAnchor", {0.0f, 0.0f});
    engine::RectTransform& merge = anchor("TutorialMergeAnchor", {-kGridSide / 3.0f, 0.0f});
    // (540, 1440) - (540, 560) = (0, 880), straight up from the grid's centre, where the lesson
    // frame has its middle.
    engine::RectTransform& drop = anchor("TutorialDropAnchor", kRescueCentre - kGridCentre);
    engine::Image& finger = uikit::Picture(world, "TutorialFinger", lesson, {{0.5f, 0.5f}, {}, {170.0f, 170.0f}}, "👆");
    // Lays the fingertip, not the picture's middle, on a route point: 40% across and 85% up is 17
    // pixels left of and 59.5 above the middle of a 170-pixel picture.
    finger.GetGameObject().GetRectTransform()->pivot = {0.4f, 0.85f};

    engine::GameObject& hudObject = uikit::Canvas(world, "HudCanvas", 20);
    engine::Transform& hud = hudObject.GetTransform();

    engine::GameObject& progressObject =
        uikit::Element(world, "ProgressStone", hud, {{0.5f, 1.0f}, {0.0f, -170.0f}, {700.0f, 120.0f}});
    progressObject.AddComponent<engine::CanvasGroup>();
    auto& progress = progressObject.AddComponent<ingame::ProgressStone>();
    progress.textLevel =
        &uikit::Label(world, "LevelCaption", progressObject.GetTransform(),
                      {{0.5f, 1.0f}, {0.0f, -30.0f}, {500.0f, 64.0f}}, "", 50.0f, glm::vec4(1.0f), true);
    engine::GameObject& stones =
        uikit::Element(world, "Stones", progressObject.GetTransform(), {{0.5f, 0.0f}, {0.0f, 36.0f}, {16.0f, 16.0f}});
    progress.rootObject = &stones.AddComponent<engine::HorizontalLayoutGroup>();
    progress.stoneSourceObj = resources.LoadTemplate(kStonePath);

    engine::Button& pause =
        uikit::Button(world, "PauseButton", hud, {{1.0f, 1.0f}, {-90.0f, -190.0f}, {120.0f, 120.0f}},
                      {0.13f, 0.2f, 0.33f, 0.75f}, "", 48.0f, "⏸️");
    // Escape pauses wherever the pause button could be pressed.
    pause.GetGameObject().AddComponent<ui::EscapeKeyButton>();
    // The notice is given the grid's centre and side, so it follows when these constants change.
    ui::NoWinLeftNotice& noWinLeft = BuildNoWinLeftNotice(world, hud, kGridCentre, kGridSide);
    ui::OptionMenu& menu = BuildOptionMenu(world, hud);
    ui::SuccessResultUI& success = BuildSuccessPanel(world, hud);
    ui::FailedResultUI& failed = BuildFailedPanel(world, hud);

    engine::GameObject& buildings = world.CreateGameObject("BuildingRoot");

    auto& controller = world.CreateGameObject("BrinvaleController").AddComponent<ingame::BrinvaleController>();
    controller.hapticWrapperBehaviour = &haptic;
    controller.pauseButton = &pause;
    controller.optionMenu = &menu;
    controller.successResultUI = &success;
    controller.failedResultUI = &failed;
    controller.noWinLeftNotice = &noWinLeft;
    controller.gridCanvasRoot = grid.GetRectTransform();
    // Each path loaded here has to be registered already, and its root has to carry the component
    // asked for, because the result is used straight away.
    controller.sourceGrid = resources.LoadTemplate(kGridItemPath)->GetComponent<ingame::GrabItemBehaviour>();
    controller.progress = &progress;
    controller.sharkController = resources.LoadTemplate(kSharkPath)->GetComponent<ingame::SharkActorItemBehaviour>();
    for (const auto& [path, glyph] : kCharacters)
        controller.rescueActorSource.emplace_back(resources.LoadTemplate(path)->GetComponent<engine::Animator>());
    controller.backgroundSources = {
        resources.LoadTemplate(kBackgroundPath)->GetComponent<ingame::BackgroundBehaviour>()};
    controller.buildingRoot = &buildings.GetTransform();
    controller.backgroundGridRoot = &tiles;
    for (const char* path : kTilePaths)
        controller.itemBgSource.emplace_back(
            resources.LoadTemplate(path)->GetComponent<ingame::ItemBackgroundGridBehaviour>());
    controller.tutorialCenterAnchor = &centre;
    controller.tutorialDropAnchor = &drop;
    controller.tutorialMergeAnchor = &merge;
    controller.swipeGesture = &gesture;
    controller.itemCanvas = &play;
    controller.tutorialFinger = finger.GetGameObject().GetRectTransform();
}

}  // namespace

// Call this before the scene is loaded: its builder loads the templates by path, and they are
// registered in this same call.
void RegisterHarbourLevelScene(engine::World& world) {
    PhysicsLayers::Register(world);
    engine::Resources& resources = world.GetResources();
    // The flag is true for the templates whose builder uses root.GetRectTransform() at once: item,
    // tiles and stone. Characters, background and shark are world objects and go without it.
    resources.RegisterTemplate(kGridItemPath, BuildGridItem, true);
    resources.RegisterTemplate(
        kTilePaths[0],
        [](engine::GameObject& root) {
            BuildTile(root, {0.99f, 0.96f, 0.88f, 1.0f});
        },
        true);
    resources.RegisterTemplate(
        kTilePaths[1],
        [](engine::GameObject& root) {
            BuildTile(root, {0.93f, 0.86f, 0.72f, 1.0f});
        },
        true);
    resources.RegisterTemplate(kStonePath, BuildStone, true);
    // glyph is a structured binding, which a C++17 lambda cannot capture by its plain name, hence
    // the init-capture. It also gives each builder its own string for when it runs later.
    for (const auto& [path, glyph] : kCharacters)
        resources.RegisterTemplate(path, [glyph = glyph](engine::GameObject& root) { BuildCharacter(root, glyph); });
    resources.RegisterTemplate(kBackgroundPath, BuildBackground);
    resources.RegisterTemplate(kSharkPath, BuildShark);
    world.RegisterScene(kHarbourLevelSceneName, [](engine::World& w, engine::Scene&) { BuildHarbourLevel(w); });
}

}  // namespace content
