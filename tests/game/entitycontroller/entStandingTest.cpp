// Tests of the houses: availability, candidates, levels, culture changes, conflicts and the records of every
// version.
#include "entStanding.h"
#include "cSimParameters.h"
#include "entBuildingColorLink.h"
#include "entConstruction.h"
#include "entConstructionManager.h"
#include "entTestSupport.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "sgNode.h"
#include "simBuildingColorHooks.h"
#include "simCitizenHooks.h"
#include "vhTestPath.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// The stream iterators read until the end of the stream, so a file that cannot be opened gives an
// empty vector and no error of its own; the load that follows in the caller is what has to notice
// it.
std::vector<uint8_t> ReadFixture(const std::string& name)
{
    // Binary mode keeps the bytes as stored; in text mode Windows would alter line ends and could
    // stop at a control character inside a record.
    std::ifstream file(std::filesystem::path(VH_FIXTURES_DIR) / "entity" / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The citizens of the tests: each a number standing for a citizen, with its culture, satisfaction, job and home.
struct Citizens
{
    struct Record
    {
        int32_t m_Culture = 0;
        float m_Satisfaction = 50.0f;
        bool m_Job = false;
        entStanding* m_Home = nullptr;
    };
    // A citizen's handle is its position here plus one, so records are appended and not erased
    // during a test; removing one would make the later handles name other citizens.
    static inline std::vector<Record> s_Records;
    static inline float s_Strength[6] = {1, 1, 1, 1, 1, 1};
    // Culture a accepts culture b (by default every culture accepts itself only).
    static inline bool s_Accepts[6][6] = {};
    static inline float s_Relation[6][6] = {};
    static inline bool s_Lists = true;

    // Returns the new size of the list cast to a pointer. The first citizen is 1 and not null, and
    // the third is 3, which Of turns back into s_Records[2]. The pointer is a plain number and
    // must not be dereferenced, so code under test can reach a citizen through the hooks alone.
    static simCitoyen* Make(int32_t culture, float satisfaction = 50.0f, bool job = false)
    {
        s_Records.push_back({culture, satisfaction, job, nullptr});
        return reinterpret_cast<simCitoyen*>(s_Records.size());
    }
    // Takes handles given by Make. A null one would wrap to the largest index, as there is no
    // check. The reference lasts until the list has to grow, so it should be used at once and not
    // held across many calls of Make.
    static Record& Of(const simCitoyen* citizen) { return s_Records[reinterpret_cast<size_t>(citizen) - 1]; }

    // Puts the shared tables back to their defaults and fills the hooks. The tables are static and
    // outlive a test, so without this a strength or an acceptance set by one test would still hold
    // in the next. The hooks are lambdas without captures, which is why their data has to be
    // static.
    static void Install()
    {
        s_Records.clear();
        // Up to 64 citizens the list does not move in memory; a test that makes more still works,
        // because the handles are indexes and not addresses.
        s_Records.reserve(64);
        for (int a = 0; a < 6; ++a)
        {
            s_Strength[a] = 1.0f;
            for (int b = 0; b < 6; ++b)
            {
                s_Accepts[a][b] = a == b;
                s_Relation[a][b] = 0.0f;
            }
        }
        s_Lists = true;
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_GetCitizenCulture = [](const simCitoyen* c) { return Of(c).m_Culture; };
        sim.m_GetCitizenSatisfaction = [](const simCitoyen* c) { return Of(c).m_Satisfaction; };
        // The house plays no part in the answer: a citizen rates each house with its own stored
        // satisfaction, so a test sets the rating when it makes the citizen.
        sim.m_EvaluateHouse = [](simCitoyen* c, entStanding*) { return Of(c).m_Satisfaction; };
        sim.m_HasJob = [](const simCitoyen* c) { return Of(c).m_Job; };
        sim.m_GetCitizenHome = [](const simCitoyen* c) { return Of(c).m_Home; };
        sim.m_SetCitizenHome = [](simCitoyen* c, entStanding* home) { Of(c).m_Home = home; };
        // Cultures index the tables directly, here and in the two hooks below, so they must lie
        // from 0 to 5; the -1 of a house without culture must not arrive here.
        sim.m_GetCultureStrength = [](int32_t culture) { return s_Strength[culture]; };
        sim.m_CultureAccepts = [](int32_t a, int32_t b) { return s_Accepts[a][b]; };
        sim.m_GetCultureRelation = [](int32_t a, int32_t b) { return s_Relation[a][b]; };
        // One answer for every activity and culture; a test switches it with s_Lists.
        sim.m_ActivityListsCulture = [](const proPrototype*, int32_t) { return s_Lists; };
    }
};

} // namespace

class entStandingTest : public entWorldTest
{
protected:
    // The base class goes first, then the citizen hooks. Eight places is the capacity the tests
    // count on; those that need another one change "house2" and leave "house" alone.
    void SetUp() override
    {
        entWorldTest::SetUp();
        Citizens::Install();
        Prototype("house")->m_MaxCitoyen = 8;
    }
    // The cast is unchecked and holds because the entity is asked for with the class
    // entCLASS_STANDING.
    entStanding* MakeHouse(const char* prototype = "house")
    {
        return static_cast<entStanding*>(Make(entCLASS_STANDING, prototype));
    }

    // GoogleTest builds a new fixture object for each test, so this object and the site manager
    // below are made anew each time.
    cSimParameters m_Parameters;
    entConstructionManager m_Sites;
};

TEST_F(entStandingTest, AHouseOfEightStaysAvailableAtSevenAndIsFullAtEightForAnyFactor)
{
    for (float factor : {1.0f, 50.0f, 100.0f})
    {
        SCOPED_TRACE(factor);
        m_Parameters.SetFloat("SIM/AvailableFactorStanding", factor);
        entStanding* house = MakeHouse();
        // The second argument says that the occupant comes from a load. Such arrivals leave the
        // house without a culture, which puts it on the path where the factor is consulted.
        for (int i = 0; i < 7; ++i)
            house->AddOccupant(Citizens::Make(0), true);
        EXPECT_TRUE(house->ComputeAvailable(1));
        house->AddOccupant(Citizens::Make(0), true);
        EXPECT_FALSE(house->ComputeAvailable(1));
        // ComputeAvailable works the answer out, while IsAvailable reads the one kept from the
        // last computation; both are checked because they can differ, as a burning house shows.
        EXPECT_FALSE(house->IsAvailable());
    }
}

// A house of two or more occupants and of no culture takes a newcomer by its availability factor: the test
// follows the parameter as it is written, by path or on its member, at each call.
TEST_F(entStandingTest, TheAvailabilityFollowsItsFactorAtEachChangeOfTheParameter)
{
    entStanding* house = MakeHouse();
    house->AddOccupant(Citizens::Make(0), true);
    house->AddOccupant(Citizens::Make(0), true);
    // Zero comes back after 1, so an answer or a factor kept from an earlier call would fail the
    // third step: the expected answers are no, yes, no, yes.
    for (float factor : {0.0f, 1.0f, 0.0f, 100.0f})
    {
        SCOPED_TRACE(factor);
        m_Parameters.SetFloat("SIM/AvailableFactorStanding", factor);
        EXPECT_EQ(house->ComputeAvailable(1), factor > 0.0f);
        EXPECT_EQ(house->IsAvailable(), factor > 0.0f);
    }
    // Written straight to the member, with no call that could announce the change; the house has
    // to read the parameter when it is asked.
    m_Parameters.m_AvailableFactorStanding = 5;
    EXPECT_TRUE(house->ComputeAvailable(1));
    // The factor is still 5 here, so the refusal can come from the activity's list alone.
    Citizens::s_Lists = false;
    EXPECT_FALSE(house->ComputeAvailable(1)) << "an activity that does not list the culture takes no factor";
}

// A house never takes a citizen beyond its places, running or loading; the refused citizen has no home there.
TEST_F(entStandingTest, AFullHouseRefusesAnotherOccupantRunningOrLoading)
{
    for (bool loading : {false, true})
    {
        SCOPED_TRACE(loading);
        entStanding* house = MakeHouse();
        for (int i = 0; i < 8; ++i)
            house->AddOccupant(Citizens::Make(0), loading);
        simCitoyen* late = Citizens::Make(0);
        // Without this the home would be null from the start, and the last check would pass even
        // if the refusal did not clear it.
        Citizens::Of(late).m_Home = house; // as a saved home names it
        house->AddOccupant(late, loading);
        EXPECT_EQ(house->GetOccupantCount(), 8u);
        EXPECT_EQ(Citizens::Of(late).m_Home, nullptr);
    }
}

// A house keeps its residents in the order of their identifiers, whatever the order they came in: a load links them
// again in the order of the citizen list, and the passes walk them by position.
TEST_F(entStandingTest, TheResidentsStandInTheOrderOfTheirIdentifiersHoweverTheyCame)
{
    // Static because the hook below cannot capture a local, and therefore emptied at the start of
    // the test.
    static std::vector<uint32_t> s_Guids;
    s_Guids.clear();
    // Uses the same handle-minus-one index as Of, so the two lists must grow together: every
    // citizen of this test has to be made through the helper below, which adds its identifier
    // first.
    entGetSimulationHooks().m_GetCitizenGuid = [](const simCitoyen* c) {
        return s_Guids[reinterpret_cast<size_t>(c) - 1];
    };
    const auto make = [](uint32_t guid) {
        s_Guids.push_back(guid);
        return Citizens::Make(0);
    };
    // One running arrival out of order, one load already in order and one load out of order. The
    // identifiers repeat from case to case, but each case has its own house and its own citizens.
    const struct
    {
        std::vector<uint32_t> m_Arrivals;
        bool m_Loading;
    } cases[] = {{{1030, 1010, 1020}, false}, {{1010, 1020, 1030}, true}, {{1020, 1030, 1010}, true}};
    for (const auto& c : cases)
    {
        entStanding* house = MakeHouse();
        for (uint32_t guid : c.m_Arrivals)
            house->AddOccupant(make(guid), c.m_Loading);
        std::vector<uint32_t> order;
        for (const simCitoyen* resident : house->GetOccupants())
            order.push_back(entGetSimulationHooks().m_GetCitizenGuid(resident));
        EXPECT_EQ(order, (std::vector<uint32_t>{1010, 1020, 1030}));
    }
    // The list behind this hook covers this test's citizens alone; left in place, the hook would
    // index it with the handles of other tests.
    entGetSimulationHooks().m_GetCitizenGuid = nullptr;
}

// The resident that a newcomer of a friendly culture evicts is the first, by decreasing satisfaction (equal ones in
// their order), that the newcomer outweighs: the search gives what that walk of a sorted copy gives, for houses of
// ties, of the newcomer's own culture, of cultures of other strengths, and with a satisfaction that is not a number.
TEST_F(entStandingTest, TheEvictedResidentIsTheFirstOutweighedInTheOrderOfSatisfaction)
{
    // The reference walk below repeats this factor as the literal 1.25f; the two have to change
    // together.
    m_Parameters.SetFloat("SIM/FactorExpulsion", 1.25f);
    // The doubled 20 and 50 make ties common, and 0 gives residents whom any newcomer with a
    // positive satisfaction outweighs if the cultures differ.
    const float levels[] = {10.0f, 20.0f, 20.0f, 35.0f, 50.0f, 50.0f, 80.0f, 0.0f};
    const float strengths[] = {0.5f, 1.0f, 2.0f};
    // A fixed seed and a small congruential generator give the same 300 houses on each run and
    // platform, so a failing round can be repeated from its traced number. The unsigned arithmetic
    // wraps by definition.
    uint32_t state = 12345u;
    auto next = [&state](uint32_t range) {
        state = state * 214013u + 2531011u;
        return (state >> 16 & 0x7FFFu) % range;
    };
    // The plain version of the search, used as the reference. A newcomer with satisfaction 30 and
    // strength 2 meets a resident with satisfaction 35 and strength 1: the bar is 1 / 2 * 1.25 *
    // 35 = 21.875, so that resident is outweighed. At equal strengths the bar would be 43.75 and
    // the resident stays.
    auto expected = [](entStanding* house, simCitoyen* newcomer, float satisfaction) -> simCitoyen* {
        entSimulationHooks& sim = entGetSimulationHooks();
        const int32_t culture = sim.m_GetCitizenCulture(newcomer);
        const float strength = sim.m_GetCultureStrength(culture);
        // Guards the division below; written as a negation, it also turns away a strength that is
        // not a number.
        if (!(strength > 0.0f))
            return nullptr;
        std::vector<simCitoyen*> sorted(house->GetOccupants().begin(), house->GetOccupants().end());
        // The sort must be stable: residents of equal satisfaction can have different cultures and
        // so different bars, and an order that changed between them could name another resident.
        std::stable_sort(sorted.begin(), sorted.end(), [&sim](const simCitoyen* a, const simCitoyen* b) {
            return sim.m_GetCitizenSatisfaction(a) > sim.m_GetCitizenSatisfaction(b);
        });
        for (simCitoyen* occupant : sorted)
        {
            const int32_t other = sim.m_GetCitizenCulture(occupant);
            // Residents of the newcomer's own culture are passed over however low their
            // satisfaction, and a satisfaction that just equals the bar evicts nobody.
            if (other != culture && satisfaction > sim.m_GetCultureStrength(other) / strength * 1.25f *
                                                       sim.m_GetCitizenSatisfaction(occupant))
                return occupant;
        }
        return nullptr;
    };
    uint32_t evicted = 0;
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE(round);
        for (float& strength : Citizens::s_Strength)
            strength = strengths[next(3)];
        entStanding* house = MakeHouse();
        // Gives 1 to 8 residents, so the house is not empty and no arrival is refused for want of
        // a place.
        const uint32_t count = 1 + next(8);
        for (uint32_t i = 0; i < count; ++i)
            house->AddOccupant(Citizens::Make(int32_t(next(6)), levels[next(8)]), true);
        simCitoyen* newcomer = Citizens::Make(int32_t(next(6)));
        // Ranges from 0 to 120. The scaling takes some newcomers above the highest resident level
        // of 80, while a 0 outweighs nobody.
        const float satisfaction = levels[next(8)] * 1.5f;
        simCitoyen* found = house->FindCitoyenToEjectFriendCulture(newcomer, satisfaction);
        EXPECT_EQ(found, expected(house, newcomer, satisfaction));
        evicted += found != nullptr ? 1u : 0u;
    }
    // Two searches that both found nobody would agree in each round; this makes sure that enough
    // rounds really end with an eviction.
    EXPECT_GT(evicted, 50u);
    // A satisfaction that is not a number: the sorted walk's answer still.
    entStanding* house = MakeHouse();
    house->AddOccupant(Citizens::Make(1, 30.0f), true);
    // Every comparison with this value is false, so this resident cannot be outweighed, and its
    // place in the order depends on how the comparisons are made. The strengths are still those of
    // the last round, read alike by both searches.
    house->AddOccupant(Citizens::Make(2, std::numeric_limits<float>::quiet_NaN()), true);
    house->AddOccupant(Citizens::Make(3, 10.0f), true);
    simCitoyen* newcomer = Citizens::Make(0);
    EXPECT_EQ(house->FindCitoyenToEjectFriendCulture(newcomer, 60.0f), expected(house, newcomer, 60.0f));
}

TEST_F(entStandingTest, AHouseWithoutPlacesIsNeverAvailableAndABurningOneKeepsItsAnswer)
{
    Prototype("house2")->m_MaxCitoyen = 0;
    entStanding* empty = MakeHouse("house2");
    EXPECT_FALSE(empty->ComputeAvailable(0));
    entStanding* house = MakeHouse();
    // Leaves a yes as the kept answer before the fire starts; the last check of the test relies on
    // it.
    EXPECT_TRUE(house->ComputeAvailable(0));
    static int s_Emitter = 0;
    entGetInterfaceHooks().m_TakeFireEmitter = [](entBase*, float) -> void* { return &s_Emitter; };
    house->StartFire();
    house->AddOccupant(Citizens::Make(0), true);
    // While the house burns, the computation answers no but does not store it, so IsAvailable
    // still gives the yes from before the fire.
    EXPECT_FALSE(house->ComputeAvailable(0));
    EXPECT_TRUE(house->IsAvailable());
}

TEST_F(entStandingTest, OccupantCountsGiveTheirLevelsAndARepeatedCountStartsNoSite)
{
    entStanding* house = MakeHouse();
    // Expected level for 1 to 5 occupants in a house of eight places: one gives 0, two and three
    // give 1, four and five give 2.
    const uint32_t levels[] = {0, 1, 1, 2, 2};
    // No occupant count here gives variant 9, so even level 0 for the first occupant is a change
    // and starts a site.
    house->SetVariant(9);
    entConstruction* previous = nullptr;
    for (uint32_t n = 1; n <= 5; ++n)
    {
        SCOPED_TRACE(n);
        house->AddOccupant(Citizens::Make(0), true);
        house->UpdateLevel();
        EXPECT_EQ(house->GetVariant(), levels[n - 1]);
        // The test for n == 1 must come first, as levels[n - 2] would lie before the array.
        // Changes are expected at 1, 2 and 4 occupants; at 3 and 5 the house must keep the very
        // same site object.
        const bool changed = n == 1 || levels[n - 1] != levels[n - 2];
        EXPECT_EQ(house->GetConstruction() != previous, changed);
        ASSERT_NE(house->GetConstruction(), nullptr);
        EXPECT_EQ(house->GetConstruction()->GetKind(), entConstruction::KIND_LEVEL_CHANGE);
        previous = house->GetConstruction();
        // Runs the manager with no time elapsed, so the site is still there for the next
        // comparison.
        m_Sites.Process(0.0f);
    }
}

TEST_F(entStandingTest, AnEmptyHouseAcceptsAnyCultureThatPassesItsMinimumAndAStrengthOfZeroRefuses)
{
    entStanding* house = MakeHouse();
    // The citizen's own satisfaction is 50, so the 70 checked below can only come from this value
    // kept by the house.
    house->SetCultureSatisfaction(4, 70.0f);
    float satisfaction = 0.0f;
    entStanding::Decision decision;
    EXPECT_TRUE(house->IsAGoodCandidate(Citizens::Make(4), satisfaction, decision));
    EXPECT_TRUE(decision.m_Accepted);
    EXPECT_FLOAT_EQ(satisfaction, 70.0f);
    // The minimum of 80 is above the house's 70, so the same kind of candidate is now refused. The
    // hook is emptied again afterwards, or it would weigh on the candidates that follow.
    entGetSimulationHooks().m_GetCultureMinSatisfaction = [](int32_t) { return 80.0f; };
    EXPECT_FALSE(house->IsAGoodCandidate(Citizens::Make(4), satisfaction, decision));
    entGetSimulationHooks().m_GetCultureMinSatisfaction = nullptr;

    // An occupied house of culture 0: a newcomer of a culture without strength cannot be weighed.
    house->AddOccupant(Citizens::Make(0), true);
    house->SetCulture(0, false);
    // Strength is a divisor when a newcomer is weighed, so zero has to refuse outright, even with
    // a satisfaction of 99.
    Citizens::s_Strength[2] = 0.0f;
    EXPECT_FALSE(house->IsAGoodCandidate(Citizens::Make(2, 99.0f), satisfaction, decision));
    EXPECT_FALSE(decision.m_Accepted);
    // An accepted culture with a free place moves in.
    Citizens::s_Accepts[0][1] = true;
    simCitoyen* friendly = Citizens::Make(1);
    Citizens::Of(friendly).m_Home = MakeHouse();
    EXPECT_TRUE(house->IsAGoodCandidate(friendly, satisfaction, decision));
    EXPECT_TRUE(decision.m_Accepted);
    EXPECT_FALSE(decision.m_Attack);
}

TEST_F(entStandingTest, AHostileArrivalWithATieLeavesTheHouseToTheNewcomersCulture)
{
    Prototype("house")->m_MaxCitoyen = 8;
    entStanding* house = MakeHouse();
    // Culture 3 and the two resident cultures accept each other, whereas 0 and 1 keep the default
    // and do not.
    Citizens::s_Accepts[3][0] = Citizens::s_Accepts[3][1] = true;
    Citizens::s_Accepts[0][3] = Citizens::s_Accepts[1][3] = true;
    house->AddOccupant(Citizens::Make(0), true);
    house->AddOccupant(Citizens::Make(1), true);
    house->SetCulture(0, false);
    // Acceptance and relation are separate tables: 3 and 0 accept each other and still stand at
    // -1.
    Citizens::s_Relation[3][0] = Citizens::s_Relation[0][3] = -1.0f;
    simCitoyen* newcomer = Citizens::Make(3);
    // A running arrival, unlike the two loaded residents, so it can change the culture of the
    // house.
    house->AddOccupant(newcomer, false);
    // One of each culture: no culture has the most, so the newcomer's takes the house.
    EXPECT_EQ(house->GetCulture(), 3);
    EXPECT_EQ(house->GetOccupantCount(), 3u);
}

TEST_F(entStandingTest, AConflictAtTheGunfightThresholdRisesAboveItWithoutAMediaHelicopter)
{
    // The scale runs downwards: the lower the value, the higher the level. Above 60 the level is
    // 0, 50 gives 1, 15 gives 3, and 10 or less gives 4.
    m_Parameters.SetFloat("Conflict/ConflictBorneMin", 0.0f);
    m_Parameters.SetFloat("Conflict/ConflictBorneMax", 100.0f);
    m_Parameters.SetFloat("Conflict/ConflictStartValue", 80.0f);
    m_Parameters.SetFloat("Conflict/ConflictThresholdHarassment", 60.0f);
    m_Parameters.SetFloat("Conflict/ConflictThresholdFight", 40.0f);
    m_Parameters.SetFloat("Conflict/ConflictThresholdGunFight", 20.0f);
    m_Parameters.SetFloat("Conflict/ConflictThresholdFire", 10.0f);
    entStanding* house = MakeHouse();
    EXPECT_EQ(house->SetConflictValue(50.0f, false), 1u);
    EXPECT_EQ(house->SetConflictValue(20.0f, false), 2u);
    // 20 is exactly the gunfight threshold; with no helicopter overhead the value is lifted to one
    // above it, 21, and the level stays at 2.
    EXPECT_FLOAT_EQ(house->GetConflictValue(), 21.0f);
    // Even a value below the lower bound is held at level 2 as long as no helicopter is there.
    EXPECT_EQ(house->SetConflictValue(-5.0f, false), 2u);
    entGetSimulationHooks().m_HasMediaHelicoOver = [](const entBase*) { return true; };
    EXPECT_EQ(house->SetConflictValue(15.0f, false), 3u);
    // With the helicopter the value is no longer lifted; -5 is limited to the lower bound of 0,
    // which is under the fire threshold.
    EXPECT_EQ(house->SetConflictValue(-5.0f, false), 4u);
    EXPECT_FLOAT_EQ(house->GetConflictValue(), 0.0f);
    EXPECT_EQ(entStanding::GetConflictLevel(61.0f), 0u);
}

TEST_F(entStandingTest, ALowLifePreferenceLeavesNoPreferencePeriod)
{
    m_Parameters.SetFloat("SIM/TimeOnYear", 100.0f);
    m_Parameters.SetFloat("SIM/StandingPreferencePeriodAfterConstruction", 2.0f);
    // Culture 1 gets 2 periods of 100, hence 200 from a clock at zero. Culture 3, the one
    // published as LowLife, gets 0 just like the -1 of no preference.
    const struct
    {
        float m_Answer;
        int64_t m_Time;
    } rows[] = {{3.0f, 0}, {-1.0f, 0}, {1.0f, 200}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Answer);
        static float s_Answer = 0.0f;
        s_Answer = row.m_Answer;
        entGetSimulationHooks().m_GetPreferredCultureForNewBuilding = [](entBase*) { return s_Answer; };
        entStanding* house = MakeHouse();
        house->ApplyCustomGraphic();
        EXPECT_EQ(house->GetPreferenceTime(), row.m_Time);
    }
}

// The building colouring's vacancy view reads an empty house's reservation: its culture preference period.
TEST_F(entStandingTest, AnEmptyHousesReservationIsItsPreferredCultureUntilThePeriodEnds)
{
    m_Parameters.SetFloat("SIM/TimeOnYear", 100.0f);
    m_Parameters.SetFloat("SIM/StandingPreferencePeriodAfterConstruction", 2.0f);
    entBuildingColorLink::Fill();
    // A reference to the hook itself and not a copy, so the last check sees it emptied.
    auto& reservation = simGetBuildingColorHooks().m_GetReservation;
    static float s_Answer = 0.0f;
    entGetSimulationHooks().m_GetPreferredCultureForNewBuilding = [](entBase*) { return s_Answer; };
    s_Answer = 1.0f;
    entStanding* reserved = MakeHouse();
    reserved->ApplyCustomGraphic();
    // The answer is read when the custom graphic is applied, so changing it here affects the
    // second house and not the first.
    s_Answer = -1.0f;
    entStanding* free = MakeHouse();
    free->ApplyCustomGraphic();
    int32_t culture = -1;
    int64_t end = 0;
    ASSERT_TRUE(reservation(reserved, culture, end));
    EXPECT_EQ(culture, 1);
    EXPECT_EQ(end, 200);
    EXPECT_FALSE(reservation(free, culture, end)) << "no preferred culture";
    EXPECT_FALSE(reservation(Make(entCLASS_BUILDING, "house"), culture, end)) << "not a house";
    EXPECT_FALSE(reservation(nullptr, culture, end));
    // A house with a culture of its own is no longer reserved.
    reserved->SetCulture(2, false);
    EXPECT_FALSE(reservation(reserved, culture, end));
    entBuildingColorLink::Empty();
    EXPECT_FALSE(reservation.IsFilled());
}

TEST_F(entStandingTest, EveryHouseRecordVersionReadsItsFieldsKeepsSixCulturesAndTwelveHistoryValues)
{
    // Differs from the 42.5 stored in the newer records, so the checks can tell a value that was
    // read from one that was defaulted.
    m_Parameters.SetFloat("Conflict/ConflictStartValue", 55.0f);
    // Culture and satisfactions are expected from version 1, the preference from 2 and the
    // conflict value from 3; older records must leave the defaults named in the checks.
    for (uint32_t version = 0; version <= 4; ++version)
    {
        SCOPED_TRACE(version);
        ASSERT_TRUE(LoadBlock(ReadFixture("standing_v" + std::to_string(version) + ".bin")));
        ASSERT_EQ(m_Manager.GetCount(), 1u);
        const entStanding* h = static_cast<const entStanding*>(m_Manager.GetEntity(0));
        ASSERT_EQ(h->GetClassID(), entCLASS_STANDING);
        EXPECT_EQ(h->GetHouseLevel(), 1u);
        EXPECT_EQ(h->GetFirstStamp(), 111u);
        EXPECT_EQ(h->GetSecondStamp(), 222u);
        // The second history copy of fourteen values: the first twelve kept, 250 out of range read as 0.
        EXPECT_EQ(h->GetHistory()[0], 50u);
        EXPECT_EQ(h->GetHistory()[1], 0u);
        EXPECT_EQ(h->GetHistory()[11], 12u);
        EXPECT_EQ(h->GetHistoryCount(), 11u);
        EXPECT_EQ(h->GetHistoryCursor(), 3);
        EXPECT_EQ(h->GetCulture(), version >= 1 ? 2 : -1);
        EXPECT_FLOAT_EQ(h->GetCultureSatisfaction(5), version >= 1 ? 15.0f : 0.0f);
        EXPECT_EQ(h->GetPreferenceTime(), version >= 2 ? 3600 : 0);
        EXPECT_EQ(h->GetPreferredCulture(), version >= 2 ? 2 : -1);
        EXPECT_FLOAT_EQ(h->GetConflictValue(), version >= 3 ? 42.5f : 55.0f);
        EXPECT_EQ(h->GetStoredConflictLevel(), entStanding::GetConflictLevel(h->GetConflictValue()));
        EXPECT_EQ(h->GetEvolutionTarget(), nullptr);
        EXPECT_EQ(CountReports("Invalid tag"), 0u);
        // The save is compared with a second save and not with the fixture, which holds fourteen
        // history values of which the house keeps twelve. What is written must load and come out
        // again byte for byte.
        const std::vector<uint8_t> saved = SaveBlock();
        ASSERT_TRUE(LoadBlock(saved));
        EXPECT_EQ(SaveBlock(), saved);
    }
}

TEST_F(entStandingTest, AnEvolutionTargetIsSavedByName)
{
    entStanding* house = MakeHouse();
    house->SetEvolutionTarget(Prototype("house3"));
    ASSERT_TRUE(LoadBlock(SaveBlock()));
    // The house is fetched again after the load instead of using the old pointer, and the target
    // must be the same prototype object that the name finds.
    EXPECT_EQ(static_cast<const entStanding*>(m_Manager.GetEntity(0))->GetEvolutionTarget(), Prototype("house3"));
}

TEST_F(entStandingTest, AHouseAndABuildingPublishTheirPropertySetsOverTheEntitysOne)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    entStanding* house = MakeHouse();
    // Index 4 must come out under Fringe and, further down, Bobos must write index 5: this ties
    // the order of the paths to the culture numbers.
    house->SetCultureSatisfaction(4, 12.5f);
    // Values are compared as text, so the printed form counts as well: a zero float is "0". The
    // last two rows are properties that a plain building has too.
    const struct
    {
        const char* m_Path;
        const char* m_Type;
        std::string m_Value;
    } rows[] = {
        {"Standing/Available", "qkBool", "0"},
        {"Standing/Satisfaction", "f32", "0"},
        {"Standing/CurrentLevel", "u32", "0"},
        {"Standing/Suits", "f32", "0"},
        {"Standing/Preppy", "f32", "0"},
        {"Standing/AllAm", "f32", "0"},
        {"Standing/LowLife", "f32", "0"},
        {"Standing/Fringe", "f32", "12.5"},
        {"Standing/Bobos", "f32", "0"},
        {"CulturePreference/Time", "s64", "0"},
        {"CulturePreference/Prefered", "s32", "-1"},
        {"User/Pickeable", "qkBool", "1"},
        {"Sim/PDV", "f32", "100"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Path);
        qpVariable* variable = house->FindVariable(row.m_Path);
        ASSERT_NE(variable, nullptr);
        EXPECT_STREQ(variable->GetTypeName(), row.m_Type);
        qkString text;
        ASSERT_TRUE(variable->ToString(text));
        EXPECT_EQ(std::string(text.c_str()), row.m_Value);
    }
    // Written through the properties, the values reach the house.
    ASSERT_TRUE(house->FindVariable("Standing/Bobos")->FromString(qkString("7.25")));
    EXPECT_FLOAT_EQ(house->GetCultureSatisfaction(5), 7.25f);
    ASSERT_TRUE(house->FindVariable("Standing/CurrentLevel")->FromString(qkString("2")));
    EXPECT_EQ(house->GetHouseLevel(), 2u);
    ASSERT_TRUE(house->FindVariable("User/Pickeable")->FromString(qkString("0")));
    EXPECT_FALSE(house->IsPickeable());
    // A plain building has the building's property but not the house's.
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    EXPECT_NE(villa->FindVariable("User/Pickeable"), nullptr);
    EXPECT_EQ(villa->FindVariable("Standing/Available"), nullptr);
    EXPECT_NE(villa->FindVariable("Sim/PDV"), nullptr);
    // Each class's set is its own, built once.
    EXPECT_EQ(entStanding::GetPropertyTable(), entStanding::GetPropertyTable());
    // The two tables may be of different types, so their addresses are compared as untyped
    // pointers.
    EXPECT_NE(static_cast<void*>(entStanding::GetPropertyTable()), static_cast<void*>(entBuilding::GetPropertyTable()));
    qpPropertyManager::Stop();
}

TEST_F(entStandingTest, AHouseIsDestroyedAtEveryLevelAndItsHitPointsLeaveItsStateAlone)
{
    entStanding* house = MakeHouse();
    // A graphic with a part takes the states.
    sgNode* part = qkNEW(sgNode::s_MemCategory, sgNode);
    ASSERT_TRUE(part->SetFather(house->GetGraphic()));
    // 2, 6, 10 and 30 are destroyed states: each leaves 2 when divided by 4. 34 does too but is
    // expected to be intact, so the rule has an upper limit between 30 and 34 and a bare remainder
    // test would fail.
    const struct
    {
        uint32_t m_State;
        bool m_Destroyed;
    } rows[] = {{0, false}, {1, false}, {2, true},  {4, false}, {6, true},
                {9, false}, {10, true}, {30, true}, {34, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_State);
        ASSERT_TRUE(house->SetState(row.m_State, true));
        EXPECT_EQ(house->IsDestroyed(), row.m_Destroyed);
    }
    // Restored hit points give another building its intact state; a house keeps its level's.
    ASSERT_TRUE(house->SetState(5, true));
    house->RestoreHitPoints();
    EXPECT_EQ(house->GetCurrentState(), 5u);
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    sgNode* villaPart = qkNEW(sgNode::s_MemCategory, sgNode);
    ASSERT_TRUE(villaPart->SetFather(villa->GetGraphic()));
    ASSERT_TRUE(villa->SetState(1, true));
    villa->RestoreHitPoints();
    EXPECT_EQ(villa->GetCurrentState(), 0u);
}

// The information display's six labels over a house answer the kinds 7, 8, 6, 5, 0 and 1 after the entity's own
// icons; hiding the shortages removes them and re-stacks the house's labels.
TEST_F(entStandingTest, TheHouseLabelsAnswerTheirKindsAndGoWithTheShortages)
{
    static std::vector<void*> s_Removed;
    static int s_Placed = 0;
    s_Removed.clear();
    s_Placed = 0;
    entInterfaceHooks& ui = entGetInterfaceHooks();
    // Records each removed handle and counts the placements, so the test can follow the labels
    // without an interface.
    ui.m_RemoveLabel3D = [](void* label) { s_Removed.push_back(label); };
    ui.m_PlaceLabels = [](entBase*) { ++s_Placed; };
    entStanding* house = MakeHouse();
    // Six distinct addresses serve as label handles; the numbers in them are not used.
    int labels[6] = {};
    for (uint32_t slot = 0; slot < 6; ++slot)
        house->SetHouseLabel(slot, &labels[slot]);
    house->SetHouseLabel(6, &labels[0]); // beyond the slots: ignored
    const int32_t kinds[6] = {7, 8, 6, 5, 0, 1};
    for (uint32_t slot = 0; slot < 6; ++slot)
        EXPECT_EQ(house->GetShortageIcon(kinds[slot]), &labels[slot]) << kinds[slot];
    // All six slots are full at this point, so a null here means that the kind has no house label.
    EXPECT_EQ(house->GetShortageIcon(2), nullptr);
    EXPECT_EQ(house->GetShortageIcon(4), nullptr) << "no worker icon";
    // Setting the labels may have placed them already; from here on only placements after the
    // shortages are hidden count.
    s_Placed = 0;
    house->HideShortages();
    EXPECT_EQ(s_Removed.size(), 6u);
    EXPECT_GE(s_Placed, 1);
    // The slot must be emptied as well, or the house would go on handing out a label that has been
    // removed.
    EXPECT_EQ(house->GetShortageIcon(7), nullptr);
}

// The single occupant of a one-place house that takes its own culture again leaves, and a bookmarked citizen's
// history keeps the culture change.
TEST_F(entStandingTest, TheOccupantThatLeavesAOnePlaceHouseOnACultureChangeIsRecordedInItsHistory)
{
    static std::vector<std::pair<simCitoyen*, float>> s_History;
    s_History.clear();
    // Kind 0 carries the culture as a float in its first value; entries of other kinds are left
    // out so that the count below stays exact.
    simGetCitizenHooks().m_RecordHistory = [](simCitoyen* citizen, int32_t kind, float x, float) {
        if (kind == 0)
            s_History.emplace_back(citizen, x);
    };
    Prototype("house2")->m_MaxCitoyen = 1;
    entStanding* house = MakeHouse("house2");
    simCitoyen* occupant = Citizens::Make(2);
    house->SetCulture(2, false);
    house->AddOccupant(occupant, true);
    // The same culture again is not skipped as no change: it empties the one-place house and
    // writes exactly one history entry, with the value 2.
    house->SetCulture(2, false);
    EXPECT_EQ(house->GetOccupantCount(), 0u);
    ASSERT_EQ(s_History.size(), 1u);
    EXPECT_EQ(s_History[0].first, occupant);
    EXPECT_EQ(s_History[0].second, 2.0f);
    simGetCitizenHooks().m_RecordHistory = nullptr;
}
