// qgDXTCoder: the engine's own DXT1, DXT3 and DXT5 block coder.
#pragma once

#include <cstddef>
#include <cstdint>

// Codes 4 x 4 blocks of 32-bit pixels (bytes blue, green, red, alpha, row by row) into the block formats and
// back. The colour ends are found along the main axis of the block's colours and then refined by least
// squares on the chosen indices; alpha is kept in 4 bits (DXT3) or by two interpolated ends (DXT5).
class qgDXTCoder
{
public:
    // One block into its 8 (DXT1) or 16 (DXT3, DXT5) bytes. DXT1 writes a block with a pixel whose alpha is
    // below 128 in the three-colour form, those pixels transparent.
    static void EncodeBlock(uint32_t format, const uint8_t* pixels64, uint8_t* block);
    static void DecodeBlock(uint32_t format, const uint8_t* block, uint8_t* pixels64);
    // A whole picture of width x height pixels (rows of the pitch in bytes) into blocks, row of blocks by row
    // of blocks; the edge pixels are repeated into partial blocks. A large picture is coded by up to four
    // threads, into the same blocks.
    static void EncodeLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels, size_t pitch,
                            uint8_t* blocks);
    static void DecodeLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* blocks, uint8_t* pixels,
                            size_t pitch);
    // True for DXT1 to DXT5.
    static bool IsDXTFormat(uint32_t format);
};
