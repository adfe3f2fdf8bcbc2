// Tests of the territory window on the headless desktop: territories made, chosen, typed, coloured through the
// colour chooser, named and removed; the district controls. (The editor's district palette has its own tests.)
#include "simTerritoryWindow.h"
#include "genModuleEvent.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopColourDialog.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopPushButton.h"
#include "simTerritoryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class simTerritoryWindowTest : public simTerritoryTest
{
protected:
    void SetUp() override
    {
        simTerritoryTest::SetUp();
        setenv("VH_DESKTOP", "headless", 1);
        unsetenv("VH_COLOURDIALOG");
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        pfDesktopColourDialog::ClearAnswers();
        m_Module.RegisterEditorActions();
        m_Events.TakeDefaultCopy();
        Add(5000.0f, 0.0f, 5000.0f, MAX);
    }
    void TearDown() override
    {
        pfDesktopColourDialog::ClearAnswers();
        pfDesktopApp::Shutdown();
        simTerritoryTest::TearDown();
    }
    template <class T> T* In(simTerritoryWindow& window, int32_t id) { return window.Control<T>(id); }

    genModuleEvent m_Events{nullptr};
};

TEST_F(simTerritoryWindowTest, TerritoriesAreMadeChosenTypedColouredNamedAndRemoved)
{
    simTerritoryWindow window(m_Module);
    EXPECT_FALSE(m_Hooks.m_IsTerritoryWindowVisible());
    window.Show(true);
    EXPECT_TRUE(m_Hooks.m_IsTerritoryWindowVisible());
    // The player territory is the first and becomes current; it cannot be removed nor renamed here.
    auto* list = In<pfDesktopComboBox>(window, simTerritoryWindow::ID_TERRITORIES);
    ASSERT_EQ(list->GetItemCount(), 1u);
    EXPECT_EQ(list->GetItem(0), "*PLAYER*");
    EXPECT_EQ(m_Module.GetCurrentTerritory(), m_Module.GetPlayerTerritory());
    EXPECT_FALSE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_REMOVE)->IsEnabled());
    EXPECT_FALSE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_NAME)->IsEnabled());

    // "Create" makes a player-kind territory, locked as the player's is.
    ASSERT_TRUE(In<pfDesktopPushButton>(window, simTerritoryWindow::ID_CREATE)->Click());
    ASSERT_EQ(m_Module.GetTerritories().size(), 2u);
    EXPECT_EQ(m_Module.GetCurrentTerritory(), m_Module.GetTerritories().back());
    EXPECT_EQ(m_Module.GetTerritories().back()->m_Kind, simTerritory::KIND_PLAYER);
    EXPECT_STREQ(m_Module.GetTerritories().back()->m_Name.c_str(), "NEW_TERRITORY");
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_FALSE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_REMOVE)->IsEnabled());
    // A territory of another kind, chosen in the list: after the detailed refresh "Remove", "Paint cell", the
    // type, the name and the active box are disabled as for the player's, the other controls enabled.
    simTerritory* made = m_Module.AddTerritory();
    made->m_Kind = simTerritory::KIND_FIEF;
    window.RefreshTerritories(true);
    list->Choose(2);
    EXPECT_EQ(m_Module.GetCurrentTerritory(), made);
    for (int32_t id : {int32_t(simTerritoryWindow::ID_REMOVE), int32_t(simTerritoryWindow::ID_PAINT),
                       int32_t(simTerritoryWindow::ID_KIND), int32_t(simTerritoryWindow::ID_NAME),
                       int32_t(simTerritoryWindow::ID_CHECK_4089)})
        EXPECT_FALSE(In<pfDesktopWindow>(window, id)->IsEnabled()) << id;
    EXPECT_TRUE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_COLOUR)->IsEnabled());
    EXPECT_TRUE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_UNPAINT)->IsEnabled());
    EXPECT_FALSE(In<pfDesktopPushButton>(window, simTerritoryWindow::ID_REMOVE)->Click());
    EXPECT_EQ(In<pfDesktopComboBox>(window, simTerritoryWindow::ID_KIND)->GetSelection(), 1);
    // Typed and renamed when the controls are enabled; the rename refreshes the list without details, which
    // enables "Remove" for a territory that is not the player's and leaves the details as they were.
    In<pfDesktopWindow>(window, simTerritoryWindow::ID_KIND)->Enable(true);
    In<pfDesktopComboBox>(window, simTerritoryWindow::ID_KIND)->Choose(2);
    EXPECT_EQ(made->m_Kind, simTerritory::KIND_INVASION);
    EXPECT_FALSE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_REMOVE)->IsEnabled());
    In<pfDesktopWindow>(window, simTerritoryWindow::ID_NAME)->Enable(true);
    In<pfDesktopEditBox>(window, simTerritoryWindow::ID_NAME)->Type(std::string(300, 'x'));
    EXPECT_EQ(made->m_Name.GetLength(), simTerritoryWindow::MAX_NAME);
    EXPECT_EQ(list->GetItem(2), std::string(simTerritoryWindow::MAX_NAME, 'x'));
    EXPECT_TRUE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_REMOVE)->IsEnabled());
    EXPECT_TRUE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_NAME)->IsEnabled());
    EXPECT_FALSE(In<pfDesktopWindow>(window, simTerritoryWindow::ID_PAINT)->IsEnabled());
    // The colour chooser: accepted, the colour is opaque; cancelled, it stays.
    pfDesktopColourDialog::PushAnswer("255 128 0");
    pfDesktopColourDialog::PushAnswer("");
    ASSERT_TRUE(In<pfDesktopPushButton>(window, simTerritoryWindow::ID_COLOUR)->Click());
    EXPECT_EQ(made->m_Colour, 0xFFFF8000u);
    EXPECT_EQ(window.Paint(), 0xFF8000u) << "the swatch without alpha";
    In<pfDesktopPushButton>(window, simTerritoryWindow::ID_COLOUR)->Click();
    EXPECT_EQ(made->m_Colour, 0xFFFF8000u);

    // Painting with the window's tool, then removing the territory releases its district.
    m_Hooks.m_PickGround = [](int32_t x, int32_t y, float& wx, float& wy) {
        wx = 100.0f * float(x);
        wy = 100.0f * float(y);
        return true;
    };
    In<pfDesktopCheckBox>(window, simTerritoryWindow::ID_DRAW_PATH)->Click();
    m_Events.OnMouseMove(10, 10);
    ASSERT_TRUE(m_Events.OnMouseButton(0, true));
    simTerritoryCell* left = CellAt(1000.0f, 1000.0f);
    EXPECT_EQ(left->m_Owner, made);
    ASSERT_TRUE(In<pfDesktopPushButton>(window, simTerritoryWindow::ID_REMOVE)->Click());
    EXPECT_EQ(m_Module.GetTerritories().size(), 2u);
    EXPECT_EQ(left->m_Owner, nullptr);

    window.Show(false);
    EXPECT_EQ(m_Module.GetCurrentTerritory(), nullptr);
    EXPECT_EQ(m_Module.GetSelectedCell(), nullptr);
    EXPECT_FALSE(m_Hooks.m_IsTerritoryWindowVisible());
}

TEST_F(simTerritoryWindowTest, TheDistrictControlsFollowTheSelectedDistrict)
{
    simTerritoryWindow window(m_Module);
    window.Show(true);
    window.RefreshCellInfo();
    EXPECT_EQ(In<pfDesktopWindow>(window, simTerritoryWindow::ID_CELL_COUNT)->GetText(), "2");
    auto* blocked = In<pfDesktopCheckBox>(window, simTerritoryWindow::ID_BLOCKED);
    EXPECT_FALSE(blocked->IsEnabled());
    m_Module.SelectCellAt(P2f(9000.0f, 1000.0f));
    m_Hooks.m_RefreshTerritoryWindow(false);
    ASSERT_TRUE(blocked->IsEnabled());
    blocked->Click();
    EXPECT_EQ(m_Module.GetSelectedCell()->m_Blocked, 1);
    EXPECT_EQ(In<pfDesktopWindow>(window, simTerritoryWindow::ID_CELL_ID)->GetText(),
              m_Module.GetSelectedCell()->m_Identifier.c_str());
    // "Reset": no district, the default bindings back.
    m_Module.SelectTool(simTerritoryModule::TOOL_PICK);
    ASSERT_TRUE(In<pfDesktopPushButton>(window, simTerritoryWindow::ID_RESET)->Click());
    EXPECT_EQ(m_Module.GetSelectedCell(), nullptr);
    EXPECT_EQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), nullptr);
    EXPECT_FALSE(blocked->IsEnabled());
}

} // namespace
