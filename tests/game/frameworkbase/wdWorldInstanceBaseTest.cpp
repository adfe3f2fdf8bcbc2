// Tests of the world's tree: registration, the broadcasts in their orders, shutdown and its warnings.
#include "wdTestWorld.h"

#include "fwkGlobalSettings.h"
#include "fwkTestSupport.h"
#include "qkINI.h"
#include "vhKeptHooks.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdOverlayHooks.h"
#include "wdSituation.h"
#include "wdSoundHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

// Add ignites what it makes, and igniting registers it with its parent, so both objects are
// already registered when the test tries again by hand.
TEST(wdRegistration, ASecondRegistrationIsRefusedWithOneWarning)
{
    fwkReportCatch reports;
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    wdTestModule& module = controller.Add("m");
    EXPECT_TRUE(controller.IsRegistered());
    EXPECT_TRUE(module.IsRegistered());

    // A refused call returns false and leaves the parent's list at one entry. A duplicate entry
    // would make each broadcast reach the object twice.
    EXPECT_FALSE(controller.AddModule(&module));
    EXPECT_FALSE(test.m_World.AddController(&controller));
    EXPECT_EQ(controller.GetModules().size(), 1u);
    EXPECT_EQ(test.m_World.GetControllers().size(), 1u);
    // One report for each refused call, in the order of the calls: the module's first, then the
    // controller's.
    ASSERT_EQ(reports.Count(), 2u);
    EXPECT_EQ(reports.All()[0].m_Code, wdMSG_WARNING);
    EXPECT_EQ(reports.All()[0].m_Message, "[wdControllerBase] module already registered");
    EXPECT_EQ(reports.All()[1].m_Message, "[wdWorldInstanceBase] controller already registered");

    // Removing what is not there fails without a word.
    wdTestModule stranger(nullptr, "x");
    EXPECT_FALSE(controller.RemoveModule(&stranger));
    EXPECT_EQ(reports.Count(), 2u);
}

// A missing parent does not make Ignite fail: the object ends up ignited but unregistered. Only
// the module reports it, so the count stays at 1 after the controller has ignited too.
TEST(wdRegistration, ObjectsWithoutAParentStayUnregistered)
{
    fwkReportCatch reports;
    wdTestModule naked(nullptr, "naked");
    EXPECT_TRUE(naked.Ignite(""));
    EXPECT_FALSE(naked.IsRegistered());
    EXPECT_TRUE(naked.IsIgnited());
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_EQ(reports.All()[0].m_Message, "[wdModuleBase] naked: controller is NULL");

    // No world is current: the controller ignites without registering, and without a message.
    ASSERT_EQ(wdWorldInstanceBase::GetCurrent(), nullptr);
    wdTestController lonely("lonely");
    EXPECT_TRUE(lonely.Ignite(""));
    EXPECT_FALSE(lonely.IsRegistered());
    EXPECT_TRUE(lonely.IsIgnited());
    EXPECT_EQ(reports.Count(), 1u);
}

// Broadcasts go depth first where a controller passes them on: c1, its modules m1 and m2, then c2
// and its m3. Which names appear depends on the test classes: wdTestController overrides Process,
// Render and Reset without calling the base, so modules stay silent there, while its HookD logs
// and then calls the base.
TEST(wdBroadcast, TheWorldAndTheControllersCallInRegistrationOrder)
{
    wdTestWorld test;
    wdTestController& first = test.Add("c1");
    first.Add("m1");
    first.Add("m2");
    test.Add("c2").Add("m3");
    EXPECT_EQ(wdWorldInstanceBase::GetCurrent(), &test.m_World);

    // The lambdas capture nothing, so they convert to plain function pointers and get the world as
    // an argument.
    struct Case
    {
        const char* m_Label;
        void (*m_Run)(wdTestWorld&);
        Log m_Expected;
    };
    // HookE and the options call are not overridden by wdTestController, so only modules log them.
    // Cases that run on m_Controllers[0] reach c1 alone, which is why m3 is missing from their
    // lists.
    const Case cases[] = {
        {"PostIgnite", [](wdTestWorld& t) { t.m_World.PostIgnite(); }, {"c1.PostIgnite", "c2.PostIgnite"}},
        {"Process", [](wdTestWorld& t) { t.m_World.Process(); }, {"c1.Process", "c2.Process"}},
        {"RenderScene", [](wdTestWorld& t) { t.m_World.RenderScene(); }, {"c1.Render", "c2.Render"}},
        {"Reset", [](wdTestWorld& t) { t.m_World.Reset(); }, {"c1.Reset", "c2.Reset"}},
        {"OnFrameMessage",
         [](wdTestWorld& t) { t.m_World.OnFrameMessage(1, 0, 2); },
         {"c1.OnFrameMessage", "c2.OnFrameMessage"}},
        {"HookD",
         [](wdTestWorld& t) { t.m_World.HookD(); },
         {"c1.HookD", "m1.HookD", "m2.HookD", "c2.HookD", "m3.HookD"}},
        {"HookE", [](wdTestWorld& t) { t.m_World.HookE(); }, {"m1.HookE", "m2.HookE", "m3.HookE"}},
        {"NotifyGraphicsOptionsChanged",
         [](wdTestWorld& t) {
             const int32_t levels[] = {1, 0};
             t.m_World.NotifyGraphicsOptionsChanged(levels, 2);
         },
         {"m1.OnOptionsChanged 1 0", "m2.OnOptionsChanged 1 0", "m3.OnOptionsChanged 1 0"}},
        {"NotifyGraphicsOptionsChanged without set levels",
         [](wdTestWorld& t) { t.m_World.NotifyGraphicsOptionsChanged(nullptr, 0); },
         {"m1.OnOptionsChanged", "m2.OnOptionsChanged", "m3.OnOptionsChanged"}},
        {"RenderReflection",
         [](wdTestWorld& t) { t.m_Controllers[0]->RenderReflection(); },
         {"m1.RenderReflection", "m2.RenderReflection"}},
        {"HookA", [](wdTestWorld& t) { t.m_Controllers[0]->HookA(); }, {"m1.HookA", "m2.HookA"}},
        {"Link", [](wdTestWorld& t) { t.m_Controllers[0]->m_bLinkSituation(); }, {"m1.Link", "m2.Link"}},
        {"PostLink",
         [](wdTestWorld& t) { t.m_Controllers[0]->m_bPostLinkSituation(); },
         {"m1.PostLink", "m2.PostLink"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        // The log is shared by the whole process and compared as a whole, so the entries of the
        // case before must go first.
        wdTestLog().clear();
        c.m_Run(test);
        EXPECT_EQ(wdTestLog(), c.m_Expected);
    }
}

// The results are not combined. With c1 giving false and c2 giving true the world gives true,
// where a logical AND would give false. A world without controllers gives true.
TEST(wdBroadcast, PrepareRenderGivesTheLastControllersResult)
{
    wdTestWorld test;
    EXPECT_TRUE(test.m_World.PrepareRender());
    test.Add("c1").m_PrepareResult = false;
    EXPECT_FALSE(test.m_World.PrepareRender());
    test.Add("c2");
    EXPECT_TRUE(test.m_World.PrepareRender());
}

TEST(wdBroadcast, PostIgniteEndsWithTheStartUpCallsOfTheOtherSubsystems)
{
    // Static, because lambdas without captures can still reach it. It therefore outlives the test
    // body and is cleared at the start for a repeated run.
    static Log s_Calls;
    s_Calls.clear();
    const vhKeptHooks kept;
    wdGetOverlayHooks().m_GiveWidgetsDefaultHandlers = [] { s_Calls.push_back("widgets"); };
    wdGetGeneralHooks().m_SetUpProfiler = [] { s_Calls.push_back("profiler"); };
    wdGetSoundHooks().m_SelectSoundTrack = [](int track) { s_Calls.push_back("track " + std::to_string(track)); };
    wdGetSoundHooks().m_SetSoundPlay = [](bool on) { s_Calls.push_back(on ? "play on" : "play off"); };
    {
        wdTestWorld test;
        test.Add("c1");
        test.m_World.PostIgnite();
        EXPECT_EQ(wdTestLog(), Log({"c1.PostIgnite"}));
    }
    // Compared after the world is gone, so a hook called during ignition or shutdown would show up
    // here as an extra entry. The sound track is selected before playing is switched on.
    EXPECT_EQ(s_Calls, Log({"widgets", "profiler", "track 1001", "play on"}));
}

// Shutting a controller down also shuts down the modules still registered with it, and reports
// their number once. One module takes the singular wording, and an empty list gives no report.
TEST(wdShutdown, ModulesLeftAreCountedAndShutDown)
{
    struct Case
    {
        int m_Modules;
        const char* m_Warning;
    };
    const Case cases[] = {
        {3, "[wdControllerBase] modules list not empty (3 modules left)"},
        {1, "[wdControllerBase] modules list not empty (1 module left)"},
        {0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Modules);
        // Made anew for each case, so the count of reports starts at zero.
        fwkReportCatch reports;
        wdTestWorld test;
        wdTestController& controller = test.Add("c");
        for (int i = 0; i < c.m_Modules; ++i)
            controller.Add("m" + std::to_string(i));
        controller.Shutdown();
        EXPECT_FALSE(controller.IsRegistered());
        EXPECT_FALSE(controller.IsIgnited());
        EXPECT_TRUE(controller.IsShutDown());
        EXPECT_TRUE(controller.GetModules().empty());
        EXPECT_TRUE(test.m_World.GetControllers().empty());
        // m_Owned still holds the modules after they have left the controller's list, so their
        // state can be read here. Each must have lost its pointer to the controller as well.
        for (auto& module : controller.m_Owned)
        {
            EXPECT_TRUE(module->IsShutDown());
            EXPECT_FALSE(module->IsRegistered());
            EXPECT_EQ(module->GetController(), nullptr);
        }
        ASSERT_EQ(reports.Count(), c.m_Warning ? 1u : 0u);
        if (c.m_Warning)
        {
            EXPECT_EQ(reports.All()[0].m_Message, c.m_Warning);
        }
    }
}

// The return value tells the two calls apart: the first does the work and gives true, the second
// gives false and leaves the module shut down. The world's destructor relies on this tolerance, as
// it calls Shutdown on every owned module again.
TEST(wdShutdown, ASecondModuleShutdownDoesNotUnregisterAgain)
{
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    wdTestModule& module = controller.Add("m");
    EXPECT_TRUE(module.Shutdown());
    EXPECT_FALSE(module.Shutdown());
    EXPECT_TRUE(module.IsShutDown());
    EXPECT_TRUE(controller.GetModules().empty());
}

TEST(wdShutdown, TheWorldShutsDownControllersLeftAndIsCurrentNoMore)
{
    fwkReportCatch reports;
    wdTestWorld test;
    test.Add("c1").Add("m1");
    test.Add("c2");
    test.m_World.Shutdown();
    EXPECT_EQ(wdWorldInstanceBase::GetCurrent(), nullptr);
    EXPECT_TRUE(test.m_World.GetControllers().empty());
    for (auto& controller : test.m_Controllers)
        EXPECT_TRUE(controller->IsShutDown());
    // At least one, not exactly one: c1 still has m1 when the world shuts it down, and that brings
    // a warning of its own. The world's warning comes first because it is given before the
    // controllers are shut down.
    ASSERT_GE(reports.Count(), 1u);
    EXPECT_EQ(reports.All()[0].m_Message, "[wdWorldInstanceBase] controller list not empty (2 controllers left)");
}

namespace {

// A module whose own Shutdown forgets to unregister.
class StubbornModule : public wdTestModule
{
public:
    using wdTestModule::wdTestModule;
    bool Shutdown() override { return false; }
};

// A controller whose own Shutdown forgets to unregister.
class StubbornController : public wdTestController
{
public:
    using wdTestController::wdTestController;
    void Shutdown() override {}
};

} // namespace

// A parent that repeats until its list is empty would never finish if it relied on the child's
// Shutdown to unregister. The parent must therefore drop the child itself.
TEST(wdShutdown, ObjectsWhoseShutdownKeepsThemRegisteredDoNotStallTheLoop)
{
    fwkReportCatch reports;
    wdTestWorld test;
    wdTestController& controller = test.Add("c");
    // A local object and not one made by Add, so it is not in m_Owned and the destructor of the
    // test world does not touch it. It is declared after test and so is destroyed before it.
    StubbornModule stubborn(&controller, "stubborn");
    stubborn.Ignite("");
    controller.Shutdown();
    EXPECT_TRUE(controller.GetModules().empty());
    EXPECT_FALSE(stubborn.IsRegistered());

    // Registers through the current world when ignited. The first controller has already left the
    // list, so this is the only one the world finds at its shutdown.
    StubbornController other("other");
    other.Ignite("");
    test.m_World.Shutdown();
    EXPECT_TRUE(test.m_World.GetControllers().empty());
    EXPECT_FALSE(other.IsRegistered());
}

// Parents are destroyed here without a Shutdown call, so their destructors have to detach the
// children. Otherwise a child would keep a dangling pointer and use it when it is destroyed in
// turn.
TEST(wdShutdown, ModulesAndControllersMayOutliveTheirParent)
{
    fwkReportCatch reports;
    auto module = std::make_unique<wdTestModule>(nullptr, "m");
    auto controller = std::make_unique<wdTestController>("c");
    {
        wdWorldInstanceBase world;
        world.Ignite();
        controller->Ignite("");
        // Replaces the module made above, which had no controller and was never ignited. This one
        // registers with a controller that is itself in the world.
        module = std::make_unique<wdTestModule>(controller.get(), "m");
        module->Ignite("");
        EXPECT_TRUE(module->IsRegistered());
    }
    EXPECT_EQ(wdWorldInstanceBase::GetCurrent(), nullptr);
    EXPECT_FALSE(controller->IsRegistered());
    // The controller goes while its module is still registered; the module must then read as
    // unregistered, with a null controller.
    controller.reset();
    EXPECT_FALSE(module->IsRegistered());
    EXPECT_EQ(module->GetController(), nullptr);
    module.reset();
    // Destruction is silent, unlike Shutdown, which warns about children that are left.
    EXPECT_EQ(reports.Count(), 0u);
}

class wdGlobalSettingsTest : public fwkFolderTest
{
};

TEST_F(wdGlobalSettingsTest, IgniteReadsTheShowLoadingTimeFlag)
{
    struct Case
    {
        const char* m_Text;
        bool m_Expected;
    };
    // The last case has the right key in the wrong section, which must count as not set.
    const Case cases[] = {
        {"[DEBUG_GLOBAL]\nShowLoadingTime=1\n", true},
        {"[DEBUG_GLOBAL]\nShowLoadingTime=0\n", false},
        {"[OTHER]\nShowLoadingTime=1\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        Write("DefaultGlobal.INI", c.m_Text);
        qkINI settings;
        ASSERT_TRUE(settings.Load(qkString(PathOf("DefaultGlobal.INI").c_str()), true, true));
        fwkSetGlobalSettings(&settings);
        // Preset to the opposite of what is expected, so the check passes only if Ignite really
        // writes the flag, also when the value is false.
        wdSetShowLoadingTime(!c.m_Expected);
        wdWorldInstanceBase world;
        world.Ignite();
        EXPECT_EQ(wdIsShowLoadingTime(), c.m_Expected);
        world.Shutdown();
        // The settings object is local to this pass of the loop, so the global pointer is cleared
        // before the object is destroyed. The check after the loop also needs it to be null.
        fwkSetGlobalSettings(nullptr);
    }
    // Without global settings the flag is off.
    wdSetShowLoadingTime(true);
    wdWorldInstanceBase world;
    world.Ignite();
    EXPECT_FALSE(wdIsShowLoadingTime());
    world.Shutdown();
}
