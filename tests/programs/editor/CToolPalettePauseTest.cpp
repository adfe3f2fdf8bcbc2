// Tests of the toolbox's pause box: it follows the game clock's speed changes and its clicks set the speed.
#include "CPaletteHost.h"
#include "CToolPalette.h"
#include "genModuleChrono.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopHeadless.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CToolPalettePauseTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        m_Chrono = std::make_unique<genModuleChrono>(nullptr);
        m_Toolbox = std::make_unique<CToolPalette>(m_Host);
    }
    void TearDown() override
    {
        m_Toolbox.reset();
        m_Chrono.reset();
        pfDesktopHeadlessTest::TearDown();
    }
    pfDesktopCheckBox& Box() const { return m_Toolbox->GetPauseCheckBox(); }

    CPaletteHost m_Host;
    std::unique_ptr<genModuleChrono> m_Chrono;
    std::unique_ptr<CToolPalette> m_Toolbox;
};

TEST_F(CToolPalettePauseTest, TheBoxShowsThePauseAfterEverySpeedChange)
{
    // The clock starts paused, and so does the box.
    EXPECT_EQ(Box().GetId(), 7004);
    EXPECT_TRUE(Box().IsChecked());
    const struct
    {
        int32_t m_Mode;
        bool m_Force;
        bool m_Paused;
    } cases[] = {{1, false, false},  {3, false, false}, {0, false, true}, {0, true, true},
                 {30, false, false}, {7, false, false}, {0, false, true}, {4, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Mode);
        m_Chrono->SetSpeed(c.m_Mode, c.m_Force);
        EXPECT_EQ(m_Chrono->IsPaused(), c.m_Paused);
        EXPECT_EQ(Box().IsChecked(), c.m_Paused);
    }
    // A pausing box pauses through the speed, and closing it plays again.
    m_Chrono->OpenPausingBox();
    EXPECT_TRUE(Box().IsChecked());
    m_Chrono->ClosePausingBox();
    EXPECT_FALSE(Box().IsChecked());
}

TEST_F(CToolPalettePauseTest, AClickPausesOrPlaysAndTheToolboxGoneLeavesTheClockAlone)
{
    m_Chrono->SetSpeed(2, false);
    Box().Click();
    EXPECT_EQ(m_Chrono->GetSpeedMode(), 0);
    EXPECT_TRUE(m_Chrono->IsPaused());
    EXPECT_TRUE(Box().IsChecked());
    Box().Click();
    EXPECT_EQ(m_Chrono->GetSpeedMode(), 1);
    EXPECT_FALSE(Box().IsChecked());
    // Without a toolbox a speed change reaches no box; a toolbox made later starts from the clock.
    m_Toolbox.reset();
    m_Chrono->SetSpeed(0, false);
    EXPECT_TRUE(m_Chrono->IsPaused());
    m_Toolbox = std::make_unique<CToolPalette>(m_Host);
    EXPECT_TRUE(Box().IsChecked());
    // Without a clock a click leaves the box unticked.
    m_Chrono.reset();
    m_Toolbox = std::make_unique<CToolPalette>(m_Host);
    EXPECT_FALSE(Box().IsChecked());
    Box().Click();
    EXPECT_FALSE(Box().IsChecked());
}

} // namespace
