// qgQuadRenderer: screen rectangles, kept in the engine's list of draws on the null device.
#include "qgQuadRenderer.h"

#include "qgDrawRecord.h"
#include "qgEngineDx.h"

namespace {

void Record(const qgDrawRecord& record)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RecordDraw(record);
}

} // namespace

void qgQuadRenderer::DrawRect(float x, float y, float width, float height, uint32_t colour, float depth)
{
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Rect;
    record.m_X = x;
    record.m_Y = y;
    record.m_Width = width;
    record.m_Height = height;
    record.m_Colour = colour;
    record.m_Depth = depth;
    record.m_Filled = true;
    Record(record);
}

void qgQuadRenderer::DrawRectFilledOutlined(float x, float y, float width, float height, uint32_t flags,
                                            const uint32_t* outlineColour, const uint32_t* fillColour)
{
    if (outlineColour == nullptr && fillColour == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_RectFilledOutlined;
    record.m_X = x;
    record.m_Y = y;
    record.m_Width = width;
    record.m_Height = height;
    record.m_Flags = flags;
    record.m_Filled = fillColour != nullptr;
    record.m_Outlined = outlineColour != nullptr;
    record.m_Colour = fillColour != nullptr ? *fillColour : 0;
    record.m_SecondColour = outlineColour != nullptr ? *outlineColour : 0;
    Record(record);
}
