/*
 * Runs the built command-line save tool as a separate process and judges it by exit code, output
 * and the files it leaves. Run() passes the arguments through the shell, with the three standard
 * streams redirected to files in the test's temporary directory. Inputs the tool cannot produce
 * itself, such as a document without a player, are made with independent::EncryptSaveFile.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/testkit/Harness.h"
#include "tests/userdata/IndependentSaveCodec.h"
#include "tests/userdata/SaveManagerFixture.h"

namespace {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        tool = testkit::BinaryDir() / "bin" / "brinvale-save";
        // A fatal failure in SetUp keeps the test body from running, so a missing binary gives one
        // clear message.
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is not built";
    }

    // Input goes through a file even when empty, so a command that reads it meets the end at once
    // instead of waiting on a terminal. Arguments reach the shell as they are, so paths must come
    // quoted from File().
    ToolRun Run(const std::string& arguments, const std::string& input = "") {
        const auto in = dir.Path() / "stdin";
        const auto out = dir.Path() / "stdout";
        const auto err = dir.Path() / "stderr";
        SaveManagerFixture::WriteBytes(in, input);
        const std::string command = "'" + tool.string() + "' " + arguments + " <'" + in.string() + "' >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        // A tool ended by a signal has no exit code and is reported as -1, which matches neither 0
        // nor 1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, SaveManagerFixture::ReadBytes(out),
                SaveManagerFixture::ReadBytes(err)};
    }

    std::string File(const char* name) const { return "'" + (dir.Path() / name).string() + "'"; }

    testkit::TempDir dir;
    std::filesystem::path tool;
};

}  // namespace

TEST_F(SaveTool, WrittenPlayerShowsAgainInTheGamesForm) {
    // Only name and token are given; show must add the other members with their defaults, in the
    // order the game writes them.
    const auto written = Run("write " + File("x"), R"({"state":{"name":"A/\"B","token":7}})");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    const auto shown = Run("show " + File("x"));
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, R"({"state":{"name":"A/\"B","token":7,"gameLevel":0,"gameStage":0,"playerRank":0,"exp":0,)"
                         R"("migrationVer":0,"tryLevelCount":0}})"
                         "\n");
    const auto other = Run("write " + File("y") + " --password other", R"({"state":{"exp":3}})");
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(Run("show " + File("y") + " --password other").out.find("\"exp\":3"), std::string::npos);
}

TEST_F(SaveTool, EachProblemIsOneClearLineAndExitOne) {
    const std::string& password = SaveManagerFixture::Password();
    // Forty bytes are two and a half 16-byte blocks, so this cannot be a complete encrypted file.
    SaveManagerFixture::WriteBytes(dir.Path() / "damaged", std::string(40, 'z'));
    SaveManagerFixture::WriteBytes(dir.Path() / "noentry",
                                   independent::EncryptSaveFile("{\n\t\"other\" : 1\n}", password));
    SaveManagerFixture::WriteBytes(dir.Path() / "badjson",
                                   independent::EncryptSaveFile(independent::Document("{\"state\":"), password));
    // Has to succeed first, so that the wrong-password case below fails for its password and not
    // for a missing file.
    ASSERT_EQ(Run("write " + File("good"), "{}").exitCode, 0);
    struct Case {
        std::string arguments;
        std::string input;
        std::string message;
    };
    for (const Case& c : {
             Case{"show " + File("missing"), "", "no such file"},
             Case{"show " + File("good") + " --password wrong", "", "wrong password or damaged file"},
             Case{"show " + File("damaged"), "", "wrong password or damaged file"},
             Case{"show " + File("noentry"), "", "no player entry"},
             Case{"show " + File("badjson"), "", "malformed player JSON"},
             Case{"write " + File("new"), "{\"state\":", "standard input: malformed player JSON"},
         }) {
        const auto run = Run(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        // The first line break is also the last character, so the message is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err.find(password), std::string::npos);
    }
    // The player JSON is rejected before the target file is created.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new"));
}

TEST_F(SaveTool, BadArgumentsFailWithoutTouchingFiles) {
    const std::string x = File("x");
    // In turn: no command, no file, an unknown command, one argument too many and an unknown
    // option. The input is a valid player, so only the arguments can be at fault.
    for (const std::string& arguments : {std::string(), std::string("show"), "frobnicate " + x, "show " + x + " " + x,
                                         "write " + x + " --colour blue"}) {
        const auto run = Run(arguments, "{}");
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_NE(run.err, "") << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x"));
    const auto help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("show"), std::string::npos);
    // The help may mention the password option but must not print the game's own password.
    EXPECT_EQ(help.out.find(SaveManagerFixture::Password()), std::string::npos);
}
