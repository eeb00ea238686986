#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content/GameContent.h"
#include "engine/Input.h"
#include "engine/Snapshot.h"
#include "ingame/BrinvaleController.h"
#include "tests/testkit/Harness.h"

namespace {

// The whole shipped game, seeded, played headless through the first level by a fixed script of drags aimed at the
// snapshot's rectangles of what the player sees; the digest of the scene snapshot at its end is fixed. Any change
// to what the first level shows or does (a scene's look, an animation, the lesson's data, the rules) changes it.
//
// When such a change is made on purpose, run this test: it fails naming the new digest and writes the final
// snapshot to build/<preset>/golden/first-level.json. Look at the snapshot (and at the pictures of
// scripts/pictures) to see that the change is the one intended, then put the new digest in kDigest.
constexpr uint64_t kDigest = 0xb69a899d3992280dULL;
constexpr uint64_t kSeed = 1;

uint64_t Fnv1a64(const std::string& text) {
    uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

struct GoldenGame {
    testkit::TempDir dir;
    testkit::Harness h{
        engine::WorldOptions{.dataDir = dir.Path(), .assetRoot = content::ShippedAssetRoot(), .seed = kSeed}};
    engine::World& w = h.World();

    GoldenGame() {
        content::RegisterContent(w);
        content::StartGame(w);
    }
    ingame::BrinvaleController* Controller() const { return w.FindObjectOfType<ingame::BrinvaleController>(); }
    // The centre of an object's rectangle in the scene snapshot.
    glm::vec2 At(const std::string& path) const {
        const auto snapshot = engine::Snapshot::Take(w);
        for (const auto& object : snapshot["objects"])
            if (object["path"] == path && object["active"] == true && object["rect"].is_array()) {
                const auto& r = object["rect"];
                return {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
            }
        throw std::logic_error(path + " is not on the screen");
    }
    glm::vec2 Cell(int column, int row) const {
        const auto* tile = Controller()->CellBackground(column, row);
        if (!tile) throw std::logic_error("no cell " + std::to_string(column) + ", " + std::to_string(row));
        const auto rect = engine::Snapshot::ScreenRect(tile->GetGameObject());
        if (!rect) throw std::logic_error("the cell is off the screen");
        return rect->Center();
    }
    glm::vec2 RescueArea() const { return At("PlayCanvas/RescueArea"); }
    // Steps a fixed number of frames: the script never waits on the game's state, so the frames are the same
    // in every run.
    void Wait(double seconds) { h.StepSeconds(seconds); }
};

TEST(GoldenPlay, TheFirstLevelPlayedBySeedAndScriptEndsInTheFixedSnapshot) {
    GoldenGame g;
    g.Wait(1.0);  // the save is made, the lesson's scene loads and the fade lifts
    ASSERT_NE(g.Controller(), nullptr);

    // Stage 1: the sailboat in the centre to the waving character.
    g.h.Drag(g.Cell(1, 1), g.RescueArea(), 6);
    g.Wait(3.6);  // the rescue, the stage-clear pause and the camera's pan to stage 2
    // Stage 2: the two canoes into a sailboat, then the sailboat to the second character.
    g.h.Drag(g.Cell(0, 1), g.Cell(1, 1), 6);
    g.Wait(0.5);
    g.h.Drag(g.Cell(1, 1), g.RescueArea(), 6);
    g.Wait(2.5);  // the success panel, its next button coming alive

    ASSERT_EQ(g.Controller()->OperationStep(), ingame::eOperationStep::Result) << "the script no longer wins";
    const std::string snapshot = engine::Snapshot::Text(g.w);
    const uint64_t digest = Fnv1a64(snapshot);
    if (digest != kDigest) {
        const auto file = testkit::BinaryDir() / "golden" / "first-level.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << snapshot;
        ADD_FAILURE() << fmt::format("the final snapshot's digest is 0x{:016x}, not 0x{:016x}; it is written to {}",
                                     digest, kDigest, file.string());
    }
}

}  // namespace
