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

void qgQuadRenderer::DrawTexturedRectWH(float x, float y, float width, float height, float depth,
                                        const qgTextureDx& texture, bool, const uint32_t* colour)
{
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_TexturedRect;
    record.m_X = x;
    record.m_Y = y;
    record.m_Width = width;
    record.m_Height = height;
    record.m_Colour = colour != nullptr ? *colour : 0xFFFFFFFFu;
    record.m_Depth = depth;
    record.m_Filled = true;
    record.m_Texture = texture.GetD3DTexture();
    Record(record);
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->DrawScreenQuad(x, y, width, height, record.m_Colour, depth, record.m_Texture);
}
