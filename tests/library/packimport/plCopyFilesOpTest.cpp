// Tests of the copy and batch-file operations: files of a pack copied into the data folder, batch files refused.
#include "plImportOp.h"
#include "plImporter.h"
#include "plPackTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class plCopyFilesOpTest : public plPackFolderTest
{
protected:
    void SetUp() override
    {
        plPackFolderTest::SetUp();
        m_Importer.SetDataFolder(m_Data.c_str());
    }
    int32_t Import(const std::string& name, const std::string& mainIni, plPackEntries entries = {})
    {
        entries.insert(entries.begin(), {"main.ini", mainIni});
        WritePack(name, entries);
        return m_Importer.Import(Wide(name));
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty content
    // also proves that the file exists.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The importer is built with the host, so the host is declared first and destroyed last.
    plTestHost m_Host;
    plImporter m_Importer{m_Host};
};

TEST_F(plCopyFilesOpTest, ElementsKeepTheirCaseAndAreFoundInThePackWithoutRegardToCase)
{
    // The folders of Path are lower-cased, the element is not: Buildings\Mill becomes
    // buildings/mill, while Mill.NIF keeps the spelling of the ini and not that of the pack's
    // mill.nif.
    EXPECT_EQ(Import("mill.pkb", "[a]\nType = BuildingGraph\nPath = Buildings\\Mill\nElements = Mill.NIF wall.dds\n",
                     {{"mill.nif", "model"}, {"WALL.DDS", "texture"}}),
              plResult_Success);
    EXPECT_EQ(Read(m_Data / "buildings" / "mill" / "Mill.NIF"), "model");
    EXPECT_EQ(Read(m_Data / "buildings" / "mill" / "wall.dds"), "texture");
    EXPECT_TRUE(m_Host.m_Shown.empty());
}

TEST_F(plCopyFilesOpTest, WithoutElementsTheTargetFolderIsMadeAndTheCopySucceeds)
{
    EXPECT_EQ(Import("none.pkb", "[a]\nType = IconGraph\nPath = Icons\\New\n"), plResult_Success);
    EXPECT_TRUE(std::filesystem::is_directory(m_Data / "icons" / "new"));
}

TEST_F(plCopyFilesOpTest, AnElementsSubFolderIsReadFromThePackButNotMade)
{
    // The backslash in the ini matches the slash in the pack, so the element is found. Writing
    // fails because only the folder of Path is made, not the one named in the element.
    EXPECT_EQ(Import("sub.pkb", "[a]\nType = BuildingGraph\nPath = B\nElements = textures\\wall.dds\n",
                     {{"textures/wall.dds", "texture"}}),
              plResult_Failed);
    EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_CantWriteFile});
    EXPECT_EQ(m_Host.CurrentFile(), (m_Data / "b" / "textures" / "wall.dds").string());
    EXPECT_FALSE(std::filesystem::exists(m_Data / "b" / "textures"));

    std::filesystem::create_directories(m_Data / "b" / "textures");
    m_Host.m_Shown.clear();
    EXPECT_EQ(Import("sub.pkb", "[a]\nType = BuildingGraph\nPath = B\nElements = textures\\wall.dds\n",
                     {{"textures/wall.dds", "texture"}}),
              plResult_Success);
    EXPECT_EQ(Read(m_Data / "b" / "textures" / "wall.dds"), "texture");
}

TEST_F(plCopyFilesOpTest, ASecondImportAsksAboutTheFirstExistingFileAndOkReplacesEveryFile)
{
    const std::string mainIni = "[a]\nType = BuildingXml\nPath = Xml\nElements = one.xml two.xml\n";
    EXPECT_EQ(Import("x.pkb", mainIni, {{"one.xml", "1"}, {"two.xml", "2"}}), plResult_Success);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // import looks at the file.
    std::ofstream(m_Data / "xml" / "one.xml") << "changed";
    std::ofstream(m_Data / "xml" / "two.xml") << "changed";

    m_Host.m_Answers = {plAnswer_Cancel};
    EXPECT_EQ(Import("x.pkb", mainIni, {{"one.xml", "1"}, {"two.xml", "2"}}), plResult_Failed);
    EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_FileAlreadyExists});
    EXPECT_EQ(m_Host.CurrentFile(), (m_Data / "xml" / "one.xml").string());
    EXPECT_EQ(Read(m_Data / "xml" / "one.xml"), "changed");

    m_Host.m_Shown.clear();
    EXPECT_EQ(Import("x.pkb", mainIni, {{"one.xml", "1"}, {"two.xml", "2"}}), plResult_Success);
    // Two files exist but one question is shown: the answer given for one.xml also covers two.xml.
    EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_FileAlreadyExists});
    EXPECT_EQ(Read(m_Data / "xml" / "one.xml"), "1");
    EXPECT_EQ(Read(m_Data / "xml" / "two.xml"), "2");
    // Each file went through a temporary file and a rename: none is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Data / "xml"), {}), 2);
}

TEST_F(plCopyFilesOpTest, AMissingElementStopsTheCopyAndKeepsWhatWasCopied)
{
    // Elements are copied in the order listed. The gap in the middle ends the copy before
    // three.xml, and one.xml, already written, is not taken back.
    EXPECT_EQ(Import("gap.pkb", "[a]\nType = CustomizeXml\nPath = C\nElements = one.xml gone.xml three.xml\n",
                     {{"one.xml", "1"}, {"three.xml", "3"}}),
              plResult_Failed);
    EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_CorruptedPack});
    EXPECT_EQ(m_Host.CurrentFile(), "gap.pkb");
    EXPECT_EQ(Read(m_Data / "c" / "one.xml"), "1");
    EXPECT_FALSE(std::filesystem::exists(m_Data / "c" / "three.xml"));
}

TEST_F(plCopyFilesOpTest, ALinkAsTargetIsNeverWrittenThrough)
{
    std::filesystem::create_directories(m_Data / "b");
    std::ofstream(m_Data / "kept.txt") << "kept";
    std::filesystem::create_symlink(m_Data / "kept.txt", m_Data / "b" / "one.xml");
    EXPECT_EQ(Import("link.pkb", "[a]\nType = BuildingXml\nPath = B\nElements = one.xml\n", {{"one.xml", "1"}}),
              plResult_Failed);
    // The existing name is asked about first, and agreeing to replace it is not enough: the write
    // is then refused. Both the link and the file it points to stay as they were.
    EXPECT_EQ(m_Host.m_Shown, (std::vector<int32_t>{plResult_FileAlreadyExists, plResult_CantWriteFile}));
    EXPECT_EQ(Read(m_Data / "kept.txt"), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(m_Data / "b" / "one.xml"));
}

TEST_F(plCopyFilesOpTest, ElementsThatAreNoPlainNamesRefuseThePackUnwritten)
{
    // One sub folder is allowed in an element, two are not. The others climb with "..", start at
    // the root, or are more than a hundred characters long.
    const char* cases[] = {
        "a\\b\\c.xml",
        "a/b/c.xml",
        "a\\..\\..\\x",
        "..\\x",
        "/x",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.xml"};
    for (const char* element : cases)
    {
        SCOPED_TRACE(element);
        const std::string before = DataTreeHash();
        // ok.xml is valid and comes first, yet it is not copied either: the names are checked
        // before the first operation writes.
        EXPECT_EQ(Import("bad.pkb",
                         std::string("[a]\nType = BuildingXml\nPath = B\nElements = ok.xml ") + element + "\n",
                         {{"ok.xml", "1"}}),
                  plResult_CorruptedPack);
        EXPECT_EQ(DataTreeHash(), before);
    }
}

TEST_F(plCopyFilesOpTest, ABatchFileIsNeverRunAndItsPackIsRefusedUnwritten)
{
    // The batch text would create this file, so its absence shows that the batch did not run.
    const std::string marker = (m_Root / "ran").string();
    const std::string before = DataTreeHash();
    // The first section alone would copy setup.bat. The refusal of the second comes before that
    // copy, so the data folder stays unchanged.
    EXPECT_EQ(Import("bat.pkb",
                     "[a]\nType = BuildingXml\nPath = Setup\nElements = setup.bat\n[b]\nType = LaunchBat\n"
                     "Path = Setup\\setup.bat\n",
                     {{"setup.bat", "touch " + marker + "\r\n"}}),
              plResult_CantLaunchBat);
    EXPECT_EQ(m_Host.CurrentFile(), (m_Data / "setup" / "setup.bat").string());
    EXPECT_EQ(DataTreeHash(), before);
    EXPECT_FALSE(std::filesystem::exists(marker));

    // A batch file that is already there is not run either.
    std::filesystem::create_directories(m_Data / "setup");
    std::ofstream(m_Data / "setup" / "setup.bat") << "touch " << marker << "\n";
    EXPECT_EQ(Import("bat.pkb", "[b]\nType = LaunchBat\nPath = Setup\\setup.bat\n"), plResult_CantLaunchBat);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
