/*
 * Pins down the save file's format by setting the game's reader and writer against a separate
 * codec in independent::. Some tests encrypt a hand-made document, put it at SavePath() and let
 * the save manager load it; others let BootPlayer() save and decrypt the result without the game.
 * The two parameterized suites feed in bad files, one with bad content under the right password,
 * the other with damaged bytes of a real save. In both, the load must give no player and leave the
 * rejected bytes in user.unreadable.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/userdata/IndependentSaveCodec.h"
#include "tests/userdata/SaveManagerFixture.h"

namespace {

using SaveFormat = SaveManagerFixture;

// What a new player serialises to, character for character. Tests compare whole documents with it,
// so a change in member order or in a default value shows up here.
const std::string FreshPlayerJson =
    R"({"state":{"name":"YOU","token":0,"gameLevel":0,"gameStage":0,"playerRank":0,"exp":0,"migrationVer":0,"tryLevelCount":0}})";

// The plaintext of a save file on disk, read without any game code.
std::string DecryptIndependently(const std::filesystem::path& path, const std::string& password) {
    const auto plaintext = independent::DecryptSaveFile(SaveManagerFixture::ReadBytes(path), password);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. On failure the
    // empty string goes back to the caller, and its own comparison fails too.
    EXPECT_TRUE(plaintext.has_value()) << path;
    return plaintext.value_or("");
}

}  // namespace

TEST_F(SaveFormat, FileFromAnIndependentWriterLoads) {
    // After C++ unescaping, the name holds JSON escapes for the quotes and the backslash, but a
    // bare slash and raw curly quotes. The hat object is not among the members the game writes,
    // and a load must tolerate it.
    const std::string player =
        "{\"state\":{\"name\":\"Ann \\\"the\\\" 1/2 \u201Cbest\u201D\\\\\",\"token\":12,\"gameLevel\":3,"
        "\"tryLevelCount\":2,\"hat\":{\"colour\":\"red\"}}}";
    WriteBytes(SavePath(),
               independent::EncryptSaveFile(
                   independent::Document(player, {"\"other\" : {\n\t\t\"__type\" : \"int\",\n\t\t\"value\" : 5\n\t}"}),
                   Password()));
    const auto user = Load();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->state.name, "Ann \"the\" 1/2 \u201Cbest\u201D\\");
    EXPECT_EQ(user->Token(), 12);
    EXPECT_EQ(user->GameLv(), 3);
    EXPECT_EQ(user->GetLevelTryNum(), 2);
    // The document has no gameStage or exp, so these zeros are the defaults for absent members.
    EXPECT_EQ(user->GameStage(), 0);
    EXPECT_EQ(user->Exp(), 0);
}

TEST_F(SaveFormat, WrittenFileIsTheExactDocumentUnderTheDerivedKey) {
    BootPlayer();
    // The layout is spelled out instead of built with independent::Document, so tabs and spacing
    // are checked literally. The player is a JSON text stored as a string value, hence the Quote.
    EXPECT_EQ(DecryptIndependently(SavePath(), Password()),
              "{\n\t\"json\" : {\n\t\t\"__type\" : \"string\",\n\t\t\"value\" : " +
                  independent::Quote(FreshPlayerJson) + "\n\t}\n}");
    EXPECT_TRUE(world->GetLog().Contains("[SAVE_JSON]" + FreshPlayerJson));
}

TEST_F(SaveFormat, TwoWritesShareNoBlockYetHoldTheSameDocument) {
    BootPlayer();
    const std::string first = ReadBytes(SavePath());
    // Nothing has changed since the boot's save, yet a flush writes the file again.
    manager->FlushAllBuffer();
    const std::string second = ReadBytes(SavePath());
    // The loop uses offsets of the first file in the second, so the sizes must match; a whole
    // number of blocks means no short tail is compared.
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size() % 16, 0u);
    // A fresh vector every time: every 16-byte block, vector included, differs.
    for (size_t block = 0; block < first.size(); block += 16)
        EXPECT_NE(first.substr(block, 16), second.substr(block, 16)) << "block at " << block;
    EXPECT_EQ(independent::DecryptSaveFile(first, Password()), independent::DecryptSaveFile(second, Password()));
}

// The old order is before, json, after; the rewritten file has json, before, after.
TEST_F(SaveFormat, OtherMembersAreCarriedOverInTheirOldOrderAfterThePlayer) {
    // The slash is escaped in this value and must come back still escaped, so the member has to be
    // carried over as text.
    const std::string before = "\"before\" : {\n\t\t\"__type\" : \"string\",\n\t\t\"value\" : \"b\\/1\"\n\t}";
    const std::string after =
        "\"after\" : {\n\t\t\"__type\" : \"int[]\",\n\t\t\"value\" : [\n\t\t\t1,\n\t\t\t2\n\t\t]\n\t}";
    WriteBytes(SavePath(), independent::EncryptSaveFile("{\n\t" + before +
                                                            ",\n\t\"json\" : {\n\t\t\"__type\" : "
                                                            "\"string\",\n\t\t\"value\" : \"{}\"\n\t},\n\t" +
                                                            after + "\n}",
                                                        Password()));
    BootPlayer();
    EXPECT_EQ(DecryptIndependently(SavePath(), Password()), independent::Document(FreshPlayerJson, {before, after}));
}

TEST_F(SaveFormat, UnusablePlayerIsKeptAsideAndTheFilesOtherMembersStay) {
    const std::string other = "\"other\" : {\n\t\t\"__type\" : \"int\",\n\t\t\"value\" : 5\n\t}";
    // The outer document is sound and only the player inside is bad, since state is a number. That
    // is why the other member can be kept in the new file while the whole old file is also set
    // aside.
    const std::string bytes = independent::EncryptSaveFile(independent::Document("{\"state\":7}", {other}), Password());
    WriteBytes(SavePath(), bytes);
    ExpectError("[SAVE_LOAD] The save file " + SavePath().string() + " holds malformed player data");
    EXPECT_EQ(BootPlayer()->Token(), 0);
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable"), bytes);
    EXPECT_EQ(DecryptIndependently(SavePath(), Password()), independent::Document(FreshPlayerJson, {other}));
}

TEST_F(SaveFormat, FileWithAnotherPasswordLoadsAsNoneAndIsKept) {
    const std::string foreign = independent::EncryptSaveFile(independent::Document(FreshPlayerJson), "another build");
    WriteBytes(SavePath(), foreign);
    ExpectError("is damaged or was written with another password");
    EXPECT_EQ(Load(), nullptr);
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable"), foreign);
}

namespace {

// One bad plaintext. It is encrypted with the right password, so only its content can make the
// load fail.
struct UnusableCase {
    const char* name;
    std::string plaintext;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableSave : public SaveManagerFixture, public ::testing::WithParamInterface<UnusableCase> {};

}  // namespace

// Whatever a file holds, an unusable one loads as none, is kept aside byte for byte, and the next save works.
TEST_P(UnusableSave, LoadsAsNoneIsSetAsideAndTheNextSaveReplacesIt) {
    const std::string bytes = independent::EncryptSaveFile(GetParam().plaintext, Password());
    WriteBytes(SavePath(), bytes);
    ExpectError("[SAVE_LOAD] The save file " + SavePath().string());
    EXPECT_EQ(Load(), nullptr);
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable"), bytes);
    auto user = BootPlayer();
    EXPECT_EQ(user->Token(), 0);
    // Differs from a new player's 0, so reading 5 back proves that this later flush reached the
    // disk.
    user->SetToken(5);
    manager->FlushAllBuffer();
    EXPECT_EQ(LoadedToken(), 5);
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable"), bytes);
}

// The cases break the outer document, the json entry or the player text inside it. In
// PlayerLateMemberOfWrongType the token 9 is valid and comes before the bad exp, so a half-filled
// player must not be returned. In PlayerLevelOutOfRange, 4294967296 is 2^32, which would wrap to 0
// if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Contents, UnusableSave,
    ::testing::Values(
        UnusableCase{"TrailingGarbage", independent::Document(FreshPlayerJson) + "x"},
        UnusableCase{"InvalidUtf8", independent::Document("{\"state\":{\"name\":\"\xFF\"}}")},
        UnusableCase{"WrongType", "{\n\t\"json\" : {\n\t\t\"__type\" : \"int\",\n\t\t\"value\" : \"{}\"\n\t}\n}"},
        UnusableCase{"ValueNotAString", "{\n\t\"json\" : {\n\t\t\"__type\" : \"string\",\n\t\t\"value\" : 5\n\t}\n}"},
        UnusableCase{"NoPlayerEntry", "{\n\t\"other\" : 1\n}"}, UnusableCase{"EmptyPlayer", independent::Document("")},
        UnusableCase{"PlayerTrailingGarbage", independent::Document(FreshPlayerJson + "}")},
        UnusableCase{"PlayerLateMemberOfWrongType", independent::Document(R"({"state":{"token":9,"exp":"lots"}})")},
        UnusableCase{"PlayerStateNotAnObject", independent::Document(R"({"state":"YOU"})")},
        UnusableCase{"PlayerLevelOutOfRange", independent::Document(R"({"state":{"gameLevel":4294967296}})")},
        UnusableCase{"NotADocument", "json"}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

namespace {

struct DamageCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    std::string (*damage)(const std::string& bytes);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedSave : public SaveManagerFixture, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(DamagedSave, LoadsAsNoneIsSetAsideAndTheNextSaveReplacesIt) {
    // The token 3 is on disk before the damage, so the 0 expected later can only come from a new
    // player.
    BootPlayer()->SetToken(3);
    manager->FlushAllBuffer();
    const std::string damaged = GetParam().damage(ReadBytes(SavePath()));
    WriteBytes(SavePath(), damaged);
    Boot();
    ExpectError("[SAVE_LOAD] The save file " + SavePath().string());
    EXPECT_EQ(Load(), nullptr);
    auto user = BootPlayer();
    EXPECT_EQ(user->Token(), 0);
    EXPECT_EQ(LoadedToken(), 0);
    EXPECT_EQ(ReadBytes(dir.Path() / "user.unreadable"), damaged);
}

// Saves are whole 16-byte blocks, so cutting 5 bytes leaves a remainder of 11, which the length
// alone gives away. Cutting 16 keeps a valid length, and the fault must be noticed after
// decryption.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedSave,
    ::testing::Values(DamageCase{"TruncatedMidBlock", [](const std::string& b) { return b.substr(0, b.size() - 5); }},
                      DamageCase{"TruncatedByABlock", [](const std::string& b) { return b.substr(0, b.size() - 16); }},
                      DamageCase{"VectorOnly", [](const std::string& b) { return b.substr(0, 16); }},
                      DamageCase{"Empty", [](const std::string&) { return std::string(); }},
                      // Flips the first character of the document ("{").
                      DamageCase{"BitFlippedInTheVector",
                                 [](const std::string& bytes) {
                                     std::string b = bytes;
                                     // The same bit flips in the first plaintext byte: 0x7B, the
                                     // brace, becomes 0x7A, a z. The padding is untouched, so the
                                     // parser has to reject this one.
                                     b[0] = static_cast<char>(b[0] ^ 0x01);
                                     return b;
                                 }},
                      // Flips a bit of the padding length in the last block.
                      DamageCase{"BitFlippedBeforeThePadding",
                                 [](const std::string& bytes) {
                                     std::string b = bytes;
                                     // Index size - 17 is the last byte of the block before the
                                     // last; in a 64-byte file it is byte 47. A padding length of
                                     // 4 would become 36, more than a 16-byte block can hold.
                                     b[b.size() - 17] = static_cast<char>(b[b.size() - 17] ^ 0x20);
                                     return b;
                                 }}),
    [](const auto& caseInfo) { return caseInfo.param.name; });
