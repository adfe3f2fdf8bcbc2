// shdTexmapUtil: the factory of texture-map records by kind number.
#pragma once

#include "shdTexmap.h"

#include <memory>

// Makes the empty record of a kind before its data is read: 0 a bitmap, 1 a two-map blend, 2 a plain map,
// 3 a named picture, 4 a cube, 5 a composite, 6 a three-map blend; null for any other kind.
class shdTexmapUtil
{
public:
    static std::unique_ptr<shdTexmap> Create(uint32_t kind);
};
