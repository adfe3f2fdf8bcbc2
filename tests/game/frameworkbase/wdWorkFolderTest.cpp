// Tests of the situation work folder: emptying it without following links, adding its files to an archive.
#include "wdWorkFolder.h"

#include "fwkTestSupport.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests work on real files below the fixture's folder, and archives are judged by opening them
// again from disk.
class wdWorkFolderTest : public fwkFolderTest
{
protected:
    // Walks the archive from its first entry to its last and returns the names in that order, so a
    // comparison with the result checks order as well as content. An archive without entries gives
    // an empty list.
    std::vector<std::string> Names(const char* archiveName)
    {
        qkFileZipDir archive(PathOf(archiveName).c_str(), "rb");
        std::vector<std::string> names;
        for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
            names.push_back(archive.GetCurrentFileName().c_str());
        return names;
    }
};

} // namespace

TEST_F(wdWorkFolderTest, ThePathIsFixedWhenTheFolderIsMade)
{
    // The folder is made before the current directory changes. Were the path resolved again on
    // each call, Empty would look below "elsewhere", miss old.bin and return 0 instead of 1.
    wdWorkFolder folder;
    EXPECT_EQ(fs::path(folder.GetPath().c_str()), m_Folder / "__MLTempory");
    fs::create_directories(m_Folder / "elsewhere");
    Write("elsewhere/keep.txt", "keep");
    fs::current_path(m_Folder / "elsewhere");
    Write("__MLTempory/old.bin", "old");
    EXPECT_EQ(folder.Empty(), 1u);
    EXPECT_TRUE(fs::exists(m_Folder / "elsewhere" / "keep.txt"));
}

TEST_F(wdWorkFolderTest, EmptyingDeletesFilesInsideOnlyAndFollowsNoLink)
{
    Write("outside/precious.txt", "precious");
    Write("__MLTempory/a.bin", "a");
    Write("__MLTempory/sub/b.bin", "b");
    fs::create_directory_symlink(m_Folder / "outside", m_Folder / "__MLTempory" / "linkdir");
    fs::create_symlink(m_Folder / "outside" / "precious.txt", m_Folder / "__MLTempory" / "linkfile");
    wdWorkFolder folder(qkString(PathOf("__MLTempory").c_str()));
    // The four are a.bin, sub/b.bin and the two links, which are removed as links while their
    // targets stay. The directory sub survives and is not counted.
    EXPECT_EQ(folder.Empty(), 4u);
    EXPECT_TRUE(fs::exists(m_Folder / "outside" / "precious.txt"));
    EXPECT_FALSE(fs::exists(m_Folder / "__MLTempory" / "a.bin"));
    EXPECT_FALSE(fs::exists(m_Folder / "__MLTempory" / "sub" / "b.bin"));
    EXPECT_TRUE(fs::exists(m_Folder / "__MLTempory" / "sub"));

    // A work folder that is itself a link is not emptied.
    fs::create_directory_symlink(m_Folder / "outside", m_Folder / "linked");
    wdWorkFolder linked(qkString(PathOf("linked").c_str()));
    EXPECT_EQ(linked.Empty(), 0u);
    EXPECT_TRUE(fs::exists(m_Folder / "outside" / "precious.txt"));
}

TEST_F(wdWorkFolderTest, AddAllFilesTakesTheFilesDirectlyInside)
{
    wdWorkFolder folder(qkString(PathOf("__MLTempory").c_str()));
    {
        qkFileZipDir archive(PathOf("missing.vhs").c_str(), "wb");
        // Nothing has been written to the work folder yet, which counts as zero files added and
        // not as an error.
        EXPECT_EQ(folder.AddAllFiles(archive), 0u);
    }
    Write("__MLTempory/TerrainController.situation", "terrain");
    Write("__MLTempory/b.dat", "bee");
    Write("__MLTempory/sub/deep.dat", "deep");
    {
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "wb");
        // Two, not three: sub/deep.dat lies one level down and is left out.
        EXPECT_EQ(folder.AddAllFiles(archive), 2u);
    }
    // TerrainController.situation was written first yet is listed second. Plain byte order would
    // also put the capital T before b, so this order ignores case.
    EXPECT_EQ(Names("city.vhs"), (std::vector<std::string>{"b.dat", "TerrainController.situation"}));
    qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
    qkStreamBin stream;
    // The entry is found although the case of its name differs from the stored one.
    ASSERT_TRUE(archive.OpenEntry("terraincontroller.situation", stream));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()), "terrain");
}

TEST_F(wdWorkFolderTest, BindingEmptiesAndRemembersTheArchive)
{
    Write("__MLTempory/stale.bin", "stale");
    wdWorkFolder folder(qkString(PathOf("__MLTempory").c_str()));
    qkFileZipDir archive;
    // Bind alone has to remove stale.bin, since the test never calls Empty. The archive has no
    // file open here; only its address matters.
    folder.Bind(&archive);
    EXPECT_EQ(folder.GetArchive(), &archive);
    EXPECT_FALSE(fs::exists(m_Folder / "__MLTempory" / "stale.bin"));
    folder.Unbind();
    EXPECT_EQ(folder.GetArchive(), nullptr);
}
