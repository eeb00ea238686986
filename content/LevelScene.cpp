/*
 * Builds a playable level scene for each theme entirely in code. Registration comes first: it
 * stores template builders under paths made from the theme's key, and a scene builder that shares
 * one copy of the theme with them. When the scene loads, BuildLevel creates the camera, the play
 * canvas and the HUD, loads those templates by the same paths and wires everything into one
 * BrinvaleController. The order of creation matters, since later siblings in a canvas are drawn
 * over earlier ones and the helper components need a controller to point at. World pictures are
 * measured in world units, canvas elements in reference pixels of a 1080 x 1920 screen.
 */
#include "content/LevelScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/PhysicsLayers.h"
#include "content/FingerMakesWay.h"
#include "content/GradePips.h"
#include "content/GridFrame.h"
#include "content/ItemJuice.h"
#include "content/NoWinLeftNoticeView.h"
#include "content/PlaceMusicBehaviour.h"
#include "content/StageReactions.h"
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
#include "ingame/TutorialManager.h"
#include "input/SwipeGesture.h"
#include "rewards/LevelRewardBehaviour.h"
#include "ui/EscapeKeyButton.h"
#include "ui/FailedResultUI.h"
#include "ui/LevelRewardView.h"
#include "ui/OptionMenu.h"
#include "ui/SuccessResultUI.h"

namespace content {

namespace {

using uikit::Place;

constexpr glm::vec4 kInk{0.13f, 0.20f, 0.33f, 1.0f};
// The grid and rescue centres are measured from the lower-left corner of the canvas, so elements
// placed by them use the anchor (0, 0).
constexpr glm::vec2 kGridCentre{kGridCentreX, kGridCentreY};
constexpr glm::vec2 kRescueCentre{540.0f, kRescueCentreY};
constexpr glm::vec2 kRescueSize{1080.0f, kRescueHeight};
// The camera shows 10 world units from bottom to top (5.6 across), where four characters 1.25 units apart fit;
// it sits below the characters' line so that they stand above the grid, in the rescue area.
constexpr float kCameraSize = 5.0f;
// The view reaches 5 units either way from here, from y = -6.8 up to 3.2, which puts the
// characters' line at 0 a little over two thirds of the way up the screen.
constexpr float kCameraY = -1.8f;
// The characters are drawn in units of this many world units: a character is 1.6 of them high.
constexpr float kFigure = 0.72f;
// What the camera shows, less a hair: pictures that fill the view stay wholly on the screen, which the software
// renderer draws with a plain copy; a picture across the screen's edge is drawn as much slower geometry.
constexpr float kViewWidth = 2.0f * kCameraSize * 1080.0f / 1920.0f - 0.002f;
constexpr float kViewHeight = 2.0f * kCameraSize - 0.002f;
// The ground from the horizon (world y from the characters' line) down to the bottom of the view.
glm::vec2 GroundSize(float horizon) { return {kViewWidth, horizon - (kCameraY - kViewHeight * 0.5f)}; }
// Pictures are placed by their centre. For a horizon at 0 the ground is 1.8 + 4.999 = 6.799 high,
// so its centre lies at -3.3995 and its lower edge meets the bottom of the view.
float GroundCentreY(float horizon) { return horizon - GroundSize(horizon).y * 0.5f; }
// The cool-down between two vibrations.
constexpr float kHapticMargin = 0.5f;

// The names that registration and scene building have to agree on. Both sides construct this from
// the same theme, so a path is spelled in one place only. Every path starts with the theme's key,
// which keeps the templates of two themes apart as long as their keys differ.
struct TemplatePaths {
    std::string gridItem, tiles[2], stone, shark;
    std::vector<std::string> characters, backgrounds;

    explicit TemplatePaths(const LevelTheme& theme) {
        const std::string& k = theme.key;
        gridItem = k + "/GridItem";
        tiles[0] = k + "/CellTileLight";
        tiles[1] = k + "/CellTileDark";
        stone = k + "/Stone";
        shark = k + "/Shark";
        // Character names must differ within a theme, as nothing else tells these paths apart. The
        // order is that of the theme, and registration pairs path i with character i.
        for (const ThemeCharacter& c : theme.characters) characters.push_back(k + "/Character" + c.name);
        // Backgrounds are numbered from 1 in their paths but from 0 in the vectors: sceneries[0]
        // is built under "/Background1".
        for (size_t i = 0; i < theme.sceneries.size(); ++i)
            backgrounds.push_back(k + "/Background" + std::to_string(i + 1));
    }
};

void SetLayer(engine::GameObject& go, const char* layer) {
    // The name is looked up in the world the object lives in, so that world must have its physics
    // layers registered before any template or scene is built.
    go.SetLayer(engine::Layers::Of(go.GetWorld()).NameToLayer(layer));
}

engine::SpriteRenderer& WorldPicture(engine::World& world, const std::string& name, engine::Transform& parent,
                                     glm::vec3 at, glm::vec2 size, std::shared_ptr<engine::Sprite> sprite,
                                     int order = 0) {
    // The position is local to the parent. The component is returned rather than the object, so
    // that a caller can go on to adjust the picture or reach its object, for instance to hide it.
    engine::GameObject& go = world.CreateGameObject(name, &parent);
    go.GetTransform().SetLocalPosition(at);
    auto& picture = go.AddComponent<engine::SpriteRenderer>();
    picture.sprite = std::move(sprite);
    picture.size = size;
    picture.sortingOrder = order;
    return picture;
}

std::shared_ptr<engine::Sprite> Rounded(glm::vec4 color, float radius) {
    // Each call makes a new sprite, so setting its corner radius cannot alter a shape that another
    // picture uses.
    auto sprite = engine::Sprite::Shape(engine::eSpriteKind::RoundedRect, color);
    sprite->cornerRadius = radius;
    return sprite;
}

std::shared_ptr<engine::Sprite> Disc(glm::vec4 color) {
    return engine::Sprite::Shape(engine::eSpriteKind::Circle, color);
}

// An element stretched between two anchor corners of its parent.
engine::GameObject& Inset(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 min,
                          glm::vec2 max) {
    engine::GameObject& go = world.CreateUIObject(name, &parent);
    engine::RectTransform* rect = go.GetRectTransform();
    rect->anchorMin = min;
    rect->anchorMax = max;
    // With no size of its own the element is exactly the span between its anchors and follows the
    // parent: from 0.16 to 0.84 of a 300-pixel item is 204 pixels, and twice that when the item
    // doubles. Two equal corners give a mere point, which the pip row and the sparks use as their
    // starting place.
    rect->SetSizeDelta(glm::vec2(0.0f));
    return go;
}

// --- templates

// A grid item: a rounded tile with the grade's picture, the grade as pips and the check mark of a wanted item.
// The controller sizes it to its cell; everything inside scales with it.
void BuildGridItem(engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    // The item is found through the collider on its root and this layer. The pictures inside have
    // raycastTarget switched off so that none of them catches the pointer in its place.
    SetLayer(root, "GrabItem");
    root.GetRectTransform()->SetSizeDelta({300.0f, 300.0f});
    auto& item = root.AddComponent<ingame::GrabItemBehaviour>();
    root.AddComponent<engine::BoxCollider>();

    // Created before the tile and therefore drawn behind it. It reaches down to 0.03 of the height
    // where the tile ends at 0.07, so at rest a strip of 12 pixels shows below a 300-pixel item.
    auto& shadow =
        Inset(world, "Shadow", root.GetTransform(), {0.07f, 0.03f}, {0.93f, 0.89f}).AddComponent<engine::Image>();
    // The shape stays white and the colour is set on the image, because ItemJuice reads the
    // resting colour there and changes its alpha as the item is lifted.
    shadow.sprite = Rounded(glm::vec4(1.0f), 0.22f);
    shadow.color = {0.0f, 0.0f, 0.0f, 0.18f};
    shadow.raycastTarget = false;
    auto& tile =
        Inset(world, "Tile", root.GetTransform(), {0.06f, 0.07f}, {0.94f, 0.95f}).AddComponent<engine::Image>();
    tile.sprite = Rounded(glm::vec4(1.0f), 0.22f);
    tile.color = glm::vec4(1.0f);
    tile.raycastTarget = false;

    auto& picture =
        Inset(world, "ItemImage", root.GetTransform(), {0.16f, 0.2f}, {0.84f, 0.88f}).AddComponent<engine::Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    // The picture has no sprite in the template; this reference is how the behaviour reaches it to
    // show the item's grade.
    item.itemImage = &picture;

    auto& check =
        Inset(world, "CheckMark", root.GetTransform(), {0.64f, 0.64f}, {0.98f, 0.98f}).AddComponent<engine::Image>();
    check.sprite = engine::Sprite::Emoji("✅", "CheckMark");
    check.preserveAspect = true;
    check.raycastTarget = false;
    item.clearCheckImage = &check;

    // Up to five pips along the bottom edge, one per grade.
    auto& pips = root.AddComponent<GradePips>();
    pips.item = &item;
    // The row is a point, halfway across and 14 percent up the item. All five pips start on top of
    // one another there, with a provisional size of 22 pixels; GradePips holds the shares for
    // their real size and spacing.
    engine::GameObject& row = Inset(world, "GradePips", root.GetTransform(), {0.5f, 0.14f}, {0.5f, 0.14f});
    for (int i = 0; i < 5; ++i) {
        engine::Image& pip = uikit::Panel(world, "Pip" + std::to_string(i + 1), row.GetTransform(),
                                          {{0.5f, 0.5f}, {}, {22.0f, 22.0f}}, {0.95f, 0.55f, 0.15f, 1.0f}, 0.5f);
        pip.raycastTarget = false;
        // The order of insertion carries meaning: entry i is the pip that shows from grade i up.
        pips.pips.emplace_back(&pip.GetGameObject());
    }

    // The warning takes the upper left corner, from 0.02 to 0.34 of the width, and the check mark
    // the upper right, from 0.64 to 0.98, so an item can wear both.
    auto& danger =
        Inset(world, "DangerMark", root.GetTransform(), {0.02f, 0.64f}, {0.34f, 0.96f}).AddComponent<engine::Image>();
    danger.sprite = engine::Sprite::Emoji("⚠️", "DangerMark");
    danger.preserveAspect = true;
    danger.raycastTarget = false;

    auto& juice = root.AddComponent<ItemJuice>();
    juice.item = &item;
    juice.shadow = &shadow;
    juice.dangerMark = &danger.GetGameObject();
    // These parts swell with the lift and the pop. The root is left out, so its collider and its
    // size stay as the grid set them, and so is the shadow, which ShowPop moves and darkens
    // instead. The pip row has no size, but scaling it scales the pips inside.
    for (engine::Image* part : {&tile, &picture, &check, &danger})
        juice.lifted.emplace_back(part->GetGameObject().GetRectTransform());
    juice.lifted.emplace_back(row.GetRectTransform());
    // The sparks are points until ShowPop gives them a size, and ItemJuice hides them on waking.
    // Their number can be changed here alone, as the angles are worked out from the size of the
    // vector.
    for (int i = 0; i < 8; ++i) {
        auto& spark = Inset(world, "Spark" + std::to_string(i + 1), root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f})
                          .AddComponent<engine::Image>();
        spark.sprite = Disc(glm::vec4(1.0f));
        spark.raycastTarget = false;
        juice.sparks.emplace_back(&spark);
    }
}

void BuildTile(engine::GameObject& root, glm::vec4 color) {
    // Tiles have a layer of their own, apart from the items lying on them, so a ray can ask for
    // the cell or for the item.
    SetLayer(root, "ItemBackgroundGrid");
    root.GetRectTransform()->SetSizeDelta({300.0f, 300.0f});
    root.AddComponent<ingame::ItemBackgroundGridBehaviour>();
    root.AddComponent<engine::BoxCollider>();
    // The margin of 0.03 on each side leaves a gap between neighbouring faces, 18 pixels for cells
    // of 300, while the root still fills the whole cell.
    auto& face = Inset(root.GetWorld(), "Face", root.GetTransform(), {0.03f, 0.03f}, {0.97f, 0.97f})
                     .AddComponent<engine::Image>();
    face.sprite = Rounded(glm::vec4(1.0f), 0.16f);
    face.color = color;
    face.raycastTarget = false;
}

void BuildStone(engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    // The width is taken from ProgressStone, so the template cannot drift away from the constant
    // of the class that shows the stones.
    root.GetRectTransform()->SetSizeDelta({ingame::ProgressStone::StoneWidth, 72.0f});
    auto& face = root.AddComponent<engine::Image>();
    face.sprite = Disc(glm::vec4(1.0f));
    face.color = {1.0f, 1.0f, 1.0f, 0.6f};
    face.preserveAspect = true;
    face.raycastTarget = false;
    // The complete mark is the stone's first child.
    engine::GameObject& mark =
        uikit::Picture(world, "Complete", root.GetTransform(), {{0.5f, 0.5f}, {}, {80.0f, 80.0f}}, "⭐").GetGameObject();
    mark.SetActive(false);
}

// A part of a character, placed and sized in character units.
engine::SpriteRenderer& FigurePicture(engine::World& world, const std::string& name, engine::Transform& parent,
                                      glm::vec2 at, glm::vec2 size, std::shared_ptr<engine::Sprite> sprite, int order) {
    // Both the place and the size are scaled, so a figure keeps its proportions when kFigure
    // changes: a body of 1.6 units becomes 1.152 world units high, and a part at 0.5 moves to
    // 0.36.
    return WorldPicture(world, name, parent, {at * kFigure, 0.0f}, size * kFigure, std::move(sprite), order);
}

// A strip across a character's body, drawn in the world.
void Band(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 at, glm::vec2 size,
          float degrees, glm::vec4 color) {
    // Order 3 puts the strip over the body, which has order 2, and under the speech balloons,
    // which start at 4.
    engine::SpriteRenderer& band = FigurePicture(world, name, parent, at, size, Rounded(color, 0.5f), 3);
    band.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

// What binds a character that waits for a cutting or breaking tool: tape crossed over it, a rope wound round it,
// a chain with its padlock. Only the one it asks to be freed from is shown.
void BuildBindings(engine::World& world, engine::Transform& root) {
    // One parent for all the bindings lets a single switch clear them, whichever of them is
    // showing.
    engine::Transform& options = world.CreateGameObject("Options", &root).GetTransform();

    engine::Transform& tape = world.CreateGameObject("Tape", &options).GetTransform();
    const glm::vec4 tapeGrey{0.78f, 0.76f, 0.70f, 0.95f};
    Band(world, "StripUp", tape, {0.0f, -0.05f}, {1.45f, 0.24f}, 24.0f, tapeGrey);
    Band(world, "StripDown", tape, {0.0f, -0.05f}, {1.45f, 0.24f}, -24.0f, tapeGrey);
    FigurePicture(world, "Plaster", tape, {0.5f, 0.35f}, {0.42f, 0.42f}, engine::Sprite::Emoji("🩹"), 3);

    engine::Transform& rope = world.CreateGameObject("Rope", &options).GetTransform();
    const glm::vec4 hemp{0.66f, 0.46f, 0.24f, 1.0f};
    Band(world, "LoopHigh", rope, {0.0f, 0.12f}, {1.4f, 0.15f}, -6.0f, hemp);
    Band(world, "LoopLow", rope, {0.0f, -0.22f}, {1.4f, 0.15f}, 6.0f, hemp);
    FigurePicture(world, "Knot", rope, {0.5f, -0.05f}, {0.5f, 0.5f}, engine::Sprite::Emoji("🪢"), 3);

    engine::Transform& chain = world.CreateGameObject("Chain", &options).GetTransform();
    const glm::vec4 steel{0.42f, 0.45f, 0.52f, 1.0f};
    Band(world, "LinkHigh", chain, {0.0f, 0.1f}, {1.45f, 0.17f}, 0.0f, steel);
    Band(world, "LinkLow", chain, {0.0f, -0.25f}, {1.45f, 0.17f}, 0.0f, steel);
    FigurePicture(world, "Links", chain, {-0.45f, -0.08f}, {0.55f, 0.55f}, engine::Sprite::Emoji("⛓️"), 3);
    FigurePicture(world, "Padlock", chain, {0.45f, -0.12f}, {0.45f, 0.45f}, engine::Sprite::Emoji("🔒"), 3);

    // All three start hidden, so a character that waits for some other kind of item stands unbound
    // without further work.
    for (engine::Transform* binding : {&tape, &rope, &chain}) binding->GetGameObject().SetActive(false);
}

// A speech balloon above the character, leaning to one side; its tail points down at the character.
void BuildBalloon(engine::World& world, engine::Transform& figure, bool left) {
    // Mirrors the whole balloon. For the right one the side is 1: its centre lies 0.4 units across
    // and 1.55 up, and the tip of its tail at 0.4 - 0.36 = 0.04 across and 1.55 - 0.8 = 0.75 up,
    // just inside the top of a body that ends at 0.8. The left one has every horizontal offset
    // negated.
    const float side = left ? -1.0f : 1.0f;
    engine::GameObject& balloonObject = world.CreateGameObject(left ? "BalloonLeft" : "BalloonRight", &figure);
    balloonObject.GetTransform().SetLocalPosition(glm::vec3(0.4f * side, 1.55f, 0.0f) * kFigure);
    auto& balloon = balloonObject.AddComponent<ingame::RescueTargetBalloon>();
    balloon.isLeft = left;
    auto& bubble = balloonObject.AddComponent<engine::SpriteRenderer>();
    bubble.sprite = Disc(glm::vec4(1.0f));
    bubble.size = glm::vec2(1.3f * kFigure);
    // The balloon is layered by sorting order: bubble and tail at 4, the wanted item at 5, the
    // check mark at 6, so the mark is never covered by the item it confirms.
    bubble.sortingOrder = 4;
    FigurePicture(world, "Tail", balloonObject.GetTransform(), {-0.28f * side, -0.6f}, {0.3f, 0.3f},
                  Disc(glm::vec4(1.0f)), 4);
    FigurePicture(world, "TailTip", balloonObject.GetTransform(), {-0.36f * side, -0.8f}, {0.16f, 0.16f},
                  Disc(glm::vec4(1.0f)), 4);
    engine::GameObject& wanted = world.CreateGameObject("WantedItem", &balloonObject.GetTransform());
    // The wanted item is drawn by a mesh renderer, unlike the sprites around it, and nothing is
    // assigned to it but size and order; the balloon gets it by reference to fill in.
    auto& renderer = wanted.AddComponent<engine::MeshRenderer>();
    renderer.size = glm::vec2(0.9f * kFigure);
    renderer.sortingOrder = 5;
    balloon.itemImage = &renderer;
    balloon.clearCheckImage = &FigurePicture(world, "Check", balloonObject.GetTransform(), {0.42f, 0.4f}, {0.5f, 0.5f},
                                             engine::Sprite::Emoji("✅"), 6)
                                   .GetGameObject();
}

// A character: its animator on the root; the figure (picture, stand, balloons) that the reactions move; its
// bindings beside the figure, so that they stay behind when it leaves.
void BuildCharacter(engine::GameObject& root, const LevelTheme& theme, const ThemeCharacter& who) {
    engine::World& world = root.GetWorld();
    auto& animator = root.AddComponent<engine::Animator>();
    auto face = [](const std::string& glyph) { return engine::Sprite::Emoji(glyph); };
    using Motion = FigureMotion::eKind;
    // Each state changes the body's face as it is entered. Idle sets the plain face again as well,
    // so a return to it would not leave a cheering or crying one behind.
    engine::AnimatorState idle{
        "Idle", 1.0f, true, "", {std::make_shared<ShowSpriteOnEnter>(kBodyPath, face(who.glyph))}};
    engine::AnimatorState saved{"Saved",
                                2.0f,
                                false,
                                "",
                                {std::make_shared<ShowSpriteOnEnter>(kBodyPath, face(who.cheer)),
                                 std::make_shared<SetActiveOnEnter>(kOptionsPath, false),
                                 std::make_shared<FigureMotion>(Motion::CheerAndLeave)}};
    // The theme decides how a loss looks. The state's name, length, flag and motion all follow
    // from this one value, so a new reaction has to be considered in each of them.
    const bool sinks = theme.failReaction == eFailReaction::Sink;
    engine::AnimatorState failed{sinks ? "Sinking" : "Crying",
                                 sinks ? 1.6f : 1.2f,
                                 !sinks,
                                 "",
                                 {std::make_shared<ShowSpriteOnEnter>(kBodyPath, face(who.upset)),
                                  std::make_shared<FigureMotion>(sinks ? Motion::Sink : Motion::Cry)}};
    animator.states = {idle, saved, failed};
    // The triggers are matched by the hash of their names. The target of the failure is read from
    // the state itself, since it is called Sinking in one theme and Crying in another and a fixed
    // name would miss one of them.
    animator.transitions = {{engine::Animator::StringToHash("isSaved"), "Saved"},
                            {engine::Animator::StringToHash("isFailed"), failed.name}};
    animator.defaultState = "Idle";

    engine::Transform& figure = world.CreateGameObject("Figure", &root.GetTransform()).GetTransform();
    // A character without a stand gets a soft shadow near its feet: the body's lower edge is at
    // -0.8 and the shadow's centre at -0.72. Either picture has order 1 and so stays behind the
    // body.
    if (who.stand.empty())
        FigurePicture(world, "Shadow", figure, {0.0f, -0.72f}, {1.2f, 0.3f}, Disc({0.0f, 0.0f, 0.0f, 0.22f}), 1);
    else
        FigurePicture(world, "Stand", figure, theme.standAt, glm::vec2(theme.standSize), face(who.stand), 1);
    FigurePicture(world, "Body", figure, glm::vec2(0.0f), {1.6f, 1.6f}, face(who.glyph), 2);
    // Both balloons are built for every character; isLeft is what tells them apart afterwards.
    BuildBalloon(world, figure, true);
    BuildBalloon(world, figure, false);
    BuildBindings(world, root.GetTransform());
}

// One stage's stretch of the place: the ground from the horizon down, the scenery, the anchors the characters
// stand at, and what shows when the stage is lost.
void BuildBackground(engine::GameObject& root, const LevelTheme& theme, const std::vector<ThemeProp>& scenery) {
    engine::World& world = root.GetWorld();
    auto& background = root.AddComponent<ingame::BackgroundBehaviour>();
    // Makes a ground that fades from top to bottom. The lost ground built with it has the horizon
    // and size of the camera's ground, and its order of -6 covers that one at -9, so only the
    // colours seem to change when a stage is lost.
    auto ground = [&](glm::vec4 top, glm::vec4 bottom) {
        return engine::Sprite::Shape(engine::eSpriteKind::VerticalGradient, top, bottom);
    };
    // The ground itself travels with the camera; a lost stage lays its darker ground over it.
    WorldPicture(world, "LostGround", root.GetTransform(), {0.0f, GroundCentreY(theme.horizon), -2.0f},
                 GroundSize(theme.horizon), ground(theme.lostGroundTop, theme.lostGroundBottom), -6)
        .GetGameObject()
        .SetActive(false);

    // A prop without a glyph is a plain rounded block and uses its colour and radius; with a glyph
    // those two are ignored. The depth of -1.5 is farther from the camera than the anchors at 0,
    // while the prop's own order settles what overlaps what.
    auto place = [&](engine::Transform& parent, const ThemeProp& prop) {
        auto sprite = prop.glyph.empty() ? Rounded(prop.color, prop.radius) : engine::Sprite::Emoji(prop.glyph);
        WorldPicture(world, prop.name, parent, {prop.at, -1.5f}, prop.size, std::move(sprite), prop.order);
    };
    engine::Transform& sceneryRoot = world.CreateGameObject("Scenery", &root.GetTransform()).GetTransform();
    for (const ThemeProp& prop : scenery) place(sceneryRoot, prop);

    // An anchor fixes only a height; its x stays 0. The list keeps the order of the theme's
    // heights, so anchor i is always the one for entry i.
    for (size_t i = 0; i < theme.anchorHeights.size(); ++i) {
        engine::GameObject& anchor = world.CreateGameObject("Anchor" + std::to_string(i + 1), &root.GetTransform());
        anchor.GetTransform().SetLocalPosition({0.0f, theme.anchorHeights[i], 0.0f});
        background.rescueTargetAnchor.emplace_back(&anchor);
    }

    // The animator below finds this object and the lost ground by their names, so renaming either
    // means changing its SetActiveOnEnter too. Both start hidden and appear together.
    engine::GameObject& lost = world.CreateGameObject("Lost", &root.GetTransform());
    for (const ThemeProp& prop : theme.lostScenery) place(lost.GetTransform(), prop);
    lost.SetActive(false);

    auto& animator = root.AddComponent<engine::Animator>();
    animator.states = {
        {"Calm", 1.0f, true, "", {}},
        {"Lost",
         1.0f,
         true,
         "",
         {std::make_shared<SetActiveOnEnter>("Lost", true), std::make_shared<SetActiveOnEnter>("LostGround", true)}}};
    // Listens to the same trigger name as the characters' animators, so one word covers a lost
    // stage for the place and the people. There is no transition back to Calm.
    animator.transitions = {{engine::Animator::StringToHash("isFailed"), "Lost"}};
    animator.defaultState = "Calm";
}

void BuildShark(engine::GameObject& root) {
    // Order 7 draws the shark over the characters and even over the check marks of their balloons,
    // the highest of which have order 6.
    root.AddComponent<ingame::SharkActorItemBehaviour>();
    auto& fin = root.AddComponent<engine::SpriteRenderer>();
    fin.sprite = engine::Sprite::Emoji("🦈");
    fin.size = {1.2f, 1.2f};
    fin.sortingOrder = 7;
}

// --- HUD

ui::OptionMenu& BuildOptionMenu(engine::World& world, engine::Transform& hud) {
    // The menu lives on a root that fills the screen, so that switching this one object shows or
    // hides the dimming and the card together.
    engine::GameObject& root = uikit::Fill(world, "OptionMenu", hud);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
    auto& menu = root.AddComponent<ui::OptionMenu>();
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 60.0f}, {820.0f, 960.0f}},
                     {1.0f, 1.0f, 1.0f, 1.0f}, 0.12f)
            .GetTransform();
    uikit::Label(world, "Title", card, {{0.5f, 1.0f}, {0.0f, -110.0f}, {700.0f, 110.0f}}, "Paused", 88.0f, kInk, true);
    uikit::Label(world, "LevelCaption", card, {{0.5f, 1.0f}, {-80.0f, -250.0f}, {300.0f, 90.0f}}, "Level", 60.0f, kInk);
    menu.lvText = &uikit::Label(world, "LvText", card, {{0.5f, 1.0f}, {110.0f, -250.0f}, {160.0f, 90.0f}}, "1", 64.0f,
                                kInk, true);
    // The rows are measured from the card's lower edge: Retry and Home reach from 75 to 225,
    // Resume from 255 to 405 and Settings from 435 to 585, with 30 pixels between rows.
    menu.closeButton = &uikit::Button(world, "CloseButton", card, {{0.5f, 0.0f}, {0.0f, 330.0f}, {560.0f, 150.0f}},
                                      {0.18f, 0.68f, 0.42f, 1.0f}, "Resume", 56.0f, "▶️");
    // Retry and Home share a row as wide as the buttons above: 270 pixels centred at -145 and 145
    // run from -280 to 280 with a gap of 20, which matches the width of 560.
    menu.retryButton = &uikit::Button(world, "RetryButton", card, {{0.5f, 0.0f}, {-145.0f, 150.0f}, {270.0f, 150.0f}},
                                      {0.95f, 0.6f, 0.16f, 1.0f}, "Retry", 48.0f, "🔄");
    menu.homeButton = &uikit::Button(world, "HomeButton", card, {{0.5f, 0.0f}, {145.0f, 150.0f}, {270.0f, 150.0f}},
                                     {0.24f, 0.5f, 0.86f, 1.0f}, "Home", 48.0f, "🏠");
    menu.settingsButton =
        &uikit::Button(world, "SettingsButton", card, {{0.5f, 0.0f}, {0.0f, 510.0f}, {560.0f, 150.0f}},
                       {0.98f, 0.55f, 0.20f, 1.0f}, "Settings", 48.0f, "⚙️");
    // Escape resumes, as the close button does.
    menu.closeButton->GetGameObject().AddComponent<ui::EscapeKeyButton>();
    // Hidden only once it is complete; the reference returned stays good, since the component
    // exists whether or not its object is active.
    root.SetActive(false);
    return menu;
}

// A result panel's card over the dimmed level: its title and the level's number.
struct ResultCard {
    // Both members refer to objects owned by the world, so a ResultCard is only for wiring up a
    // panel while it is being built and must not be kept beyond the panel's life.
    engine::Transform& card;
    engine::Text& levelText;
};

ResultCard BuildResultCard(engine::World& world, engine::GameObject& root, float height, const std::string& title,
                           float titleSize, float centreY = -40.0f) {
    // The title and the level hang from the upper edge, while callers place their buttons from the
    // lower one, so a greater height opens room in the middle. The success card, 1180 high and
    // centred at -140, reaches from 450 above the screen's middle to 730 below it.
    engine::Transform& card =
        uikit::Panel(world, "Card", root.GetTransform(), {{0.5f, 0.5f}, {0.0f, centreY}, {840.0f, height}},
                     {1.0f, 1.0f, 1.0f, 1.0f}, 0.12f)
            .GetTransform();
    uikit::Label(world, "Title", card, {{0.5f, 1.0f}, {0.0f, -110.0f}, {760.0f, 110.0f}}, title, titleSize, kInk, true);
    uikit::Label(world, "LevelCaption", card, {{0.5f, 1.0f}, {-90.0f, -240.0f}, {300.0f, 90.0f}}, "Level", 60.0f, kInk);
    // Starts empty, unlike the menu's level text; the panel gets this label through levelText and
    // fills it in.
    engine::Text& level = uikit::Label(world, "LevelText", card, {{0.5f, 1.0f}, {110.0f, -240.0f}, {180.0f, 90.0f}}, "",
                                       64.0f, kInk, true);
    return {card, level};
}

ui::SuccessResultUI& BuildSuccessPanel(engine::World& world, engine::Transform& hud) {
    engine::GameObject& root = uikit::Fill(world, "SuccessResultUI", hud);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.02f, 0.12f, 0.25f, 0.5f};
    auto& panel = root.AddComponent<ui::SuccessResultUI>();
    // Below the celebration laid over the level when it is won.
    const ResultCard frame = BuildResultCard(world, root, 1180.0f, "Everyone is safe!", 76.0f, -140.0f);
    engine::Transform& card = frame.card;
    panel.levelText = &frame.levelText;

    auto& reward = root.AddComponent<ui::LevelRewardView>();
    // The reward view sits on the same object as the result panel. BuildLevel depends on that, as
    // it looks the view up on the panel's object.
    reward.panel = &panel;
    // The stars are stored from left to right, centred at -170, 0 and 170; at 140 pixels wide they
    // stand 30 apart.
    for (int i = 0; i < 3; ++i)
        reward.stars.emplace_back(&uikit::Picture(
            world, "Star" + std::to_string(i + 1), card,
            {{0.5f, 1.0f}, {-170.0f + 170.0f * static_cast<float>(i), -360.0f}, {140.0f, 140.0f}}, "⭐"));
    reward.dragsText =
        &uikit::Label(world, "DragsText", card, {{0.5f, 1.0f}, {0.0f, -475.0f}, {700.0f, 64.0f}}, "", 44.0f, kInk);
    uikit::Picture(world, "Saved", card, {{0.5f, 1.0f}, {0.0f, -595.0f}, {120.0f, 120.0f}}, "🥳");
    // The badge has the same centre as the cheering face above, and at 700 x 140 it is larger than
    // that picture's 120 x 120. Being created later, it covers the face completely whenever it is
    // shown, so the two take turns in one place.
    engine::Image& badge = uikit::Panel(world, "RankUpBadge", card, {{0.5f, 1.0f}, {0.0f, -595.0f}, {700.0f, 140.0f}},
                                        {1.0f, 0.78f, 0.18f, 1.0f}, 0.5f);
    badge.raycastTarget = false;
    reward.rankUpBadge = &badge.GetGameObject();
    reward.rankUpText = &uikit::Label(world, "RankUpText", badge.GetTransform(), {{0.5f, 0.5f}, {}, {680.0f, 110.0f}},
                                      "", 60.0f, kInk, true);
    reward.rankNameText = &uikit::Label(world, "RankNameText", card, {{0.5f, 0.0f}, {-150.0f, 460.0f}, {380.0f, 70.0f}},
                                        "", 48.0f, kInk, true, engine::eTextAlign::Left);
    reward.expText = &uikit::Label(world, "RankExpText", card, {{0.5f, 0.0f}, {170.0f, 460.0f}, {300.0f, 70.0f}}, "",
                                   44.0f, kInk, false, engine::eTextAlign::Right);
    engine::Image& meterBack =
        uikit::Panel(world, "RankMeterBack", card, {{0.5f, 0.0f}, {0.0f, 395.0f}, {660.0f, 44.0f}},
                     {0.85f, 0.88f, 0.93f, 1.0f}, 0.5f);
    meterBack.raycastTarget = false;
    engine::Image& meter =
        uikit::Panel(world, "RankMeter", meterBack.GetTransform(), {{0.0f, 0.5f}, {330.0f, 0.0f}, {660.0f, 44.0f}},
                     {0.2f, 0.62f, 0.95f, 1.0f}, 0.5f);
    meter.raycastTarget = false;
    // The meter has to keep its left end in place when it is made shorter. It is created centred,
    // 330 being half of its 660, and then gets its pivot on the left edge and its position at 0.
    // The pivot alone would not do: the left edge would then start at 330, in the middle of the
    // bar.
    meter.GetGameObject().GetRectTransform()->pivot = {0.0f, 0.5f};
    meter.GetGameObject().GetRectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    reward.meter = meter.GetGameObject().GetRectTransform();

    uikit::Picture(world, "CoinIcon", card, {{0.5f, 0.0f}, {-190.0f, 300.0f}, {80.0f, 80.0f}}, "🪙");
    // The label starts at "0" and the gain beside it empty, so the row reads sensibly even before
    // the panel has filled in the amounts.
    panel.currentUserCoinText = &uikit::Label(
        world, "UserCoinText", card, {{0.5f, 0.0f}, {-40.0f, 300.0f}, {200.0f, 80.0f}}, "0", 56.0f, kInk, true);
    uikit::Label(world, "CoinPlus", card, {{0.5f, 0.0f}, {110.0f, 300.0f}, {50.0f, 80.0f}}, "+", 44.0f, kInk);
    panel.coinText = &uikit::Label(world, "CoinText", card, {{0.5f, 0.0f}, {190.0f, 300.0f}, {120.0f, 80.0f}}, "",
                                   44.0f, kInk, false, engine::eTextAlign::Left);
    panel.nextButton = &uikit::Button(world, "NextButton", card, {{0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 150.0f}},
                                      {0.18f, 0.68f, 0.42f, 1.0f}, "Next", 60.0f, "➡️");
    // The panel stays hidden during play; the controller and the reward code hold references to
    // its parts all the same.
    root.SetActive(false);
    return panel;
}

ui::FailedResultUI& BuildFailedPanel(engine::World& world, engine::Transform& hud) {
    engine::GameObject& root = uikit::Fill(world, "FailedResultUI", hud);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.2f, 0.02f, 0.05f, 0.55f};
    auto& panel = root.AddComponent<ui::FailedResultUI>();
    const ResultCard frame = BuildResultCard(world, root, 860.0f, "Oh no!", 88.0f);
    engine::Transform& card = frame.card;
    panel.levelText = &frame.levelText;
    // The picture's centre is 470 pixels above the lower edge of the 860-pixel card, so it ends at
    // 370, just clear of the Retry button, whose top is at 360.
    uikit::Picture(world, "Lost", card, {{0.5f, 0.5f}, {0.0f, 40.0f}, {200.0f, 200.0f}}, "😱");
    // Retry is the larger button and spans 210 to 360 from the lower edge; Home spans 40 to 190,
    // which leaves 20 pixels between them.
    panel.retryButton = &uikit::Button(world, "RetryButton", card, {{0.5f, 0.0f}, {0.0f, 285.0f}, {520.0f, 150.0f}},
                                       {0.95f, 0.6f, 0.16f, 1.0f}, "Retry", 60.0f, "🔄");
    panel.homeButton = &uikit::Button(world, "HomeButton", card, {{0.5f, 0.0f}, {0.0f, 115.0f}, {400.0f, 150.0f}},
                                      {0.24f, 0.5f, 0.86f, 1.0f}, "Home", 48.0f, "🏠");
    // Escape (a phone's back button) leaves a lost level for the title.
    panel.homeButton->GetGameObject().AddComponent<ui::EscapeKeyButton>();
    root.SetActive(false);
    return panel;
}

// The five gesture overlays, each a finger with what it shows; all hidden until asked for.
ingame::TutorialManager& BuildTutorialOverlays(engine::World& world, engine::Transform& hud) {
    // All overlays share one parent and one place on the screen, so only one at a time can be
    // read; choosing it is left to the manager.
    engine::GameObject& root = uikit::Fill(world, "TutorialOverlays", hud);
    auto& manager = root.AddComponent<ingame::TutorialManager>();
    // Builds one overlay and returns a pointer to it, which the manager then keeps. The sign is
    // created before the finger, so the finger lies over it, and the dark disc behind both lets
    // presses through.
    auto overlay = [&](const char* name, const char* sign, const char* finger, const char* caption) {
        engine::GameObject& o =
            uikit::Element(world, name, root.GetTransform(), {{0.5f, 0.5f}, {0.0f, 100.0f}, {520.0f, 520.0f}});
        uikit::Panel(world, "Back", o.GetTransform(), {{0.5f, 0.5f}, {}, {520.0f, 520.0f}}, {0.0f, 0.0f, 0.0f, 0.35f},
                     0.5f)
            .raycastTarget = false;
        uikit::Picture(world, "Sign", o.GetTransform(), {{0.5f, 0.5f}, {0.0f, 60.0f}, {220.0f, 220.0f}}, sign);
        uikit::Picture(world, "Finger", o.GetTransform(), {{0.5f, 0.5f}, {90.0f, -60.0f}, {160.0f, 160.0f}}, finger);
        uikit::Label(world, "Caption", o.GetTransform(), {{0.5f, 0.0f}, {0.0f, 70.0f}, {480.0f, 80.0f}}, caption, 56.0f,
                     glm::vec4(1.0f), true);
        o.SetActive(false);
        return &o;
    };
    manager.tap = overlay("Tap", "⭕", "👆", "Tap");
    manager.longTap = overlay("LongTap", "⏳", "👇", "Hold");
    manager.eightSwipe = overlay("EightSwipe", "♾️", "👆", "Swipe a figure eight");
    manager.swipeUp = overlay("SwipeUp", "⬆️", "👆", "Swipe up");
    manager.swipeDown = overlay("SwipeDown", "⬇️", "👇", "Swipe down");
    return manager;
}

void BuildLevel(engine::World& world, const LevelTheme& theme) {
    engine::Resources& resources = world.GetResources();
    // Made from the same theme as at registration, so each LoadTemplate below asks for a path that
    // was registered.
    const TemplatePaths paths(theme);

    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The camera stands at z = 10 and looks towards falling z, as its children show: the sky at
    // -60 and the ground at -59 from the camera lie far behind the characters at 0.
    cameraObject.GetTransform().SetPosition({0.0f, kCameraY, 10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = theme.skyBottom;
    // The sky travels with the camera, and so does a ground that shows between two stages while the camera pans;
    // each stage has its own ground (which darkens when the stage is lost) and scenery.
    WorldPicture(world, "Sky", cameraObject.GetTransform(), {0.0f, 0.0f, -60.0f}, {kViewWidth, kViewHeight},
                 engine::Sprite::Shape(engine::eSpriteKind::VerticalGradient, theme.skyTop, theme.skyBottom), -10);
    // GroundCentreY gives a height in the world, but the ground is a child of the camera, so the
    // camera's own height is taken off. For a horizon at 0 that is -3.3995 + 1.8 = -1.5995, and
    // the lower edge falls at -4.999, the bottom of the view.
    WorldPicture(world, "Ground", cameraObject.GetTransform(), {0.0f, GroundCentreY(theme.horizon) - kCameraY, -59.0f},
                 GroundSize(theme.horizon),
                 engine::Sprite::Shape(engine::eSpriteKind::VerticalGradient, theme.groundTop, theme.groundBottom), -9);
    auto& haptic = cameraObject.AddComponent<haptics::HapticWrapperBehaviour>();
    haptic.androidMinimumDelayMargin.SetValue(kHapticMargin);
    haptic.iOSMinimumDelayMargin.SetValue(kHapticMargin);

    // The play canvas lies in front of the main camera, so the camera's rays reach its colliders.
    engine::GameObject& playObject = world.CreateUIObject("PlayCanvas");
    playObject.GetRectTransform()->Stretch();
    auto& play = playObject.AddComponent<engine::Canvas>();
    play.renderMode = engine::eCanvasRenderMode::ScreenSpaceCamera;
    play.worldCamera = &camera;
    // Five units in front of a camera at z = 10 is z = 5, nearer than the characters at 0, so the
    // canvas and its colliders come first along a ray from the camera.
    play.planeDistance = 5.0f;
    engine::Transform& p = playObject.GetTransform();

    // The swipe surface takes the finger anywhere on the screen.
    engine::GameObject& touch = uikit::Fill(world, "TouchSurface", p);
    // A fully transparent image shows nothing, yet it gives the swipe gesture a surface to be
    // touched. It is the first child of the canvas, so everything added later lies over it.
    touch.AddComponent<engine::Image>().color = glm::vec4(0.0f);
    auto& gesture = touch.AddComponent<input::SwipeGesture>();

    // A dragged item follows the finger over the whole screen; the drag surface shows as a faint wash.
    engine::GameObject& drag = uikit::Fill(world, "DragSurface", p);
    SetLayer(drag, "Ground");
    // The collider covers the full reference screen, so a ray through any point of it finds a
    // place on this layer for the dragged item.
    drag.AddComponent<engine::BoxCollider>().size = {1080.0f, 1920.0f, 10.0f};

    // The rescue area, where a wanted item is let go over the characters: marked by its four corners, so that
    // the characters and the scenery show through (a wash over the whole area costs a millisecond a frame).
    engine::GameObject& rescue = uikit::Element(world, "RescueArea", p, {{0.0f, 0.0f}, kRescueCentre, kRescueSize});
    SetLayer(rescue, "ThrowItem");
    // The collider has the element's own width and height, so the area that accepts an item is the
    // rectangle whose corners are marked below.
    rescue.AddComponent<engine::BoxCollider>().size = {kRescueSize.x, kRescueSize.y, 10.0f};
    engine::Transform& rim = uikit::Fill(world, "Corners", rescue.GetTransform()).GetTransform();
    constexpr float arm = 90.0f, thickness = 10.0f, inset = 24.0f;
    // Half the distance between opposite corner marks, after keeping 24 pixels from the edge: 540
    // - 24 = 516 across. Multiplying it by a corner of -1 and 1 gives the point where that
    // corner's two bars meet.
    const glm::vec2 half = kRescueSize * 0.5f - glm::vec2(inset);
    for (const glm::vec2 corner : {glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        const glm::vec2 tip = corner * half;
        // Each bar is moved inwards by 45 - 5 = 40 pixels, so the two overlap in one square at the
        // corner and their outer edges line up. On the right, the tip is at 516 and the lying bar
        // is centred at 476, from 431 to 521; the standing one covers 511 to 521.
        const glm::vec2 along = tip - corner * glm::vec2(arm * 0.5f - thickness * 0.5f, 0.0f);
        const glm::vec2 down = tip - corner * glm::vec2(0.0f, arm * 0.5f - thickness * 0.5f);
        for (const auto& [at, size] :
             {std::pair{along, glm::vec2(arm, thickness)}, std::pair{down, glm::vec2(thickness, arm)}})
            uikit::Panel(world, "Corner", rim, {{0.5f, 0.5f}, at, size}, theme.rescueMark, 0.5f).raycastTarget = false;
    }

    // The board is 60 pixels larger than the grid, which gives the border of 30 on each side that
    // GridFrame also has as its default padding. It is a sibling of the frame and not a child,
    // because the frame is shifted for grids that are not square while the board stays where it
    // is.
    engine::Image& board = uikit::Panel(
        world, "GridBoard", p, {{0.0f, 0.0f}, kGridCentre, {kGridSide + 60.0f, kGridSide + 60.0f}}, theme.board, 0.07f);
    board.raycastTarget = false;
    engine::GameObject& frame =
        uikit::Element(world, "GridFrame", p, {{0.0f, 0.0f}, kGridCentre, {kGridSide, kGridSide}});
    // What goes in here moves together when the grid is fitted. The tiles are created before the
    // grid canvas and so lie behind the items.
    engine::Transform& f = frame.GetTransform();
    engine::GameObject& tiles =
        uikit::Element(world, "BackgroundGridRoot", f, {{0.5f, 0.5f}, {}, {kGridSide, kGridSide}});
    engine::GameObject& grid = uikit::Element(world, "GridCanvasRoot", f, {{0.5f, 0.5f}, {}, {kGridSide, kGridSide}});

    // The finger's route points share the grid's frame: the centre cell (1, 1) of the 3 x 3 lesson, the cell left
    // of it, where the second item of the merge lesson lies, and the middle of the rescue area.
    engine::Transform& lesson =
        uikit::Element(world, "TutorialRoot", f, {{0.5f, 0.5f}, {}, {kGridSide, kGridSide}}).GetTransform();
    // Makes a small element whose position is counted from the centre of the frame, so that the
    // finger's route points move along with the cells.
    auto anchor = [&](const char* name, glm::vec2 at) -> engine::RectTransform& {
        return *uikit::Element(world, name, lesson, {{0.5f, 0.5f}, at, {10.0f, 10.0f}}).GetRectTransform();
    };
    engine::RectTransform& centre = anchor("TutorialCenterAnchor", {0.0f, 0.0f});
    // With three columns a cell is a third of the grid's side wide, so the cell to the left has
    // its centre exactly that far from the middle.
    engine::RectTransform& merge = anchor("TutorialMergeAnchor", {-kGridSide / 3.0f, 0.0f});
    // Both centres are measured from the canvas corner. Their difference turns the rescue centre
    // into an offset from the grid's centre, where this frame has its origin, and holds while the
    // frame stands at its first place.
    engine::RectTransform& drop = anchor("TutorialDropAnchor", kRescueCentre - kGridCentre);
    engine::Image& finger = uikit::Picture(world, "TutorialFinger", lesson, {{0.5f, 0.5f}, {}, {170.0f, 170.0f}}, "👆");
    // The pivot is the point that lands on a route point. Here it is 68 pixels from the left and
    // 144.5 from the bottom of the 170-pixel picture, near the upper end of the hand, so the
    // fingertip and not the palm shows the cell.
    finger.GetGameObject().GetRectTransform()->pivot = {0.4f, 0.85f};
    // Only the image is switched off while the player touches the screen. The object stays active,
    // since an inactive one would get no late update in which to show the finger again.
    finger.GetGameObject().AddComponent<FingerMakesWay>().picture = &finger;

    engine::GameObject& hudObject = uikit::Canvas(world, "HudCanvas", 20);
    engine::Transform& hud = hudObject.GetTransform();

    engine::GameObject& progressObject =
        uikit::Element(world, "ProgressStone", hud, {{0.5f, 1.0f}, {0.0f, -170.0f}, {700.0f, 130.0f}});
    progressObject.AddComponent<engine::CanvasGroup>();
    auto& progress = progressObject.AddComponent<ingame::ProgressStone>();
    uikit::Panel(world, "CaptionBack", progressObject.GetTransform(), {{0.5f, 1.0f}, {0.0f, -30.0f}, {330.0f, 70.0f}},
                 {theme.hudInk.r, theme.hudInk.g, theme.hudInk.b, 0.55f}, 0.5f)
        .raycastTarget = false;
    progress.textLevel =
        &uikit::Label(world, "LevelCaption", progressObject.GetTransform(),
                      {{0.5f, 1.0f}, {0.0f, -30.0f}, {500.0f, 64.0f}}, "", 50.0f, glm::vec4(1.0f), true);
    // The holder is only 16 pixels wide and sits in the middle of the strip; the stones are
    // arranged by its layout group, so their number need not be known here.
    engine::GameObject& stones =
        uikit::Element(world, "Stones", progressObject.GetTransform(), {{0.5f, 0.0f}, {0.0f, 36.0f}, {16.0f, 16.0f}});
    progress.rootObject = &stones.AddComponent<engine::HorizontalLayoutGroup>();
    // Handed over as a template, not placed in the scene: the progress row makes as many stones
    // from it as the level needs.
    progress.stoneSourceObj = resources.LoadTemplate(paths.stone);

    engine::Button& pause =
        uikit::Button(world, "PauseButton", hud, {{1.0f, 1.0f}, {-100.0f, -200.0f}, {150.0f, 150.0f}},
                      {theme.hudInk.r, theme.hudInk.g, theme.hudInk.b, 0.75f}, "", 48.0f, "⏸️");
    // Escape pauses wherever the pause button could be pressed.
    pause.GetGameObject().AddComponent<ui::EscapeKeyButton>();
    // The notice is given the grid's centre and side, so it is placed by the same constants as the
    // board and follows when those change.
    ui::NoWinLeftNotice& noWinLeft = BuildNoWinLeftNotice(world, hud, kGridCentre, kGridSide);
    ui::OptionMenu& menu = BuildOptionMenu(world, hud);
    BuildTutorialOverlays(world, hud);
    engine::Image& dragsBack =
        uikit::Panel(world, "DragCounter", hud, {{0.0f, 1.0f}, {150.0f, -190.0f}, {220.0f, 120.0f}},
                     {theme.hudInk.r, theme.hudInk.g, theme.hudInk.b, 0.55f}, 0.3f);
    dragsBack.raycastTarget = false;
    uikit::Label(world, "DragCaption", dragsBack.GetTransform(), {{0.5f, 1.0f}, {0.0f, -28.0f}, {200.0f, 40.0f}},
                 "drags / par", 30.0f);
    // The counter starts at "0" and is handed to the reward behaviour further down, which keeps it
    // up to date.
    engine::Text& dragsText =
        uikit::Label(world, "DragsText", dragsBack.GetTransform(), {{0.5f, 0.0f}, {0.0f, 40.0f}, {200.0f, 64.0f}}, "0",
                     50.0f, glm::vec4(1.0f), true);
    // The result panels are the last children of the HUD, so their dimming and their cards lie
    // over the pause button, the drag counter and the tutorial overlays.
    ui::SuccessResultUI& success = BuildSuccessPanel(world, hud);
    ui::FailedResultUI& failed = BuildFailedPanel(world, hud);

    // An empty parent in the world, outside both canvases, for what the controller creates from
    // the background and character templates.
    engine::GameObject& buildings = world.CreateGameObject("BuildingRoot");

    // The controller comes after everything it points at. From here on its fields are filled
    // either with objects of this scene or with components of templates, which it copies as stages
    // need them.
    auto& controller = world.CreateGameObject("BrinvaleController").AddComponent<ingame::BrinvaleController>();
    controller.hapticWrapperBehaviour = &haptic;
    controller.pauseButton = &pause;
    controller.optionMenu = &menu;
    controller.successResultUI = &success;
    controller.failedResultUI = &failed;
    controller.noWinLeftNotice = &noWinLeft;
    controller.gridCanvasRoot = grid.GetRectTransform();
    controller.sourceGrid = resources.LoadTemplate(paths.gridItem)->GetComponent<ingame::GrabItemBehaviour>();
    controller.progress = &progress;
    // The same condition guards the registration of the shark, so a theme without water neither
    // has the template nor asks for it, and the controller's shark stays unset.
    if (theme.hasWater)
        controller.sharkController =
            resources.LoadTemplate(paths.shark)->GetComponent<ingame::SharkActorItemBehaviour>();
    // The lists of characters, backgrounds and tiles keep the order of the theme, with the light
    // tile before the dark one, so an index into them means the same as an index into the theme.
    for (const std::string& path : paths.characters)
        controller.rescueActorSource.emplace_back(resources.LoadTemplate(path)->GetComponent<engine::Animator>());
    for (const std::string& path : paths.backgrounds)
        controller.backgroundSources.emplace_back(
            resources.LoadTemplate(path)->GetComponent<ingame::BackgroundBehaviour>());
    controller.buildingRoot = &buildings.GetTransform();
    controller.backgroundGridRoot = &tiles;
    // Each source is stored as the component the controller works with, which must therefore sit
    // on the template's root, where the builder put it.
    for (const std::string& path : paths.tiles)
        controller.itemBgSource.emplace_back(
            resources.LoadTemplate(path)->GetComponent<ingame::ItemBackgroundGridBehaviour>());
    controller.tutorialCenterAnchor = &centre;
    controller.tutorialDropAnchor = &drop;
    controller.tutorialMergeAnchor = &merge;
    controller.swipeGesture = &gesture;
    controller.itemCanvas = &play;
    controller.tutorialFinger = finger.GetGameObject().GetRectTransform();

    // Added after the controller, so that it starts after it.
    auto& score = controller.GetGameObject().AddComponent<rewards::LevelRewardBehaviour>();
    score.controller = &controller;
    score.dragsText = &dragsText;
    // Found on the success panel's own object, where BuildSuccessPanel added it. Moving the view
    // to a child would leave this reference empty.
    score.rewardView = success.GetGameObject().GetComponent<ui::LevelRewardView>();

    auto& music = controller.GetGameObject().AddComponent<PlaceMusicBehaviour>();
    // The scene's name tells the music which place this is, so it must be the name under which the
    // scene is registered.
    music.sceneName = theme.sceneName;
    music.controller = &controller;

    // The fitter sits on the frame it moves and gets the board separately, as that one is only
    // resized. It reads the size of the current grid from the controller.
    auto& fitter = frame.AddComponent<GridFrame>();
    fitter.controller = &controller;
    fitter.frame = frame.GetRectTransform();
    fitter.board = board.GetGameObject().GetRectTransform();
}

}  // namespace

void RegisterLevelScene(engine::World& world, const LevelTheme& shownTheme) {
    // Done here as well as in RegisterContent, so that a level scene registered by itself also has
    // its layers before a builder asks for one by name.
    PhysicsLayers::Register(world);
    // The builders run whenever the scene loads; they keep their own copy of the theme.
    const auto kept = std::make_shared<const LevelTheme>(shownTheme);
    // Refers to the kept copy and not to the parameter, which may be gone by the time a scene
    // loads.
    const LevelTheme& theme = *kept;
    engine::Resources& resources = world.GetResources();
    const TemplatePaths paths(theme);
    // The last argument is given for the templates whose builders use the root's RectTransform:
    // the grid item, the tiles and the stone. Characters, backgrounds and the shark stand in the
    // world and are registered without it.
    resources.RegisterTemplate(paths.gridItem, BuildGridItem, true);
    resources.RegisterTemplate(
        paths.tiles[0], [color = theme.tileLight](engine::GameObject& root) { BuildTile(root, color); }, true);
    resources.RegisterTemplate(
        paths.tiles[1], [color = theme.tileDark](engine::GameObject& root) { BuildTile(root, color); }, true);
    resources.RegisterTemplate(paths.stone, BuildStone, true);
    // Each builder captures the shared theme and its index by value. The shared pointer keeps the
    // theme alive for as long as the template is registered, and the copied index still names the
    // right character after the loop has moved on.
    for (size_t i = 0; i < theme.characters.size(); ++i)
        resources.RegisterTemplate(paths.characters[i], [kept, i](engine::GameObject& root) {
            BuildCharacter(root, *kept, kept->characters[i]);
        });
    for (size_t i = 0; i < theme.sceneries.size(); ++i)
        resources.RegisterTemplate(paths.backgrounds[i], [kept, i](engine::GameObject& root) {
            BuildBackground(root, *kept, kept->sceneries[i]);
        });
    // Skipped for a theme on dry land; BuildLevel makes the same test before it loads this path.
    if (theme.hasWater) resources.RegisterTemplate(paths.shark, BuildShark);
    // Registering only stores the builder. BuildLevel runs at each load and makes a fresh set of
    // objects, so nothing may be carried from one visit to the next through the shared theme,
    // which is const for that reason too.
    world.RegisterScene(theme.sceneName, [kept](engine::World& w, engine::Scene&) { BuildLevel(w, *kept); });
}

void RegisterLevelScenes(engine::World& world) {
    // Each theme yields a scene and a set of templates of its own. They are told apart only by the
    // theme's scene name and key, so a new theme needs values for both that no other theme uses.
    for (const LevelTheme& theme : LevelThemes()) RegisterLevelScene(world, theme);
}

}  // namespace content
