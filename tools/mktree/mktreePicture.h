// mktreePicture: a picture of 32-bit ARGB texels, drawn by the tree tool and written as TGA or DXT5 DDS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture the tool draws into; texel (0, 0) is the top left.
struct mktreePicture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::vector<uint32_t> m_Texels;

    mktreePicture() = default;
    mktreePicture(uint32_t width, uint32_t height, uint32_t fill = 0)
        : m_Width(width), m_Height(height), m_Texels(size_t(width) * height, fill)
    {
    }
    uint32_t& At(uint32_t x, uint32_t y) { return m_Texels[size_t(y) * m_Width + x]; }
    uint32_t At(uint32_t x, uint32_t y) const { return m_Texels[size_t(y) * m_Width + x]; }
    // The picture halved: each texel the mean of a 2 x 2 block (each side at least 1), its colour weighted by the
    // texels' alpha.
    mktreePicture Halved() const;
    // Copies the picture with its top-left corner at (x, y).
    void Paste(const mktreePicture& picture, uint32_t x, uint32_t y);
    // Gives every transparent texel (alpha 0) of the square of the size at (x0, y0) the mean colour of the
    // square's other texels; the alpha stays 0. A filtered or block-coded texture then mixes only the picture's
    // own colours into its edges, never the black of empty texels.
    void FillEmpty(uint32_t x0, uint32_t y0, uint32_t size);
    // The mean colour of every texel, each channel from 0 to 1.
    void MeanColour(float rgb[3]) const;
};

// The generator of the tool's pictures (the classic 15-bit linear congruential one), seeded per picture.
class mktreeRandom
{
public:
    explicit mktreeRandom(uint32_t seed) : m_State(seed) {}
    uint32_t Next()
    {
        m_State = m_State * 214013u + 2531011u;
        return (m_State >> 16) & 0x7FFFu;
    }
    float Unit() { return float(Next()) / 32768.0f; }

private:
    uint32_t m_State;
};

uint32_t mktreeARGB(float r, float g, float b, uint32_t alpha);

// 32-bit TGA, top-left origin, uncompressed; with alpha false a 24-bit one.
bool mktreeWriteTga(const std::string& path, const mktreePicture& picture, bool alpha);
// DXT5 DDS through the engine's block coder.
bool mktreeWriteDds(const std::string& path, const mktreePicture& picture);

// The composite atlas source: eight 128 x 128 cells (two rows of four) of leaf and frond pictures as level 0,
// 512 x 256 at the left, and each halved level to the right of the one before: 1024 x 256 in all.
mktreePicture mktreeComposite();
// The level-0 picture of the atlas (512 x 256), the pictures the leaves and fronds sample.
mktreePicture mktreeAtlas();
// A bark picture of 128 x 256: vertical streaks around the colour.
mktreePicture mktreeBark(uint32_t seed, float r, float g, float b, bool rings);
