// shdPerfViewDrawCount: the performance view's setting of kind 9: paints objects by their number of draw calls.
#pragma once

#include "qgColor.h"
#include "shdPerfViewSetting.h"

#include <cstdint>

// The setting of kind 9 (paints objects by their number of draw calls; the legend of its colours). Its fields are read
// by the performance-view override shader.
class shdPerfViewDrawCount : public shdPerfViewSetting<shdPerfViewDrawCount, 9>
{
public:
    // The sectors make it with a count of 1; the mesh renderer writes the count of its sub-meshes.
    explicit shdPerfViewDrawCount(int32_t count) : m_Count(count) {}
    static void AddProperties(qpPropertySet<shdPerfViewDrawCount>& set);

    qgColor m_Pink = qgColor(0xFFFF0080u);
    qgColor m_Purple = qgColor(0xFFFF00FFu);
    qgColor m_Red = qgColor(0xFFFF0000u);
    qgColor m_Orange = qgColor(0xFFFF8000u);
    qgColor m_Yellow = qgColor(0xFFFFFF00u);
    qgColor m_Green = qgColor(0xFF00FF00u);
    bool m_Mode = false;
    int32_t m_Count;
};
