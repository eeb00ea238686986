/*
 * Drives a world frame by frame for tests. The input helpers queue one event on the world's input
 * system and then step a frame, so the event has had its frame when they return; taps and drags
 * are built from those helpers. Lines logged by the world reach an error watch that is checked
 * once the world is gone.
 */
#include "tests/testkit/Harness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace testkit {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart, and the counter keeps several folders of
    // one process apart.
    _path = std::filesystem::temp_directory_path() /
            ("brinvale-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left under the same name by an earlier run is cleared
    // first.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

namespace {

engine::WorldOptions WatchedBy(ErrorWatch& errors, engine::WorldOptions options) {
    options.logSinks.push_back(errors.Sink());
    return options;
}

}  // namespace

Harness::Harness(engine::WorldOptions options)
    : _world(std::make_unique<engine::World>(WatchedBy(_errors, std::move(options)))) {
    _world->GetLog().EnableCapture(true);
}

Harness::~Harness() {
    _world.reset();
    _errors.Check();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) _world->Step(kDelta);
}

void Harness::StepSeconds(double seconds) {
    // Rounding can leave an exact quotient, such as 6 for 0.1 s, slightly above 6, which would
    // cost a seventh frame; the small subtraction absorbs that. 0.11 s gives 6.6 and takes 7.
    const int frames = static_cast<int>(std::ceil(seconds / kDelta - 1e-9));
    Step(frames);
}

void Harness::PointerDown(glm::vec2 screen) {
    _world->System<engine::Input>().QueuePointer(engine::ePointerAction::Down, screen);
    Step();
}

void Harness::PointerMove(glm::vec2 screen) {
    _world->System<engine::Input>().QueuePointer(engine::ePointerAction::Move, screen);
    Step();
}

void Harness::PointerUp(glm::vec2 screen) {
    _world->System<engine::Input>().QueuePointer(engine::ePointerAction::Up, screen);
    Step();
}

void Harness::Key(engine::eKey key) {
    _world->System<engine::Input>().QueueKey(key);
    Step();
}

void Harness::Tap(glm::vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void Harness::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    PointerDown(from);
    // With 6 frames the moves land at 1/6, 2/6 and so on to 6/6 of the way, so the pointer has
    // arrived before the release; the whole drag steps 8 frames.
    for (int i = 1; i <= frames; ++i)
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    PointerUp(to);
}

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("BRINVALE_SOURCE_DIR"); dir && *dir) return dir;
    return BRINVALE_TEST_SOURCE_DIR;
}

std::filesystem::path BinaryDir() {
    if (const char* dir = std::getenv("BRINVALE_BINARY_DIR"); dir && *dir) return dir;
    return BRINVALE_TEST_BINARY_DIR;
}

}  // namespace testkit
