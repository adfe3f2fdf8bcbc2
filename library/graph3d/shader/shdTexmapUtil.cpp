// shdTexmapUtil: the texture-map records the factory makes.
#include "shdTexmapUtil.h"

#include "shdTexmapCube.h"

std::unique_ptr<shdTexmap> shdTexmapUtil::Create(uint32_t kind)
{
    switch (kind)
    {
    case shdTexmap::Kind_Bitmap:
        return std::make_unique<shdTexmapBitmap>();
    case shdTexmap::Kind_Cube:
        return std::make_unique<shdTexmapCube>();
    default:
        return nullptr;
    }
}
