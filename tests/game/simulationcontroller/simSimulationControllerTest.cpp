// Tests of the simulation controller: the module orders, the game-state gate, the debug menus, the traffic
// factors, the culture entry of a situation and the zone buildings.
#include "simSimulationController.h"

#include "coDebugMenu.h"
#include "entClassRegister.h"
#include "fwkGlobalSettings.h"
#include "fwkTestSupport.h"
#include "genModuleChrono.h"
#include "proPrototypeController.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "qpPropertyManager.h"
#include "simCity.h"
#include "simCultureManager.h"
#include "simModulePathFinding.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTestSupport.h"
#include "simTrafficManager.h"
#include "smoMobilierManager.h"
#include "srdRoadManager.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"
#include "wdProgramHooks.h"
#include "wdSimulationHooks.h"
#include "wdSituation.h"

#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// Read by the game-state hook at each call, so a test changes the state of a running controller by
// assigning here. SetUp puts it back to the in-game value before each test.
int s_GameState = 13;
// Stands for the program's editor switch through the m_IsWorldEditor hook. It has to be set before
// StartController, because the menus are registered while the controller starts.
bool s_Editor = false;

// Fixture that owns one controller at a time. SetUp fills the hooks the controller asks while it
// starts and runs, StartController builds it with real or logging modules, and StopController or
// TearDown takes it down again.
class simSimulationControllerTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        // The lambda captures nothing and reads the static variable when it is called, so the hook
        // needs no refilling when a test changes the state.
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        wdGetProgramHooks().m_IsWorldEditor = [] { return s_Editor; };
        // The program makes the roads' two modules for the controller.
        wdGetProgramHooks().m_CreateRoadManager = [](wdControllerBase* c) -> wdModuleBase* {
            // The new module is handed over to the controller that asked for it; the fixture keeps
            // no pointer and does not delete it.
            return new srdRoadManager(c);
        };
        wdGetProgramHooks().m_CreateStreetFurniture = [](wdControllerBase* c) -> wdModuleBase* {
            return new smoMobilierManager(c);
        };
        s_Editor = false;
        s_GameState = simSimulationController::IN_GAME_STATE;
        // The log, the traffic settings and the free-technology state are static and outlive a
        // test, so each test starts by clearing what an earlier one may have left.
        simTestLog().clear();
        simTrafficManager::ResetSettings();
        simSimulationController::ClearFreeTechnology();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body before its own StopController. The controller is
        // then still running here and has to go before the base class's TearDown. After a normal
        // stop the pointer is null and nothing is stopped twice.
        if (m_Controller != nullptr)
            StopController();
        fwkFolderTest::TearDown();
    }

    // The controller with a logging module in every slot.
    void StartController(bool logging = true)
    {
        // Ignite makes the real modules even for a logging run; the loop below then swaps them one
        // slot at a time. With logging false the real modules stay in place.
        m_Controller = new simSimulationController();
        ASSERT_TRUE(m_Controller->Ignite(""));
        if (!logging)
            return;
        for (int slot = 0; slot < simSimulationController::MODULE_COUNT; ++slot)
        {
            // ReplaceModule hands the old module back, and from then on the caller has to end it.
            // It was ignited by the controller, so it is shut down before it is deleted. The
            // logging module now belongs to the slot.
            wdModuleBase* real = m_Controller->ReplaceModule(slot, new simLoggingModule(m_Controller, slot));
            real->Shutdown();
            delete real;
        }
    }
    void StopController()
    {
        // Shutdown comes before the delete because it is the step that walks the modules and
        // empties the hooks. Clearing the pointer tells TearDown that nothing is left to stop.
        m_Controller->Shutdown();
        delete m_Controller;
        m_Controller = nullptr;
    }

    // Gives 0, 1, 2 up to MODULE_COUNT - 1, which is 18 with nineteen modules: the expected result
    // for a call that walks the slots in plain array order.
    static std::vector<int> ArrayOrder()
    {
        std::vector<int> slots(simSimulationController::MODULE_COUNT);
        std::iota(slots.begin(), slots.end(), 0);
        return slots;
    }

    // As a member it is built before SetUp fills the hooks and destroyed after TearDown, so the
    // test's hooks are still in place while the controller shuts down.
    vhKeptHooks m_KeptHooks;
    simSimulationController* m_Controller = nullptr;
};

TEST_F(simSimulationControllerTest, ProcessRunsTheNineteenModulesInOrderOnlyInGame)
{
    StartController();
    // State 13 is the one that lets Process through. The others, 0 among them, must leave the log
    // without a single Process entry, so a gate that stops only some of the modules fails too.
    const struct
    {
        int m_State;
        bool m_Runs;
    } cases[] = {{13, true}, {10, false}, {15, false}, {0, false}, {7, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_State);
        // The same controller serves all five cases, so without this the entries of state 13 would
        // still be in the log when state 10 is checked.
        simTestLog().clear();
        s_GameState = c.m_State;
        m_Controller->Process();
        EXPECT_EQ(simSlotsOf("Process"), c.m_Runs ? ArrayOrder() : std::vector<int>());
    }
}

TEST_F(simSimulationControllerTest, BroadcastsWalkTheirOwnOrders)
{
    StartController();
    m_Controller->Reset();
    m_Controller->PrepareRender();
    // The logging modules return false from m_bLinkSituation, yet the controller is expected to
    // return true and to reach all the slots: a module's link result neither stops the walk nor
    // becomes the result.
    EXPECT_TRUE(m_Controller->m_bLinkSituation());
    EXPECT_TRUE(m_Controller->m_bPostLinkSituation());
    m_Controller->Render();
    // simSlotsOf compares the operation together with the blank after it, from the start of the
    // entry. "Render" therefore does not pick up "PrepareRender 0", nor "Link" the entry "PostLink
    // 3".
    EXPECT_EQ(simSlotsOf("Reset"), ArrayOrder());
    EXPECT_EQ(simSlotsOf("PrepareRender"), ArrayOrder());
    EXPECT_EQ(simSlotsOf("Link"), ArrayOrder());
    // Only the territory has a post-link step of the controller.
    EXPECT_EQ(simSlotsOf("PostLink"), std::vector<int>({3}));
    // The road manager renders through the world's road layer; players, orders, scoring and title brief not.
    EXPECT_EQ(simSlotsOf("Render"), std::vector<int>({0, 8, 1, 2, 3, 6, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The controller's own Render has just filled the log with fourteen slots; clearing it leaves
    // the road layer's single call to be seen alone.
    simTestLog().clear();
    // The call is static and finds the module through the running controller, so it has to come
    // before StopController.
    simSimulationController::RenderRoadModule();
    EXPECT_EQ(simSlotsOf("Render"), std::vector<int>({7})) << "the road layer draws the module of slot 7";
    StopController();
    // The log is static and still holds the entries after the modules are deleted. The list has
    // nineteen entries, so a module shut down twice or left out shows as well as a wrong order:
    // slots 7 and 8 go first, and 1 goes before 0.
    EXPECT_EQ(simSlotsOf("Shutdown"),
              std::vector<int>({7, 8, 1, 0, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(simSimulationControllerTest, PostIgniteAndsTheFourLateStarts)
{
    // The value -1 matches no slot, so all late starts succeed and PostIgnite returns true. The
    // other four are the slots that have a late start; each in turn reports false, and PostIgnite
    // must then return false.
    for (int failing : {-1, 7, 8, 3, 6})
    {
        SCOPED_TRACE(failing);
        simTestLog().clear();
        m_Controller = new simSimulationController();
        ASSERT_TRUE(m_Controller->Ignite(""));
        for (int slot = 0; slot < simSimulationController::MODULE_COUNT; ++slot)
        {
            // This repeats the swap of StartController because the logging module needs its third
            // argument here: the result LateIgnite gives, false for the failing slot alone.
            wdModuleBase* real =
                m_Controller->ReplaceModule(slot, new simLoggingModule(m_Controller, slot, slot != failing));
            real->Shutdown();
            delete real;
        }
        EXPECT_EQ(m_Controller->PostIgnite(), failing < 0);
        // Every step still runs when one fails.
        EXPECT_EQ(simSlotsOf("LateIgnite"), std::vector<int>({7, 8, 3, 6}));
        // The culture states have to exist after PostIgnite in the failing rounds as well, so
        // their creation must not hang on the result of the late starts.
        EXPECT_TRUE(m_Controller->GetCultureManager()->AreStatesCreated());
        StopController();
    }
}

TEST_F(simSimulationControllerTest, TheRealModulesAreNamedAndPublished)
{
    StartController(false);
    // The index in this table is the slot number, the same number the order tests use. Moving a
    // module to another slot changes this table and the orders expected above.
    const char* const names[simSimulationController::MODULE_COUNT] = {
        "simMapManagerModule",    "simTimeModule",        "simModulePathFinding",       "simTerritoryModule",
        "simPlayerManager",       "simOrderManager",      "simResidenceBuilderManager", "srdRoadManager",
        "smoMobilierManager",     "ovwMediaReportModule", "simBookmarkCitoyenManager",  "simElectricityManager",
        "simMediaBuildingModule", "simIncendieModule",    "simGangLordModule",          "simArbreTechnoModule",
        "simTouristModule",       "simScoringModule",     "simTitleBriefModule"};
    for (int slot = 0; slot < simSimulationController::MODULE_COUNT; ++slot)
    {
        SCOPED_TRACE(slot);
        ASSERT_NE(m_Controller->GetModule(slot), nullptr);
        EXPECT_STREQ(m_Controller->GetModule(slot)->GetName(), names[slot]);
        EXPECT_TRUE(m_Controller->GetModule(slot)->IsIgnited());
    }
    EXPECT_EQ(m_Controller->GetModule(2), simModulePathFinding::Get());
    // The valid slots run from 0 to 18, so 19 is the first one past the end and gives null instead
    // of reading beyond the array.
    EXPECT_EQ(m_Controller->GetModule(19), nullptr);
    // The hooks the controller fills while it runs.
    const wdSimulationHooks& hooks = wdGetSimulationHooks();
    EXPECT_TRUE(hooks.m_RenderRoads);
    EXPECT_TRUE(hooks.m_LinkAllEntities);
    EXPECT_TRUE(hooks.m_ComputeAllActivitiesCulture);
    ASSERT_TRUE(hooks.m_IsCityUpdateOff);
    EXPECT_FALSE(hooks.m_IsCityUpdateOff());
    ASSERT_TRUE(hooks.m_SetPathFindingLoaded);
    // Calling the hook has a visible effect on the path-finding module: its maps are marked dirty.
    hooks.m_SetPathFindingLoaded();
    EXPECT_TRUE(simModulePathFinding::Get()->AreMapsDirty());
    StopController();
    // Shutdown has to take back what the start published, or the program would call into deleted
    // modules through the hook or the Get function.
    EXPECT_EQ(simModulePathFinding::Get(), nullptr);
    EXPECT_FALSE(wdGetSimulationHooks().m_RenderRoads);
}

TEST_F(simSimulationControllerTest, TheEditorRegistersOnlyTheSharedMenus)
{
    // In the editor row the commands add up as 1 for "Rebuild", 5 cheats, 5 speeds and 3 of the
    // road manager, which is 14 in four categories. A command added to one of these menus has to
    // be counted here too.
    const struct
    {
        bool m_Editor;
        uint32_t m_Categories;
        uint32_t m_Commands;
        uint32_t m_Toggles;
    } cases[] = {
        // "Building Customization" with "Rebuild", "General Cheats" without "Speed Construction" (5), "Game
        // Speed" (5); the path-finding toggles are the game's only. The road manager adds "Module Road2" (3) and
        // its three view toggles in the editor only. The game adds "Building Color" with its 13 commands; the gang
        // lords add "TestEvent" with "CreateGangLord" in the game only, the territory its two view toggles.
        {true, 4, 14, 3},
        {false, 15, 69, 88},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Editor);
        // The menu has to exist before the controller starts, since the modules register their
        // entries in it. A fresh one per case keeps the editor's entries out of the game's counts,
        // and it outlives the StopController below.
        coDebugMenu menu(nullptr, nullptr);
        s_Editor = c.m_Editor;
        StartController(false);
        EXPECT_EQ(menu.GetCategoryCount(), c.m_Categories);
        EXPECT_EQ(menu.GetCommandCount(), c.m_Commands);
        EXPECT_EQ(menu.GetToggleCount(), c.m_Toggles);
        StopController();
    }
}

TEST_F(simSimulationControllerTest, TheMoneyOverlayShowsAtMostFourPlayers)
{
    StartController(false);
    simPlayerManager* players = simPlayerManager::Get();
    ASSERT_NE(players, nullptr);
    // Up to four players the line count equals the player count; with six it stays at 4, so the
    // fifth and sixth are left out.
    const struct
    {
        uint32_t m_Players;
        size_t m_Lines;
    } cases[] = {{0, 0}, {2, 2}, {4, 4}, {6, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Players);
        // The controller and its player manager stay the same through the cases, so the players of
        // the previous round are removed before the new ones are added.
        players->DeleteAllPlayers();
        for (uint32_t i = 0; i < c.m_Players; ++i)
            players->AddPlayer()->SetMoney(1000.0f * float(i));
        qkVString lines;
        m_Controller->GetPlayerMoneyLines(lines);
        ASSERT_EQ(lines.size(), c.m_Lines);
        if (c.m_Lines >= 2)
        {
            // Player 1 got 1000.0f * 1, printed with six decimals. The row needs at least two
            // players, hence the guard above.
            EXPECT_STREQ(lines[1].c_str(), "Index:001  |     1000.000000|  |               0|  |               0|  \n");
        }
    }
    // The culture counts: names, counts, the leaver header and the leavers, each cell cut or padded to 16.
    qkVString lines;
    m_Controller->GetCultureCountLines(lines);
    ASSERT_EQ(lines.size(), 4u);
    // The 28 characters compared are the empty label of 8, a bar, the first cell of 16 (two blanks
    // and the 14 letters of the name), the next bar and two blanks of the second cell.
    EXPECT_EQ(std::string(lines[0].c_str()).substr(0, 28), "        |  eCulture_SUITS|  ");
    EXPECT_STREQ(lines[2].c_str(), "LEAVER  \n");
    m_Controller->GetCultureAttractivityLines(lines);
    EXPECT_EQ(lines.size(), 7u);
    StopController();
}

TEST_F(simSimulationControllerTest, TrafficFactorsChangeByTheirRules)
{
    // Choices 0 to 3 act on the graphic factor: double (3 to 6), add one, take one off but not
    // below 1, and halve (5 to 2, while 1 stays 1 and 0 stays 0). Choices 4 to 7 do the same four
    // steps on the day factor, and from 8 on the night factor is meant. 12 and -1 are outside the
    // choices and change nothing.
    const struct
    {
        int m_Choice;
        uint32_t m_GfxBefore;
        float m_SimBefore;
        uint32_t m_GfxAfter;
        float m_SimAfter;
    } cases[] = {
        {0, 3, 0, 6, 0},        {1, 3, 0, 4, 0},        {1, 1, 0, 2, 0},        {1, 0, 0, 1, 0},
        {2, 3, 0, 2, 0},        {2, 1, 0, 1, 0},        {3, 5, 0, 2, 0},        {3, 1, 0, 1, 0},
        {3, 0, 0, 0, 0},        {4, 1, 0.25f, 1, 0.5f}, {5, 1, 2.0f, 1, 3.0f},  {5, 1, 0.0f, 1, 1.0f},
        {6, 1, 3.0f, 1, 2.0f},  {6, 1, 1.0f, 1, 1.0f},  {7, 1, 0.5f, 1, 0.5f},  {7, 1, 4.0f, 1, 2.0f},
        {8, 1, 0.25f, 1, 0.5f}, {11, 1, 1.0f, 1, 1.0f}, {12, 7, 7.0f, 7, 7.0f}, {-1, 7, 7.0f, 7, 7.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Choice);
        simTrafficManager::Settings& settings = simTrafficManager::GetSettings();
        settings.m_GfxFactor = c.m_GfxBefore;
        // The factor the choice should act on gets the case's value and the other one gets 9. The
        // last check of the loop then shows that a day choice leaves the night alone and the
        // reverse.
        settings.m_SimFactorDay = c.m_Choice >= 8 ? 9.0f : c.m_SimBefore;
        settings.m_SimFactorNight = c.m_Choice >= 8 ? c.m_SimBefore : 9.0f;
        simSimulationController::ChangeTrafficFactor(c.m_Choice);
        EXPECT_EQ(settings.m_GfxFactor, c.m_GfxAfter);
        const float changed = c.m_Choice >= 8 ? settings.m_SimFactorNight : settings.m_SimFactorDay;
        const float other = c.m_Choice >= 8 ? settings.m_SimFactorDay : settings.m_SimFactorNight;
        // For choices 0 to 3 the simulation factor must keep its value from before, so the
        // m_SimAfter column is not used in those rows.
        EXPECT_NEAR(changed, c.m_Choice >= 4 || c.m_Choice < 0 ? c.m_SimAfter : c.m_SimBefore, 1e-5f);
        EXPECT_EQ(other, 9.0f);
    }
}

// The debug menu's "Game Speed" entries set the clock's own speed modes, forced: the mode is recorded (the speed
// buttons and a later pause follow it) and its factor runs the clock, even when the mode is already current.
TEST_F(simSimulationControllerTest, TheGameSpeedEntriesSetTheClocksModeForced)
{
    // No controller is started here: RunDebugCommand is static and acts on the clock that exists.
    genModuleChrono clock(nullptr);
    const struct
    {
        const char* m_Label;
        int32_t m_Mode;
        float m_Factor;
    } cases[] = {
        {"x 0.25", 4, 0.25f}, {"x 0.5", 5, 0.5f}, {"x 10", 10, 10.0f}, {"x 20", 20, 20.0f}, {"x 30", 30, 30.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        // Each case starts from mode 0, so the expected mode can only come from the command and
        // not from the round before.
        clock.SetSpeed(0, true);
        ASSERT_TRUE(simSimulationController::RunDebugCommand("Game Speed", c.m_Label));
        EXPECT_EQ(clock.GetSpeedMode(), c.m_Mode);
        EXPECT_FLOAT_EQ(clock.GetTimeFactor(), c.m_Factor);
        EXPECT_FALSE(clock.IsPaused());
        // Moves the factor away while the mode stays as it is. The second run asks for the mode
        // that is already current, and the factor comes back only if the command is not skipped
        // for that reason.
        clock.SetTimeFactor(1.0f);
        ASSERT_TRUE(simSimulationController::RunDebugCommand("Game Speed", c.m_Label));
        EXPECT_FLOAT_EQ(clock.GetTimeFactor(), c.m_Factor);
    }
}

// A situation archive written by the test, with or without the culture entry.
class simCultureEntryTest : public simSimulationControllerTest
{
protected:
    // With a null entry the archive is still written and closed, only without the culture entry,
    // which gives the "missing" case a file that opens. The mode "wb" replaces the file of the
    // previous case.
    void WriteArchive(const std::string* cultureEntry)
    {
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "wb");
        if (cultureEntry != nullptr)
        {
            qkStreamBin stream;
            stream.CreateCopy(cultureEntry->data(), uint32_t(cultureEntry->size()));
            ASSERT_TRUE(archive.AddFile(simSimulationController::CULTURE_ENTRY, stream, cultureEntry->size(), false));
        }
        ASSERT_TRUE(archive.Close());
    }
    // Gives the four bytes of the value as they lie in memory, the same order the memcpy reads of
    // the test below expect. On a little-endian machine Word(38) is 26 00 00 00.
    static std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
};

TEST_F(simCultureEntryTest, TheDataVersionComesBeforeTheCultureBlock)
{
    StartController(false);
    {
        // The modules' own blocks follow; the territory of a world without a map has none to write, so the
        // module pass's result is not what this test watches.
        qkFileZipDir archive(PathOf("saved.vhs").c_str(), "wb");
        m_Controller->m_bSaveSituation(archive);
        // The archive is closed and its scope left before the same file is opened again for
        // reading.
        ASSERT_TRUE(archive.Close());
    }
    qkFileZipDir archive(PathOf("saved.vhs").c_str(), "rb");
    qkStreamBin stream;
    ASSERT_TRUE(archive.OpenEntry(simSimulationController::CULTURE_ENTRY, stream));
    // Eight bytes cover the two words read below: the data version at offset 0 and the block's
    // header at offset 4.
    ASSERT_GE(stream.GetLength(), 8u);
    uint32_t version = 0;
    std::memcpy(&version, stream.GetBuffer(), 4);
    EXPECT_EQ(version, 38u);
    // The culture manager's block: its tagged header of version 0.
    uint32_t header = 0;
    std::memcpy(&header, stream.GetBuffer() + 4, 4);
    EXPECT_EQ(header, 0x80000000u);
    EXPECT_EQ(m_Reports.CountContaining("[simSimulationController] Saving..."), 1u);

    // Read back: the block is taken and the streams are not reset.
    const uint32_t resets = m_Controller->GetCultureManager()->GetStreamResets();
    // Puts the loaded version on a value other than 38, so the check after the load cannot pass on
    // something left from earlier.
    wdSetLoadedVersion(0);
    m_Controller->m_bLoadSituation(archive);
    EXPECT_EQ(wdGetLoadedVersion(), 38u) << "the culture entry set the loaded version, or a module block did";
    EXPECT_EQ(m_Controller->GetCultureManager()->GetStreamResets(), resets);
}

TEST_F(simCultureEntryTest, AnEntryThatCannotBeReadGivesDefaultStreams)
{
    const std::string block = Word(0x80000000u) + std::string("\xbe\xbe\xed\xed", 4);
    // The length is given because the text holds a zero byte, at which the plain constructor would
    // stop. These are the first two bytes of version 38, too few for the four-byte version.
    const std::string shortEntry("\x26\x00", 2);
    // The block behind the version is the full one and 39 is just one above the 38 that is
    // written, so the version number alone makes this entry unreadable.
    const std::string newer = Word(39) + block;
    // The version is the current one, but two bytes follow where the block's header needs four, so
    // the failure comes from the culture manager's read and not from the version check.
    const std::string cut = Word(38) + std::string("\x00\x00", 2);
    const struct
    {
        const char* m_Name;
        const std::string* m_Entry;
        bool m_Reported;
    } cases[] = {{"missing", nullptr, false},
                 {"too short", &shortEntry, true},
                 {"newer", &newer, true},
                 {"block cut short", &cut, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        WriteArchive(c.m_Entry);
        StartController(false);
        // The start's own reports (a folder without cultures.ini and RUDSimMap.ini) are not the load's.
        m_Reports.Clear();
        // Taken after the start, so that a reset made while the controller starts is not counted
        // as one of the load.
        const uint32_t resets = m_Controller->GetCultureManager()->GetStreamResets();
        qkFileZipDir archive(PathOf("city.vhs").c_str(), "rb");
        // The load still succeeds as a whole: a lost culture entry costs the saved streams, not
        // the situation. Exactly one reset must follow, and a report unless the entry is simply
        // missing.
        EXPECT_TRUE(m_Controller->m_bLoadSituation(archive));
        EXPECT_EQ(m_Controller->GetCultureManager()->GetStreamResets(), resets + 1);
        EXPECT_EQ(m_Reports.Count() > 0, c.m_Reported);
        StopController();
    }
}

TEST_F(simSimulationControllerTest, ZoneBuildingsAreNamedByKindAndLevel)
{
    // Kind 0 is the house, 1 to 6 the industries and 7 to 12 the entertainment buildings, with the
    // level added as the last character. Kinds 1 and 7 share the prefix "Preppy" and 6 and 12 the
    // prefix "Suits", so the second group repeats the first six further on. 13 and -1 lie just
    // outside and give no name.
    const struct
    {
        int m_Kind;
        int m_Level;
        const char* m_Name;
    } cases[] = {{0, 0, "house0"},
                 {0, 2, "house2"},
                 {1, 0, "Preppy_industry0"},
                 {6, 0, "Suits_industry0"},
                 {7, 0, "Preppy_Entertainment0"},
                 {12, 0, "Suits_Entertainment0"},
                 {13, 0, nullptr},
                 {-1, 0, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Kind);
        qkString name;
        EXPECT_EQ(simSimulationController::MakeZoneBuildingName(c.m_Kind, c.m_Level, name), c.m_Name != nullptr);
        if (c.m_Name != nullptr)
        {
            EXPECT_STREQ(name.c_str(), c.m_Name);
        }
    }
    // Without the prototype nothing is placed, and the miss is logged.
    EXPECT_FALSE(simSimulationController::PlaceZoneBuilding(0, 1));
    // The report has to carry the name built from kind 0 and level 1, which shows that the search
    // went by that name.
    EXPECT_EQ(m_Reports.CountContaining("house1"), 1u);
    EXPECT_FALSE(simSimulationController::PlaceZoneBuilding(13, 0));
}

TEST_F(simSimulationControllerTest, TheZoneBuildingsOfTheDataFolderAreFound)
{
    // The prototype controller reads ../DATA/DESIGN from the program folder bin/.
    std::filesystem::create_directories(m_Folder / "DATA");
    // The design data is copied into the test's own folder, so the relative path leads to the copy
    // and not to the source data.
    std::filesystem::copy(std::filesystem::path(VH_DATA_DIR) / "DESIGN", m_Folder / "DATA" / "DESIGN",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(m_Folder / "bin");
    // The relative path is resolved from the working directory, so the test has to stand in bin/
    // before LoadDesignFolder runs.
    std::filesystem::current_path(m_Folder / "bin");
    // The value types and the entity classes are registered before the design folder is loaded,
    // because the prototypes are built from them.
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    entClassRegister classes;
    classes.RegisterAllKinds();
    qkINI settings;
    fwkSetGlobalSettings(&settings);
    {
        // The inner scope ends the prototype controller while the settings, the class register and
        // the property manager still exist.
        proPrototypeController prototypes;
        ASSERT_TRUE(prototypes.Ignite(""));
        ASSERT_TRUE(prototypes.LoadDesignFolder());
        // Houses have levels 0 to 2 and the other twelve kinds only level 0, which makes 3 + 12 =
        // 15 buildings to be found in the data.
        for (int kind = 0; kind <= 12; ++kind)
            for (int level = 0; level <= (kind == 0 ? 2 : 0); ++level)
            {
                SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(level));
                EXPECT_TRUE(simSimulationController::PlaceZoneBuilding(kind, level));
            }
        EXPECT_EQ(m_Reports.CountContaining("PlaceZoneBuilding"), 0u);
        prototypes.Shutdown();
    }
    // The global pointer leads to a local object, so it is cleared before that object goes out of
    // scope.
    fwkSetGlobalSettings(nullptr);
    qpPropertyManager::Stop();
}

} // namespace
