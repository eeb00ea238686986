/*
 * Each case puts something awkward in the game's data folder, such as a link, a FIFO, a damaged
 * save or a folder that takes no writes, and starts the game on it. The test body runs a case's
 * plant, records the files outside, holds a Conditions object while the game starts, and compares
 * once the conditions are lifted. A case ends either in play or on a message across the screen,
 * and in both the outside folder must be unchanged. Planting comes before the conditions and
 * checking after them, so both run with the tester's own rights and limits.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/DefineUserData.h"
#include "tests/content/ChainFixture.h"
#include "tests/testkit/Files.h"
#include "tests/testkit/Harness.h"
#include "userdata/FileSystem.h"
#include "userdata/SaveFile.h"
#include "userdata/User.h"

namespace {

namespace fs = std::filesystem;

// Any write that reaches the victim through a planted link changes these bytes, which shows when
// the two Contents maps of the outside folder are compared.
constexpr const char* kVictimBytes = "a file of the player's that the game must never touch\n";
constexpr uid_t kNobody = 65534;

// The data folder and a folder beside it whose files stand for everything else on the device.
struct Folders {
    fs::path data;
    fs::path outside;
    fs::path Victim() const { return outside / "victim"; }
};

// The conditions of the process while the game starts.
enum class eAs {
    // As the test runs.
    Tester,
    // As another user than the one owning the files (the data folder is theirs unless the case says otherwise).
    OtherUser,
    // With every file descriptor taken.
    NoFreeFiles,
    // With no room for a file larger than a few bytes (as a full disk).
    FullDisk,
};

enum class eSeen {
    // The level plays.
    Plays,
    // The boot stops on a message across the screen.
    StopsWithMessage,
};

// One row of the table. A plant may assume that the victim and the other save already exist
// outside, because the test writes them first.
struct HostileCase {
    const char* name;
    std::function<void(const Folders&)> plant;
    eAs as;
    eSeen seen;
    // Error lines the case gives, and what the screen says when the boot stops.
    std::vector<std::string> errors;
    // Searched for as a part of the panel's text after line breaks are turned into spaces. Cases
    // that play leave it empty, and it is not read for them.
    std::string shown;
    // Extra checks on the data folder after the run.
    std::function<void(const Folders&, chaintest::Chain&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Opening the stream truncates an existing file and follows a link, so a plant writes its plain
// files under names that are not links.
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A sound save holding a player at level index `level`.
void WriteSave(const fs::path& file, int level) {
    // The save goes through SaveFile with the User() password and key, not as bare JSON. The level
    // is an index from zero, so 11 is a player on level 12.
    userdata::User user;
    user.state.gameLevel = level;
    userdata::SaveFile save(std::make_shared<userdata::PosixFileSystem>(), file,
                            Define::SaveFileSettings::User().password);
    save.WriteString(Define::UserData::MustBeNotRename::JsonKey, user.ToJson());
}

// Every entry under `folder` with what it is: a link's target, a file's bytes, or its kind.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    // The iterator lists a link to a folder but does not descend into it. Names, kinds, link
    // targets and bytes are compared; times and permissions are not.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // symlink_status describes the link itself. With status a link would pass for its target,
        // and a save swapped for a plain copy could look unchanged.
        const auto status = fs::symlink_status(entry.path());
        std::string what;
        // Only regular files are opened. Reading a FIFO with no writer would block the test, and
        // reading /dev/zero would never end.
        if (fs::is_symlink(status))
            what = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status))
            what = testkit::ReadFile(entry.path());
        else
            what = "kind " + std::to_string(static_cast<int>(status.type()));
        // Keys are relative to the folder, so the save is found as "user" and a file within a
        // folder of that name as "user/inside".
        entries[fs::relative(entry.path(), folder).string()] = what;
    }
    return entries;
}

// Puts the process in the case's conditions for as long as it lives.
class Conditions {
public:
    // The constructor changes the whole process, not just the game, so the object must live no
    // longer than the start and the frames it is meant for.
    Conditions(eAs as, const Folders& folders) : _as(as) {
        switch (as) {
            case eAs::Tester:
                break;
            case eAs::OtherUser:
                _saved = ::geteuid();
                // Only the effective user changes. The real user stays root, which is what lets
                // the destructor switch back. EXPECT is used because ASSERT returns from the
                // function and cannot stand in a constructor.
                EXPECT_EQ(::seteuid(kNobody), 0);
                break;
            case eAs::NoFreeFiles: {
                ::getrlimit(RLIMIT_NOFILE, &_limit);
                rlimit few = _limit;
                // Only the soft limit drops, so raising it again needs no privilege. It also
                // bounds the loop below: with just descriptors 0 to 2 open, the loop takes 3 to
                // 255, which is 253 of them, and the next open fails.
                few.rlim_cur = 256;
                ::setrlimit(RLIMIT_NOFILE, &few);
                for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) _taken.push_back(fd);
                break;
            }
            case eAs::FullDisk: {
                ::getrlimit(RLIMIT_FSIZE, &_limit);
                rlimit tiny = _limit;
                tiny.rlim_cur = 48;
                // A write past the size limit raises SIGXFSZ, which by default ends the process.
                // Ignoring it before the limit is set turns such a write into an ordinary error
                // the game can handle.
                _xfsz = std::signal(SIGXFSZ, SIG_IGN);
                ::setrlimit(RLIMIT_FSIZE, &tiny);
                break;
            }
        }
        (void)folders;
    }
    ~Conditions() {
        switch (_as) {
            case eAs::Tester:
                break;
            case eAs::OtherUser:
                EXPECT_EQ(::seteuid(_saved), 0);
                break;
            case eAs::NoFreeFiles:
                for (const int fd : _taken) ::close(fd);
                ::setrlimit(RLIMIT_NOFILE, &_limit);
                break;
            // The reverse of the constructor's order: the limit is lifted before the signal's old
            // handler returns, so no write in between can end the process.
            case eAs::FullDisk:
                ::setrlimit(RLIMIT_FSIZE, &_limit);
                std::signal(SIGXFSZ, _xfsz);
                break;
        }
    }
    // A copy would close the same descriptors and restore the same settings a second time.
    Conditions(const Conditions&) = delete;
    Conditions& operator=(const Conditions&) = delete;

private:
    eAs _as;
    uid_t _saved = 0;
    // Holds the one limit the case changed, of files or of file size, as it was before; the other
    // cases leave it unused.
    rlimit _limit{};
    std::vector<int> _taken;
    void (*_xfsz)(int) = SIG_DFL;
};

class HostileDataFolder : public testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileDataFolder, ThePlayerSeesWhatHappenedAndNothingOutsideTheDataFolderChanges) {
    const HostileCase& c = GetParam();
    // Only root may take on the effective user id of an unrelated user.
    if (c.as == eAs::OtherUser && ::geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
#ifdef BRINVALE_SANITIZED
    // UBSan checks a dynamic type through a pipe it opens; without a free descriptor it reports a type fault
    // that is not there.
    if (c.as == eAs::NoFreeFiles) GTEST_SKIP() << "the sanitizers need free file descriptors of their own";
#endif
    testkit::TempDir data, outside;
    const Folders folders{data.Path(), outside.Path()};
    Write(folders.Victim(), kVictimBytes);
    WriteSave(outside.Path() / "someone-elses-save", 20);
    c.plant(folders);
    // Recorded after the plant, so that only what happens from the game's start onwards counts as
    // a change.
    const auto outsideBefore = Contents(folders.outside);
    const fs::path save = folders.data / "user";
    // A linked save counts as present even if its target is missing, and is recorded as the link:
    // for SaveLinkedToDevZero the value is "link to /dev/zero".
    const auto saveBefore = fs::exists(fs::symlink_status(save)) ? Contents(folders.data)["user"] : "";

    chaintest::Chain chain(folders.data);
    // The lines appear while the game starts, so they are announced before Start.
    for (const std::string& error : c.errors) chain.h.ExpectError(error);
    {
        // The chain is built before this and inspected after it. With every descriptor taken,
        // Contents could not open a file for the checks.
        Conditions conditions(c.as, folders);
        chain.Start();
        chain.h.Step(30);
    }

    const nlohmann::json panel = chain.SnapshotFields("AssetErrorPanelBehaviour");
    if (c.seen == eSeen::Plays) {
        EXPECT_EQ(chain.FlowName(), "FlowInGame");
        EXPECT_TRUE(chain.Manager().CurrentLoadedSceneName().has_value()) << "the level is on the screen";
        EXPECT_EQ(panel["shown"], false) << panel["text"];
    } else {
        EXPECT_FALSE(chain.Manager().CurrentLoadedSceneName().has_value());
        EXPECT_EQ(panel["shown"], true);
        std::string text = panel["text"];
        // The panel's text may break a phrase across lines, and the search must still find it.
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        EXPECT_EQ(chain.LogCount("[SAVE_JSON]"), 0) << "nothing is written over a save that could not be read";
        EXPECT_EQ(Contents(folders.data)["user"], saveBefore) << "the save is left as it was";
        // This is the name a damaged save is kept under in the cases that play. A save that could
        // not be read at all must not be moved there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folders.data / "user.unreadable")));
    }
    if (c.check) c.check(folders, chain);
    EXPECT_EQ(Contents(folders.outside), outsideBefore) << "nothing outside the data folder changed";
}

namespace {

void Link(const fs::path& target, const fs::path& link) { fs::create_symlink(target, link); }
// A failed ASSERT leaves only this function, not the test. A plain blocking open for reading would
// wait here for a writer that never comes.
void Fifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }

const std::string kStops = "[FlowBootApplication] The save file cannot be read";

// The table draws a line between two kinds of trouble. A save that is no regular file, or cannot
// be opened, stops the boot. A save that is read but proves damaged or oversized is set aside, and
// play goes on, as it does with trouble in the other files.
std::vector<HostileCase> Cases() {
    const auto user = [](const Folders& f) { return f.data / "user"; };
    return {
        {"SaveLinkedToAFileOutside",
         [&](const Folders& f) { Link(f.Victim(), user(f)); },
         eAs::Tester,
         eSeen::StopsWithMessage,
         {kStops},
         "is a link",
         nullptr},
        {"SaveLinkedToAnotherSaveOutside",
         [&](const Folders& f) { Link(f.outside / "someone-elses-save", user(f)); },
         eAs::Tester,
         eSeen::StopsWithMessage,
         {kStops},
         "is a link",
         nullptr},
        {"SaveLinkedToDevZero",
         [&](const Folders& f) { Link("/dev/zero", user(f)); },
         eAs::Tester,
         eSeen::StopsWithMessage,
         {kStops},
         "is a link",
         nullptr},
        {"SaveIsAFifo",
         [&](const Folders& f) { Fifo(user(f)); },
         eAs::Tester,
         eSeen::StopsWithMessage,
         {kStops},
         "is a FIFO, not a file",
         nullptr},
        {"SaveIsAFolder",
         [&](const Folders& f) {
             fs::create_directory(user(f));
             // With a file inside, the folder cannot be taken away by a plain remove.
             Write(user(f) / "inside", "kept");
         },
         eAs::Tester,
         eSeen::StopsWithMessage,
         {kStops},
         "is a folder, not a file",
         nullptr},
        {"SaveIsADevice",
         [&](const Folders& f) {
             // The node of /dev/null where root may make one; a link to it where not.
             if (::mknod(user(f).c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) Link("/dev/null", user(f));
         },
         eAs::Tester,
         eSeen::StopsWithMessage,
         {kStops},
         "not a file",
         nullptr},
        {"SaveOfAnotherUser",
         [&](const Folders& f) {
             WriteSave(user(f), 11);
             // The save stays the tester's and is closed to others, while the folder goes to the
             // other user. That user could therefore rename or replace the save but not read it,
             // which gives weight to the check that it is left alone.
             fs::permissions(user(f), fs::perms::owner_read | fs::perms::owner_write);
             ::chown(f.data.c_str(), kNobody, kNobody);
         },
         eAs::OtherUser,
         eSeen::StopsWithMessage,
         {kStops},
         "Permission denied",
         nullptr},
        {"NoFileDescriptorLeft",
         [&](const Folders& f) { WriteSave(user(f), 11); },
         eAs::NoFreeFiles,
         eSeen::StopsWithMessage,
         {kStops, "[DeviceId]", "[Analytics]", "[Resources]", "[AdMediationSettings]", "[AttributionSettings]",
          "[Preferences]"},
         "Too many open files",
         nullptr},
        {"SaveFarTooLarge",
         [&](const Folders& f) { Write(user(f), std::string(3 << 20, 'x')); },
         eAs::Tester,
         eSeen::Plays,
         {"[SAVE_LOAD]"},
         "",
         [](const Folders& f, chaintest::Chain&) {
             EXPECT_EQ(fs::file_size(f.data / "user.unreadable"), 3u << 20) << "kept, not lost";
         }},
        {"DamagedSaveBesideASoundBackup",
         [&](const Folders& f) {
             // The sound copy is under the backup's name and the damaged bytes under the save's.
             // The game must go on from the backup, keep the damaged bytes and end with a sound
             // save again.
             WriteSave(f.data / "user.tmp.bak", 11);
             Write(user(f), std::string(64, '\x5A'));
         },
         eAs::Tester,
         eSeen::Plays,
         {"[SAVE_LOAD]"},
         "",
         [](const Folders& f, chaintest::Chain& chain) {
             EXPECT_EQ(chain.Manager().UserData()->GameLv(), 11) << "the level-12 player goes on";
             EXPECT_EQ(testkit::ReadFile(f.data / "user.unreadable"), std::string(64, '\x5A'));
             EXPECT_EQ(chain.SavedPlayer()["state"]["gameLevel"], 11);
         }},
        {"SecondDamagedSave",
         [&](const Folders& f) {
             // The name for a damaged save is already taken, so the new one must go to
             // "user.unreadable.2" without replacing the first.
             Write(f.data / "user.unreadable", "the first damaged save");
             Write(user(f), std::string(64, '\x6B'));
         },
         eAs::Tester,
         eSeen::Plays,
         {"[SAVE_LOAD]"},
         "",
         [](const Folders& f, chaintest::Chain&) {
             EXPECT_EQ(testkit::ReadFile(f.data / "user.unreadable"), "the first damaged save");
             EXPECT_EQ(testkit::ReadFile(f.data / "user.unreadable.2"), std::string(64, '\x6B'));
         }},
        {"SaveTemporariesLinkedToAFileOutside",
         [&](const Folders& f) {
             // Opening either name for writing in the ordinary way would follow the link and
             // overwrite the victim. No error line is expected, so saving has to get past both
             // names.
             Link(f.Victim(), f.data / "user.tmp");
             Link(f.Victim(), f.data / "user.tmp.AAAAAA");
         },
         eAs::Tester,
         eSeen::Plays,
         {},
         "",
         nullptr},
        {"DeviceIdLinkedToAFileOutside",
         [&](const Folders& f) { Link(f.Victim(), f.data / "device-id"); },
         eAs::Tester,
         eSeen::Plays,
         {"[DeviceId]"},
         "",
         nullptr},
        {"DeviceIdTemporaryLinkedToAFileOutside",
         [&](const Folders& f) { Link(f.Victim(), f.data / "device-id.tmp"); },
         eAs::Tester,
         eSeen::Plays,
         {},
         "",
         nullptr},
        {"PreferencesLinkedToAFileOutside",
         [&](const Folders& f) { Link(f.Victim(), f.data / "prefs.json"); },
         eAs::Tester,
         eSeen::Plays,
         {"[Preferences]"},
         "",
         nullptr},
        {"PreferencesTemporaryLinkedToAFileOutside",
         [&](const Folders& f) { Link(f.Victim(), f.data / "prefs.json.tmp"); },
         eAs::Tester,
         eSeen::Plays,
         {},
         "",
         nullptr},
        {"PreferencesAFifo",
         [&](const Folders& f) { Fifo(f.data / "prefs.json"); },
         eAs::Tester,
         eSeen::Plays,
         {"[Preferences]"},
         "",
         nullptr},
        {"EventLogLinkedToAFileOutside",
         [&](const Folders& f) { Link(f.Victim(), f.data / "analytics.jsonl"); },
         eAs::Tester,
         eSeen::Plays,
         {"[Analytics]"},
         "",
         nullptr},
        {"EventLogAFifo",
         [&](const Folders& f) { Fifo(f.data / "analytics.jsonl"); },
         eAs::Tester,
         eSeen::Plays,
         {"[Analytics]"},
         "",
         nullptr},
        {"ReadOnlyFolder",
         [&](const Folders& f) {
             WriteSave(user(f), 3);
             // The other user may list and enter the folder but not create, rename or delete in
             // it.
             fs::permissions(f.data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
             // The save itself is open to everyone, so it loads at level 3, and what fails is
             // making new files beside it.
             fs::permissions(user(f), fs::perms::all);
         },
         eAs::OtherUser,
         eSeen::Plays,
         {"[SAVE_ERROR]", "[DeviceId]", "[Analytics]", "[Preferences]"},
         "",
         [](const Folders& f, chaintest::Chain& chain) {
             EXPECT_EQ(chain.Manager().UserData()->GameLv(), 3);
             EXPECT_EQ(testkit::CountTemporaries(f.data / "user"), 0);
         }},
        {"FullDisk",
         [&](const Folders& f) { WriteSave(user(f), 3); },
         eAs::FullDisk,
         eSeen::Plays,
         {"[SAVE_ERROR]", "[Preferences]"},
         "",
         [](const Folders& f, chaintest::Chain& chain) {
             EXPECT_EQ(chain.Manager().UserData()->GameLv(), 3);
             for (const char* name : {"user", "device-id", "prefs.json"})
                 EXPECT_EQ(testkit::CountTemporaries(f.data / name), 0) << "no partial copy of " << name << " is left";
             // The plant wrote this save in full before the size limit applied, so a failed save
             // that had touched it would show here.
             EXPECT_EQ(chain.SavedPlayer()["state"]["gameLevel"], 3) << "the save on disk is as it was";
         }},
    };
}

// The case's name becomes the end of the test's name, so it must be unique in the table and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDataFolder, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& c) { return std::string(c.param.name); });

}  // namespace
