// Tests of the mounted archive table: mounting as folders, disk first, lookups of the file functions, listing.
#include "qkFileZipDirTable.h"
#include "qkDateTime.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkFileZipDir.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qkZipTestSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs in <temp>/work, with archives in <temp>/data, so that '..\data\pack.pak' names them.
class qkFileZipDirTableTest : public qkZipFolderTest
{
protected:
    void SetUp() override
    {
        qkZipFolderTest::SetUp();
        std::filesystem::create_directories(m_Folder / "work");
        std::filesystem::create_directories(m_Folder / "data");
        // Saved before the change, because the current folder belongs to the whole process and the
        // relative "..\data" names in the tests depend on it.
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder / "work");
    }
    void TearDown() override
    {
        // The table goes first, since destroying it also unregisters it from the file functions.
        // The old current folder is then restored before the base class ends the test.
        m_Table.reset();
        std::filesystem::current_path(m_OldFolder);
        qkZipFolderTest::TearDown();
    }

    void WriteArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // Uses the absolute path and does not touch the table. The archive is finished when zip
        // goes out of scope, so callers can mount it right after the call.
        qkFileZipDir zip((m_Folder / "data" / name).c_str(), "wb");
        qkDateTime time;
        // Zip entries store times in steps of two seconds; the even second 6 comes back unchanged,
        // where an odd one would not.
        time.Set(2006, 1, 2, 3, 4, 6);
        for (const auto& [entryName, text] : entries)
        {
            qkStreamBin source;
            source.CreateCopy(text.data(), uint32_t(text.size()));
            // A failing ASSERT here leaves this helper but not the calling test.
            ASSERT_TRUE(zip.AddFile(entryName.c_str(), source, text.size(), time, false));
        }
    }

    qkFileZipDirTable& Table()
    {
        // Built on first use, so a test can look at the state without a table first, and a reset
        // followed by Table() gives a fresh one with default settings.
        if (!m_Table)
            m_Table = std::make_unique<qkFileZipDirTable>();
        return *m_Table;
    }

    static std::string ReadThroughFile(const char* name, const char* mode = "rb")
    {
        qkFile file(name, mode);
        // The marker keeps a file that cannot be opened apart from an empty one, which gives an
        // empty string.
        if (!file.IsOpen())
            return "<not open>";
        std::string text(file.GetLength(), '\0');
        // The count is not checked: after a short read the rest of text stays zero, so a
        // comparison with the expected content fails.
        file.Read(text.data(), 1, uint32_t(text.size()));
        return text;
    }

    void MountPack()
    {
        // The entries become "..\data\pack\" plus their own name in lower case. They cover a
        // subfolder, the archive's root and a text with a CR LF pair.
        WriteArchive("pack.pak", {{"Tex/A.dds", "texture a"}, {"Root.dds", "root"}, {"notes.txt", "a\r\nb"}});
        ASSERT_TRUE(Table().AddArchive("..\\data\\pack.pak"));
    }

    // Lives as long as the fixture, so it also catches reports raised during mounting and
    // teardown.
    qkMemReportCatcher m_Reports{{qkERR_CORRUPT_DATA, qkERR_WARNING}};
    std::unique_ptr<qkFileZipDirTable> m_Table;
    std::filesystem::path m_OldFolder;
};

} // namespace

TEST_F(qkFileZipDirTableTest, MountedEntriesAreFilesBelowTheArchivesTitle)
{
    // Holds because nothing has called Table() yet; this check must stay ahead of MountPack.
    EXPECT_FALSE(qkHasZipDirTable());
    MountPack();
    EXPECT_TRUE(qkHasZipDirTable());
    EXPECT_EQ(qkGetZipDirTable(), m_Table.get());
    EXPECT_TRUE(Table().Contains("..\\data\\pack\\tex\\a.dds"));
    EXPECT_EQ(Table().GetFileCount(), 3u);
    // Forward slashes and mixed case find the same entry as the backslash form above.
    EXPECT_TRUE(qkFileExists("../Data/Pack/Tex/A.dds", false));
    EXPECT_FALSE(qkIsDirectoryPath("../Data/Pack/Tex/A.dds"));
    // The size of the unpacked content: "texture a" has 9 characters.
    EXPECT_EQ(qkGetFileSize("../Data/Pack/Tex/A.dds"), 9u);
    EXPECT_EQ(ReadThroughFile("../data/pack/tex/a.dds"), "texture a");
    qkStreamBin stream;
    ASSERT_TRUE(stream.Open("..\\DATA\\PACK\\ROOT.DDS"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()), "root");

    qkDateTime time;
    ASSERT_TRUE(Table().GetFileTime("../data/pack/root.dds", time));
    EXPECT_EQ(time.m_Year, 2006u);
    EXPECT_EQ(time.m_Month, 1u);
    EXPECT_EQ(time.m_Day, 2u);
    EXPECT_EQ(time.m_Second, 6u);

    // Text mode turns carriage returns into spaces.
    qkStreamBin text;
    ASSERT_TRUE(Table().ExtractTo("../data/pack/notes.txt", text, false));
    EXPECT_EQ(text.Tell(), 0u);
    // The CR becomes a space and the length stays 4, whereas text mode of a disk file drops the
    // CR.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetBuffer()), text.GetLength()), "a \nb");
}

TEST_F(qkFileZipDirTableTest, AbsentNamesAnswerAsMissingFiles)
{
    MountPack();
    EXPECT_EQ(Table().Find("../data/pack/none.dds"), nullptr);
    EXPECT_EQ(Table().GetSize("../data/pack/none.dds"), 0u);
    qkDateTime time;
    // Preset to a recognisable date, to show that a failed lookup leaves the caller's time
    // untouched.
    time.Set(1999, 12, 31, 1, 2, 3);
    EXPECT_FALSE(Table().GetFileTime("../data/pack/none.dds", time));
    EXPECT_EQ(time.m_Year, 1999u);
    qkStreamBin stream;
    EXPECT_FALSE(Table().ExtractTo("../data/pack/none.dds", stream, true));
    EXPECT_FALSE(qkFileExists("../data/pack/none.dds", false));
}

TEST_F(qkFileZipDirTableTest, AFileOnDiskWinsOverTheArchive)
{
    // Must exist before mounting. The table checks the disk while it maps the entries and leaves
    // this one out, which is why Contains answers false afterwards.
    WriteBytes((m_Folder / "data" / "pack" / "tex" / "a.dds").string(), TextBytes("from disk"));
    MountPack();
    EXPECT_FALSE(Table().Contains("..\\data\\pack\\tex\\a.dds"));
    EXPECT_TRUE(Table().Contains("..\\data\\pack\\root.dds"));
    EXPECT_EQ(ReadThroughFile("../data/pack/tex/a.dds"), "from disk");
}

TEST_F(qkFileZipDirTableTest, TheLaterArchiveServesANameBothHold)
{
    // Two archives of the same title in the same folder make the same names.
    WriteArchive("pack.pak", {{"same.txt", "first"}, {"only.txt", "only"}});
    // Both titles are "pack", so both archives map below "..\data\pack". Names are compared
    // without case, so Same.TXT takes the place of same.txt.
    WriteArchive("pack.zip", {{"Same.TXT", "second"}});
    ASSERT_TRUE(Table().AddArchive("..\\data\\pack.pak"));
    EXPECT_EQ(ReadThroughFile("../data/pack/same.txt"), "first");
    ASSERT_TRUE(Table().AddArchive("../data/pack.zip"));
    EXPECT_EQ(ReadThroughFile("../data/pack/same.txt"), "second");
    EXPECT_EQ(ReadThroughFile("../data/pack/only.txt"), "only");
    // Three entries were mounted under two names: the replaced one counts once, and only.txt from
    // the first archive stays reachable.
    EXPECT_EQ(Table().GetFileCount(), 2u);
}

TEST_F(qkFileZipDirTableTest, ListsTheArchivesRootAndWithRecursionItsFolders)
{
    MountPack();
    qkVString list;
    // Without recursion tex\a.dds is left out, and notes.txt fails the pattern, so root.dds is the
    // single result.
    Table().ListFiles(list, "..\\data\\pack", "*.dds", false, false);
    EXPECT_EQ(std::vector<qkString>(list.begin(), list.end()), std::vector<qkString>{"..\\data\\pack\\root.dds"});
    list.clear();
    Table().ListFiles(list, "../Data/Pack/", "*.dds", true, false);
    std::vector<std::string> names;
    for (const qkString& name : list)
        names.push_back(name.c_str());
    // Sorted here so that the comparison does not depend on the order in which the table lists its
    // entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"..\\data\\pack\\root.dds", "..\\data\\pack\\tex\\a.dds"}));

    // The file functions list the archive when the disk has nothing there.
    qkVString viaFiles;
    qkListFiles(viaFiles, "..\\data\\pack", "*.*", /*recursive=*/true, /*sort=*/true, /*foldersOnly=*/false);
    // All three entries match "*.*", the text file and the one in the subfolder included.
    EXPECT_EQ(viaFiles.size(), 3u);
}

TEST_F(qkFileZipDirTableTest, ArchivesThatCannotBeMountedRegisterNothing)
{
    // Closing without adding an entry leaves an archive with nothing to map, which AddArchive
    // answers with false just like a missing file.
    qkFileZipDir((m_Folder / "data" / "empty.pak").c_str(), "wb").Close();
    EXPECT_FALSE(Table().AddArchive("..\\data\\empty.pak"));
    EXPECT_FALSE(Table().AddArchive("..\\data\\missing.pak"));
    EXPECT_EQ(Table().GetFileCount(), 0u);
    EXPECT_EQ(Table().GetArchiveCount(), 2u); // archives stay listed, also when opening failed
}

TEST_F(qkFileZipDirTableTest, ABrokenEntryFailsToOpenInsteadOfReadingAsZeros)
{
    WriteArchive("pack.pak", {{"broken.txt", std::string(4000, 'x')}});
    const std::string path = (m_Folder / "data" / "pack.pak").string();
    qkZipBytes bytes = ReadBytes(path);
    // The local header takes 30 bytes and "broken.txt" another 10, so the data starts at byte 40.
    // A first byte of 0xFF selects the reserved deflate block type, which a decoder must reject.
    std::memset(&bytes[30 + 10], 0xFF, 4); // the deflate data
    WriteBytes(path, bytes);
    // Mounting still succeeds, since the names and sizes are intact; the damage shows when the
    // entry is unpacked.
    ASSERT_TRUE(Table().AddArchive("..\\data\\pack.pak"));
    qkStreamBin stream;
    EXPECT_FALSE(Table().ExtractTo("../data/pack/broken.txt", stream, true));
    EXPECT_EQ(ReadThroughFile("../data/pack/broken.txt"), "<not open>");
    EXPECT_GT(m_Reports.Count(), 0u);
}

TEST_F(qkFileZipDirTableTest, DestroyingTheTableMakesTheFileFunctionsDiskOnly)
{
    MountPack();
    ASSERT_TRUE(qkFileExists("../data/pack/root.dds", false));
    // Destruction alone has to undo the registration; no other call is made before the file
    // functions are asked again.
    m_Table.reset();
    EXPECT_FALSE(qkHasZipDirTable());
    EXPECT_FALSE(qkFileExists("../data/pack/root.dds", false));
    EXPECT_EQ(ReadThroughFile("../data/pack/root.dds"), "<not open>");
}

TEST_F(qkFileZipDirTableTest, WithoutDiskFirstEveryEntryIsMapped)
{
    WriteBytes((m_Folder / "data" / "pack" / "tex" / "a.dds").string(), TextBytes("from disk"));
    // Set before MountPack, because the choice takes effect while entries are mapped. The archive
    // then wins over the disk file written above.
    Table().SetDiskFirst(false);
    MountPack();
    EXPECT_FALSE(Table().IsDiskFirst());
    EXPECT_EQ(Table().GetFileCount(), 3u);
    EXPECT_EQ(ReadThroughFile("../data/pack/tex/a.dds"), "texture a");
}

TEST_F(qkFileZipDirTableTest, EntriesLeavingTheArchivesFolderAreNeverMapped)
{
    // The first three climb up, start at the root or name a drive. The fourth enters "in" and goes
    // up twice, ending one level above the archive's folder. Only in/ok.txt stays inside.
    WriteArchive("pack.pak", {{"../up.txt", "a"},
                              {"/root.txt", "b"},
                              {"c:\\drive.txt", "c"},
                              {"in/../../out.txt", "d"},
                              {"in/ok.txt", "e"}});
    ASSERT_TRUE(Table().AddArchive("..\\data\\pack.pak"));
    EXPECT_EQ(Table().GetFileCount(), 1u);
    EXPECT_TRUE(Table().Contains("..\\data\\pack\\in\\ok.txt"));
    EXPECT_FALSE(qkFileExists("..\\data\\up.txt", false));
    // One report for each of the four refused entries; the archive itself still mounts with the
    // fifth.
    EXPECT_EQ(m_Reports.Count(), 4u);
}

TEST_F(qkFileZipDirTableTest, ArchivesPastTheLimitsAreRefusedWhole)
{
    WriteArchive("pack.pak", {{"a", "1234"}, {"b", "5678"}, {"c", "9"}});
    // The archive holds 3 entries with 4 + 4 + 1 = 9 bytes. A limit of 0 means none, and a limit
    // that is met exactly still passes: 3 and 9 mount, while 2 entries or 8 bytes refuse.
    const struct
    {
        uint32_t m_Entries;
        uint64_t m_Bytes;
        bool m_Mounted;
    } cases[] = {{0, 0, true}, {3, 9, true}, {2, 0, false}, {0, 8, false}, {3, 0, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.m_Entries) + " " + std::to_string(row.m_Bytes));
        // Each row gets a new table, so files mounted by the row before cannot count, and the
        // limits are set before the archive is added.
        m_Table.reset();
        Table().SetLimits(row.m_Entries, row.m_Bytes);
        EXPECT_EQ(Table().AddArchive("..\\data\\pack.pak"), row.m_Mounted);
        // A refused archive maps nothing at all, not even the entries that would have fitted.
        EXPECT_EQ(Table().GetFileCount(), row.m_Mounted ? 3u : 0u);
    }
}
