// Tests of the citizens' activity switching: the working and idle tables, the durations truncated to whole
// years, the counts that follow a change, the home's culture recomputed, and the activities kept by a reload.
#include "simActivitySwitcher.h"

#include "fwkTestSupport.h"
#include "simActivity.h"
#include "simCitizenTestSupport.h"
#include "simCity.h"
#include "simSimulationController.h"
#include "vhTempFolder.h"

#include <filesystem>

namespace {

class simActivitySwitcherTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        s_Recomputed.clear();
        simGetCitizenHooks().m_RecomputeHouseCulture = [](entBase* house) { s_Recomputed.push_back(house); };
    }

    // A housed citizen in the activity since year 0, with a job when asked.
    simCitoyen* Housed(simFakeBuilding& house, int32_t activity, bool job)
    {
        simCitoyen* c = Citizen(1, &house);
        c->RestoreActivity(activity, 0.0f);
        if (job)
            c->TakeJob(Offer(m_Town.AddWorkplace({0, 1}), m_Town.Path({1})));
        return c;
    }

    static inline std::vector<entBase*> s_Recomputed;
    simActivitySwitcher m_Switcher;
};

TEST_F(simActivitySwitcherTest, TheWorkingAndIdleTablesGiveTheNextActivity)
{
    // Without a city every activity lasts one year; one year on, every citizen is due. The home's values of
    // Fringe against AllAm decide a worker's step from 3, those of Suits against Bobos a jobless one's from 1.
    const struct
    {
        int32_t m_Activity;
        bool m_Job;
        float m_Values[6];
        int32_t m_Expected;
    } rows[] = {
        {0, true, {}, 1},
        {1, true, {}, 1},
        {2, true, {}, 0},
        {3, true, {0, 0, 1, 0, 2, 0}, 4},
        {3, true, {0, 0, 2, 0, 1, 0}, 2},
        {3, true, {0, 0, 1, 0, 1, 0}, 2},
        {4, true, {}, 5},
        {5, true, {}, 1},
        {0, false, {}, 2},
        {1, false, {2, 0, 0, 0, 0, 1}, 0},
        {1, false, {1, 0, 0, 0, 0, 2}, 5},
        {1, false, {1, 0, 0, 0, 0, 1}, 5},
        {2, false, {}, 3},
        {3, false, {}, 3},
        {4, false, {}, 3},
        {5, false, {}, 4},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "activity " << row.m_Activity << (row.m_Job ? " working" : " idle"));
        simFakeBuilding& house = m_Town.AddHouse(1);
        std::copy(std::begin(row.m_Values), std::end(row.m_Values), house.m_Attraction);
        simCitoyen* c = Housed(house, row.m_Activity, row.m_Job);
        s_Recomputed.clear();
        m_Switcher.Process({c}, 1.0f);
        EXPECT_EQ(c->GetActivity(), row.m_Expected);
        const bool switched = row.m_Expected != row.m_Activity;
        EXPECT_EQ(s_Recomputed.size(), switched ? 1u : 0u);
        if (switched)
        {
            EXPECT_EQ(s_Recomputed[0], house.Entity());
            EXPECT_FLOAT_EQ(c->GetLastActivityChange(), 1.0f);
        }
    }
}

TEST_F(simActivitySwitcherTest, ACitizenSwitchesOnlyWhenHousedAndDueAndTheCountsFollow)
{
    simFakeBuilding& house = m_Town.AddHouse(1);
    simCitoyen* homeless = Citizen(1);
    simCitoyen* early = Housed(house, 0, false);
    simCitoyen* due = Housed(house, 0, false);
    early->RestoreActivity(0, 0.5f);
    EXPECT_EQ(m_Manager.GetActivityCount(0), 3u);
    m_Switcher.Process({homeless, early, due}, 1.25f);
    EXPECT_EQ(homeless->GetActivity(), 0);
    EXPECT_EQ(early->GetActivity(), 0);
    EXPECT_EQ(due->GetActivity(), 2);
    EXPECT_EQ(m_Manager.GetActivityCount(0), 2u);
    EXPECT_EQ(m_Manager.GetActivityCount(2), 1u);
    // A second pass at the same time finds nobody due: the change restarted the count of years.
    m_Switcher.Process({homeless, early, due}, 1.25f);
    EXPECT_EQ(due->GetActivity(), 2);
    EXPECT_EQ(s_Recomputed.size(), 1u);
}

TEST_F(simActivitySwitcherTest, TheCityTruncatesItsDurationsAndKeepsTheActivitiesInItsStepState)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("simActivity"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path());
    {
        // The city's settings files are missing from the empty folder: their reports are caught.
        fwkReportCatch reports;
        simSimulationController::ClearFreeTechnology();
        simCity city;
        ASSERT_NE(city.GetActivitySwitcher(), nullptr);
        simCitoyenManager* manager = city.GetCitizens();
        // Below one year a duration truncates to 0: the citizen switches at every pass. 2.9 years is 2.
        city.SetActivityDurations(0, 0.5f, 0.5f);
        city.SetActivityDurations(2, 2.9f, 2.9f);
        simFakeBuilding& house = m_Town.AddHouse(1);
        simCitoyen* c = manager->CreateCitizen(1);
        manager->AddCitizen(c);
        c->SetHome(house.Entity());
        city.GetActivitySwitcher()->Process({c}, 0.0f);
        EXPECT_EQ(c->GetActivity(), 2);
        city.GetActivitySwitcher()->Process({c}, 1.9f);
        EXPECT_EQ(c->GetActivity(), 2);
        city.GetActivitySwitcher()->Process({c}, 2.0f);
        EXPECT_EQ(c->GetActivity(), 3);
        EXPECT_EQ(manager->GetActivityCount(3), 1u);
        EXPECT_EQ(manager->GetActivityCount(0), 0u);

        // The step-state record holds the activity and the time of its change; a record that does not match
        // the citizens read changes nothing.
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        manager->SaveActivityState(out);
        ASSERT_EQ(out.GetLength(), 16u);
        c->RestoreActivity(0, 0.0f);
        qkStreamBin in;
        in.CreateCopy(out.GetBuffer(), out.GetLength());
        in.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(manager->LoadActivityState(in, out.GetLength()));
        EXPECT_EQ(c->GetActivity(), 3);
        EXPECT_FLOAT_EQ(c->GetLastActivityChange(), 2.0f);
        std::vector<uint8_t> bad(out.GetBuffer(), out.GetBuffer() + out.GetLength());
        bad[8] = 6; // an activity outside 0 to 5
        qkStreamBin damaged;
        damaged.CreateCopy(bad.data(), static_cast<uint32_t>(bad.size()));
        damaged.SetMode(qkSTREAM_MODE_READ);
        EXPECT_FALSE(manager->LoadActivityState(damaged, static_cast<uint32_t>(bad.size())));
        EXPECT_EQ(c->GetActivity(), 3);
        c->SetHome(nullptr);
    }
    std::filesystem::current_path(previous);
}

} // namespace
