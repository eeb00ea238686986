#pragma once
// The headless test harness: a world stepped with a fixed delta, pointer events sent at screen positions as a
// player's finger would, and a temporary data directory removed afterwards.
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "engine/Input.h"
#include "engine/World.h"

namespace testkit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

class Harness {
public:
    static constexpr double kDelta = 1.0 / 60.0;

    explicit Harness(engine::WorldOptions options = {});
    engine::World& World() { return _world; }
    engine::Log& Log() { return _world.GetLog(); }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Down, then up on the next frame, at one screen position.
    void Tap(glm::vec2 screen);
    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    // Down at `from`, moves over `frames` frames to `to`, up there.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 6);

private:
    engine::World _world;
};

// The source tree's root, for test data (BRINVALE_SOURCE_DIR overrides it).
std::filesystem::path SourceDir();
// The build tree the tests belong to; built programs are in its bin/ (BRINVALE_BINARY_DIR overrides it).
std::filesystem::path BinaryDir();

}  // namespace testkit
