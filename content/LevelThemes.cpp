/*
 * Supplies the fixed look and cast of the five level themes as plain data. Each builder starts
 * from a default LevelTheme, overwrites the fields its stage needs and returns it by value, so a
 * field it doesn't mention keeps the struct's default. Scenery is put together from two kinds of
 * prop: a glyph made by Emoji or a coloured box made by Shape. LevelThemes() runs all the builders
 * once, on its first call, and then hands out the same read-only list.
 */
#include "content/LevelThemes.h"

namespace content {

namespace {

// The stage's world, in units from the characters' line: the camera shows x from about -2.8 to 2.8 and y from
// about -1.2 (the top of the grid board) to 3.2. Up to four characters stand 1.25 apart with their balloons at y
// 0.6 to 1.6; the level caption and the stones cover the middle above y 2, the pause button the top right corner.
// So the scenery keeps to the horizon behind the characters, the strip of ground left and right of the board, the
// sky's left corner and a little of the right side below the pause button.

glm::vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// A glyph prop: the single size is used for both width and height, the tint is plain white and the
// corner radius is 0. The default order of -3 lies between Shape's -4 and the -2 given to
// foreground props.
ThemeProp Emoji(std::string name, std::string glyph, glm::vec2 at, float size, int order = -3) {
    // Filled by position, so the sequence must match ThemeProp's fields: name, glyph, place, size,
    // order, colour, radius. Shape relies on the same sequence.
    return {std::move(name), std::move(glyph), at, {size, size}, order, glm::vec4(1.0f), 0.0f};
}

// A box prop with no glyph, drawn from its colour, size and corner radius alone. The radius comes
// before the order in the parameters, the reverse of their sequence in the struct, so a lone extra
// argument sets the radius and not the layer.
ThemeProp Shape(std::string name, glm::vec4 color, glm::vec2 at, glm::vec2 size, float radius = 0.45f, int order = -4) {
    return {std::move(name), {}, at, size, order, color, radius};
}

LevelTheme Harbour() {
    LevelTheme t;
    t.sceneName = kHarbourLevelSceneName;
    t.key = "Harbour";
    t.placeName = "Harbour";
    t.skyTop = Rgb(0.42f, 0.74f, 0.96f);
    t.skyBottom = Rgb(0.80f, 0.93f, 0.99f);
    t.groundTop = Rgb(0.09f, 0.42f, 0.68f);
    t.groundBottom = Rgb(0.04f, 0.25f, 0.47f);
    t.lostGroundTop = Rgb(0.36f, 0.42f, 0.50f);
    t.lostGroundBottom = Rgb(0.18f, 0.22f, 0.30f);
    t.horizon = 0.37f;
    t.board = Rgb(0.96f, 0.88f, 0.70f);
    t.tileLight = Rgb(0.99f, 0.96f, 0.88f);
    t.tileDark = Rgb(0.91f, 0.83f, 0.66f);
    t.hudInk = Rgb(0.13f, 0.20f, 0.33f);
    // Each row is five strings in a fixed sequence: name, figure, the object it is shown with, the
    // glad face and the distressed face. All share one type, so swapping two of them still
    // compiles and only shows on screen.
    t.characters = {{"Waving", "🙋", "🛟", "🥳", "😱"},
                    {"Grandma", "👵", "🛟", "🥳", "😱"},
                    {"Child", "🧒", "🛟", "🥳", "😱"},
                    {"Dog", "🐕", "🛟", "🐶", "🙀"}};
    // Two complete alternative sets, each with its own sky and foreground props. Prop names are
    // unique within a set but recur across sets, as Cloud and WaveLeft do. Props on the horizon
    // overlap it slightly: the island, centred at 0.63 and 0.8 high, starts at 0.23, below the
    // horizon at 0.37.
    t.sceneries = {
        {Emoji("Island", "🏝️", {-2.27f, 0.63f}, 0.8f), Emoji("Houses", "🏘️", {2.23f, 0.63f}, 0.87f),
         Emoji("Sun", "☀️", {-2.2f, 2.73f}, 0.6f), Emoji("Gull", "🕊️", {-1.93f, 1.83f}, 0.37f),
         Emoji("Cloud", "☁️", {2.07f, 1.73f}, 0.53f), Emoji("WaveLeft", "🌊", {-2.47f, -0.73f}, 0.4f, -2),
         Emoji("WaveRight", "🌊", {2.4f, -0.7f}, 0.4f, -2)},
        {Emoji("Beach", "🏖️", {-2.27f, 0.63f}, 0.8f), Emoji("Cottage", "🏡", {2.27f, 0.63f}, 0.73f),
         Emoji("Cloud", "☁️", {-2.0f, 2.6f}, 0.67f), Emoji("Whale", "🐳", {-0.8f, 0.47f}, 0.3f),
         Emoji("Boat", "🛥️", {2.07f, 1.7f}, 0.4f), Emoji("WaveLeft", "🌊", {-2.4f, -0.67f}, 0.4f, -2),
         Emoji("WaveRight", "🌊", {2.47f, -0.77f}, 0.37f, -2)},
    };
    // One list serves both scenery sets. Order -1 is higher than any order used in the sets, so
    // these clouds layer over whichever set is showing.
    t.lostScenery = {Emoji("StormLeft", "⛈️", {-2.0f, 1.8f}, 0.8f, -1),
                     Emoji("StormRight", "⛈️", {2.0f, 1.67f}, 0.67f, -1)};
    t.anchorHeights = {0.0f, 0.08f, -0.05f, 0.04f};
    t.hasWater = true;
    t.failReaction = eFailReaction::Sink;
    return t;
}

LevelTheme FireStation() {
    LevelTheme t;
    t.sceneName = kFireLevelSceneName;
    // The key is a single word without spaces and differs from every other theme's key; placeName
    // is the readable form and may hold spaces.
    t.key = "Fire";
    t.placeName = "Fire station";
    t.skyTop = Rgb(0.95f, 0.52f, 0.34f);
    t.skyBottom = Rgb(1.0f, 0.86f, 0.62f);
    t.groundTop = Rgb(0.50f, 0.50f, 0.55f);
    t.groundBottom = Rgb(0.28f, 0.28f, 0.33f);
    t.lostGroundTop = Rgb(0.35f, 0.20f, 0.18f);
    t.lostGroundBottom = Rgb(0.16f, 0.08f, 0.08f);
    // The horizon is below the characters' line here, unlike in the other themes, because the
    // building fills the backdrop. The first front, centred at 0.5 and 2.2 high, reaches down to
    // -0.6, just past the horizon, so no sky shows beneath the wall.
    t.horizon = -0.57f;
    t.board = Rgb(0.93f, 0.86f, 0.80f);
    t.tileLight = Rgb(1.0f, 0.95f, 0.90f);
    t.tileDark = Rgb(0.95f, 0.80f, 0.72f);
    t.hudInk = Rgb(0.35f, 0.12f, 0.10f);
    // Trapped at the windows of a burning house.
    t.characters = {{"Resident", "🧑", "🪟", "🥳", "😭"},
                    {"Granny", "👵", "🪟", "🥳", "😭"},
                    {"Cat", "🐈", "🪟", "😻", "🙀"},
                    {"Boy", "👦", "🪟", "🥳", "😭"}};
    // This is the only theme that replaces the default placing and size of the object shown with a
    // character, here the window.
    t.standAt = {0.0f, 0.05f};
    t.standSize = 1.6f;
    const glm::vec4 brick = Rgb(0.74f, 0.35f, 0.28f);
    const glm::vec4 stone = Rgb(0.60f, 0.55f, 0.66f);
    // Walls and roofs keep Shape's order of -4, and every glyph is raised to -2 to stay clear of
    // them. Each roof overlaps its wall: the first wall ends at 1.6 and its roof starts at 1.52,
    // so moving either one may open a gap.
    t.sceneries = {
        {Shape("HouseFront", brick, {0.0f, 0.5f}, {5.5f, 2.2f}, 0.04f),
         Shape("Roof", Rgb(0.42f, 0.18f, 0.16f), {0.0f, 1.67f}, {5.6f, 0.3f}, 0.2f),
         Emoji("FlameLeft", "🔥", {-2.4f, 2.03f}, 0.6f, -2), Emoji("FlameRight", "🔥", {1.93f, 1.97f}, 0.47f, -2),
         Emoji("Smoke", "💨", {-1.8f, 2.47f}, 0.47f, -2), Emoji("Firefighter", "🧑‍🚒", {2.4f, -0.8f}, 0.53f, -2),
         Emoji("Barrier", "🚧", {-2.4f, -0.83f}, 0.4f, -2)},
        {Shape("TowerFront", stone, {0.0f, 0.57f}, {5.5f, 2.33f}, 0.04f),
         Shape("Roof", Rgb(0.34f, 0.30f, 0.40f), {0.0f, 1.8f}, {5.6f, 0.27f}, 0.2f),
         Emoji("FlameLeft", "🔥", {-2.2f, 2.13f}, 0.47f, -2), Emoji("FlameRight", "🔥", {1.87f, 2.07f}, 0.53f, -2),
         Emoji("Smoke", "💨", {-1.67f, 2.6f}, 0.47f, -2), Emoji("Hydrant", "🧯", {-2.47f, -0.83f}, 0.33f, -2),
         Emoji("Ladder", "🪜", {2.47f, -0.67f}, 0.53f, -2)},
    };
    // Placed along the roof line of both buildings, whose roofs are centred at 1.67 and 1.8.
    t.lostScenery = {Emoji("BlazeLeft", "🔥", {-1.73f, 1.73f}, 0.87f, -1),
                     Emoji("BlazeMiddle", "🔥", {0.0f, 1.83f}, 0.8f, -1),
                     Emoji("BlazeRight", "🔥", {1.73f, 1.73f}, 0.87f, -1)};
    t.anchorHeights = {0.0f, 0.0f, 0.0f, 0.0f};
    t.failReaction = eFailReaction::Cry;
    return t;
}

LevelTheme Desert() {
    LevelTheme t;
    t.sceneName = kDesertLevelSceneName;
    t.key = "Desert";
    t.placeName = "Desert";
    t.skyTop = Rgb(0.45f, 0.72f, 0.95f);
    t.skyBottom = Rgb(0.99f, 0.92f, 0.74f);
    t.groundTop = Rgb(0.97f, 0.82f, 0.52f);
    t.groundBottom = Rgb(0.86f, 0.62f, 0.34f);
    t.lostGroundTop = Rgb(0.70f, 0.52f, 0.36f);
    t.lostGroundBottom = Rgb(0.45f, 0.30f, 0.20f);
    t.horizon = 0.13f;
    t.board = Rgb(0.98f, 0.90f, 0.74f);
    t.tileLight = Rgb(1.0f, 0.97f, 0.88f);
    t.tileDark = Rgb(0.96f, 0.84f, 0.64f);
    t.hudInk = Rgb(0.40f, 0.24f, 0.10f);
    t.characters = {{"Cowboy", "🤠", "", "🥳", "😭"},
                    {"Traveller", "🧕", "", "🥳", "😭"},
                    {"Explorer", "🧔", "", "🥳", "😭"},
                    {"Dog", "🐕", "", "🐶", "🙀"}};
    // Shared by the dunes of both sets, so a change here recolours all four.
    const glm::vec4 dune = Rgb(0.94f, 0.74f, 0.45f);
    const glm::vec4 rock = Rgb(0.80f, 0.46f, 0.30f);
    // The dunes run past the camera's edge at about 2.8 so that their outer rounded ends stay out
    // of view: the first left dune spans x from about -3.4 to -0.34. The mesa's cap overlaps its
    // body in the same way as the roofs, starting at 0.75 where the body ends at 0.8.
    t.sceneries = {
        {Shape("DuneLeft", dune, {-1.87f, 0.2f}, {3.07f, 0.6f}),
         Shape("DuneRight", dune, {1.93f, 0.27f}, {2.93f, 0.73f}),
         Shape("Mesa", rock, {-2.45f, 0.5f}, {0.9f, 0.6f}, 0.12f),
         Shape("MesaTop", Rgb(0.88f, 0.56f, 0.36f), {-2.45f, 0.82f}, {1.05f, 0.14f}, 0.5f),
         Emoji("Sun", "☀️", {-2.2f, 2.73f}, 0.73f), Emoji("Lizard", "🦎", {2.35f, 0.62f}, 0.45f),
         Emoji("Eagle", "🦅", {-1.87f, 1.8f}, 0.4f), Emoji("Bones", "🦴", {2.47f, -0.83f}, 0.3f, -2)},
        {Shape("DuneLeft", dune, {-2.0f, 0.27f}, {2.67f, 0.73f}),
         Shape("DuneRight", dune, {1.73f, 0.17f}, {3.47f, 0.53f}), Emoji("Sun", "🌞", {-2.13f, 2.73f}, 0.67f),
         Emoji("Tent", "⛺", {-2.27f, 0.7f}, 0.67f), Emoji("Pyramid", "🔺", {2.27f, 0.67f}, 0.67f),
         Emoji("Skull", "💀", {-2.47f, -0.8f}, 0.3f, -2), Emoji("Eagle", "🦅", {2.0f, 1.73f}, 0.37f)},
    };
    t.lostScenery = {Emoji("Tornado", "🌪️", {-2.0f, 1.73f}, 0.87f, -1),
                     Emoji("Gust", "💨", {2.0f, 1.67f}, 0.67f, -1)};
    t.anchorHeights = {0.0f, 0.07f, -0.03f, 0.03f};
    t.failReaction = eFailReaction::Cry;
    return t;
}

LevelTheme Polar() {
    LevelTheme t;
    t.sceneName = kPolarLevelSceneName;
    t.key = "Polar";
    t.placeName = "Polar camp";
    t.skyTop = Rgb(0.50f, 0.76f, 0.96f);
    t.skyBottom = Rgb(0.88f, 0.96f, 1.0f);
    t.groundTop = Rgb(0.95f, 0.98f, 1.0f);
    t.groundBottom = Rgb(0.72f, 0.85f, 0.96f);
    t.lostGroundTop = Rgb(0.70f, 0.74f, 0.80f);
    t.lostGroundBottom = Rgb(0.48f, 0.54f, 0.62f);
    t.horizon = 0.17f;
    t.board = Rgb(0.86f, 0.93f, 0.99f);
    t.tileLight = Rgb(0.97f, 0.99f, 1.0f);
    t.tileDark = Rgb(0.80f, 0.90f, 0.98f);
    t.hudInk = Rgb(0.12f, 0.26f, 0.45f);
    // Only this theme replaces the default mark colour; a partly transparent blue stands out from
    // the near-white ground.
    t.rescueMark = Rgb(0.35f, 0.55f, 0.85f, 0.8f);
    // Five characters but four anchor heights below, so the two lists can't be paired entry by
    // entry. The penguin and the seal keep their own glyph as the glad face.
    t.characters = {{"Grandpa", "🧓", "", "🥳", "🥶"},
                    {"Penguin", "🐧", "", "🐧", "🥶"},
                    {"Girl", "👧", "", "🥳", "🥶"},
                    {"Seal", "🦭", "", "🦭", "🥶"},
                    {"Climber", "🧔", "", "🥳", "🥶"}};
    const glm::vec4 drift = Rgb(0.98f, 0.99f, 1.0f);
    t.sceneries = {
        {Shape("SnowDrift", drift, {-1.73f, 0.2f}, {3.2f, 0.53f}), Emoji("Mountain", "🗻", {-2.27f, 0.63f}, 0.87f),
         Emoji("Snowman", "☃️", {2.3f, 0.6f}, 0.67f), Emoji("Moon", "🌙", {-2.2f, 2.73f}, 0.53f),
         Emoji("Cloud", "☁️", {2.0f, 1.73f}, 0.53f), Emoji("PenguinLeft", "🐧", {-2.47f, -0.8f}, 0.33f, -2),
         Emoji("PenguinRight", "🐧", {2.47f, -0.83f}, 0.3f, -2)},
        {Shape("SnowDrift", drift, {1.67f, 0.23f}, {3.33f, 0.6f}), Emoji("Hut", "🛖", {2.27f, 0.63f}, 0.73f),
         Emoji("Pine", "🌲", {-2.33f, 0.6f}, 0.6f), Emoji("PolarBear", "🐻‍❄️", {-1.93f, 1.8f}, 0.4f),
         Emoji("Snowflakes", "🌨️", {-2.13f, 2.67f}, 0.53f), Emoji("Sled", "🛷", {2.4f, -0.8f}, 0.4f, -2)},
    };
    t.lostScenery = {Emoji("BlizzardLeft", "🌨️", {-2.0f, 1.8f}, 0.8f, -1),
                     Emoji("BlizzardRight", "🌨️", {2.0f, 1.67f}, 0.67f, -1)};
    t.anchorHeights = {0.0f, 0.07f, 0.0f, 0.05f};
    t.failReaction = eFailReaction::Cry;
    return t;
}

// The second water stage, with the same pairing of hasWater and the Sink reaction as Harbour. Its
// palette is dark even before a loss, and the lost ground colours darken it further.
LevelTheme StormySea() {
    LevelTheme t;
    t.sceneName = kStormySeaLevelSceneName;
    t.key = "StormySea";
    t.placeName = "Stormy sea";
    t.skyTop = Rgb(0.22f, 0.27f, 0.38f);
    t.skyBottom = Rgb(0.52f, 0.58f, 0.67f);
    t.groundTop = Rgb(0.10f, 0.26f, 0.38f);
    t.groundBottom = Rgb(0.03f, 0.10f, 0.20f);
    t.lostGroundTop = Rgb(0.16f, 0.18f, 0.22f);
    t.lostGroundBottom = Rgb(0.05f, 0.05f, 0.08f);
    t.horizon = 0.4f;
    t.board = Rgb(0.80f, 0.86f, 0.92f);
    t.tileLight = Rgb(0.95f, 0.97f, 1.0f);
    t.tileDark = Rgb(0.78f, 0.85f, 0.92f);
    t.hudInk = Rgb(0.08f, 0.12f, 0.22f);
    t.characters = {{"Sailor", "🙋‍♂️", "🛟", "🥳", "😱"},
                    {"Fisher", "🧔", "🛟", "🥳", "😱"},
                    {"ShipCat", "🐈", "🪵", "😻", "🙀"},
                    {"Captain", "👩", "🛟", "🥳", "😱"}};
    // The swells stand on the horizon at 0.4, and the waves with order -2 fill the strips beside
    // the board. At x 2.4 and 0.5 wide, a wave ends at 2.65, still inside the view.
    t.sceneries = {
        {Emoji("Thundercloud", "🌩️", {-2.07f, 2.6f}, 0.73f), Emoji("Rain", "🌧️", {2.0f, 1.73f}, 0.6f),
         Emoji("Lightning", "⚡", {-1.87f, 1.8f}, 0.37f), Emoji("SwellLeft", "🌊", {-2.3f, 0.6f}, 0.6f),
         Emoji("SwellRight", "🌊", {2.3f, 0.57f}, 0.6f), Emoji("WaveLeft", "🌊", {-2.4f, -0.7f}, 0.5f, -2),
         Emoji("WaveRight", "🌊", {2.4f, -0.73f}, 0.5f, -2)},
        {Emoji("Rain", "🌧️", {-2.07f, 2.6f}, 0.67f), Emoji("Thundercloud", "🌩️", {2.0f, 1.73f}, 0.6f),
         Emoji("Anchor", "⚓", {-2.33f, 0.57f}, 0.4f), Emoji("Swell", "🌊", {2.3f, 0.6f}, 0.6f),
         Emoji("Lightning", "⚡", {-1.87f, 1.8f}, 0.33f), Emoji("WaveLeft", "🌊", {-2.47f, -0.77f}, 0.47f, -2),
         Emoji("WaveRight", "🌊", {2.33f, -0.67f}, 0.53f, -2)},
    };
    t.lostScenery = {Emoji("StormLeft", "⛈️", {-2.0f, 1.8f}, 0.8f, -1),
                     Emoji("Whirl", "🌀", {2.0f, 1.67f}, 0.6f, -1)};
    // One offset per standing place, not per character. The first is 0 in every theme, and the
    // spread here, from -0.07 to 0.1, is the widest of the five.
    t.anchorHeights = {0.0f, 0.1f, -0.07f, 0.05f};
    t.hasWater = true;
    t.failReaction = eFailReaction::Sink;
    return t;
}

}  // namespace

const std::vector<LevelTheme>& LevelThemes() {
    // Built on the first call, not at program start, and the language guarantees that this happens
    // once even with several threads. The vector is const and never resized, so references to its
    // themes stay valid until the program's statics are destroyed. A new theme needs its builder
    // added to this list.
    static const std::vector<LevelTheme> themes = {Harbour(), FireStation(), Desert(), Polar(), StormySea()};
    return themes;
}

}  // namespace content
