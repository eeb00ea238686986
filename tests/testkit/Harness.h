#pragma once
// The headless test harness: a world stepped with a fixed delta, pointer events sent at screen positions as a
// player's finger would, and a temporary data directory removed afterwards. A harness is strict: an error or
// exception line logged by its world fails the test at teardown unless the test declared it with ExpectError.
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/World.h"
#include "tests/testkit/ErrorWatch.h"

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
    // Destroys the world first, so that errors raised while its objects go are checked too.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::World& World() { return *_world; }
    engine::Log& Log() { return _world->GetLog(); }

    // Declares that an error line containing `fragment` is logged on purpose: it must appear, and every error
    // line containing it is allowed.
    void ExpectError(std::string fragment) { _errors.Expect(std::move(fragment)); }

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
    // A key pressed, as the keyboard would, in the next frame (stepped).
    void Key(engine::eKey key);

private:
    ErrorWatch _errors;  // before the world: it sees what the world's construction logs
    std::unique_ptr<engine::World> _world;
};

// The source tree's root, for test data (BRINVALE_SOURCE_DIR overrides it).
std::filesystem::path SourceDir();
// The build tree the tests belong to; built programs are in its bin/ (BRINVALE_BINARY_DIR overrides it).
std::filesystem::path BinaryDir();

}  // namespace testkit
