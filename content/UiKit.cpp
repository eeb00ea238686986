/*
 * Builds interface objects in layers: Element and Fill create a placed or stretched object, Panel,
 * Gradient, Picture and Label add one visible component to it, and Button combines a panel, an
 * optional picture and an optional caption. Each builder returns a reference to what it made, so
 * callers can adjust it or keep its address.
 */
#include "content/UiKit.h"

#include "ui/ButtonClickSound.h"

namespace content::uikit {

engine::GameObject& Canvas(engine::World& world, const std::string& name, int sortingOrder, engine::Transform* parent) {
    engine::GameObject& go = world.CreateUIObject(name, parent);
    go.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    go.GetRectTransform()->Stretch();
    return go;
}

engine::GameObject& Element(engine::World& world, const std::string& name, engine::Transform& parent, Place place) {
    engine::GameObject& go = world.CreateUIObject(name, &parent);
    engine::RectTransform* rect = go.GetRectTransform();
    // Both anchors at one point mean the element does not stretch with its parent, so the size
    // delta is simply its size in pixels.
    rect->anchorMin = rect->anchorMax = place.anchor;
    rect->SetAnchoredPosition(place.offset);
    rect->SetSizeDelta(place.size);
    return go;
}

engine::GameObject& Fill(engine::World& world, const std::string& name, engine::Transform& parent) {
    engine::GameObject& go = world.CreateUIObject(name, &parent);
    go.GetRectTransform()->Stretch();
    return go;
}

engine::Image& Panel(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                     glm::vec4 color, float cornerRadius) {
    auto& image = Element(world, name, parent, place).AddComponent<engine::Image>();
    // The shape is white so that the image's colour alone decides the shade. Panels keep the
    // default raycast setting, which Button relies on; callers turn it off for decoration.
    image.sprite = engine::Sprite::Shape(engine::eSpriteKind::RoundedRect, glm::vec4(1.0f));
    image.sprite->cornerRadius = cornerRadius;
    image.color = color;
    return image;
}

engine::Image& Gradient(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec4 top,
                        glm::vec4 bottom) {
    auto& image = Fill(world, name, parent).AddComponent<engine::Image>();
    image.sprite = engine::Sprite::Shape(engine::eSpriteKind::VerticalGradient, top, bottom);
    image.raycastTarget = false;
    return image;
}

engine::Image& Picture(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                       const std::string& emoji) {
    auto& image = Element(world, name, parent, place).AddComponent<engine::Image>();
    image.sprite = engine::Sprite::Emoji(emoji, name);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

engine::Text& Label(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                    const std::string& text, float fontSize, glm::vec4 color, bool bold, engine::eTextAlign alignment) {
    auto& label = Element(world, name, parent, place).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    return label;
}

engine::Button& Button(engine::World& world, const std::string& name, engine::Transform& parent, Place place,
                       glm::vec4 color, const std::string& caption, float fontSize, const std::string& emoji) {
    engine::Image& face = Panel(world, name, parent, place, color, 0.3f);
    engine::Transform& t = face.GetTransform();
    // The picture takes 62% of the height: 93 on a button 150 high.
    const float pictureSide = place.size.y * 0.62f;
    if (!emoji.empty()) {
        // With a caption, the picture's left edge lies a fifth of the height inside the button.
        // For 330 x 150, x is -165 + 46.5 + 30 = -88.5. Without a caption it is centred.
        const float x = caption.empty() ? 0.0f : -place.size.x * 0.5f + pictureSide * 0.5f + place.size.y * 0.2f;
        // BuildToggle in the system scene finds these children by the names "Icon" and "Caption",
        // so renaming them breaks it.
        Picture(world, "Icon", t, {{0.5f, 0.5f}, {x, 0.0f}, {pictureSide, pictureSide}}, emoji);
    }
    if (!caption.empty()) {
        // Half the picture's side moves the narrowed caption box flush with the right edge: at 330
        // x 150 it is 237 wide, centred at 46.5, and ends at 165.
        const float shift = emoji.empty() ? 0.0f : pictureSide * 0.5f;
        Label(world, "Caption", t, {{0.5f, 0.5f}, {shift, 0.0f}, {place.size.x - pictureSide, place.size.y}}, caption,
              fontSize, glm::vec4(1.0f), true);
    }
    // Both components go on the face itself, whose image receives the presses.
    auto& button = face.GetGameObject().AddComponent<engine::Button>();
    face.GetGameObject().AddComponent<ui::ButtonClickSound>();
    return button;
}

}  // namespace content::uikit
