#include "flow/ResidentUIManager.h"

namespace flow {

namespace {

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

// What the player sees in a label: its text while it shows, null while it is hidden or missing.
nlohmann::json ShownText(const engine::Text* text) {
    if (!text || !text->GetGameObject().ActiveInHierarchy()) return nullptr;
    return text->text;
}

}  // namespace

void ResidentUIManager::SetLevelText(const std::string& text) {
    if (textLevel) textLevel->text = text;
}

void ResidentUIManager::SetTokenCount(const std::string& text) {
    if (textTokenCount) textTokenCount->text = text;
}

void ResidentUIManager::ActivateRootToken() {
    if (rootTokenAndIcon) rootTokenAndIcon->SetActive(true);
}

void ResidentUIManager::InactivateRootToken() {
    if (rootTokenAndIcon) rootTokenAndIcon->SetActive(false);
}

void ResidentUIManager::ActivateTextToken() { SetObjectActive(textTokenCount.Get(), true); }
void ResidentUIManager::InactivateTextToken() { SetObjectActive(textTokenCount.Get(), false); }
void ResidentUIManager::ActivateTextLevel() { SetObjectActive(textLevel.Get(), true); }
void ResidentUIManager::InactivateTextLevel() { SetObjectActive(textLevel.Get(), false); }

void ResidentUIManager::Describe(nlohmann::json& fields) const {
    fields["level"] = ShownText(textLevel.Get());
    fields["tokens"] = ShownText(textTokenCount.Get());
}

}  // namespace flow
