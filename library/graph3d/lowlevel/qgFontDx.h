// qgFontDx: a bitmap font of the render engine that draws 8-bit texts at screen positions.
#pragma once

#include "qkString.h"

#include <cstdint>

// A font made from a font file (the engine's debug font among them). The null device draws nothing on the
// screen; it keeps each text drawn, with its place, depth and colour, in the engine's list of draws.
class qgFontDx
{
public:
    qgFontDx() = default;
    ~qgFontDx();
    // Makes a font (with qkNEW: free it with qkDELETE) from the file with the font's texture size and its two
    // style values.
    static qgFontDx* Create(const char* fileName, uint32_t textureSize, uint32_t first, uint32_t second);
    qgFontDx(const qgFontDx&) = delete;
    qgFontDx& operator=(const qgFontDx&) = delete;

    // Draws the text at the screen position (pixels) and depth in the packed colour; an empty text draws
    // nothing.
    void DrawTxt(float x, float y, float depth, uint32_t colour, const char* text, uint32_t flags);

    const qkString& GetFileName() const { return m_FileName; }
    uint32_t GetTextureSize() const { return m_TextureSize; }

private:
    qkString m_FileName;
    uint32_t m_TextureSize = 0;
    uint32_t m_First = 0;
    uint32_t m_Second = 0;
};
