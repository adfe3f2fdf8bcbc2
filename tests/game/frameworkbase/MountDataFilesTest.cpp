// Tests of the mount step: the archives of the data folder, the virtual table built or read, a corrupt archive.
#include "MountDataFiles.h"

#include "cVirtualTable.h"
#include "coTools.h"
#include "fwkTestSupport.h"
#include "qkFile.h"
#include "qkFileZipDir.h"
#include "qkFileZipDirTable.h"
#include "qkStreamBin.h"
#include "vhTestPath.h"
#include "wdWorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "<temp>/bin" is the program folder and "<temp>/data" the data folder. The test owns the archive table, so
// that the mount step uses it and nothing mounted outlives the test.
class MountDataFilesTest : public fwkFolderTest
{
protected:
    // The base comes first because m_Folder is used right after it. The program folder becomes the
    // current one, since the mount step reaches the data as "../data" and leaves its table file in
    // the current folder.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "bin");
        fs::create_directories(m_Folder / "data");
        fs::current_path(m_Folder / "bin");
        m_Archives = std::make_unique<qkFileZipDirTable>();
    }
    // Undoes the mount before the base class finishes. Both Destroy calls also run when a test has
    // already destroyed the table or, as with the corrupt archive, never got one.
    void TearDown() override
    {
        cVirtualTable::Destroy();
        wdWorkFolder::Destroy();
        m_Archives.reset();
        fwkFolderTest::TearDown();
    }

    // Writes an archive of name and text pairs under the test's folder. A failed ASSERT here
    // leaves only this helper, so the calling test runs on with the failure recorded.
    void WritePack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        qkFileZipDir archive(PathOf(name).c_str(), "wb");
        for (const auto& [entry, text] : entries)
        {
            qkStreamBin stream;
            stream.CreateCopy(text.data(), uint32_t(text.size()));
            ASSERT_TRUE(archive.AddFile(entry.c_str(), stream, text.size(), false));
        }
        // Closed by hand, not left to the destructor, so that a failure to finish the archive
        // shows in the test.
        ASSERT_TRUE(archive.Close());
    }

    static std::string Found(const char* name)
    {
        const qkString* path = cVirtualTable::Get()->Find(qkString(name));
        return path != nullptr ? path->c_str() : "<none>";
    }

    std::unique_ptr<qkFileZipDirTable> m_Archives;
};

} // namespace

TEST_F(MountDataFilesTest, ArchivesAreMountedAndTheirFilesFoundByName)
{
    // An archive's files appear in a folder named after it, in lower case and without the
    // extension: water\foam.dds in Textures.pak becomes ..\data\textures\water\foam.dds. The
    // lookup needs only the bare file name, in any case.
    WritePack("data/Textures.pak", {{"grass.dds", "grass"}, {"water\\foam.dds", "foam"}});
    WritePack("data/System.pak", {{"mouse.ini", "[MOUSE]\nHardware=0\n"}});
    Write("data/loose.txt", "loose");
    ASSERT_TRUE(MountDataFiles(false));
    EXPECT_EQ(m_Archives->GetArchiveCount(), 2u);
    EXPECT_EQ(m_Reports.Count(), 0u);
    ASSERT_NE(cVirtualTable::Get(), nullptr);
    ASSERT_NE(wdWorkFolder::Get(), nullptr);
    EXPECT_EQ(Found("FOAM.dds"), "..\\data\\textures\\water\\foam.dds");
    EXPECT_EQ(Found("loose.txt"), "..\\data\\loose.txt");
    qkString text;
    // mouse.ini exists only inside System.pak, so reading it shows that the path from the table
    // opens through the mounted archive.
    ASSERT_TRUE(coReadTextFile(text, *cVirtualTable::Get()->Find(qkString("mouse.ini"))));
    EXPECT_STREQ(text.c_str(), "[MOUSE]\nHardware=0\n");
    EXPECT_TRUE(fs::exists(m_Folder / "bin" / "virtual.vit"));

    // The global settings resolve their included files through the table.
    qkString translated;
    TranslateDataPath(qkString("Grass.DDS"), translated);
    EXPECT_STREQ(translated.c_str(), "..\\data\\textures\\grass.dds");
    TranslateDataPath(qkString("Unknown.ini"), translated);
    EXPECT_STREQ(translated.c_str(), "Unknown.ini");
}

TEST_F(MountDataFilesTest, AStoredTableIsReadUnlessARebuildIsAsked)
{
    Write("data/first.txt", "1");
    ASSERT_TRUE(MountDataFiles(false));
    // The test's folder is new and has no virtual.vit yet, so even a plain mount has to build the
    // table.
    EXPECT_TRUE(cVirtualTable::Get()->IsRebuilt());
    // Drops the table in memory only; virtual.vit stays on disk for the next mount to read.
    cVirtualTable::Destroy();

    // The stored table is read as it is: a file removed since is still named by it.
    fs::remove(m_Folder / "data" / "first.txt");
    Write("data/second.txt", "2");
    ASSERT_TRUE(MountDataFiles(false));
    EXPECT_FALSE(cVirtualTable::Get()->IsRebuilt());
    // The one entry is first.txt. With a rebuild the count would be 1 as well, for second.txt, so
    // IsRebuilt above is what tells the two apart.
    EXPECT_EQ(cVirtualTable::Get()->GetCount(), 1u);
    cVirtualTable::Destroy();

    ASSERT_TRUE(MountDataFiles(true));
    EXPECT_EQ(Found("first.txt"), "<none>");
    EXPECT_EQ(Found("second.txt"), "..\\data\\second.txt");
}

TEST_F(MountDataFilesTest, ACorruptArchiveIsReportedAndStopsTheMount)
{
    // The corrupt archive sits between two good ones by name. Archives mount in that order, so
    // a.pak is open and c.pak is never reached.
    WritePack("data/a.pak", {{"a.txt", "a"}});
    Write("data/b.pak", "this is not an archive");
    WritePack("data/c.pak", {{"c.txt", "c"}});
    EXPECT_FALSE(MountDataFiles(false));
    ASSERT_EQ(m_Reports.Count(), 1u);
    EXPECT_EQ(m_Reports.All()[0].m_Code, 0x80000020u);
    EXPECT_EQ(m_Reports.All()[0].m_Message, "Archive <../data/b.pak> is corrupt.\nPlease reinstall the game.");
    // What was mounted before stays readable; nothing after the corrupt archive is built.
    EXPECT_TRUE(qkFile("..\\data\\a\\a.txt", "rb").IsOpen());
    EXPECT_FALSE(qkFile("..\\data\\c\\c.txt", "rb").IsOpen());
    EXPECT_EQ(cVirtualTable::Get(), nullptr);
    // A table file left by a failed mount would be read as it is by the next plain mount.
    EXPECT_FALSE(fs::exists(m_Folder / "bin" / "virtual.vit"));
}

TEST_F(MountDataFilesTest, TheShaderArchiveOfTheProgramFolderComesLast)
{
    WritePack("data/z.pak", {{"z.txt", "z"}});
    // The shader archive is optional: without it the mount succeeds and reports nothing.
    ASSERT_TRUE(MountDataFiles(false));
    EXPECT_EQ(m_Archives->GetArchiveCount(), 1u);
    EXPECT_EQ(m_Reports.Count(), 0u);
    cVirtualTable::Destroy();

    fs::create_directories(m_Folder / "bin" / "DATA");
    WritePack("bin/DATA/SHADER.PAK", {{"water.fx", "fx"}});
    // A fresh archive table starts the count again, so the 2 below is z.pak and SHADER.PAK, not a
    // sum over both mounts.
    m_Archives = std::make_unique<qkFileZipDirTable>();
    // The first mount left its virtual.vit behind, and a plain mount would read that instead of
    // building a table with the shader archive in place.
    ASSERT_TRUE(MountDataFiles(true));
    EXPECT_EQ(m_Archives->GetArchiveCount(), 2u);
    EXPECT_TRUE(qkFile("data\\shader\\water.fx", "rb").IsOpen());
}

TEST_F(MountDataFilesTest, TheSampleDataFolderMountsWithItsArchive)
{
    // Two levels up from the fixtures and then into data: root/tests/fixtures gives root/data.
    const fs::path data = fs::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data";
    // fs::remove takes away only an empty folder, which this one still is. The link then stands in
    // its place, so the sample data is used without a copy; if links can't be created, the call
    // throws and the test fails.
    fs::remove(m_Folder / "data");
    fs::create_directory_symlink(data, m_Folder / "data");
    ASSERT_TRUE(MountDataFiles(false));
    EXPECT_EQ(m_Reports.Count(), 0u);
    EXPECT_GE(m_Archives->GetArchiveCount(), 1u);
    const qkString* picture = cVirtualTable::Get()->Find(qkString("CID.bmp"));
    ASSERT_NE(picture, nullptr);
    qkFile file(picture->c_str(), "rb");
    ASSERT_TRUE(file.IsOpen());
    char mark[2] = {};
    EXPECT_EQ(file.Read(mark, 1, 2), 2u);
    // A BMP file begins with the letters BM, so this proves that the picture's real content is
    // read.
    EXPECT_EQ(std::string(mark, 2), "BM");
    qkString text;
    ASSERT_TRUE(coReadTextFile(text, qkString("..\\data\\system\\mouse.ini")));
    EXPECT_NE(std::string(text.c_str()).find("[MOUSE]"), std::string::npos);
    ASSERT_NE(cVirtualTable::Get()->Find(qkString("DefaultGlobal.INI")), nullptr);
}
