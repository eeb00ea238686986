/*
 * Fills a label once, at start, with the next place and its distance in levels. Start gathers one
 * scene name per designed level, NextPlaceLine turns the list and the player's level into text,
 * and an empty text hides the label's object.
 */
#include "content/NextPlaceBehaviour.h"

#include <nlohmann/json.hpp>

#include "config/LevelDesignData.h"
#include "content/LevelThemes.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/FlowManagerBehaviour.h"
#include "userdata/IUserData.h"

namespace content {

std::string NextPlaceBehaviour::NextPlaceLine(int gameLevel, const std::vector<std::string>& scenes) {
    const int count = static_cast<int>(scenes.size());
    if (count == 0 || gameLevel < 0) return {};
    const std::string& here = scenes[static_cast<size_t>(gameLevel % count)];
    // Looks forward from the next level and wraps round, stopping short of a full lap. With scenes
    // A, A, B and level 4, 4 % 3 is entry 1, so ahead = 1 already finds B.
    for (int ahead = 1; ahead < count; ++ahead) {
        const std::string& there = scenes[static_cast<size_t>((gameLevel + ahead) % count)];
        if (there == here) continue;
        for (const LevelTheme& theme : LevelThemes())
            if (theme.sceneName == there)
                return theme.placeName + " in " + std::to_string(ahead) + (ahead == 1 ? " level" : " levels");
        return {};
    }
    return {};
}

void NextPlaceBehaviour::Start() {
    if (!label) return;
    const auto* manager = GetWorld().FindObjectOfType<flow::FlowManagerBehaviour>();
    const auto design = GetWorld().GetResources().Load<LevelDesignData>("LvData/LevelConfig");
    std::string line;
    if (manager && manager->UserData() && design) {
        std::vector<std::string> scenes;
        // A level without a scene name still adds an entry, so list positions stay equal to level
        // numbers.
        for (int lv = 0; lv < design->GetLvLength(); ++lv) scenes.push_back(design->GetSceneName(lv).value_or(""));
        line = NextPlaceLine(manager->UserData()->GameLv(), scenes);
    }
    label->text = line;
    label->GetGameObject().SetActive(!line.empty());
}

void NextPlaceBehaviour::Describe(nlohmann::json& fields) const {
    fields["text"] = label ? nlohmann::json(label->text) : nlohmann::json(nullptr);
}

}  // namespace content
