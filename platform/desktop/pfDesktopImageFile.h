// pfDesktopImageFile: an image file read into the desktop's pixels, for the picture window.
#pragma once

#include <cstdint>
#include <vector>

// Reads the image file (any kind FreeImage reads; the name turned into a disk path) into 0x00BBGGRR pixels,
// rows from the top; false, with nothing set, when it cannot be read.
bool pfDesktopReadImageFile(const char* name, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels);
