// qgQuadRenderer: screen rectangles, drawn on the device and kept in the engine's list of draws.
#include "qgQuadRenderer.h"

#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"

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
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->DrawScreenQuad(x, y, width, height, colour, depth, nullptr);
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
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (fillColour != nullptr)
        engine->DrawScreenQuad(x, y, width, height, *fillColour, 0.0f, nullptr);
    if (outlineColour != nullptr)
    {
        // The outline is one pixel wide, inside the rectangle.
        engine->DrawScreenQuad(x, y, width, 1.0f, *outlineColour, 0.0f, nullptr);
        engine->DrawScreenQuad(x, y + height - 1.0f, width, 1.0f, *outlineColour, 0.0f, nullptr);
        engine->DrawScreenQuad(x, y + 1.0f, 1.0f, height - 2.0f, *outlineColour, 0.0f, nullptr);
        engine->DrawScreenQuad(x + width - 1.0f, y + 1.0f, 1.0f, height - 2.0f, *outlineColour, 0.0f, nullptr);
    }
}

void qgQuadRenderer::DrawTexturedRectWH(const qgScreenRect& rect, float z, qgTextureDx& texture, bool,
                                        const uint32_t* colours)
{
    const float x0 = rect.x - 0.5f, y0 = rect.y - 0.5f;
    const float x1 = rect.x + rect.width - 0.5f, y1 = rect.y + rect.height - 0.5f;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_TexturedQuad;
    record.m_Depth = z;
    record.m_Colour = colours != nullptr ? colours[0] : 0xFFFFFFFFu;
    record.m_Points = {P3f(x0, y0, z), P3f(x1, y0, z), P3f(x1, y1, z), P3f(x0, y1, z)};
    record.m_Font = &texture;
    Record(record);
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->DrawScreenQuad(rect.x, rect.y, rect.width, rect.height, record.m_Colour, z, texture.GetD3DTexture());
}
