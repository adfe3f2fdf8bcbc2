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
