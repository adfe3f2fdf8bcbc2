// Tests of the scripts' treasury and city counts: the money of the scenario's player set, added to and read, the
// counts of citizens, of houses and of a prototype's entities, the fixed answers and the puppets' skip distance.
#include "cSimParameters.h"
#include "entManager.h"
#include "entStanding.h"
#include "genFunctionsScript.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Compiles small scripts with the script compiler, runs them and compares what their game
// functions return or change with the game objects each test builds. SetUp starts the runtime
// before it registers the game functions in it. Run wraps a body in a new function and executes
// it; Value and Float go through Run, store the call's result in a script global and read it back
// from the runtime's storage. Players, city, entities and territory are locals of a test that the
// script functions find by themselves, so the moment each is built matters: several tests first
// check the answer without them.
class genFuncScriptCityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        // The counter is static so that the hook's lambda needs no capture. It therefore outlives
        // a test and has to be zeroed before each one.
        m_Refreshes = 0;
        simGetCityHooks().m_UpdateConstructionAvailability = [] { ++m_Refreshes; };
    }
    void TearDown() override { qscShutdown(); }
    void Run(const std::string& body)
    {
        // A fresh name per call (Case1, Case2, ...) makes the lookup below match the body just
        // compiled, since the runtime keeps earlier scripts for the whole test.
        const std::string name = "Case" + std::to_string(++m_Cases);
        // The globals are declared with the first script and used by the later ones. Declaring
        // them anew each time would define the same names twice in one runtime.
        const std::string globals = m_Cases == 1 ? "s32 g_Value;\nf32 g_Float;\n" : "";
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        // A failed assertion here marks the test failed but returns from Run alone, so the caller
        // goes on and may read the value of an earlier script.
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    int32_t Value(const std::string& call)
    {
        Run("g_Value = " + call + ";");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Value");
        EXPECT_GE(index, 0);
        // The cast relies on g_Value being declared as s32 in Run. -12345 is a number that no
        // table expects, so a missing global also shows up as a mismatch.
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -12345;
    }
    float Float(const std::string& call)
    {
        Run("g_Float = " + call + ";");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Float");
        EXPECT_GE(index, 0);
        // Same path as Value, but g_Float is declared as f32 and must be read as a float.
        return index >= 0 ? *static_cast<const float*>(m_Runtime->m_Globals.GetStorage(index)) : -12345.0f;
    }

    vhKeptHooks m_Hooks;
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
    static inline int32_t m_Refreshes = 0;
};

} // namespace

TEST_F(genFuncScriptCityTest, TheTreasuryIsTheScenarioPlayersMoney)
{
    simCity city;
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    players.SetCurrentPlayer(1);
    players.GetPlayer(1)->SetMoney(20.0f);
    // Player 2 is the control: its 7 must survive the calls that change current player 1.
    players.GetPlayer(2)->SetMoney(7.0f);
    Run("SetTreasure(500);");
    EXPECT_EQ(Value("GetTreasure()"), 500);
    Run("AddGold(-600);");
    // 500 - 600 = -100: the treasury may go into debt and is not stopped at zero.
    EXPECT_EQ(Value("GetTreasure()"), -100);
    EXPECT_FLOAT_EQ(players.GetPlayer(1)->GetMoney(), -100.0f);
    EXPECT_FLOAT_EQ(players.GetPlayer(2)->GetMoney(), 7.0f);
    // One refresh for SetTreasure and one for AddGold; the GetTreasure calls in between add none.
    EXPECT_EQ(m_Refreshes, 2);
    // The money is truncated, and held within an s32.
    players.GetPlayer(1)->SetMoney(12.9f);
    EXPECT_EQ(Value("GetTreasure()"), 12);
    // -3.0e10 lies below the smallest s32, -2147483648, so the answer is held at that limit.
    players.GetPlayer(1)->SetMoney(-3.0e10f);
    EXPECT_EQ(Value("GetTreasure()"), INT32_MIN);
}

TEST_F(genFuncScriptCityTest, WithoutThePlayerTheTreasuryDoesNothing)
{
    // No player manager exists yet, so the read gives 0 and the two writes below must neither fail
    // nor refresh the panel.
    EXPECT_EQ(Value("GetTreasure()"), 0);
    Run("SetTreasure(500); AddGold(10);");
    EXPECT_EQ(m_Refreshes, 0);
    simPlayerManager players(nullptr);
    players.CreatePlayers(1);
    players.GetPlayer(0)->SetMoney(40.0f);
    // No current player yet: still nothing.
    EXPECT_EQ(Value("GetTreasure()"), 0);
    players.SetCurrentPlayer(0);
    // Without a city the record itself changes and the panel still refreshes.
    Run("AddGold(2);");
    // 40 + 2 = 42: the earlier AddGold(10), run without players, has left no trace.
    EXPECT_EQ(Value("GetTreasure()"), 42);
    EXPECT_EQ(m_Refreshes, 1);
}

TEST_F(genFuncScriptCityTest, TheCountsAndTheFixedAnswers)
{
    // The stub answers -1 for a name other than Mill, while the table expects 0 for such a name: a
    // negative count must not reach the script.
    simGetRuleHooks().m_CountPrototypeEntities = [](const qkString& name) { return name == qkString("Mill") ? 3 : -1; };
    const struct
    {
        const char* m_Call;
        int32_t m_Value;
    } rows[] = {{"GetNbProto(\"Mill\")", 3},
                {"GetNbProto(\"NoSuchPrototype\")", 0},
                {"GetHpFirstProto(\"Mill\")", 1},
                {"IsMaxHpFirstProto(\"NoSuchPrototype\")", 1},
                {"GetNbFields()", 0},
                {"Diff_FatherHelpIsPossible()", 0},
                {"GetPopulation()", 0}};
    // No city is built in this test, which is why GetPopulation is 0 here. IsMaxHpFirstProto gives
    // 1 even for a prototype that does not exist.
    for (const auto& row : rows)
        EXPECT_EQ(Value(row.m_Call), row.m_Value) << row.m_Call;
    for (const char* call : {"Diff_GetTreasureAtStartFactor()", "Diff_GetFoodAtStartFactor()",
                             "Diff_GetTreasureFromFatherFactor()", "Diff_GetCataGlobalfrequencyFactor()"})
        EXPECT_EQ(Float(call), 0.0f) << call;
}

TEST_F(genFuncScriptCityTest, TheCityCountsItsCitizensAndSetsThePuppetsDistance)
{
    simCity city;
    // Compared with the city's own count instead of a literal, so the test does not depend on how
    // many citizens a new city starts with.
    EXPECT_EQ(Value("GetPopulation()"), city.GetCitizenCount());
    Run("SetDistancePuppet(2500);");
    ASSERT_NE(cSimParameters::Get(), nullptr);
    // The -1.0f fallback differs from the expected distance, so a parameter that was not written
    // cannot pass.
    EXPECT_FLOAT_EQ(cSimParameters::Get()->GetFloat("PUPPET/DistanceSkip", -1.0f), 2500.0f);
}

TEST_F(genFuncScriptCityTest, TheHousesAreCountedByLevelAndByTheirHitPoints)
{
    // Without an entity manager the count is 0; the manager is built just after this on purpose.
    EXPECT_EQ(Value("GetNbHouses()"), 0);
    entManager manager;
    const struct
    {
        uint32_t m_Level;
        float m_HitPoints;
    } houses[] = {{0, 100.0f}, {2, 0.05f}, {3, 50.0f}, {3, 0.0f}};
    for (const auto& row : houses)
    {
        entStanding* house = qkNEW(qkMEM_CAT_DEFAULT, entStanding);
        house->SetHouseLevel(row.m_Level);
        house->SetHitPoints(row.m_HitPoints);
        manager.AddEntity(house);
    }
    // A plain entity that is no house: the total must stay 4 with five entities in the manager.
    manager.AddEntity(qkNEW(qkMEM_CAT_DEFAULT, entBase));
    const struct
    {
        const char* m_Call;
        // The houses with 0.05 and 0 hit points count as destroyed, so a small remainder is not
        // enough to stand. Level 0 or below means every house: just one has level 0, yet 4 are
        // expected. Level 3 gives 2, the destroyed house included.
        int32_t m_Value;
    } rows[] = {{"GetNbHouses()", 4},          {"GetNbHousesDestroyed()", 2}, {"GetNbHousesByLevel(0)", 4},
                {"GetNbHousesByLevel(-5)", 4}, {"GetNbHousesByLevel(3)", 2},  {"GetNbHousesByLevel(4)", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Value(row.m_Call), row.m_Value) << row.m_Call;
}

TEST_F(genFuncScriptCityTest, OnATerritoryCellOnlyItsHousesAreCounted)
{
    // A map from 0 to 10000 both ways, cut in two by a border at x = 5000.
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        // 101 points spaced 100 apart span (101 - 1) x 100 = 10000, which is where the border
        // below ends.
        x = 101;
        y = 101;
        size = 100.0f;
        return true;
    };
    simTerritoryModule territory(nullptr);
    territory.Reset();
    territory.AddSegment(P3f(5000.0f, 0.0f, 0.0f), P3f(5000.0f, 10000.0f, 0.0f));
    // Fatal on purpose, as the next statement indexes both cells.
    ASSERT_EQ(territory.GetCells().size(), 2u);
    // The order of the cells is not assumed: the western one is whichever contains the point
    // (1000, 1000).
    simTerritoryCell* west =
        territory.GetCells()[0]->ContainsPoint(1000.0f, 1000.0f) ? territory.GetCells()[0] : territory.GetCells()[1];
    const std::string name = west->m_Identifier.c_str();
    entManager manager;
    const struct
    {
        uint32_t m_Level;
        float m_X;
    } houses[] = {{1, 1000.0f}, {3, 2000.0f}, {3, 8000.0f}};
    for (const auto& row : houses)
    {
        entStanding* house = qkNEW(qkMEM_CAT_DEFAULT, entStanding);
        house->SetHouseLevel(row.m_Level);
        house->SetPosition(row.m_X, 1000.0f, 0.0f);
        manager.AddEntity(house);
    }
    const struct
    {
        // A std::string and not a char pointer, because the calls are joined with the cell's name
        // at run time and the row has to own the text.
        std::string m_Call;
        // The houses at x = 1000 and 2000 lie west of the border, giving 2 for level 0. Of the two
        // level 3 houses one stands at 8000, so level 3 gives 1.
        int32_t m_Value;
    } rows[] = {{"GetNbHousesByLevelOnTerritory(0, \"" + name + "\")", 2},
                {"GetNbHousesByLevelOnTerritory(3, \"" + name + "\")", 1},
                {"GetNbHousesByLevelOnTerritory(0, \"NoSuchCell\")", 0},
                {"GetNbProtoOnTerritory(\"NoSuchPrototype\", \"" + name + "\")", 0},
                {"GetNbProtoOnTerritory(\"NoSuchPrototype\", \"NoSuchCell\")", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Value(row.m_Call), row.m_Value) << row.m_Call;
}

TEST_F(genFuncScriptCityTest, APrototypesEntitiesAreCountedOnARealCellWithoutGhostsOrThoseGoing)
{
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = 101;
        y = 101;
        size = 100.0f;
        return true;
    };
    simTerritoryModule territory(nullptr);
    territory.Reset();
    territory.AddSegment(P3f(5000.0f, 0.0f, 0.0f), P3f(5000.0f, 10000.0f, 0.0f));
    ASSERT_EQ(territory.GetCells().size(), 2u);
    simTerritoryCell* west =
        territory.GetCells()[0]->ContainsPoint(1000.0f, 1000.0f) ? territory.GetCells()[0] : territory.GetCells()[1];
    std::string name = west->m_Identifier.c_str();
    proBuildingManager buildings;
    proPrototype* mill = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    mill->SetName(qkString("mill"));
    buildings.AddPrototype(mill);
    entManager manager;
    const struct
    {
        // Five mills, of which 2 count: those at 1000 and 2000. The one at 3000 is a ghost, the
        // one at 4000 is queued for destruction and the one at 8000 is in the other cell.
        float m_X;
        bool m_Ghost;
        bool m_Going;
    } mills[] = {{1000.0f, false, false},
                 {2000.0f, false, false},
                 {3000.0f, true, false},
                 {4000.0f, false, true},
                 {8000.0f, false, false}};
    for (const auto& row : mills)
    {
        entBase* entity = qkNEW(qkMEM_CAT_DEFAULT, entBase);
        entity->SetPrototype(mill, false);
        entity->SetPosition(row.m_X, 1000.0f, 0.0f);
        entity->SetGhost(row.m_Ghost);
        manager.AddEntity(entity);
        // Queued after it was added, and the test does not process the queue, so the count itself
        // has to leave the entity out.
        if (row.m_Going)
            manager.QueueDestruction(entity);
    }
    // The cell's name in another case and the prototype's in another case find the same.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const struct
    {
        std::string m_Call;
        int32_t m_Value;
    } rows[] = {{"GetNbProtoOnTerritory(\"mill\", \"" + name + "\")", 2},
                {"GetNbProtoOnTerritory(\"MILL\", \"" + name + "\")", 2},
                {"GetNbProtoOnTerritory(\"mill\", \"NoSuchCell\")", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Value(row.m_Call), row.m_Value) << row.m_Call;
    manager.Reset();
}
