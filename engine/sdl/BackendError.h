#pragma once
// Failures of the SDL backends, each with a message that is one line for the player.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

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

// A drawing problem that does not stop the game: on the world's log once one is attached, else on stderr.
inline void ReportTo(Log* log, const std::string& line) {
    if (log)
        log->Error(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace engine::sdl
