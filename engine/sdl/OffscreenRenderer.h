#pragma once
// Headless drawing: the loaded scenes drawn by the software renderer onto an offscreen surface, no display
// needed. The reference screen fills the surface (letterboxed when the shapes differ).
#include <filesystem>
#include <memory>

#include "engine/World.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/PixelImage.h"

namespace engine::sdl {

class OffscreenRenderer {
public:
    // Raises BackendError when the surface or a font cannot be made.
    OffscreenRenderer(int width, int height, const FontPaths& fonts);
    // Where drawing problems (a glyph that cannot be drawn) are reported; standard error until then.
    void AttachLog(Log* log);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int Width() const;
    int Height() const;
    // Draws one frame of the world. `exact`: every picture gets a texture of its own size, as for a saved frame.
    // A frame that would come out as the last one drawn is not drawn again (the surface already shows it);
    // answers whether it was drawn. Only the parts that differ from the last frame are drawn again.
    bool Draw(const World& world, bool exact = false);
    // Off: every frame is drawn whole, the reference the partial redraws are held to.
    void SetPartialRedraw(bool on);
    // How much of the screen the last frame drawn drew again: 1 for a whole frame.
    double LastDrawnShare() const;
    // The last frame as a PNG; raises BackendError when the file cannot be written.
    void SavePng(const std::filesystem::path& path) const;
    PixelImage Pixels() const;
    size_t CachedTextureCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
