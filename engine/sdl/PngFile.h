#pragma once
// Reading PNG files back (screenshots in tests and tools).
#include <filesystem>

#include "engine/sdl/PixelImage.h"

namespace engine::sdl {

// Raises BackendError when the file is missing or not a picture.
PixelImage LoadPng(const std::filesystem::path& path);

}  // namespace engine::sdl
