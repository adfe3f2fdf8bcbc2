// shdTexmapUtil: the factory of texture-map records by kind number.
#pragma once

#include "shdTexmap.h"

#include <memory>

// Makes the record of a kind: 0 a bitmap, 4 a cube. The other kinds of the shader set (1, 2, 3, 5, 6) come
// with the shaders that read them; until then the factory makes none and the reader fails.
class shdTexmapUtil
{
public:
    static std::unique_ptr<shdTexmap> Create(uint32_t kind);
};
