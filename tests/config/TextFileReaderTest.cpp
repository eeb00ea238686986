/*
 * Loads files of known bytes, and paths that lead nowhere, through TextFileReader and checks the
 * three things a load leaves behind: an error code, a kept exception and the decoded UTF-16 text.
 * Each test gets its own temporary folder and a fresh reader from the shared fixture, writes its
 * files there and then calls Load. The tables cover good encodings, unusable paths and undecodable
 * bytes, while the single tests cover missing files, permissions and the order of loads. Code,
 * exception and text do not change together: a failure leaves the last good text in place, and a
 * later success leaves the last exception in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "common/DefineErrorCode.h"
#include "config/TextFileReader.h"
#include "tests/config/ConfigTestData.h"
#include "tests/testkit/Harness.h"
#include "tests/testkit/Printing.h"

namespace {

using std::string_literals::operator""s;

// The stream is a temporary that is closed at the end of the statement, so the bytes are on disk
// before the next Load. Inserting a std::string writes its full length, NUL bytes included, which
// the UTF-16 and UTF-32 cases need.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gets at the text of a stored exception by throwing it again, the only standard way to look
// inside an exception_ptr. The pointer must not be null, as rethrowing null is undefined, so tests
// assert on it first where null is a likely failure.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// googletest builds a new fixture for each test, so no test sees a text or error left by another
// one, and a reader that has loaded nothing yet holds no text at all.
class TextFileReaderTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (_dir.Path() / name).string(); }
    testkit::TempDir _dir;
    TextFileReader reader;
};

// One file content and the text it must decode to. The bytes are a std::string because many of
// them contain NUL, where a plain C string would end early.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// googletest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of the case type.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.bytes); }

class TextFileReaderEncodings : public TextFileReaderTest, public testing::WithParamInterface<EncodingCase> {};

// The text is compared as an optional: an empty file must give an empty string, which is not equal
// to having no result. The Empty and Utf8MarkOnly cases depend on that difference.
TEST_P(TextFileReaderEncodings, DecodesByTheByteOrderMarkAndDropsIt) {
    Write(PathOf("text.tsv"), GetParam().bytes);
    ASSERT_TRUE(reader.Load(PathOf("text.tsv"))) << MessageOf(reader.ExceptionResult());
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::NoError);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.StringResult(), GetParam().text);
}

// The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one
// has to be recognised first. Its second unit, 88 F9 01 00, is U+1F988; less 0x10000 that leaves
// 0xF988, whose upper ten bits 0x3E give D83E and lower ten bits 0x188 give DD88. Literals are
// split where a following letter or digit would be taken into the hex escape, and the s suffix
// keeps embedded NUL bytes.
INSTANTIATE_TEST_SUITE_P(Files, TextFileReaderEncodings,
                         testing::Values(EncodingCase{"Empty", "", u""},
                                         EncodingCase{"Utf8WithoutMark",
                                                      "A1\t\xE3\x80\x80"
                                                      "B2\r\n",
                                                      u"A1\t\u3000B2\r\n"},
                                         EncodingCase{"Utf8Mark",
                                                      "\xEF\xBB\xBF"
                                                      "A1",
                                                      u"A1"},
                                         EncodingCase{"Utf8MarkOnly", "\xEF\xBB\xBF", u""},
                                         EncodingCase{"Utf16LittleEndian",
                                                      "\xFF\xFE"
                                                      "A\0"
                                                      "\x00\x30"s,
                                                      u"A\u3000"},
                                         EncodingCase{"Utf16BigEndian",
                                                      "\xFE\xFF"
                                                      "\0A"
                                                      "\x30\x00"s,
                                                      u"A\u3000"},
                                         EncodingCase{"Utf16SurrogatePair",
                                                      "\xFF\xFE"
                                                      "\x3E\xD8\x88\xDD"s,
                                                      std::u16string{char16_t(0xD83E), char16_t(0xDD88)}},
                                         EncodingCase{"Utf32LittleEndian",
                                                      "\xFF\xFE\0\0"
                                                      "A\0\0\0"
                                                      "\x88\xF9\x01\0"s,
                                                      std::u16string{u'A', char16_t(0xD83E), char16_t(0xDD88)}},
                                         EncodingCase{"Utf32BigEndian",
                                                      "\0\0\xFE\xFF"
                                                      "\0\0\0A"s,
                                                      u"A"}),
                         configtest::CaseName());

// A missing file is an ordinary outcome with its own code: no exception is stored, and since
// nothing was loaded before, the text is nullopt and not an empty string.
TEST_F(TextFileReaderTest, MissingFileIsTargetNotFoundAndTheStepDoesNotRun) {
    EXPECT_FALSE(reader.Load(PathOf("absent.txt")));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::TargetNotFound);
    EXPECT_TRUE(reader.HasError());
    EXPECT_EQ(reader.ExceptionResult(), nullptr);
    EXPECT_EQ(reader.StringResult(), std::nullopt);
}

// The path exists here, so existence alone is not enough for Load: what it finds must be a file.
TEST_F(TextFileReaderTest, DirectoryIsNotAFile) {
    std::filesystem::create_directory(PathOf("folder"));
    EXPECT_FALSE(reader.Load(PathOf("folder")));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::TargetNotFound);
}

// The system reports a different error for a path that goes through a regular file than for an
// absent name, yet both have to end as TargetNotFound without an exception.
TEST_F(TextFileReaderTest, APathThroughAFileFindsNothing) {
    Write(PathOf("plain.txt"), "x");
    EXPECT_FALSE(reader.Load(PathOf("plain.txt") + "/inside.txt"));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::TargetNotFound);
    EXPECT_EQ(reader.ExceptionResult(), nullptr);
}

// The path is made by a function because the temporary folder does not exist until the fixture is
// built, long after the table of cases is. Lambdas without captures convert to this pointer type.
struct BadPathCase {
    const char* name;
    // The path, given the test's folder.
    std::string (*path)(const std::filesystem::path& dir);
    // A part of the expected message, which tells a path refused as malformed from one the system
    // could not resolve.
    const char* fragment;
};

void PrintTo(const BadPathCase& c, std::ostream* os) { *os << c.name; }

class TextFileReaderBadPath : public TextFileReaderTest, public testing::WithParamInterface<BadPathCase> {};

// A path that cannot be used is the load's error, kept for the caller, never "not found".
TEST_P(TextFileReaderBadPath, IsExceptionDetectWithTheErrorKept) {
    // A good load comes first so that there is a text to keep; without it the last check could not
    // tell a kept result from one that was never set.
    Write(PathOf("good.txt"), "kept");
    ASSERT_TRUE(reader.Load(PathOf("good.txt")));
    // The first argument is the target and the second the link, so loop-a points to loop-b and
    // back again. The relative targets resolve within the links' own folder, and following either
    // one never reaches a file.
    std::filesystem::create_symlink("loop-b", _dir.Path() / "loop-a");
    std::filesystem::create_symlink("loop-a", _dir.Path() / "loop-b");
    EXPECT_FALSE(reader.Load(GetParam().path(_dir.Path())));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::ExceptionDetect);
    ASSERT_NE(reader.ExceptionResult(), nullptr);
    EXPECT_NE(MessageOf(reader.ExceptionResult()).find(GetParam().fragment), std::string::npos)
        << MessageOf(reader.ExceptionResult());
    EXPECT_EQ(reader.StringResult(), u"kept");
}

// The s suffix on the NUL case keeps the byte and what follows it in the path. The name of 300
// characters is over the 255 bytes that common Linux file systems allow for one path component, so
// the system itself refuses it.
INSTANTIATE_TEST_SUITE_P(
    Paths, TextFileReaderBadPath,
    testing::Values(BadPathCase{"Empty", [](const std::filesystem::path&) { return std::string(); }, "malformed path"},
                    // Read up to the NUL byte, this would be good.txt.
                    BadPathCase{"WithANulByte",
                                [](const std::filesystem::path& d) { return (d / "good.txt").string() + "\0.bak"s; },
                                "malformed path"},
                    BadPathCase{"NameTooLong",
                                [](const std::filesystem::path& d) { return (d / std::string(300, 'n')).string(); },
                                "cannot reach the file"},
                    BadPathCase{"LoopOfLinks", [](const std::filesystem::path& d) { return (d / "loop-a").string(); },
                                "cannot reach the file"}),
    configtest::CaseName());

// Without search permission on the folder the system cannot even tell whether the file exists, so
// the result must be an error and not TargetNotFound.
TEST_F(TextFileReaderTest, AFileInAFolderThatMayNotBeEnteredIsExceptionDetect) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold back the superuser";
    std::filesystem::create_directory(PathOf("locked"));
    Write(PathOf("locked/text.txt"), "secret");
    std::filesystem::permissions(PathOf("locked"), std::filesystem::perms::none);
    EXPECT_FALSE(reader.Load(PathOf("locked/text.txt")));
    // Access is given back right after the load, since the contents of a locked folder cannot be
    // deleted when the temporary folder is cleared away.
    std::filesystem::permissions(PathOf("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::ExceptionDetect);
    EXPECT_NE(MessageOf(reader.ExceptionResult()).find("cannot reach the file"), std::string::npos);
}

// Bytes that can be read but not decoded, with the part of the message that names the fault and,
// for most encodings, its position.
struct UnreadableCase {
    const char* name;
    std::string bytes;
    const char* fragment;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name << ": " << testkit::Quoted(c.bytes); }

class TextFileReaderUnreadable : public TextFileReaderTest, public testing::WithParamInterface<UnreadableCase> {};

// Decoding has to succeed as a whole before the stored text is replaced; a reader that wrote into
// its result while decoding would lose "kept" here.
TEST_P(TextFileReaderUnreadable, KeepsTheErrorAndTheLastGoodText) {
    Write(PathOf("good.txt"), "kept");
    ASSERT_TRUE(reader.Load(PathOf("good.txt")));
    Write(PathOf("bad.txt"), GetParam().bytes);
    EXPECT_FALSE(reader.Load(PathOf("bad.txt")));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::ExceptionDetect);
    ASSERT_NE(reader.ExceptionResult(), nullptr);
    EXPECT_NE(MessageOf(reader.ExceptionResult()).find(GetParam().fragment), std::string::npos)
        << MessageOf(reader.ExceptionResult());
    EXPECT_EQ(reader.StringResult(), u"kept");
}

// UTF-8 positions count from the start of the file, mark included: FF after the three mark bytes
// is at byte 3. UTF-16 positions count from after the mark: in the big-endian case the surrogate
// is the file's fifth byte, but less the two mark bytes and the two of the A it is reported at
// byte 2. The UTF-32 unit 00 11 00 00 is 0x110000, one past the largest code point.
INSTANTIATE_TEST_SUITE_P(Files, TextFileReaderUnreadable,
                         testing::Values(UnreadableCase{"MalformedUtf8", "A1\t\xC3(", "malformed UTF-8 at byte 3"},
                                         UnreadableCase{"MalformedUtf8AfterMark", "\xEF\xBB\xBF\xFF", "at byte 3"},
                                         UnreadableCase{"OddUtf16",
                                                        "\xFF\xFE"
                                                        "A",
                                                        "odd number of bytes"},
                                         UnreadableCase{"LoneUtf16HighSurrogate",
                                                        "\xFF\xFE"
                                                        "\x3E\xD8"
                                                        "A\0"s,
                                                        "unpaired UTF-16 surrogate at byte 0"},
                                         UnreadableCase{"LoneUtf16LowSurrogate",
                                                        "\xFE\xFF"
                                                        "\0A"
                                                        "\xDD\x88"s,
                                                        "unpaired UTF-16 surrogate at byte 2"},
                                         UnreadableCase{"BadUtf32",
                                                        "\0\0\xFE\xFF"
                                                        "\0\x11\0\0"s,
                                                        "invalid UTF-32"}),
                         configtest::CaseName());

// Opening works, reading fails: the start of a process's own memory is never mapped.
TEST_F(TextFileReaderTest, FileThatCannotBeReadIsExceptionDetect) {
    EXPECT_FALSE(reader.Load("/proc/self/mem"));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::ExceptionDetect);
    // The wording differs from "cannot reach the file" above, which shows that the path was
    // resolved and the failure came from the read itself. The test needs Linux's /proc.
    EXPECT_NE(MessageOf(reader.ExceptionResult()).find("cannot read"), std::string::npos);
}

// ExceptionResult on its own says nothing about the latest load, as it may stem from an earlier
// one. Callers have to look at the error code first.
TEST_F(TextFileReaderTest, SuccessAfterFailureClearsTheCodeButKeepsTheOldError) {
    Write(PathOf("bad.txt"), "\xC3");
    ASSERT_FALSE(reader.Load(PathOf("bad.txt")));
    // Two exception_ptr values are equal when they refer to the same exception object, so the
    // later comparisons prove that the old error was kept and not replaced by a similar one.
    const std::exception_ptr error = reader.ExceptionResult();
    Write(PathOf("good.txt"), "A1");
    EXPECT_TRUE(reader.Load(PathOf("good.txt")));
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.ExceptionResult(), error);
    // A file that is not found changes the code alone: both the old exception and the last good
    // text outlive it.
    EXPECT_FALSE(reader.Load(PathOf("absent.txt")));
    EXPECT_EQ(reader.ErrorCode(), Define::ErrorCode::TargetNotFound);
    EXPECT_EQ(reader.ExceptionResult(), error);
    EXPECT_EQ(reader.StringResult(), u"A1");
}

// Calls go through references to the interfaces, as a caller that knows just those would make
// them. Switching debug output on has no effect, and DebugLog has merely to return. The literal 0
// fixes the number an unused reader reports to callers that compare plain integers.
TEST_F(TextFileReaderTest, DebugOutputStaysOffThroughTheInterfaces) {
    IDebugLogOutput& debug = reader;
    EXPECT_FALSE(debug.OutputDebugLog());
    debug.SetOutputDebugLog(true);
    EXPECT_FALSE(debug.OutputDebugLog());
    debug.DebugLog("nothing is written");
    const IErrorResultBinder& errors = reader;
    EXPECT_EQ(errors.ErrorCode(), 0);
    EXPECT_FALSE(errors.HasError());
    const IStringResultBinder& text = reader;
    EXPECT_EQ(text.StringResult(), std::nullopt);
}

}  // namespace
