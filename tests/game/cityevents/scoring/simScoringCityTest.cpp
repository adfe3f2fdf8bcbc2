// Tests of the scoring on the sample data: the sample level is what the property writer writes, and a test city
// that loads it reaches bronze, asks for "MR_SCORING_BRONZE" with its British title and writes the profile.
#include "simScoringTestSupport.h"

#include "lcDataHandlerL.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "vhTestPath.h"

#include <iterator>

namespace {

// Builds three victories in code, saves them and compares the result with Levels/sample.xml under
// the data folder, so the setup here and that file have to change together. The second test loads
// the same file into the fixture's module along with the report kinds and texts, then feeds it
// populations and game time until bronze is awarded. The report kinds are checked on their own at
// the end. Both tests that use texts hand out the address of a local table, set before LoadKinds
// and cleared before the local dies.
simScoringObjectiveCat& Set(simScoringModule& scoring, int32_t medal, uint32_t slot, E_SCO_Category category,
                            float value, bool alternate = false)
{
    // GetVictory takes an index outside 0 to 2 as bronze, so a wrong medal here would quietly
    // rewrite bronze's slot.
    simScoringObjectiveCat& objective = *scoring.GetVictory(medal)->GetObjective(slot);
    // The category makes the parameter that callers reach through the returned reference; an
    // accessor that does not fit the category yields null.
    objective.SetCategory(category);
    objective.m_Value = value;
    objective.m_Alternate = alternate;
    return objective;
}

// The sample level: an easy bronze, silver and gold with building and satisfaction objectives and a pair of
// alternates each.
void SampleVictories(simScoringModule& scoring)
{
    Set(scoring, 0, 0, E_SCO_Category_Population, 50.0f);

    Set(scoring, 1, 0, E_SCO_Category_Population, 200.0f);
    Set(scoring, 1, 1, E_SCO_Category_Building_Category, 10.0f).GetBuildingCategory()->m_Type =
        E_SCO_BuildingCategory_House_T1;
    Set(scoring, 1, 2, E_SCO_Category_Satisfaction_Min, 40.0f).GetSatisfaction()->m_Culture = E_SCO_Culture_All;
    simScoringObj_Culture& cultures = *Set(scoring, 1, 3, E_SCO_Category_Culture_Min, 20.0f, true).GetCulture();
    cultures.m_Suit = true;
    cultures.m_Preppy = true;
    Set(scoring, 1, 4, E_SCO_Category_Budget_Income, 2000.0f, true);

    Set(scoring, 2, 0, E_SCO_Category_Population, 600.0f);
    Set(scoring, 2, 1, E_SCO_Category_Building_Prototype, 1.0f).GetBuildingPrototype()->m_Prototype.Assign("city_hall");
    Set(scoring, 2, 2, E_SCO_Category_Building_Category, 2.0f).GetBuildingCategory()->m_Type =
        E_SCO_BuildingCategory_Service_Education;
    Set(scoring, 2, 3, E_SCO_Category_Satisfaction_Min, 60.0f).GetSatisfaction()->m_Culture = E_SCO_Culture_All;
    Set(scoring, 2, 4, E_SCO_Category_Conflict_Fire, 0.0f);
    Set(scoring, 2, 5, E_SCO_Category_Tourism_Population, 100.0f, true);
    Set(scoring, 2, 6, E_SCO_Category_Surface_Constructed, 5.0f, true);
}

std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are, since the comparison is byte for byte.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const std::filesystem::path Data()
{
    return std::filesystem::path(vhTestPath("VH_DATA_DIR"));
}

TEST_F(simScoringTest, TheSampleLevelIsWhatThePropertyWriterWrites)
{
    simScoringModule written(nullptr);
    SampleVictories(written);
    const std::filesystem::path path = m_Temp.Path() / "sample.xml";
    ASSERT_TRUE(written.SaveVictories(path.string().c_str()));
    EXPECT_EQ(ReadAll(path), ReadAll(Data() / "Levels" / "sample.xml"));
}

TEST_F(simScoringTest, ATestCityOnTheSampleLevelReachesBronzeAndKeepsItInTheProfile)
{
    lcDataHandlerL texts;
    ASSERT_TRUE(texts.LoadFile((Data() / "overlay" / "texts" / "game_uk.loc").string().c_str()));
    // The titles are taken from the table during LoadKinds, so it has to be set first.
    simMediaReportManager::SetTextTable(&texts);
    ASSERT_TRUE(m_Reports.LoadKinds((Data() / "system" / "MediaReports.ini").string().c_str()));
    ASSERT_TRUE(m_Scoring.LoadVictories((Data() / "Levels" / "sample.xml").string().c_str()));
    // LoadVictories also returns true for a missing file, so this is the line that shows the level
    // was read.
    ASSERT_EQ(m_Scoring.GetVictory(0)->GetObjective(0)->m_Category, E_SCO_Category_Population);
    EXPECT_TRUE(m_Scoring.GetVictory(1)->HasAlternateObjectives());
    EXPECT_TRUE(m_Scoring.GetVictory(2)->HasRequiredObjectives());

    const int32_t shares[6] = {40, 30, 30, 0, 0, 0};
    m_Scoring.UpdatePopulation(30, shares);
    // 30 of the 50 citizens asked for is 60 %, and bronze has no other objective to average with.
    EXPECT_FLOAT_EQ(m_Scoring.GetVictory(0)->GetProgress(), 60.0f);
    // Ten frames of 250 ms make 2.5 s, enough for two checks that find bronze unfinished.
    for (int32_t frame = 0; frame < 10; ++frame)
        Frame(250);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 0);
    m_Scoring.UpdatePopulation(55, shares);
    Frame(1100);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    ASSERT_EQ(Queued(), std::vector<std::string>{"MR_SCORING_BRONZE"});
    const simMediaReport& report = m_Reports.GetQueue()[0];
    EXPECT_FALSE(report.m_Kind->m_Title.IsEmpty()) << "the kind's title comes from the British texts";
    EXPECT_FALSE(report.m_Kind->m_Text.IsEmpty());
    // The medal is read from the profile on disk, where 0 stands for bronze.
    EXPECT_EQ(StoredMedal(), 0);

    // Silver's objectives are not met: a second later nothing more is won.
    Frame(1100);
    EXPECT_EQ(m_Scoring.GetNextMedal(), 1);
    // 55 of silver's 200 citizens is 27.5 %, which alone keeps the average below 100.
    EXPECT_LT(m_Scoring.GetVictory(1)->GetProgress(), 100.0f);
    m_Reports.Process();
    ASSERT_NE(m_Reports.GetCurrent(), nullptr);
    qkString video;
    ASSERT_TRUE(m_Reports.GetVideoName(video));
    EXPECT_STREQ(video.c_str(), "MR_SCORING_BRONZE");
    // The local table dies at the end of the body, before TearDown runs, so the pointer is cleared
    // here.
    simMediaReportManager::SetTextTable(nullptr);
}

TEST_F(simScoringTest, TheSampleReportKindsHoldTheMedalsAndTheirTexts)
{
    lcDataHandlerL texts;
    ASSERT_TRUE(texts.LoadFile((Data() / "overlay" / "texts" / "game_uk.loc").string().c_str()));
    simMediaReportManager::SetTextTable(&texts);
    ASSERT_TRUE(m_Reports.LoadKinds((Data() / "system" / "MediaReports.ini").string().c_str()));
    // The kinds keep their texts once loaded; the checks below run without the table.
    simMediaReportManager::SetTextTable(nullptr);
    for (const char* name : {"MR_404", "MR_SCORING_BRONZE", "MR_SCORING_SILVER", "MR_SCORING_GOLD", "MR_BUILD_TOWNHALL",
                             "MR_BUILD_HOMES", "MR_FIRE"})
    {
        SCOPED_TRACE(name);
        const simMediaReportKind* kind = m_Reports.FindKind(name);
        ASSERT_NE(kind, nullptr);
        EXPECT_FALSE(kind->m_Title.IsEmpty());
        EXPECT_FALSE(kind->m_Text.IsEmpty());
        EXPECT_FALSE(kind->m_VideoName.IsEmpty());
    }
}

} // namespace
