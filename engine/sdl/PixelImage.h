#pragma once
// A picture in memory: packed 0xAARRGGBB pixels, rows top to bottom, straight (not premultiplied) alpha.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine::sdl {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The pixel as 0..255 channels (r, g, b, a).
    glm::ivec4 Channels(int x, int y) const {
        const uint32_t p = At(x, y);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
                static_cast<int>(p >> 24)};
    }
    bool Opaque() const {
        for (uint32_t p : pixels)
            if ((p >> 24) != 0xFF) return false;
        return true;
    }

    static uint32_t Pack(glm::vec4 rgba) {
        const auto c = [](float v) { return static_cast<uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return (c(rgba.a) << 24) | (c(rgba.r) << 16) | (c(rgba.g) << 8) | c(rgba.b);
    }
};

}  // namespace engine::sdl
