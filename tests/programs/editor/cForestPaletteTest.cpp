// Tests of the forest palette: the 24 forest, vegetation and rock brushes listed and started by their entry,
// the eraser, the size track bar of a forest brush, and a relief brush left alone by it.
#include "cForestPalette.h"
#include "genModuleEvent.h"
#include "gmoTerrainBrushStarters.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopListView.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTrackBar.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

namespace {

// A headless desktop, the input bindings and a started terrain with its 59 brushes.
class cForestPaletteTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        // The brush presets are written at the terrain's shutdown: into a folder of the test's own.
        ASSERT_TRUE(m_Data.Make("forestpalette"));
        tcBrushModule::SetDataFolder(m_Data.Path().string().c_str());
        // The terrain starts without its shader files here: what it says of them is not the palette's.
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(Quiet);
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Quiet});
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
    }
    void TearDown() override
    {
        if (m_Terrain != nullptr)
            m_Terrain->Shutdown();
        delete m_Terrain;
        tcBrushModule::SetDataFolder(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
        m_Data.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    tcBrushModule& Brushes() { return *m_Terrain->GetBrushModule(); }
    int32_t CurrentId() { return Brushes().GetCurrentBrush() != nullptr ? Brushes().GetCurrentBrush()->GetId() : -1; }

    static bool Quiet(const qkErrorInfo&) { return false; }

    vhTempFolder m_Data;
    qkErrorHandler m_PreviousDefault = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
    genModuleEvent m_Events{nullptr};
    tcTerrainController* m_Terrain = nullptr;
};

TEST_F(cForestPaletteTest, EachEntryStartsItsBrushAndBindsItsMouseActions)
{
    cForestPalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), 148u);
    palette.OnActivate();
    EXPECT_FALSE(palette.GetTree().IsShown());
    EXPECT_FALSE(palette.GetTree().IsEnabled());
    ASSERT_EQ(palette.GetList().GetItemCount(), 24u);
    EXPECT_EQ(palette.GetList().GetItem(0), Brushes().GetBrush(27)->GetName().c_str());
    EXPECT_EQ(palette.GetList().GetItem(23), Brushes().GetBrush(50)->GetName().c_str());
    palette.GetList().Choose(0);
    EXPECT_EQ(CurrentId(), 27);
    EXPECT_TRUE(Brushes().IsActive());
    using E = genModuleEvent;
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_MOVE, 0, E::MODIFIER_NONE), "tcBrushModule::MouseMove");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_MOVE, 0, 2), "tcBrushModule::MouseMove_Shift");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICREPEATLEFT, 0, E::MODIFIER_NONE), "tcBrushModule::MousePaint");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNLEFT, 0, E::MODIFIER_NONE), "tcBrushModule::MouseClickLeft");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICUPLEFT, 0, E::MODIFIER_NONE), "tcBrushModule::MouseClickUpLeft");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNLEFT, 0, 2), "tcBrushModule::MouseClickLeft_Shift");
    palette.GetList().Choose(23);
    EXPECT_EQ(CurrentId(), 50);
    // The track bar shows the forest brush's size.
    EXPECT_TRUE(palette.GetTrackBar().IsEnabled());
    EXPECT_EQ(palette.GetTrackBar().GetPosition(),
              int32_t(100.0f * Brushes().GetCurrentBrush()->GetSize() / tcBrush::MAX_SIZE));
    ASSERT_TRUE(palette.GetEraser().Click());
    EXPECT_EQ(CurrentId(), 56);
    EXPECT_TRUE(palette.GetTrackBar().IsEnabled());

    // An id without a brush starts nothing and leaves the brush module stopped.
    EXPECT_FALSE(gmoStartTerrainBrush(tcBrushModule::BRUSH_COUNT));
    EXPECT_EQ(CurrentId(), -1);
    EXPECT_FALSE(Brushes().IsActive());

    // The list refills when it takes the focus while empty.
    palette.GetList().Clear();
    palette.OnListFocus();
    EXPECT_EQ(palette.GetList().GetItemCount(), 24u);
}

TEST_F(cForestPaletteTest, TheTrackBarSizesOnlyAForestBrush)
{
    cForestPalette palette(nullptr);
    palette.OnActivate();
    palette.GetList().Choose(3);
    ASSERT_EQ(CurrentId(), 30);
    palette.GetTrackBar().Release(50);
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), 2048.0f);
    palette.GetTrackBar().Release(0);
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), 1.0f);
    palette.GetTrackBar().Release(100);
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), 4096.0f);

    // A relief brush: the track bar changes nothing and shows 0, disabled, after the next refresh.
    Brushes().SelectBrush(0);
    const float relief = Brushes().GetCurrentBrush()->GetSize();
    palette.GetTrackBar().Release(25);
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), relief);
    palette.RefreshTrackBar();
    EXPECT_EQ(palette.GetTrackBar().GetPosition(), 0);
    EXPECT_FALSE(palette.GetTrackBar().IsEnabled());
}

TEST_F(cForestPaletteTest, WithoutATerrainTheListIsEmpty)
{
    m_Terrain->Shutdown();
    delete m_Terrain;
    m_Terrain = nullptr;
    cForestPalette palette(nullptr);
    palette.OnActivate();
    EXPECT_EQ(palette.GetList().GetItemCount(), 0u);
    palette.GetEraser().Click();
    EXPECT_FALSE(palette.GetTrackBar().IsEnabled());
}

} // namespace
