#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace ui {

// An editor-side note about the project; the game never reads it.
struct Readme {
    struct Section {
        std::string heading;
        std::string text;
        std::string linkText;
        std::string url;
    };
    std::shared_ptr<engine::Sprite> icon;
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;
};

}  // namespace ui
