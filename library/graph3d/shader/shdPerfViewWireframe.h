// shdPerfViewWireframe: the performance view's setting of kind 12: draws objects as wires, over a solid back colour
// when filled.
#pragma once

#include "qgColor.h"
#include "shdPerfViewSetting.h"

#include <cstdint>

// The setting of kind 12 (draws objects as wires, over a solid back colour when filled). Its fields are read by the
// performance-view override shader.
class shdPerfViewWireframe : public shdPerfViewSetting<shdPerfViewWireframe, 12>
{
public:
    shdPerfViewWireframe() = default;
    static void AddProperties(qpPropertySet<shdPerfViewWireframe>& set);

    bool m_Enabled = false;
    bool m_Filled = false;
    bool m_DoubleSided = false;
    qgColor m_WireColour = qgColor(0xFFFFFFFFu);
    qgColor m_BackColour = qgColor(0xFF000000u);
};
