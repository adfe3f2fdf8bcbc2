// Tests of the territory module's district operations: the current territory's index, the selection cancelled
// with its tool, the border segment under the cursor, painting a district another territory owns, the toggle of
// the district palette with and without a player territory, and the tools the territory window binds.
#include "genModuleEvent.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopPushButton.h"
#include "simTerritoryTestSupport.h"
#include "simTerritoryWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture over one map cut by a border at x = 5000 into a west and an east district. Mouse
// positions and ground points are the same numbers here, so At(9000, 5000) is a click in the east
// district.
class simTerritoryCellOpsTest : public simTerritoryTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first; the lines below replace one of its hooks and work on its
        // module.
        simTerritoryTest::SetUp();
        // The cursor's screen point is the ground point.
        m_Hooks.m_PickGround = [](int32_t x, int32_t y, float& wx, float& wy) {
            wx = float(x);
            wy = float(y);
            return true;
        };
        m_Module.RegisterEditorActions();
        // Taken while no tool is selected, so RestoreDefaultBindings later returns to a state
        // without a tool on the left button.
        m_Events.TakeDefaultCopy();
        Add(5000.0f, 0.0f, 5000.0f, MAX);
    }
    static genEventPosition At(int32_t x, int32_t y)
    {
        genEventPosition p;
        p.m_X = x;
        p.m_Y = y;
        return p;
    }
    genModuleEvent m_Events{nullptr};
};

} // namespace

TEST_F(simTerritoryCellOpsTest, TheCurrentIndexIsMinusOneForAnEmptyListOrATerritoryOutsideIt)
{
    simTerritory* player = m_Module.GetPlayerTerritory();
    ASSERT_NE(player, nullptr);
    m_Module.SetCurrentTerritory(player);
    // The player territory heads the list, so it has index 0 and the territory added next gets 1.
    EXPECT_EQ(m_Module.GetCurrentTerritoryIndex(), 0);
    simTerritory* second = m_Module.AddTerritory();
    m_Module.SetCurrentTerritory(second);
    EXPECT_EQ(m_Module.GetCurrentTerritoryIndex(), 1);
    // Never added to the list: being current is not enough to have an index.
    simTerritory stranger;
    m_Module.SetCurrentTerritory(&stranger);
    EXPECT_EQ(m_Module.GetCurrentTerritoryIndex(), -1);
    // This also drops the module's pointer to stranger, a local that dies before the fixture's
    // module does.
    m_Module.SetCurrentTerritory(nullptr);
    EXPECT_EQ(m_Module.GetCurrentTerritoryIndex(), -1);
    // An empty list answers -1 even with a current territory.
    simTerritoryModule empty(nullptr);
    empty.SetCurrentTerritory(&stranger);
    EXPECT_EQ(empty.GetCurrentTerritoryIndex(), -1);
}

// The limit is strict. With the border at x = 5000, a cursor at 5799 or 4201 is 799 away and finds
// it, while 5800 and 4200 are exactly 800 away and do not. At y = 5000 the map's edges are at
// least 4200 away, so they cannot answer instead.
TEST_F(simTerritoryCellOpsTest, ASegmentExactlyEightHundredUnitsAwayIsNotTaken)
{
    struct Case
    {
        int32_t m_X;
        bool m_Found;
    } cases[] = {{5000, true}, {5799, true}, {5800, false}, {4201, true}, {4200, false}};
    for (const Case& c : cases)
    {
        const genEventPosition p = At(c.m_X, 5000);
        EXPECT_EQ(m_Module.GetBorderSegmentUnderCursor(&p) != nullptr, c.m_Found) << c.m_X;
    }
    // The same point found the border in the first case above, so the null result below comes from
    // the failed pick alone.
    m_Hooks.m_PickGround = nullptr;
    const genEventPosition p = At(5000, 5000);
    EXPECT_EQ(m_Module.GetBorderSegmentUnderCursor(&p), nullptr) << "a pick that misses the terrain";
}

TEST_F(simTerritoryCellOpsTest, PaintingADistrictAnotherTerritoryOwnsMovesItAndCancellingRestoresTheBindings)
{
    simTerritory* fief = m_Module.AddTerritory();
    fief->m_Kind = simTerritory::KIND_FIEF;
    simTerritoryCell* east = CellAt(9000, 5000);
    // Ownership is held twice, as the district's m_Owner and in the territory's m_Cells. The setup
    // has to fill both, and painting has to change both, which is why both are checked afterwards.
    east->SetOwner(fief);
    fief->AddCell(east);
    m_Module.SetCurrentTerritory(m_Module.GetPlayerTerritory());
    const genEventPosition p = At(9000, 5000);
    // The handler is called directly with the module as its second argument, so no tool needs to
    // be bound yet. The current territory receives the district.
    EXPECT_TRUE(simTerritoryModule::OnMousePaintCell(&p, &m_Module));
    EXPECT_EQ(east->m_Owner, m_Module.GetPlayerTerritory());
    EXPECT_TRUE(fief->m_Cells.empty()) << "the old owner loses it";
    // A tool stays bound until the selection is cancelled.
    m_Module.SelectTool(simTerritoryModule::TOOL_PAINT);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), "Ed_OnMousePaintCell");
    m_Module.SelectCellAt(P2f(1000, 1000));
    ASSERT_NE(m_Module.GetSelectedCell(), nullptr);
    m_Module.CancelCellSelection();
    EXPECT_EQ(m_Module.GetSelectedCell(), nullptr);
    EXPECT_TRUE(m_Module.IsNeedUpdate());
    // The slot that held the paint action answers a null pointer once unbound, not an empty name.
    EXPECT_EQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), nullptr);
}

TEST_F(simTerritoryCellOpsTest, TheToggleAnswersWhetherTheOwnerChangedAndNeedsAPlayerTerritory)
{
    // A second border makes three districts: below 5000, 5000 to 7000, and above 7000. The middle
    // one keeps far from touching west.
    Add(7000.0f, 0.0f, 7000.0f, MAX);
    simTerritory* player = m_Module.GetPlayerTerritory();
    simTerritoryCell* west = CellAt(1000, 5000);
    simTerritoryCell* far = CellAt(9000, 5000);
    // The steps share state, so their order matters: far is refused because the player already
    // holds west, whereas west could join while the player held nothing.
    struct Step
    {
        const char* m_Name;
        simTerritoryCell* m_Selected;
        bool m_Result;
        simTerritory* m_Owner;
    } steps[] = {
        {"nothing selected", nullptr, false, nullptr},
        {"the first district joins", west, true, player},
        {"one that borders no player district stays", far, false, nullptr},
        {"the first leaves again", west, true, nullptr},
    };
    for (const Step& step : steps)
    {
        m_Module.SetSelectedCell(step.m_Selected);
        EXPECT_EQ(m_Module.TogglePlayerCell(), step.m_Result) << step.m_Name;
        if (step.m_Selected != nullptr)
        {
            EXPECT_EQ(step.m_Selected->m_Owner, step.m_Owner) << step.m_Name;
        }
    }
    // Without a territory of kind Player, buying, selling and toggling change nothing and answer false.
    player->m_Kind = simTerritory::KIND_FIEF;
    // The last step left west without an owner, so a null owner after the three calls shows that
    // none of them assigned it.
    m_Module.SetSelectedCell(west);
    EXPECT_FALSE(m_Module.TogglePlayerCell());
    EXPECT_FALSE(m_Module.BuySelectedCell(nullptr));
    EXPECT_FALSE(m_Module.SellSelectedCell(nullptr));
    EXPECT_EQ(west->m_Owner, nullptr);
    player->m_Kind = simTerritory::KIND_PLAYER;
}

TEST_F(simTerritoryCellOpsTest, TheWindowsToolsBindTheirActionsAndTheTypeListRefreshesTheControls)
{
    setenv("VH_DESKTOP", "headless", 1);
    // A test that stops at a failed ASSERT never reaches its closing Shutdown, so each window test
    // first ends whatever application may still be running.
    pfDesktopApp::Shutdown();
    ASSERT_TRUE(pfDesktopApp::Start());
    {
        // The inner block destroys the window before the application is shut down.
        simTerritoryWindow window(m_Module);
        window.Show(true);
        struct Case
        {
            int32_t m_Id;
            const char* m_Action;
        } cases[] = {
            {simTerritoryWindow::ID_PICK, "Ed_OnMouseClickCell"},
            {simTerritoryWindow::ID_PAINT, "Ed_OnMousePaintCell"},
            {simTerritoryWindow::ID_UNPAINT, "Ed_OnMouseUnpaintCell"},
            {simTerritoryWindow::ID_REMOVE_BORDERS, "Ed_OnMouseRemoveSegment"},
        };
        for (const Case& c : cases)
        {
            // A control can be disabled by the module's state, as the next test shows; enabling it
            // here leaves only the binding under test.
            window.Control<pfDesktopWindow>(c.m_Id)->Enable(true);
            ASSERT_TRUE(window.Control<pfDesktopPushButton>(c.m_Id)->Click()) << c.m_Action;
            EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), c.m_Action);
        }
        // Removes the last tool's binding, so the paint action found next can only come from the
        // check box.
        m_Events.RestoreDefaultBindings();
        window.Control<pfDesktopCheckBox>(simTerritoryWindow::ID_DRAW_PATH)->Click();
        EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), "Ed_OnMousePaintCell")
            << "\"Draw Path\" starts the paint tool";
        // A new territory of another kind: choosing Fief on the type list refreshes the controls.
        simTerritory* fief = m_Module.AddTerritory();
        // The type list edits the current territory, so the new one is made current before the
        // window is refreshed and a type chosen.
        m_Module.SetCurrentTerritory(fief);
        window.RefreshTerritories(true);
        auto* kind = window.Control<pfDesktopComboBox>(simTerritoryWindow::ID_KIND);
        // The kind's value doubles as the position in the list, so the list's order has to match
        // the enumeration.
        kind->Choose(simTerritory::KIND_FIEF);
        EXPECT_EQ(fief->m_Kind, simTerritory::KIND_FIEF);
        // -1 means no selection and must not be stored as a kind.
        kind->Choose(-1);
        EXPECT_EQ(fief->m_Kind, simTerritory::KIND_FIEF) << "no choice changes nothing";
    }
    pfDesktopApp::Shutdown();
}

TEST_F(simTerritoryCellOpsTest, WithNoTerritoryAtAllShowingTheWindowChoosesNoneAndDisablesItsControls)
{
    // Removal changes the list, so the loop asks for the front again each time instead of
    // iterating. The player territory goes too.
    while (!m_Module.GetTerritories().empty())
        m_Module.RemoveTerritory(m_Module.GetTerritories().front());
    setenv("VH_DESKTOP", "headless", 1);
    pfDesktopApp::Shutdown();
    ASSERT_TRUE(pfDesktopApp::Start());
    {
        simTerritoryWindow window(m_Module);
        window.Show(true);
        EXPECT_EQ(m_Module.GetCurrentTerritory(), nullptr);
        EXPECT_EQ(m_Module.GetCurrentTerritoryIndex(), -1);
        for (int32_t id : {int32_t(simTerritoryWindow::ID_REMOVE), int32_t(simTerritoryWindow::ID_KIND),
                           int32_t(simTerritoryWindow::ID_NAME), int32_t(simTerritoryWindow::ID_COLOUR),
                           int32_t(simTerritoryWindow::ID_PAINT), int32_t(simTerritoryWindow::ID_UNPAINT)})
            EXPECT_FALSE(window.Control<pfDesktopWindow>(id)->IsEnabled()) << id;
        // The list box uses the same -1 for no choice as the module's index.
        EXPECT_EQ(window.Control<pfDesktopComboBox>(simTerritoryWindow::ID_TERRITORIES)->GetSelection(), -1);
    }
    pfDesktopApp::Shutdown();
}
