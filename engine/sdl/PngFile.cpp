/*
 * Decodes a picture file through SDL_image and copies it into a PixelImage; a failed read and an
 * empty conversion each end in a BackendError that names the path.
 */
#include "engine/sdl/PngFile.h"

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include "engine/sdl/BackendError.h"
#include "engine/sdl/SdlHandles.h"

namespace engine::sdl {

PixelImage LoadPng(const std::filesystem::path& path) {
    SurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded) throw BackendError(fmt::format("'{}' cannot be read as a picture: {}", path.string(), IMG_GetError()));
    PixelImage image = ToPixelImage(loaded.get());
    if (image.Empty()) throw BackendError(fmt::format("'{}' cannot be converted: {}", path.string(), SDL_GetError()));
    return image;
}

}  // namespace engine::sdl
