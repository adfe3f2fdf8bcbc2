// Tests of the territory window the editor opens from the debug menu's "Sim" category: the territory module's
// window hooks answer only while it is open, and it is let go when its frame closes or its module goes.
#include "CMainFrame.h"
#include "coDebugMenu.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "simTerritoryWindow.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CMainFrameTerritoryTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("CMainFrameTerritory"));
        m_Frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(m_Frame->OnCreate((m_Temp.Path() / "windowsusers.ini").string().c_str()), 0);
    }
    void TearDown() override
    {
        m_Frame.reset();
        m_Module.reset();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    // The window hooks as the territory module calls them: filled, and the window's answer.
    bool HooksFilled() const
    {
        return bool(m_Hooks.m_IsTerritoryWindowVisible) && bool(m_Hooks.m_RefreshTerritoryWindow);
    }

    simTerritoryHooks& m_Hooks = simGetTerritoryHooks();
    vhKeptHooks m_Kept;
    vhTempFolder m_Temp;
    std::unique_ptr<simTerritoryModule> m_Module = std::make_unique<simTerritoryModule>(nullptr);
    std::unique_ptr<CMainFrame> m_Frame;
};

TEST_F(CMainFrameTerritoryTest, TheWindowHooksAnswerOnlyWhileTheWindowIsOpen)
{
    EXPECT_FALSE(HooksFilled());
    EXPECT_FALSE(m_Hooks.m_IsTerritoryWindowVisible());
    m_Frame->ToggleTerritoryWindow();
    ASSERT_NE(m_Frame->GetTerritoryWindow(), nullptr);
    EXPECT_TRUE(HooksFilled());
    EXPECT_TRUE(m_Hooks.m_IsTerritoryWindowVisible());
    m_Hooks.m_RefreshTerritoryWindow(true);
    m_Frame->UpdatePalettes();
    EXPECT_NE(m_Frame->GetTerritoryWindow(), nullptr);
    m_Frame->ToggleTerritoryWindow();
    EXPECT_EQ(m_Frame->GetTerritoryWindow(), nullptr);
    EXPECT_FALSE(HooksFilled());
    EXPECT_FALSE(m_Hooks.m_IsTerritoryWindowVisible());

    // Closed by its own frame: let go on the next idle pass.
    m_Frame->ToggleTerritoryWindow();
    ASSERT_NE(m_Frame->GetTerritoryWindow(), nullptr);
    m_Frame->GetTerritoryWindow()->GetFrame().Show(false);
    m_Frame->UpdatePalettes();
    EXPECT_EQ(m_Frame->GetTerritoryWindow(), nullptr);
    EXPECT_FALSE(HooksFilled());
}

TEST_F(CMainFrameTerritoryTest, TheWindowGoesWithItsModuleAndNeedsOne)
{
    m_Frame->ToggleTerritoryWindow();
    ASSERT_NE(m_Frame->GetTerritoryWindow(), nullptr);
    // The city and its module go (a map is loaded): the next idle pass lets the window go.
    m_Module.reset();
    m_Frame->UpdatePalettes();
    EXPECT_EQ(m_Frame->GetTerritoryWindow(), nullptr);
    EXPECT_FALSE(HooksFilled());
    // Without a module the command opens nothing.
    m_Frame->ToggleTerritoryWindow();
    EXPECT_EQ(m_Frame->GetTerritoryWindow(), nullptr);
}

TEST_F(CMainFrameTerritoryTest, TheSimCategoryRunsTheCommand)
{
    coDebugMenu menu(nullptr, nullptr);
    CMainFrame::RegisterSimCommands();
    ASSERT_EQ(menu.GetCommandCount(), 1u);
    EXPECT_TRUE(coDebugMenu::HandleCommand(coDEBUG_FIRST_COMMAND_ID, false));
    const bool opened = m_Frame->GetTerritoryWindow() != nullptr;
    EXPECT_TRUE(opened);
}

} // namespace
