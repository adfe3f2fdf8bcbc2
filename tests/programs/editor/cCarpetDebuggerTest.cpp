// Tests of the carpet debugger: the list of the live carpets, the type combo, the pick, the retype and the destroy.
#include "cCarpetDebugger.h"
#include "cLinkTable.h"
#include "genModuleEvent.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "scaCarpet.h"
#include "scaCarpetDesc.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the debugger against a manager that holds real carpets and drives it through its widgets on
// a headless desktop. The fixture publishes the links and starts the manager before a test creates
// its debugger, which gets no manager as an argument. A test adds carpets, activates the debugger,
// chooses a row or a type, and then checks the selected carpet, its highlight and the manager's
// carpets. Changes made by a retype, a destroy or a pick reach the list with the next Refresh.
class cCarpetDebuggerTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        cLinkTable::Publish(&m_Links);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
    }
    void TearDown() override
    {
        m_Manager.Shutdown();
        // The published pointer leads to a member of this fixture, so it is cleared before the
        // fixture goes, and after the manager's shutdown.
        cLinkTable::Publish(nullptr);
        pfDesktopHeadlessTest::TearDown();
    }
    scaCarpetSurface* Add(float x, int32_t type = E_SCA_Carpet_Bobo_2)
    {
        scaCarpetDesc desc;
        // The corners go round a square of 1000 by 1000: x = 5000 gives a carpet from 5000 to
        // 6000. Callers step x by 5000, so their carpets don't overlap.
        desc.m_Polygon = {P2f(x, 0), P2f(x, 1000), P2f(x + 1000, 1000), P2f(x + 1000, 0)};
        desc.m_Height = 50.0f;
        desc.m_Type = type;
        return m_Manager.AddSurfaceCarpet(desc);
    }
    static std::vector<std::string> Lines(pfDesktopListBox& list)
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < list.GetCount(); ++i)
            lines.push_back(list.GetString(i));
        return lines;
    }
    // Finds the row by its text, because a row shows the carpet's serial in decimal; -1 means that
    // no row has it.
    static int32_t Row(pfDesktopListBox& list, uint32_t serial)
    {
        for (size_t i = 0; i < list.GetCount(); ++i)
            if (list.GetString(i) == std::to_string(serial))
                return int32_t(i);
        return -1;
    }

    vhKeptHooks m_KeptHooks;
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    // Declared after the sectors it points to, so it is destroyed before them.
    scaCarpetManager m_Manager{&m_Sectors};
};

TEST_F(cCarpetDebuggerTest, TheTypeComboOffersTheGroundAndFoundationTypesSorted)
{
    const std::vector<std::string> names = cCarpetDebugger::GetTypeNames();
    EXPECT_EQ(names.size(), 22u);
    for (const char* hidden : {"UseCulture", "None", "Last"})
        EXPECT_EQ(std::count(names.begin(), names.end(), hidden), 0) << hidden;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Foundation_1"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ground_Last"), 0);

    scaCarpetSurface* foundation = Add(0, 18);
    cCarpetDebugger debugger;
    debugger.OnActivate();
    // No Refresh is needed here: the activation alone has filled the list.
    debugger.GetList().Choose({0});
    EXPECT_EQ(debugger.GetSelectedCarpet(), foundation);
    pfDesktopComboBox& combo = debugger.GetTypeCombo();
    // Stops the test at -1, which the cast to size_t below would turn into a huge index.
    ASSERT_GE(combo.GetSelection(), 0);
    EXPECT_EQ(combo.GetItem(size_t(combo.GetSelection())), "Foundation_1");
    EXPECT_TRUE(foundation->IsHighlighted());
}

TEST_F(cCarpetDebuggerTest, ChangingTheTypeReplacesTheCarpetAndSelectsItsNewHandle)
{
    Add(0);
    scaCarpetSurface* second = Add(5000);
    // Copied now because the retype removes this carpet, after which the pointer must not be read.
    const uint32_t old = second->GetSerial();
    cCarpetDebugger debugger;
    debugger.OnActivate();
    debugger.Refresh();
    pfDesktopListBox& list = debugger.GetList();
    list.Choose({Row(list, old)});
    pfDesktopComboBox& combo = debugger.GetTypeCombo();
    const std::vector<std::string> names = cCarpetDebugger::GetTypeNames();
    const auto suit = std::find(names.begin(), names.end(), "Suit_3");
    // The position in the sorted names serves as the combo's row; it is not the type's number.
    combo.Choose(int32_t(suit - names.begin()));
    debugger.Refresh();
    scaCarpetSurface* made = debugger.GetSelectedCarpet();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetSerial(), old);
    EXPECT_EQ(made->GetType(), int32_t(E_SCA_Carpet_Suit_3));
    EXPECT_EQ(m_Manager.FindCarpetBySerial(old), nullptr);
    EXPECT_EQ(list.GetSelection(), Row(list, made->GetSerial()));
    EXPECT_EQ(Lines(list).size(), 2u);
    EXPECT_TRUE(made->IsHighlighted());
}

TEST_F(cCarpetDebuggerTest, DestroyingTheLastCarpetLeavesTheSelectionOnTheNewLastRow)
{
    Add(0);
    scaCarpetSurface* middle = Add(5000);
    scaCarpetSurface* last = Add(10000);
    cCarpetDebugger debugger;
    debugger.OnActivate();
    debugger.Refresh();
    pfDesktopListBox& list = debugger.GetList();
    list.Choose({2});
    ASSERT_EQ(debugger.GetSelectedCarpet(), last);
    debugger.GetDestroyButton().Click();
    // The selection is empty between the click and the next pass.
    EXPECT_EQ(debugger.GetSelectedCarpet(), nullptr);
    debugger.Refresh();
    EXPECT_EQ(list.GetCount(), 2u);
    // Row 2 of three was chosen; two rows remain, so the selection moves to row 1, the middle
    // carpet.
    EXPECT_EQ(list.GetSelection(), 1);
    EXPECT_EQ(debugger.GetSelectedCarpet(), middle);
    EXPECT_TRUE(middle->IsHighlighted());
    // Without a selection the destroy and the combo are disabled.
    list.Choose({});
    EXPECT_FALSE(debugger.GetDestroyButton().IsEnabled());
    EXPECT_FALSE(debugger.GetTypeCombo().IsEnabled());
    EXPECT_FALSE(middle->IsHighlighted());
}

TEST_F(cCarpetDebuggerTest, APickedCarpetIsSelectedAndClosingLetsItGo)
{
    Add(0);
    scaCarpetSurface* second = Add(5000);
    cCarpetDebugger debugger;
    debugger.OnActivate();
    debugger.Refresh();
    // The click action leaves the carpet under the mouse in the manager's slot; the next pass takes it.
    m_Manager.SetClickedCarpet(second);
    debugger.Refresh();
    EXPECT_EQ(debugger.GetSelectedCarpet(), second);
    // Taking the pick empties the slot, so a later pass does not select the same carpet again.
    EXPECT_EQ(m_Manager.GetClickedCarpet(), nullptr);
    EXPECT_EQ(debugger.GetList().GetSelection(), 1);
    EXPECT_TRUE(second->IsHighlighted());
    debugger.ShowWindow(true);
    debugger.OnClose();
    EXPECT_FALSE(debugger.GetWindow()->IsShown());
    EXPECT_EQ(debugger.GetSelectedCarpet(), nullptr);
    EXPECT_FALSE(second->IsHighlighted());
    // A carpet destroyed elsewhere is no selection: destroy and retype do nothing.
    debugger.GetList().Choose({0});
    scaCarpetSurface* first = debugger.GetSelectedCarpet();
    ASSERT_NE(first, nullptr);
    m_Manager.RemoveSurfaceCarpet(first);
    // The selection is already null without a Refresh after the removal.
    EXPECT_EQ(debugger.GetSelectedCarpet(), nullptr);
    debugger.OnDestroy();
    debugger.OnChangeType();
    // Two carpets were added and one removed above, so one left means that neither handler added
    // or removed another.
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 1u);
}

} // namespace
