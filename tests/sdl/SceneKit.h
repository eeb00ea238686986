#pragma once
// Small scenes for the backend tests: a main camera, sprites, canvases and images placed by hand, the fonts
// the backend draws with, and pixel checks with a tolerance.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/WindowScreen.h"

namespace sdltest {

// The fonts of this machine; the test fails with the locator's message when they are missing.
engine::sdl::FontPaths Fonts();

// Windows from now on open without a display: SDL's offscreen video driver, software drawing straight into the
// window's memory (not through a GL context, whose driver leaks), and a silent sound device.
void UseOffscreenWindows();
// The window the tests' window points are written for: 540 x 960 at the display's corner.
inline const engine::sdl::WindowOpening kTestWindow{.place = engine::sdl::WindowPlace{0, 0, 540, 960}};

// An orthographic camera at (x, y, 10) looking down -z, 5 units half-height: 192 reference pixels a unit.
engine::Camera& AddCamera(engine::World& world, const std::string& name, glm::vec2 at, glm::vec4 background,
                          bool main = true);
engine::SpriteRenderer& AddSprite(engine::World& world, const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                                  glm::vec3 position, glm::vec2 size, int sortingOrder = 0);
engine::Canvas& AddOverlayCanvas(engine::World& world, const std::string& name, int sortingOrder = 0);
// A UI element at a rectangle of reference pixels (x, y from the bottom-left, y up).
engine::GameObject& AddElement(engine::World& world, const std::string& name, engine::Transform& parent,
                               engine::Rect rect);
engine::Image& AddImage(engine::World& world, const std::string& name, engine::Transform& parent, engine::Rect rect,
                        glm::vec4 color, std::shared_ptr<engine::Sprite> sprite = nullptr);

std::shared_ptr<engine::Sprite> Square(glm::vec4 color);

// The output pixel under a reference point (y up) of a 1080 x 1920 picture.
glm::ivec4 PixelAtReference(const engine::sdl::PixelImage& image, glm::vec2 reference);

// The colour at a window point of the one window open, as last shown; empty without a window.
std::optional<glm::ivec3> ShownAt(int x, int y);

// A gtest predicate: the pixel's r, g, b are within `tolerance` of `expected` (0..255).
::testing::AssertionResult ColorNear(glm::ivec4 actual, glm::ivec3 expected, int tolerance = 3);

}  // namespace sdltest
