// shdTexmapUtil: the texture-map records the factory makes.
#include "shdTexmapUtil.h"

#include "shdComposite.h"
#include "shdTexmapBlend.h"
#include "shdTexmapBlend3.h"
#include "shdTexmapCube.h"
#include "shdTexmapNamed.h"
#include "shdTexmapPlain.h"

// Turns a stored kind number into an empty record of the matching class, which the caller owns and
// then fills through the virtual Serialize of the base. A new record class can be loaded by number
// only once it has a case here.
std::unique_ptr<shdTexmap> shdTexmapUtil::Create(uint32_t kind)
{
    switch (kind)
    {
    case shdTexmap::Kind_Bitmap:
        return std::make_unique<shdTexmapBitmap>();
    case shdTexmap::Kind_Blend:
        return std::make_unique<shdTexmapBlend>();
    case shdTexmap::Kind_Plain:
        return std::make_unique<shdTexmapPlain>();
    case shdTexmap::Kind_Named:
        return std::make_unique<shdTexmapNamed>();
    case shdTexmap::Kind_Cube:
        return std::make_unique<shdTexmapCube>();
    case shdTexmap::Kind_Composite:
        return std::make_unique<shdComposite>();
    case shdTexmap::Kind_Blend3:
        return std::make_unique<shdTexmapBlend3>();
    default:
        // An unknown number is answered quietly, with no report, so the caller must test for null.
        return nullptr;
    }
}
