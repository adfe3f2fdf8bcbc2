// qvVideoFormat: the video engine's format table: copy modes of surface formats, texture formats of movies.
#pragma once

#include <cstdint>

// The runtime's copy mode for a surface of the device format: 5 for A8R8G8B8 and X8R8G8B8, 10 for R5G6B5, 11
// for X1R5G5B5 and A1R5G5B5, 7 for A4R4G4B4, and for X4R4G4B4 7 on the back buffer but refused on a texture.
// A refused format reports "surface format not implemented in Bink SDK" (error code 0) and gives mode 0.
uint32_t qvCopyModeOf(uint32_t format, bool backBuffer);

// The engine colour type of a texture movie's texture, by the back buffer's device format at its opening.
uint32_t qvTextureColorTypeOf(uint32_t backBufferFormat, bool alpha);
