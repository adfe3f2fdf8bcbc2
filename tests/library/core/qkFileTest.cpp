// Tests of qkHDFile and qkFile on real files: mixed-case names, text mode, modes, lengths and archive hooks.
#include "qkFile.h"
#include "qkHDFile.h"
#include "qkMemTestSupport.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkStreamTestSupport.h"

#include "qkFileSystem.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Adds nothing to the base fixture; it gives the qkHDFile tests a suite of their own, apart from
// the qkFile tests further down.
class qkHDFileTest : public qkTempFolderTest
{
};

TEST_F(qkHDFileTest, OpensAMixedCaseFileThroughAnyCaseWithBackslashes)
{
    // The folders and the file are stored in mixed case and opened in lower case with backslashes,
    // so on a case-sensitive disk each part of the path has to be matched, not just the last one.
    WriteBytes("Data/Maps/X.ini", "abc");
    qkHDFile file;
    ASSERT_TRUE(file.Open(PathOf("data\\maps\\x.ini").c_str(), "rb"));
    EXPECT_EQ(file.GetMode(), qkSTREAM_MODE_READ);
    EXPECT_EQ(file.GetLength(), 3u);
    char text[4] = {};
    // Asks for four items of one byte from a three-byte file. The result counts what was read, and
    // the fourth zero in text stays as the terminator for the string comparison.
    EXPECT_EQ(file.Read(text, 1, 4), 3u);
    EXPECT_STREQ(text, "abc");
}

TEST_F(qkHDFileTest, ARelativeNameIsFoundThroughTheSearchFolders)
{
    WriteBytes("Second/Maps/Town.INI", "town");
    // First exists but lacks the wanted file, so the search has to go on to Second.
    WriteBytes("First/other.ini", "other");
    qkVString& folders = qkGetSearchFolders();
    // The folder list is shared state reached by reference. It is put back before ASSERT_TRUE
    // runs, because a failing ASSERT leaves the test at once and the changed list would reach
    // later tests.
    const qkVString saved = folders;
    folders.clear();
    folders.push_back(qkString(PathOf("first").c_str()));
    folders.push_back(qkString(PathOf("SECOND").c_str()));
    qkHDFile file;
    const bool opened = file.Open("maps\\town.ini", "rb");
    folders = saved;
    ASSERT_TRUE(opened);
    char text[8] = {};
    EXPECT_EQ(file.Read(text, 1, 8), 4u);
    EXPECT_STREQ(text, "town");
    EXPECT_FALSE(file.Open("maps\\nowhere.ini", "rb"));
}

TEST_F(qkHDFileTest, NewFilesKeepTheCaseTheyAreGiven)
{
    // The folder exists as Save and is opened as save: parts that exist are matched in any case,
    // while the new file name is written as given.
    std::filesystem::create_directories(m_Folder / "Save");
    {
        qkHDFile file(PathOf("save\\NewGame.SAV").c_str(), "wb");
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.GetMode(), qkSTREAM_MODE_WRITE);
        EXPECT_EQ(file.Write("xy", 1, 2), 2u);
    }
    EXPECT_EQ(ReadBytes("Save/NewGame.SAV"), "xy");
}

TEST_F(qkHDFileTest, TextModeDropsTheCarriageReturnOfEachPairOnly)
{
    // These are 22 bytes with three CR LF pairs, one lone CR after "two" and one at the very end.
    // Text mode removes three bytes, leaving 19, and both lone CRs stay.
    const std::string stored = "one\r\ntwo\rthree\r\n\r\nend\r";
    WriteBytes("t.txt", stored);
    {
        qkHDFile file(PathOf("t.txt").c_str(), "rt");
        char text[64] = {};
        const uint32_t got = file.Read(text, 1, sizeof text);
        EXPECT_EQ(std::string(text, got), "one\ntwo\rthree\n\nend\r");
    }
    // A pair split across two reads is still recognised.
    for (uint32_t first = 1; first < stored.size(); ++first)
    {
        // Reopened for each split so that no state carries over. The two counts together must give
        // the same 19 characters for split points 1 to 21; 20 and 21 ask for more than the file
        // yields as text.
        qkHDFile file(PathOf("t.txt").c_str(), "rt");
        std::string text(64, 0);
        const uint32_t a = file.Read(text.data(), 1, first);
        const uint32_t b = file.Read(text.data() + a, 1, 64 - a);
        EXPECT_EQ(text.substr(0, a + b), "one\ntwo\rthree\n\nend\r") << "first read of " << first;
    }
    qkHDFile binary(PathOf("t.txt").c_str(), "rb");
    // In binary mode the length and the content are the stored 22 bytes, carriage returns
    // included.
    EXPECT_EQ(binary.GetLength(), stored.size());
    std::string raw(stored.size(), 0);
    EXPECT_EQ(binary.Read(raw.data(), 1, raw.size()), stored.size());
    EXPECT_EQ(raw, stored);
}

TEST_F(qkHDFileTest, TextWritingWritesLineFeeds)
{
    {
        qkHDFile file(PathOf("w.txt").c_str(), "wt");
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Write("a\nb\n", 1, 4), 4u);
        // The result is the number of characters written, line feed included: "7-x\n" gives 4. A
        // null format writes nothing and gives 0, which the content check after the scope
        // confirms.
        EXPECT_EQ(file.Printf("%d-%s\n", 7, "x"), 4);
        EXPECT_EQ(file.Printf(nullptr), 0);
    }
    EXPECT_EQ(ReadBytes("w.txt"), "a\nb\n7-x\n");
}

TEST_F(qkHDFileTest, ModeFollowsTheModeTextAndCloseLeavesZero)
{
    struct Case
    {
        const char* mode;
        // The mode set before Open, chosen to differ from the expected one where Open sets it. For
        // the two append rows both are equal, which shows that Open leaves the mode alone there.
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {
        {"rb", qkSTREAM_MODE_WRITE, qkSTREAM_MODE_READ}, {"r+b", qkSTREAM_MODE_WRITE, qkSTREAM_MODE_READ},
        {"wb", qkSTREAM_MODE_READ, qkSTREAM_MODE_WRITE}, {"ab", qkSTREAM_MODE_READ, qkSTREAM_MODE_READ},
        {"a", qkSTREAM_MODE_WRITE, qkSTREAM_MODE_WRITE},
    };
    for (const Case& c : cases)
    {
        // Written anew for each row, because "wb" empties the file. The last row writes nothing,
        // so "1234" is what the append after the loop starts from.
        WriteBytes("m.bin", "1234");
        qkHDFile file;
        file.SetMode(c.before);
        ASSERT_TRUE(file.Open(PathOf("m.bin").c_str(), c.mode)) << c.mode;
        EXPECT_EQ(file.GetMode(), c.after) << c.mode;
        file.Close();
        EXPECT_EQ(file.GetMode(), qkSTREAM_MODE_CLOSED);
        EXPECT_FALSE(file.IsOpen());
    }
    // "ab" keeps mode 1, so appending needs an explicit SetMode(2) before Serialize writes.
    qkHDFile append(PathOf("m.bin").c_str(), "ab");
    append.SetMode(qkSTREAM_MODE_WRITE);
    // Serialize takes its direction from the mode and therefore a non-const pointer, even when it
    // writes. In write mode the literal is a source, hence the cast.
    EXPECT_EQ(append.Serialize(const_cast<char*>("5"), 1, 1), 1u);
    // Closed before the file is read back, so that the appended byte has left the buffer.
    append.Close();
    EXPECT_EQ(ReadBytes("m.bin"), "12345");
}

TEST_F(qkHDFileTest, ClosedAndMissingFilesTransferNothing)
{
    qkHDFile file;
    EXPECT_FALSE(file.Open(PathOf("missing.bin").c_str(), "rb"));
    EXPECT_FALSE(file.IsOpen());
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Write(buffer, 1, 4), 0u);
    // A closed qkHDFile refuses to seek with -1, while a closed qkFile answers 0; callers that
    // test the result must know which class they hold.
    EXPECT_EQ(file.Seek(0, qkSEEK_SET), -1);
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.Printf("x"), 0);
    EXPECT_FALSE(file.Open("", "rb"));
    EXPECT_FALSE(file.Open(nullptr, "rb"));
}

TEST_F(qkHDFileTest, SeekTellAndLengthKeepThePosition)
{
    WriteBytes("s.bin", "0123456789");
    qkHDFile file(PathOf("s.bin").c_str(), "rb");
    EXPECT_EQ(file.Seek(3, qkSEEK_SET), 0);
    // Asking for the length must not move the position, so Tell still gives 3 afterwards. The
    // steps that follow go to 10 - 2 = 8 and then to 8 - 1 = 7.
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.Tell(), 3u);
    EXPECT_EQ(file.Seek(-2, qkSEEK_END), 0);
    EXPECT_EQ(file.Tell(), 8u);
    EXPECT_EQ(file.Seek(-1, qkSEEK_CUR), 0);
    EXPECT_EQ(file.Tell(), 7u);
    // A target before the start and an unknown origin are both refused and leave the position at
    // 7, so 10 - 7 = 3 bytes remain.
    EXPECT_EQ(file.Seek(-100, qkSEEK_SET), -1);
    EXPECT_EQ(file.Seek(0, 7), -1);
    EXPECT_EQ(file.GetRemaining(), 3u);

    // A file being written counts what it still holds in its buffer.
    qkHDFile out(PathOf("grow.bin").c_str(), "wb");
    EXPECT_EQ(out.GetLength(), 0u);
    EXPECT_EQ(out.Write("abcde", 1, 5), 5u);
    EXPECT_EQ(out.GetLength(), 5u);
    EXPECT_EQ(out.Seek(1, qkSEEK_SET), 0);
    // Overwrites two bytes inside the five already written: the position becomes 1 + 2 = 3 and the
    // length stays 5.
    EXPECT_EQ(out.Write("XY", 1, 2), 2u);
    EXPECT_EQ(out.GetLength(), 5u);
    EXPECT_EQ(out.Tell(), 3u);
}

TEST_F(qkHDFileTest, AShortWriteIsReported)
{
    // On Linux this device opens for writing but fails the writes with "no space left", which
    // gives a short write without filling a disk.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    qkMemReportCatcher reports({qkERR_FILE_WRITE});
    qkHDFile file;
    ASSERT_TRUE(file.Open("/dev/full", "wb"));
    // Large enough that data must reach the device during Write. A few bytes could wait in the
    // buffer, and the failure would then show up no earlier than Close.
    const std::vector<char> data(100000, 'x');
    EXPECT_LT(file.Write(data.data(), 1, uint32_t(data.size())), data.size());
    // An ASSERT, since Last() is meaningful only once a report has been caught.
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_EQ(reports.Last().m_Code, qkERR_FILE_WRITE);
    EXPECT_NE(reports.Last().m_Message.find(", size asked = 100000"), std::string::npos) << reports.Last().m_Message;
    file.Close();
}

TEST_F(qkHDFileTest, TwoThreadsWritingOneFileLoseNothing)
{
    qkHDFile file(PathOf("threads.bin").c_str(), "wb");
    ASSERT_TRUE(file.IsOpen());
    // The file is captured by reference and shared, while each thread has its own copy of the
    // character. Single-byte writes give the threads many chances to interleave.
    auto writer = [&file](char c) {
        for (int i = 0; i < 500; ++i)
            file.Write(&c, 1, 1);
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Both threads must have ended before Close, as they use the file up to their last write.
    a.join();
    b.join();
    file.Close();
    const std::string bytes = ReadBytes("threads.bin");
    EXPECT_EQ(bytes.size(), 1000u);
    // With 1000 bytes in total, 500 of 'a' leave 500 for 'b', so neither thread lost or overwrote
    // a byte. Their order is left open.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'a'), 500);
}

// A mounted-archive stand-in: the names it holds and their content.
std::map<std::string, std::string>& ArchiveFiles()
{
    // Created on first use and shared by the tests and both hook functions, so the fixture has to
    // empty it around each test.
    static std::map<std::string, std::string> files;
    return files;
}

bool ArchiveContains(const char* name)
{
    // An exact lookup, in contrast to disk names: case and slashes must match the key as the tests
    // stored it.
    return ArchiveFiles().count(name) != 0;
}

bool ArchiveExtract(const char* name, qkStreamBin& stream, bool binary)
{
    auto found = ArchiveFiles().find(name);
    if (found == ArchiveFiles().end())
        return false;
    // A copy, so that the text translation leaves the stored entry unchanged for a later binary
    // read.
    std::string content = found->second;
    // Text mode replaces each CR by a space and keeps the length: "x\r\ny" becomes "x \ny", four
    // bytes both times.
    if (!binary)
        for (char& c : content)
            if (c == '\r')
                c = ' ';
    if (!stream.CreateCopy(content.data(), static_cast<uint32_t>(content.size())))
        return false;
    // Readers start at the current position, so the entry is handed over rewound; a failed seek
    // counts as a failed extraction.
    return stream.Seek(0, qkSEEK_SET) == 0;
}

class qkFileTest : public qkTempFolderTest
{
protected:
    void SetUp() override
    {
        qkTempFolderTest::SetUp();
        ArchiveFiles().clear();
    }
    void TearDown() override
    {
        // The hooks are global. They are removed before the map is emptied and the base class
        // cleans up, so later tests see the plain disk again.
        qkSetFileArchiveHooks(nullptr);
        ArchiveFiles().clear();
        qkTempFolderTest::TearDown();
    }
    // Needed only by tests that want the archive; the others run without hooks. The hooks look
    // into the map when called, so entries may be added before or after mounting.
    void Mount()
    {
        qkFileArchiveHooks hooks;
        hooks.m_Contains = ArchiveContains;
        hooks.m_ExtractTo = ArchiveExtract;
        qkSetFileArchiveHooks(&hooks);
    }
};

TEST_F(qkFileTest, ReadsAndWritesDiskFiles)
{
    {
        qkFile out(PathOf("Out.bin").c_str(), "wb");
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(out.GetMode(), qkSTREAM_MODE_WRITE);
        uint32_t value = 0x01020304;
        // Serialize32 counts values, not bytes: it returns 1 while the position moves by 4.
        EXPECT_EQ(out.Serialize32(&value), 1u);
        EXPECT_EQ(out.Tell(), 4u);
    }
    qkFile in(PathOf("out.BIN").c_str(), "rb");
    ASSERT_TRUE(in.IsOpen());
    EXPECT_EQ(in.GetLength(), 4u);
    uint32_t value = 0;
    EXPECT_EQ(in.Serialize32(&value), 1u);
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(in.Seek(0, qkSEEK_SET), 0);
    EXPECT_EQ(in.Tell(), 0u);
}

TEST_F(qkFileTest, ClosedFileTransfersNothing)
{
    qkStreamReports reports({qkERR_FAILED});
    qkFile file;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(PathOf("missing").c_str(), "rb"));
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Write(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Serialize(buffer, 1, 4), 0u);
    EXPECT_EQ(file.Seek(0, qkSEEK_SET), 0);
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.Printf("x"), 0);
    // Of all the calls above, Printf alone reports, because qkFile does not implement it; the
    // failed Open and the empty transfers stay silent.
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Not implemented. Use a qkHDFile");
}

TEST_F(qkFileTest, ArchiveEntriesAreReadFromMemoryForRbAndRtOnly)
{
    const std::string name = PathOf("pack\\a.txt");
    ArchiveFiles()[name] = "x\r\ny";
    WriteBytes("pack/a.txt", "disk");
    Mount();

    struct Case
    {
        const char* mode;
        std::string content;
    };
    // "rb" and "rt" are served by the archive, a plain "r" goes to the disk file of the same name.
    // All three contents are four bytes long, so the text and not the length shows the source.
    const Case cases[] = {{"rb", "x\r\ny"}, {"rt", "x \ny"}, {"r", "disk"}};
    for (const Case& c : cases)
    {
        qkFile file(name.c_str(), c.mode);
        ASSERT_TRUE(file.IsOpen()) << c.mode;
        EXPECT_EQ(file.GetMode(), qkSTREAM_MODE_READ);
        std::string text(16, 0);
        const uint32_t got = file.Read(text.data(), 1, 16);
        EXPECT_EQ(text.substr(0, got), c.content) << c.mode;
        EXPECT_EQ(file.GetLength(), c.content.size()) << c.mode;
    }

    qkStreamBin stream;
    // qkStreamBin::Open goes through the same hooks and gets the binary form, with the CR kept.
    ASSERT_TRUE(stream.Open(name.c_str()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()), "x\r\ny");
}

TEST_F(qkFileTest, ASecondOpenServesTheSecondFile)
{
    const std::string inArchive = PathOf("a.bin");
    ArchiveFiles()[inArchive] = "archive";
    WriteBytes("b.bin", "disk");
    Mount();
    qkFile file(inArchive.c_str(), "rb");
    ASSERT_TRUE(file.IsOpen());
    // Opened again without Close. The archive content held from the first Open must give way, or
    // Read would return "archive" with 7 bytes.
    ASSERT_TRUE(file.Open(PathOf("b.bin").c_str(), "rb"));
    char text[8] = {};
    EXPECT_EQ(file.Read(text, 1, 8), 4u);
    EXPECT_STREQ(text, "disk");
}

// A saved record on a real file: a tagged section holding both string forms.
bool SaveOrLoad(qkStreamIO& stream, qkString& name, qkUniString& title)
{
    // The tag carries version 2 when saving and gives the stored version when loading, so one
    // switch serves both directions.
    qkSerializeTag tag(stream, 2);
    bool ok = true;
    switch (tag.GetVersion())
    {
    // Version 2 puts the title in front of the name and falls through; a version 1 section holds
    // the name alone. Any other version transfers neither string and still returns true.
    case 2:
        ok = title.Serialize(stream) && ok;
        [[fallthrough]];
    case 1:
        // Serialize stands left of && so that it runs even after the title failed; with the
        // operands swapped, the name would be skipped.
        ok = name.Serialize(stream) && ok;
        break;
    default:
        break;
    }
    return ok;
}

TEST_F(qkFileTest, SavedRecordReadsBackWholeAndEveryTruncationIsReported)
{
    {
        qkFile out(PathOf("Save.dat").c_str(), "wb");
        ASSERT_TRUE(out.IsOpen());
        qkString name("Varnholm");
        qkUniString title(u"Stadt");
        EXPECT_TRUE(SaveOrLoad(out, name, title));
    }
    const std::string bytes = ReadBytes("Save.dat");
    // 37 bytes. The 12 are six two-byte units for "Stadt" and the 9 are for "Varnholm", each one
    // unit more than the visible characters.
    ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 12 + 4 + 9 + 2);
    {
        qkFile in(PathOf("save.DAT").c_str(), "rb");
        qkString name;
        qkUniString title;
        EXPECT_TRUE(SaveOrLoad(in, name, title));
        EXPECT_STREQ(name.c_str(), "Varnholm");
        EXPECT_TRUE(title == u"Stadt");
        EXPECT_FALSE(in.HasDataError());
    }
    // Tries each length from the empty file up to 36 bytes, one short of the whole record.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        WriteBytes("cut.dat", bytes.substr(0, cut));
        // A new catcher for each cut, so the count below belongs to this length alone.
        qkStreamReports reports({qkERR_CORRUPT_DATA});
        qkFile in(PathOf("cut.dat").c_str(), "rb");
        qkString name;
        qkUniString title;
        // The result is ignored because it covers just the two strings; HasDataError must also
        // notice a cut elsewhere in the section.
        SaveOrLoad(in, name, title);
        EXPECT_TRUE(in.HasDataError()) << "cut at " << cut;
        EXPECT_GE(reports.Count(), 1u) << "cut at " << cut;
    }
}

TEST_F(qkFileTest, WriteToTextFile)
{
    // An empty string still creates the file, and true means success even though nothing was
    // written.
    EXPECT_TRUE(qkString().WriteToTextFile(PathOf("empty.txt").c_str()));
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "empty.txt"));
    EXPECT_EQ(ReadBytes("empty.txt"), "");
    EXPECT_TRUE(qkString("a\nb").WriteToTextFile(PathOf("Two.txt").c_str()));
    EXPECT_EQ(ReadBytes("Two.txt"), "a\nb");
    // Missing parent folders are not created; the call fails instead.
    EXPECT_FALSE(qkString("x").WriteToTextFile(PathOf("no/such/folder.txt").c_str()));
}

} // namespace
