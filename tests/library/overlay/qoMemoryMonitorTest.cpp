// Tests of the memory monitor: its half-second step, the two charts and the curve graph.
#include "qoMemoryMonitor.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "qkMem.h"
#include "qoChartData.h"
#include "qoCurveData.h"
#include "qoOverlayTestSupport.h"
#include "qoWin32.h"
#include "qoWin32Manager.h"

#include <gtest/gtest.h>

namespace {

// The windows of this test need a class with a procedure but no behaviour of their own, so each
// message gets the default handling.
intptr_t PlainProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

// Four plain windows stand for the monitor's window, its two charts and its graph. The monitor
// receives their node numbers, and the chart and curve data are attached to the windows as owner
// data. Time is the base fixture's s_Now, which stands still until a test moves it, so the
// half-second limit can be hit exactly.
class qoMemoryMonitorTest : public qoOverlayTest
{
protected:
    void SetUp() override
    {
        qoOverlayTest::SetUp();
        pfWindowClass windowClass;
        windowClass.m_Proc = PlainProc;
        windowClass.m_ClassName = "Monitor";
        pfRegisterClass(windowClass);
        m_Manager = std::make_unique<qoWin32Manager>();
        m_Curves.AddSeries(qoMemoryMonitor::CategoryCount);
        // With four samples the newest enters at index 3, and the graph's advance moves it to
        // index 2, where the graph test reads it.
        m_Curves.SetSampleCount(4);
        m_Curves.SetPeriod(500.0f);
        m_Window = Add(nullptr);
        m_First = Add(&m_FirstChart);
        m_Second = Add(&m_SecondChart);
        m_Graph = Add(&m_Curves);
        m_Monitor = m_Manager->CreateMemoryMonitor();
        m_Monitor->Set(m_Window, m_First, m_Second, m_Graph);
        m_Monitor->SetActive(true);
    }

    void TearDown() override
    {
        // The manager holds objects made on the window layer, so it goes before the base step
        // shuts that layer down.
        m_Manager.reset();
        qoOverlayTest::TearDown();
    }

    int32_t Add(void* ownerData)
    {
        // Memory category 30 matters: the chart test looks for this category's colour, series and
        // block count.
        qoWin32* object = qkNEW(30, qoWin32);
        object->Create(nullptr, nullptr, ownerData, "", 0, 0, 10, 10, false, "Monitor", 0, 0, 0);
        return m_Manager->AddNode(nullptr, object, 0);
    }

    std::unique_ptr<qoWin32Manager> m_Manager;
    // The windows are given the addresses of these. Members are destroyed in reverse order, so
    // TearDown resets the manager first to keep it from outliving them.
    qoChartData m_FirstChart, m_SecondChart;
    qoCurveData m_Curves;
    int32_t m_Window = -1, m_First = -1, m_Second = -1, m_Graph = -1;
    qoMemoryMonitor* m_Monitor = nullptr;
};

TEST_F(qoMemoryMonitorTest, TheFirstCallOnlyRecordsTheTimeAndHalfASecondChangesNothing)
{
    // This entry is a marker: as long as Update does nothing, the count stays at 1.
    m_FirstChart.AddEntry(5, 5);
    EXPECT_FALSE(m_Monitor->Update());
    s_Now += 500;
    // Exactly 500 ms is not enough; the step runs at 501.
    EXPECT_FALSE(m_Monitor->Update());
    EXPECT_EQ(m_FirstChart.GetEntryCount(), 1u);
    s_Now += 1;
    EXPECT_TRUE(m_Monitor->Update());
    s_Now += 300;
    const uint32_t entries = m_FirstChart.GetEntryCount();
    // Another marker, added 300 ms after the last step. It must survive the next call.
    m_FirstChart.AddEntry(5, 5);
    EXPECT_FALSE(m_Monitor->Update());
    EXPECT_EQ(m_FirstChart.GetEntryCount(), entries + 1);
}

TEST_F(qoMemoryMonitorTest, TheChartsHoldEveryUsedCategoryInItsColourAndTheGraphItsBlocks)
{
    // Category 30 holds the window objects made above.
    qkMem* mem = qkMem::Get();
    m_Monitor->Update();
    s_Now += 501;
    // Painting once clears any pending request, so the need to paint found at the end comes from
    // Update.
    pfInvalidateRect(m_Manager->GetObject(m_Window)->GetWindow(), false);
    pfBeginPaint(m_Manager->GetObject(m_Window)->GetWindow());
    ASSERT_TRUE(m_Monitor->Update());
    // The figures move as the charts themselves grow, so the chart is checked against its own entries.
    uint64_t total = 0;
    bool sawWindows = false;
    for (uint32_t i = 0; i < m_FirstChart.GetEntryCount(); ++i)
    {
        total += m_FirstChart.GetEntry(i).m_Value;
        sawWindows = sawWindows || m_FirstChart.GetEntry(i).m_Color == qoMemoryMonitor::GetCategoryColor(30);
    }
    EXPECT_EQ(m_FirstChart.GetTotal(), total);
    EXPECT_TRUE(sawWindows);
    EXPECT_EQ(qoMemoryMonitor::GetCategoryColor(30), 0xFFFF7F00u);
    EXPECT_EQ(qoMemoryMonitor::GetCategoryColor(0), 0xFF00C800u);
    EXPECT_EQ(qoMemoryMonitor::GetCategoryColor(37), 0xFF000000u);
    EXPECT_GE(m_SecondChart.GetEntryCount(), 1u);
    EXPECT_TRUE(m_Curves.GetSeries(30)->m_Visible);
    // The sample went in as the last and moved on by one with the graph's advance.
    EXPECT_EQ(m_Curves.GetSample(30, 2), static_cast<int32_t>(mem->GetCategoryBlocks(30)));
    EXPECT_TRUE(pfNeedsPaint(m_Manager->GetObject(m_Window)->GetWindow()));
}

TEST_F(qoMemoryMonitorTest, TheManagersLoopRunsTheActiveMonitorWhenIdle)
{
    struct Stopper : qoWin32Manager
    {
        void Idle() override
        {
            // The third idle pass ends the loop. Each pass moves the clock by 600 ms, more than
            // the monitor's step, so the monitor gets to run in between.
            if (++m_Idles == 3)
                pfPostQuitMessage(0);
            s_Now += 600;
        }
        int m_Idles = 0;
    };
    // The fixture's manager goes first, which leaves the Stopper as the only one in this test.
    m_Manager.reset();
    auto manager = std::make_unique<Stopper>();
    qoChartData chart;
    qoWin32* object = qkNEW(30, qoWin32);
    object->Create(nullptr, nullptr, &chart, "", 0, 0, 10, 10, false, "Monitor", 0, 0, 0);
    const int32_t id = manager->AddNode(nullptr, object, 0);
    qoMemoryMonitor* monitor = manager->CreateMemoryMonitor();
    // The monitor accepts -1 for windows it does not have; here it fills the first chart alone.
    monitor->Set(-1, id, -1, -1);
    monitor->SetActive(true);
    EXPECT_EQ(manager->Run(), 0);
    EXPECT_GT(chart.GetEntryCount(), 0u);
    // The chart is declared after the manager and so dies before it. Clearing here lets go of the
    // window that refers to it, and of the monitor as well.
    manager->Clear();
    EXPECT_EQ(manager->GetMemoryMonitor(), nullptr);
}

} // namespace
