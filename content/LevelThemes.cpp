#include "content/LevelThemes.h"

namespace content {

namespace {

// The stage's world, in units from the characters' line: the camera shows x from about -4.2 to 4.2 and y from
// about -1.7 (the top of the grid board) to 5. Up to four characters stand 2.2 apart with their balloons at y 0.8
// to 2.1; the level caption and the stones cover the middle above y 2.9, the pause button the top right corner.
// So the scenery keeps to the horizon behind the characters, the strip of ground left and right of the board, the
// sky's left corner and a little of the right side below the pause button.

glm::vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

ThemeProp Emoji(std::string name, std::string glyph, glm::vec2 at, float size, int order = -3) {
    return {std::move(name), std::move(glyph), at, {size, size}, order, glm::vec4(1.0f), 0.0f};
}

ThemeProp Shape(std::string name, glm::vec4 color, glm::vec2 at, glm::vec2 size, float radius = 0.45f, int order = -4) {
    return {std::move(name), {}, at, size, order, color, radius};
}

LevelTheme Harbour() {
    LevelTheme t;
    t.sceneName = kHarbourLevelSceneName;
    t.key = "Harbour";
    t.skyTop = Rgb(0.42f, 0.74f, 0.96f);
    t.skyBottom = Rgb(0.80f, 0.93f, 0.99f);
    t.groundTop = Rgb(0.09f, 0.42f, 0.68f);
    t.groundBottom = Rgb(0.04f, 0.25f, 0.47f);
    t.lostGroundTop = Rgb(0.36f, 0.42f, 0.50f);
    t.lostGroundBottom = Rgb(0.18f, 0.22f, 0.30f);
    t.horizon = 0.55f;
    t.board = Rgb(0.96f, 0.88f, 0.70f, 0.97f);
    t.tileLight = Rgb(0.99f, 0.96f, 0.88f);
    t.tileDark = Rgb(0.91f, 0.83f, 0.66f);
    t.hudInk = Rgb(0.13f, 0.20f, 0.33f);
    t.characters = {{"Waving", "🙋", "🛟", "🥳", "😱"},
                    {"Grandma", "👵", "🛟", "🥳", "😱"},
                    {"Child", "🧒", "🛟", "🥳", "😱"},
                    {"Dog", "🐕", "🛟", "🐶", "🙀"}};
    t.sceneries = {
        {Emoji("Island", "🏝️", {-3.4f, 0.95f}, 1.2f), Emoji("Houses", "🏘️", {3.35f, 0.95f}, 1.3f),
         Emoji("Sun", "☀️", {-3.3f, 4.1f}, 0.9f), Emoji("Gull", "🕊️", {-2.9f, 2.75f}, 0.55f),
         Emoji("Cloud", "☁️", {3.1f, 2.6f}, 0.8f), Emoji("WaveLeft", "🌊", {-3.7f, -1.1f}, 0.6f, -2),
         Emoji("WaveRight", "🌊", {3.6f, -1.05f}, 0.6f, -2)},
        {Emoji("Beach", "🏖️", {-3.4f, 0.95f}, 1.2f), Emoji("Cottage", "🏡", {3.4f, 0.95f}, 1.1f),
         Emoji("Cloud", "☁️", {-3.0f, 3.9f}, 1.0f), Emoji("Whale", "🐳", {-1.2f, 0.7f}, 0.45f),
         Emoji("Boat", "🛥️", {3.1f, 2.55f}, 0.6f), Emoji("WaveLeft", "🌊", {-3.6f, -1.0f}, 0.6f, -2),
         Emoji("WaveRight", "🌊", {3.7f, -1.15f}, 0.55f, -2)},
    };
    t.lostScenery = {Emoji("StormLeft", "⛈️", {-3.0f, 2.7f}, 1.2f, -1),
                     Emoji("StormRight", "⛈️", {3.0f, 2.5f}, 1.0f, -1)};
    t.anchorHeights = {0.0f, 0.12f, -0.08f, 0.06f};
    t.hasWater = true;
    t.failReaction = eFailReaction::Sink;
    return t;
}

LevelTheme FireStation() {
    LevelTheme t;
    t.sceneName = kFireLevelSceneName;
    t.key = "Fire";
    t.skyTop = Rgb(0.95f, 0.52f, 0.34f);
    t.skyBottom = Rgb(1.0f, 0.86f, 0.62f);
    t.groundTop = Rgb(0.50f, 0.50f, 0.55f);
    t.groundBottom = Rgb(0.28f, 0.28f, 0.33f);
    t.lostGroundTop = Rgb(0.35f, 0.20f, 0.18f);
    t.lostGroundBottom = Rgb(0.16f, 0.08f, 0.08f);
    t.horizon = -0.85f;
    t.board = Rgb(0.93f, 0.86f, 0.80f, 0.97f);
    t.tileLight = Rgb(1.0f, 0.95f, 0.90f);
    t.tileDark = Rgb(0.95f, 0.80f, 0.72f);
    t.hudInk = Rgb(0.35f, 0.12f, 0.10f);
    // Trapped at the windows of a burning house.
    t.characters = {{"Resident", "🧑", "🪟", "🥳", "😭"},
                    {"Granny", "👵", "🪟", "🥳", "😭"},
                    {"Cat", "🐈", "🪟", "😻", "🙀"},
                    {"Boy", "👦", "🪟", "🥳", "😭"}};
    t.standAt = {0.0f, 0.05f};
    t.standSize = 1.8f;
    const glm::vec4 brick = Rgb(0.74f, 0.35f, 0.28f);
    const glm::vec4 stone = Rgb(0.60f, 0.55f, 0.66f);
    t.sceneries = {
        {Shape("HouseFront", brick, {0.0f, 0.75f}, {8.6f, 3.3f}, 0.04f),
         Shape("Roof", Rgb(0.42f, 0.18f, 0.16f), {0.0f, 2.5f}, {9.2f, 0.45f}, 0.2f),
         Emoji("FlameLeft", "🔥", {-3.6f, 3.05f}, 0.9f, -2), Emoji("FlameRight", "🔥", {2.9f, 2.95f}, 0.7f, -2),
         Emoji("Smoke", "💨", {-2.7f, 3.7f}, 0.7f, -2), Emoji("Firefighter", "🧑‍🚒", {3.6f, -1.2f}, 0.8f, -2),
         Emoji("Barrier", "🚧", {-3.6f, -1.25f}, 0.6f, -2)},
        {Shape("TowerFront", stone, {0.0f, 0.85f}, {8.8f, 3.5f}, 0.04f),
         Shape("Roof", Rgb(0.34f, 0.30f, 0.40f), {0.0f, 2.7f}, {9.4f, 0.4f}, 0.2f),
         Emoji("FlameLeft", "🔥", {-3.3f, 3.2f}, 0.7f, -2), Emoji("FlameRight", "🔥", {2.8f, 3.1f}, 0.8f, -2),
         Emoji("Smoke", "💨", {-2.5f, 3.9f}, 0.7f, -2), Emoji("Hydrant", "🧯", {-3.7f, -1.25f}, 0.5f, -2),
         Emoji("Ladder", "🪜", {3.7f, -1.0f}, 0.8f, -2)},
    };
    t.lostScenery = {Emoji("BlazeLeft", "🔥", {-2.6f, 2.6f}, 1.3f, -1),
                     Emoji("BlazeMiddle", "🔥", {0.0f, 2.75f}, 1.2f, -1),
                     Emoji("BlazeRight", "🔥", {2.6f, 2.6f}, 1.3f, -1)};
    t.anchorHeights = {0.0f, 0.0f, 0.0f, 0.0f};
    t.failReaction = eFailReaction::Cry;
    return t;
}

LevelTheme Desert() {
    LevelTheme t;
    t.sceneName = kDesertLevelSceneName;
    t.key = "Desert";
    t.skyTop = Rgb(0.45f, 0.72f, 0.95f);
    t.skyBottom = Rgb(0.99f, 0.92f, 0.74f);
    t.groundTop = Rgb(0.97f, 0.82f, 0.52f);
    t.groundBottom = Rgb(0.86f, 0.62f, 0.34f);
    t.lostGroundTop = Rgb(0.70f, 0.52f, 0.36f);
    t.lostGroundBottom = Rgb(0.45f, 0.30f, 0.20f);
    t.horizon = 0.2f;
    t.board = Rgb(0.98f, 0.90f, 0.74f, 0.97f);
    t.tileLight = Rgb(1.0f, 0.97f, 0.88f);
    t.tileDark = Rgb(0.96f, 0.84f, 0.64f);
    t.hudInk = Rgb(0.40f, 0.24f, 0.10f);
    t.characters = {{"Cowboy", "🤠", "", "🥳", "😭"},
                    {"Traveller", "🧕", "", "🥳", "😭"},
                    {"Explorer", "🧔", "", "🥳", "😭"},
                    {"Dog", "🐕", "", "🐶", "🙀"}};
    const glm::vec4 dune = Rgb(0.94f, 0.74f, 0.45f);
    const glm::vec4 rock = Rgb(0.80f, 0.46f, 0.30f);
    t.sceneries = {
        {Shape("DuneLeft", dune, {-2.8f, 0.3f}, {4.6f, 0.9f}), Shape("DuneRight", dune, {2.9f, 0.4f}, {4.4f, 1.1f}),
         Shape("Mesa", rock, {-3.5f, 0.75f}, {1.4f, 1.0f}, 0.18f), Emoji("Sun", "☀️", {-3.3f, 4.1f}, 1.1f),
         Emoji("Camel", "🐫", {3.4f, 1.1f}, 1.0f), Emoji("Eagle", "🦅", {-2.8f, 2.7f}, 0.6f),
         Emoji("Bones", "🦴", {3.7f, -1.25f}, 0.45f, -2)},
        {Shape("DuneLeft", dune, {-3.0f, 0.4f}, {4.0f, 1.1f}), Shape("DuneRight", dune, {2.6f, 0.25f}, {5.2f, 0.8f}),
         Emoji("Sun", "🌞", {-3.2f, 4.1f}, 1.0f), Emoji("Tent", "⛺", {-3.4f, 1.05f}, 1.0f),
         Emoji("Pyramid", "🔺", {3.4f, 1.0f}, 1.0f), Emoji("Skull", "💀", {-3.7f, -1.2f}, 0.45f, -2),
         Emoji("Eagle", "🦅", {3.0f, 2.6f}, 0.55f)},
    };
    t.lostScenery = {Emoji("Tornado", "🌪️", {-3.0f, 2.6f}, 1.3f, -1), Emoji("Gust", "💨", {3.0f, 2.5f}, 1.0f, -1)};
    t.anchorHeights = {0.0f, 0.1f, -0.05f, 0.05f};
    t.failReaction = eFailReaction::Cry;
    return t;
}

LevelTheme Polar() {
    LevelTheme t;
    t.sceneName = kPolarLevelSceneName;
    t.key = "Polar";
    t.skyTop = Rgb(0.50f, 0.76f, 0.96f);
    t.skyBottom = Rgb(0.88f, 0.96f, 1.0f);
    t.groundTop = Rgb(0.95f, 0.98f, 1.0f);
    t.groundBottom = Rgb(0.72f, 0.85f, 0.96f);
    t.lostGroundTop = Rgb(0.70f, 0.74f, 0.80f);
    t.lostGroundBottom = Rgb(0.48f, 0.54f, 0.62f);
    t.horizon = 0.25f;
    t.board = Rgb(0.86f, 0.93f, 0.99f, 0.97f);
    t.tileLight = Rgb(0.97f, 0.99f, 1.0f);
    t.tileDark = Rgb(0.80f, 0.90f, 0.98f);
    t.hudInk = Rgb(0.12f, 0.26f, 0.45f);
    t.characters = {{"Grandpa", "🧓", "", "🥳", "🥶"},
                    {"Penguin", "🐧", "", "🐧", "🥶"},
                    {"Girl", "👧", "", "🥳", "🥶"},
                    {"Seal", "🦭", "", "🦭", "🥶"},
                    {"Climber", "🧔", "", "🥳", "🥶"}};
    const glm::vec4 drift = Rgb(0.98f, 0.99f, 1.0f);
    t.sceneries = {
        {Shape("SnowDrift", drift, {-2.6f, 0.3f}, {4.8f, 0.8f}), Emoji("Mountain", "🗻", {-3.4f, 0.95f}, 1.3f),
         Emoji("Snowman", "☃️", {3.45f, 0.9f}, 1.0f), Emoji("Moon", "🌙", {-3.3f, 4.1f}, 0.8f),
         Emoji("Cloud", "☁️", {3.0f, 2.6f}, 0.8f), Emoji("PenguinLeft", "🐧", {-3.7f, -1.2f}, 0.5f, -2),
         Emoji("PenguinRight", "🐧", {3.7f, -1.25f}, 0.45f, -2)},
        {Shape("SnowDrift", drift, {2.5f, 0.35f}, {5.0f, 0.9f}), Emoji("Hut", "🛖", {3.4f, 0.95f}, 1.1f),
         Emoji("Pine", "🌲", {-3.5f, 0.9f}, 0.9f), Emoji("PolarBear", "🐻‍❄️", {-2.9f, 2.7f}, 0.6f),
         Emoji("Snowflakes", "🌨️", {-3.2f, 4.0f}, 0.8f), Emoji("Sled", "🛷", {3.6f, -1.2f}, 0.6f, -2)},
    };
    t.lostScenery = {Emoji("BlizzardLeft", "🌨️", {-3.0f, 2.7f}, 1.2f, -1),
                     Emoji("BlizzardRight", "🌨️", {3.0f, 2.5f}, 1.0f, -1)};
    t.anchorHeights = {0.0f, 0.1f, 0.0f, 0.08f};
    t.failReaction = eFailReaction::Cry;
    return t;
}

LevelTheme StormySea() {
    LevelTheme t;
    t.sceneName = kStormySeaLevelSceneName;
    t.key = "StormySea";
    t.skyTop = Rgb(0.22f, 0.27f, 0.38f);
    t.skyBottom = Rgb(0.52f, 0.58f, 0.67f);
    t.groundTop = Rgb(0.10f, 0.26f, 0.38f);
    t.groundBottom = Rgb(0.03f, 0.10f, 0.20f);
    t.lostGroundTop = Rgb(0.16f, 0.18f, 0.22f);
    t.lostGroundBottom = Rgb(0.05f, 0.05f, 0.08f);
    t.horizon = 0.6f;
    t.board = Rgb(0.80f, 0.86f, 0.92f, 0.97f);
    t.tileLight = Rgb(0.95f, 0.97f, 1.0f);
    t.tileDark = Rgb(0.78f, 0.85f, 0.92f);
    t.hudInk = Rgb(0.08f, 0.12f, 0.22f);
    t.characters = {{"Sailor", "🙋‍♂️", "🛟", "🥳", "😱"},
                    {"Fisher", "🧔", "🛟", "🥳", "😱"},
                    {"ShipCat", "🐈", "🪵", "😻", "🙀"},
                    {"Captain", "👩", "🛟", "🥳", "😱"}};
    t.sceneries = {
        {Emoji("Thundercloud", "🌩️", {-3.1f, 3.9f}, 1.1f), Emoji("Rain", "🌧️", {3.0f, 2.6f}, 0.9f),
         Emoji("Lightning", "⚡", {-2.8f, 2.7f}, 0.55f), Emoji("SwellLeft", "🌊", {-3.45f, 0.9f}, 0.9f),
         Emoji("SwellRight", "🌊", {3.45f, 0.85f}, 0.9f), Emoji("WaveLeft", "🌊", {-3.6f, -1.05f}, 0.75f, -2),
         Emoji("WaveRight", "🌊", {3.6f, -1.1f}, 0.75f, -2)},
        {Emoji("Rain", "🌧️", {-3.1f, 3.9f}, 1.0f), Emoji("Thundercloud", "🌩️", {3.0f, 2.6f}, 0.9f),
         Emoji("Anchor", "⚓", {-3.5f, 0.85f}, 0.6f), Emoji("Swell", "🌊", {3.45f, 0.9f}, 0.9f),
         Emoji("Lightning", "⚡", {-2.8f, 2.7f}, 0.5f), Emoji("WaveLeft", "🌊", {-3.7f, -1.15f}, 0.7f, -2),
         Emoji("WaveRight", "🌊", {3.5f, -1.0f}, 0.8f, -2)},
    };
    t.lostScenery = {Emoji("StormLeft", "⛈️", {-3.0f, 2.7f}, 1.2f, -1),
                     Emoji("Whirl", "🌀", {3.0f, 2.5f}, 0.9f, -1)};
    t.anchorHeights = {0.0f, 0.15f, -0.1f, 0.08f};
    t.hasWater = true;
    t.failReaction = eFailReaction::Sink;
    return t;
}

}  // namespace

const std::vector<LevelTheme>& LevelThemes() {
    static const std::vector<LevelTheme> themes = {Harbour(), FireStation(), Desert(), Polar(), StormySea()};
    return themes;
}

}  // namespace content
