// Tests of the budget detail's treasury graph and the population panel's population graph drawn on the GL device,
// headless through EGL and again in a window on Xvfb: the axes, the series' pixels where their polylines run, the
// scale labels, and the screen's colour above the curves.
#include "LowInterfaceDomain_TreasuryGraph.h"
#include "gmoGraph.h"
#include "gmoGraphColors.h"
#include "gmoInterfacePanel.h"
#include "gmoPopulationGraphs.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetManager.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simService.h"
#include "vhKeptSetting.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_GraphWidth = 640;
constexpr uint32_t s_GraphHeight = 480;
constexpr uint32_t s_GraphClear = 0xFFF0F0F0u;

class gmoGraphGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_GraphWidth), int32_t(s_GraphHeight));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    template <class W> W* Add(const char* name, float x, float y, float width, float height)
    {
        W* widget = qkNEW(0, W);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        m_Widgets.AddWidget(widget, nullptr);
        widget->SetRelativePosition(x, y);
        widget->SetSize(width, height);
        return widget;
    }
    // The picture of what draw draws over the screen's colour.
    template <class F> void Picture(F draw)
    {
        m_Engine->BeginScene();
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_GraphClear, 1.0f, 0);
        draw();
        m_Engine->EndScene();
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(m_Pixels, width, height));
        ASSERT_EQ(width, s_GraphWidth);
        ASSERT_EQ(height, s_GraphHeight);
    }
    uint32_t At(float x, float y) const
    {
        return m_Pixels[size_t(uint32_t(y)) * s_GraphWidth + uint32_t(x)] & 0xFFFFFFu;
    }
    // Whether one of the 3 x 3 pixels around a point has the colour (the series are drawn two pixels thick).
    bool NearColour(const P2f& point, uint32_t colour) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(point.x + float(dx), point.y + float(dy)) == (colour & 0xFFFFFFu))
                    return true;
        return false;
    }
    std::string Text(const qoWidget* widget) const { return qkToNarrow(widget->GetText()).c_str(); }
    // The axes of a frame: black down the plot's left edge and along its bottom.
    void ExpectAxes(const gmoGraphFrame& frame, float width)
    {
        for (float t : {0.1f, 0.5f, 0.9f})
        {
            EXPECT_TRUE(NearColour(P2f(frame.m_Origin.x, frame.m_Origin.y + t * frame.m_PlotHeight), 0))
                << "vertical axis at " << t;
            EXPECT_TRUE(NearColour(P2f(frame.m_Origin.x + t * width, frame.m_Origin.y + frame.m_PlotHeight), 0))
                << "horizontal axis at " << t;
        }
    }

    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    qoWidgetManager m_Widgets;
    gmoGraphColors m_Colours;
    simCity m_City;
    std::vector<uint32_t> m_Pixels;
};

} // namespace

// Sixty months of a treasury that climbs by 100 a month from 0 and falls back to 2000 for the last ten: the graph's
// scale is 6000 (5900 rounded up to steps of 500), its line runs through every month's point, and above it lies
// the screen.
TEST_F(gmoGraphGLTest, TheBudgetDetailsTreasuryGraphDrawsTheMonthsOverItsAxes)
{
    simPlayerManager players{nullptr};
    players.CreatePlayers(1);
    players.SetCurrentPlayer(0);
    simPlayer* player = players.GetPlayer(0);
    ASSERT_NE(player, nullptr);
    std::vector<float> months;
    for (int32_t month = 0; month < 60; ++month)
    {
        const float money = month < 50 ? 100.0f * float(month + 10) : 2000.0f;
        months.push_back(money);
        player->SetMoney(money);
        player->SampleHistory();
    }
    qoWidget* graph = Add<qoWidget>("LOW_SUP_DETAIL_CITY_GRAPH_TREASURE", 40.0f, 60.0f, 500.0f, 300.0f);
    qoWidget* labels[4];
    for (int32_t i = 0; i < 4; ++i)
        labels[i] = Add<qoWidget>(("LOW_SUP_DETAIL_CITY_GRAPH_TREASURE_VAL" + std::to_string(i + 1)).c_str(), 0.0f,
                                  0.0f, 30.0f, 10.0f);
    LowInterfaceDomain_TreasuryGraph treasury;
    treasury.Init();
    ASSERT_EQ(treasury.GetWidget(), graph);
    Picture([&] { treasury.Draw(); });
    const simService& history = player->GetMoneyHistory();
    std::vector<float> ring(history.GetValues().begin(), history.GetValues().end());
    ASSERT_EQ(gmoGraphLastSamples(ring, history.GetPosition(), 60), months);
    const gmoGraphFrame frame = gmoGraphFrame::Of(*graph);
    const float width = gmoGraphTreasuryWidth(frame.m_PlotWidth, 60);
    EXPECT_EQ(gmoGraphRoundedMax(months, LowInterfaceDomain_TreasuryGraph::STEP), 6000.0f);
    EXPECT_EQ(Text(labels[3]), "6000");
    EXPECT_EQ(Text(labels[1]), "3000");
    EXPECT_EQ(Text(labels[0]), "1500");
    ExpectAxes(frame, width);
    const std::vector<P2f> points = gmoGraphSeriesPoints(frame, width, 6000.0f, ring, history.GetPosition(), 60);
    ASSERT_EQ(points.size(), 60u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(NearColour(points[i], LowInterfaceDomain_TreasuryGraph::SERIES_COLOUR))
            << std::hex << At(points[i].x, points[i].y);
        // Twenty pixels above the line: the screen (but on the vertical axis, at the first month, and over the
        // fall, which the steep segment covers).
        if (i != 0 && i != 50 && points[i].y - 20.0f > frame.m_Origin.y)
        {
            EXPECT_EQ(At(points[i].x, points[i].y - 20.0f), s_GraphClear & 0xFFFFFFu);
        }
    }
    // The fall after month 50 is drawn down the plot: the line is at the lower level at the last month.
    EXPECT_GT(points[59].y, points[49].y + 50.0f);
}

// Two cultures graphed over a year of citizens at zoom 0: the population graph stacks them (the second line is
// the sum), its maximum label gives the top rounded to steps of 100, and a culture whose legend is up is left out.
TEST_F(gmoGraphGLTest, ThePopulationGraphStacksTheGraphedCulturesOverItsAxes)
{
    for (int32_t sample = 0; sample < 60; ++sample)
    {
        gmoPopulationGraphs::History(gmoPopulationGraphs::HISTORY_CITIZENS, 0, 0)->Push(float(4 * sample));
        gmoPopulationGraphs::History(gmoPopulationGraphs::HISTORY_CITIZENS, 2, 0)->Push(float(200 - 2 * sample));
        gmoPopulationGraphs::History(gmoPopulationGraphs::HISTORY_CITIZENS, 4, 0)->Push(1000.0f);
    }
    qoWidget* graph = Add<qoWidget>("WID_POPU_INFO_POPULATION_GRAPH", 20.0f, 40.0f, 560.0f, 360.0f);
    qoWidget* label = Add<qoWidget>("WID_POPU_INFO_POPULATION_GRAPH_MAX", 0.0f, 0.0f, 30.0f, 10.0f);
    Add<qoWidgetButton>("BUT_POPU_INFO_POPULATION_GRAPH_ZOOM_1", 0.0f, 0.0f, 10.0f, 10.0f)->SetButtonState(2);
    const char* const legends[6] = {"BUT_POPU_INFO_LEGENDE_SUITS",  "BUT_POPU_INFO_LEGENDE_PREPPY",
                                    "BUT_POPU_INFO_LEGENDE_ALLAM",  "BUT_POPU_INFO_LEGENDE_LOWLIFE",
                                    "BUT_POPU_INFO_LEGENDE_FRINGE", "BUT_POPU_INFO_LEGENDE_BOBOS"};
    for (int32_t c = 0; c < 6; ++c)
        Add<qoWidgetButton>(legends[c], 0.0f, 0.0f, 10.0f, 10.0f)->SetButtonState(c == 0 || c == 2 ? 2 : 1);
    gmoPopulationGraphs graphs;
    graphs.Init();
    ASSERT_EQ(graphs.GetZoom(gmoPopulationGraphs::GRAPH_POPULATION), 0);
    Picture([&] { graphs.Draw(gmoPopulationGraphs::GRAPH_POPULATION); });
    const bool graphed[6] = {true, false, true, false, false, false};
    float maximum = 0.0f;
    const std::vector<gmoGraphSeries> list =
        gmoPopulationGraphs::MakeSeries(gmoPopulationGraphs::GRAPH_POPULATION, 0, graphed, maximum);
    ASSERT_EQ(list.size(), 2u);
    // The stack's top: 4 x 59 + 200 - 2 x 59 = 318 at the last sample, the maximum label's figure; the lines are
    // drawn on the scale of the first series of the list, which holds the top.
    EXPECT_FLOAT_EQ(maximum, 318.0f);
    EXPECT_EQ(Text(label), "318");
    const gmoGraphFrame frame = gmoGraphFrame::Of(*graph);
    const float width = gmoGraphListWidth(frame.m_PlotWidth, 60);
    const float scale = gmoGraphRoundedMax(list[0].m_Samples, gmoPopulationGraphs::STEP);
    EXPECT_GE(scale, 318.0f);
    ExpectAxes(frame, width);
    for (const gmoGraphSeries& series : list)
    {
        const std::vector<P2f> points = gmoGraphSeriesPoints(frame, width, scale, series.m_Samples, series.m_Next, 60);
        ASSERT_EQ(points.size(), 60u);
        for (size_t i = 0; i < points.size(); i += 7)
        {
            SCOPED_TRACE(i);
            EXPECT_TRUE(NearColour(points[i], series.m_Colour)) << std::hex << At(points[i].x, points[i].y);
        }
    }
    // The Fringe's 1000 citizens are not graphed: nothing of its colour in the plot.
    const uint32_t fringe = gmoGraphColors::Get()->GetGraphColor(13u + 4u) & 0xFFFFFFu;
    uint32_t found = 0;
    for (uint32_t y = uint32_t(frame.m_Origin.y); y < uint32_t(frame.m_Origin.y + frame.m_PlotHeight); ++y)
        for (uint32_t x = uint32_t(frame.m_Origin.x); x < uint32_t(frame.m_Origin.x + width); ++x)
            found += At(float(x), float(y)) == fringe ? 1u : 0u;
    EXPECT_EQ(found, 0u);
}

// The same pictures in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(gmoGraphGLXvfbTest, TheSamePicturesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("gmoGraphGLTest.*", 2));
}
