// A small town's tourists, media buildings, gang lords and report requests run for some steps twice from the same
// start: the city's state hash comes out the same, and a different town gives another.
#include "simTourismTestSupport.h"

#include "qkRandom.h"
#include "simGangLordModule.h"
#include "simMediaBuildingModule.h"
#include "simStateHash.h"
#include "simTouristModule.h"
#include "vhTestPath.h"

#include <filesystem>

namespace {

class simTourismRunTest : public simTourismTest
{
protected:
    // A new city over a new town of `houses` houses of three cultures (LowLife ones jobless), a hotel and a sight;
    // 60 steps of 200 ms in which every module runs; the state hash at the end.
    uint32_t Run(int32_t houses)
    {
        m_Reports.reset();
        m_City.reset();
        // The buildings' identifiers count from the town's start, so the second town has the first's.
        m_Town.m_Houses.clear();
        m_Town.m_Workplaces.clear();
        m_Town.m_Registered.clear();
        m_Town.m_Identities.clear();
        m_Town.m_Subjects.clear();
        m_Town.m_Buildings.clear();
        m_Tourism.m_Facts.clear();
        m_Tourism.m_Hotels.clear();
        m_Tourism.m_Buildings.clear();
        m_Tourism.m_Replaced.clear();
        m_Tourism.m_Fires.clear();
        m_City = std::make_unique<simCity>();
        m_City->SeedRandom(7);
        qkGetRandom().Seed(11);
        cSimParameters& p = Parameters();
        p.m_CultureNbCitizenThresholdDominate = 5;
        p.m_CultureNbCitizenThresholdDominateFactor1 = 2;
        p.m_CultureNbCitizenThresholdDominateFactor2 = 3;
        p.m_CultureNbCitizenThresholdDominateHysteresys = 0.8f;
        p.m_ThresholdOnSafetyEducation = 1.0f;
        p.m_ThresholdNbUnworkerLowLife0 = 1;
        p.m_ThresholdNbUnworkerLowLife1 = 100;
        p.m_DelayBeetweenAttack = 0.001f;
        p.m_AttackTimeLength = 0.001f;
        p.m_DistanceOfAttack = 5000.0f;
        for (int32_t c = 0; c < 6; ++c)
            cSimParameters::GlobalTourismAttraction(c) = 0.2f;
        m_Requests = &Requests();
        simTouristModule tourists(nullptr);
        simMediaBuildingModule media(nullptr);
        simGangLordModule gangLords(nullptr);
        tourists.Process();
        media.Process();
        const int32_t cultures[3] = {2, 3, 5};
        for (int32_t i = 0; i < houses; ++i)
        {
            simFakeBuilding& house = House(cultures[i % 3], i % 3, float(i) * 1000.0f);
            house.m_Attraction[cultures[i % 3]] = float(10 + i);
            m_Tourism.Of(house.Entity()).m_RoadDistance = float(i) * 100.0f;
            m_Tourism.Of(house.Entity()).m_Cost = float(100 * (i % 7));
            for (int32_t r = 0; r < 3; ++r)
                Resident(cultures[i % 3], &house, float(20 + 3 * i + r));
        }
        Hotel({5, 5, 10, 10, 10, 5});
        Attraction({1.0f, 0.5f, 2.0f, 0.0f, 1.0f, 3.0f});
        for (int32_t step = 0; step < 60; ++step)
        {
            SetClock(m_City->GetStepClock() + 200);
            if (step % 5 == 0)
                tourists.ComputeTouristRepartition();
            if (step % 7 == 0)
                media.UpdateMediaBuildings();
            if (step % 11 == 0)
                gangLords.TryCreateGangLord();
            if (step % 3 == 0)
                gangLords.TryAttack();
            gangLords.Process();
            m_Requests->Process();
        }
        EXPECT_TRUE(m_City->GetStateHashParts().IsRegistered(simTouristModule::STATE_HASH_ID));
        EXPECT_TRUE(m_City->GetStateHashParts().IsRegistered(simMediaBuildingModule::STATE_HASH_ID));
        EXPECT_TRUE(m_City->GetStateHashParts().IsRegistered(simGangLordModule::STATE_HASH_ID));
        EXPECT_TRUE(m_City->GetStateHashParts().IsRegistered(simMediaReportRequest::STATE_HASH_ID));
        m_Facts = {tourists.m_PoorTourists + tourists.m_RichTourists, int32_t(media.CountFilledSlots()),
                   int32_t(gangLords.GetRecords().size())};
        return m_City->ComputeStateHash();
    }
    simMediaReportRequest* m_Requests = nullptr;
    std::vector<int32_t> m_Facts;
};

} // namespace

TEST_F(simTourismRunTest, TwoRunsFromOneStartGiveOneStateHash)
{
    const uint32_t first = Run(12);
    const std::vector<int32_t> facts = m_Facts;
    const uint32_t second = Run(12);
    EXPECT_EQ(first, second);
    EXPECT_EQ(facts, m_Facts);
    // The run did something: tourists found rooms, a media building stands and a gang lord was made.
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_GT(facts[0], 0);
    EXPECT_GT(facts[1], 0);
    EXPECT_GT(facts[2], 0);
    EXPECT_NE(Run(9), first);
}

TEST_F(simTourismRunTest, TheSampleSettingsAndReportListRead)
{
    const std::filesystem::path data = VH_DATA_DIR;
    simMediaReportRequest settings;
    settings.m_LastCallDelay = 1;
    settings.m_TrafficThreshold = 0.0f;
    ASSERT_TRUE(settings.LoadSettings((data / "system" / "MediaReportsRequest.xml").string().c_str()));
    EXPECT_EQ(settings.m_LastCallDelay, 200);
    EXPECT_EQ(settings.m_TrafficThreshold, 0.5f);
    EXPECT_EQ(settings.m_StandardDelayBetweenTwoMR, 120000);
    EXPECT_EQ(settings.m_ThresholdEnergyDeficit, -50.0f);
    EXPECT_EQ(settings.m_MaxPopForDenseHouse, 75);
    Requests();
    simMediaReportManager& reports = *m_Reports;
    ASSERT_TRUE(reports.LoadKinds((data / "system" / "MediaReports.ini").string().c_str()));
    for (const char* key :
         {"MR_FIRE", "MR_BUILD_TOWNHALL", "MR_MIGRATE_@CR", "MR_UNLOCK", "MR_TOWNHALL_GROW", "MR_TOWNHALL_GROW_BIG"})
        EXPECT_NE(reports.FindKind(key), nullptr) << key;
}
