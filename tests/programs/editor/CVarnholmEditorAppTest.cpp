// Tests of the editor application's idle step (as a table), the script editor's focus hooks and the loop's end.
#include "CVarnholmEditorApp.h"
#include "CDataBuilderHooks.h"
#include "pfMessage.h"
#include "pfMessageBox.h"
#include "pfRegistry.h"
#include "qseMain.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Test palettes stand in for the special editors and the world: each records its call by name.
struct IdleWorld
{
    bool m_Minimised = false;
    bool m_CustomizeActive = false;
    bool m_CarpetVisible = false;
    bool m_MeshVisible = false;
    std::vector<std::string> m_Calls;

    void Fill(CVarnholmEditorApp& app)
    {
        CVarnholmEditorApp::IdleTargets& t = app.GetIdleTargets();
        t.m_UpdatePalettes = [this] { m_Calls.push_back("palettes"); };
        t.m_DesktopIdle = [this] { m_Calls.push_back("desktop"); };
        t.m_IsMinimised = [this] { return m_Minimised; };
        t.m_CustomizeEditorActive = [this] { return m_CustomizeActive; };
        t.m_CustomizeEditorTick = [this] { m_Calls.push_back("customize"); };
        t.m_CarpetEditorVisible = [this] { return m_CarpetVisible; };
        t.m_CarpetEditorTick = [this] { m_Calls.push_back("carpet"); };
        t.m_WorldTick = [this] { m_Calls.push_back("world"); };
        t.m_MeshViewVisible = [this] { return m_MeshVisible; };
        t.m_MeshViewRender = [this] { m_Calls.push_back("mesh"); };
        t.m_PendingRequests = [this] { m_Calls.push_back("requests"); };
        app.SetIdleSleep([this] { m_Calls.push_back("sleep"); });
    }
};

struct IdleCase
{
    const char* m_Name;
    bool m_SlowDivisor;
    bool m_Minimised;
    bool m_CustomizeActive;
    bool m_CarpetVisible;
    bool m_MeshVisible;
    bool m_Quitting;
    // The calls of the idle calls 1 to 50, summed up: the calls of the working ones, and how many worked.
    bool m_Result;
    std::vector<std::string> m_Calls;
    uint32_t m_Working;
};

const std::vector<std::string> kWorld = {"palettes", "desktop", "world", "requests", "sleep"};

const IdleCase kIdleCases[] = {
    {"the world, every call", false, false, false, false, false, false, true, kWorld, 50},
    {"the world and the mesh view",
     false,
     false,
     false,
     false,
     true,
     false,
     true,
     {"palettes", "desktop", "world", "mesh", "requests", "sleep"},
     50},
    {"the customization editor before the carpet editor",
     false,
     false,
     true,
     true,
     true,
     false,
     true,
     {"palettes", "desktop", "customize", "requests", "sleep"},
     50},
    {"the carpet editor instead of the world",
     false,
     false,
     false,
     true,
     true,
     false,
     true,
     {"palettes", "desktop", "carpet", "requests", "sleep"},
     50},
    {"minimised: the palettes only", false, true, false, false, false, false, false, {"palettes", "desktop"}, 50},
    {"quitting: nothing is ticked",
     false,
     false,
     true,
     false,
     false,
     true,
     true,
     {"palettes", "desktop", "requests", "sleep"},
     50},
    {"one call in fifty while the script editor has the focus", true, false, false, false, false, false, true, kWorld,
     1},
};

TEST(CVarnholmEditorAppIdle, EachCaseTicksWhatItShould)
{
    for (const IdleCase& c : kIdleCases)
    {
        SCOPED_TRACE(c.m_Name);
        CVarnholmEditorApp app;
        IdleWorld world;
        world.Fill(app);
        world.m_Minimised = c.m_Minimised;
        world.m_CustomizeActive = c.m_CustomizeActive;
        world.m_CarpetVisible = c.m_CarpetVisible;
        world.m_MeshVisible = c.m_MeshVisible;
        if (c.m_Quitting)
            app.SetQuitting();
        if (c.m_SlowDivisor)
            CVarnholmEditorApp::ScriptEditorFocusHook();
        uint32_t working = 0;
        for (int32_t call = 0; call < 50; ++call)
        {
            const size_t before = world.m_Calls.size();
            const bool result = app.OnIdle(call);
            if (world.m_Calls.size() == before)
            {
                EXPECT_FALSE(result) << "a skipped call asks for no more";
                continue;
            }
            ++working;
            EXPECT_EQ(result, c.m_Result);
            EXPECT_EQ(std::vector<std::string>(world.m_Calls.begin() + long(before), world.m_Calls.end()), c.m_Calls);
        }
        CVarnholmEditorApp::ScriptEditorBlurHook();
        EXPECT_EQ(working, c.m_Working);
        EXPECT_EQ(app.GetIdleCalls(), 50u);
    }
}

TEST(CVarnholmEditorAppIdle, TheFocusHooksSetTheDivisor)
{
    EXPECT_EQ(CVarnholmEditorApp::GetIdleDivisor(), 0u);
    CVarnholmEditorApp::ScriptEditorFocusHook();
    EXPECT_EQ(CVarnholmEditorApp::GetIdleDivisor(), 50u);
    CVarnholmEditorApp::ScriptEditorBlurHook();
    EXPECT_EQ(CVarnholmEditorApp::GetIdleDivisor(), 0u);
}

TEST(CVarnholmEditorAppIdle, TheScriptEditorWindowCallsTheHooksUnlessItsModuleSetItsOwn)
{
    qseMain::s_FocusGained = nullptr;
    qseMain::s_FocusLost = nullptr;
    CVarnholmEditorApp::InstallScriptEditorFocusHooks();
    ASSERT_NE(qseMain::s_FocusGained, nullptr);
    qseMain::s_FocusGained();
    EXPECT_EQ(CVarnholmEditorApp::GetIdleDivisor(), 50u);
    qseMain::s_FocusLost();
    EXPECT_EQ(CVarnholmEditorApp::GetIdleDivisor(), 0u);
    static int s_Own = 0;
    qseMain::s_FocusGained = [] { ++s_Own; };
    CVarnholmEditorApp::InstallScriptEditorFocusHooks();
    qseMain::s_FocusGained();
    EXPECT_EQ(s_Own, 1);
    EXPECT_EQ(CVarnholmEditorApp::GetIdleDivisor(), 0u);
    qseMain::s_FocusGained = nullptr;
    qseMain::s_FocusLost = nullptr;
}

TEST(CVarnholmEditorAppIdle, TheFiftiethCallWorksWhileTheScriptEditorHasTheFocus)
{
    CVarnholmEditorApp app;
    IdleWorld world;
    world.Fill(app);
    CVarnholmEditorApp::ScriptEditorFocusHook();
    for (int32_t call = 1; call < 50; ++call)
        EXPECT_FALSE(app.OnIdle(call));
    EXPECT_TRUE(world.m_Calls.empty());
    EXPECT_TRUE(app.OnIdle(50));
    EXPECT_EQ(world.m_Calls, kWorld);
    CVarnholmEditorApp::ScriptEditorBlurHook();
}

// The loop: idle calls while the queue is empty, then the quit message ends it through ExitInstance.
TEST(CVarnholmEditorAppRun, TheWorldTicksUntilTheQuitMessage)
{
    pfMsg stale;
    while (pfPeekMessage(stale, true))
    {
    }
    CVarnholmEditorApp app;
    IdleWorld world;
    world.Fill(app);
    int ticks = 0;
    app.GetIdleTargets().m_WorldTick = [&] {
        if (++ticks == 3)
            pfPostQuitMessage(0);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(app.IsQuitting());
}

// Messages that never stop coming still leave the world an idle step every 100 ms of the loop's clock.
TEST(CVarnholmEditorAppRun, ABusyQueueStillTicksTheWorldEveryHundredMilliseconds)
{
    pfMsg stale;
    while (pfPeekMessage(stale, true))
    {
    }
    CVarnholmEditorApp app;
    IdleWorld world;
    world.Fill(app);
    // Every reading of the clock is 30 ms later than the one before.
    uint32_t now = 0;
    app.SetClock([&] { return now += 30; });
    int ticks = 0;
    // The first idle step floods the queue with 20 messages; once the world has ticked again the quit message
    // waits behind them.
    app.GetIdleTargets().m_WorldTick = [&] {
        if (++ticks == 1)
            for (int i = 0; i < 20; ++i)
                pfPostMessage(nullptr, pfWM_USER, 0, 0);
        else
            pfPostQuitMessage(0);
    };
    EXPECT_EQ(app.Run(), 0);
    // The first step, then one step for every fourth message of the flood (120 ms after the time taken).
    EXPECT_EQ(ticks, 6);
}

// The test setting's commands: the entries kept in order, a text of another form keeps none.
TEST(CVarnholmEditorAppCommands, TheSettingNamesPassesAndCommands)
{
    struct Case
    {
        const char* m_Text;
        bool m_Read;
        std::vector<std::pair<uint32_t, uint32_t>> m_Commands;
    };
    const Case cases[] = {
        {"", true, {}},
        {"30,32791", true, {{30, 32791}}},
        {"30,32791;40,57664", true, {{30, 32791}, {40, 57664}}},
        {"30,32791;", true, {{30, 32791}}},
        {"30", false, {}},
        {"x,32791", false, {}},
        {"0,32791", false, {}},
        {"30,32791;40", false, {}},
        {"30,-5", false, {}},
        {"30,32791x", false, {}},
    };
    CVarnholmEditorApp app;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        EXPECT_EQ(app.ReadTestCommands(c.m_Text), c.m_Read);
        std::vector<std::pair<uint32_t, uint32_t>> read;
        for (const CVarnholmEditorApp::TestCommand& command : app.GetTestCommands())
            read.emplace_back(command.m_Pass, command.m_Id);
        EXPECT_EQ(read, c.m_Commands);
    }
    EXPECT_TRUE(app.ReadTestCommands(nullptr));
    EXPECT_TRUE(app.GetTestCommands().empty());
}

// The data builder's hooks: "builddds" (any case) runs its dialog, "demo_unused" its batch pass; a cancelled
// dialog lets the start go on.
class CVarnholmEditorAppDataBuilder : public testing::Test
{
protected:
    void TearDown() override
    {
        GetDataBuilderHooks().m_RunDataBuilder = nullptr;
        GetDataBuilderHooks().m_RunDemoUnusedPass = nullptr;
    }
    static inline int s_Dialogs = 0;
    static inline int s_Batches = 0;
    static inline int s_Answer = 0;
};

TEST_F(CVarnholmEditorAppDataBuilder, TheArgumentsReachTheHooks)
{
    s_Dialogs = 0;
    s_Batches = 0;
    s_Answer = 2;
    GetDataBuilderHooks().m_RunDataBuilder = [] {
        ++s_Dialogs;
        return s_Answer;
    };
    GetDataBuilderHooks().m_RunDemoUnusedPass = [] { ++s_Batches; };
    CVarnholmEditorApp app;
    app.BuildDataFromCommandLine({"-situation", "-BuildDDS", "x_demo_unused_y", "other", "builddds"});
    EXPECT_EQ(s_Dialogs, 2);
    EXPECT_EQ(s_Batches, 1);
    // Without the hooks nothing runs (the request is only told).
    GetDataBuilderHooks().m_RunDataBuilder = nullptr;
    GetDataBuilderHooks().m_RunDemoUnusedPass = nullptr;
    app.BuildDataFromCommandLine({"builddds", "demo_unused"});
    EXPECT_EQ(s_Dialogs, 2);
}

TEST_F(CVarnholmEditorAppDataBuilder, AConfirmedBuildShowsDoneAndEndsTheStartThroughANormalReturn)
{
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ok);
    s_Dialogs = 0;
    s_Answer = 1;
    GetDataBuilderHooks().m_RunDataBuilder = [] {
        ++s_Dialogs;
        return s_Answer;
    };
    CVarnholmEditorApp app;
    // The first confirmed build ends the start: the later arguments are not looked at.
    EXPECT_TRUE(app.BuildDataFromCommandLine({"BuildDDS", "builddds"}));
    EXPECT_EQ(s_Dialogs, 1);
    // A cancelled build lets the start go on.
    s_Answer = 2;
    EXPECT_FALSE(app.BuildDataFromCommandLine({"BuildDDS"}));
    EXPECT_EQ(s_Dialogs, 2);
}

// The profile's recent-file list: File1 to File4 under the editor's key, the empty and missing ones left out, a
// fifth never read.
TEST(CVarnholmEditorAppProfile, TheRecentFileListHoldsFourEntries)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("CVarnholmEditorAppProfile"));
    const vhKeptSetting kept(pfREGISTRY_SETTING);
    setenv(pfREGISTRY_SETTING, (folder.Path() / "registry.ini").c_str(), 1);
    EXPECT_STREQ(CVarnholmEditorApp::GetProfileKey(), "Software\\QuellbrookGames\\VarnholmEditor");
    const pfRegKey key("Software\\QuellbrookGames\\VarnholmEditor\\Recent File List");
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"File1", "SAVE\\a.vhs"}, {"File2", ""}, {"File4", "SAVE\\d.vhs"}, {"File5", "SAVE\\e.vhs"}})
        ASSERT_EQ(pfRegWriteUSValue(key, name, pfREG_SZ, value, uint32_t(std::strlen(value) + 1), 0), pfREG_OK);
    CVarnholmEditorApp app;
    app.LoadStdProfileSettings(4);
    EXPECT_EQ(app.GetRecentFiles(), (std::vector<std::string>{"SAVE\\a.vhs", "SAVE\\d.vhs"}));
    // Without a file there is nothing.
    setenv(pfREGISTRY_SETTING, (folder.Path() / "none.ini").c_str(), 1);
    app.LoadStdProfileSettings(4);
    EXPECT_TRUE(app.GetRecentFiles().empty());
}

} // namespace
