/*
 * Builds a hidden banner once on waking, then fills, sizes and shows or hides it after a change. A
 * change is a different number of asset errors or a new watch error; LateUpdate acts on it and
 * IdleFor tests the same two conditions to decide whether a frame is needed. Each message goes
 * through Wrap, and the number of resulting lines sets the height of the background. The final
 * text is also kept in _shown, which Describe reports.
 */
#include "ui/AssetErrorPanelBehaviour.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace ui {

namespace {

constexpr float kFontSize = 30.0f;
constexpr float kLineHeight = 38.0f;
constexpr float kMargin = 24.0f;

// Counts UTF-8 characters, not bytes, so that a line of accented names is not cut short.
size_t Characters(std::string_view text) {
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, so masking with 0xC0
    // gives 0x80 and the byte is not counted: a two-byte accented letter counts once.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte length of the first `characters` characters of `text`.
size_t BytesOf(std::string_view text, size_t characters) {
    // Stops on the first byte of the character after the wanted ones, so a cut never splits a
    // character. For a two-byte letter followed by "a", one character gives 2. Text with fewer
    // characters gives its whole size.
    size_t i = 0;
    for (size_t seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters) break;
    }
    return i;
}

}  // namespace

// Fills each line with as many words as fit. Runs of spaces collapse, because the empty words
// between them are skipped, and an empty message gives an empty string. Only spaces separate
// words, so a newline in the message counts as part of a word. `length` must be at least 1: a cut
// of zero characters would never shorten an overlong word and the loop would not end.
std::string AssetErrorPanelBehaviour::Wrap(const std::string& message, size_t length) {
    std::string out;
    std::string line;
    const auto flush = [&] {
        // The newline goes between lines, not after the last, so the caller can count lines as
        // newlines plus one.
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    std::string_view rest = message;
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        while (!word.empty()) {
            // The extra 1 is the joining space. With length 10 and "hello" on the line, 4
            // characters are left, so "word" still fits. The min keeps the unsigned subtraction
            // from wrapping when the line is already full.
            const size_t room = line.empty() ? length : length - std::min(length, Characters(line) + 1);
            if (Characters(word) <= room) {
                if (!line.empty()) line += ' ';
                line += word;
                word = {};
            } else if (line.empty()) {
                // A path longer than a line breaks where the line is full.
                const size_t cut = BytesOf(word, length);
                line = word.substr(0, cut);
                word.remove_prefix(cut);
                flush();
            } else {
                // The word is kept and tried again on the now empty line.
                flush();
            }
        }
    }
    if (!line.empty()) flush();
    return out;
}

void AssetErrorPanelBehaviour::Describe(nlohmann::json& fields) const {
    fields["shown"] = !_shown.empty();
    fields["errorCount"] = _errorCount;
    fields["text"] = _shown;
}

void AssetErrorPanelBehaviour::Awake() {
    engine::World& world = GetWorld();
    // Its own overlay canvas, above fades, panels and every other overlay.
    engine::Canvas* canvas = GetGameObject().GetComponent<engine::Canvas>();
    if (!canvas) canvas = &GetGameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder = 32000;
    engine::GameObject& panel = world.CreateUIObject(kPanelName, &GetGameObject().GetTransform());
    panel.GetRectTransform()->Stretch();
    engine::GameObject& background = world.CreateUIObject("AssetErrorBackground", &panel.GetTransform());
    engine::RectTransform& rect = *background.GetRectTransform();
    // Anchored across the full width of the top edge with the pivot there too, so added height
    // extends the banner downwards.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    engine::Image& image = background.AddComponent<engine::Image>();
    image.color = {0.45f, 0.05f, 0.05f, 0.92f};
    image.raycastTarget = false;
    engine::GameObject& label = world.CreateUIObject(kTextName, &background.GetTransform());
    label.GetRectTransform()->Stretch().SetSizeDelta({-2 * kMargin, -2 * kMargin});
    engine::Text& text = label.AddComponent<engine::Text>();
    text.fontSize = kFontSize;
    text.alignment = engine::eTextAlign::Left;
    text.color = {1.0f, 0.95f, 0.85f, 1.0f};
    _panel = engine::Ref<engine::GameObject>(&panel);
    _panelRect = engine::Ref<engine::RectTransform>(&rect);
    _text = engine::Ref<engine::Text>(&text);
    panel.SetActive(false);
}

void AssetErrorPanelBehaviour::ShowWatchError(std::string message) {
    // Repeating the current message causes no rebuild.
    if (message == _watchError) return;
    _watchError = std::move(message);
    _watchErrorChanged = true;
}

double AssetErrorPanelBehaviour::IdleFor() const {
    const bool changed = GetWorld().GetResources().AssetErrors().size() != _errorCount || _watchErrorChanged;
    return changed ? 0 : engine::Time::kForever;
}

void AssetErrorPanelBehaviour::LateUpdate() {
    const auto& errors = GetWorld().GetResources().AssetErrors();
    // Returns before the count and flag are updated, so a change that finds the panel objects gone
    // stays pending.
    if ((errors.size() == _errorCount && !_watchErrorChanged) || !_panel || !_text || !_panelRect) return;
    _errorCount = errors.size();
    _watchErrorChanged = false;
    if (errors.empty() && _watchError.empty()) {
        _shown.clear();
        _text->text.clear();
        _panel->SetActive(false);
        return;
    }
    std::string shown;
    if (!errors.empty()) {
        shown = "The game cannot use its assets:";
        for (const std::string& error : errors) shown += "\n" + Wrap(error, kLineLength);
    }
    // Wrap does not break at newlines, so the watch error is split at its own first and each piece
    // is wrapped separately. The min turns "no newline found" into the end of the text, and a
    // final newline adds no blank line.
    for (size_t start = 0; start < _watchError.size();) {
        const size_t end = std::min(_watchError.find('\n', start), _watchError.size());
        if (!shown.empty()) shown += "\n";
        shown += Wrap(_watchError.substr(start, end - start), kLineLength);
        start = end + 1;
    }
    size_t lines = static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;
    if (lines > kMaxLines) {
        size_t cut = 0;
        // Steps past kMaxLines - 1 newlines: with 24, the first 23 lines stay and the notice
        // becomes the 24th.
        for (size_t n = 0; n < kMaxLines - 1; ++n) cut = shown.find('\n', cut) + 1;
        shown = shown.substr(0, cut) + "... (the log has every error)";
        lines = kMaxLines;
    }
    _shown = shown;
    _text->text = shown;
    _panelRect->SetAnchoredPosition({0.0f, 0.0f});
    // The width delta of 0 keeps the full width given by the anchors. Three lines make a height of
    // 3 * 38 + 2 * 24 = 162.
    _panelRect->SetSizeDelta({0.0f, static_cast<float>(lines) * kLineHeight + 2 * kMargin});
    _panel->SetActive(true);
}

}  // namespace ui
