/*
 * Puts damaged, cut-off or left-over files in a data folder, starts the game on it and checks that
 * the start still goes through. Each DamagedCase holds the files to write, the tag its error line
 * must begin with and the name the damaged bytes must end up under. The folder is filled before
 * the chain is built on it, and the results are read back from disk and from the world's log. A
 * separate test starts on a healthy folder and checks that its contents are kept and no error is
 * logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "content/GameContent.h"
#include "services/AnalyticsInitializer.h"
#include "tests/content/ChainFixture.h"
#include "tests/testkit/Harness.h"

namespace {

// Binary mode keeps line ends as they are on disk, so comparisons are byte for byte. A file that
// can't be opened gives an empty string, not an exception.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct DamagedCase {
    const char* name;
    // Files of the data folder before the game starts; a value of "/" makes a folder of that name.
    std::map<std::string, std::string> files;
    // The error line the damage gives (empty: none), and where the damaged bytes are kept (empty: nowhere).
    std::string errorTag;
    std::string keptAs;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedDataFolder : public testing::TestWithParam<DamagedCase> {};

}  // namespace

TEST_P(DamagedDataFolder, StartsTheGameKeepsTheDamagedBytesAndSaysSoOnce) {
    const DamagedCase& c = GetParam();
    testkit::TempDir dir;
    for (const auto& [name, bytes] : c.files) {
        if (bytes == "/")
            std::filesystem::create_directory(dir.Path() / name);
        else
            std::ofstream(dir.Path() / name, std::ios::binary) << bytes;
    }
    chaintest::Chain chain(dir.Path());
    testkit::Harness& h = chain.h;
    // The tag is announced before Start, so an error logged while the game starts is already
    // expected.
    if (!c.errorTag.empty()) h.ExpectError(c.errorTag);
    chain.Start();
    h.Step(3);

    // The game started and reported it, with a usable device identifier behind its ad user id.
    EXPECT_NE(Read(dir.Path() / "analytics.jsonl").find("{\"event\":\"GameStart\"}\n"), std::string::npos);
    const auto prefs = nlohmann::json::parse(Read(dir.Path() / "prefs.json"));
    const std::string userId = prefs.at(services::AnalyticsInitializer::AdUserIdKey);
    EXPECT_FALSE(userId.empty());
    // This holds for a replaced identifier too: the one the world uses must be the one on disk, so
    // that the next start finds it again.
    EXPECT_EQ(Read(dir.Path() / "device-id"), h.World().DeviceId() + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp"));

    int errors = 0;
    for (const auto& line : h.Log().Lines()) {
        if (line.channel != engine::eLogChannel::Error) continue;
        ++errors;
        // rfind with position 0 can only match at the very beginning, so this is a starts-with
        // check. An empty tag matches any line, and the count below is what fails a case that
        // expects no error.
        EXPECT_EQ(line.text.rfind(c.errorTag, 0), 0u) << line.text;
    }
    EXPECT_EQ(errors, c.errorTag.empty() ? 0 : 1);
    if (!c.keptAs.empty()) {
        // The map is sorted by name, so begin() is the damaged file itself even when a case lists
        // two: "device-id" comes before "device-id.unreadable", and the bytes looked for under
        // "device-id.unreadable.2" are "\x01", not "older".
        const std::string original = c.files.begin()->second;
        if (original == "/")
            EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / c.keptAs));
        else
            EXPECT_EQ(Read(dir.Path() / c.keptAs), original);
    }
}

// The last argument names each test after its case, so case names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDataFolder,
    testing::Values(
        DamagedCase{"DeviceIdNotUtf8", {{"device-id", "\xFF\n"}}, "[DeviceId]", "device-id.unreadable"},
        DamagedCase{"DeviceIdEmpty", {{"device-id", ""}}, "[DeviceId]", "device-id.unreadable"},
        DamagedCase{"DeviceIdAFolder", {{"device-id", "/"}}, "[DeviceId]", "device-id.unreadable"},
        DamagedCase{"DeviceIdAlreadySetAsideOnce",
                    {{"device-id", "\x01"}, {"device-id.unreadable", "older"}},
                    "[DeviceId]",
                    "device-id.unreadable.2"},
        DamagedCase{"PreferencesCutOff",
                    {{"prefs.json", "{\"AdMediationUserId\": \"ab"}},
                    "[Preferences]",
                    "prefs.json.unreadable"},
        DamagedCase{"PreferencesNumberTooLarge",
                    {{"prefs.json", "{\"volume\": 1e400}"}},
                    "[Preferences]",
                    "prefs.json.unreadable"},
        DamagedCase{"PreferencesNotAnObject", {{"prefs.json", "[]"}}, "[Preferences]", "prefs.json.unreadable"},
        DamagedCase{"PreferencesAFolder", {{"prefs.json", "/"}}, "[Preferences]", "prefs.json.unreadable"},
        DamagedCase{"PreferencesTemporaryLeftBehind", {{"prefs.json.tmp", "{\"AdMedi"}}, "", ""},
        DamagedCase{"AnalyticsLogCutOff",
                    {{"analytics.jsonl", "{\"event\":\"GameStart\"}\n{\"event\":\"Lev"}},
                    "[Analytics]",
                    "analytics.jsonl.unreadable"},
        DamagedCase{
            "AnalyticsLogGarbage", {{"analytics.jsonl", "\xFF\xFE\n"}}, "[Analytics]", "analytics.jsonl.unreadable"}),
    [](const testing::TestParamInfo<DamagedCase>& c) { return std::string(c.param.name); });

TEST(DamagedDataFolder, AnIntactFolderKeepsItsDeviceIdPreferencesAndEvents) {
    testkit::TempDir dir;
    std::ofstream(dir.Path() / "device-id") << "0123abcd\r\n";
    std::ofstream(dir.Path() / "prefs.json") << "{\"AdMediationUserId\": \"kept\", \"other\": \"also kept\"}";
    std::ofstream(dir.Path() / "analytics.jsonl") << "{\"event\":\"GameStart\"}\n";
    chaintest::Chain chain(dir.Path());
    testkit::Harness& h = chain.h;
    chain.Start();
    h.Step(3);
    EXPECT_EQ(h.World().DeviceId(), "0123abcd") << "a line end written on another system still reads";
    EXPECT_EQ(h.World().GetPreferences().GetString(services::AnalyticsInitializer::AdUserIdKey), "kept");
    EXPECT_EQ(h.World().GetPreferences().GetString("other"), "also kept");
    // The old event must come first with the new start's event right behind it, which shows that
    // the log is appended to and not rewritten.
    EXPECT_EQ(Read(dir.Path() / "analytics.jsonl").rfind("{\"event\":\"GameStart\"}\n{\"event\":\"GameStart\"}\n", 0),
              0u);
    for (const auto& line : h.Log().Lines()) EXPECT_NE(line.channel, engine::eLogChannel::Error) << line.text;
}
