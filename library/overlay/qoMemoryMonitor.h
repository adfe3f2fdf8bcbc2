// qoMemoryMonitor: the memory monitor that the window manager's idle loop drives: two charts and a curve graph.
#pragma once

#include <cstdint>

// Every half second, while active, fills two charts with the core memory manager's two usage figures of each
// of its 38 categories (in the category's colour) and feeds the second figure to a curve graph, then
// repaints a window. The charts and the graph are window objects of the window manager, found by identifier:
// the owner data of a chart object is its qoChartData, that of the graph object its qoCurveData.
class qoMemoryMonitor
{
public:
    enum : uint32_t
    {
        CategoryCount = 38,
        UpdateMilliseconds = 500,
    };

    qoMemoryMonitor() { Reset(); }
    virtual ~qoMemoryMonitor();

    // Inactive, all identifiers -1, no recorded time.
    void Reset();
    void Set(int32_t repaintWindow, int32_t firstChart, int32_t secondChart, int32_t curveGraph);
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }

    // One step (see the class comment); the first call only records the time. Returns whether it updated.
    bool Update();

    // The colour of a category, 0xFFRRGGBB.
    static uint32_t GetCategoryColor(uint32_t category);

    int32_t GetRepaintWindow() const { return m_RepaintWindow; }
    int32_t GetFirstChart() const { return m_FirstChart; }
    int32_t GetSecondChart() const { return m_SecondChart; }
    int32_t GetCurveGraph() const { return m_CurveGraph; }

private:
    bool m_Active = false;
    int32_t m_RepaintWindow = -1;
    int32_t m_FirstChart = -1;
    int32_t m_SecondChart = -1;
    int32_t m_CurveGraph = -1;
    bool m_HasTime = false;
    uint32_t m_LastTime = 0;
};
