// qgVBCtrl: the engine's vertex-buffer control, which makes the vertex buffers.
#pragma once

#include "qgVBDx.h"
#include "qkBoost.h"

#include <cstdint>

// Makes vertex buffers on the engine's device and hands them out as shared references, counting them on the
// device.
class qgVBCtrl
{
public:
    // A buffer of the vertex count, usage (0x208: write-only and dynamic), engine vertex-format mask and
    // primitive type (4: triangle list); null for a count of 0.
    static boost::shared_ptr<qgVBDx> CreateVB(uint32_t vertices, uint32_t usage, uint32_t formatMask,
                                              uint32_t primitiveType);
};
