#pragma once
// The level label and the token counter of the system scene, which stay on screen across scenes.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace flow {

class ResidentUIManager : public engine::ComponentT<ResidentUIManager> {
public:
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textTokenCount;
    // The token counter together with its icon.
    engine::Ref<engine::GameObject> rootTokenAndIcon;

    // Each does nothing when its label or object is missing.
    void SetLevelText(const std::string& text);
    void SetTokenCount(const std::string& text);
    void ActivateRootToken();
    void InactivateRootToken();
    void ActivateTextToken();
    void InactivateTextToken();
    void ActivateTextLevel();
    void InactivateTextLevel();

    void Describe(nlohmann::json& fields) const override;
};

}  // namespace flow
