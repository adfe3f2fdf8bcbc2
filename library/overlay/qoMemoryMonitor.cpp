// qoMemoryMonitor: the memory monitor of the window manager's idle loop.
#include "qoMemoryMonitor.h"

#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qkMem.h"
#include "qoChartData.h"
#include "qoCurveData.h"
#include "qoWin32.h"
#include "qoWin32Manager.h"

namespace {

// Categories 0 to 37, as 0xRRGGBB.
const uint32_t kColors[qoMemoryMonitor::CategoryCount] = {
    0x00C800, 0x7F7F00, 0x00FF7F, 0x00B67F, 0x00B6FF, 0xD47AFF, 0xD47A00, 0xD4B400, 0xBBFF00, 0x9D5482,
    0x9D54FF, 0xD9B8FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0x7FB600, 0x007FFF, 0x0000FF,
    0xFFB45A, 0xFF00FF, 0xFF9DFF, 0x7F00FF, 0x404040, 0xB4B4B4, 0x404040, 0x007F7F, 0xFF7F00, 0xD9B8FF,
    0xFF7F00, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
};

template <class T> T* OwnerDataOf(qoWin32Manager* manager, int32_t id)
{
    if (id == -1)
        return nullptr;
    qoWin32* object = manager->GetObject(id);
    return object != nullptr ? static_cast<T*>(object->GetOwnerData()) : nullptr;
}

} // namespace

qoMemoryMonitor::~qoMemoryMonitor()
{
    Reset();
}

void qoMemoryMonitor::Reset()
{
    m_Active = false;
    m_RepaintWindow = m_FirstChart = m_SecondChart = m_CurveGraph = -1;
    m_HasTime = false;
    m_LastTime = 0;
}

void qoMemoryMonitor::Set(int32_t repaintWindow, int32_t firstChart, int32_t secondChart, int32_t curveGraph)
{
    m_RepaintWindow = repaintWindow;
    m_FirstChart = firstChart;
    m_SecondChart = secondChart;
    m_CurveGraph = curveGraph;
}

uint32_t qoMemoryMonitor::GetCategoryColor(uint32_t category)
{
    return category < CategoryCount ? 0xFF000000u | kColors[category] : 0xFF000000u;
}

bool qoMemoryMonitor::Update()
{
    const uint32_t now = pfGetTickCount();
    if (!m_HasTime)
    {
        m_HasTime = true;
        m_LastTime = now;
        return false;
    }
    if (now - m_LastTime <= UpdateMilliseconds)
        return false;
    m_LastTime = now;
    qoWin32Manager* manager = qoWin32Manager::Get();
    qkMem* mem = qkMem::Get();
    if (manager == nullptr || mem == nullptr)
        return false;
    qoChartData* first = OwnerDataOf<qoChartData>(manager, m_FirstChart);
    qoChartData* second = OwnerDataOf<qoChartData>(manager, m_SecondChart);
    qoCurveData* curves = OwnerDataOf<qoCurveData>(manager, m_CurveGraph);
    if (first != nullptr)
        first->Clear();
    if (second != nullptr)
        second->Clear();
    uint64_t firstTotal = 0, secondTotal = 0;
    uint32_t secondFigures[CategoryCount] = {};
    for (uint32_t category = 0; category < CategoryCount; ++category)
    {
        const uint32_t color = GetCategoryColor(category);
        const uint64_t bytes = mem->GetCategoryBytes(category);
        const uint32_t blocks = mem->GetCategoryBlocks(category);
        secondFigures[category] = blocks;
        if (bytes != 0)
        {
            // A chart entry is 32 bits wide; a larger figure is shown at the largest value it holds.
            const uint32_t value = bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
            if (first != nullptr)
                first->AddEntry(value, color);
            firstTotal += bytes;
        }
        if (blocks != 0)
        {
            if (second != nullptr)
                second->AddEntry(blocks, color);
            secondTotal += blocks;
        }
    }
    if (first != nullptr)
        first->SetTotal(firstTotal);
    if (second != nullptr)
        second->SetTotal(secondTotal);
    if (curves != nullptr)
    {
        for (uint32_t category = 0; category < CategoryCount; ++category)
        {
            curves->SetVisible(category, secondFigures[category] != 0);
            curves->SetValue(category, static_cast<int32_t>(secondFigures[category]));
        }
        curves->Advance(static_cast<float>(UpdateMilliseconds));
    }
    qoWin32* repaint = m_RepaintWindow != -1 ? manager->GetObject(m_RepaintWindow) : nullptr;
    if (repaint != nullptr)
        pfInvalidateRect(repaint->GetWindow(), false);
    return true;
}
