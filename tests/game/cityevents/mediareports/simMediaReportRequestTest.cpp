// The media report requests' tests: settings and their file, the periodic evaluation and its pause, the conditions,
// the report operations with their counters, timers and one-shot flags, and the saved block's clamped time.
#include "simTourismTestSupport.h"

#include "qkRandom.h"
#include "qkStreamBin.h"
#include "qpValueTypes.h"
#include "qpVariable.h"
#include "simArbreTechnoModule.h"
#include "simCityHooks.h"
#include "simMediaBuildingModule.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTouristModule.h"
#include "simTransmitter.h"
#include "simTransmitterJob.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <set>

namespace {

class simMediaReportRequestTest : public simTourismTest
{
protected:
    void SetUp() override
    {
        simTourismTest::SetUp();
        m_Requests = &Requests();
    }
    std::vector<int32_t> Urgencies() const
    {
        std::vector<int32_t> out;
        for (const simMediaReport& r : m_Reports->GetQueue())
            out.push_back(r.m_Urgency);
        return out;
    }
    void People(int32_t n, int32_t culture = 0)
    {
        for (int32_t i = 0; i < n; ++i)
            Resident(culture);
    }
    // Runs the evaluation's steps, one each 201 ms of the step clock.
    void Steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            SetClock(m_City->GetStepClock() + 201);
            m_Requests->Process();
        }
    }
    simMediaReportRequest* m_Requests = nullptr;
};

} // namespace

TEST_F(simMediaReportRequestTest, SettingsHaveTheirDefaultsAndTheFileWinsOverThem)
{
    EXPECT_EQ(m_Requests->m_LastCallDelay, 200);
    EXPECT_EQ(m_Requests->m_StandardDelayBetweenTwoMR, 120000);
    EXPECT_EQ(m_Requests->m_SizeThresholds[0], 100);
    EXPECT_EQ(m_Requests->m_SizeThresholds[1], 300);
    EXPECT_EQ(m_Requests->m_SizeThresholds[19], 3900);
    EXPECT_EQ(m_Requests->m_MoneyThresholds[2], 2000000.0f);
    EXPECT_EQ(m_Requests->m_IncomeThresholds[3], 8000.0f);
    const char* const paths[] = {"Tourist/m_NbTouristNecessaryForNoHotel",
                                 "Tourist/m_NbTouristNecessaryForFirstNoHotel",
                                 "Tourist/m_NbTouristNecessaryForTouristReward",
                                 "Satisfaction/m_SatisfactionMinAcceptable",
                                 "Satisfaction/m_SatisfactionMeanForReward",
                                 "Satisfaction/m_MinimumPopulationBeforeCongratPeace",
                                 "Satisfaction/m_NbPopBeforeNoAttract",
                                 "Satisfaction/m_NbPopBeforeJobDesease",
                                 "Satisfaction/m_TrafficThreshold",
                                 "Satisfaction/m_LastCallDelay",
                                 "Budget/m_ThresholdEnergyDeficit",
                                 "Budget/m_ThresholdWasteDeficit",
                                 "Budget/m_ThresholdEnergyTaux",
                                 "Budget/m_ThresholdWasteTaux",
                                 "Job/m_DelayBeforeNoRecruit",
                                 "Congrats/m_CongratSizeFirstThreshold",
                                 "Congrats/m_CongratSizeStepThreshold",
                                 "Congrats/m_CongratMoneyFirstThreshold",
                                 "Congrats/m_CongratMoneyFactThreshold",
                                 "Congrats/m_CongratIncomeFirstThreshold",
                                 "Congrats/m_CongratIncomeFactThreshold",
                                 "Tuto/m_NbCultLowBeforeNoUpgrade",
                                 "Tuto/m_MinPopBeforeDoZoning",
                                 "Tuto/m_MinPopForDenseHouse",
                                 "Tuto/m_MaxPopForDenseHouse",
                                 "Tuto/m_ShortestDistMeanForDenseHouse",
                                 "Tuto/m_DistanceFactorTooMuchServices",
                                 "Display/m_StandardDelayBetweenTwoMR"};
    for (const char* path : paths)
        EXPECT_NE(m_Requests->FindVariable(path), nullptr) << path;
    ASSERT_NE(m_Requests->FindVariable("Satisfaction/m_LastCallDelay"), nullptr);
    EXPECT_EQ(m_Requests->FindVariable("Satisfaction/m_LastCallDelay")->GetType(), uint32_t(qpTYPE_S64));

    const std::string path = (m_Temp.Path() / "MediaReportsRequest.xml").string();
    std::ofstream(path) << "<Satisfaction><m_LastCallDelay>-1</m_LastCallDelay><m_TrafficThreshold>0.75"
                           "</m_TrafficThreshold></Satisfaction><Display><m_StandardDelayBetweenTwoMR>0"
                           "</m_StandardDelayBetweenTwoMR></Display>";
    ASSERT_TRUE(m_Requests->LoadSettings(path.c_str()));
    EXPECT_EQ(m_Requests->m_TrafficThreshold, 0.75f);
    EXPECT_EQ(m_Requests->m_LastCallDelay, 0) << "a delay below 0 counts as 0";
    EXPECT_EQ(m_Requests->m_StandardDelayBetweenTwoMR, 0);
    EXPECT_EQ(m_Requests->m_NbPopBeforeJobDesease, 200) << "a setting the file does not name keeps its value";
    // With a delay of 0 a stopped clock still runs no step.
    SetClock(5000);
    m_Requests->Process();
    const uint32_t step = m_Requests->GetStep();
    m_Requests->Process();
    EXPECT_EQ(m_Requests->GetStep(), step);

    std::ofstream(path) << "<Satisfaction><m_LastCallDelay>oops";
    EXPECT_FALSE(m_Requests->LoadSettings(path.c_str()));
    EXPECT_EQ(m_Requests->m_TrafficThreshold, 0.75f);
    EXPECT_TRUE(m_Requests->LoadSettings((m_Temp.Path() / "none.xml").string().c_str()));
}

TEST_F(simMediaReportRequestTest, ACycleTakesThirteenStepsAndAPausedClockRunsNone)
{
    SetClock(0);
    m_Requests->Process();
    EXPECT_EQ(m_Requests->GetStep(), 0u) << "no step before the delay";
    SetClock(200);
    m_Requests->Process();
    EXPECT_EQ(m_Requests->GetStep(), 0u) << "the delay must be passed";
    Steps(12);
    EXPECT_EQ(m_Requests->GetStep(), 12u);
    Steps(1);
    EXPECT_EQ(m_Requests->GetStep(), 0u) << "the thirteenth step starts the cycle again";
    const int64_t last = m_Requests->GetLastStepTime();
    for (int32_t i = 0; i < 5; ++i)
        m_Requests->Process(); // paused: the clock stands
    EXPECT_EQ(m_Requests->GetStep(), 0u);
    EXPECT_EQ(m_Requests->GetLastStepTime(), last);
}

TEST_F(simMediaReportRequestTest, OneCounterServesTheTownForHarassmentAndFights)
{
    simFakeBuilding& house = House(2, 0);
    m_Tourism.Of(house.Entity()).m_Enemy = 0;
    m_Tourism.Of(house.Entity()).m_ConflictStage = 1;
    for (int32_t i = 0; i < 4; ++i)
        m_Requests->ReportConflict(house.Entity());
    EXPECT_EQ(Urgencies(), (std::vector<int32_t>{10, 11, 11, 12}));
    EXPECT_EQ(Queued()[0], "MR_HARR_NO_MEDIA_@AON@D"); // the list's names, upper-cased by the INI reader
    EXPECT_EQ(m_Reports->GetQueue()[0].m_CultureA, 0);
    EXPECT_EQ(m_Reports->GetQueue()[0].m_CultureD, 2);
    m_Reports->Reset();
    m_Tourism.Of(house.Entity()).m_ConflictStage = 2;
    for (int32_t i = 0; i < 4; ++i)
        m_Requests->ReportConflict(house.Entity());
    EXPECT_EQ(Urgencies(), (std::vector<int32_t>{10, 10, 10, 12}));
    // No hostile culture: nothing, and the counters stand.
    m_Tourism.Of(house.Entity()).m_Enemy = -1;
    m_Requests->ReportConflict(house.Entity());
    EXPECT_EQ(m_Requests->m_FightCount, 4u);
}

TEST_F(simMediaReportRequestTest, PopulationPraisesOnePerCycleAboveEachThreshold)
{
    People(100);
    Steps(13);
    EXPECT_TRUE(Queued().empty()) << "100 does not exceed 100";
    People(1);
    Steps(13);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_CONGRATS_CITYSIZE"}));
    People(199);
    Steps(13);
    EXPECT_EQ(Queued().size(), 1u) << "300 does not exceed 300";
    People(1);
    Steps(13);
    EXPECT_EQ(Queued().size(), 2u);

    // From 0 to 1000 (a new game's flags): five praises, one per cycle.
    m_Requests->Init();
    m_Reports->Reset();
    People(1000 - 301);
    for (int32_t cycle = 0; cycle < 8; ++cycle)
        Steps(13);
    EXPECT_EQ(Queued().size(), 5u);
}

TEST_F(simMediaReportRequestTest, ThePeacePraiseNeedsTwiceTheStandardDelay)
{
    People(101);
    SetClock(239999);
    m_Requests->CheckPeace();
    EXPECT_TRUE(Queued().empty());
    SetClock(240000);
    m_Requests->CheckPeace();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_CONGRATS_PEACE"}));
    EXPECT_EQ(m_Requests->GetTimer(13), 240000);
    EXPECT_EQ(m_Reports->GetQueue()[0].m_RequestKind, 6);
    SetClock(240000 + 239999);
    m_Requests->CheckPeace();
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(simMediaReportRequestTest, AWorstNeedOfLuxuryReportsOnTimerSeven)
{
    simFakeBuilding& house = House(1, 0);
    (void)house;
    // Every need satisfied but luxury (need 6 through the demand of the formulas).
    simGetCultureFormulaHooks().m_GetDemand = [](int32_t, int32_t need) { return need == 6 ? 95.0f : 0.0f; };
    SetClock(500000);
    m_Requests->CheckSatisfaction();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_NO_SATISFY_@A_LUXURY"}));
    EXPECT_EQ(m_Requests->GetTimer(7), 500000);
    EXPECT_EQ(m_Reports->GetQueue()[0].m_RequestSlot, 0);
    EXPECT_EQ(m_Reports->GetQueue()[0].m_CultureA, 1);
    m_Requests->CheckSatisfaction();
    EXPECT_EQ(Queued().size(), 1u) << "timer 7 is not ready again";
}

// The watched service building is kept by its identifier: a building that takes the place (and the memory) of a
// destroyed watched one is watched from its own first sighting, and the destroyed one's identifier stays in the
// hash and the step record as it was.
TEST_F(simMediaReportRequestTest, AServiceThatTakesAWatchedOnesPlaceIsWatchedAnew)
{
    simFakeBuilding& clinic = m_Town.AddWorkplace({4, 4, 4});
    static simTransmitter s_Service;
    s_Service.m_Impact[3] = 1.0f;
    simGetCityHooks().m_GetTransmitter = [](const entBase*) -> const simTransmitter* { return &s_Service; };
    ASSERT_TRUE(s_Service.IsService());
    SetClock(6000000);
    m_Requests->CheckServiceNoRecruit();
    const uint32_t first = clinic.m_Id;
    EXPECT_EQ(m_Requests->m_WatchedService, first);
    EXPECT_EQ(m_Requests->m_WatchedSince, 6000000);
    // Destroyed and built again in the same memory: another building, of another identifier.
    clinic.m_Id = first + 1000u;
    SetClock(6000000 + 30001);
    m_Requests->CheckServiceNoRecruit();
    EXPECT_TRUE(Queued().empty()) << "the new building was not watched for the delay";
    EXPECT_EQ(m_Requests->m_WatchedService, first + 1000u);
    EXPECT_EQ(m_Requests->m_WatchedSince, 6000000 + 30001);
    SetClock(6000000 + 60002);
    m_Requests->CheckServiceNoRecruit();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_SERVICE_NO_RECRUIT_@A"}));
}

TEST_F(simMediaReportRequestTest, HousingFlagsStartSetAndOneWaitingCultureIsReported)
{
    People(100);
    SetClock(200000);
    m_Requests->CheckHomesWanted();
    EXPECT_TRUE(Queued().empty());
    m_Requests->ReportNoHousing(3); // LowLife never
    m_Requests->ReportNoHousing(4);
    m_Requests->CheckHomesWanted();
    ASSERT_EQ(Queued(), (std::vector<std::string>{"MR_BUILD_HOMES_@A"}));
    EXPECT_EQ(m_Reports->GetQueue()[0].m_CultureA, 4);
    for (bool reported : m_Requests->m_HousingReported)
        EXPECT_TRUE(reported);
}

TEST_F(simMediaReportRequestTest, AStoredStepTimeInTheFutureIsClampedOnceTheSituationIsLinked)
{
    SetClock(10000);
    m_Requests->m_LastStepTime = 99999999;
    m_Requests->m_Timers[5] = 777;
    m_Requests->m_HarassCount = 3;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Requests->Serialize(out));
    out.Seek(0, qkSEEK_SET);
    out.SetMode(qkSTREAM_MODE_READ);
    simMediaReportRequest back;
    ASSERT_TRUE(back.Serialize(out));
    // The step clock is read back after the modules' blocks: the time read is kept until the link.
    EXPECT_EQ(back.GetLastStepTime(), 99999999);
    back.OnSituationLinked();
    EXPECT_EQ(back.GetLastStepTime(), 10000);
    EXPECT_EQ(back.GetTimer(5), 777);
    EXPECT_EQ(back.m_HarassCount, 3u);
    EXPECT_TRUE(back.IsLoading());
    // The evaluation goes on after one delay.
    SetClock(10201);
    const uint32_t step = back.GetStep();
    back.Process();
    EXPECT_FALSE(back.IsLoading());
    EXPECT_EQ(back.GetStep(), step + 1);
}

TEST_F(simMediaReportRequestTest, ConditionsAndTimersAsTheManagerAsks)
{
    EXPECT_TRUE(m_Requests->CheckCondition(1)) << "no city hall";
    simFakeBuilding& hall = House(-1, 0);
    m_Tourism.m_CityHall = hall.Entity();
    EXPECT_FALSE(m_Requests->CheckCondition(1));
    EXPECT_TRUE(m_Requests->CheckCondition(2));
    m_Tourism.Of(hall.Entity()).m_OnFire = true;
    EXPECT_FALSE(m_Requests->CheckCondition(2));
    EXPECT_FALSE(m_Requests->CheckCondition(6));
    m_Tourism.Of(hall.Entity()).m_OnFire = false;
    EXPECT_TRUE(m_Requests->CheckCondition(3));
    m_Requests->SetZoningDone();
    EXPECT_FALSE(m_Requests->CheckCondition(3));
    EXPECT_TRUE(m_Requests->CheckCondition(10)) << "no training building";
    EXPECT_TRUE(m_Requests->CheckCondition(99));

    SetClock(1234);
    m_Requests->StampTimer(27);
    m_Requests->StampTimer(28); // never stamped
    EXPECT_EQ(m_Requests->GetTimer(27), 1234);
    EXPECT_EQ(m_Requests->GetTimer(28), 0);
    simMediaReport record;
    record.m_RequestSlot = 27;
    m_Requests->ClearTimer(record);
    EXPECT_EQ(m_Requests->GetTimer(27), 0);
}

// A scripted city in which every operation and every step asks for its report: each key of the report list comes.
TEST_F(simMediaReportRequestTest, AScriptedCityAsksForEveryReport)
{
    simMediaReportRequest& r = *m_Requests;
    simFakeBuilding& hall = House(-1, 0);
    m_Tourism.m_CityHall = hall.Entity();
    std::set<std::string> seen;
    // The list's names are kept upper-cased by the INI reader.
    auto upper = [](std::string text) {
        for (char& ch : text)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        return text;
    };
    auto collect = [&] {
        for (const std::string& key : Queued())
            seen.insert(upper(key));
        m_Reports->Reset();
    };
    SetClock(1000000);
    // A small town whose houses lie far apart: the zoning and dense-housing hints.
    People(10, 4);
    for (int32_t i = 0; i < 3; ++i)
        House(4, 0, float(i) * 100000.0f);
    r.CheckZoning();
    // Conflicts of three stages, with and without a media building of the culture.
    simFakeBuilding& house = House(2, 0);
    m_Tourism.Of(house.Entity()).m_Enemy = 0;
    for (int32_t stage = 1; stage <= 3; ++stage)
    {
        m_Tourism.Of(house.Entity()).m_ConflictStage = stage;
        r.ReportConflict(house.Entity());
    }
    simMediaBuildingModule media{nullptr};
    media.GetSlot(2, 0).m_EntityId = 1;
    m_Tourism.Of(house.Entity()).m_ConflictStage = 1;
    r.ReportConflict(house.Entity());
    // The one-shot reports.
    for (int32_t level = 0; level < 3; ++level)
    {
        simFakeBuilding& home = House(0, level);
        r.ReportFirstHome(home.Entity());
    }
    r.ReportUpgrade(house.Entity(), 2, 0);
    r.ReportEvolve(house.Entity(), 0);
    r.ReportMigrate(house.Entity(), 0);
    r.ReportMediaBuilding(house.Entity());
    r.ReportGangLord(house.Entity());
    r.ReportGangLordAttack(house.Entity());
    r.ReportFire(house.Entity());
    r.ReportTownHallGrow(hall.Entity(), false);
    r.ReportTownHallGrow(hall.Entity(), true);
    for (int32_t medal = 0; medal < 3; ++medal)
        r.RequestMediaReportScoringMedal(medal);
    collect();
    r.RequestBuildTownHall();
    collect();
    SetClock(2000000);
    People(300, 1);
    r.ReportJoblessDisease(1);
    r.ReportJobless(house.Entity(), 1);
    r.CheckEnergy(-100.0f, -10.0f, 1.0f);
    r.CheckWaste(-100.0f, -10.0f, 1.0f);
    SetClock(3000000);
    r.CheckEnergy(-100.0f, 10.0f, 0.0f);
    r.CheckWaste(-100.0f, 10.0f, 0.0f);
    r.ReportNoHousing(0);
    r.CheckHomesWanted();
    r.CheckPeace();
    // Every house full (the test houses have no capacity).
    r.CheckHousingFull();
    simFakeBuilding& school = House(-1, 0);
    simFakeBuilding& school2 = House(-1, 0);
    m_Tourism.Of(school.Entity()).m_Prototype = "school";
    m_Tourism.Of(school2.Entity()).m_Prototype = "school";
    school2.m_X = 10.0f;
    static simTransmitter s_School;
    s_School.m_Impact[3] = 1.0f;
    s_School.m_ImpactRangeMin[3] = 500.0f;
    simGetCityHooks().m_GetTransmitter = [](const entBase*) -> const simTransmitter* { return &s_School; };
    simTransmitter& transmitter = s_School;
    r.CheckTooManyServices(school.Entity());
    collect();
    // The steps of the evaluation, over a town that gives each of them cause.
    SetClock(4000000);
    r.m_ZoningDone = false;
    simTouristModule tourists{nullptr};
    tourists.m_UnhousedPoor = 20;
    simPrototypeFacts hotel;
    hotel.m_Hotel = reinterpret_cast<const simTransmitterHotel*>(&transmitter);
    hotel.m_TechnologyMet = true;
    m_Tourism.m_Prototypes.push_back(hotel);
    r.CheckHotels();
    tourists.m_PoorTourists = 1;
    tourists.m_UnhousedRich = 20;
    SetClock(5000000);
    r.CheckHotels();
    tourists.m_PoorTourists = 300;
    r.CheckHotels();
    r.CheckZoning();
    collect();

    // The praises of size, money and income, and the missing workplace and training building of a player.
    simPlayerManager players{nullptr};
    players.CreatePlayers(2);
    players.SetCurrentPlayer(1);
    simPlayer* player = players.GetCurrentPlayerRecord();
    ASSERT_NE(player, nullptr);
    player->SetMoney(600000.0f);
    simArbreTechnoModule tree{nullptr};
    tree.SetMonthIncome(1500);
    simFakeBuilding& allam = House(2, 1);
    for (int32_t i = 0; i < 10; ++i)
        Resident(2, &allam);
    player->AddBuilding(allam.Entity());
    static simTransmitterJob s_Upgrade;
    s_Upgrade.m_JobCulture[0] = 2;
    s_Upgrade.m_DominantCulture = 2;
    simPrototypeFacts office;
    office.m_Job = &s_Upgrade;
    office.m_Available = true;
    m_Tourism.m_Prototypes.push_back(office);
    r.CheckCongratulations();
    r.CheckUpgradeAndTraining();
    simFakeBuilding& suits = House(0, 1);
    Resident(0, &suits);
    player->AddBuilding(suits.Entity());
    SetClock(6000000);
    r.CheckUpgradeAndTraining();
    collect();

    // A service workplace that cannot recruit, watched longer than the delay.
    simFakeBuilding& clinic = m_Town.AddWorkplace({4, 4, 4});
    (void)clinic;
    r.CheckServiceNoRecruit();
    SetClock(6000000 + 30001);
    r.CheckServiceNoRecruit();
    collect();

    // Each need the worst in its turn, then a satisfied town (procurement shares timer 1 with the recruitment).
    SetClock(7000000);
    for (int32_t need : {0, 1, 2, 3, 4, 6})
    {
        static int32_t s_Worst = 0;
        s_Worst = need;
        simGetCultureFormulaHooks().m_GetDemand = [](int32_t, int32_t n) { return n == s_Worst ? 95.0f : 0.0f; };
        r.CheckSatisfaction();
    }
    simGetCultureFormulaHooks().m_GetDemand = [](int32_t, int32_t) { return 10.0f; };
    r.CheckSatisfaction();
    collect();

    // Congested roads of each level and transport, ten places apart from a random start.
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        m_Tourism.m_Segments.clear();
        simRoadSegmentFacts segment;
        segment.m_Load = 0.9f;
        segment.m_Level = kind == 0 ? 0 : 1;
        segment.m_TotalTraffic = 10.0f;
        segment.m_PoorTraffic = kind == 1 ? 8.0f : (kind == 2 ? 2.0f : 5.0f);
        for (int32_t i = 0; i < 10; ++i)
            m_Tourism.m_Segments.push_back(segment);
        r.CheckTransport();
    }
    collect();

    // An unlocked prototype whose video exists.
    std::ofstream((m_Temp.Path() / "MR_UNLOCK_villa.bik").string()) << "video";
    r.ReportUnlock("villa");
    r.ReportUnlock("../villa"); // not a plain word
    collect();
    EXPECT_GE(seen.size(), 40u);
    for (const char* key : AllKeys())
        if (seen.count(upper(key)) == 0)
            ADD_FAILURE() << key << " was never asked for";
}

TEST_F(simMediaReportRequestTest, AChecksChoiceDrawsFromTheCitysStreamAndNotFromTheEffectsOne)
{
    // Two cultures wait for homes: which one is reported is the city's state, so the draw is simRandom's, and
    // draws of the traffic or the street scenes from the process-wide stream in between change nothing.
    People(100);
    SetClock(200000);
    m_Requests->ReportNoHousing(4);
    m_Requests->ReportNoHousing(5);
    m_City->GetRandom().Seed(1234);
    qkRandom expected(1234);
    const int32_t culture = expected.Next() % 2 == 0 ? 4 : 5;
    for (int32_t i = 0; i < 7; ++i)
        (void)qkGetRandom().Next();
    const qkRandom effects = qkGetRandom();
    m_Requests->CheckHomesWanted();
    ASSERT_EQ(Queued(), (std::vector<std::string>{"MR_BUILD_HOMES_@A"}));
    EXPECT_EQ(m_Reports->GetQueue()[0].m_CultureA, culture);
    EXPECT_EQ(m_City->GetRandom().Next(), expected.Next()) << "the choice took one draw of simRandom";
    qkRandom untouched = effects;
    EXPECT_EQ(qkGetRandom().Next(), untouched.Next()) << "the choice took nothing from the process-wide stream";
}
