// pfDXTDecoder: DXT1, DXT3 and DXT5 blocks decoded into blue, green, red, alpha pixels.
#include "pfDXTDecoder.h"

#include <cstring>

namespace {

// The four-character codes of the block formats.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, so 'D', 'X', 'T', '1' gives 0x31545844.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t FormatDXT1 = FourCC('D', 'X', 'T', '1');
constexpr uint32_t FormatDXT2 = FourCC('D', 'X', 'T', '2');
constexpr uint32_t FormatDXT3 = FourCC('D', 'X', 'T', '3');
constexpr uint32_t FormatDXT4 = FourCC('D', 'X', 'T', '4');
constexpr uint32_t FormatDXT5 = FourCC('D', 'X', 'T', '5');

// Widens the 5 and 6 bit channels to 8 by repeating their top bits below, so that the largest
// value becomes 255: red 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
void Expand565(uint16_t colour, uint8_t* out)
{
    const uint32_t r = (colour >> 11) & 31, g = (colour >> 5) & 63, b = colour & 31;
    out[0] = uint8_t((b << 3) | (b >> 2));
    out[1] = uint8_t((g << 2) | (g >> 4));
    out[2] = uint8_t((r << 3) | (r >> 2));
    out[3] = 255;
}

// The colour part of a block: two 5-6-5 ends and 2-bit indices; fourColours forces the four-colour form.
void DecodeColours(const uint8_t* block, bool fourColours, uint8_t* pixels64)
{
    const uint16_t c0 = uint16_t(block[0] | (block[1] << 8));
    const uint16_t c1 = uint16_t(block[2] | (block[3] << 8));
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    const bool four = fourColours || c0 > c1;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t a = palette[0][c], b = palette[1][c];
        // With ends 255 and 0 the four-colour form gives 170 and 85; the other gives the midpoint
        // 127 and then 0.
        palette[2][c] = uint8_t(four ? (2 * a + b) / 3 : (a + b) / 2);
        palette[3][c] = uint8_t(four ? (a + 2 * b) / 3 : 0);
    }
    palette[2][3] = 255;
    palette[3][3] = four ? 255 : 0;
    const uint32_t indices =
        uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    // Pixel 0 sits in the lowest two bits, so pixel 5 uses bits 10 and 11.
    for (int i = 0; i < 16; ++i)
        std::memcpy(pixels64 + i * 4, palette[(indices >> (2 * i)) & 3], 4);
}

} // namespace

uint32_t pfDXTBlockBytes(uint32_t format)
{
    switch (format)
    {
    case FormatDXT1:
        return 8;
    case FormatDXT2:
    case FormatDXT3:
    case FormatDXT4:
    case FormatDXT5:
        return 16;
    default:
        return 0;
    }
}

// Any format other than DXT1, DXT2 and DXT3 ends in the DXT5 branch, so the caller checks it
// first, as pfDecodeDXTLevel does through pfDXTBlockBytes.
void pfDecodeDXTBlock(uint32_t format, const uint8_t* block, uint8_t* pixels64)
{
    if (format == FormatDXT1)
    {
        DecodeColours(block, false, pixels64);
        return;
    }
    // The colours fill the second half of a 16-byte block. They are decoded first because
    // DecodeColours also writes an alpha for each pixel, which the code below replaces.
    DecodeColours(block + 8, true, pixels64);
    if (format == FormatDXT2 || format == FormatDXT3)
    {
        for (int i = 0; i < 16; ++i)
        {
            // Even pixels take the low half of a byte, and times 17 spreads 0 to 15 over 0 to 255:
            // 8 becomes 136.
            const uint32_t nibble = (block[i / 2] >> (4 * (i & 1))) & 0xF;
            pixels64[i * 4 + 3] = uint8_t(nibble * 17);
        }
        return;
    }
    // DXT5: two alpha ends and 3-bit indices; eight interpolated values when the first end is larger, else
    // six and the values 0 and 255.
    const uint32_t a0 = block[0], a1 = block[1];
    uint8_t alphas[8] = {uint8_t(a0), uint8_t(a1)};
    // Ends 255 and 0 give 218 down to 36 in entries 2 to 7; ends 0 and 255 take the other branch,
    // with 51 to 204 in entries 2 to 5.
    if (a0 > a1)
        for (uint32_t i = 1; i < 7; ++i)
            alphas[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
            alphas[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The indices are 48 bits that cross byte borders (pixel 5 has bits 15 to 17), so they are
    // joined into one word first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        pixels64[i * 4 + 3] = alphas[(bits >> (3 * i)) & 7];
}

void pfDecodeDXTLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* blocks, uint8_t* pixels,
                      size_t pitch)
{
    const uint32_t blockBytes = pfDXTBlockBytes(format);
    if (blockBytes == 0)
        return;
    uint8_t decoded[64];
    for (uint32_t by = 0; by < (height + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx)
        {
            pfDecodeDXTBlock(format, blocks, decoded);
            blocks += blockBytes;
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
            {
                // A level 5 pixels wide has two blocks in a row, and the second copies 5 - 4 = 1
                // column.
                const uint32_t columns = width - bx * 4 < 4 ? width - bx * 4 : 4;
                std::memcpy(pixels + size_t(by * 4 + y) * pitch + size_t(bx) * 16, decoded + y * 16,
                            size_t(columns) * 4);
            }
        }
}
