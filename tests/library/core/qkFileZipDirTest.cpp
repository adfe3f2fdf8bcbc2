// Tests of qkFileZipDir: modes and signatures, adding in pieces, locating, extracting, the entry table, errors.
#include "qkFileZipDir.h"
#include "qkDateTime.h"
#include "qkMem.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkZipTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A source stream that records how much each read asks for, and can run dry early.
class RecordingSource : public qkStreamBin
{
public:
    uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) override
    {
        m_Asked.push_back(elementSize * count);
        if (m_Limit != 0 && Tell() + elementSize * count > m_Limit)
            return 0;
        return qkStreamBin::Read(buffer, elementSize, count);
    }
    std::vector<uint32_t> m_Asked;
    uint32_t m_Limit = 0;
};

class qkFileZipDirTest : public qkZipFolderTest
{
protected:
    qkMemReportCatcher m_Reports{{qkERR_CORRUPT_DATA, qkERR_WARNING}};

    static void Fill(qkStreamBin& stream, const qkZipBytes& bytes)
    {
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    }

    // Writes the entries with the mode, each from a memory stream.
    std::string Write(const std::string& name, const std::vector<std::pair<std::string, qkZipBytes>>& entries,
                      const char* mode = "wb", bool store = false)
    {
        const std::string path = PathOf(name);
        qkFileZipDir zip;
        EXPECT_TRUE(zip.OpenZip(path.c_str(), mode));
        for (const auto& [entryName, bytes] : entries)
        {
            qkStreamBin source;
            Fill(source, bytes);
            EXPECT_TRUE(zip.AddFile(entryName.c_str(), source, bytes.size(), store));
        }
        EXPECT_TRUE(zip.Close());
        return path;
    }

    static qkZipBytes Extract(qkFileZipDir& zip, const char* name, bool binary = true)
    {
        qkStreamBin target;
        if (!zip.LocateFile(name) || !zip.ExtractCurrentFile(target, binary))
            return TextBytes("<failed>");
        return qkZipBytes(target.GetBuffer(), target.GetBuffer() + target.GetLength());
    }

    bool Reported(const std::string& text) const
    {
        for (const auto& report : m_Reports.All())
            if (report.m_Message == text)
                return true;
        return false;
    }
};

} // namespace

TEST_F(qkFileZipDirTest, TheModeChoosesTheSignatureForm)
{
    struct Case
    {
        const char* m_Mode;
        uint8_t m_First;
        uint8_t m_Second;
    };
    for (const Case& c : {Case{"wb", 'Q', 'L'}, Case{"wbpk", 'P', 'K'}, Case{"wpk", 'P', 'K'}, Case{"wbPK", 'Q', 'L'}})
    {
        SCOPED_TRACE(c.m_Mode);
        const qkZipBytes bytes = ReadBytes(Write("s.pak", {{"a.txt", TextBytes("alpha")}}, c.m_Mode));
        EXPECT_EQ(qkZipBytes(bytes.begin(), bytes.begin() + 4), (qkZipBytes{c.m_First, c.m_Second, 3, 4}));
        EXPECT_EQ(qkZipBytes(bytes.end() - 22, bytes.end() - 18), (qkZipBytes{c.m_First, c.m_Second, 5, 6}));
        qkFileZipDir zip(PathOf("s.pak").c_str(), "rb");
        EXPECT_EQ(Extract(zip, "a.txt"), TextBytes("alpha"));
    }
}

TEST_F(qkFileZipDirTest, AModeWithoutReadOrWriteFails)
{
    qkFileZipDir zip;
    EXPECT_FALSE(zip.OpenZip(PathOf("x.pak").c_str(), "ab"));
    ASSERT_EQ(m_Reports.Count(), 1u);
    EXPECT_EQ(m_Reports.Last().m_Code, qkERR_WARNING);
    EXPECT_EQ(m_Reports.Last().m_Message, "cannot open zip " + PathOf("x.pak"));
    EXPECT_FALSE(zip.OpenZip(PathOf("missing.pak").c_str(), "rb"));
    EXPECT_EQ(m_Reports.Last().m_Message, "cannot open zip " + PathOf("missing.pak"));
}

TEST_F(qkFileZipDirTest, AddsInPiecesOf8192Bytes)
{
    qkFileZipDir zip(PathOf("p.pak").c_str(), "wb");
    RecordingSource source;
    const qkZipBytes data = Pattern(20000);
    source.CreateCopy(data.data(), uint32_t(data.size()));
    ASSERT_TRUE(zip.AddFile("big", source, data.size(), false));
    EXPECT_EQ(source.m_Asked, (std::vector<uint32_t>{8192, 8192, 3616}));
    ASSERT_TRUE(zip.Close());
    qkFileZipDir reader(PathOf("p.pak").c_str(), "rb");
    EXPECT_EQ(Extract(reader, "big"), data);
}

TEST_F(qkFileZipDirTest, TimesOfEntries)
{
    qkFileZipDir zip(PathOf("t.pak").c_str(), "wb");
    qkStreamBin source;
    Fill(source, TextBytes("x"));
    qkDateTime time;
    time.Set(2024, 2, 29, 23, 59, 58);
    ASSERT_TRUE(zip.AddFile("timed", source, 1, time, false));
    source.Seek(0, 0);
    ASSERT_TRUE(zip.AddFile("untimed", source, 1, true));
    ASSERT_TRUE(zip.Close());

    const qkZipBytes bytes = ReadBytes(PathOf("t.pak"));
    EXPECT_EQ(Get32(bytes, 10), uint32_t((44 << 9 | 2 << 5 | 29) << 16 | (23 << 11 | 59 << 5 | 29)));
    const size_t second = 30 + 5 + Get32(bytes, 18);
    EXPECT_EQ(Get32(bytes, second + 10), 0u); // the short form has DOS date and time 0

    qkFileZipDir reader(PathOf("t.pak").c_str(), "rb");
    const qkDateTime read = reader.GetFileTime("TIMED");
    EXPECT_EQ(read.m_Year, 2024u);
    EXPECT_EQ(read.m_Month, 2u);
    EXPECT_EQ(read.m_Day, 29u);
    EXPECT_EQ(read.m_Hour, 23u);
    EXPECT_EQ(read.m_Minute, 59u);
    EXPECT_EQ(read.m_Second, 58u);
    EXPECT_EQ(reader.GetFileTime("absent").m_Year, 0u);
}

TEST_F(qkFileZipDirTest, LocatesNamesWithoutRegardToCaseThroughTheTableAndTheSearch)
{
    Write("l.pak", {{"data/foo.txt", TextBytes("foo")}, {"other", TextBytes("o")}});
    qkFileZipDir zip(PathOf("l.pak").c_str(), "rb");
    EXPECT_FALSE(zip.HasFile("data/foo.txt"));
    EXPECT_EQ(Extract(zip, "Data/Foo.TXT"), TextBytes("foo")); // by searching the archive
    zip.BuildEntryTable();
    EXPECT_TRUE(zip.HasFile("DATA/FOO.txt"));
    EXPECT_EQ(Extract(zip, "Data/Foo.TXT"), TextBytes("foo")); // through the table
    qkStreamBin target;
    EXPECT_TRUE(zip.OpenEntry("OTHER", target));
    EXPECT_EQ(target.GetLength(), 1u);
    EXPECT_FALSE(zip.LocateFile("absent"));
    EXPECT_EQ(zip.GetCurrentFileName(), qkString("other"));
}

TEST_F(qkFileZipDirTest, TextModeTurnsCarriageReturnsIntoSpaces)
{
    Write("x.pak", {{"t", qkZipBytes{0x61, 0x0D, 0x0A, 0x62}}});
    qkFileZipDir zip(PathOf("x.pak").c_str(), "rb");
    EXPECT_EQ(Extract(zip, "t", false), (qkZipBytes{0x61, 0x20, 0x0A, 0x62}));
    EXPECT_EQ(Extract(zip, "t", true), (qkZipBytes{0x61, 0x0D, 0x0A, 0x62}));
}

TEST_F(qkFileZipDirTest, TheEntryTableOutlivesClosing)
{
    Write("a.pak", {{"first", TextBytes("1")}});
    Write("b.pak", {{"second", TextBytes("2")}});
    qkFileZipDir zip(PathOf("a.pak").c_str(), "rb");
    zip.BuildEntryTable();
    ASSERT_TRUE(zip.Close());
    ASSERT_TRUE(zip.OpenZip(PathOf("b.pak").c_str(), "rb"));
    EXPECT_TRUE(zip.HasFile("first"));
    EXPECT_FALSE(zip.HasFile("second"));
}

TEST_F(qkFileZipDirTest, AnEmptyArchiveOpensNeitherForReadingNorForAppending)
{
    const std::string path = Write("e.pak", {});
    EXPECT_EQ(ReadBytes(path).size(), 22u);
    qkFileZipDir zip;
    EXPECT_FALSE(zip.OpenZip(path.c_str(), "rb"));
    EXPECT_TRUE(Reported("cannot open zip " + path));
    EXPECT_FALSE(zip.OpenZip(path.c_str(), "wab"));
    EXPECT_TRUE(Reported("zipOpen has failed - file:<" + path + "> mode:<wab>"));
    EXPECT_EQ(ReadBytes(path).size(), 22u); // not truncated
}

TEST_F(qkFileZipDirTest, AppendingAddsToTheArchive)
{
    Write("ap.pak", {{"one", TextBytes("1")}});
    {
        qkFileZipDir zip(PathOf("ap.pak").c_str(), "wab");
        qkStreamBin source;
        Fill(source, TextBytes("22"));
        ASSERT_TRUE(zip.AddFile("two", source, 2, false));
    }
    qkFileZipDir zip(PathOf("ap.pak").c_str(), "rb");
    EXPECT_EQ(Extract(zip, "one"), TextBytes("1"));
    EXPECT_EQ(Extract(zip, "two"), TextBytes("22"));
}

TEST_F(qkFileZipDirTest, AFailedEntryIsReportedAndLeftOut)
{
    {
        qkFileZipDir zip(PathOf("f.pak").c_str(), "wb");
        qkStreamBin good;
        Fill(good, Pattern(30000));
        ASSERT_TRUE(zip.AddFile("good", good, 30000, false));
        RecordingSource dry;
        const qkZipBytes data = Pattern(30000, 3);
        dry.CreateCopy(data.data(), uint32_t(data.size()));
        dry.m_Limit = 10000;
        EXPECT_FALSE(zip.AddFile("dry", dry, 30000, false));
        EXPECT_TRUE(Reported("AddFile : error in reading stream\n"));
        EXPECT_FALSE(zip.AddFile("huge", good, uint64_t(1) << 32, false));
        EXPECT_TRUE(Reported("AddFile : huge is too large for a zipfile (4 GiB or more)\n"));
    }
    qkFileZipDir zip(PathOf("f.pak").c_str(), "rb");
    zip.BuildEntryTable();
    EXPECT_EQ(zip.GetEntryTable().Size(), 1u);
    EXPECT_EQ(Extract(zip, "good"), Pattern(30000));

    qkFileZipDir closed;
    qkStreamBin source;
    EXPECT_FALSE(closed.AddFile("none", source, 0, false));
    EXPECT_TRUE(Reported("error in opening none in zipfile\n"));
}

TEST_F(qkFileZipDirTest, BrokenEntriesReportTheReadersCode)
{
    const std::string path = Write("b.pak", {{"a", Pattern(5000)}, {"b", Pattern(5000, 2)}});
    qkZipBytes bytes = ReadBytes(path);
    bytes[0] = 'X';                           // first local header
    std::memset(&bytes[30 + 1 + 2], 0xFF, 6); // its deflate data
    const size_t second = 30 + 1 + Get32(bytes, 18);
    std::memset(&bytes[second + 30 + 1], 0xFF, 6); // the second entry's deflate data
    WriteBytes(path, bytes);
    qkFileZipDir zip(path.c_str(), "rb");
    EXPECT_EQ(Extract(zip, "a"), TextBytes("<failed>"));
    EXPECT_TRUE(Reported("ExtractCurrentFile : Error -103 using unzOpenCurrentFile"));
    // A read that fails half-way closes the entry it opened: nothing of it stays allocated.
    const uint64_t held = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT);
    EXPECT_EQ(Extract(zip, "b"), TextBytes("<failed>"));
    EXPECT_TRUE(Reported("ExtractCurrentFile : Error -3 using unzReadCurrentFile"));
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_DEFAULT), held);
}

// A full device refuses every write that reaches it. The writer holds 65,536 bytes before it writes them out,
// so each case sizes its entries to reach the device at the step it tests.
TEST_F(qkFileZipDirTest, WritesThatReachAFullDeviceAreReported)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    {
        // The entry's data overflow the buffer: writing them fails.
        qkFileZipDir zip("/dev/full", "wb");
        qkStreamBin source;
        Fill(source, Pattern(100000));
        EXPECT_FALSE(zip.AddFile("big", source, 100000, true));
        EXPECT_TRUE(Reported("AddFile : error in writing big in zipfile\n"));
        EXPECT_FALSE(zip.Close());
        EXPECT_TRUE(Reported("Close : Error closing zip file (zip)"));
    }
    {
        // The first entry leaves 500 bytes free behind the second one's header: the second one's deflated
        // data, which come out when it is closed, do not fit.
        qkFileZipDir zip("/dev/full", "wb");
        qkStreamBin first;
        Fill(first, Pattern(64974));
        EXPECT_TRUE(zip.AddFile("a", first, 64974, true));
        qkStreamBin second;
        Fill(second, Noise(1000));
        EXPECT_FALSE(zip.AddFile("b", second, 1000, false));
        EXPECT_TRUE(Reported("AddFile : error in closing b in zipfile\n"));
        EXPECT_FALSE(zip.Close());
    }
    {
        // Only closing the archive reaches the device.
        qkMemReportCatcher closing({qkERR_CORRUPT_DATA});
        qkFileZipDir zip("/dev/full", "wb");
        qkStreamBin small;
        Fill(small, Pattern(10));
        EXPECT_TRUE(zip.AddFile("s", small, 10, false));
        EXPECT_FALSE(zip.Close());
        ASSERT_EQ(closing.Count(), 1u);
        EXPECT_EQ(closing.Last().m_Message, "Close : Error closing zip file (zip)");
    }
}

// Info-ZIP's zip and unzip read what this writer writes in the standard form, and this reader reads what
// they write, stored and deflated.
TEST_F(qkFileZipDirTest, ExchangesArchivesWithInfoZip)
{
    const std::vector<std::pair<std::string, qkZipBytes>> entries = {
        {"docs/readme.txt", Pattern(70000)}, {"bin/noise.dat", Noise(40000)}, {"empty.txt", {}}};
    for (bool store : {false, true})
    {
        SCOPED_TRACE(store ? "stored" : "deflated");
        const std::string path = Write("ours.zip", entries, "wbpk", store);
        ASSERT_EQ(qkZipRunTool({"unzip", "-t", "-qq", path}), 0);
        for (const auto& [name, bytes] : entries)
        {
            ASSERT_EQ(qkZipRunTool({"unzip", "-p", path, name}, PathOf("out")), 0);
            EXPECT_EQ(ReadBytes(PathOf("out")), bytes) << name;
        }
    }

    for (const auto& [name, bytes] : entries)
        WriteBytes(PathOf("tree/" + name), bytes);
    for (const char* level : {"-8", "-0"})
    {
        SCOPED_TRACE(level);
        const std::string path = PathOf(std::string("theirs") + level + ".zip");
        // zip runs in the tree so that the entry names are relative to it.
        ASSERT_EQ(qkZipRunTool({"zip", "-q", "-r", "-X", level, path, "."}, "/dev/null", PathOf("tree")), 0);
        qkFileZipDir zip(path.c_str(), "rb");
        zip.BuildEntryTable();
        EXPECT_EQ(zip.GetEntryTable().Size(), 5u); // the three files and the two folders
        for (const auto& [name, bytes] : entries)
        {
            EXPECT_EQ(Extract(zip, name.c_str()), bytes) << name;
            qkZipEntryInfo info;
            qkString entryName;
            ASSERT_TRUE(zip.GetCurrentFileInfo(info, entryName));
            EXPECT_EQ(info.m_CompressionMethod, level[1] == '0' || bytes.empty() ? 0u : 8u) << name;
        }
    }
}

TEST_F(qkFileZipDirTest, AFullArchiveRefusesOneMoreEntry)
{
    // An archive whose end record already counts the most entries the format holds.
    const std::string path = Write("full.pak", {{"a", TextBytes("a")}});
    qkZipBytes bytes = ReadBytes(path);
    Put16(bytes, bytes.size() - 14, 0xFFFF);
    Put16(bytes, bytes.size() - 12, 0xFFFF);
    WriteBytes(path, bytes);
    qkFileZipDir zip(path.c_str(), "wab");
    qkStreamBin source;
    Fill(source, TextBytes("b"));
    EXPECT_FALSE(zip.AddFile("b", source, 1, false));
    EXPECT_TRUE(Reported("AddFile : zipfile full, b not added (65535 entries at most)\n"));
}
