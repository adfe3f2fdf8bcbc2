// Tests of the import engine: Main.ini into operations, the questions, the applies, the pack's own table.
#include "plImporter.h"
#include "plCustomGraphicsOp.h"
#include "plImportOp.h"
#include "plPackTestSupport.h"
#include "qkFileSystem.h"
#include "qkFileZipDirTable.h"
#include "qkINI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Section names come upper-cased from the INI.
// An operation whose Check gives its section's key "Check" and whose Apply writes <section>.applied into the
// data folder and gives the key "Apply"; every call is recorded in order.
class plTestOperation : public plImportOperation
{
public:
    // Keeps a reference to the caller's log, so that log must outlive the calls made on the
    // operation.
    explicit plTestOperation(std::vector<std::string>& log) : m_Log(log) {}
    // The base Read runs first, since Check and Apply later use the section and context held by
    // the base class. A missing Check or Apply key counts as plResult_Success, so a plain section
    // passes both steps.
    void Read(int32_t kind, const qkString& section, qkINI& ini) override
    {
        plImportOperation::Read(kind, section, ini);
        m_CheckResult = ini.GetInt(section.c_str(), "Check", plResult_Success);
        m_ApplyResult = ini.GetInt(section.c_str(), "Apply", plResult_Success);
        m_Log.push_back("read " + std::string(section.c_str()) + " " + std::to_string(kind));
    }
    int32_t Check() override
    {
        m_Log.push_back("check " + std::string(m_Section.c_str()));
        return m_CheckResult;
    }
    int32_t Apply(const qkString& packFolder) override
    {
        m_Log.push_back("apply " + std::string(m_Section.c_str()) + " " + packFolder.c_str());
        // The file is written before the result is returned and whatever that result is, so an
        // operation that reports failure leaves its mark too.
        std::ofstream(std::string(m_Context->m_DataFolder.c_str()) + "/" + m_Section.c_str() + ".applied") << "x";
        return m_ApplyResult;
    }

private:
    std::vector<std::string>& m_Log;
    int32_t m_CheckResult = plResult_Success;
    int32_t m_ApplyResult = plResult_Success;
};

// Runs imports either with the real operations or, after UseTestOperations, with recording ones
// whose results the pack's own main.ini sets. The order of the lines in m_Log then shows which
// steps were reached.
class plImporterTest : public plPackFolderTest
{
protected:
    void SetUp() override
    {
        plPackFolderTest::SetUp();
        m_Importer.SetDataFolder(m_Data.c_str());
    }
    // The factory captures this fixture, so it is taken out of the importer before the fixture is
    // torn down.
    void TearDown() override
    {
        m_Importer.SetOperationFactory(nullptr);
        plPackFolderTest::TearDown();
    }

    void UseTestOperations()
    {
        // The kind is ignored here, so every section gets the same class. The kind still shows up
        // in the log, because Read receives it.
        m_Importer.SetOperationFactory([this](int32_t) { return new plTestOperation(m_Log); });
    }
    // Adds f.txt to each pack, which gives the table tests a file to look for besides main.ini.
    int32_t ImportPack(const std::string& name, const std::string& mainIni)
    {
        WritePack(name, {{"main.ini", mainIni}, {"f.txt", "pack file"}});
        return m_Importer.Import(Wide(name));
    }
    // Picks the log lines that start with "apply ", in call order. Calling rfind with position 0
    // tests just the start of the line.
    std::vector<std::string> Applied() const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_Log)
            if (line.rfind("apply ", 0) == 0)
                out.push_back(line);
        return out;
    }

    plTestHost m_Host;
    plImporter m_Importer{m_Host};
    std::vector<std::string> m_Log;
};

// An unknown name and an empty one both give plImportOp_None. Blanks are not trimmed, so "Cultures
// " with a trailing blank is unknown as well.
TEST_F(plImporterTest, TypeNamesMatchWithoutRegardToCase)
{
    const struct
    {
        const char* m_Name;
        int32_t m_Kind;
    } cases[] = {
        {"cg", plImportOp_CG},
        {"CG", plImportOp_CG},
        {"Cg", plImportOp_CG},
        {"None", plImportOp_None},
        {"Copy", plImportOp_None},
        {"", plImportOp_None},
        {"buildinggraph", plImportOp_BuildingGraph},
        {"CustomizeXml", plImportOp_CustomizeXml},
        {"LAUNCHBAT", plImportOp_LaunchBat},
        {"Cultures", plImportOp_Cultures},
        {"Cultures ", plImportOp_None},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        EXPECT_EQ(plImporter::TypeFromName(row.m_Name), row.m_Kind);
    }
}

TEST_F(plImporterTest, EachKindMakesItsOperationClass)
{
    // Runs from plImportOp_None up to and including plImportOp_Count, so the ends of the range are
    // tried too. Kinds below 0 and the count itself must give a null pointer.
    for (int32_t kind = plImportOp_None; kind <= plImportOp_Count; ++kind)
    {
        SCOPED_TRACE(kind);
        // The caller owns what CreateOperation returns, so it is held in a unique_ptr.
        std::unique_ptr<plImportOperation> operation(plImporter::CreateOperation(kind));
        EXPECT_EQ(operation != nullptr, kind >= 0 && kind < plImportOp_Count);
    }
    std::unique_ptr<plImportOperation> cg(plImporter::CreateOperation(plImportOp_CG));
    EXPECT_NE(dynamic_cast<plCustomGraphicsOp*>(cg.get()), nullptr);
}

// A main.ini that holds nothing but a comment is a valid pack with no work, unlike a pack with no
// main.ini, which counts as corrupted.
TEST_F(plImporterTest, MainIniWithoutSectionsImportsNothing)
{
    const std::string before = DataTreeHash();
    EXPECT_EQ(ImportPack("empty.pkb", "; nothing to import\n"), plResult_Success);
    EXPECT_EQ(m_Importer.GetOperationCount(), 0u);
    EXPECT_TRUE(m_Host.m_Shown.empty());
    EXPECT_EQ(DataTreeHash(), before);
}

TEST_F(plImporterTest, TypeSpellingsChooseTheirKind)
{
    UseTestOperations();
    EXPECT_EQ(ImportPack("kinds.pkb", "[a]\nType = cg\n[b]\nType = CG\n[c]\nType = Cg\n[d]\nType = IconGraph\n"),
              plResult_Success);
    // All sections are read, in file order, before the first check, so the four read lines take up
    // the first four places in the log. The number is the kind: 5 for CG in any spelling, 2 for
    // IconGraph.
    EXPECT_EQ(m_Log[0], "read A 5");
    EXPECT_EQ(m_Log[1], "read B 5");
    EXPECT_EQ(m_Log[2], "read C 5");
    EXPECT_EQ(m_Log[3], "read D 2");
    EXPECT_EQ(Applied().size(), 4u);
}

// One bad section refuses the whole pack, wherever it stands: the good section comes first in
// three cases and last in one.
TEST_F(plImporterTest, RefusedSectionsEndTheImportBeforeAnyCheck)
{
    UseTestOperations();
    const struct
    {
        const char* m_Label;
        const char* m_MainIni;
    } cases[] = {
        {"None", "[good]\nType = CG\n[bad]\nType = None\n"},
        {"Copy", "[good]\nType = CG\n[bad]\nType = Copy\n"},
        {"no Type, #DEFAULT without one", "[#DEFAULT]\nPath = x\n[good]\nType = CG\n[bad]\nPath = y\n"},
        {"no Type at all", "[bad]\nPath = y\n[good]\nType = CG\n"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Label);
        m_Log.clear();
        const std::string before = DataTreeHash();
        EXPECT_EQ(ImportPack("refused.pkb", row.m_MainIni), plResult_CorruptedPack);
        // Sections ahead of the bad one may already have been read, so read lines are allowed, but
        // no check or apply line is.
        for (const std::string& line : m_Log)
            EXPECT_EQ(line.rfind("read ", 0), 0u) << line;
        // Operations made for the good sections are dropped as well.
        EXPECT_EQ(m_Importer.GetOperationCount(), 0u);
        EXPECT_EQ(DataTreeHash(), before);
    }
}

// The #DEFAULT section lends its Type to [a] but does not become an operation itself, so the count
// is 1.
TEST_F(plImporterTest, DefaultSectionGivesTheTypeOfSectionsWithoutOne)
{
    UseTestOperations();
    EXPECT_EQ(ImportPack("default.pkb", "[#DEFAULT]\nType = TreeRoot\n[a]\nPath = x\n"), plResult_Success);
    ASSERT_EQ(m_Importer.GetOperationCount(), 1u);
    EXPECT_EQ(m_Importer.GetOperation(0)->GetKind(), plImportOp_TreeRoot);
    EXPECT_EQ(m_Importer.GetOperation(0)->GetSection(), "A");
}

// All checks and their questions come before the first apply. That is why a Cancel on the second
// question also leaves the first operation undone, although its question was answered with Ok.
TEST_F(plImporterTest, CancelOnTheSecondQuestionCopiesNothing)
{
    UseTestOperations();
    m_Host.m_Answers = {plAnswer_Ok, plAnswer_Cancel};
    const std::string before = DataTreeHash();
    // Check = 2 makes the test operation return plResult_FileAlreadyExists, the result that is put
    // to the user as a question.
    EXPECT_EQ(ImportPack("twice.pkb", "[one]\nType = BuildingGraph\nCheck = 2\n[two]\nType = IconGraph\nCheck = 2\n"
                                      "[three]\nType = CG\n"),
              plResult_Failed);
    EXPECT_EQ(m_Host.m_Shown, (std::vector<int32_t>{plResult_FileAlreadyExists, plResult_FileAlreadyExists}));
    EXPECT_TRUE(Applied().empty());
    EXPECT_EQ(DataTreeHash(), before);
}

// The same two questions without a Cancel: both are shown and both operations are applied.
TEST_F(plImporterTest, OkOnTheQuestionsGoesOn)
{
    UseTestOperations();
    EXPECT_EQ(ImportPack("ok.pkb", "[one]\nType = BuildingGraph\nCheck = 2\n[two]\nType = IconGraph\nCheck = 2\n"),
              plResult_Success);
    EXPECT_EQ(m_Host.m_Shown.size(), 2u);
    EXPECT_EQ(Applied().size(), 2u);
}

// Check = 4 is plResult_NecessaryFileNotFound. Unlike an existing file it is not asked about: the
// import ends and returns that code as it is.
TEST_F(plImporterTest, AFailingCheckEndsTheImportUnapplied)
{
    UseTestOperations();
    EXPECT_EQ(ImportPack("check.pkb", "[one]\nType = CG\n[two]\nType = CG\nCheck = 4\n[three]\nType = CG\n"),
              plResult_NecessaryFileNotFound);
    EXPECT_TRUE(m_Host.m_Shown.empty());
    EXPECT_TRUE(Applied().empty());
    // The last log line shows that the third section was not even checked.
    EXPECT_EQ(m_Log.back(), "check TWO");
}

// A failure while applying is handled differently from one in a check: it is shown and the
// remaining operations still run. The import then returns plResult_Failed in place of the
// operation's own code 6.
TEST_F(plImporterTest, AFailingThirdApplyStillAppliesTheFourth)
{
    UseTestOperations();
    EXPECT_EQ(ImportPack("four.pkb", "[a]\nType = CG\n[b]\nType = CG\n[c]\nType = CG\nApply = 6\n[d]\nType = CG\n"),
              plResult_Failed);
    EXPECT_EQ(m_Host.m_Shown, std::vector<int32_t>{plResult_CantWriteFile});
    EXPECT_EQ(Applied(),
              (std::vector<std::string>{"apply A four\\", "apply B four\\", "apply C four\\", "apply D four\\"}));
    EXPECT_TRUE(std::filesystem::exists(m_Data / "D.applied"));
}

// The importer's table is also the one that the file functions look in, so a pack's files can be
// opened by name after its import. The next import puts a new table in place, and the earlier
// pack's names stop resolving.
TEST_F(plImporterTest, ASecondPackReplacesTheTable)
{
    EXPECT_EQ(ImportPack("first.pkb", ""), plResult_Success);
    ASSERT_NE(m_Importer.GetTable(), nullptr);
    EXPECT_EQ(qkGetZipDirTable(), m_Importer.GetTable());
    EXPECT_TRUE(qkFileExists("first\\f.txt", false));
    EXPECT_EQ(ImportPack("second.pkb", ""), plResult_Success);
    EXPECT_EQ(qkGetZipDirTable(), m_Importer.GetTable());
    EXPECT_FALSE(qkFileExists("first\\f.txt", false));
    EXPECT_TRUE(qkFileExists("second\\f.txt", false));
    // The new table holds the second archive alone, so packs do not pile up from one import to the
    // next.
    EXPECT_EQ(m_Importer.GetTable()->GetArchiveCount(), 1u);
}

// Only the last extension is cut: my.pack.pkb becomes the folder my.pack, both in the table's
// names and in the folder handed to Apply.
TEST_F(plImporterTest, ANameWithSeveralDotsKeepsAllButItsLastExtension)
{
    UseTestOperations();
    EXPECT_EQ(ImportPack("my.pack.pkb", "[a]\nType = CG\n"), plResult_Success);
    EXPECT_NE(m_Importer.GetTable()->Find("my.pack\\main.ini"), nullptr);
    EXPECT_EQ(Applied(), std::vector<std::string>{"apply A my.pack\\"});
}

// A file that is no archive and a file that is not there give the same code. An archive that opens
// but has no main.ini gives plResult_CorruptedPack.
TEST_F(plImporterTest, PackFailuresGiveTheirCodes)
{
    std::ofstream(m_Packs / "broken.pkb") << "not an archive";
    EXPECT_EQ(m_Importer.Import(Wide("broken.pkb")), plResult_CantRegisterPack);
    EXPECT_EQ(m_Importer.Import(Wide("missing.pkb")), plResult_CantRegisterPack);
    // The host is told the name of the file at fault, so a message can name it.
    EXPECT_EQ(m_Host.CurrentFile(), "missing.pkb");
    WritePack("nomain.pkb", {{"other.ini", "[a]\nType = CG\n"}});
    EXPECT_EQ(m_Importer.Import(Wide("nomain.pkb")), plResult_CorruptedPack);
}

// The include is found in the pack by its bare name. Its #DEFAULT section then counts for the
// including file too, which is how [a], having no Type of its own, becomes an Overlay.
TEST_F(plImporterTest, IncludesAreReadFromThePack)
{
    UseTestOperations();
    WritePack("inc.pkb", {{"main.ini", "[#INCLUDE]\nFILE0 = more.ini\n[a]\nPath = x\n"},
                          {"more.ini", "[#DEFAULT]\nType = Overlay\n"}});
    EXPECT_EQ(m_Importer.Import(Wide("inc.pkb")), plResult_Success);
    ASSERT_EQ(m_Importer.GetOperationCount(), 1u);
    EXPECT_EQ(m_Importer.GetOperation(0)->GetKind(), plImportOp_Overlay);
}

// No factory is set, so the real operation classes look at the data folder.
TEST_F(plImporterTest, TargetsOfTheRealOperationsAreCheckedOnTheDisk)
{
    // The first row writes the path in lower case and still finds the file. In the second,
    // config\none.ini is reported as Config/none.ini: the existing folder takes its spelling from
    // the disk and the missing file keeps the pack's.
    const struct
    {
        const char* m_Label;
        const char* m_MainIni;
        int32_t m_Result;
        const char* m_CurrentFile; // below the data folder
    } cases[] = {
        {"edit of an existing file", "[a]\nType = LargeBuildings\nPath = config\\lists.ini\n", plResult_Success,
         nullptr},
        {"edit of a missing file", "[a]\nType = Cultures\nPath = config\\none.ini\n", plResult_NecessaryFileNotFound,
         "/Config/none.ini"},
        {"copy onto an existing file", "[a]\nType = BuildingXml\nPath = Config\nElements = Lists.ini\n",
         plResult_FileAlreadyExists, "/Config/Lists.ini"},
        {"batch file not there yet", "[a]\nType = LaunchBat\nPath = setup.sh\n", plResult_CantLaunchBat, "/setup.sh"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Label);
        m_Host.m_Shown.clear();
        // A Cancel is queued for the row that asks about an existing file. That import therefore
        // ends with plResult_Failed, and the row's own code stands for the question, which the
        // expected value below allows for.
        m_Host.m_Answers = {plAnswer_Cancel};
        const std::string before = DataTreeHash();
        EXPECT_EQ(ImportPack("real.pkb", row.m_MainIni),
                  row.m_Result == plResult_FileAlreadyExists ? plResult_Failed : row.m_Result);
        if (row.m_CurrentFile != nullptr)
        {
            EXPECT_EQ(m_Host.CurrentFile(), m_Data.string() + row.m_CurrentFile);
        }
        // The successful row edits its file, so the folder is compared just for the others.
        if (row.m_Result != plResult_Success)
        {
            EXPECT_EQ(DataTreeHash(), before);
        }
    }
}

} // namespace
