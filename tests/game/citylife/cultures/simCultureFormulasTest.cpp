// Tests of the native culture formulas: need satisfactions from the layers and demands, the residence minimum,
// the lowest need, attractiveness with its cap, the debug variant and the preferred culture of a new building.
#include "simCultureFormulas.h"
#include "qkINI.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// The demands and supplies of one evaluation, by need (the supplies as layer values times the factor 100).
struct Setting
{
    // Demands are indexed by need and layers by layer id; the two numberings differ. The cap of 10
    // is high enough not to bite in tests that don't set it, once the term it multiplies is at
    // least 10.
    float m_Demand[simNEED_COUNT] = {};
    float m_Layer[7] = {};
    float m_Job = 0.0f;
    float m_Relation = 0.0f;
    float m_Cap = 10.0f;
};
// The hooks read this at each call, so a changed demand, job, relation or cap counts at the next
// evaluation. It outlives a test, so SetUp resets it.
Setting s_Setting;

// Feeds the formulas from two sides: demands, job, relation and cap go through the hooks straight
// from the setting, while layer values reach the formulas through the map and need Apply first.
class simCultureFormulasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Setting = Setting();
        simTerritoryHooks& territory = simGetTerritoryHooks();
        // Two by two cells of size 1: x = 0.5 falls in cell 0 and x = 1.5 in cell 1, which the
        // memo test uses to get two different terms.
        territory.m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = 2;
            y = 2;
            size = 1.0f;
            return true;
        };
        simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
        // Ignores the culture, so all cultures share their demands unless a test replaces this
        // hook.
        hooks.m_GetDemand = [](int32_t, int32_t need) { return s_Setting.m_Demand[need]; };
        // A layer value of 0.3 becomes a supply of 30.
        hooks.m_GetLayerFactor = [] { return 100.0f; };
        hooks.m_GetJobAvailability = [](int32_t) { return s_Setting.m_Job; };
        hooks.m_GetRelationTerm = [](int32_t) { return s_Setting.m_Relation; };
        hooks.m_GetCapFactor = [] { return s_Setting.m_Cap; };
        // Builds one section for each layer id from 0 to 6, such as "[L0]", "ID=0", "SizeCell=1",
        // so that GetLayer finds the seven layers that Apply writes.
        std::string text;
        for (int32_t id = 0; id <= 6; ++id)
            text += "[L" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\nSizeCell=1\n";
        qkINI ini;
        ini.Parse(qkString(text.c_str()), true);
        m_Maps.LoadMaps(ini, "test");
        // This point lies in cell (0, 0), the cell Apply writes. A test that moves it reads cells
        // Apply does not touch.
        m_Maps.SetQueryPoint(0.5f, 0.5f);
    }
    // Puts the layer values of the setting into the cell of the query point.
    void Apply()
    {
        // All seven layers are written, zeros included, so nothing from an earlier case stays in
        // the cell.
        for (int32_t id = 0; id <= 6; ++id)
            m_Maps.GetLayer(id)->SetValueAtCell(0, 0, s_Setting.m_Layer[id]);
    }
    // Every need satisfied (supply 1 and no demand) but those changed afterwards.
    static void AllAt100()
    {
        // This is a supply of 50, so a need drops below 100 only when its demand exceeds 50. The
        // map changes only at the next Apply.
        for (float& layer : s_Setting.m_Layer)
            layer = 0.5f;
        s_Setting.m_Job = 50.0f;
    }

    simTerritoryHooks& m_Territory = simGetTerritoryHooks();
    simCultureFormulaHooks& m_Table = simGetCultureFormulaHooks();
    vhKeptHooks m_Hooks;
    simMapManagerModule m_Maps{nullptr};
};

// A need is its supply plus 100 minus its demand, clamped to 0 to 100, where a supply as small as
// 0.5 counts as 0.
TEST_F(simCultureFormulasTest, ANeedIsItsSupplyAboveOneAndWhatTheDemandLeaves)
{
    // Education: 0.1 x 100 = 10, plus 100 - 95 = 5, gives 15. Safety with 50 + 80 = 130 is cut to
    // 100, and health with a demand of 150 comes to -50 and is raised to 0.
    const struct
    {
        const char* m_Name;
        int32_t m_Need;
        int32_t m_Layer;
        float m_Value;
        float m_Demand;
        float m_Expected;
    } cases[] = {
        {"supply 0.5 counts as none", simNEED_SAFETY, 1, 0.005f, 30.0f, 70.0f},
        {"supply 50 and demand 20: clamped", simNEED_SAFETY, 1, 0.5f, 20.0f, 100.0f},
        {"education reads layer 3", simNEED_EDUCATION, 3, 0.1f, 95.0f, 15.0f},
        {"procurement reads layer 6", simNEED_PROCUREMENT, 6, 0.2f, 100.0f, 20.0f},
        {"health reads layer 5", simNEED_HEALTH, 5, 0.3f, 90.0f, 40.0f},
        {"entertainment reads layer 4", simNEED_ENTERTAINMENT, 4, 0.25f, 80.0f, 45.0f},
        {"land reads layer 0", simNEED_LAND, 0, 0.4f, 100.0f, 40.0f},
        {"a demand above 100 floors at 0", simNEED_HEALTH, 5, 0.0f, 150.0f, 0.0f},
        {"another layer counts for nothing", simNEED_HEALTH, 1, 0.9f, 50.0f, 50.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Setting = Setting();
        s_Setting.m_Layer[c.m_Layer] = c.m_Value;
        s_Setting.m_Demand[c.m_Need] = c.m_Demand;
        Apply();
        EXPECT_NEAR(ComputeNeedSatisfaction(2, c.m_Need), c.m_Expected, 0.01f);
        // The demand term is kept before the supply and the clamp: a demand of 150 leaves -50 here
        // although the need itself is 0. The margin returns the same raw number.
        EXPECT_EQ(simGetCultureFormulaState().m_DemandTerm, 100.0f - c.m_Demand);
        EXPECT_EQ(ComputeNeedMargin(2, c.m_Need), 100.0f - c.m_Demand);
    }
    s_Setting = Setting();
    // The job availability is already in percent, without the layer factor: 12 + (100 - 95) = 17.
    s_Setting.m_Job = 12.0f;
    s_Setting.m_Demand[simNEED_JOB] = 95.0f;
    Apply();
    EXPECT_EQ(ComputeWorkSatisfaction(0), 17.0f) << "the job availability is the supply";
    EXPECT_EQ(LinkInterface_Work(0), 17.0f);
}

TEST_F(simCultureFormulasTest, TheResidenceIsItsLeastNeedAndTheLowestNeedPrefersTheLowerIndex)
{
    // The demand columns follow the need indices: procurement is 0, safety 2, education 3, land 4,
    // job 5 and entertainment 6. In the last case the needs are 90, 80, 70, 60, 50 and 65 without
    // the job, so land is the least. With only the job at 0, the others tie at 100 and index 0 is
    // returned.
    const struct
    {
        const char* m_Name;
        float m_Demands[simNEED_COUNT];
        float m_Residence;
        int32_t m_Worst;
    } cases[] = {
        {"entertainment 40, the rest 100", {0, 0, 0, 0, 0, 0, 60}, 40.0f, simNEED_ENTERTAINMENT},
        {"a tie with entertainment keeps the other", {0, 0, 60, 0, 0, 0, 60}, 40.0f, simNEED_SAFETY},
        {"ties among 0 to 4 keep the lower", {0, 0, 0, 70, 70, 0, 0}, 30.0f, simNEED_EDUCATION},
        {"the job is not a residence need", {0, 0, 0, 0, 0, 100, 0}, 100.0f, simNEED_PROCUREMENT},
        {"procurement first", {10, 20, 30, 40, 50, 0, 35}, 50.0f, simNEED_LAND},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Setting = Setting();
        AllAt100();
        for (int32_t need = 0; need < simNEED_COUNT; ++need)
            s_Setting.m_Demand[need] = c.m_Demands[need];
        // Supplies of 50 over demands that leave at least 50 give 100; the demands below bring each need down.
        for (float& layer : s_Setting.m_Layer)
            layer = 0.0f;
        // With every supply at 0 a need is simply 100 minus its demand, which is what the expected
        // column is worked out from.
        s_Setting.m_Job = 0.0f;
        Apply();
        EXPECT_NEAR(ComputeResidenceSatisfaction(1), c.m_Residence, 0.01f);
        EXPECT_EQ(GetWorstNeed(1), c.m_Worst);
    }
}

// While a memo scope lives, the residence term of a query point is the formula's, with the needs it leaves, and a
// map written since is read again; the terms go when the scope closes.
TEST_F(simCultureFormulasTest, TheResidenceMemoGivesTheFormulasTermsUntilAMapChanges)
{
    // The cultures' demands differ, the supplies they read do not.
    m_Table.m_GetDemand = [](int32_t culture, int32_t need) {
        // Adds 4 per culture index: the health demand of 30 set below becomes 38 for culture 2 and
        // 50 for culture 5.
        return s_Setting.m_Demand[need] + float(culture) * 4.0f;
    };
    s_Setting.m_Demand[simNEED_HEALTH] = 30.0f;
    Apply();
    // Health at the second cell gains 25. For culture 2 it is 100 - 38 = 62 at the first cell and
    // 87 at the second.
    m_Maps.GetLayer(5)->SetValueAtCell(1, 0, 0.25f);
    // A copy of what one evaluation returns and leaves in the shared state, taken at once because
    // the next evaluation overwrites that state.
    struct Term
    {
        float m_Value;
        float m_Needs[6];
        float m_DemandTerm;
    };
    // Reads the state right after the call, so a remembered term must also put back the needs and
    // the demand term, not just return the value.
    const auto term = [&](float x, int32_t culture) {
        m_Maps.SetQueryPoint(x, 0.5f);
        Term t{};
        t.m_Value = ComputeResidenceSatisfaction(culture);
        std::copy(simGetCultureFormulaState().m_ResidenceNeeds, simGetCultureFormulaState().m_ResidenceNeeds + 6,
                  t.m_Needs);
        t.m_DemandTerm = simGetCultureFormulaState().m_DemandTerm;
        return t;
    };
    // Compares the floats exactly: a remembered term must be the very number the formula gave.
    const auto expectSame = [](const Term& a, const Term& b) {
        EXPECT_EQ(a.m_Value, b.m_Value);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(a.m_Needs[i], b.m_Needs[i]) << "need " << i;
        EXPECT_EQ(a.m_DemandTerm, b.m_DemandTerm);
    };
    // These are computed before the scope opens, so they come from the formula itself and serve as
    // the reference.
    const Term plainA = term(0.5f, 2);
    const Term plainB = term(1.5f, 2);
    const Term plainOther = term(1.5f, 5);
    ASSERT_NE(plainA.m_Value, plainB.m_Value) << "the two cells give two terms";
    ASSERT_NE(plainB.m_Value, plainOther.m_Value) << "the two cultures give two terms";
    Term written{};
    {
        simResidenceMemoScope memo;
        // The first pass meets the three combinations for the first time and the second asks for
        // them again. Changing the point and the culture in turn would expose a term remembered
        // under too narrow a key.
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE(pass);
            expectSame(term(0.5f, 2), plainA);
            expectSame(term(1.5f, 2), plainB);
            expectSame(term(1.5f, 5), plainOther);
        }
        // A map written in the scope is read again.
        m_Maps.GetLayer(5)->SetValueAtCell(1, 0, 0.75f);
        // Health is now 75 + 62 = 137, clamped to 100, so it no longer holds the term down at 87.
        written = term(1.5f, 2);
        EXPECT_NE(written.m_Value, plainB.m_Value);
        // What the memo does not watch is the scope owner's: a demand changed in the scope is not seen.
        s_Setting.m_Demand[simNEED_HEALTH] = 90.0f;
        expectSame(term(1.5f, 2), written);
    }
    m_Maps.SetQueryPoint(1.5f, 0.5f);
    // The new demand counts at last: 90 + 8 = 98 leaves 2, plus the supply of 75 gives a health of
    // 77, below the term remembered in the scope.
    EXPECT_LT(ComputeResidenceSatisfaction(2), written.m_Value) << "the closed scope forgot the terms";
}

TEST_F(simCultureFormulasTest, AttractivenessIsCappedByTheCapFactorAndTheDebugVariantGoesBelowZero)
{
    // The job need is 100 - 40 = 60 and the residence 100, so the minimum s is 60. The relation is
    // added, the sum clamped and then limited to cap x s: 60 + 70 gives 100, but a cap of 1.5
    // limits it to 90. The debug value clamps at -100 instead of 0, so 60 - 90 stays at -30.
    const struct
    {
        const char* m_Name;
        float m_JobDemand;
        float m_Relation;
        float m_Cap;
        float m_Attractiveness;
        float m_Sniffer;
    } cases[] = {
        {"the relation adds", 40.0f, 20.0f, 10.0f, 80.0f, 80.0f},
        {"clamped at 100", 40.0f, 70.0f, 10.0f, 100.0f, 100.0f},
        {"capped at 1.5 x s", 40.0f, 70.0f, 1.5f, 90.0f, 90.0f},
        {"a hostile relation floors at 0, the debug one at -100", 40.0f, -90.0f, 10.0f, 0.0f, -30.0f},
        {"the debug floor", 40.0f, -300.0f, 10.0f, 0.0f, -100.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Setting = Setting();
        s_Setting.m_Demand[simNEED_JOB] = c.m_JobDemand;
        s_Setting.m_Relation = c.m_Relation;
        s_Setting.m_Cap = c.m_Cap;
        Apply();
        EXPECT_NEAR(ComputeAttractiveness(4), c.m_Attractiveness, 0.01f);
        EXPECT_EQ(simGetCultureFormulaState().m_Minimum, 60.0f);
        // The state keeps the relation as the hook gave it, even -300, before any clamp.
        EXPECT_EQ(simGetCultureFormulaState().m_Relation, c.m_Relation);
        // Fringe is culture 4, so its own function must agree with the general one called with 4.
        EXPECT_NEAR(ComputeCulture_Fringe(), c.m_Attractiveness, 0.01f);
        EXPECT_NEAR(LinkInterface_AttractiviteCulture(4), c.m_Attractiveness, 0.01f);
        EXPECT_NEAR(Link_Interface_Get_Sniffer_Info(4), c.m_Sniffer, 0.01f);
    }
}

TEST_F(simCultureFormulasTest, TheCitizensSatisfactionTakesItsOwnWorkValue)
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    // Static so that the hook can count without a capture. It is set to 0 separately because the
    // initialiser runs once, even if the test is repeated in one process.
    static int s_Linked = 0;
    s_Linked = 0;
    hooks.m_GetCitizenCulture = [] { return 3; };
    // The citizen's value is added whole, even below zero, whereas a need's small supply counts as
    // 0. Treated that way, the result would be 70 instead of 45.
    hooks.m_GetCitizenWorkValue = [] { return -25.0f; };
    hooks.m_LinkCitizenHouse = [] { ++s_Linked; };
    s_Setting.m_Demand[simNEED_JOB] = 30.0f;
    Apply();
    EXPECT_EQ(ComputeCitoyenSatisfaction(), 45.0f) << "-25 + 70, below the residence's 100";
    EXPECT_EQ(s_Linked, 1) << "the home became the query building";
}

TEST_F(simCultureFormulasTest, TheTouristSatisfactionIsTheLeastOfLandSafetyAndEntertainment)
{
    // The table value enters twice, in the land need and in the final sum. Without it in the land
    // need the least would be 30, and the cap 1.2 x 30 = 36 instead of 54.
    simGetCultureFormulaHooks().m_GetCellTableValue = [] { return 15.0f; };
    s_Setting.m_Demand[simNEED_LAND] = 100.0f;
    s_Setting.m_Layer[0] = 0.3f;
    s_Setting.m_Demand[simNEED_SAFETY] = 50.0f;
    s_Setting.m_Cap = 1.2f;
    Apply();
    // Land: 15 (cell table) + 30 (layer) + 0 = 45; safety 50; entertainment 100: b = 45, then 15 + 45 = 60,
    // capped at 1.2 x 45 = 54.
    EXPECT_NEAR(ComputeHotelCultureAttraction(2), 54.0f, 0.01f);
}

// The tourist satisfaction from its residence term m, the map table value q and the cap factor f:
// min(clamp(q + m), f x m); the tourist module's hotel attraction is the same function.
TEST_F(simCultureFormulasTest, TheTouristSatisfactionCapsTheMapValuePlusTheResidenceTerm)
{
    struct Case
    {
        const char* m_What;
        float m_SafetyDemand;
        float m_Table;
        float m_Cap;
        float m_Term;
        float m_Expected;
    };
    // First case: 20 + 100 is clamped to 100, then the cap gives 0.5 x 100 = 50. Last case: 10 +
    // 40 = 50 stays under 2 x 40 = 80. A term of 0 makes the cap 0 whatever the table says.
    const Case cases[] = {
        {"every term at 100, table 20, cap 0.5", 0.0f, 20.0f, 0.5f, 100.0f, 50.0f},
        {"a term at 0 makes the cap 0", 100.0f, 20.0f, 1.0f, 0.0f, 0.0f},
        {"a term below 0 counts 0", 250.0f, 20.0f, 1.0f, 0.0f, 0.0f},
        {"the table's value under the cap", 60.0f, 10.0f, 2.0f, 40.0f, 50.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        s_Setting = Setting();
        // Leaves land and entertainment at 100, so safety alone decides the term.
        AllAt100();
        for (float& demand : s_Setting.m_Demand)
            demand = 0.0f;
        s_Setting.m_Demand[simNEED_SAFETY] = c.m_SafetyDemand;
        s_Setting.m_Layer[1] = 0.0f; // no safety supply: the safety term is 100 - its demand
        s_Setting.m_Cap = c.m_Cap;
        // Static so that the hook can read it without a capture. It is initialised once, hence the
        // separate assignment for each case.
        static float s_Table = 0.0f;
        s_Table = c.m_Table;
        simGetCultureFormulaHooks().m_GetCellTableValue = [] { return s_Table; };
        Apply();
        EXPECT_NEAR(ComputeTouristResidenceTerm(2), c.m_Term, 0.01f);
        EXPECT_NEAR(ComputeTouristSatisfaction(2), c.m_Expected, 0.01f);
        EXPECT_NEAR(simGetCultureFormulaState().m_Minimum, c.m_Term, 0.01f);
        // Safety is in slot 1 here, although its index among the demands is 2: after a tourist
        // term the slots do not follow the need indices. The value is already floored at 0.
        EXPECT_NEAR(simGetCultureFormulaState().m_ResidenceNeeds[1], std::max(0.0f, 100.0f - c.m_SafetyDemand), 0.01f);
        EXPECT_EQ(ComputeHotelCultureAttraction(2), ComputeTouristSatisfaction(2));
    }
}

// With no demand and no relation every culture comes to 100, so the choice rests on the tie rule
// alone.
TEST_F(simCultureFormulasTest, EqualCulturesGiveTheLowerIndexOrADrawForTheLaterOne)
{
    Apply();
    EXPECT_EQ(GetPreferedCultureForNewBuilding(), 0.0f) << "all equal: the first";
    simCity city;
    std::set<float> chosen;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        // Fixed seeds make the draws repeatable, and forty of them leave room for a later culture
        // to win.
        city.SeedRandom(seed);
        chosen.insert(GetPreferedCultureForNewBuilding_RandomBetweenMax());
    }
    EXPECT_GT(chosen.size(), 1u) << "a later equal culture takes the place now and then";
    // -1 is the answer for no culture, which must not appear while there are cultures above zero.
    EXPECT_EQ(chosen.count(-1.0f), 0u);
    // Nothing above zero gives no culture.
    s_Setting.m_Demand[simNEED_JOB] = 100.0f;
    // A job demand of 100 with no supply makes the minimum 0. With no relation the attractiveness
    // is 0 for all, and a culture must be above 0 to be chosen.
    Apply();
    EXPECT_EQ(GetPreferedCultureForNewBuilding(), -1.0f);
    EXPECT_EQ(GetPreferedCultureForNewBuilding_RandomBetweenMax(), -1.0f);
}

TEST_F(simCultureFormulasTest, TheImmigrationRatesComeFromTheSettings)
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    // The rate is filled in even for culture 1, where the hook returns false. The expected 0 shows
    // that the return value decides, not the 11 left in the rate.
    hooks.m_GetCultureImmigration = [](int32_t culture, float& rate) {
        rate = 10.0f + float(culture);
        return culture != 1;
    };
    hooks.m_GetImmigrationRate = [] { return 3.0f; };
    hooks.m_GetWorkerImmigrationRate = [] { return 4.0f; };
    hooks.m_GetHouseholdImmigrationRate = [] { return 5.0f; };
    // Cultures 0, 1 and 5 ask the hook by culture, giving 10, 0 and 15. Cultures 2, 3 and 4 share
    // the single rate of 3 and never show the 12, 13 and 14 that hook would give.
    const float expected[6] = {10.0f, 0.0f, 3.0f, 3.0f, 3.0f, 15.0f};
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_EQ(ComputeRateImmigrationByCulture(c), expected[c]) << c;
    EXPECT_EQ(ComputeRateImmigrationIncoloreWorker(), 4.0f);
    EXPECT_EQ(ComputeRateImmigrationIncoloreHouse(), 5.0f);
    EXPECT_EQ(InitCultures(), 0.0f);
    // The same bound at which the debug variant stops in the attractiveness test.
    EXPECT_EQ(simGetCultureFormulaState().m_LowFloor, -100.0f);
}

} // namespace
