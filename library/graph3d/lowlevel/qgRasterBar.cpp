// qgRasterBar: one timing bar of the raster display, a horizontal strip whose length shows a channel's time.
#include "qgRasterBar.h"

#include "qgEngineDx.h"

#include <algorithm>

float qgRasterBar::s_Range = 6.0f;

qgRasterBar::qgRasterBar(const P3f& position, float offset, float width, float height)
    : m_Position(position), m_Offset(offset), m_Width(width), m_Height(height)
{
}

void qgRasterBar::Draw(float value, uint32_t colour, uint32_t flags)
{
    (void)flags;
    m_Value = value;
    qgEngineDx* engine = qgEngineDx::Get();
    const float length = std::clamp(value, 0.0f, m_Width);
    if (engine == nullptr || length <= 0.0f)
        return;
    engine->DrawRect(int32_t(m_Position.x), int32_t(m_Position.y + m_Offset), int32_t(length), int32_t(m_Height),
                     colour != 0 ? colour : 0xFFFFFFFFu, m_Position.z);
}
