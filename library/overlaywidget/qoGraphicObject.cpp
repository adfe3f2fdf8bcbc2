// qoGraphicObject: the alpha of the state's colours.
#include "qoGraphicObject.h"

void qoGraphicObject::SetAlpha(uint8_t alpha)
{
    m_Color = (m_Color & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
    m_TextColor = (m_TextColor & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}
