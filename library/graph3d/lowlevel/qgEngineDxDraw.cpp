// qgEngineDxDraw: the null device's list of draws, its debug font, the loading picture and its rectangles.
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qkMem.h"

void qgEngineDx::RecordDraw(const qgDrawRecord& record)
{
    // A program that runs for hours on the null device must not grow without bound: past the limit draws
    // are only counted.
    if (m_Draws.size() >= MaxRecordedDraws)
    {
        ++m_DroppedDraws;
        return;
    }
    m_Draws.push_back(record);
}

void qgEngineDx::ClearDrawList()
{
    m_Draws.clear();
    m_DroppedDraws = 0;
}

void qgEngineDx::SetDebugFont(qgFontDx* font)
{
    if (m_DebugFont != font)
        qkDELETE(m_DebugFont);
    m_DebugFont = font;
}

void qgEngineDx::SetLoadingPicture(const qgImageClass* picture)
{
    m_LoadingPicture = picture != nullptr && !picture->IsEmpty() ? picture : nullptr;
}

void qgEngineDx::DrawLoadingPicture(int32_t x, int32_t y)
{
    if (m_LoadingPicture == nullptr)
        return;
    ++m_Counters.m_Pictures;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Picture;
    record.m_X = float(x);
    record.m_Y = float(y);
    record.m_Width = float(m_LoadingPicture->GetWidth());
    record.m_Height = float(m_LoadingPicture->GetHeight());
    RecordDraw(record);
}

void qgEngineDx::DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, float depth)
{
    ++m_Counters.m_Rects;
    m_LastRect[0] = x;
    m_LastRect[1] = y;
    m_LastRect[2] = width;
    m_LastRect[3] = height;
    m_LastRectColour = colour;
    m_QuadRenderer->DrawRect(float(x), float(y), float(width), float(height), colour, depth);
}
