// Tests of the demography: the births' choice of culture, the timers, the conflict impacts, its property table
// and its step-state record.
#include "simDemography.h"
#include "qkStreamBin.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "simCultureTestSupport.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class simDemographyTest : public simCultureManagerTest
{
protected:
    void SetUp() override
    {
        simCultureManagerTest::SetUp();
        ASSERT_TRUE(Load(simSampleCultures()));
        std::string text;
        // Writes a section for each of the identifiers 0 to 16, with nothing but its ID. The tests
        // then set single cells of the layers they need.
        for (int32_t id = 0; id <= 16; ++id)
            text += "[L" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\n";
        const std::string path = (m_Temp.Path() / "RUDSimMap.ini").string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the INI reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(path.c_str()), true, true));
        ASSERT_TRUE(m_Maps.LoadMaps(ini, "RUDSimMap.ini"));
        // No candidate finds a house that satisfies the town: every birth is an attempt seen as "no housing".
        SetMinimum(1000.0f);
    }
    // A birth ends either as an arrival or as "no housing". The sum counts the attempt whichever
    // way it went.
    uint32_t Attempts(int32_t culture) const
    {
        return m_MediaReports.GetArrivals(culture) + m_MediaReports.GetNoHousing(culture);
    }
    // Declared before the demography, so it is built first and destroyed last.
    simMapManagerModule m_Maps{nullptr};
    simDemography m_Demography;
};

TEST_F(simDemographyTest, TheBirthCultureFollowsTheEducationAndTheCultureLayers)
{
    m_Demography.BasicEducation = 20.0f;
    m_Demography.AdvancedEducation = 60.0f;
    const struct
    {
        float m_Education, m_AllAm, m_Fringe, m_Bobos, m_Suits;
        // Both limits belong to the lower band: 20 still gives 3, and 60 still chooses between 2
        // and 4. In the middle band FRINGE must be strictly above ALL_AM for 4, so 0.2 against 0.2
        // gives 2. Above 60 a tie goes to BOBOS: 0.2 against 0.2 gives 5.
        int32_t m_Culture;
    } cases[] = {{10.0f, 0, 0, 0, 0, 3},       {20.0f, 0, 0, 0, 0, 3},       {20.5f, 0.1f, 0.2f, 0, 0, 4},
                 {60.0f, 0.2f, 0.2f, 0, 0, 2}, {60.0f, 0.3f, 0.2f, 0, 0, 2}, {61.0f, 0, 0, 0.1f, 0.2f, 0},
                 {61.0f, 0, 0, 0.2f, 0.2f, 5}, {99.0f, 0, 0, 0.3f, 0.2f, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Education);
        EXPECT_EQ(m_Demography.ChooseBirthCulture(c.m_Education, c.m_AllAm, c.m_Fringe, c.m_Bobos, c.m_Suits),
                  c.m_Culture);
    }
}

TEST_F(simDemographyTest, ABirthReadsTheLayersAtARandomDwelling)
{
    simFakeBuilding& house = House(-1, 0.0f);
    house.m_X = 1700.0f;
    house.m_Y = 900.0f;
    // Education 0.5 at cell (2, 1), times CoefLayer 1 without parameters: above the basic, below the advanced.
    m_Demography.BasicEducation = 0.25f;
    m_Demography.AdvancedEducation = 0.75f;
    // Layer 3 gives the education and layer 11 the FRINGE value. ALL_AM stays 0, so 0.5 lies
    // between 0.25 and 0.75 and FRINGE wins.
    m_Maps.GetLayer(3)->SetValueAtCell(2, 1, 0.5f);
    m_Maps.GetLayer(11)->SetValueAtCell(2, 1, 0.5f);
    m_Demography.Seed = 7;
    EXPECT_EQ(m_Demography.Birth(), 4) << "FRINGE above ALL_AM";
    // The seed moved exactly one step, from 7 to 4029102, so a birth draws one random number to
    // pick the dwelling.
    EXPECT_EQ(m_Demography.Seed, 7u * 214013u + 2531011u);
    EXPECT_EQ(m_Maps.GetQueryX(), 1700.0f);
    EXPECT_EQ(Attempts(4), 1u);
    m_Town.m_Houses.clear();
    EXPECT_EQ(m_Demography.Birth(), -1) << "a town without dwellings";
    EXPECT_EQ(m_Demography.Seed, 7u * 214013u + 2531011u) << "nothing is drawn";
}

TEST_F(simDemographyTest, TheTimersCycleAndABirthRateOfZeroEndsTheBirths)
{
    // Update takes milliseconds while the limits are in seconds. 15 steps of 200 make 3.0 s, still
    // below 3.1; the 16th makes 3.2 s and brings the birth.
    m_Demography.TimerBirthMax = 3.1f;
    m_Demography.TimerMortalityMax = 2.0f;
    m_Demography.BirthRate = 0.0f;
    m_Demography.MortalityRate = 2.0f;
    House(-1, 0.0f);
    for (int i = 0; i < 15; ++i)
        m_Demography.Update(200.0f);
    EXPECT_EQ(m_Demography.m_Births, 0u) << "3.1 s are not passed yet";
    m_Demography.Update(200.0f);
    EXPECT_EQ(m_Demography.m_Births, 1u);
    // The next limit is 720 divided by the birth rate. A rate of 0 makes it infinite, which no
    // timer reaches, and this is how the births end.
    EXPECT_TRUE(std::isinf(m_Demography.TimerBirthMax));
    EXPECT_EQ(m_Demography.TimerMortalityMax, 720.0f / 2.0f) << "a year over (0 + 1) x 2";
    for (int i = 0; i < 1000; ++i)
        m_Demography.Update(6000.0f);
    EXPECT_EQ(m_Demography.m_Births, 1u);
    qkString birth;
    qkString death;
    m_Demography.ShowCountdowns(birth, death);
    EXPECT_STREQ(birth.c_str(), "inf");
}

TEST_F(simDemographyTest, TheTimersRunWithoutDwellings)
{
    m_Demography.TimerBirthMax = 1.0f;
    m_Demography.BirthRate = 1.0f;
    // 1.5 s pass a limit of 1 s. The timer restarts at 0 without carrying over the 0.5 s, and the
    // new limit is 720 / 1. Only the birth itself is left out when there is no dwelling.
    m_Demography.Update(1500.0f);
    EXPECT_EQ(m_Demography.m_Births, 0u);
    EXPECT_EQ(m_Demography.BirthTimer, 0.0f);
    EXPECT_EQ(m_Demography.TimerBirthMax, 720.0f);
    qkString birth;
    qkString death;
    m_Demography.ShowCountdowns(birth, death);
    EXPECT_STREQ(birth.c_str(), "720");
}

TEST(simDemographyConflict, TheImpactRisesFromTheThreshold)
{
    simDemography demography;
    // Each row holds a threshold, the impact just above it and the impact at 100 percent. Row 0
    // serves relation -2: at 60 percent, 40 of the 80 points above the threshold are passed, so
    // the impact is halfway from -5 to -25, which is -15.
    demography.m_Conflict[0][0] = 20.0f;
    demography.m_Conflict[0][1] = -5.0f;
    demography.m_Conflict[0][2] = -25.0f;
    demography.m_Conflict[3][0] = 50.0f;
    demography.m_Conflict[3][2] = 10.0f;
    demography.m_Conflict[4][0] = 100.0f;
    demography.m_Conflict[4][2] = 3.0f;
    const struct
    {
        // At the threshold itself the impact is still 0, not -5. Relations 2 and 7 both read row
        // 3: 75 percent is halfway from 50 to 100 and gives half of 10.
        int32_t m_Relation;
        float m_Percent, m_Impact;
    } cases[] = {{-2, 20.0f, 0.0f},  {-2, 60.0f, -15.0f}, {-2, 100.0f, -25.0f}, {-2, 10.0f, 0.0f},
                 {2, 100.0f, 10.0f}, {7, 75.0f, 5.0f},    {1, 100.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(demography.GetConflictImpact(c.m_Relation, c.m_Percent), c.m_Impact)
            << c.m_Relation << " at " << c.m_Percent;
}

TEST(simDemographyProperties, TheListTakesThePathGrowthRate)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    simDemography demography;
    demography.GrowthRateList.push_back(1.5f);
    // A list and a scalar share this name and the lookup finds the list. Text written through the
    // variable therefore never reaches the scalar GrowthRate.
    qpVariable* growth = demography.FindVariable("GrowthRate");
    ASSERT_NE(growth, nullptr);
    EXPECT_STREQ(growth->GetTypeName(), "qkVector<f32>");
    growth->FromString(qkString("7"));
    EXPECT_EQ(demography.GrowthRate, 0.0f) << "a single number does not set the scalar";
    EXPECT_NE(demography.FindVariable("m_CultConflictFriendPoorImpactHigh"), nullptr);
    qpVariable* threshold = demography.FindVariable("m_ImmigrationStartThresholdAllAm");
    ASSERT_NE(threshold, nullptr);
    EXPECT_TRUE(threshold->FromString(qkString("3")));
    EXPECT_EQ(simDemography::s_ImmigrationStartThreshold[2], 3u);
    // The thresholds are shared by all objects, so building a second demography also wipes the 3
    // just set through the first. Settings have to be loaded after the last construction.
    simDemography second;
    EXPECT_EQ(simDemography::s_ImmigrationStartThreshold[2], 0u) << "a construction resets the class-wide values";
    qpPropertyManager::Stop();
}

TEST_F(simDemographyTest, ACultureWithThresholdZeroStartsWithItsFirstCitizen)
{
    EXPECT_FALSE(m_Demography.m_ImmigrationStarted[2]);
    // The threshold is checked when a citizen is added, not when the demography is built, so even
    // a threshold of 0 needs this first citizen.
    Citizen(2);
    EXPECT_TRUE(m_Demography.m_ImmigrationStarted[2]);
    Citizen(0);
    EXPECT_FALSE(m_Demography.m_ImmigrationStarted[0]) << "Suits start at 20";
}

TEST_F(simDemographyTest, TheTimersAndTheSeedSurviveASave)
{
    m_Demography.BirthTimer = 1.25f;
    m_Demography.MortalityTimer = 3.0f;
    // Infinity is a regular value here, left by a birth rate of 0, so the loader must accept it
    // while it refuses NaN.
    m_Demography.TimerBirthMax = INFINITY;
    m_Demography.TimerMortalityMax = 40.0f;
    m_Demography.Seed = 0xDEADBEEFu;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    m_Demography.SaveStepState(out);
    ASSERT_EQ(out.GetLength(), simDemography::STEP_STATE_SIZE);
    std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    auto load = [](simDemography& target, std::vector<uint8_t> b) {
        qkStreamBin in;
        in.CreateCopy(b.data(), uint32_t(b.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return target.LoadStepState(in, uint32_t(b.size()));
    };
    simDemography other;
    ASSERT_TRUE(load(other, bytes));
    EXPECT_EQ(other.BirthTimer, 1.25f);
    EXPECT_TRUE(std::isinf(other.TimerBirthMax));
    EXPECT_EQ(other.TimerMortalityMax, 40.0f);
    EXPECT_EQ(other.Seed, 0xDEADBEEFu);
    std::vector<uint8_t> bad = bytes;
    const float nan = NAN;
    // Replaces the second four-byte word of the record with NaN and leaves the length correct, so
    // only a check of the values can refuse it.
    std::memcpy(&bad[4], &nan, 4);
    EXPECT_FALSE(load(other, bad));
    // Two bytes are missing at the end. The loader is told the length and must refuse a record
    // that isn't complete, without taking over the timers it could still read.
    EXPECT_FALSE(load(other, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)));
    EXPECT_EQ(other.BirthTimer, 1.25f) << "unchanged by a bad record";
}

} // namespace
