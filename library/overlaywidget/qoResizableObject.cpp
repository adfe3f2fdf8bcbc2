// qoResizableObject: finding the nine pieces of the hint frame and drawing them around a rectangle.
#include "qoResizableObject.h"

#include "qkReportError.h"
#include "qkString.h"
#include "qoGraphicCtrl.h"

qoResizableObject::qoResizableObject(qoGraphicCtrl& graphics) : m_Graphics(graphics)
{
    // 0xFFFF marks a piece without a graphic. If piece 3 is not found, pieces 0 to 2 keep their
    // indices and 3 to 8 keep this mark.
    for (auto& piece : m_Pieces)
        piece[0] = piece[1] = 0xFFFF;
    for (uint32_t i = 0; i < s_Pieces; ++i)
    {
        qkString name;
        name.Sprintf("HINT_TEXTURE_%u", i);
        const int32_t index = graphics.FindGraphic(name.c_str());
        if (index < 0)
        {
            qkREPORT(qkERR_TRACE, "qoResizableObject::qoResizableObject() : Texture '%s' NOT FOUND", name.c_str());
            m_Valid = false;
            break;
        }
        m_Pieces[i][0] = static_cast<uint16_t>(index);
        m_Pieces[i][1] = 0;
    }
    // Only the height is read, so the corners are drawn square; an incomplete frame keeps the
    // default size of 20.
    if (m_Valid)
        if (const qoGraphicEntry* corner = graphics.GetGraphic(m_Pieces[0][0]))
            m_CornerSize = static_cast<float>(corner->m_Height);
}

void qoResizableObject::Draw(qoRect& rect, float depth)
{
    const float s = m_CornerSize;
    // The top-left corner stays put and the middle keeps at least some width: with corners of 20,
    // a width of 40 becomes 41.
    if (rect.m_Width <= 2.0f * s)
        rect.m_Width = 2.0f * s + 1.0f;
    if (rect.m_Height <= 2.0f * s)
        rect.m_Height = 2.0f * s + 1.0f;
    const float x = rect.m_X, y = rect.m_Y, w = rect.m_Width, h = rect.m_Height;
    // The order must match the piece numbers. With corners of 20, a 100 by 60 rectangle at (0, 0)
    // gets its centre piece at (20, 20), 60 by 20.
    const qoRect places[s_Pieces] = {
        {x, y, s, s},
        {x + w - s, y, s, s},
        {x, y + h - s, s, s},
        {x + w - s, y + h - s, s, s},
        {x + s, y, w - 2 * s, s},
        {x + s, y + h - s, w - 2 * s, s},
        {x, y + s, s, h - 2 * s},
        {x + w - s, y + s, s, h - 2 * s},
        {x + s, y + s, w - 2 * s, h - 2 * s},
    };
    for (uint32_t i = 0; i < s_Pieces; ++i)
        m_Graphics.DrawGraphic(places[i], depth, m_Pieces[i][0], m_Pieces[i][1], m_Color, nullptr);
}
