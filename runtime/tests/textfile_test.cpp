/*
 * Checks fixed-width text records against real files in a temporary folder. Tests write through a
 * TextFile and compare the raw bytes, or plant raw bytes and read them back as lines. Setting a
 * name only picks the path; the tests create the file where none exists, then open it before
 * reading or writing. Failures come back as a false result with the reason in rt::error_code(), so
 * that code is checked right after the failing call. Records are UTF-8 in memory and one byte per
 * character on disk, which is why widths and file sizes can be compared directly.
 */
#include "runtime/textfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

using rt::Clip;
using rt::TextFile;

namespace {

class TextFileTest : public ::testing::Test {
  protected:
    // Trace output goes into the test's own folder, so a test can assert on exactly the lines it
    // caused, including that there are none.
    void SetUp() override {
        rt::set_trace_path(dir_.file("trace.txt"));
        path_ = dir_.file("plano.txt");
    }
    // Runs before dir_ is destroyed, so the trace setting does not keep naming a file in a
    // finished test's folder.
    void TearDown() override { rt::set_trace_path(""); }

    // Binary mode keeps CR and LF exactly as given. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before a test opens it.
    void write_raw(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string raw() const { return testkit::read_file(path_); }
    // A file of the declaration under the test's name, created and opened for writing.
    std::unique_ptr<TextFile> created(std::size_t width, Clip clip) {
        auto f = std::make_unique<TextFile>(width, clip);
        f->set_name(path_);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(f->create());
        EXPECT_TRUE(f->open());
        return f;
    }
    // Reads through a separate read-only file from the first line to the end; lines longer than
    // the width come back cut to it.
    std::vector<std::string> read_all(std::size_t width) {
        TextFile f(width, Clip::On);
        f.set_name(path_);
        EXPECT_TRUE(f.open(TextFile::Access::Read));
        std::vector<std::string> lines;
        std::string line;
        while (f.next(line)) lines.push_back(line);
        // A false result from next() also stands for failure, so the code is what proves the loop
        // stopped at the end of the file.
        EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
        return lines;
    }

    testkit::TempDir dir_;
    std::string path_;
};

TEST_F(TextFileTest, AppendsLinesEndedByCrLfClippedOrAtFullWidth) {
    {
        auto clipped = created(10, Clip::On);
        EXPECT_TRUE(clipped->append("01ABC     "));
        EXPECT_TRUE(clipped->append("0123456789XYZ"));  // cut to the width
        EXPECT_TRUE(clipped->append("   "));            // all blanks: an empty line
    }
    {
        TextFile full(10, Clip::Off);
        full.set_name(path_);
        ASSERT_TRUE(full.open());
        EXPECT_TRUE(full.append("02"));
        EXPECT_TRUE(full.append("02  X     "));
    }
    EXPECT_EQ(raw(), "01ABC\r\n0123456789\r\n\r\n02        \r\n02  X     \r\n");
    // Clipping applies to writing only: read with Clip::On, the two full-width lines still come
    // back with their trailing blanks.
    EXPECT_EQ((std::vector<std::string>{"01ABC", "0123456789", "", "02        ", "02  X     "}),
              read_all(10));
}

TEST_F(TextFileTest, AppendsAtTheEndOfWhatTheFileHoldsAtEachOpening) {
    auto f = created(10, Clip::On);
    EXPECT_TRUE(f->append("01A"));
    // Must close first, since an open writer keeps the other one out.
    f->close();
    {
        // Another writer between two openings of the first.
        TextFile other(10, Clip::On);
        other.set_name(path_);
        ASSERT_TRUE(other.open());
        EXPECT_TRUE(other.append("02B"));
    }
    // The end has to be found anew here: the file held 5 bytes when f closed and holds 10 now, so
    // appending at the remembered end would overwrite 02B.
    ASSERT_TRUE(f->open());
    std::string line;
    ASSERT_TRUE(f->next(line));
    EXPECT_TRUE(f->rewrite("01Z"));  // in place: the end does not move
    EXPECT_TRUE(f->append("03C"));
    EXPECT_TRUE(f->append("04D"));
    f->close();
    EXPECT_EQ(raw(), "01Z\r\n02B\r\n03C\r\n04D\r\n");
}

TEST_F(TextFileTest, ReadsLfAndCrLfAlikeAndNeverSplitsALongLine) {
    const std::string long_line = "02" + std::string(689, 'x') + "YZ";  // 693 characters
    // Only the one CR directly before an LF belongs to the line end, so "tres\r\r\n" yields
    // "tres\r", and the bare LF after "dos\n" yields an empty line.
    write_raw("uno\r\n" + long_line + "\r\ndos\n\ntres\r\r\ncuatro");
    const auto lines = read_all(512);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "uno");
    EXPECT_EQ(lines[1], long_line.substr(0, 512));  // one line, cut to the record
    EXPECT_EQ(lines[2], "dos");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "tres\r");  // a record that ends in a carriage return keeps it
    EXPECT_EQ(lines[5], "cuatro");  // the last line needs no line end
}

TEST_F(TextFileTest, ARecordEndingInACarriageReturnRoundTrips) {
    {
        auto f = created(8, Clip::On);
        EXPECT_TRUE(f->append("ABC\r"));
        EXPECT_TRUE(f->append("DEF  \r"));  // the blanks before the return are not trailing
    }
    // The record's own CR is followed by the CR LF of the line end; reading takes off just that
    // last pair.
    EXPECT_EQ(raw(), "ABC\r\r\nDEF  \r\r\n");
    EXPECT_EQ((std::vector<std::string>{"ABC\r", "DEF  \r"}), read_all(8));
}

TEST_F(TextFileTest, RewritesTheCurrentLineInPlaceKeepingEveryOtherByte) {
    const std::string long_line = "04" + std::string(20, 'a') + "TAIL";  // 26 characters
    write_raw("01HEADER\r\n" + long_line + "\r\n05XY\n06LAST\r\n");
    TextFile f(12, Clip::On);  // narrower than the long line
    f.set_name(path_);
    ASSERT_TRUE(f.open());
    std::string line;
    // There is no current line until next() has succeeded, so there is nothing to rewrite.
    EXPECT_FALSE(f.rewrite("nothing read"));
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    ASSERT_TRUE(f.next(line));
    ASSERT_TRUE(f.next(line));
    EXPECT_EQ(line, long_line.substr(0, 12));
    // Three characters are padded with nine blanks to the width of 12; the other 14 bytes of the
    // 26-byte line stay. Ñ takes one byte on disk, so nothing shifts.
    EXPECT_TRUE(f.rewrite("04Ñ"));  // padded to the record, the rest of the line kept
    ASSERT_TRUE(f.next(line));
    EXPECT_EQ(line, "05XY");
    // The line has four bytes before its LF, so only "05AB" fits; writing more would run into the
    // next line.
    EXPECT_TRUE(f.rewrite("05ABCDEFG"));  // cut to the line's own length, LF kept
    ASSERT_TRUE(f.next(line));
    EXPECT_EQ(line, "06LAST");
    f.close();
    EXPECT_EQ(raw(),
              "01HEADER\r\n04\xD1         " + std::string(10, 'a') + "TAIL\r\n05AB\n06LAST\r\n");
}

TEST_F(TextFileTest, WritesIso88591AndReadsBackUtf8) {
    const std::string name = "02PEREZ Gómez Núñez";
    {
        auto f = created(693, Clip::Off);
        EXPECT_TRUE(f->append(name));
    }
    const std::string bytes = raw();
    // In UTF-8 the three accented letters would have made this 698.
    ASSERT_EQ(bytes.size(), 695u);  // 693 bytes and CR LF
    EXPECT_EQ(bytes.substr(0, 19),
              "02PEREZ G\xF3mez N\xFA\xF1"
              "ez");
    const auto lines = read_all(693);
    ASSERT_EQ(lines.size(), 1u);
    // Clip::Off padded the 19 characters with 674 blanks, which must go before comparing.
    EXPECT_EQ(rt::clip(lines[0]), name);
    EXPECT_EQ(rt::char_count(lines[0]), 693u);
    EXPECT_TRUE(testkit::read_lines(dir_.file("trace.txt")).empty());
}

TEST_F(TextFileTest, ACharacterWithoutASingleByteFormIsAQuestionMarkAndATraceLine) {
    {
        auto f = created(20, Clip::On);
        EXPECT_TRUE(f->append("02Łukasz €5"));
        EXPECT_EQ(rt::error_code(), 0);  // still written
    }
    EXPECT_EQ(raw(), "02?ukasz ?5\r\n");
    const auto trace = testkit::read_lines(dir_.file("trace.txt"));
    // One trace line per replaced character, in the order they occur, each naming the character;
    // the first is also checked for the whole record and the path.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_NE(trace[0].find("\"Ł\""), std::string::npos);
    EXPECT_NE(trace[0].find("02Łukasz €5"), std::string::npos);
    EXPECT_NE(trace[0].find(path_), std::string::npos);
    EXPECT_NE(trace[1].find("\"€\""), std::string::npos);
    std::vector<std::string> unmapped;
    EXPECT_EQ(rt::utf8_to_latin1("a\xFF"
                                 "b",
                                 &unmapped),
              "a?b");  // not UTF-8 at all
    EXPECT_EQ(unmapped.size(), 1u);
    EXPECT_EQ(rt::latin1_to_utf8("Pe\xF1"
                                 "a \xA9"),
              "Peña ©");
}

TEST_F(TextFileTest, CreatesRemovesAndMeasuresFiles) {
    TextFile f(10, Clip::On);
    f.set_name(path_);
    EXPECT_FALSE(f.exists());
    EXPECT_FALSE(f.open());
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    EXPECT_FALSE(f.remove());
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    // A missing file and an empty one both measure 0; only the error code tells them apart.
    EXPECT_EQ(f.size(), 0);
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    write_raw("old contents\r\n");
    ASSERT_TRUE(f.create());  // replaces what was there, empty
    EXPECT_TRUE(f.exists());
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(f.size(), 0);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.append("12345"));
    // Five characters plus CR LF, already counted while the file is still open.
    EXPECT_EQ(f.size(), 7);
    f.close();
    EXPECT_EQ(f.size(), 7);
    EXPECT_TRUE(f.remove());
    EXPECT_FALSE(f.exists());
    f.set_name(dir_.file("no-such-folder/x.txt"));
    EXPECT_FALSE(f.create());
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
}

TEST_F(TextFileTest, ASymbolicLinkUnderTheNameIsReplacedNeverFollowed) {
    const std::string target = dir_.file("someone-elses.txt");
    std::ofstream(target) << "keep me";
    std::filesystem::create_symlink(target, path_);
    TextFile f(10, Clip::On);
    f.set_name(path_);
    EXPECT_FALSE(f.open());  // no writing through the link
    EXPECT_EQ(rt::error_code(), rt::kAccessDenied);
    // Creating puts a new regular file in place of the link itself, so the target's contents
    // survive.
    ASSERT_TRUE(f.create());
    EXPECT_FALSE(std::filesystem::is_symlink(path_));
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.append("nuevo"));
    f.close();
    EXPECT_EQ(testkit::read_file(target), "keep me");
    EXPECT_EQ(raw(), "nuevo\r\n");
}

TEST_F(TextFileTest, AWriterDeniesOtherWritersButNotReaders) {
    write_raw("01\r\n");
    TextFile writer(10, Clip::On), other(10, Clip::On), reader(10, Clip::On);
    for (auto* f : {&writer, &other, &reader}) f->set_name(path_);
    ASSERT_TRUE(writer.open());
    // The refusal must hold between two objects of one process too, which a lock owned by the
    // process as a whole would not give.
    EXPECT_FALSE(other.open());
    EXPECT_EQ(rt::error_code(), rt::kAccessDenied);
    // Another process is refused the same way.
    const pid_t child = fork();
    if (child == 0) {
        TextFile in_child(10, Clip::On);
        in_child.set_name(path_);
        // The child reports through its exit status, as a failed expectation there would not reach
        // the parent's results. _exit skips destructors and exit handlers, so the child does not
        // go on running the test program.
        _exit(!in_child.open() && rt::error_code() == rt::kAccessDenied ? 0 : 1);
    }
    // If waitpid failed, -1 would remain, which does not read as a normal exit, and the check
    // below would fail.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(reader.open(TextFile::Access::Read));
    std::string line;
    EXPECT_TRUE(reader.next(line));
    EXPECT_FALSE(reader.append("03"));  // a reader does not write
    EXPECT_EQ(rt::error_code(), rt::kAccessDenied);
    writer.close();
    EXPECT_TRUE(other.open());
}

TEST_F(TextFileTest, NothingIsReadOrWrittenWhenClosed) {
    TextFile f(10, Clip::On);
    f.set_name(path_);
    // Starts non-empty to show that a failed next() clears the line, so a caller cannot mistake
    // the previous record for a new one.
    std::string line = "stale";
    EXPECT_FALSE(f.next(line));
    EXPECT_EQ(rt::error_code(), rt::kFileNotOpen);
    EXPECT_EQ(line, "");
    EXPECT_FALSE(f.append("x"));
    EXPECT_EQ(rt::error_code(), rt::kFileNotOpen);
    EXPECT_FALSE(f.rewrite("x"));
    EXPECT_EQ(rt::error_code(), rt::kFileNotOpen);
}

TEST_F(TextFileTest, EachThreadHasItsOwnFileOfADeclaration) {
    static const rt::TextFileDeclaration wide{693, Clip::Off};
    static const rt::TextFileDeclaration narrow{686, Clip::Off};
    TextFile& mine = rt::thread_text_file(wide);
    EXPECT_EQ(&mine, &rt::thread_text_file(wide));
    EXPECT_NE(&mine, &rt::thread_text_file(narrow));
    EXPECT_EQ(rt::thread_text_file(narrow).declaration().record_width, 686u);
    mine.set_name(path_);
    ASSERT_TRUE(mine.create());
    ASSERT_TRUE(mine.open());
    const TextFile* theirs = nullptr;
    std::string their_name = "unset";
    std::thread([&] {
        // The other thread's file may be gone after the join, so its name is copied here and
        // afterwards only its address is compared.
        theirs = &rt::thread_text_file(wide);
        their_name = theirs->name();
    }).join();
    EXPECT_NE(theirs, &mine);
    // The name set on this thread's file does not show in the other's, although both come from the
    // same declaration.
    EXPECT_EQ(their_name, "");
    EXPECT_TRUE(mine.is_open());
    mine.close();
}

TEST(TextFileOptions, ClipOptionFromTheDriverText) {
    // Letter case and the blanks around the equals sign do not matter, and text without the option
    // means clipping is on.
    const std::pair<const char*, Clip> cases[] = {
        {"/CLIP = on", Clip::On}, {"/CLIP = OFF", Clip::Off},
        {"/clip=off", Clip::Off}, {"/CLIP = ON", Clip::On},
        {"", Clip::On},
    };
    for (const auto& [text, clip] : cases) EXPECT_EQ(rt::clip_option(text), clip) << text;
}

}  // namespace
