/*
 * Writes label texts and switches objects on or off, testing each reference first so that a scene
 * lacking one is not an error. Text and visibility are separate: a new text does not make a hidden
 * label show.
 */
#include "flow/ResidentUIManager.h"

namespace flow {

namespace {

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

// A label's text, null when the label is missing; whether it shows is its object's own active flag.
nlohmann::json LabelText(const engine::Text* text) { return text ? nlohmann::json(text->text) : nlohmann::json(); }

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

// Acts on the label's own object, not on rootTokenAndIcon, so the two are switched by separate
// calls.
void ResidentUIManager::ActivateTextToken() { SetObjectActive(textTokenCount.Get(), true); }
void ResidentUIManager::InactivateTextToken() { SetObjectActive(textTokenCount.Get(), false); }
void ResidentUIManager::ActivateTextLevel() { SetObjectActive(textLevel.Get(), true); }
void ResidentUIManager::InactivateTextLevel() { SetObjectActive(textLevel.Get(), false); }

// Both keys are written even when a label is missing, so its value is then null, while an empty
// label gives "".
void ResidentUIManager::Describe(nlohmann::json& fields) const {
    fields["level"] = LabelText(textLevel.Get());
    fields["tokens"] = LabelText(textTokenCount.Get());
}

}  // namespace flow
