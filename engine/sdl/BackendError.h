#pragma once
// Failures of the SDL backends, each with a message that is one line for the player.
#include <stdexcept>

namespace engine::sdl {

class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No display to open a window on; the message says how to run without one.
class NoDisplayError : public BackendError {
public:
    using BackendError::BackendError;
};

}  // namespace engine::sdl
