// Tests of the overlay drawings: what reaches the engine's drawers, where and in which colours, and what
// the camera's view volume culls.
#include "qmOverlayDraw.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkMem.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "secFrustumTest.h"

#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The frustum and the font are at file scope so that the hook lambdas, which capture nothing, can
// reach them.
qmFrustum s_Frustum;
qgFontDx* s_LabelFont = nullptr;

// A camera at (0, -10, 0) looking at the origin with Z up, over a 1024 x 768 viewport: the origin lands
// on the centre pixel (512, 384).
class qmOverlayDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->SetViewPort({0, 0, 1024, 768, 0.0f, 1.0f});
        qmMatrix view;
        view.LookAtRH(P3f(0, -10, 0), P3f(0, 0, 0), P3f(0, 0, 1));
        qmMatrix projection;
        projection.PerspectiveFovRH(1.5f, 1024.0f / 768.0f, 1.0f, 100.0f);
        m_Engine->SetViewMatrix(view);
        m_Engine->SetProjectionMatrix(projection);
        // The frustum is static and would carry over from the case before, so it is cleared and
        // then built from the same two matrices the engine gets. Culling and projection therefore
        // agree.
        s_Frustum = qmFrustum();
        s_Frustum.FromMatrices(view, projection, false);
        // This font is handed to the engine, and TearDown does not delete it. The label font
        // belongs to the fixture, which has to free it.
        m_Debug = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
        m_Engine->SetDebugFont(m_Debug);
        s_LabelFont = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
        qmOverlayDrawHooks& hooks = qmGetOverlayDrawHooks();
        hooks.m_GetCameraFrustum = [] { return static_cast<const qmFrustum*>(&s_Frustum); };
        hooks.m_IsSphereInFrustum = IsSphereInFrustum;
        hooks.m_GetLabelFont = [] { return s_LabelFont; };
    }
    void TearDown() override
    {
        // The label font goes while the engine still exists, and the pointer is cleared so that
        // the hook cannot return a deleted font.
        qkDELETE(s_LabelFont);
        s_LabelFont = nullptr;
        qgEngineDx::Destroy();
    }

    const std::vector<qgDrawRecord>& Draws() const { return m_Engine->GetDrawList(); }

    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Debug = nullptr;
    vhKeptHooks m_Kept; // every table as it was, put back after the test
};

TEST_F(qmOverlayDrawTest, TextLandsAtTheProjectedPointPlusTheOffset)
{
    qmDrawTextAtWorldPoint(P3f(0, 0, 0), P2f(5, -3), "town hall", 0xFFFFFF00u);
    ASSERT_EQ(Draws().size(), 1u);
    const qgDrawRecord& text = Draws()[0];
    EXPECT_EQ(text.m_Kind, qgDrawRecord::Kind_Text);
    // The offset is in pixels with y downward: 512 + 5 = 517 and 384 - 3 = 381.
    EXPECT_FLOAT_EQ(text.m_X, 517.0f);
    EXPECT_FLOAT_EQ(text.m_Y, 381.0f);
    // Text drawn this way has a fixed depth; only labels take theirs from the caller.
    EXPECT_FLOAT_EQ(text.m_Depth, 0.01f);
    EXPECT_EQ(text.m_Colour, 0xFFFFFF00u);
    EXPECT_STREQ(text.m_Text.c_str(), "town hall");
    EXPECT_EQ(text.m_Font, m_Debug);

    // Up and to the right in the world is up and to the right on the screen.
    m_Engine->ClearDrawList();
    qmDrawTextAtWorldPoint(P3f(1, 0, 1), P2f(0, 0), "x", 0u);
    ASSERT_EQ(Draws().size(), 1u);
    // Screen y grows downward, so a higher point has a smaller y.
    EXPECT_GT(Draws()[0].m_X, 512.0f);
    EXPECT_LT(Draws()[0].m_Y, 384.0f);
}

TEST_F(qmOverlayDrawTest, PointsOutsideTheViewVolumeDrawNothing)
{
    // In order: far behind the camera, just behind it, beyond the far plane (210 units away
    // against 100), off to the side, and below the view.
    const P3f outside[] = {P3f(0, -20, 0), P3f(0, -10.2f, 0), P3f(0, 200, 0), P3f(100, 0, 0), P3f(0, 0, -50)};
    for (const P3f& point : outside)
    {
        // All three drawers are asked for every point, as each of them has to cull for itself.
        qmDrawTextAtWorldPoint(point, P2f(0, 0), "hidden", 0xFFFFFFFFu);
        qmDrawLabelAtWorldPoint(point, P2f(0, 0), 0.5f, "hidden", 0xFFFFFFFFu);
        qmDrawBarAtWorldPoint(point, P2f(0, 0), 0xFF00FF00u, 50.0f, 40.0f, 4.0f, 0);
    }
    EXPECT_TRUE(Draws().empty());

    // A point behind the camera still projects (to a mirrored place): only the view volume keeps it off.
    qmGetOverlayDrawHooks().m_GetCameraFrustum = nullptr;
    // With no frustum to test against, the text is drawn without culling.
    qmDrawTextAtWorldPoint(P3f(0, -20, 0), P2f(0, 0), "mirrored", 0xFFFFFFFFu);
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(qmOverlayDrawTest, LabelsUseThePlacementFontAtTheirDepth)
{
    qmDrawLabelAtWorldPoint(P3f(0, 0, 0), P2f(-10, 2), 0.25f, "road", 0xFF00FFFFu);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].m_Font, s_LabelFont);
    // 512 - 10 = 502 and 384 + 2 = 386, as for text, but the depth is the caller's 0.25.
    EXPECT_FLOAT_EQ(Draws()[0].m_X, 502.0f);
    EXPECT_FLOAT_EQ(Draws()[0].m_Y, 386.0f);
    EXPECT_FLOAT_EQ(Draws()[0].m_Depth, 0.25f);

    // With no hook to supply the font the label is left out: the list was not cleared, so its one
    // record is the earlier label.
    qmGetOverlayDrawHooks().m_GetLabelFont = nullptr;
    qmDrawLabelAtWorldPoint(P3f(0, 0, 0), P2f(0, 0), 0.25f, "road", 0xFF00FFFFu);
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(qmOverlayDrawTest, ABarIsAFrameAndAFilledShareOfTheWidth)
{
    // The bar is centred on the point across but hangs down from it: left is 512 - 40 / 2 = 492
    // and top is 384 - 20 = 364. The fill is a percentage, so 25 of a width of 40 gives 10.
    qmDrawBarAtWorldPoint(P3f(0, 0, 0), P2f(0, -20), 0xFF00FF00u, 25.0f, 40.0f, 4.0f, 3);
    ASSERT_EQ(Draws().size(), 2u);
    const qgDrawRecord& frame = Draws()[0];
    EXPECT_EQ(frame.m_Kind, qgDrawRecord::Kind_RectFilledOutlined);
    // The frame reaches one pixel beyond the bar on every side, hence 491, 363 and 42 by 6. It
    // comes first in the list so that the bar is drawn over it.
    EXPECT_FLOAT_EQ(frame.m_X, 491.0f);
    EXPECT_FLOAT_EQ(frame.m_Y, 363.0f);
    EXPECT_FLOAT_EQ(frame.m_Width, 42.0f);
    EXPECT_FLOAT_EQ(frame.m_Height, 6.0f);
    EXPECT_TRUE(frame.m_Filled && frame.m_Outlined);
    // Black at about half opacity, whatever colour the bar has.
    EXPECT_EQ(frame.m_Colour, 0x80000000u);
    EXPECT_EQ(frame.m_SecondColour, 0x80000000u);
    EXPECT_EQ(frame.m_Flags, 3u);
    const qgDrawRecord& bar = Draws()[1];
    EXPECT_FLOAT_EQ(bar.m_X, 492.0f);
    EXPECT_FLOAT_EQ(bar.m_Y, 364.0f);
    EXPECT_FLOAT_EQ(bar.m_Width, 10.0f);
    EXPECT_FLOAT_EQ(bar.m_Height, 4.0f);
    EXPECT_EQ(bar.m_Colour, 0xFF00FF00u);
    EXPECT_EQ(bar.m_SecondColour, 0xFF00FF00u);
    EXPECT_EQ(bar.m_Flags, 3u);
}

TEST_F(qmOverlayDrawTest, MatrixAxesAreRedGreenAndBlueLinesFromTheTranslation)
{
    qmMatrix matrix;
    // A quarter turn about z sends the x axis to +y and the y axis to -x. Lines are 1000 long, so
    // the second ends at 1 - 1000 = -999.
    matrix.RotationZ(1.5707964f);
    matrix.SetTranslation(P3f(1, 2, 3));
    qmDrawMatrixAxes(matrix);
    ASSERT_EQ(Draws().size(), 3u);
    const P3f ends[] = {P3f(1, 1002, 3), P3f(-999, 2, 3), P3f(1, 2, 1003)};
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (size_t i = 0; i < 3; ++i)
    {
        const qgDrawRecord& line = Draws()[i];
        EXPECT_EQ(line.m_Kind, qgDrawRecord::Kind_Line);
        ASSERT_EQ(line.m_Points.size(), 2u);
        EXPECT_FLOAT_EQ(line.m_Points[0].x, 1.0f);
        EXPECT_FLOAT_EQ(line.m_Points[0].y, 2.0f);
        EXPECT_FLOAT_EQ(line.m_Points[0].z, 3.0f);
        // The angle is only a float's nearest value to a quarter turn, and the length of 1000
        // magnifies that error, so these ends need a tolerance.
        EXPECT_NEAR(line.m_Points[1].x, ends[i].x, 1e-3f) << i;
        EXPECT_NEAR(line.m_Points[1].y, ends[i].y, 1e-3f) << i;
        EXPECT_NEAR(line.m_Points[1].z, ends[i].z, 1e-3f) << i;
        EXPECT_EQ(line.m_Colour, colours[i]);
        EXPECT_EQ(line.m_SecondColour, colours[i]);
    }
}

TEST_F(qmOverlayDrawTest, AGroundCircleIsAClosedStripOfFiftyPoints)
{
    qmDrawGroundCircle(P3f(10, 20, 5), 4.0f, 0xFFFFFFFFu, false, 0.5f, false);
    ASSERT_EQ(Draws().size(), 1u);
    const std::vector<P3f>& points = Draws()[0].m_Points;
    // Fifty points make 49 segments, because the last point repeats the first to close the strip.
    ASSERT_EQ(points.size(), 50u);
    // The circle starts on the +x side: 10 + 4 = 14.
    EXPECT_FLOAT_EQ(points[0].x, 14.0f);
    EXPECT_FLOAT_EQ(points[0].y, 20.0f);
    // The last point meets the first.
    EXPECT_NEAR(points[49].x, points[0].x, 1e-3f);
    EXPECT_NEAR(points[49].y, points[0].y, 1e-3f);
    for (const P3f& point : points)
    {
        EXPECT_NEAR(std::hypot(point.x - 10.0f, point.y - 20.0f), 4.0f, 1e-4f);
        // The height is the centre's 5 plus the offset of 0.5, the same all round, since the
        // terrain is not followed here.
        EXPECT_FLOAT_EQ(point.z, 5.5f);
    }
    EXPECT_EQ(Draws()[0].m_Colour, 0xFFFFFFFFu);
}

TEST_F(qmOverlayDrawTest, AGroundCircleFollowsTheTerrainButNotBelowItsFloor)
{
    qmOverlayDrawHooks& hooks = qmGetOverlayDrawHooks();
    // A slope rising with x; the floor cuts off everything below 9.
    hooks.m_SnapToGround = [](P3f& point) { point.z = point.x; };
    hooks.m_GetFloorHeight = [] { return 9.0f; };
    // The last argument puts the centre in front of the 50 circle points, which makes 51.
    qmDrawGroundCircle(P3f(10, 0, 100), 2.0f, 0xFF0000FFu, true, 1.0f, true);
    ASSERT_EQ(Draws().size(), 1u);
    const std::vector<P3f>& points = Draws()[0].m_Points;
    ASSERT_EQ(points.size(), 51u);
    // The strip starts at the centre.
    EXPECT_FLOAT_EQ(points[0].x, 10.0f);
    EXPECT_FLOAT_EQ(points[0].y, 0.0f);
    // The centre keeps its own height, 100 + 1, and is not moved to the ground; the slope would
    // have given 10 + 1 = 11.
    EXPECT_FLOAT_EQ(points[0].z, 101.0f);
    // The floor is applied before the offset. At x = 8 the slope gives 8, the floor raises it to 9
    // and the offset makes 10; at x = 12 the result is 13.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_FLOAT_EQ(points[i].z, std::max(points[i].x, 9.0f) + 1.0f) << i;

    // Without the follow flag the terrain is not asked.
    m_Engine->ClearDrawList();
    qmDrawGroundCircle(P3f(10, 0, 100), 2.0f, 0xFF0000FFu, false, 0.0f, false);
    ASSERT_EQ(Draws().size(), 1u);
    // The snap hook is still set and would have given a height near 10, so 100 shows that it was
    // not called.
    EXPECT_FLOAT_EQ(Draws()[0].m_Points[10].z, 100.0f);
}

TEST_F(qmOverlayDrawTest, NothingIsDrawnWithoutAnEngine)
{
    // The drawers have to find out for themselves that the engine is gone and return without
    // drawing.
    qgEngineDx::Destroy();
    qmDrawTextAtWorldPoint(P3f(0, 0, 0), P2f(0, 0), "x", 0u);
    qmDrawBarAtWorldPoint(P3f(0, 0, 0), P2f(0, 0), 0u, 50.0f, 10.0f, 2.0f, 0);
    qmDrawMatrixAxes(qmMatrix());
    qmDrawGroundCircle(P3f(0, 0, 0), 1.0f, 0u, true, 0.0f, false);
    // The old pointer is dead by now. Draws and TearDown both go through the engine, so a new one
    // is made before the list is read.
    m_Engine = qgEngineDx::Create();
    EXPECT_TRUE(Draws().empty());
}

} // namespace
