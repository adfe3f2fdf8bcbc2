// Tests of the culture manager: cultures.ini, the arrival clocks, the arrival attempt and its command, the streams,
// the population panel's shares and the clocks' step-state record.
#include "genScriptFunction.h"
#include "qkStreamBin.h"
#include "simAttractivity.h"
#include "simCitizenArrival.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simCultureTestSupport.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Script text that gives every culture a rate of 4 arrivals a year. With a game year of 720 s that
// puts a culture's own attempts 180 s apart, the figure the clock tests below rely on.
const char* const kRateFour = "f32 ComputeRateImmigrationByCulture(s32 culture)\n{\n    return 4.0;\n}\n";

// An attempt ends either as an arrival or as a refusal for want of housing, so the sum counts
// attempts whatever houses the town has. Most clock tests build no house and see refusals only.
uint32_t Attempts(const simMediaReportManager& reports, int32_t culture)
{
    return reports.GetArrivals(culture) + reports.GetNoHousing(culture);
}

// Writes the clocks to a fresh stream and copies the bytes out, so that the state of two managers,
// or of one manager at two moments, can be compared byte for byte.
std::vector<uint8_t> Clocks(const simCultureManager& cultures)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    cultures.SaveStepState(out);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

// Feeds a record back through LoadStepState with its exact length. CreateCopy is skipped for an
// empty vector, which leaves the stream empty. False means that either the copy failed or the
// manager refused the record.
bool LoadClocks(simCultureManager& cultures, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    if (!bytes.empty() && !in.CreateCopy(bytes.data(), uint32_t(bytes.size())))
        return false;
    in.SetMode(qkSTREAM_MODE_READ);
    return cultures.LoadStepState(in, uint32_t(bytes.size()));
}

TEST_F(simCultureManagerTest, TheSectionsGiveEachCultureItsKeys)
{
    // The extra keys land in the SUITS section, so one culture carries unusual values while the
    // others keep the sample's. The lists mix known and unknown names on purpose: "nobody" sets no
    // friendly flag and proto_zz must not leave a hole in level 0.
    ASSERT_TRUE(Load(simSampleCultures("friendly=preppy nobody BOBOS\nlevel0=proto_a proto_zz proto_b\nlevel1=\n"
                                       "level2_MS=proto_c\nPrioritySocial=0\nPriorityShopping=2\n"
                                       "PriorityEntertainment=7\nTimeDownCulture=-1\nTimeUpgradeCulture=12.9\n"
                                       "Color=10 20 30\nInertiaRemoval=0.5\nRangeGold=70\ntexture=s.tga\n")));
    ASSERT_EQ(m_Cultures.infos.size(), 6u);
    ASSERT_EQ(m_Cultures.states.size(), 6u);
    const simCultureInfo& suits = *m_Cultures.infos[0];
    EXPECT_EQ(suits.index, 0u);
    EXPECT_STREQ(suits.name.c_str(), "SUITS");
    EXPECT_STREQ(suits.letter.c_str(), "S");
    // Index 0 is the culture itself, 1 comes from "preppy" and 5 from "BOBOS".
    const uint8_t friends[6] = {1, 1, 0, 0, 0, 1};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(suits.friendlyFlags[c], friends[c]) << c;
    ASSERT_EQ(suits.levels[0].size(), 2u) << "an unknown prototype is skipped";
    EXPECT_EQ(suits.levels[0][0], simTestPrototype("proto_a"));
    EXPECT_EQ(suits.levels[0][1], simTestPrototype("proto_b"));
    EXPECT_TRUE(suits.levels[1].empty()) << "an empty level list";
    ASSERT_EQ(suits.levelsAlt[2].size(), 1u);
    // Social at rank 0, shopping at rank 2; an entertainment rank of 7 changes nothing.
    EXPECT_EQ(suits.activityOrder[0], 2);
    // The array is indexed by rank and holds the kind of activity: 2 for social, 0 for shopping.
    // No priority claimed rank 1, so it keeps its initial -1.
    EXPECT_EQ(suits.activityOrder[1], -1);
    EXPECT_EQ(suits.activityOrder[2], 0);
    // The time keys pass through an unsigned integer before they become floats: -1 wraps to the
    // largest 32-bit value, which makes the time practically endless, and 12.9 loses its fraction.
    EXPECT_EQ(suits.timeDownCulture, 4294967295.0f);
    EXPECT_EQ(suits.timeUpgradeCulture, 12.0f);
    // The three decimal parts are packed as red, green and blue below a full alpha byte: 10, 20
    // and 30 become 0A, 14 and 1E.
    EXPECT_EQ(suits.color, 0xFF0A141Eu);
    EXPECT_EQ(suits.inertiaRemoval, 0.5f);
    EXPECT_EQ(suits.rangeGold, 70.0f);
    EXPECT_STREQ(suits.textureName.c_str(), "s.tga");
    const simCultureInfo& bobos = *m_Cultures.infos[5];
    EXPECT_EQ(bobos.inertiaRemoval, 0.25f) << "DEFAULT's value";
    EXPECT_EQ(bobos.rangeSilver, 40.0f);
    EXPECT_EQ(bobos.powerPurchase, 1.0f);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(bobos.activityOrder[r], -1) << "missing priorities leave the order alone";
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(m_Cultures.infos[size_t(c)]->friendlyFlags[c], 1) << "a culture is its own friend";
        // The thresholds are staggered by one second per culture. With a TimeToComing of 0,
        // culture 0 is due first and culture 5 five seconds after it, so the six do not all
        // attempt in the same second.
        EXPECT_EQ(m_Cultures.states[size_t(c)]->threshold, float(c)) << "the first attempt after TimeToComing";
    }
    EXPECT_TRUE(m_Cultures.IsReady());
}

TEST_F(simCultureManagerTest, AMissingCultureStopsTheSimulation)
{
    std::string five = simSampleCultures();
    // Cuts the sample text just before the last culture's heading, which leaves five complete
    // sections.
    five = five.substr(0, five.find("[BOBOS]"));
    EXPECT_FALSE(Load(five));
    EXPECT_TRUE(m_Cultures.HasLoadFailed());
    // Loading is all or nothing: the five cultures that were read are dropped too. The failure
    // also blocks the simulation's steps until a later load succeeds, as the last two lines show.
    EXPECT_TRUE(m_Cultures.infos.empty());
    EXPECT_FALSE(simCity::CanStep());
    EXPECT_EQ(m_Reports.CountContaining("[BOBOS]"), 1u);
    EXPECT_TRUE(Load(simSampleCultures()));
    EXPECT_TRUE(simCity::CanStep());
}

TEST_F(simCultureManagerTest, EveryWholeSecondOfATickCounts)
{
    // The scripts go in before the cultures are loaded, because loading is when the cultures and
    // streams look up their rate functions. In the other order the rate would not be found.
    ASSERT_TRUE(Scripts(kRateFour));
    ASSERT_TRUE(Load(simSampleCultures()));
    // TimeToComing 0: the first attempt comes at the first whole second, not before.
    m_Cultures.Process(999.0f);
    // 999 ms is one short of a second. The next call adds the missing millisecond, so the
    // remainder has to be carried between ticks.
    EXPECT_EQ(Attempts(m_MediaReports, 0), 0u);
    m_Cultures.Process(1.0f);
    EXPECT_EQ(Attempts(m_MediaReports, 0), 1u);
    EXPECT_EQ(m_MediaReports.GetHousingChecks(), 1u);
    // A tick of 2.5 s counts two seconds and keeps the half.
    m_Cultures.Process(2500.0f);
    // Culture 5 has not attempted yet, so its counter shows the plain number of whole seconds: one
    // from the first two ticks and two from this one.
    EXPECT_EQ(m_Cultures.states[5]->counter, 3.0f);
    EXPECT_FLOAT_EQ(m_Cultures.secondClock, 0.5f);
    // One housing check per second so far: culture 0 in the first, culture 1 in the second and
    // culture 2 in the third. A tick that ran its seconds as a single step would miss this order.
    EXPECT_EQ(m_MediaReports.GetHousingChecks(), 3u);
    // The rate of 4 a year puts the next attempt of culture 0 a quarter year (180 s) later.
    EXPECT_EQ(m_Cultures.states[0]->threshold, 180.0f);
    EXPECT_EQ(m_Cultures.states[0]->rate, 4.0f);
}

TEST_F(simCultureManagerTest, ARateOfZeroEndsTheCulturesOwnAttempts)
{
    ASSERT_TRUE(Scripts("f32 ComputeRateImmigrationByCulture(s32 culture)\n{\n    return 0.0;\n}\n"));
    ASSERT_TRUE(Load(simSampleCultures()));
    // A hundred seconds is ample for the staggered first attempts, the last of which comes in the
    // sixth second. It is the infinite threshold below, not the length of this run, that shows no
    // further attempt can follow.
    for (int i = 0; i < 100; ++i)
        m_Cultures.Process(1000.0f);
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(Attempts(m_MediaReports, c), 1u) << c;
        // The interval is the year divided by the rate. A rate of 0 gives infinity, which a
        // counter cannot reach.
        EXPECT_TRUE(std::isinf(m_Cultures.states[size_t(c)]->threshold));
    }
}

TEST_F(simCultureManagerTest, AGameYearGivesTheSameAttemptsAtEverySpeed)
{
    ASSERT_TRUE(Scripts(kRateFour));
    uint32_t attempts[2][6] = {};
    const float steps[2] = {200.0f, 6000.0f};
    for (int speed = 0; speed < 2; ++speed)
    {
        // Loading again creates new states with their clocks at the start, so the second speed
        // does not continue from the first one's year.
        ASSERT_TRUE(Load(simSampleCultures()));
        // The newest report manager receives the counts, so each speed starts from zero without
        // touching the fixture's own.
        simMediaReportManager reports(nullptr);
        // A year of 720 s in steps of 200 ms (speed 1) or of 6 s (speed 30).
        const int count = int(720000.0f / steps[speed]);
        // 3600 steps of 200 ms or 120 steps of 6 s cover the same 720 s. In the long steps all six
        // cultures come due within the first tick, so the seconds inside a tick must be handled
        // one by one.
        for (int i = 0; i < count; ++i)
            m_Cultures.Process(steps[speed]);
        for (int c = 0; c < 6; ++c)
            attempts[speed][c] = Attempts(reports, c);
    }
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(attempts[0][c], attempts[1][c]) << c;
        // Even culture 5, which starts five seconds after culture 0, fits four attempts: about
        // seconds 6, 186, 366 and 546. The fifth would fall after the end of the year.
        EXPECT_EQ(attempts[0][c], 4u) << "four attempts a year: at TimeToComing, then every 180 s";
    }
}

TEST_F(simCultureManagerTest, TheBestEqualToTheMinimumMovesIn)
{
    ASSERT_TRUE(Load(simSampleCultures()));
    SetMinimum(40.0f);
    simFakeBuilding& house = House(-1, 40.0f);
    // The attempt is called directly, without waiting for the clock. It returns the attraction of
    // the best house found, and 40 against a minimum of 40 is enough because the candidate is
    // refused only below the minimum.
    EXPECT_EQ(m_Cultures.states[2]->TryImmigration(), 40.0f);
    ASSERT_EQ(m_Manager.GetCitizenList().size(), 1u);
    simCitoyen* citizen = m_Manager.GetCitizenList()[0];
    EXPECT_EQ(citizen->GetCulture(), 2);
    EXPECT_EQ(citizen->GetHome(), house.Entity());
    EXPECT_NE(citizen->GetGuid(), 0u);
    EXPECT_EQ(m_MediaReports.GetArrivals(2), 1u);
    EXPECT_TRUE(s_Messages.empty());
}

TEST_F(simCultureManagerTest, WithoutRoomTheCandidateGoesToAnotherTown)
{
    ASSERT_TRUE(Load(simSampleCultures()));
    House(-1, 90.0f, false);
    m_Cultures.m_ShowDepartures = true;
    // The house attracts with 90 but has no room, so the search skips it. The result is the
    // untouched start value of -1000, which is also the figure shown in the message.
    EXPECT_EQ(m_Cultures.states[4]->TryImmigration(), -1000.0f);
    EXPECT_TRUE(m_Manager.GetCitizenList().empty());
    EXPECT_EQ(m_MediaReports.GetNoHousing(4), 1u);
    ASSERT_EQ(s_Messages.size(), 1u);
    EXPECT_EQ(s_Messages[0],
              "Le citoyen FRINGE va dans une autre ville satisfaction :-1000.000000 vs 40.000000!!!  |3000");
    // Below the minimum: the same departure, and the text only while the display is on.
    m_Cultures.m_ShowDepartures = false;
    House(-1, 39.0f);
    // The attraction is returned even though the candidate is turned away. A caller therefore
    // cannot take a positive result for an arrival; it must compare it with the minimum or look at
    // the citizens.
    EXPECT_EQ(m_Cultures.states[4]->TryImmigration(), 39.0f);
    EXPECT_TRUE(m_Manager.GetCitizenList().empty());
    EXPECT_EQ(s_Messages.size(), 1u);
}

TEST_F(simCultureManagerTest, TheArrivalCommandRefusesAlikeWhatItCannotHouse)
{
    simFakeBuilding& house = House(-1, 50.0f);
    simFakeBuilding& full = House(-1, 50.0f, false);
    simFakeBuilding& workplace = m_Town.AddWorkplace({1, 1, 1, 1, 1, 1});
    // Each refused row spoils one argument and leaves the other usable, so a failure points at one
    // check. Culture 6 is just past the last valid index, and the last row proves that the same
    // housing is accepted when both are right.
    const struct
    {
        const char* m_Name;
        uint32_t m_Housing;
        int32_t m_Culture;
        bool m_Done;
    } cases[] = {{"culture -1", house.m_Id, -1, false},
                 {"culture 6", house.m_Id, 6, false},
                 {"no housing", 0, 1, false},
                 {"unknown identifier", 0x7777, 1, false},
                 {"a workplace", workplace.m_Id, 1, false},
                 {"a housing without room", full.m_Id, 1, false},
                 {"a housing with room", house.m_Id, 5, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const size_t before = m_Manager.GetCitizenList().size();
        EXPECT_EQ(simCitizenArrival::Execute(c.m_Housing, c.m_Culture), c.m_Done);
        // A refusal must leave no half-made citizen behind, so the list is counted around each
        // call.
        EXPECT_EQ(m_Manager.GetCitizenList().size(), before + (c.m_Done ? 1 : 0));
    }
    // The payload carries no pointer: target, culture, citizen (0: a new one), mode 1 and the home's identifier.
    simCitizenArrival sent(0, 3, 0, house.m_Id, simCitizenArrival::MODE_CHANGE_HOME);
    qkStreamBin wire;
    wire.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(sent.Serialize(wire));
    // Target, culture and citizen take four bytes each, the mode one byte and the home four: 17 in
    // all. The mode therefore sits at offset 12 and the home at 13.
    ASSERT_EQ(wire.GetLength(), simCitizenArrival::PAYLOAD_SIZE);
    std::vector<uint8_t> bytes(wire.GetBuffer(), wire.GetBuffer() + wire.GetLength());
    EXPECT_EQ(bytes[12], 1);
    uint32_t home = 0;
    // Offset 13 is not aligned for a 32-bit value, so the bytes are copied out instead of being
    // read through a cast pointer.
    std::memcpy(&home, bytes.data() + 13, 4);
    EXPECT_EQ(home, house.m_Id);
    auto read = [](std::vector<uint8_t> b, simCitizenArrival& out) {
        qkStreamBin in;
        in.CreateCopy(b.data(), uint32_t(b.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return out.Serialize(in);
    };
    simCitizenArrival received;
    ASSERT_TRUE(read(bytes, received));
    EXPECT_EQ(received.m_Home, house.m_Id);
    EXPECT_EQ(received.m_Culture, 3);
    EXPECT_EQ(received.m_Citizen, 0u);
    EXPECT_EQ(received.m_Mode, simCitizenArrival::MODE_CHANGE_HOME);
    simCitizenArrival untouched(7, 1, 9, 8, 0);
    // One byte is missing from the home, the last field. The read must fail before it assigns
    // anything, so the command keeps the values it was constructed with, even for the target that
    // could still have been read.
    EXPECT_FALSE(read(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), untouched));
    EXPECT_EQ(untouched.m_Target, 7u);
    EXPECT_EQ(untouched.m_Home, 8u);
    // Without the entities' manager the issue runs the arrival at once.
    const size_t before = m_Manager.GetCitizenList().size();
    EXPECT_TRUE(simCitizenArrival::Issue(house.m_Id, 2));
    EXPECT_EQ(m_Manager.GetCitizenList().size(), before + 1);
}

TEST_F(simCultureManagerTest, TheBestHouseIsTheFirstOfTheGreatestAttraction)
{
    simFakeBuilding& a = House(-1, 30.0f);
    simFakeBuilding& b = House(-1, 60.0f);
    simFakeBuilding& c = House(-1, 60.0f);
    simFakeBuilding& d = House(-1, 80.0f);
    // The two most attractive houses are ruled out for different reasons: the one of 80 by this
    // flag, the one of 90 by its owner. That leaves the tie at 60 for a search limited to owner 0.
    d.m_Good = false;
    simFakeBuilding& e = House(-1, 90.0f);
    e.m_Owner = 2;
    simCitoyen* citizen = m_Manager.CreateCitizen(1);
    float best = -1000.0f;
    // The second argument goes in as the value to beat and comes out as the attraction of the
    // house found. It has to be reset before each search, or the previous result would hide equal
    // houses.
    EXPECT_EQ(m_Manager.FindBestHouse(citizen, best, 0), b.Entity()) << "ties go to the first of the list";
    EXPECT_EQ(best, 60.0f);
    best = -1000.0f;
    EXPECT_EQ(m_Manager.FindBestHouse(citizen, best, -1), e.Entity()) << "any owner";
    best = 60.0f;
    EXPECT_EQ(m_Manager.FindBestHouse(citizen, best, 0), nullptr) << "strictly greater than the start";
    EXPECT_EQ(best, 60.0f);
    (void)a;
    (void)c;
    delete citizen;
}

TEST(simCultureShares, ThePanelSharesAddUpToAHundred)
{
    const struct
    {
        int32_t m_Counts[6];
        int32_t m_Shares[6];
    } cases[] = {
        {{1, 0, 999, 0, 0, 0}, {1, 0, 99, 0, 0, 0}},  // Suits raised from 0.1 %
        {{0, 0, 999, 1, 0, 0}, {0, 0, 100, 0, 0, 0}}, // LowLife stays 0, AllAm takes the rest
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},     // nobody
        {{1, 1, 1, 0, 0, 0}, {34, 33, 33, 0, 0, 0}},  // the first of the largest takes the rest
        {{0, 1, 998, 0, 0, 1}, {0, 1, 99, 0, 0, 1}},  // Preppy and Bobos raised, total 101
        {{10, 10, 10, 10, 10, 10}, {20, 16, 16, 16, 16, 16}},
    };
    // Shares are cut to whole percents, small non-zero shares of cultures 0, 1 and 5 are raised to
    // 1, and what is missing to 100 goes to the largest group. Six groups of 10 give 16 each, 96
    // in all, and the first takes the other 4. With counts of 1, 998 and 1 the raised shares add 2
    // to 99, and the 101 is left as it is.
    for (const auto& c : cases)
    {
        int32_t shares[6] = {};
        simCultureManager::ComputeShares(c.m_Counts, shares);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shares[i], c.m_Shares[i]) << c.m_Counts[0] << " " << c.m_Counts[2] << " culture " << i;
    }
}

TEST_F(simCultureManagerTest, TheStreamsTakeTheirPeriodsFromTheSave)
{
    ASSERT_TRUE(
        Scripts(std::string(kRateFour) + "f32 ComputeRateImmigrationIncoloreWorker()\n{\n    return 2.0;\n}\n"));
    ASSERT_TRUE(Load(simSampleCultures()));
    // 720 s divided by 2 arrivals a year.
    EXPECT_EQ(m_Cultures.workerStream.period, 360.0f) << "a year over the rate";
    EXPECT_EQ(m_Cultures.houseStream.period, simImmigrationStream::NO_RATE) << "no rate function";
    m_Cultures.workerStream.period = 123.0f;
    m_Cultures.workerStream.elapsed = 7.5f;
    m_Cultures.workerStream.target = m_Cultures.states[3];
    qkStreamBin block;
    block.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Cultures.Serialize(block));
    // The reload puts the period back to the 360 s of the script. The 123 read afterwards can thus
    // come only from the saved block. One Serialize serves both directions, chosen by the stream's
    // mode.
    ASSERT_TRUE(Load(simSampleCultures()));
    block.Seek(0, qkSEEK_SET);
    block.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Cultures.Serialize(block));
    EXPECT_EQ(m_Cultures.workerStream.period, 123.0f);
    EXPECT_EQ(m_Cultures.workerStream.elapsed, 7.5f);
    EXPECT_EQ(m_Cultures.workerStream.target, nullptr) << "the target is chosen again";
    // The stream brings one arrival of its target per period; without a target it fires to no effect.
    m_Cultures.workerStream.target = m_Cultures.states[3];
    // The restored 7.5 s plus 115.5 s make exactly one period of 123 s, so the stream fires once
    // and its clock returns to 0. Culture 3 makes its own first attempt in the fourth second and
    // its next is 180 s later, outside this run.
    m_Cultures.Process(115500.0f);
    EXPECT_EQ(Attempts(m_MediaReports, 3), 1u + 1u) << "the stream's and the culture's own first attempt";
    EXPECT_NEAR(m_Cultures.workerStream.elapsed, 0.0f, 1e-3f);
}

TEST_F(simCultureManagerTest, TheWorkerStreamGoesToTheCultureWithTheMostFreeHousing)
{
    ASSERT_TRUE(Load(simSampleCultures()));
    simFakeBuilding& a = House(-1, 0.0f);
    simFakeBuilding& b = House(-1, 0.0f);
    a.m_Capacity[2] = 4;
    a.m_Capacity[4] = 3;
    b.m_Capacity[4] = 1;
    Citizen(4, &a);
    m_Cultures.ChooseWorkerStreamCulture();
    EXPECT_EQ(m_Cultures.states[2]->freeHousing, 4);
    // Free housing is summed over both houses less the residents: 3 + 1 places for culture 4 and
    // one citizen living there give 3.
    EXPECT_EQ(m_Cultures.states[4]->freeHousing, 3);
    EXPECT_EQ(m_Cultures.workerStream.target, m_Cultures.states[2]) << "4 free against 3";
    b.m_Capacity[4] = 2;
    m_Cultures.ChooseWorkerStreamCulture();
    EXPECT_EQ(m_Cultures.workerStream.target, m_Cultures.states[2]) << "on equal values the lower index wins";
    a.m_Capacity[2] = 0;
    a.m_Capacity[4] = 0;
    // Culture 4 now has one place and one resident, so its free housing is 0. Zero does not
    // qualify, and the target of the previous choice must be cleared rather than kept.
    b.m_Capacity[4] = 1;
    m_Cultures.ChooseWorkerStreamCulture();
    EXPECT_EQ(m_Cultures.workerStream.target, nullptr) << "no positive free housing";
}

TEST_F(simCultureManagerTest, TheHouseStreamGoesToTheMostAttractedCultureOfTheOpenWorkplaces)
{
    ASSERT_TRUE(Scripts("f32 CultureA()\n{\n    return 30.7;\n}\nf32 CultureB()\n{\n    return 55.0;\n}\n"));
    ASSERT_TRUE(Load(simSampleCultures("FuncNameCulture=CultureA\n") + "[FRINGE]\nFuncNameCulture=CultureB\n"));
    m_Town.AddWorkplace({1, 0, 0, 0, 0, 0});
    m_Cultures.ChooseHouseStreamCulture();
    // The only job is meant for culture 0, yet culture 4 is chosen: the formula results decide, 55
    // against 30.7, and not whom the job is for.
    EXPECT_EQ(m_Cultures.houseStream.target, m_Cultures.states[4]);
    EXPECT_EQ(m_Town.m_Subjects.size(), 1u) << "the workplace became the formulas' subject";
}

TEST_F(simCultureManagerTest, TheClocksSurviveASaveInTheMiddleOfTheYear)
{
    ASSERT_TRUE(Scripts(kRateFour));
    ASSERT_TRUE(Load(simSampleCultures()));
    for (int i = 0; i < 1234; ++i)
        m_Cultures.Process(200.0f);
    // 1234 steps of 200 ms end at 246.8 s, with part of a second pending and a second attempt of
    // culture 0 already made. Setting a target by hand puts a stream's choice into the record as
    // well.
    m_Cultures.houseStream.target = m_Cultures.states[1];
    const std::vector<uint8_t> saved = Clocks(m_Cultures);
    ASSERT_EQ(saved.size(), simCultureManager::STEP_STATE_SIZE);
    // A new manager of the same cultures reads the clocks and goes on as the saved one.
    {
        simCultureManager other;
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString((m_Temp.Path() / "cultures.ini").string().c_str()), false, true));
        ASSERT_TRUE(other.LoadCultures(ini, "cultures.ini"));
        // The states must exist before the record is read, since the clocks are stored into them,
        // and they are built from the cultures loaded just before.
        other.CreateStates();
        ASSERT_TRUE(LoadClocks(other, saved));
        EXPECT_EQ(Clocks(other), saved);
        // The target is restored as the new manager's own state. The record holds a culture index,
        // so no pointer into the saving manager survives.
        EXPECT_EQ(other.houseStream.target, other.states[1]);
        simMediaReportManager reports(nullptr);
        // 2366 steps complete the 3600 of a full year. The original manager then runs the same
        // steps with a report manager of its own, so both sets of counts cover only the time after
        // the save.
        for (int i = 0; i < 2366; ++i)
            other.Process(200.0f);
        uint32_t after[6] = {};
        for (int c = 0; c < 6; ++c)
            after[c] = Attempts(reports, c);
        simMediaReportManager mine(nullptr);
        for (int i = 0; i < 2366; ++i)
            m_Cultures.Process(200.0f);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Attempts(mine, c), after[c]) << c;
        EXPECT_EQ(Clocks(other), Clocks(m_Cultures));
    }
}

TEST_F(simCultureManagerTest, ADamagedClockRecordChangesNothing)
{
    ASSERT_TRUE(Load(simSampleCultures()));
    // 3.5 s leave half a second pending and some cultures with advanced thresholds, so a record
    // that was partly applied would show.
    m_Cultures.Process(3500.0f);
    const std::vector<uint8_t> good = Clocks(m_Cultures);
    // Overwrites one float in a copy of the good record. The version is at offset 0, the second
    // clock at 4, and the first culture's counter and threshold at 8 and 12.
    auto patched = [&](size_t at, float value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    std::vector<uint8_t> target = good;
    const int32_t seven = 7;
    // The last four bytes are a stream's target index, and 7 lies beyond the six cultures.
    std::memcpy(&target[good.size() - 4], &seven, 4);
    std::vector<uint8_t> version = good;
    version[0] = 2;
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {{"short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
                 {"a newer version", version},
                 {"a second clock of 1.5", patched(4, 1.5f)},
                 {"a counter of not a number", patched(8, NAN)},
                 {"a counter of 0.5", patched(8, 0.5f)},
                 {"a negative threshold", patched(12, -1.0f)},
                 {"a stream target of 7", target}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_FALSE(LoadClocks(m_Cultures, c.m_Bytes));
        // The whole record has to be checked before any of it is stored. All rows use the same
        // manager, so whatever one bad record changed would also fail the rows after it.
        EXPECT_EQ(Clocks(m_Cultures), good);
    }
}

TEST_F(simCultureManagerTest, RandomPrototypesComeFromTheLevelsLists)
{
    ASSERT_TRUE(Load(simSampleCultures("level0=proto_a\nlevel0_MS=proto_b proto_c\nlevel1=proto_d\n") +
                     "[NEUTRAL]\nlevel2=proto_e proto_f\n"));
    const simCultureInfo& suits = *m_Cultures.infos[0];
    EXPECT_EQ(suits.GetRandomPrototype(0, false), simTestPrototype("proto_a"));
    // The draw is random, so the loop checks only that each result belongs to the alternative
    // list, not that both prototypes turn up.
    for (int i = 0; i < 8; ++i)
    {
        proPrototype* alt = suits.GetRandomPrototype(0, true);
        EXPECT_TRUE(alt == simTestPrototype("proto_b") || alt == simTestPrototype("proto_c"));
    }
    EXPECT_EQ(suits.GetRandomPrototype(1, true), simTestPrototype("proto_d")) << "an empty alternative list";
    EXPECT_EQ(suits.GetRandomPrototype(2, false), nullptr);
    EXPECT_EQ(suits.GetRandomPrototype(3, false), nullptr);
    // The neutral prototypes have their own lists by level. A level without entries gives null,
    // and the prototypes of a culture do not count as neutral.
    EXPECT_EQ(m_Cultures.GetRandomNeutralPrototype(0), nullptr);
    EXPECT_NE(m_Cultures.GetRandomNeutralPrototype(2), nullptr);
    EXPECT_TRUE(m_Cultures.IsNeutralPrototype(simTestPrototype("proto_f")));
    EXPECT_FALSE(m_Cultures.IsNeutralPrototype(simTestPrototype("proto_a")));
}

// The cultures' formulas get their native twins at load: the attraction update of a house runs the scripts, and
// while the code-pure switch is set each culture's ComputeCulture_ twin, the citizen satisfaction and the rate.
TEST_F(simCultureManagerTest, TheFormulasRunTheirNativeTwinsWhileTheCodePureSwitchIsSet)
{
    vhKeptHooks kept;
    simCultureFormulaHooks& formulas = simGetCultureFormulaHooks();
    // Every need of culture c demanded at 10 c and supplied at nothing: each twin gives 100 - 10 c.
    formulas.m_GetDemand = [](int32_t culture, int32_t) { return 10.0f * float(culture); };
    // The hook's rate of 3 differs from the script's 4, so the result tells which of the two ran.
    formulas.m_GetImmigrationRate = [] { return 3.0f; };
    ASSERT_TRUE(Scripts(kRateFour));
    ASSERT_TRUE(Load(simSampleCultures()));
    simFakeBuilding& house = m_Town.AddHouse(0);
    float values[6] = {};
    ComputeAttraction(values, house.Entity());
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_EQ(values[c], 0.0f) << "no script named: " << c;
    EXPECT_EQ(m_Cultures.infos[3]->rateFunction.CallF32(3), 4.0f) << "the script";

    genScriptFunction::SetCodePure(true);
    ComputeAttraction(values, house.Entity());
    for (int32_t c = 0; c < 6; ++c)
    {
        SCOPED_TRACE(c);
        // No culture names a script for this function, yet it counts as bound because its native
        // twin was attached at load.
        EXPECT_TRUE(m_Cultures.infos[size_t(c)]->cultureFunction.IsBound());
        EXPECT_FLOAT_EQ(values[c], 100.0f - 10.0f * float(c));
    }
    EXPECT_EQ(m_Cultures.infos[3]->rateFunction.CallF32(3), 3.0f) << "the twin reads the general rate";
    // The citizen satisfaction of no citizen (culture -1, demand -10): clamped to the maximum.
    EXPECT_EQ(m_Cultures.infos[0]->satisfactionFunction.CallF32(), 100.0f);
    // The switch is shared by the whole process. Left set, it would make later tests run the twins
    // instead of their scripts.
    genScriptFunction::SetCodePure(false);
}

} // namespace
