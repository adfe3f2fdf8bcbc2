// shdPerfViewBatchSize: the performance view's setting of kind 8: the largest instancing batch, stored for the view.
#pragma once

#include "shdPerfViewSetting.h"

#include <cstdint>

// The setting of kind 8 (the largest instancing batch, stored for the view). Its fields are read by the
// performance-view override shader.
class shdPerfViewBatchSize : public shdPerfViewSetting<shdPerfViewBatchSize, 8>
{
public:
    shdPerfViewBatchSize() = default;
    static void AddProperties(qpPropertySet<shdPerfViewBatchSize>& set);

    int32_t m_MaxBatchSize = 0;
};
