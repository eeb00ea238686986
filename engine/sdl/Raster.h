#pragma once
// Pictures computed on the CPU: the generated sprite shapes at an exact pixel size, and a resampler that
// brings a glyph picture to the size it is drawn at (area averaging down, bilinear up, in premultiplied
// alpha so that edges do not darken).
#include "engine/Sprite.h"
#include "engine/sdl/PixelImage.h"

namespace engine::sdl {

// A rounded tile, a circle (an ellipse in a non-square rectangle) or a vertical gradient, antialiased.
// Emoji sprites are not shapes and give an empty image.
PixelImage RasterizeShape(const Sprite& sprite, int width, int height);

PixelImage Resample(const PixelImage& source, int width, int height);

// The picture centred on a transparent square, so that every glyph keeps its proportions in a square sprite.
PixelImage PadToSquare(const PixelImage& source);

}  // namespace engine::sdl
