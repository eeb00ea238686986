#pragma once
// A button: a UI element whose click stream publishes when the pointer is pressed and released on it while
// it is interactable.
#include <memory>

#include "engine/Input.h"
#include "engine/Rx.h"

namespace engine {

class Button : public ComponentT<Button>, public IPointerClickHandler {
public:
    Button() = default;
    // A clone gets its own click stream.
    Button(const Button& other) : ComponentT<Button>(other), interactable(other.interactable) {}

    bool interactable = true;

    // The click stream (created on first use); published synchronously inside the pointer routing.
    Observable<Unit> OnClickAsObservable();
    // Clicks as a player would, for tools and scripted input (ignored when not interactable).
    void Click();
    void OnPointerClick(const PointerEventData& data) override;
    void Describe(nlohmann::json& fields) const override;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Subject<Unit>> _onClick;
};

}  // namespace engine
