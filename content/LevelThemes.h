#pragma once
// The look of each level scene: one table row per place the player rescues people in. The level-scene builder
// turns a row into a scene with its templates; the design data names the scene a level plays in.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace content {

inline constexpr const char* kHarbourLevelSceneName = "HarbourLevel";
inline constexpr const char* kFireLevelSceneName = "FireLevel";
inline constexpr const char* kDesertLevelSceneName = "DesertLevel";
inline constexpr const char* kPolarLevelSceneName = "PolarLevel";
inline constexpr const char* kStormySeaLevelSceneName = "StormySeaLevel";

// One picture in a stage's world, in world units from the stage's origin (the characters' line): an emoji, or
// a rounded shape of `color` when the glyph is empty (a house front, a dune).
struct ThemeProp {
    std::string name;
    std::string glyph;
    glm::vec2 at{0.0f};
    glm::vec2 size{1.0f};
    // Higher orders draw later among the stage's pictures.
    int order = -3;
    glm::vec4 color{1.0f};
    // A shape's corner radius, as a share of its shorter side.
    float radius = 0.45f;
};

// How a character shows that its stage is lost when no shark comes.
enum class eFailReaction { Sink, Cry };

// A person or an animal waiting to be rescued.
struct ThemeCharacter {
    std::string name;
    std::string glyph;
    // What it waits on or in (a life ring, a window, an ice floe); empty for nothing.
    std::string stand;
    // Its face when saved and when lost.
    std::string cheer;
    std::string upset;
};

struct LevelTheme {
    std::string sceneName;
    // What the player calls the place ("Fire station").
    std::string placeName;
    // The prefix of the scene's template paths ("Harbour/GridItem").
    std::string key;
    glm::vec4 skyTop{1.0f}, skyBottom{1.0f};
    // The ground (sea, street, sand, snow) from the horizon down, and its colours once the stage is lost.
    glm::vec4 groundTop{1.0f}, groundBottom{1.0f};
    glm::vec4 lostGroundTop{1.0f}, lostGroundBottom{1.0f};
    // World y of the horizon from the characters' line.
    float horizon = 0.6f;
    // The board under the grid and the two tiles of its checkerboard.
    glm::vec4 board{1.0f}, tileLight{1.0f}, tileDark{1.0f};
    // The colour of the level caption and of the pause button, and of the marks at the rescue area's corners.
    glm::vec4 hudInk{1.0f};
    glm::vec4 rescueMark{1.0f, 1.0f, 1.0f, 0.7f};
    std::vector<ThemeCharacter> characters;
    // Where a character's stand sits from its centre, and its size (a life ring below, a window behind), in the
    // units of a character 1.6 high.
    glm::vec2 standAt{0.0f, -0.55f};
    float standSize = 1.1f;
    // The stage backgrounds, used in turn from stage to stage.
    std::vector<std::vector<ThemeProp>> sceneries;
    // Shown over every stage background when the stage is lost (a storm, a sandstorm).
    std::vector<ThemeProp> lostScenery;
    // Where a stage's characters may stand, as heights from the characters' line (one anchor each).
    std::vector<float> anchorHeights;
    // Whether the place has water: a shark comes for a failing item.
    bool hasWater = false;
    eFailReaction failReaction = eFailReaction::Cry;
};

// Every level scene the game ships, harbour first.
const std::vector<LevelTheme>& LevelThemes();

}  // namespace content
