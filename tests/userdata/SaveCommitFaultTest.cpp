#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/userdata/SaveManagerFixture.h"

namespace {

// The mutating steps of a save over an existing file, in the order the commit takes them.
const std::vector<std::string> CommitSteps = {
    "write user.tmp",       "flush user.tmp",  "remove user.tmp.bak", "rename user user.tmp.bak",
    "rename user.tmp user", "flush directory", "remove user.tmp.bak",
};

struct FaultCase {
    int step;
    eFaultMode mode;
    // Which player loads after the failed save: the old one (1) or the new one (2).
    int64_t loads;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << "step " << c.step << (c.mode == eFaultMode::Once ? " fails once" : " fails from then on") << " -> player "
        << c.loads << " loads";
}

using SaveCommit = SaveManagerFixture;

class CommitFault : public SaveManagerFixture, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_F(SaveCommit, WritesFlushesThenSwapsThroughTheBackup) {
    BootPlayer();
    disk->ClearSteps();
    manager->FlushAllBuffer();
    EXPECT_EQ(disk->Steps(), CommitSteps);
    EXPECT_EQ(SaveFiles(), std::set<std::string>{"user"});
}

TEST_P(CommitFault, EitherPlayerLoadsAndTheNextSaveSucceeds) {
    const auto& c = GetParam();
    auto user = BootPlayer();
    user->SetToken(1);
    manager->FlushAllBuffer();

    user->SetToken(2);
    disk->FailAt(c.step, c.mode);
    ExpectError("[SAVE_ERROR] injected");
    manager->FlushAllBuffer();
    // A step that fails once leaves a save in place: the old one untouched or put back, or the new one.
    if (c.mode == eFaultMode::Once) {
        EXPECT_TRUE(std::filesystem::exists(SavePath()));
    }
    EXPECT_EQ(LoadedToken(), c.loads) << "with the disk still failing";

    // The disk recovers; the same run saves again, and a relaunch finds that save and nothing else.
    disk->Heal();
    user->SetToken(3);
    manager->FlushAllBuffer();
    EXPECT_EQ(LoadedToken(), 3);
    Boot();
    EXPECT_EQ(LoadedToken(), 3);
    EXPECT_EQ(SaveFiles(), std::set<std::string>{"user"});
    EXPECT_FALSE(world->GetLog().Contains("[SAVE_ERROR]"));
    EXPECT_FALSE(world->GetLog().Contains("[SAVE_LOAD]"));
}

INSTANTIATE_TEST_SUITE_P(EachStep, CommitFault,
                         ::testing::Values(FaultCase{0, eFaultMode::Once, 1}, FaultCase{0, eFaultMode::FromThenOn, 1},
                                           FaultCase{1, eFaultMode::Once, 1}, FaultCase{1, eFaultMode::FromThenOn, 1},
                                           FaultCase{2, eFaultMode::Once, 1}, FaultCase{2, eFaultMode::FromThenOn, 1},
                                           FaultCase{3, eFaultMode::Once, 1}, FaultCase{3, eFaultMode::FromThenOn, 1},
                                           FaultCase{4, eFaultMode::Once, 1}, FaultCase{4, eFaultMode::FromThenOn, 1},
                                           FaultCase{5, eFaultMode::Once, 2}, FaultCase{5, eFaultMode::FromThenOn, 2},
                                           FaultCase{6, eFaultMode::Once, 2}, FaultCase{6, eFaultMode::FromThenOn, 2}),
                         [](const auto& caseInfo) {
                             std::string name = CommitSteps[static_cast<size_t>(caseInfo.param.step)];
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return std::to_string(caseInfo.param.step) + "_" + name +
                                    (caseInfo.param.mode == eFaultMode::Once ? "_Once" : "_FromThenOn");
                         });
