// Tests of the widget manager (names, the top level's names, event widget, deletion) and of the delayed script
// calls it advances.
#include "qoWidgetManager.h"
#include "qkMem.h"
#include "qkVString.h"
#include "qoDelayedScriptCalls.h"
#include "qoInterpolationManager.h"
#include "qoInterpolationMove.h"
#include "qoWidget.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds small widget trees under a manager and checks how names, ids, parents and deletion
// behave, then how script calls with a delay are started. The fixture adds a script runtime and
// the list of delayed calls. UpdateAnimations advances the delays, a call whose delay has run out
// becomes a latent of the runner, and RunLatents executes it. Deletion also takes two steps:
// DeleteWidget detaches, and the next Process destroys.
qoWidget* NewWidget(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr)
{
    qoWidget* widget = qkNEW(qoInterpolationManager::s_MemCategory, qoWidget);
    widget->SetName(name);
    manager.AddWidget(widget, parent);
    return widget;
}

class qoDelayedScriptCallsTest : public testing::Test
{
protected:
    qoDelayedScriptCallsTest()
    {
        const char* text = "s32 started;\ns32 withArgs;\nvoid later() { started = started + 1; }\n"
                           "void needs(s32 n) { withArgs = n; }\n";
        EXPECT_TRUE(
            m_Runtime.m_Compiler.CompileText("c:\\scripts\\later.scp", text, static_cast<uint32_t>(std::strlen(text))));
        m_Calls = qoDelayedScriptCalls::Create();
    }
    // The body runs before the members are destroyed, so the calls go away while the manager and
    // the runtime still exist.
    ~qoDelayedScriptCallsTest() override { qoDelayedScriptCalls::Destroy(); }

    // Reads the script global as an s32, so the name must be one of the two declared in the
    // constructor's text.
    int32_t Global(const char* name)
    {
        return *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(m_Runtime.m_Globals.FindGlobal(name)));
    }

    qscRuntime m_Runtime;
    qoWidgetManager m_Manager;
    qoDelayedScriptCalls* m_Calls = nullptr;
};

} // namespace

TEST(qoWidgetManager, FindsWidgetsByExactNameUnderTheRoot)
{
    qoWidgetManager manager;
    EXPECT_EQ(qoWidgetManager::Get(), &manager);
    qoWidget* panel = NewWidget(manager, "Panel");
    qoWidget* button = NewWidget(manager, "OkButton", panel);
    EXPECT_EQ(manager.FindWidget("OkButton"), button);
    EXPECT_EQ(manager.FindWidget("okbutton"), nullptr);
    EXPECT_EQ(button->GetParent(), panel);
    EXPECT_EQ(panel->GetParent(), manager.GetRoot());
    // Smaller z lies in front: two levels below the root, whose z is 1.0, the button stands at
    // 0.998.
    EXPECT_FLOAT_EQ(button->GetZPriority(), 0.998f);
    EXPECT_NE(button->GetId(), panel->GetId());
}

TEST(qoWidgetManager, DeletingAWidgetForgetsItsNameAnimationsAndEventRole)
{
    qoWidgetManager manager;
    qoWidget* panel = NewWidget(manager, "Panel");
    qoWidget* child = NewWidget(manager, "Child", panel);
    // The move targets the child while the panel gets deleted, so the clean-up has to reach the
    // whole subtree.
    auto* move = qkNEW(qoInterpolationManager::s_MemCategory, qoInterpolationMove, child, 1.0f, 0, 5.f, 5.f, true);
    move->SetDeleteWhenDone(true);
    manager.GetInterpolationManager().Add(move);
    manager.RunEventFunction(child, -1); // no runner call for a bad index, but the widget is the event's
    EXPECT_EQ(CurrentEventWidget, child);
    manager.DeleteWidget(panel);
    // The widgets leave the tree at once and are destroyed at the next Process.
    EXPECT_EQ(manager.GetRoot()->GetChildren().size(), 0u);
    EXPECT_EQ(manager.FindWidget("Child"), child);
    manager.Process();
    EXPECT_EQ(manager.FindWidget("Child"), nullptr);
    EXPECT_EQ(manager.GetInterpolationManager().GetCount(), 0u);
    EXPECT_EQ(CurrentEventWidget, nullptr);
    EXPECT_EQ(manager.GetRoot()->GetChildren().size(), 0u);
    // A move still listed here would write to the destroyed child.
    manager.UpdateAnimations(0.1f, 0.1f);
}

TEST_F(qoDelayedScriptCallsTest, StartsTheFunctionAtTheFrameTheDelayRunsOut)
{
    // Two steps of 0.2 reach 0.4 and leave the call waiting; the third reaches 0.6, past 0.5, and
    // starts it.
    m_Calls->Add("later", 0.5f);
    m_Manager.UpdateAnimations(0.2f, 0.0f);
    m_Manager.UpdateAnimations(0.2f, 0.0f);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 0);
    EXPECT_EQ(m_Calls->GetEntries().size(), 1u);
    m_Manager.UpdateAnimations(0.2f, 0.0f);
    EXPECT_EQ(m_Calls->GetEntries().size(), 0u);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
    EXPECT_EQ(Global("started"), 0); // a process: it runs at the next RunLatents
    m_Runtime.m_Runner.RunLatents(10);
    EXPECT_EQ(Global("started"), 1);
}

TEST_F(qoDelayedScriptCallsTest, DropsNegativeEmptyUnknownAndArgumentTakingCalls)
{
    m_Calls->Add("later", -1.0f);
    m_Calls->Add("", 0.0f);
    // The 0.01 delay runs out within the single 0.016 step, so an unknown name cannot just stay in
    // the list.
    m_Calls->Add("nobody", 0.01f);
    m_Calls->Add("needs", 0.0f);
    // Added last to show that the refused calls before it do not stop the list.
    m_Calls->Add("later", 0.0f);
    m_Calls->Update(0.016f);
    EXPECT_EQ(m_Calls->GetEntries().size(), 0u);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1); // only the last
    m_Runtime.m_Runner.RunLatents(10);
    EXPECT_EQ(Global("started"), 1);
    EXPECT_EQ(Global("withArgs"), 0);
}

TEST(qoWidgetManager, TheTopLevelNamesAreTheRootsAndThoseOfItsDirectChildren)
{
    qoWidgetManager manager;
    qkVString names;
    // The list is emptied before it is filled: with this entry kept there would be four names.
    names.push_back(qkString("stale"));
    qoWidget* viewport = NewWidget(manager, "VIEWPORT");
    // An unnamed direct child is left out, and so is INNER, which lies one level too deep.
    NewWidget(manager, "");
    NewWidget(manager, "INNER", viewport);
    NewWidget(manager, "MAINSCREEN");
    manager.GetTopLevelNames(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].c_str(), "ROOT");
    EXPECT_STREQ(names[1].c_str(), "VIEWPORT");
    EXPECT_STREQ(names[2].c_str(), "MAINSCREEN");
}
