/*
 * Builds small scenes by hand and reads back the colours they produce. The scene helpers create an
 * object in the given world, add a component and return a reference to it, so a test can go on
 * adjusting what it got; images are placed through the same code as plain elements. Colours come
 * either from a rendered picture or from the live window, and both can be handed to the tolerance
 * check. The offscreen setup changes the environment of the whole process, so it has to run before
 * SDL opens a window or a sound device.
 */
#include "tests/sdl/SceneKit.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sdltest {

using namespace engine;

sdl::FontPaths Fonts() {
    std::string error;
    auto fonts = sdl::FontLocator::Locate({}, sdl::FontSearch::Standard(), error);
    // A non-fatal check: the test is marked failed with the locator's message, then carries on
    // with empty paths instead of dereferencing a missing value.
    EXPECT_TRUE(fonts.has_value()) << error;
    return fonts.value_or(sdl::FontPaths{});
}

void UseOffscreenWindows() {
    // The final 1 overwrites a value already set in the environment, so a developer's own SDL
    // settings do not change the result.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

Camera& AddCamera(World& world, const std::string& name, glm::vec2 at, glm::vec4 background, bool main) {
    GameObject& go = world.CreateGameObject(name);
    // The tag is what marks the main camera; passing false allows a further camera in the same
    // scene without it.
    if (main) go.SetTag("MainCamera");
    go.GetTransform().SetPosition({at.x, at.y, 10.0f});
    Camera& cam = go.AddComponent<Camera>();
    cam.orthographicSize = 5.0f;
    cam.backgroundColor = background;
    return cam;
}

SpriteRenderer& AddSprite(World& world, const std::string& name, std::shared_ptr<Sprite> sprite, glm::vec3 position,
                          glm::vec2 size, int sortingOrder) {
    GameObject& go = world.CreateGameObject(name);
    go.GetTransform().SetPosition(position);
    SpriteRenderer& r = go.AddComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.size = size;
    r.sortingOrder = sortingOrder;
    return r;
}

Canvas& AddOverlayCanvas(World& world, const std::string& name, int sortingOrder) {
    GameObject& go = world.CreateUIObject(name);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

GameObject& AddElement(World& world, const std::string& name, Transform& parent, Rect rect) {
    GameObject& go = world.CreateUIObject(name, &parent);
    RectTransform& rt = *go.GetRectTransform();
    // With both anchors on the parent's bottom-left corner the element does not stretch, so the
    // size delta is its full size. The pivot at its own bottom-left makes the anchored position
    // that corner.
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.pivot = {0.0f, 0.0f};
    rt.SetAnchoredPosition({rect.x, rect.y});
    rt.SetSizeDelta({rect.width, rect.height});
    return go;
}

Image& AddImage(World& world, const std::string& name, Transform& parent, Rect rect, glm::vec4 color,
                std::shared_ptr<Sprite> sprite) {
    Image& image = AddElement(world, name, parent, rect).AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

std::shared_ptr<Sprite> Square(glm::vec4 color) {
    auto s = Sprite::Shape(eSpriteKind::RoundedRect, color);
    // A zero radius keeps the corners filled, which turns the rounded shape into a plain square.
    s->cornerRadius = 0;
    return s;
}

glm::ivec4 PixelAtReference(const sdl::PixelImage& image, glm::vec2 reference) {
    const int x = static_cast<int>(std::floor(reference.x));
    // Reference y runs up while picture rows run down: y 1900 is row 20. A point outside the
    // picture yields -1 in all channels, a value no real pixel has.
    const int y = static_cast<int>(std::floor(1920.0f - reference.y));
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return glm::ivec4(-1);
    return image.Channels(x, y);
}

::testing::AssertionResult ColorNear(glm::ivec4 actual, glm::ivec3 expected, int tolerance) {
    // Alpha is left out of the comparison.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near (" << expected.r
                   << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
}

std::optional<glm::ivec3> ShownAt(int x, int y) {
    // SDL numbers windows from 1 upward, so trying ids finds the open window without a handle from
    // the runner. The first one found decides the result.
    for (Uint32 id = 1; id < 1000; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (!window) continue;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || x >= surface->w || y >= surface->h) return std::nullopt;
        // The pitch is the length of a row in bytes and may include padding, so it cannot be
        // replaced by width times pixel size.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        Uint32 pixel = 0;
        // Copies as many bytes as the format uses into a zeroed integer, which avoids a misaligned
        // read; SDL then unpacks the channels by the surface's format.
        std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return glm::ivec3(r, g, b);
    }
    return std::nullopt;
}

}  // namespace sdltest
