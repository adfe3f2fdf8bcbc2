// pfDXTDecoder: the decoder of DXT1, DXT3 and DXT5 blocks into 32-bit pixels, for devices without S3TC.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes one 4 x 4 block takes in a DXT format (8 for DXT1, 16 for DXT2 to DXT5), 0 for another format.
uint32_t pfDXTBlockBytes(uint32_t format);
// One block into 16 pixels of the bytes blue, green, red, alpha, row by row. DXT1's transparent entry is
// black with alpha 0; DXT2 and DXT4 decode as DXT3 and DXT5 (their colours stay premultiplied).
void pfDecodeDXTBlock(uint32_t format, const uint8_t* block, uint8_t* pixels64);
// A whole level of width x height pixels (blocks row by row) into rows of 32-bit pixels of the pitch in
// bytes; the partial blocks at the right and bottom edges write only the pixels inside.
void pfDecodeDXTLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* blocks, uint8_t* pixels,
                      size_t pitch);
