// shdDynamicTexturePage: a texture page of fixed size into which images are copied one at a time.
#pragma once

#include "qgTextureUtils.h"
#include "qkBoost.h"
#include "qkString.h"
#include "shdTexturePageGrid.h"

#include <cstdint>

class qgTextureDx;

// A page texture of a fixed size; each image is copied in as it comes. When one no longer fits, the page
// starts over on a new, empty texture (holders of the old one keep it). The overlay's page builder uses it.
class shdDynamicTexturePage
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;
    static constexpr uint32_t MaxSide = 4096;
    static constexpr uint32_t CellSize = 4;

    // Stores the size, then Clear. False, reported, with the page unchanged, for a side of 0 or above
    // MaxSide.
    bool SetSize(uint32_t width, uint32_t height);
    // A new texture of the page size (A8R8G8B8, one level) in place of the old one; the grid is emptied.
    void Clear();
    // Places the source rectangle of the image file (clamped to the page size) and copies it in; the page
    // texture goes into the out reference and the rectangle over the page size into uv, its origin a tenth of
    // a texel inwards. An image that does not fit clears the page and is tried once more. False, reported,
    // for a source 0 on a side, an image that does not fit an empty page, or a copy that fails.
    bool Add(const qkString& fileName, const qgRect& source, Texture& texture, float* uv);
    // The placing step of Add alone: the page rectangle of the source, clearing the page once when needed.
    bool Place(const qgRect& source, qgRect& placed);

    const Texture& GetTexture() const { return m_Texture; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // How many new textures the page took (the first one, of SetSize, included).
    uint32_t GetClearCount() const { return m_ClearCount; }

private:
    shdTexturePageGrid m_Grid;
    Texture m_Texture;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_ClearCount = 0;
};
