// qgColorType: the table of the engine's colour types and the device formats they stand for.
#include "qgColorType.h"

#include "pfRenderTypes.h"
#include "qkReportError.h"

namespace {

// Translates between the engine's small colour and depth type numbers and the device's format
// codes by scanning or indexing constant tables. The free functions scan s_Table, which pairs a
// type with a format and a name, and answer a miss with a neutral value. The qgColorTypeDx
// functions use arrays whose position is the type, cover more types, and fall back to a usable
// default instead. Nothing here changes at run time, so calls need no order.
struct ColourFormat
{
    uint32_t m_Type;
    uint32_t m_Format;
    const char* m_Name;
};

const ColourFormat s_Table[] = {
    {0, pfD3DFMT_A8, "D3DFMT_A8"},
    {1, pfD3DFMT_L8, "D3DFMT_L8"},
    {2, pfD3DFMT_A8L8, "D3DFMT_A8L8"},
    {3, pfD3DFMT_A4L4, "D3DFMT_A4L4"},
    {4, pfD3DFMT_R5G6B5, "D3DFMT_R5G6B5"},
    {5, pfD3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {6, pfD3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5"},
    {7, pfD3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4"},
    {8, pfD3DFMT_X4R4G4B4, "D3DFMT_X4R4G4B4"},
    {9, pfD3DFMT_R8G8B8, "D3DFMT_R8G8B8"},
    {10, pfD3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8"},
    {11, pfD3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {23, pfD3DFMT_DXT1, "D3DFMT_DXT1"},
    {24, pfD3DFMT_DXT2, "D3DFMT_DXT2"},
    {25, pfD3DFMT_DXT3, "D3DFMT_DXT3"},
    {26, pfD3DFMT_DXT4, "D3DFMT_DXT4"},
    {27, pfD3DFMT_DXT5, "D3DFMT_DXT5"},
    {28, pfD3DFMT_D24X8, "D3DFMT_D24X8"},
    {29, pfD3DFMT_D24S8, "D3DFMT_D24S8"},
    {30, pfD3DFMT_D16, "D3DFMT_D16"},
    {31, pfD3DFMT_R16F, "D3DFMT_R16F"},
    {32, pfD3DFMT_G16R16F, "D3DFMT_G16R16F"},
    {33, pfD3DFMT_A16B16G16R16F, "D3DFMT_A16B16G16R16F"},
    {34, pfD3DFMT_R32F, "D3DFMT_R32F"},
    {35, pfD3DFMT_G32R32F, "D3DFMT_G32R32F"},
    {36, pfD3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F"},
};

// The zeros are fillers, since qgFormatName alone walks this table and it reads only format and
// name. Moved into s_Table, these rows would make qgColorTypeOfFormat answer 0, the type of A8,
// for D15S1.
const ColourFormat s_Others[] = {
    {0, pfD3DFMT_A2B10G10R10, "D3DFMT_A2B10G10R10"},   {0, pfD3DFMT_D15S1, "D3DFMT_D15S1"},
    {0, pfD3DFMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE"}, {0, pfD3DFMT_D32, "D3DFMT_D32"},
    {0, pfD3DFMT_D24X4S4, "D3DFMT_D24X4S4"},
};

} // namespace

uint32_t qgColorTypeOfFormat(uint32_t format)
{
    for (const ColourFormat& entry : s_Table)
        if (entry.m_Format == format)
            return entry.m_Type;
    // Lies outside the type range, so handing it on to qgFormatOfColorType finds no row and gives
    // the unknown format.
    return 0xFFFFFFFF;
}

uint32_t qgFormatOfColorType(uint32_t colourType)
{
    for (const ColourFormat& entry : s_Table)
        if (entry.m_Type == colourType)
            return entry.m_Format;
    return pfD3DFMT_UNKNOWN;
}

uint32_t qgFormatOfDepthType(uint32_t depthType)
{
    static const uint32_t s_Depth[] = {pfD3DFMT_UNKNOWN, pfD3DFMT_D15S1, pfD3DFMT_D16,   pfD3DFMT_D16_LOCKABLE,
                                       pfD3DFMT_D32,     pfD3DFMT_D24S8, pfD3DFMT_D24X8, pfD3DFMT_D24X4S4};
    return depthType < 8 ? s_Depth[depthType] : pfD3DFMT_UNKNOWN;
}

const char* qgFormatName(uint32_t format)
{
    for (const ColourFormat& entry : s_Table)
        if (entry.m_Format == format)
            return entry.m_Name;
    for (const ColourFormat& entry : s_Others)
        if (entry.m_Format == format)
            return entry.m_Name;
    return "UNKNOWN";
}

namespace {

// The device formats of the colour types 0 to 36 by the engine's table (0: type 19, which has none).
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte: 'U', 'Y', 'V', 'Y' gives 0x59565955. The
    // uint8_t casts keep a negative char from spreading sign bits over the other bytes.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// The position is the colour type, so an entry inserted or removed shifts the types after it.
const uint32_t s_FormatOfType[37] = {
    28,
    50,
    51,
    52,
    23,
    25,
    24,
    26,
    30,
    20,
    21,
    22,
    40,
    41,
    60,
    61,
    62,
    63,
    64,
    0,
    67,
    FourCC('U', 'Y', 'V', 'Y'),
    FourCC('Y', 'U', 'Y', '2'),
    pfD3DFMT_DXT1,
    pfD3DFMT_DXT2,
    pfD3DFMT_DXT3,
    pfD3DFMT_DXT4,
    pfD3DFMT_DXT5,
    pfD3DFMT_D24X8,
    pfD3DFMT_D24S8,
    pfD3DFMT_D16,
    pfD3DFMT_R16F,
    pfD3DFMT_G16R16F,
    pfD3DFMT_A16B16G16R16F,
    pfD3DFMT_R32F,
    pfD3DFMT_G32R32F,
    pfD3DFMT_A32B32G32R32F,
};

const uint8_t s_BitsOfType[21] = {8, 8, 16, 8, 16, 16, 16, 16, 16, 24, 32, 32, 16, 8, 16, 16, 32, 32, 32, 32, 32};

const uint32_t s_DepthFormats[8] = {pfD3DFMT_UNKNOWN, pfD3DFMT_D15S1, pfD3DFMT_D16,   pfD3DFMT_D16_LOCKABLE,
                                    pfD3DFMT_D32,     pfD3DFMT_D24S8, pfD3DFMT_D24X8, pfD3DFMT_D24X4S4};

} // namespace

uint32_t qgColorTypeDx::ToColorType(uint32_t format)
{
    // Type 19 is skipped because its 0 is a gap: format 0 would otherwise come back as 19 instead
    // of the default 10.
    for (uint32_t type = 0; type < 37; ++type)
        if (type != 19 && s_FormatOfType[type] == format)
            return type;
    return 10;
}

uint32_t qgColorTypeDx::ToD3DFormat(uint32_t colourType)
{
    if (colourType < 37 && colourType != 19)
        return s_FormatOfType[colourType];
    // The signed cast prints the miss value 0xFFFFFFFF as -1.
    qkREPORT(qkERR_FAILED, "Wrong Format : %d", int32_t(colourType));
    return pfD3DFMT_A8R8G8B8;
}

uint32_t qgColorTypeDx::ToDepthType(uint32_t format)
{
    // Format unknown matches entry 0 and gives depth type 0, so only formats outside the table
    // reach the default.
    for (uint32_t type = 0; type < 8; ++type)
        if (s_DepthFormats[type] == format)
            return type;
    return 2;
}

uint32_t qgColorTypeDx::ToDepthFormat(uint32_t depthType)
{
    if (depthType < 8)
        return s_DepthFormats[depthType];
    qkREPORT(qkERR_FAILED, "Wrong Format : %d", int32_t(depthType));
    return pfD3DFMT_D16;
}

bool qgColorTypeDx::Is16BitFormat(uint32_t format)
{
    // Not a test of pixel size: A8L8 also takes 16 bits, yet gives false.
    return format == pfD3DFMT_R5G6B5 || format == pfD3DFMT_X1R5G5B5 || format == pfD3DFMT_A1R5G5B5 ||
           format == pfD3DFMT_A4R4G4B4 || format == pfD3DFMT_X4R4G4B4;
}

uint32_t qgColorTypeDx::GetBitsPerPixel(uint32_t colourType)
{
    // A 0 does not prove the type invalid: 23 (DXT1) gives 0 here while ToD3DFormat knows it.
    return colourType < 21 ? s_BitsOfType[colourType] : 0;
}
