// Tests of the scripts' entity, player and building functions in a small world: destruction for the scenario's
// player, properties read and written by path, forbidden prototypes, blocked cells, the forced city hall and the
// campaign's unlocking.
#include "../../entitycontroller/entTestSupport.h"
#include "entCityHallModule.h"
#include "entStanding.h"
#include "genFunctionsScript.h"
#include "genModuleScript.h"
#include "gmoCampaignProgress.h"
#include "gmoConstructionPanel.h"
#include "gmoStartScenarioScreenModule.h"
#include "qpPropertyManager.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Runs compiled scripts against the small entity world of the base fixture and checks the
// entities, players, campaign and construction panel afterwards. SetUp builds the world first,
// then the script runtime, then three players with player 1 as the current one; TearDown goes the
// opposite way. Run compiles and executes a body, Value and Float read a call's result back
// through script globals, and SetOdd plants a float in a global that later scripts pass on. The
// two city hall tests replace the fixture's runtime with the one their script module starts, and
// must then renew m_Runtime and m_Cases.
class genFuncScriptEntityWorldTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        m_Players.CreatePlayers(3);
        m_Players.SetCurrentPlayer(1);
        // The test city keeps its own current player beside the player manager's. Both have to
        // name player 1, or the scripts and the world would act for different players.
        entTestCity::s_CurrentPlayer = 1;
    }
    void TearDown() override
    {
        qscShutdown();
        entWorldTest::TearDown();
    }
    void Run(const std::string& body)
    {
        const std::string name = "Case" + std::to_string(++m_Cases);
        // Declared with the first script of a runtime only, which is why a test that changes the
        // runtime sets m_Cases back to 0.
        const std::string globals = m_Cases == 1 ? "s32 g_Value;\nf32 g_Float;\nf32 g_Odd;\n" : "";
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    int32_t Value(const std::string& call)
    {
        Run("g_Value = " + call + ";");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Value");
        // The cast matches the s32 declaration of g_Value; -12345 marks a global that was not
        // found and differs from the tables' values.
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -12345;
    }
    float Float(const std::string& call)
    {
        Run("g_Float = " + call + ";");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Float");
        return index >= 0 ? *static_cast<const float*>(m_Runtime->m_Globals.GetStorage(index)) : -12345.0f;
    }
    // The global g_Odd, which scripts pass on, set to a value a script cannot write (NaN, an infinity).
    void SetOdd(float value)
    {
        // Running a script first makes sure g_Odd is declared even when SetOdd is the first call
        // of a test. The 0.0 is overwritten directly in the runtime's storage.
        Run("g_Odd = 0.0;");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Odd");
        ASSERT_GE(index, 0);
        *static_cast<float*>(m_Runtime->m_Globals.GetStorage(index)) = value;
    }
    // The added .0 turns the identifier into a floating literal, the form in which these functions
    // take it.
    static std::string Id(const entBase* entity) { return std::to_string(entity->GetGuid()) + ".0"; }

    vhKeptHooks m_Hooks;
    simPlayerManager m_Players{nullptr};
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
};

} // namespace

TEST_F(genFuncScriptEntityWorldTest, DestroyEntityActsForTheScenariosPlayerInsideTheStep)
{
    entBase* mine = Make(entCLASS_BUILDING, "villa", 1);
    entBase* theirs = Make(entCLASS_BUILDING, "villa", 0);
    // Emptied after the buildings are made, so that the check below sees nothing but commands sent
    // by the scripts.
    entTestCity::s_Sent.clear();
    Run("DestroyEntity(" + Id(theirs) + ");");
    EXPECT_FALSE(theirs->IsPendingDestruction()) << "player 0's, not the scenario player's";
    EXPECT_FLOAT_EQ(entTestCity::s_Money[0], 1000.0f);
    // The identifier's fraction is dropped; the cost of 20 is taken from player 1 and counted in its budget.
    Run("DestroyEntity(" + std::to_string(mine->GetGuid()) + ".9);");
    EXPECT_TRUE(mine->IsPendingDestruction());
    // 1000 - 20 = 980. Player 0's money was checked separately above and stayed at 1000.
    EXPECT_FLOAT_EQ(entTestCity::s_Money[1], 980.0f);
    EXPECT_TRUE(entTestCity::s_Sent.empty()) << "run here, never sent as a command";
    // No entity, an identifier out of an f32's exact range, NaN: nothing.
    SetOdd(std::nanf(""));
    // 4242 is an identifier no entity has here, and 16777216 is 2^24, from where an f32 no longer
    // holds every integer. The money staying at 980 shows that no further destruction was paid
    // for.
    Run("DestroyEntity(4242.0); DestroyEntity(16777216.0); DestroyEntity(g_Odd);");
    EXPECT_FLOAT_EQ(entTestCity::s_Money[1], 980.0f);
}

TEST_F(genFuncScriptEntityWorldTest, EntityPropertiesAreReadAndWrittenByPathAndType)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    // The value types are registered before the first property is read or written by path.
    manager->RegisterValueTypes();
    entBase* house = Make(entCLASS_STANDING, "house", 1);
    const std::string id = Id(house);
    Run("SetPropertyEntityS32(\"CulturePreference/Prefered\", " + id + ", 5);");
    EXPECT_EQ(static_cast<entStanding*>(house)->GetPreferredCulture(), 5);
    Run("SetPropertyEntityF32(\"Sim/PDV\", " + id + ", 42.5);");
    // The path Sim/PDV reaches the same value as GetHitPoints, so a script's write can be checked
    // on the entity itself.
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 42.5f);
    const struct
    {
        std::string m_Call;
        // A refused read gives 0, so the rows that must succeed use values other than 0: 5 for the
        // culture and 1 for the player.
        int32_t m_Value;
    } integers[] = {
        {"GetPropertyEntityS32(\"CulturePreference/Prefered\", " + id + ")", 5},
        {"GetPropertyEntityS32(\"Sim/PlayerID\", " + id + ")", 1},
        // An f32 variable read as s32, a path naming nothing, an unknown entity: 0.
        {"GetPropertyEntityS32(\"Sim/PDV\", " + id + ")", 0},
        {"GetPropertyEntityS32(\"Sim/Nothing\", " + id + ")", 0},
        {"GetPropertyEntityS32(\"CulturePreference/Prefered\", 4242.0)", 0},
    };
    for (const auto& row : integers)
        EXPECT_EQ(Value(row.m_Call), row.m_Value) << row.m_Call;
    const struct
    {
        std::string m_Call;
        float m_Value;
    } floats[] = {
        {"GetPropertyEntityF32(\"Sim/PDV\", " + id + ")", 42.5f},
        {"GetPropertyEntityF32(\"CulturePreference/Prefered\", " + id + ")", 0.0f},
        {"GetPropertyEntityF32(\"Sim/PDV\", 16777216.0)", 0.0f},
    };
    for (const auto& row : floats)
        EXPECT_FLOAT_EQ(Float(row.m_Call), row.m_Value) << row.m_Call;
    // A read-only variable keeps its value; a value of the other type, NaN and infinity are refused.
    Run("SetPropertyEntityS32(\"Sim/PlayerID\", " + id + ", 3);");
    // Player 1 owns the house since Make, and the script's 3 must not replace it.
    EXPECT_EQ(house->GetPlayerID(), 1);
    // An s32 written to an f32 variable is refused, not converted: otherwise the hit points would
    // be 7.
    Run("SetPropertyEntityS32(\"Sim/PDV\", " + id + ", 7);");
    for (const float odd : {std::nanf(""), INFINITY, -INFINITY})
    {
        SetOdd(odd);
        Run("SetPropertyEntityF32(\"Sim/PDV\", " + id + ", g_Odd);");
    }
    // One check covers four refused writes, the s32 and the three odd floats: the value is still
    // the 42.5 written at the start.
    EXPECT_FLOAT_EQ(house->GetHitPoints(), 42.5f);
    // The entities are reset while the property manager is still running, and it is stopped
    // afterwards.
    m_Manager.Reset();
    qpPropertyManager::Stop();
}

TEST_F(genFuncScriptEntityWorldTest, PlayerPropertiesAreFoundByIndex)
{
    qpPropertyManager* manager = qpPropertyManager::Start(false);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    m_Players.GetPlayer(2)->SetMoney(10.0f);
    // Index 0 is not the current player, which is 1, so this shows that the index picks the player
    // from the list.
    Run("SetPropertyPlayerF32(\"Money\", 0, 250.0);");
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(0)->GetMoney(), 250.0f);
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(2)->GetMoney(), 10.0f);
    const struct
    {
        const char* m_Call;
        // Three players give the indices 0 to 2, so 3 and -1 lie just outside on either side and
        // read as 0.
        float m_Value;
    } rows[] = {{"GetPropertyPlayerF32(\"Money\", 0)", 250.0f},
                {"GetPropertyPlayerF32(\"Money\", 2)", 10.0f},
                {"GetPropertyPlayerF32(\"Money\", 3)", 0.0f},
                {"GetPropertyPlayerF32(\"Money\", -1)", 0.0f},
                {"GetPropertyPlayerF32(\"NoSuchPath\", 0)", 0.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(Float(row.m_Call), row.m_Value) << row.m_Call;
    EXPECT_EQ(Value("GetPropertyPlayerS32(\"Money\", 0)"), 0) << "an f32 read as s32";
    // Outside the list, of the other type, or not a number: nothing is written.
    Run("SetPropertyPlayerF32(\"Money\", 3, 1.0); SetPropertyPlayerS32(\"Money\", 0, 9);");
    SetOdd(std::nanf(""));
    Run("SetPropertyPlayerF32(\"Money\", 0, g_Odd);");
    // All three refused writes are checked at once: 1.0 to player 3, the s32 9 and the NaN leave
    // the 250 in place.
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(0)->GetMoney(), 250.0f);
    qpPropertyManager::Stop();
}

TEST_F(genFuncScriptEntityWorldTest, ForbiddenPrototypesAndLockedDestructionAreKeptInLowerCase)
{
    // The script module holds the forbidden names and the city the locked ones; both have to exist
    // before the scripts run.
    genModuleScript script(nullptr);
    simCity city;
    Run("AddForbiddenProto(\"Big_Villa\"); UndoForbiddenProto(\"big_villa\");");
    // Still forbidden after UndoForbiddenProto: a caller cannot count on that function to allow
    // the prototype again.
    EXPECT_TRUE(script.IsPrototypeForbidden(qkString("big_villa")));
    EXPECT_TRUE(script.IsPrototypeForbidden(qkString("BIG_VILLA")));
    // One entry, although the name was passed in two spellings.
    EXPECT_EQ(script.GetForbiddenPrototypeCount(), 1u);
    Run("LockPrototypeDestruction(\"Temple\", 1); LockPrototypeDestruction(\"temple\", 1);");
    EXPECT_TRUE(city.IsPrototypeLocked(qkString("temple")));
    // The name was locked twice, yet a single unlock in a third spelling frees it: locks are not
    // counted.
    Run("LockPrototypeDestruction(\"TEMPLE\", 0);");
    EXPECT_FALSE(city.IsPrototypeLocked(qkString("temple")));
}

TEST_F(genFuncScriptEntityWorldTest, ACellNamedInAnyCaseIsBlockedAndUnblocked)
{
    // The extent is (101 - 1) x 100 = 10000 both ways, so the segment below runs from edge to edge
    // and makes two cells.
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
    simTerritoryCell* cell = territory.GetCells()[0];
    // A copy is changed to upper case; the cell keeps its own spelling, and the lookup has to
    // bridge the difference.
    std::string name = cell->m_Identifier.c_str();
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    Run("BlockPosingCell(\"" + name + "\"); BlockPosingCell(\"NoSuchCell\");");
    EXPECT_EQ(cell->m_Blocked, 1);
    // The neighbouring cell stays free, so neither the real name nor the unknown one blocks more
    // than it names.
    EXPECT_EQ(territory.GetCells()[1]->m_Blocked, 0);
    Run("UnblockPosingCell(\"" + name + "\");");
    EXPECT_EQ(cell->m_Blocked, 0);
}

// The bundled data's city hall is the building "city_hall", marked as the city hall; "townhall_01" is the city hall
// module's look, which the player does not build: the forced construction places the first.
TEST_F(genFuncScriptEntityWorldTest, TheForcedCityHallOfTheBundledDataIsTheMarkedBuilding)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    const std::filesystem::path design = std::filesystem::path(VH_DATA_DIR) / "DESIGN" / "Building";
    // The town hall is loaded first, so picking simply the first prototype would choose the wrong
    // one and fail the test.
    for (const char* file : {"CityHall/townhall_01.xml", "Municipal/city_hall.xml"})
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        ASSERT_TRUE(prototype->LoadXmlFile((design / file).string().c_str())) << file;
        // The count before adding is the position the prototype is about to take, so index and
        // position agree.
        prototype->SetIndex(static_cast<int32_t>(m_Buildings.GetCount()));
        m_Buildings.AddPrototype(prototype);
    }
    ASSERT_NE(Prototype("city_hall"), nullptr);
    ASSERT_TRUE(Prototype("city_hall")->m_IsCityHall);
    entCityHallModule hall(nullptr);
    // Called after both prototypes are in the building manager, as the part prototypes are looked
    // up among them.
    hall.LoadPartPrototypes();
    EXPECT_EQ(hall.GetPartPrototype(entCityHallModule::PART_TOWNHALL), Prototype("townhall_01"));
    EXPECT_EQ(hall.GetCityHallPrototype(), Prototype("city_hall"));
    // The fixture's runtime has to end before the module starts its own in Ignite.
    qscShutdown();
    genModuleScript script(nullptr);
    ASSERT_TRUE(script.Ignite("genModuleScript"));
    // The pointer from SetUp refers to the runtime that was shut down, so it must be fetched again
    // before the next Run.
    m_Runtime = qscGetRuntime();
    // The new runtime has no globals yet; with the counter at 0 the next Run declares them again.
    m_Cases = 0;
    gmoConstructionPanel panel;
    proPrototype* placed = nullptr;
    panel.Services().m_StartPosing = [](int32_t, bool) {};
    // The panel's service is replaced by a recorder, so the test sees which prototype is handed
    // over without any real placing.
    panel.Services().m_SetPrototype = [&placed](proPrototype* prototype) { placed = prototype; };
    Run("ForceCityHallConstruction(0);");
    // The script call leaves just a name behind; Process then turns that name into the prototype
    // given to the panel.
    EXPECT_EQ(std::string(script.GetPendingPrototypeName().c_str()), "city_hall");
    script.Process();
    EXPECT_EQ(placed, Prototype("city_hall"));
    script.Shutdown();
    qpPropertyManager::Stop();
}

TEST_F(genFuncScriptEntityWorldTest, TheForcedCityHallIsPlacedOnTheNextFrame)
{
    // The one prototype this test adds itself. With no city_hall loaded the forced construction
    // falls back on the town hall's look, unlike in the test before.
    AddPrototype("townhall_01");
    entCityHallModule hall(nullptr);
    hall.LoadPartPrototypes();
    ASSERT_NE(hall.GetPartPrototype(entCityHallModule::PART_TOWNHALL), nullptr);
    // The module's own runtime, with the game functions it registers.
    qscShutdown();
    genModuleScript script(nullptr);
    ASSERT_TRUE(script.Ignite("genModuleScript"));
    m_Runtime = qscGetRuntime();
    m_Cases = 0;
    gmoConstructionPanel panel;
    std::vector<int32_t> modes;
    proPrototype* placed = nullptr;
    // Each start of the posing is recorded, so that a second start for the same request would be
    // noticed.
    panel.Services().m_StartPosing = [&modes](int32_t mode, bool) { modes.push_back(mode); };
    panel.Services().m_SetPrototype = [&placed](proPrototype* prototype) { placed = prototype; };
    Run("ForceCityHallConstruction(0);");
    EXPECT_EQ(std::string(script.GetPendingPrototypeName().c_str()), "townhall_01");
    EXPECT_EQ(placed, nullptr) << "not in the script's own call";
    script.Process();
    EXPECT_EQ(placed, Prototype("townhall_01"));
    // Besides being handed over, the prototype is remembered by the panel as the forced one.
    EXPECT_EQ(panel.GetForcedPrototype(), Prototype("townhall_01"));
    EXPECT_EQ(modes.size(), 1u);
    // The request is used up by one Process; a name left here would be placed again on the next
    // frame.
    EXPECT_TRUE(script.GetPendingPrototypeName().IsEmpty());
    // A name no prototype has is forgotten without a placement.
    placed = nullptr;
    script.SetPendingPrototypeName(qkString("no_such_hall"));
    script.Process();
    // The recorder was cleared above, so null means that Process made no new placement and not
    // that an old result was kept.
    EXPECT_EQ(placed, nullptr);
    EXPECT_TRUE(script.GetPendingPrototypeName().IsEmpty());
    script.Shutdown();
}

TEST_F(genFuncScriptEntityWorldTest, ZebrocastilUnlocksTheWholeCampaignAndSavesIt)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("genFuncScriptZebrocastil"));
    const std::string path = (folder.Path() / "proc.sec").string();
    gmoStartScenarioScreenModule board(nullptr);
    // The progress is replaced by one tied to a path in the temporary folder, so the save made by
    // the script lands there.
    board.GetProgress() = gmoCampaignProgress(path.c_str());
    board.GetProgress().Init(
        {{1, 0, qkString("a")}, {2, 0, qkString("b")}, {5, 0, qkString("c")}, {6, 1, qkString("d")}});
    // Mission 5 must start locked, or the check after the script would prove nothing.
    ASSERT_FALSE(board.GetProgress().IsUnlocked(5, 0));
    Run("zebrocastil();");
    for (const gmoCampaignProgress::Entry& entry : board.GetProgress().GetEntries())
    {
        EXPECT_TRUE(entry.m_Unlocked) << entry.m_MissionId;
        // Unlocking does not touch the marks: mission 1 is the single marked entry, and 2, 5 and 6
        // are unlocked without a mark.
        EXPECT_EQ(entry.m_Marked, entry.m_MissionId == 1) << entry.m_MissionId;
    }
    // A second object loads the file from disk, so this checks what was saved and not what the
    // board holds in memory.
    gmoCampaignProgress saved(path.c_str());
    ASSERT_TRUE(saved.Load());
    // Comparing the written form of both covers all the entries in one step.
    EXPECT_EQ(saved.Write(), board.GetProgress().Write());
}
