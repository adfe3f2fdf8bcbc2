// Tests of worlddemo's --pack-scenario: the headless game packs its scenario files into a copy of the fixture map
// archive, whose entries that would leave the work folder stay out, and leaves no work folder behind.
#include "WorlddemoFixture.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using WorlddemoScenarioPack = WorlddemoTest;

// Every entry of the archive with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& path)
{
    std::map<std::string, std::string> entries;
    qkFileZipDir archive;
    if (!archive.OpenZip(path.c_str(), "rb"))
        return entries;
    qkZipEntryInfo info;
    qkString name;
    for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
    {
        if (!archive.GetCurrentFileInfo(info, name))
            break;
        qkStreamBin bytes;
        archive.ExtractCurrentFile(bytes, true);
        entries[name.c_str()] = std::string(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetLength());
    }
    archive.Close();
    return entries;
}

TEST_F(WorlddemoScenarioPack, TheRunPacksTheListedFilesIntoTheMapAndLeavesNoWorkFolder)
{
    // The fixture map holds "../evil.txt", "a/../../evil2.txt", "/abs.txt", "\\back.txt" and "C:drive.txt" beside
    // its own entries map.dat, road.dat, picture.bmp and an old script.
    std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "scenario" / "pack_map.vhs",
                               m_Root / "map.vhs");
    std::ofstream(m_Root / "intro.scp") << "function Intro()";
    std::ofstream(m_Root / "outro.scp") << "function Outro()";
    std::ofstream(m_Root / "texts_uk.ini") << "[TEXTS]";
    const vhRunResult run =
        Worlddemo({"--frames", "1", "--scenario-file", "1", "intro.scp", "--scenario-file", "1", "outro.scp",
                   "--scenario-file", "2", "texts_uk.ini", "--pack-scenario", "map.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, "worlddemo: packed the scenario's 3 files into")) << run.m_Output;

    auto packed = Contents(m_Root / "map.vhs");
    EXPECT_EQ(packed["map.dat"], "terrain");
    EXPECT_EQ(packed["road.dat"], "roads");
    EXPECT_EQ(packed["intro.scp"], "function Intro()");
    EXPECT_EQ(packed["outro.scp"], "function Outro()");
    EXPECT_EQ(packed["texts_uk.ini"], "[TEXTS]");
    const std::string manifest = packed["extract.ini"];
    EXPECT_NE(manifest.find("[FILE0]\ntype=SCRIPT\nfile=intro.scp\n\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("[FILE1]\ntype=SCRIPT\nfile=outro.scp\n\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("[FILE2]\ntype=LOCALISATION\nfile=texts_uk.ini\n\n"), std::string::npos) << manifest;
    for (const char* refused : {"evil.txt", "evil2.txt", "abs.txt", "back.txt", "drive.txt", "C:drive.txt"})
        EXPECT_EQ(packed.count(refused), 0u) << refused;
    // The work folder beside the program is gone, and nothing was written beside it or above it.
    EXPECT_FALSE(Exists("bin/__PackMLTempory"));
    EXPECT_FALSE(Exists("bin/evil.txt"));
    EXPECT_FALSE(Exists("evil.txt"));
    EXPECT_FALSE(Exists("evil2.txt"));
    EXPECT_FALSE(Exists("map.vhs.pack"));
}

TEST_F(WorlddemoScenarioPack, AMapThatCannotBeReadFailsTheRunAndIsLeftAsItWas)
{
    std::ofstream(m_Root / "broken.vhs") << "not an archive";
    const vhRunResult run = Worlddemo({"--frames", "1", "--pack-scenario", "broken.vhs"});
    EXPECT_NE(run.m_Exit, 0) << run.m_Output;
    EXPECT_NE(run.m_Errors.find("worlddemo: the scenario was not packed into"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(Read("broken.vhs"), "not an archive");
    EXPECT_FALSE(Exists("bin/__PackMLTempory"));
}

} // namespace
