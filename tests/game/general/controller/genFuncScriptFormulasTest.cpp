// Tests of the formula scripts' functions: the culture relations, the satisfaction curve, the demands capped by
// their maximum, the demography's parameters, the layers at the query cell, the evaluated citizen's values and
// the ties of _max and _min, each against its native routine.
#include "genFuncScriptFormulas.h"
#include "cSimParameters.h"
#include "entSimulationQueries.h"
#include "genFunctionsScript.h"
#include "qkINI.h"
#include "qscRuntime.h"
#include "simAttractivity.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulaLink.h"
#include "simCultureFormulas.h"
#include "simDemography.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "srdMeshSegment.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// Runs script code from C++: each case is compiled from text as a new function, executed, and its
// result fetched from a script global. The runtime is created and shut down around each test, so
// globals live as long as one test does. Simulation state kept outside the runtime, such as
// parameters, hooks and the current citizen, is not reset here; a test that changes it has to see
// to that itself.
class genFuncScriptFormulasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Runtime = &qscInit();
        // The game's functions go into the fresh runtime's table before the first compile, since
        // the cases call them by name.
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override { qscShutdown(); }
    // The counter gives each body its own function and file name, so many cases can be compiled
    // into one runtime. The ASSERT leaves just this method: after a failed compile the calling
    // test goes on, and Value or Float then reads what an earlier case left in the global.
    void Run(const std::string& body)
    {
        const std::string name = "Case" + std::to_string(++m_Cases);
        // The globals are declared with the first case alone and are shared by the later ones.
        // Until a first Run has compiled, FindGlobal has nothing to find.
        const std::string globals = m_Cases == 1 ? "s32 g_Value;\nf32 g_Float;\nf32 g_A;\nf32 g_B;\n" : "";
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    // The storage is cast to float without a look at the declared type, so ask for f32 globals
    // here; g_Value, an s32, is read by Value instead. An unknown name gives nullptr.
    float* Global(const char* name)
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        return index >= 0 ? static_cast<float*>(m_Runtime->m_Globals.GetStorage(index)) : nullptr;
    }
    // The result travels through g_Value. The fallback -12345 equals no expected value of these
    // tests, so a missing global shows up as a mismatch.
    int32_t Value(const std::string& call)
    {
        Run("g_Value = " + call + ";");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Value");
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -12345;
    }
    float Float(const std::string& call)
    {
        Run("g_Float = " + call + ";");
        const float* value = Global("g_Float");
        return value != nullptr ? *value : -12345.0f;
    }

    qscRuntime* m_Runtime = nullptr;
    // Raised before use: the first case is Case1, the one that carries the globals' declarations.
    int32_t m_Cases = 0;
};

} // namespace

// The relation depends on the order of the arguments: (0, 1) gives 2 while (1, 0) gives 1, so a
// table read with row and column swapped fails. Cultures run from 0 to 5; -1 and 6 lie just
// outside and give 0, the same value as a culture compared with itself.
TEST_F(genFuncScriptFormulasTest, TheRelationsAreTheTableNotItsMirror)
{
    const struct
    {
        int32_t m_First, m_Second, m_Relation;
    } rows[] = {{0, 1, 2}, {1, 0, 1}, {0, 0, 0}, {2, 5, -2}, {3, 4, 2}, {5, 1, 2}, {-1, 0, 0}, {0, 6, 0}};
    for (const auto& row : rows)
    {
        const std::string call =
            "CompareCulture(" + std::to_string(row.m_First) + ", " + std::to_string(row.m_Second) + ")";
        // Checked against the written number as well as the native routine, so a mistake shared by
        // script and native code is still noticed.
        EXPECT_EQ(Value(call), row.m_Relation) << call;
        EXPECT_EQ(Value(call), simGetCultureRelation(row.m_First, row.m_Second)) << call;
    }
}

TEST_F(genFuncScriptFormulasTest, TheSatisfactionCurveFollowsTheRelationsRowOfTheDemography)
{
    // Has to come before the declaration below: the script finds the demography without being
    // handed it, and from then on the curve has parameters to work with.
    EXPECT_EQ(Float("Compute_Satis(2, 70.0)"), 0.0f) << "no demography";
    simDemography demography;
    // Strong enemy, weak enemy, same, rich friend, poor friend: threshold, impact low, impact high.
    const float conflict[5][3] = {{10, -50, -90}, {20, -10, -40}, {0, 0, 0}, {40, 10, 90}, {60, 5, 25}};
    for (int r = 0; r < 5; ++r)
        for (int f = 0; f < 3; ++f)
            demography.m_Conflict[r][f] = conflict[r][f];
    // Relation 2 reads row 3 and relation 1 reads row 4, so the row is not simply the relation
    // plus 2; 7 behaves like 2. Above the threshold the value runs from impact low to impact high
    // as the force nears 100. For relation 2 at force 70, t = (70 - 40) / (100 - 40) = 0.5 and 0.5
    // x 10 + 0.5 x 90 = 50. Exactly at the threshold the result is 0, not impact low: force 40
    // gives 0, not 10.
    const struct
    {
        const char* m_Call;
        float m_Value;
    } rows[] = {
        {"Compute_Satis(2, 40.0)", 0.0f},     {"Compute_Satis(7, 40.0)", 0.0f},     {"Compute_Satis(2, 70.0)", 50.0f},
        {"Compute_Satis(7, 70.0)", 50.0f},    {"Compute_Satis(2, 100.0)", 90.0f},   {"Compute_Satis(1, 100.0)", 25.0f},
        {"Compute_Satis(1, 80.0)", 15.0f},    {"Compute_Satis(-2, 100.0)", -90.0f}, {"Compute_Satis(-1, 20.0)", 0.0f},
        {"Compute_Satis(-1, 100.0)", -40.0f}, {"Compute_Satis(0, 50.0)", 0.0f},
    };
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(Float(row.m_Call), row.m_Value) << row.m_Call;
    // A threshold of 100 leaves the curve no width: 0, not a division by zero.
    demography.m_Conflict[3][0] = 100.0f;
    EXPECT_EQ(Float("Compute_Satis(2, 150.0)"), 0.0f);
    EXPECT_EQ(genSatisfactionCurve(150.0f, 100.0f, 1.0f, 2.0f), 0.0f);
    // A threshold above 100 would make the width negative: t = 30 / -20 = -1.5, and the blend 2.5
    // x 1 - 1.5 x 2 = -0.5. The expected result is 0 here too.
    EXPECT_EQ(genSatisfactionCurve(150.0f, 120.0f, 1.0f, 2.0f), 0.0f);
}

// Checks written numbers for the job demand first, then compares the script functions with the
// native routines for seven needs and the town size, over cultures -1 to 6.
TEST_F(genFuncScriptFormulasTest, TheDemandsAreCappedByTheirMaximumAndEqualTheNativeRoutine)
{
    simDemography demography;
    // Job is the parameters' kind 0; with no citizens the demand is the culture's base value, capped.
    float& base2 = cSimParameters::Exigence(0, 2);
    float& max2 = cSimParameters::ExigenceMax(0, 2);
    float& base3 = cSimParameters::Exigence(0, 3);
    float& max3 = cSimParameters::ExigenceMax(0, 3);
    // The four references reach into parameters shared beyond this test, so the old values are put
    // back at the end. The checks in between are EXPECTs, which do not leave the test early; an
    // ASSERT among them would skip the restoring.
    const float kept[4] = {base2, max2, base3, max3};
    base2 = 70.0f;
    max2 = 60.0f;
    base3 = 30.0f;
    max3 = 80.0f;
    // Base 70 against maximum 60 gives 60; base 30 under maximum 80 stays 30. A culture outside 0
    // to 5 gives -1, which is distinct from a demand of 0.
    EXPECT_FLOAT_EQ(Float("Compute_Exigence_Job(2)"), 60.0f);
    EXPECT_FLOAT_EQ(Float("Compute_Exigence_Job(3)"), 30.0f);
    EXPECT_FLOAT_EQ(Float("Compute_Exigence_Job(6)"), -1.0f);
    EXPECT_FLOAT_EQ(Float("Compute_Exigence_TailleVille(-1)"), -1.0f);
    // Pairs the ending of the script function's name with the native need constant. The names are
    // joined into the call text, so a misspelt one fails at compile time of the case, not of this
    // file.
    const struct
    {
        const char* m_Name;
        int32_t m_Need;
    } kinds[] = {
        {"Job", simNEED_JOB},       {"Procurement", simNEED_PROCUREMENT}, {"Health", simNEED_HEALTH},
        {"Safety", simNEED_SAFETY}, {"Education", simNEED_EDUCATION},     {"Entertainment", simNEED_ENTERTAINMENT},
        {"Land", simNEED_LAND}};
    // The range goes one past each end of the cultures, so the answer for an invalid culture is
    // compared as well.
    for (const auto& kind : kinds)
        for (int32_t culture = -1; culture <= 6; ++culture)
        {
            const std::string call =
                std::string("Compute_Exigence_") + kind.m_Name + "(" + std::to_string(culture) + ")";
            EXPECT_FLOAT_EQ(Float(call), simCultureFormulaLink::ComputeDemand(culture, kind.m_Need)) << call;
        }
    // The town size has a native routine of its own and takes no need, which keeps it out of the
    // table above.
    for (int32_t culture = -1; culture <= 6; ++culture)
        EXPECT_FLOAT_EQ(Float("Compute_Exigence_TailleVille(" + std::to_string(culture) + ")"),
                        simCultureFormulaLink::ComputeTownSizeDemand(culture));
    base2 = kept[0];
    max2 = kept[1];
    base3 = kept[2];
    max3 = kept[3];
}

TEST_F(genFuncScriptFormulasTest, TheDemographysParametersAreReadByName)
{
    simDemography demography;
    // The order must match the rows and columns of m_Conflict, because the indices pick both the
    // name and the value: r = 3, f = 1 calls GetCultConflictFriendRichImpactLow and expects 32.
    const char* relations[] = {"EnemyStrong", "EnemyWeak", "Same", "FriendRich", "FriendPoor"};
    const char* items[] = {"Threshold", "ImpactLow", "ImpactHigh"};
    for (int r = 0; r < 5; ++r)
        for (int f = 0; f < 3; ++f)
            demography.m_Conflict[r][f] = float(10 * r + f + 1);
    // This order starts with Preppy and is not the culture numbering, where Suits is 0 and Preppy
    // is 1. Suits therefore expects the factor at index 1, which is 101.
    const char* sizes[] = {"Preppy", "Suits", "Bobos", "AllAm", "Fringe", "LowLife"};
    for (int i = 0; i < 6; ++i)
        demography.ExigenceTownSizeFactor[i] = float(100 + i);
    // The rates all differ, so a function that reads its neighbour's field cannot pass by chance.
    demography.ImmigRateSuits = 1.5f;
    demography.ImmigRatePreppy = 2.5f;
    demography.ImmigRateBobos = 3.5f;
    demography.ImmigRatePoor = 4.5f;
    demography.ImmigRateIncoloreWorker = 5.5f;
    demography.ImmigRateIncoloreHouse = 6.5f;
    demography.CurrentGrowthRate = 0.25f;
    for (int r = 0; r < 5; ++r)
        for (int f = 0; f < 3; ++f)
        {
            const std::string call = std::string("GetCultConflict") + relations[r] + items[f] + "()";
            EXPECT_FLOAT_EQ(Float(call), float(10 * r + f + 1)) << call;
        }
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(Float(std::string("GetExigenceTownSizeFactor") + sizes[i] + "()"), float(100 + i)) << sizes[i];
    // Suits, Preppy and Bobos give their rate only once their immigration has started.
    EXPECT_FLOAT_EQ(Float("GetImmigRateSuits()"), 0.0f);
    // These flags are indexed by culture: 0 is Suits, 1 Preppy and 5 Bobos. They must be set
    // before the table below is checked, or those three rates would still read 0.
    demography.m_ImmigrationStarted[0] = demography.m_ImmigrationStarted[1] = demography.m_ImmigrationStarted[5] = true;
    const struct
    {
        const char* m_Call;
        float m_Value;
    } rows[] = {
        {"GetImmigRateSuits()", 1.5f}, {"GetImmigRatePreppy()", 2.5f},         {"GetImmigRateBobos()", 3.5f},
        {"GetImmigRatePoor()", 4.5f},  {"GetImmigRateIncoloreWorker()", 5.5f}, {"GetImmigRateIncoloreHouse()", 6.5f},
        {"GetCityGrowRate()", 0.25f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(Float(row.m_Call), row.m_Value) << row.m_Call;
}

TEST_F(genFuncScriptFormulasTest, MaxAndMinGiveTheFirstOnATie)
{
    // Compiles the first case, which declares the globals; without it Global would return nullptr
    // and the two writes below would dereference it.
    Run("g_A = 0.0;");
    // Zero and minus zero compare equal: the sign of the result tells which argument came back.
    *Global("g_A") = 0.0f;
    *Global("g_B") = -0.0f;
    // The four checks pin down the comparison. A maximum written as a > b ? a : b returns the
    // second argument on a tie and would give minus zero here; a < b ? b : a returns the first.
    EXPECT_FALSE(std::signbit(Float("_max(g_A, g_B)")));
    EXPECT_FALSE(std::signbit(Float("_min(g_A, g_B)")));
    EXPECT_TRUE(std::signbit(Float("_max(g_B, g_A)")));
    EXPECT_TRUE(std::signbit(Float("_min(g_B, g_A)")));
    const struct
    {
        const char* m_Call;
        float m_Value;
    } rows[] = {{"_max(1.0, 1.0)", 1.0f}, {"_max(1.0, 2.0)", 2.0f},     {"_max(3.0, 2.0)", 3.0f},
                {"_min(1.0, 1.0)", 1.0f}, {"_min(1.0, 2.0)", 1.0f},     {"_min(3.0, 2.0)", 2.0f},
                {"_exp(0.0)", 1.0f},      {"_exp(1.0)", std::exp(1.0f)}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(Float(row.m_Call), row.m_Value) << row.m_Call;
}

// Loads a small set of map layers, gives each its own value at the query point and checks which
// layer a script function reads and how it scales it. The layers 0 to 6 are multiplied by the
// layer factor; the culture targets in 7 to 12 are not.
TEST_F(genFuncScriptFormulasTest, TheLayersAtTheQueryCellAreTheNativeFormulasSupplies)
{
    vhKeptHooks hooks;
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("genFuncScriptFormulasLayers"));
    std::string text;
    // Writes one section per layer id, 0 to 16, which covers the layers 0 to 12 used below.
    for (int32_t id = 0; id <= 16; ++id)
        text += "[L" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\n";
    const std::string path = (folder.Path() / "RUDSimMap.ini").string();
    // The stream is a temporary: it is closed, and the text flushed, at the end of this statement,
    // so the file is complete when ini.Load reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(path.c_str()), true, true));
    simMapManagerModule maps(nullptr);
    ASSERT_TRUE(maps.LoadMaps(ini, "RUDSimMap.ini"));
    // The same point as in SetValueAt below, so the written values are those of the query cell.
    maps.SetQueryPoint(1250.0f, 2250.0f);
    // The values passed in run from 2 for layer 0 to 38 for layer 12, all different and none zero,
    // so reading the wrong layer is noticed. The checks compare with what the map gives back, not
    // with these numbers.
    for (int32_t layer = 0; layer <= 12; ++layer)
        if (simRawSimulationMap* map = maps.GetLayer(layer))
            map->SetValueAt(1250.0f, 2250.0f, float(3 * layer + 2));
    // A factor other than 1 is needed here: with 1, a function that forgot to apply it would pass.
    simGetCultureFormulaHooks().m_GetLayerFactor = [] { return 2.0f; };
    // A need of -1 marks a layer that is not compared with a native supply. GetLuxury is the one
    // whose need has another name: its layer 4 is the supply of entertainment.
    const struct
    {
        const char* m_Call;
        int32_t m_Layer;
        int32_t m_Need;
    } scaled[] = {{"GetLand()", 0, -1},
                  {"GetSafety()", 1, simNEED_SAFETY},
                  {"GetNovelty()", 2, -1},
                  {"GetEducation()", 3, simNEED_EDUCATION},
                  {"GetLuxury()", 4, simNEED_ENTERTAINMENT},
                  {"GetHealth()", 5, simNEED_HEALTH},
                  {"GetProcurement()", 6, simNEED_PROCUREMENT}};
    for (const auto& row : scaled)
    {
        const float value = Float(row.m_Call);
        EXPECT_FLOAT_EQ(value, maps.GetValueAtQueryCell(row.m_Layer) * 2.0f) << row.m_Call;
        // Keeps the comparison above from passing as 0 against 0 when a layer is absent or was not
        // written.
        EXPECT_NE(value, 0.0f) << row.m_Call;
        if (row.m_Need >= 0)
        {
            EXPECT_FLOAT_EQ(value, simGetNeedSupply(0, row.m_Need)) << row.m_Call;
        }
    }
    const char* targets[] = {"GetSuitsTarget()",   "GetPreppyTarget()", "GetAllAmTarget()",
                             "GetLowLifeTarget()", "GetFringeTarget()", "GetBobosTarget()"};
    // The layer is 7 plus the culture, so Bobos, culture 5, reads layer 12. The named functions
    // give the raw value, GetCultureTarget the same value times 100.
    for (int32_t c = 0; c < 6; ++c)
    {
        EXPECT_FLOAT_EQ(Float(targets[c]), maps.GetValueAtQueryCell(7 + c)) << targets[c];
        EXPECT_FLOAT_EQ(Float("GetCultureTarget(" + std::to_string(c) + ")"), maps.GetValueAtQueryCell(7 + c) * 100.0f);
    }
    // Cultures outside 0 to 5 do not give 0 but fall to layer 12, the one of culture 5.
    EXPECT_FLOAT_EQ(Float("GetCultureTarget(9)"), maps.GetValueAtQueryCell(12) * 100.0f);
    EXPECT_FLOAT_EQ(Float("GetCultureTarget(-1)"), maps.GetValueAtQueryCell(12) * 100.0f);
}

TEST_F(genFuncScriptFormulasTest, WithoutAnEvaluatedCitizenItsFunctionsGiveNothing)
{
    // The current citizen is shared state outside the fixture. If an earlier test left one set,
    // the zeros below would mean nothing, so the test stops here.
    ASSERT_EQ(simCultureFormulaLink::GetCurrentCitizen(), nullptr);
    // The spelling, Satifaction in two of the names, is part of the script interface: the text has
    // to match the name under which the function is registered.
    for (const char* call :
         {"Citoyen_GetHasJob()", "Citoyen_GetSatisfaction_ActivityJob()",
          "Citoyen_GetSatifaction_ActivityEntertainment()", "Citoyen_GetSatisfaction_ActivitySocial()",
          "Citoyen_GetSatifaction_ActivityShopping()", "GetStandingSizeEffect()", "GetImmigrationMaxByCulture(0)"})
        EXPECT_EQ(Float(call), 0.0f) << call;
    // No citizen gives -1, because 0 is a real culture.
    EXPECT_EQ(Value("GetCitoyenCultureID()"), -1);
    EXPECT_EQ(Value("LinkCitoyenHouse()"), 0);
    EXPECT_EQ(Value("GetGlobalCitoyensCount()"), 0);
    // Needs no citizen: the argument alone selects the weight, so it still equals the native
    // routine's.
    EXPECT_FLOAT_EQ(Float("GetPowerPurchase(2)"), simGetBuildingWeight(2));
}

// Follows a road segment's type, culture and strength through the script functions and into the
// relation term of the native formulas. The prerequisites are added one by one, first the map
// manager, then the subject segment, and the neutral answers are checked before each step.
TEST_F(genFuncScriptFormulasTest, TheQueryDistrictGivesTheRoadBonusTheInfluentCultureAndTheRelationTerm)
{
    vhKeptHooks hooks;
    EXPECT_EQ(Float("GetRoadTypeBonus()"), 0.0f) << "no map manager";
    EXPECT_EQ(Value("GetDistrictInfluentCultureHere()"), -1);
    simMapManagerModule maps(nullptr);
    cSimParameters parameters;
    simDemography demography;
    // Strong enemy, weak enemy, same, rich friend, poor friend: threshold, impact low, impact high.
    const float conflict[5][3] = {{10, -50, -90}, {20, -10, -40}, {0, 0, 0}, {40, 10, 90}, {60, 5, 25}};
    for (int r = 0; r < 5; ++r)
        for (int f = 0; f < 3; ++f)
            demography.m_Conflict[r][f] = conflict[r][f];
    const float bonuses[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    for (int32_t type = 0; type < 4; ++type)
        cSimParameters::RoadTypeBonus(type) = bonuses[type];
    entFillSimulationQueries();
    EXPECT_EQ(Float("GetRoadTypeBonus()"), 0.0f) << "no subject segment";
    EXPECT_EQ(Value("GetDistrictInfluentCultureHere()"), -1);
    EXPECT_EQ(Float("GetDistrictInfluentForceHere()"), 0.0f);
    srdMeshSegment segment;
    // The manager keeps this pointer, so later changes to the segment are seen without setting it
    // again. ForgetRoadSegment below ends that.
    maps.SetSubjectRoadSegment(&segment);
    // Types 0 to 3 have a bonus, while 5 and -1 give 0 and leave culture and force readable. A
    // culture outside 0 to 5 is seen as -1, and its force as 0 although the segment holds 45.
    const struct
    {
        int32_t m_Type;
        int32_t m_Culture;
        float m_Force;
        float m_Bonus;
        int32_t m_SeenCulture;
        float m_SeenForce;
    } rows[] = {
        {2, 3, 70.0f, 2.5f, 3, 70.0f}, {0, 0, 100.0f, 0.5f, 0, 100.0f}, {3, 5, 20.0f, 3.5f, 5, 20.0f},
        {5, 1, 30.0f, 0.0f, 1, 30.0f}, {-1, 2, 30.0f, 0.0f, 2, 30.0f},  {1, -1, 45.0f, 1.5f, -1, 0.0f},
        {1, 6, 45.0f, 1.5f, -1, 0.0f},
    };
    for (const auto& row : rows)
    {
        segment.SetType(row.m_Type);
        segment.m_nCulture = row.m_Culture;
        segment.m_fCultureStrength = row.m_Force;
        const std::string label = "type " + std::to_string(row.m_Type) + ", culture " + std::to_string(row.m_Culture);
        EXPECT_FLOAT_EQ(Float("GetRoadTypeBonus()"), row.m_Bonus) << label;
        EXPECT_EQ(Value("GetDistrictInfluentCultureHere()"), row.m_SeenCulture) << label;
        EXPECT_FLOAT_EQ(Float("GetDistrictInfluentForceHere()"), row.m_SeenForce) << label;
        // The relation term the native formulas read is the script's own sum of the same functions.
        genFillFormulaHooks();
        for (int32_t c = 0; c < 6; ++c)
        {
            // The citizen's culture goes first and the district's second; the relation is not
            // symmetric, so swapping them would change the term.
            const std::string call = "Compute_Satis(CompareCulture(" + std::to_string(c) +
                                     ", GetDistrictInfluentCultureHere()), GetDistrictInfluentForceHere())";
            const float expected = row.m_SeenCulture < 0 ? 0.0f : Float(call);
            EXPECT_FLOAT_EQ(simGetCultureFormulaHooks().m_GetRelationTerm(c), expected) << label << ", " << c;
            EXPECT_FLOAT_EQ(LinkInterface_MoyenRelation(c), expected) << label << ", " << c;
        }
    }
    // Hand-computed: Suits (0) in a LowLife (3) district of force 70: a weak enemy, t = (70 - 20) / 80.
    segment.SetType(2);
    segment.m_nCulture = 3;
    segment.m_fCultureStrength = 70.0f;
    // CompareCulture(0, 3) is -1, whose row is {20, -10, -40}. With t = 0.625 the sum is -3.75 -
    // 25 = -28.75.
    EXPECT_FLOAT_EQ(genComputeRelationTerm(0), (1.0f - 0.625f) * -10.0f + 0.625f * -40.0f);
    // Suits in a Preppy district: a rich friend; at force 100 the impact high.
    segment.m_nCulture = 1;
    segment.m_fCultureStrength = 100.0f;
    EXPECT_FLOAT_EQ(genComputeRelationTerm(0), 90.0f);
    // A removed segment is forgotten: no district any more.
    maps.ForgetRoadSegment(&segment);
    // The segment still exists and still holds culture 1 at force 100, so -1 shows that the
    // manager has dropped its pointer.
    EXPECT_EQ(Value("GetDistrictInfluentCultureHere()"), -1);
    EXPECT_EQ(genComputeRelationTerm(0), 0.0f);
    genClearFormulaHooks();
    EXPECT_FALSE(simGetCultureFormulaHooks().m_GetRelationTerm.IsFilled());
    entClearSimulationQueries();
}

TEST_F(genFuncScriptFormulasTest, TheEvaluatedCitizensCultureSatisfactionAndCurrentActivityAreItsOwn)
{
    vhKeptHooks hooks;
    simCultureFormulaLink::Fill();
    simCitoyen citizen(4);
    simCultureFormulaLink::SetCurrentCitizen(&citizen);
    EXPECT_EQ(Float("Citoyen_GetCultureSatisfaction()"), 0.0f) << "never computed";
    citizen.SetSatisfaction(55.0f);
    EXPECT_FLOAT_EQ(Float("Citoyen_GetCultureSatisfaction()"), 55.0f);
    // The slots tried here are the two ends, 0 and 4, one in between, and -1 for no activity.
    for (int32_t activity : {-1, 0, 3, 4})
    {
        simCultureFormulaLink::SetCurrentActivity(activity);
        // No place in the slot: no time and no satisfaction, the native routine agreeing.
        EXPECT_EQ(Float("GetCitoyen_TimeToActivity()"), 0.0f) << activity;
        EXPECT_EQ(Float("GetCultureSatisfaction_Activity()"), 0.0f) << activity;
        EXPECT_EQ(Float("GetCultureSatisfaction_Activity()"), ComputeActivitySatisfaction()) << activity;
    }
    simCultureFormulaLink::SetCurrentActivity(7);
    // The last activity set before was 4, so -1 shows that an invalid number resets the activity
    // instead of leaving the old one in place.
    EXPECT_EQ(simCultureFormulaLink::GetCurrentActivity(), -1);
    // The link holds the address of a local object, so it is cleared before the citizen goes out
    // of scope.
    simCultureFormulaLink::Clear();
    EXPECT_EQ(simCultureFormulaLink::GetCurrentCitizen(), nullptr);
    EXPECT_EQ(Float("Citoyen_GetCultureSatisfaction()"), 0.0f);
}

TEST_F(genFuncScriptFormulasTest, TheCultureAttractivityIsTheDoorsRoadValueAtTheQueryPoint)
{
    vhKeptHooks hooks;
    EXPECT_EQ(Float("GetCultureAttractivity(0, 3)"), 0.0f) << "no map manager";
    simMapManagerModule maps(nullptr);
    maps.SetQueryPoint(100.0f, 0.0f);
    // A segment of length 400 from (0, 0) to (400, 0), whose ends hold culture + 6 x activity as values.
    static srdMeshSegment s_Segment;
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_GetNearestSegment = [](float, float) { return &s_Segment; };
    citizens.m_GetSegmentEnds = [](srdMeshSegment*, int32_t index, simSegmentEnds& ends) {
        ends.m_BX = 400.0f;
        ends.m_Length = 400.0f;
        ends.m_ValueA = float(index);
        ends.m_ValueB = float(index) + 40.0f;
        return true;
    };
    // The query point gives index + 10: culture 2 with activity 3 has index 2 + 18 = 20 and reads
    // 30. The last four rows need a range check before the index is formed: culture 6 with
    // activity 0 would have index 6, that of culture 0 with activity 1, and read 16 instead of 0.
    const struct
    {
        int32_t m_Culture;
        int32_t m_Parameter;
        float m_Value;
    } rows[] = {{1, 0, 11.0f}, {2, 3, 30.0f}, {5, 4, 39.0f}, {6, 0, 0.0f}, {-1, 0, 0.0f}, {0, 5, 0.0f}, {0, -1, 0.0f}};
    for (const auto& row : rows)
    {
        const std::string call =
            "GetCultureAttractivity(" + std::to_string(row.m_Culture) + ", " + std::to_string(row.m_Parameter) + ")";
        // A quarter along the segment: 0.75 x v + 0.25 x (v + 40).
        EXPECT_FLOAT_EQ(Float(call), row.m_Value) << call;
        EXPECT_FLOAT_EQ(maps.GetAttractiveness(100.0f, 0.0f, row.m_Culture, row.m_Parameter), row.m_Value) << call;
    }
}

// The cap factor the native formulas read is the simulation parameters' "SIM/SatisfactionCapFactor": 1 without
// parameters and by default (the bundled city.xml does not name it), else the value set by path; the script
// module's shutdown empties the entry it filled.
TEST_F(genFuncScriptFormulasTest, TheCapFactorIsTheSimulationParametersSatisfactionCapFactor)
{
    vhKeptHooks hooks;
    genFillFormulaHooks();
    ASSERT_TRUE(simGetCultureFormulaHooks().m_GetCapFactor.IsFilled());
    // The block ends the parameters' life before the last check. The hook was filled before they
    // existed and is not filled again, so it has to look them up at each call.
    EXPECT_EQ(simGetCultureFormulaHooks().m_GetCapFactor(), 1.0f) << "no parameters";
    {
        cSimParameters parameters;
        EXPECT_EQ(simGetCultureFormulaHooks().m_GetCapFactor(), 1.0f) << "the default";
        // A factor of 0 is a valid setting and must come back as 0, not be taken for a missing
        // value and replaced by 1. The three numbers are exact in binary, which allows EXPECT_EQ.
        for (float factor : {0.5f, 0.0f, 2.25f})
        {
            ASSERT_TRUE(parameters.SetFloat("SIM/SatisfactionCapFactor", factor));
            EXPECT_EQ(simGetCultureFormulaHooks().m_GetCapFactor(), factor);
        }
    }
    EXPECT_EQ(simGetCultureFormulaHooks().m_GetCapFactor(), 1.0f) << "the parameters gone";
    genClearFormulaHooks();
    EXPECT_FALSE(simGetCultureFormulaHooks().m_GetCapFactor.IsFilled());
}
