#pragma once
#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace ui {

// Shows every asset error the resources have reported (a malformed data asset, with its file and place) as
// text across the top of the screen, above everything else, so that a designer trying a broken asset folder
// sees why instead of a blank screen. Hidden while there is none; it never takes a press. Goes on a UI object at
// a scene's root, which becomes its overlay canvas.
class AssetErrorPanelBehaviour : public engine::ComponentT<AssetErrorPanelBehaviour> {
public:
    static constexpr const char* kPanelName = "AssetErrorPanel";
    static constexpr const char* kTextName = "AssetErrorText";
    // Characters per line of the wrapped message.
    static constexpr size_t kLineLength = 62;
    static constexpr size_t kMaxLines = 24;

    // The text the panel shows, "" while hidden.
    const std::string& ShownText() const { return _shown; }
    // An error that is no asset's, shown below theirs until it is replaced, or withdrawn with "": the game's
    // --watch shows a broken level edit here while the last good level plays on.
    void ShowWatchError(std::string message);
    void Describe(nlohmann::json& fields) const override;

    // `message` broken at spaces (or anywhere in a word too long for a line) into lines of at most `length`
    // characters.
    static std::string Wrap(const std::string& message, size_t length);

protected:
    void Awake() override;
    void LateUpdate() override;
    double IdleFor() const override;

private:
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _panelRect;
    size_t _errorCount = 0;
    std::string _watchError;
    bool _watchErrorChanged = false;
    std::string _shown;
};

}  // namespace ui
