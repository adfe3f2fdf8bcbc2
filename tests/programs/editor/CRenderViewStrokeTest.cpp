// Tests of a terrain stroke through the 3-D view's mouse callbacks: the focused view that the pointer moves over
// is the active view, whose held left button paints every frame as the brush applied once at the cursor does;
// an unfocused view does not paint.
#include "fvEditorFrameWnd.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "gmoTerrainBrushStarters.h"
#include "qgEngineDx.h"
#include "qmMatrix.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "tcBrushTestWorld.h"
#include "wdGeneralHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class CRenderViewStrokeTest : public tcBrushTestWorld
{
protected:
    void SetUp() override
    {
        tcBrushTestWorld::SetUp();
        s_Events = &m_Events;
        // The general controller's routes from the view into the input bindings.
        wdGeneralHooks& general = wdGetGeneralHooks();
        general.m_EventFocus = [](bool focus) { s_Events->OnHighlight(focus); };
        general.m_EventMousePosition = [](int x, int y) { s_Events->OnMouseMove(x, y); };
        general.m_EventButton = [](int button, bool down) { s_Events->OnMouseButton(button, down); };
        tcGetBrushHooks().m_GetMousePosition = [](int32_t& x, int32_t& y) {
            s_Events->GetMousePosition(x, y);
            return true;
        };
        genModuleEvent::SetOverViewTest([] { return true; });
        // A camera looking straight down: the pixel (x, y) of the 640 x 480 view is the ground point
        // (80 x, 51200 - 106.67 y).
        qgEngineDx::Create();
        m_Camera = std::make_unique<genCameraModule>(nullptr);
        const qmMatrix projection(1.0f / 25600.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f / 25600.0f, 0.0f, -1.0f, 0.0f, 0.0f,
                                  -1.0f / 100000.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        m_Camera->SetView(qmMatrix(true), projection);
    }
    void TearDown() override
    {
        genModuleEvent::SetOverViewTest(nullptr);
        m_Camera.reset();
        qgEngineDx::Destroy();
        s_Events = nullptr;
        tcBrushTestWorld::TearDown();
    }
    std::vector<uint16_t> Heights()
    {
        const qmArray2<uint16_t>& heights = Field().GetHeights();
        return std::vector<uint16_t>(heights.GetData(), heights.GetData() + heights.GetWidth() * heights.GetHeight());
    }
    // The ground rising towards a corner, so that a stroke's place shows in its samples.
    void Slope()
    {
        qmArray2<uint16_t>& heights = Field().GetHeights();
        for (uint32_t row = 0; row < heights.GetHeight(); ++row)
            for (uint32_t column = 0; column < heights.GetWidth(); ++column)
                heights.At(column, row) = uint16_t(20000 + 50 * column + 30 * row);
    }
    // The pointer moved over the view to (x, y), the left button pressed, one frame of a second with it held,
    // the button let go.
    void Stroke(qoWidget& view, int32_t x, int32_t y)
    {
        qoMouseState state;
        state.m_X = x;
        state.m_Y = y;
        fvEditorFrameWnd::ViewportMouseMove(&view, &state);
        state.m_Down[0] = 1;
        fvEditorFrameWnd::ViewportButtonDown(&view, 0, &state);
        Brushes().Process();
        m_Chrono.Advance(int64_t(tcBrushModule::APPLY_ONCE_MILLISECONDS));
        m_Events.Process();
        state.m_Down[0] = 0;
        fvEditorFrameWnd::ViewportButtonUp(&view, 0, &state);
    }

    static inline genModuleEvent* s_Events = nullptr;
    genModuleChrono m_Chrono{nullptr};
    std::unique_ptr<genCameraModule> m_Camera;
};

} // namespace

TEST_F(CRenderViewStrokeTest, AHeldButtonOverTheFocusedViewPaintsAsTheBrushAppliedOnceAtTheCursor)
{
    Slope();
    const std::vector<uint16_t> before = Heights();
    ASSERT_TRUE(gmoStartTerrainBrushOn(Brushes(), m_Events, 0));
    // The view took the focus before anything could tell the input bindings: the pointer's move says so.
    qoWidget view;
    view.SetFocused(true);
    ASSERT_TRUE(m_Events.IsViewInactive());
    Stroke(view, 300, 250);
    EXPECT_FALSE(m_Events.IsViewInactive());
    ASSERT_TRUE(Brushes().IsCursorOnTerrain());
    const P2f cursor = Brushes().GetCursor();
    EXPECT_NEAR(cursor.x, 24000.0f, 100.0f);
    EXPECT_NEAR(cursor.y, 51200.0f - 250.0f * 106.67f, 100.0f);
    const std::vector<uint16_t> stroked = Heights();
    ASSERT_NE(stroked, before);

    // The same brush applied once at that cursor on the ground as it was.
    Slope();
    ASSERT_EQ(Heights(), before);
    ASSERT_TRUE(gmoStartTerrainBrushOn(Brushes(), m_Events, 0));
    ASSERT_TRUE(Brushes().ApplyOnce(cursor));
    EXPECT_EQ(Heights(), stroked);
    // Every changed sample rose, near the cursor.
    for (int32_t row = 0; row < 64; ++row)
        for (int32_t column = 0; column < 64; ++column)
        {
            const size_t i = size_t(column + row * 64);
            EXPECT_GE(stroked[i], before[i]);
            if (stroked[i] != before[i])
            {
                EXPECT_NEAR(float(column) * 800.0f, cursor.x, Brushes().GetSize() * 100.0f);
                EXPECT_NEAR(float(row) * 800.0f, cursor.y, Brushes().GetSize() * 100.0f);
            }
        }
}

TEST_F(CRenderViewStrokeTest, AnUnfocusedViewDoesNotPaint)
{
    Slope();
    const std::vector<uint16_t> before = Heights();
    ASSERT_TRUE(gmoStartTerrainBrushOn(Brushes(), m_Events, 0));
    qoWidget view;
    Stroke(view, 300, 250);
    EXPECT_TRUE(m_Events.IsViewInactive());
    EXPECT_EQ(Heights(), before);
}

TEST_F(CRenderViewStrokeTest, TheBrushAppliedOnceRightAfterItsChoiceLandsAtThePointNotAtTheCorner)
{
    Slope();
    const std::vector<uint16_t> before = Heights();
    ASSERT_NE(Brushes().SelectBrush(0), nullptr);
    Brushes().SetActive(true);
    ASSERT_TRUE(Brushes().ApplyOnce(P2f(25600.0f, 25600.0f)));
    const std::vector<uint16_t> after = Heights();
    EXPECT_GT(after[32 + 32 * 64], before[32 + 32 * 64]);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1 + 64], before[1 + 64]);
}
