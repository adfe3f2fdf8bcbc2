// qgColorType: the engine's colour types (pixel formats 0 to 36) and their device formats.
#pragma once

#include <cstdint>

// The colour type of a device format, and back; 10 (A8R8G8B8) is the engine's default colour type. An
// unknown format gives 0xFFFFFFFF, an unknown colour type the unknown format 0.
uint32_t qgColorTypeOfFormat(uint32_t format);
uint32_t qgFormatOfColorType(uint32_t colourType);
// The device's depth-stencil format of the engine's depth type (0 none, 1 D15S1, 2 D16, 3 D16_LOCKABLE,
// 4 D32, 5 D24S8, 6 D24X8, 7 D24X4S4).
uint32_t qgFormatOfDepthType(uint32_t depthType);
// The name of a device format for the logs ("D3DFMT_X8R8G8B8", "UNKNOWN").
const char* qgFormatName(uint32_t format);

// The engine's conversions between its colour and depth types and the device formats.
namespace qgColorTypeDx {

// The colour type of a device format; a format that has none gives 10 (A8R8G8B8).
uint32_t ToColorType(uint32_t format);
// The device format of a colour type; 19 and unknown types are reported ("Wrong Format : %d") and give
// A8R8G8B8.
uint32_t ToD3DFormat(uint32_t colourType);
// The depth type (0 to 7) of a depth-stencil format; any other format gives 2 (D16).
uint32_t ToDepthType(uint32_t format);
// The depth-stencil format of a depth type; an unknown type is reported ("Wrong Format : %d") and gives D16.
uint32_t ToDepthFormat(uint32_t depthType);
// True for the 16-bit colour formats R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4 and X4R4G4B4.
bool Is16BitFormat(uint32_t format);
// The bits per pixel the image class keeps for a colour type (0 to 20), 0 for the others.
uint32_t GetBitsPerPixel(uint32_t colourType);

} // namespace qgColorTypeDx
