// shdPerfViewDeltaTexture: the performance view's setting of kind 11: textures objects with a mip chain that shows how
// far their own texture is from the size they need.
#pragma once

#include "qgColor.h"
#include "shdPerfViewSetting.h"

#include <cstdint>

// The setting of kind 11 (textures objects with a mip chain that shows how far their own texture is from the size they
// need; the legend). Its fields are read by the performance-view override shader.
class shdPerfViewDeltaTexture : public shdPerfViewSetting<shdPerfViewDeltaTexture, 11>
{
public:
    shdPerfViewDeltaTexture() = default;
    static void AddProperties(qpPropertySet<shdPerfViewDeltaTexture>& set);

    qgColor m_Red = qgColor(0xFFFF0000u);
    qgColor m_Orange = qgColor(0xFFFF8000u);
    qgColor m_Yellow = qgColor(0xFFFFFF00u);
    qgColor m_Green = qgColor(0xFF00FF00u);
    qgColor m_Blue = qgColor(0xFF0000FFu);
    bool m_Mode = false;
};
