// shdPerfViewEnable: the performance view's setting of kind 7: the performance view's switch.
#pragma once

#include "shdPerfViewSetting.h"

#include <cstdint>

// The setting of kind 7 (the performance view's switch). Its fields are read by the performance-view override shader.
class shdPerfViewEnable : public shdPerfViewSetting<shdPerfViewEnable, 7>
{
public:
    shdPerfViewEnable() = default;
    static void AddProperties(qpPropertySet<shdPerfViewEnable>& set);

    bool m_Enabled = false;
};
