// shdPerfViewOptimalSize: the performance view's setting of kind 10: textures objects with a mip chain coloured by
// level, showing the size each needs.
#pragma once

#include "qgColor.h"
#include "shdPerfViewSetting.h"

#include <cstdint>

// The setting of kind 10 (textures objects with a mip chain coloured by level, showing the size each needs; the
// legend). Its fields are read by the performance-view override shader.
class shdPerfViewOptimalSize : public shdPerfViewSetting<shdPerfViewOptimalSize, 10>
{
public:
    shdPerfViewOptimalSize() = default;
    static void AddProperties(qpPropertySet<shdPerfViewOptimalSize>& set);

    qgColor m_Purple = qgColor(0xFFFF00FFu);
    qgColor m_Red = qgColor(0xFFFF0000u);
    qgColor m_Orange = qgColor(0xFFFF8000u);
    qgColor m_Yellow = qgColor(0xFFFFFF00u);
    qgColor m_Green = qgColor(0xFF00FF00u);
    qgColor m_Blue = qgColor(0xFF0000FFu);
    bool m_Mode = false;
};
