// Tests of the autodesign batch: the model names derived from design file names, and the files it writes.
#include "fvAutoDesign.h"
#include "cVirtualTable.h"
#include "fwkTestSupport.h"
#include "qkINI.h"
#include "qkString.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The fixture data folder copied to "<temp>/DATA", the current folder "<temp>/bin", a virtual file table over
// the data folder with the models the case adds.
class fvAutoDesignTest : public fwkFolderTest
{
protected:
    // The base class must run first, since it provides m_Folder, on which the two paths below are
    // built.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        std::filesystem::copy(std::filesystem::path(VH_FIXTURES_DIR) / "autodesign", m_Folder / "DATA",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(m_Folder / "bin");
        // MakeTable and the batch test's read-back both use the relative path "../DATA", which
        // resolves to the copied data only from this folder.
        std::filesystem::current_path(m_Folder / "bin");
    }
    void TearDown() override
    {
        // fvDeriveModelName reaches the table without being handed it, so the table is state
        // shared by the whole process. Dropping it here keeps one case's models out of the next.
        cVirtualTable::Destroy();
        fwkFolderTest::TearDown();
    }
    // A case that needs more models than the fixture holds writes them before it calls this. The
    // ASSERT leaves only this function, so the calling test runs on even when no table could be
    // made.
    void MakeTable()
    {
        cVirtualTable::Destroy();
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        table->AddFolder(qkString("../DATA"));
    }
    // Reads in binary, so line ends are compared byte for byte. A file that cannot be opened gives
    // an empty string and no error.
    std::string ReadData(const std::string& name) const
    {
        std::ifstream file(m_Folder / "DATA" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

// The names, and the model each gives when the table knows it (empty: none can be derived).
const struct
{
    const char* m_File;
    // In these rows a final 0, 1 or 2 goes with T1, T2 or T3, and a name without a number with T0;
    // the 7 also gives T0, and the 10 gives T1. Where a name holds two kind words, HOUSE_SHOPPING
    // gives the B_sh prefix and EDUCATION_HEALTH gives B_sa.
    const char* m_Model;
} kNames[] = {
    {"EDUCATION_SCHOOL_0.INI", "B_ed_nom1_T1.sg"},
    {"house_bobos_1.ini", "H_bob01_T2.sg"},
    {"SHOPPING_SUITS_2.INI", "B_sh_sui_T3.sg"},
    {"HOUSE_SHOPPING_PREPPY_1.INI", "B_sh_pre_T2.sg"},
    {"EDUCATION_HEALTH_2.INI", "B_sa_nom1_T3.sg"},
    {"SAFETY_10.INI", "B_se_nom1_T1.sg"},
    {"HOUSE_7.INI", "H_01_T0.sg"},
    {"ENTERTAINMENT_FRINGE_SOCIAL.INI", "B_lo_fri_T0.sg"},
    {"LAND_LOWLIFE_ALLAM_2.INI", "B_vi_nom1_T3.sg"},
    {"TOWER_PLAIN.INI", ""},
};

TEST_F(fvAutoDesignTest, FileNamesGiveTheirModelsWhenTheTableKnowsThem)
{
    // All nine models are in the folder at once, so each row has to pick its own among them and
    // cannot pass by finding the only one there.
    for (const auto& row : kNames)
        if (row.m_Model[0] != 0)
            Write("DATA/Mesh/more/" + std::string(row.m_Model), "scene");
    MakeTable();
    for (const auto& row : kNames)
    {
        SCOPED_TRACE(row.m_File);
        qkString name(row.m_File);
        // The marker text shows whether a failed derivation leaves the caller's value alone.
        qkString value("untouched");
        const bool derived = fvDeriveModelName(value, name);
        std::string upper = row.m_File;
        // The cast is needed because toupper is undefined for a negative char.
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // The call also changes the name it is given: "house_bobos_1.ini" comes back as
        // "HOUSE_BOBOS_1.INI".
        EXPECT_STREQ(name.c_str(), upper.c_str());
        EXPECT_EQ(derived, row.m_Model[0] != 0);
        // The derived value carries its own double quotes, so the first row expects
        // "B_ed_nom1_T1.sg" with a quote at each end.
        EXPECT_STREQ(value.c_str(), derived ? ("\"" + std::string(row.m_Model) + "\"").c_str() : "untouched");
    }
}

TEST_F(fvAutoDesignTest, AModelTheTableDoesNotKnowIsNotWritten)
{
    MakeTable();
    // This name gives H_01_T0.sg in the row list above. Here that model is not written to the data
    // folder, so the derivation has to fail.
    qkString name("HOUSE_7.INI");
    qkString value("untouched");
    EXPECT_FALSE(fvDeriveModelName(value, name));
    EXPECT_STREQ(value.c_str(), "untouched");
    cVirtualTable::Destroy();
    // Without a table nothing is known.
    qkString school("EDUCATION_SCHOOL_0.INI");
    // The batch test finds this school's model in the fixture data without adding it, so the
    // refusal here comes from the absent table alone.
    EXPECT_FALSE(fvDeriveModelName(value, school));
}

TEST_F(fvAutoDesignTest, TheBatchWritesEachKnownModelAndKeepsTheOldFile)
{
    MakeTable();
    const std::string school = "design/buildings/schools/EDUCATION_SCHOOL_0.INI";
    const std::string shop = "design/buildings/SHOPPING_SUITS_2.INI";
    const std::string house = "design/houses/HOUSE_BOBOS_1.INI";
    const std::string tower = "design/buildings/TOWER_PLAIN.INI";
    // The batch rewrites the files in place, so their contents are taken before it runs, to
    // compare with the backups afterwards.
    const std::string schoolBefore = ReadData(school), shopBefore = ReadData(shop), houseBefore = ReadData(house),
                      towerBefore = ReadData(tower);
    EXPECT_EQ(fvAutoDesign(), 0u);
    // The key's line is rewritten in place, the rest of the file kept; each value reads back as the model's name.
    EXPECT_EQ(ReadData(school), "; A school of the sample set.\n[STATES]\nEVOLUTION0 = B_ed_nom1_T1.sg\n"
                                "evolution1 = \"school_1.sg\"\n");
    EXPECT_EQ(ReadData(shop), "[STATES]\nEVOLUTION0 = B_sh_sui_T3.sg\n");
    for (const auto& [file, model] :
         {std::pair{school, "B_ed_nom1_T1.sg"}, std::pair{shop, "B_sh_sui_T3.sg"}, std::pair{house, "H_bob01_T2.sg"}})
    {
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(("../DATA/" + file).c_str()), false, false)) << file;
        qkString value;
        // The key is asked for in lower case while the file has EVOLUTION0, so the reading must
        // not depend on case.
        EXPECT_TRUE(ini.GetValueIn("STATES", "evolution0", value)) << file;
        EXPECT_STREQ(value.c_str(), model) << file;
    }
    EXPECT_EQ(ReadData(school + ".bak"), schoolBefore);
    EXPECT_EQ(ReadData(shop + ".bak"), shopBefore);
    EXPECT_EQ(ReadData(house + ".bak"), houseBefore);
    // A name without a kind word is left alone.
    EXPECT_EQ(ReadData(tower), towerBefore);
    // A backup belongs to a rewritten file only; one beside the tower would mean that the batch
    // had touched it.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "DATA" / (tower + ".bak")));
}

TEST_F(fvAutoDesignTest, AReadOnlyFileIsReportedAndTheBatchGoesOn)
{
    // Permission bits do not stop the superuser, so the write would succeed and there would be
    // nothing to report.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write to any file";
    MakeTable();
    const std::filesystem::path school = m_Folder / "DATA" / "design/buildings/schools/EDUCATION_SCHOOL_0.INI";
    chmod(school.c_str(), 0444);
    const std::string before = ReadData("design/buildings/schools/EDUCATION_SCHOOL_0.INI");
    // The result counts the files that could not be written: 1 here, 0 in the test above.
    EXPECT_EQ(fvAutoDesign(), 1u);
    EXPECT_EQ(ReadData("design/buildings/schools/EDUCATION_SCHOOL_0.INI"), before);
    EXPECT_EQ(m_Reports.CountContaining("File is write-protected"), 1u);
    // The house file still gets its model, which shows that the failure at the school did not end
    // the batch.
    EXPECT_NE(ReadData("design/houses/HOUSE_BOBOS_1.INI").find("H_bob01_T2.sg"), std::string::npos);
}

TEST_F(fvAutoDesignTest, NoDesignFolderWritesNothing)
{
    std::filesystem::remove_all(m_Folder / "DATA" / "design");
    MakeTable();
    EXPECT_EQ(fvAutoDesign(), 0u);
    // The batch must not create the folder that it looks for.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "DATA" / "design"));
}

} // namespace
