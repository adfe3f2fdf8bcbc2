// Tests of the operations that extend the game's INI lists: construction tree, widgets, large buildings, cultures.
#include "plImportOp.h"
#include "plImporter.h"
#include "plPackTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Puts an INI file into the data folder's Config folder, imports a pack that is nothing but a
// main.ini, and compares the file byte for byte, along with the .bak copy of its former text. No
// test factory is set, so the real operations run. A bad value or target is stopped by a check and
// its code is returned, while a section missing from the target shows up during the apply as a
// message and plResult_Failed. In both cases the data folder must stay as it was.
class plIniEditOpTest : public plPackFolderTest
{
protected:
    void SetUp() override
    {
        plPackFolderTest::SetUp();
        m_Importer.SetDataFolder(m_Data.c_str());
    }
    // The pack is written anew under the same name on each call, so one test can import several
    // times in a row.
    int32_t Import(const std::string& mainIni)
    {
        WritePack("edit.pkb", {{"main.ini", mainIni}});
        return m_Importer.Import(Wide("edit.pkb"));
    }
    // Binary mode keeps line ends as given, which the exact comparisons rely on. The Config folder
    // must already exist, because a file stream does not create folders.
    void WriteData(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Data / "Config" / name, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so whether a backup exists is asked
    // through HasBackup and not through this.
    std::string ReadData(const std::string& name) const
    {
        std::ifstream file(m_Data / "Config" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool HasBackup(const std::string& name) const
    {
        return std::filesystem::exists(m_Data / "Config" / (name + ".bak"));
    }

    plTestHost m_Host;
    plImporter m_Importer{m_Host};
};

// The new prototype gets the lowest unused number: 2 after 0 and 1, but 1 when the file has 0 and
// 2. Its key is written in upper case right below the section header, and the other lines keep
// their text.
TEST_F(plIniEditOpTest, TreeRootTakesTheFirstFreeIndexAndKeepsABackup)
{
    const struct
    {
        const char* m_Label;
        const char* m_File;
        const char* m_Expected; // nullptr: unchanged and no backup
    } cases[] = {
        {"two keys", "[HOUSES]\nprototype0 = a\nprototype1 = b\n",
         "[HOUSES]\nPROTOTYPE2 = Mill\nprototype0 = a\nprototype1 = b\n"},
        {"a gap", "[HOUSES]\nprototype0 = a\nprototype2 = c\n",
         "[HOUSES]\nPROTOTYPE1 = Mill\nprototype0 = a\nprototype2 = c\n"},
        {"listed in another case", "[HOUSES]\nprototype0 = MILL\n", nullptr},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Label);
        // Removes the copy left by the row before, which would otherwise look like a backup in the
        // row that expects none. Removing a file that is not there is no error.
        std::filesystem::remove(m_Data / "Config" / "Tree.ini.bak");
        WriteData("Tree.ini", row.m_File);
        EXPECT_EQ(Import("[a]\nType = TreeRoot\nPath = Config\\Tree.ini\nSection = Houses\nAddPrototype = Mill\n"),
                  plResult_Success);
        // MILL already lists Mill, as case does not count, so the file is neither changed nor
        // saved.
        if (row.m_Expected == nullptr)
        {
            EXPECT_EQ(ReadData("Tree.ini"), row.m_File);
            EXPECT_FALSE(HasBackup("Tree.ini"));
            continue;
        }
        EXPECT_EQ(ReadData("Tree.ini"), row.m_Expected);
        EXPECT_TRUE(HasBackup("Tree.ini"));
        EXPECT_EQ(ReadData("Tree.ini.bak"), row.m_File);
    }
}

// Unlike the other edits, Overlay creates its section, at the end of the file, when it is missing.
// Keys that the pack does not give get default values.
TEST_F(plIniEditOpTest, OverlayWritesItsDefaultsOnceAndASecondImportLeavesTheFileUntouched)
{
    WriteData("Widgets.ini", "[OTHER]\nX = 1\n");
    const std::string mainIni = "[a]\nType = Overlay\nPath = Config\\Widgets.ini\nSection = MillIcon\n";
    EXPECT_EQ(Import(mainIni), plResult_Success);
    const std::string once = ReadData("Widgets.ini");
    EXPECT_EQ(once,
              "[OTHER]\nX = 1\n\n[MillIcon]\nFILENAME = \nNB_OBJECTS = 1\nY = 0\nX = 0\nWIDTH = 56\nHEIGHT = 56\n");
    EXPECT_EQ(ReadData("Widgets.ini.bak"), "[OTHER]\nX = 1\n");
    // The first import made this backup. It has to go so that the check after the second import
    // can tell that nothing was saved.
    std::filesystem::remove(m_Data / "Config" / "Widgets.ini.bak");
    EXPECT_EQ(Import(mainIni), plResult_Success);
    EXPECT_EQ(ReadData("Widgets.ini"), once);
    EXPECT_FALSE(HasBackup("Widgets.ini"));

    // Values from the pack replace the defaults: HEIGHT becomes 30 while WIDTH stays 56. SKIP_LIST
    // has no default and is written just when the pack gives one.
    EXPECT_EQ(Import("[a]\nType = Overlay\nPath = Config\\Widgets.ini\nSection = Barn\nHEIGHT = 30\nSKIP_LIST = a b\n"
                     "FILENAME = Icons\\barn.dds\n"),
              plResult_Success);
    // Each key is added right below the section's header, so the file lists them last first.
    EXPECT_NE(
        ReadData("Widgets.ini")
            .find("[Barn]\nFILENAME = Icons\\barn.dds\nNB_OBJECTS = 1\nSKIP_LIST = a b\nY = 0\nX = 0\nWIDTH = 56\n"
                  "HEIGHT = 30\n"),
        std::string::npos)
        << ReadData("Widgets.ini");
}

// Of the four elements, FARM and BARN are already listed in another case. The other two get the
// next numbers, KEEP2 and KEEP3, with their names in lower case, and KEEP3 stands above KEEP2
// because each new key goes right below the header.
TEST_F(plIniEditOpTest, LargeBuildingsAddsWhatIsNotListedAndAlwaysSaves)
{
    WriteData("Large.ini", "[LARGEBUILDINGS]\nKeep0 = Farm\nKeep1 = barn\n");
    EXPECT_EQ(Import("[a]\nType = LargeBuildings\nPath = Config\\Large.ini\nElements = FARM Mill BARN tower\n"),
              plResult_Success);
    EXPECT_EQ(ReadData("Large.ini"), "[LARGEBUILDINGS]\nKEEP3 = tower\nKEEP2 = mill\nKeep0 = Farm\nKeep1 = barn\n");
    // With the old backup gone, a new one proves that the file is saved even though farm is
    // already listed and nothing is added.
    std::filesystem::remove(m_Data / "Config" / "Large.ini.bak");
    EXPECT_EQ(Import("[a]\nType = LargeBuildings\nPath = Config\\Large.ini\nElements = farm\n"), plResult_Success);
    EXPECT_TRUE(HasBackup("Large.ini"));
}

// The value is split at blanks and put together again with one blank after each name. Adding A to
// "a  b" adds nothing, since a is already there, yet the list is still rewritten.
TEST_F(plIniEditOpTest, CulturesRewritesTheListWithSingleBlanks)
{
    WriteData("Cultures.ini", "[NORTH]\nBuildings = a  b\n");
    EXPECT_EQ(Import("[a]\nType = Cultures\nPath = Config\\Cultures.ini\nSection = North\nField = Buildings\n"
                     "AddPrototype = A\n"),
              plResult_Success);
    // The trailing blank is kept by quoting the value, which the reader gives back as "a b ".
    EXPECT_EQ(ReadData("Cultures.ini"), "[NORTH]\nBUILDINGS = \"a b \"\n");
    EXPECT_EQ(ReadData("Cultures.ini.bak"), "[NORTH]\nBuildings = a  b\n");
    // Starts from the quoted value written by the first import and shows that the quotes do not
    // become part of a name: mill is appended after "a b ".
    EXPECT_EQ(Import("[a]\nType = Cultures\nPath = Config\\Cultures.ini\nSection = North\nField = Buildings\n"
                     "AddPrototype = mill\n"),
              plResult_Success);
    EXPECT_EQ(ReadData("Cultures.ini"), "[NORTH]\nBUILDINGS = \"a b mill \"\n");
}

// The target file exists, so the check passes and the missing section is noticed during the apply.
// The cause is in the message shown, while the import itself returns plResult_Failed.
TEST_F(plIniEditOpTest, AMissingSectionToExtendFailsUnwritten)
{
    WriteData("Other.ini", "[ELSEWHERE]\nk = v\n");
    const char* cases[] = {
        "[a]\nType = TreeRoot\nPath = Config\\Other.ini\nSection = Houses\nAddPrototype = Mill\n",
        "[a]\nType = LargeBuildings\nPath = Config\\Other.ini\nElements = mill\n",
        "[a]\nType = Cultures\nPath = Config\\Other.ini\nSection = North\nField = B\nAddPrototype = Mill\n",
    };
    for (const char* mainIni : cases)
    {
        SCOPED_TRACE(mainIni);
        // The messages of the previous case must be cleared, because the list is compared as a
        // whole.
        m_Host.m_Shown.clear();
        const std::string before = DataTreeHash();
        EXPECT_EQ(Import(mainIni), plResult_Failed);
        EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_CantFindIniSection});
        EXPECT_EQ(m_Host.CurrentFile(), (m_Data / "Config" / "Other.ini").string());
        EXPECT_EQ(DataTreeHash(), before);
    }
}

TEST_F(plIniEditOpTest, ValuesThatCouldAddKeysOrSectionsAreRefusedUnwritten)
{
    // Both files hold the sections that the cases name, so a refusal is due to the value and not
    // to a missing section.
    WriteData("Tree.ini", "[HOUSES]\nprototype0 = a\n");
    WriteData("Cultures.ini", "[NORTH]\nBuildings = a\n");
    // A bracket, an equals sign or a line break in a value could end up as INI syntax in the
    // game's file. Prototype names must also be non-empty and free of blanks, and numbers are held
    // to a range that excludes -1 and 4097. In the LargeBuildings case one bad element spoils a
    // list whose first name is fine.
    const char* cases[] = {
        "[a]\nType = TreeRoot\nPath = Config\\Tree.ini\nSection = Houses\nAddPrototype = x]\n",
        "[a]\nType = TreeRoot\nPath = Config\\Tree.ini\nSection = Houses\nAddPrototype = a b\n",
        "[a]\nType = TreeRoot\nPath = Config\\Tree.ini\nSection = Houses\nAddPrototype = \n",
        "[a]\nType = TreeRoot\nPath = Config\\Tree.ini\nSection = Houses\nAddPrototype = \"x\ny\"\n",
        "[a]\nType = Overlay\nPath = Config\\Tree.ini\nSection = New\nFILENAME = \"a\n[HOUSES]\"\n",
        "[a]\nType = Overlay\nPath = Config\\Tree.ini\nSection = New\nSKIP_LIST = k=v\n",
        "[a]\nType = Overlay\nPath = Config\\Tree.ini\nSection = New\nHEIGHT = 4097\n",
        "[a]\nType = Overlay\nPath = Config\\Tree.ini\nSection = New\nX = -1\n",
        "[a]\nType = LargeBuildings\nPath = Config\\Tree.ini\nElements = a x]\n",
        "[a]\nType = Cultures\nPath = Config\\Cultures.ini\nSection = North\nField = B=C\nAddPrototype = m\n",
    };
    for (const char* mainIni : cases)
    {
        SCOPED_TRACE(mainIni);
        const std::string before = DataTreeHash();
        // This code, and not plResult_Failed, shows that the values were turned down before
        // anything was applied.
        EXPECT_EQ(Import(mainIni), plResult_CorruptedPack);
        EXPECT_EQ(DataTreeHash(), before);
    }
}

// Both refusals come back as the check's own code, without the plResult_Failed that a failed apply
// would give.
TEST_F(plIniEditOpTest, AReadOnlyOrMissingTargetIsRefusedByTheCheck)
{
    EXPECT_EQ(Import("[a]\nType = TreeRoot\nPath = Config\\None.ini\nSection = Houses\nAddPrototype = M\n"),
              plResult_NecessaryFileNotFound);
    WriteData("Tree.ini", "[HOUSES]\n");
    // Replaces all permissions with read access for the owner. The file has to be written before
    // this, as WriteData could not open it afterwards.
    std::filesystem::permissions(m_Data / "Config" / "Tree.ini", std::filesystem::perms::owner_read);
    // A user such as root can write the file in spite of its permissions. The read-only check
    // could then not be provoked, so the rest of the test is skipped.
    if (access((m_Data / "Config" / "Tree.ini").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that write read-only files";
    EXPECT_EQ(Import("[a]\nType = TreeRoot\nPath = Config\\Tree.ini\nSection = Houses\nAddPrototype = M\n"),
              plResult_ReadOnlyFile);
}

} // namespace
