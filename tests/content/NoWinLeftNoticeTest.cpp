#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/Snapshot.h"
#include "ingame/BrinvaleController.h"
#include "tests/content/ChainFixture.h"
#include "tests/testkit/Printing.h"
#include "ui/NoWinLeftNotice.h"

namespace {

// One one-stage level in the shipped harbour scene. As the design's first stage it shows no check marks until
// its first merge, so two equal items wanted once may still be merged past what is asked for.
std::shared_ptr<LevelDesignData> OneHarbourStage(const std::string& layout, const std::string& targets) {
    std::ifstream in(content::DefaultAssetRoot() / "LvData" / "LevelConfig.json");
    nlohmann::json level = nlohmann::json::parse(in)["levels"][0];
    level["smallLevels"] = nlohmann::json::array({{{"layoutText", layout}, {"targetItemText", targets}}});
    const nlohmann::json firstPosition = level["largeLevelHeader"]["smallLvPositions"][0];
    level["largeLevelHeader"]["smallLvPositions"] = nlohmann::json::array({firstPosition});
    return std::make_shared<LevelDesignData>(LevelDesignData::FromJson({{"levels", nlohmann::json::array({level})}}));
}

// The game as a player sees it: what the snapshot shows, and pointer events at the rectangles it gives.
struct Player : chaintest::Chain {
    using Chain::Chain;

    nlohmann::json Snapshot() const { return engine::Snapshot::Take(w); }
    static glm::vec2 Centre(const nlohmann::json& object) {
        const auto& r = object["rect"];
        return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
    }
    // The active object whose path ends so, or null.
    nlohmann::json Object(const std::string& pathEnd) const {
        const nlohmann::json snapshot = Snapshot();
        for (const auto& o : snapshot["objects"]) {
            const std::string path = o["path"];
            if (o["active"] && path.ends_with(pathEnd)) return o;
        }
        return nullptr;
    }
    // What the item in a cell is (type, grade, check mark), or null.
    nlohmann::json ItemKind(int column, int row) const {
        const nlohmann::json item = Item(column, row);
        if (item.is_null()) return nullptr;
        const nlohmann::json& fields = item["components"]["GrabItemBehaviour"];
        return {fields["type"], fields["grade"], fields["check"]};
    }
    // The item standing in a cell, or null.
    nlohmann::json Item(int column, int row) const {
        const nlohmann::json snapshot = Snapshot();
        for (const auto& o : snapshot["objects"])
            if (o["active"] && o["components"].contains("GrabItemBehaviour") &&
                o["components"]["GrabItemBehaviour"]["cell"] == nlohmann::json::array({column, row}))
                return o;
        return nullptr;
    }
    nlohmann::json Controller() const {
        const nlohmann::json snapshot = Snapshot();
        for (const auto& o : snapshot["objects"])
            if (o["components"].contains("BrinvaleController")) return o["components"]["BrinvaleController"];
        return nullptr;
    }
    bool Playing() const {
        const nlohmann::json c = Controller();
        return !c.is_null() && c["step"] == "Playing" && c["interactable"] == true;
    }
    bool NoticeOpen() const {
        const nlohmann::json notice = Object("NoWinLeftNotice");
        return !notice.is_null() && notice["components"]["NoWinLeftNotice"]["open"] == true;
    }
};

struct Drag {
    glm::ivec2 from;
    glm::ivec2 to;  // a cell; (-1, -1) for the rescue area
};

struct NoticeCase {
    const char* name;
    std::string layout;
    std::string targets;
    std::vector<Drag> drags;
    bool noticeAtStart;
    bool noticeAfterDrags;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name << ": " << testkit::Quoted(c.layout) << " for " << testkit::Quoted(c.targets);
}

class NoWinLeftNotice : public testing::TestWithParam<NoticeCase> {};

// Play into the stage; the notice says whether a win is left; its retry button plays the level again from the
// stage's start, as the pause menu's retry does (one more try, no failure reported).
TEST_P(NoWinLeftNotice, ShowsOnceNoWinIsLeftAndItsRetryRestartsTheStage) {
    const NoticeCase& c = GetParam();
    Player p(std::nullopt, OneHarbourStage(c.layout, c.targets));
    p.Start();
    ASSERT_TRUE(p.StepUntil([&] { return p.Playing(); }));
    EXPECT_EQ(p.NoticeOpen(), c.noticeAtStart);
    const nlohmann::json startItems = nlohmann::json::array({p.ItemKind(0, 1), p.ItemKind(1, 1)});
    for (const Drag& d : c.drags) {
        const nlohmann::json mover = p.Item(d.from.x, d.from.y);
        ASSERT_FALSE(mover.is_null()) << "no item in cell " << d.from.x << ", " << d.from.y;
        const nlohmann::json goal = d.to.x < 0 ? p.Object("RescueArea") : p.Item(d.to.x, d.to.y);
        ASSERT_FALSE(goal.is_null());
        p.h.Drag(Player::Centre(mover), Player::Centre(goal), 6);
        p.h.StepSeconds(1.0);
    }
    ASSERT_EQ(p.NoticeOpen(), c.noticeAfterDrags);
    EXPECT_EQ(p.Controller()["noWinLeft"], c.noticeAfterDrags);
    if (!c.noticeAfterDrags) return;

    const nlohmann::json notice = p.Object("NoWinLeftNotice")["components"]["NoWinLeftNotice"];
    EXPECT_EQ(notice["message"], ui::NoWinLeftNotice::kMessage);
    EXPECT_EQ(notice["hint"], ui::NoWinLeftNotice::kHint);
    const nlohmann::json retry = p.Object("NoWinLeftNotice/Card/RetryButton");
    ASSERT_FALSE(retry.is_null());
    const int triesBefore = p.Manager().UserData()->GetLevelTryNum();
    const engine::Ref<ingame::BrinvaleController> before = p.w.FindObjectOfType<ingame::BrinvaleController>();
    p.h.Tap(Player::Centre(retry));
    ASSERT_TRUE(p.StepUntil([&] { return !before && p.Playing(); })) << "a new level scene plays";
    EXPECT_EQ(p.Manager().UserData()->GetLevelTryNum(), triesBefore + 1);
    EXPECT_EQ(p.Controller()["stage"], 0);
    EXPECT_EQ(nlohmann::json::array({p.ItemKind(0, 1), p.ItemKind(1, 1)}), startItems) << "the stage starts afresh";
    EXPECT_EQ(p.NoticeOpen(), c.noticeAtStart);
    int failed = 0;
    for (const auto& e : p.AnalyticsEvents()) failed += e["event"] == "LevelFailed" ? 1 : 0;
    EXPECT_EQ(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, NoWinLeftNotice,
    testing::Values(
        // The two sailboats merge into a speedboat nobody asks for.
        NoticeCase{"MergedPastTheWantedGrade", "\t\t\nA2\tA2\t\n\t\t", "A2", {{{0, 1}, {1, 1}}}, false, true},
        // One sailboat is rescued; the other is left over and the stage goes on to clear: no notice.
        NoticeCase{"AWinLeftShowsNothing", "\t\t\nA2\tA2\t\nA1\t\t", "A2\tA2", {{{0, 1}, {-1, -1}}}, false, false},
        // Two canoes make one sailboat, never the speedboat asked for: said at once, and again after the retry.
        NoticeCase{"CannotBeWonFromTheStart", "\t\t\nA1\tA1\t\n\t\t", "A3", {}, true, true}),
    [](const testing::TestParamInfo<NoticeCase>& c) { return std::string(c.param.name); });

}  // namespace
