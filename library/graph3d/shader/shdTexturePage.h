// shdTexturePage: a named texture page: images collected by file name, packed at once into one texture.
#pragma once

#include "qgTextureUtils.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qkStringHashTable.h"
#include "shdTexturePageGrid.h"

#include <cstdint>

class qgTextureDx;

// One image of a named page: its colour and optional opacity files and its place in the page.
struct shdTexturePageEntry
{
    qkString m_ColorFile;
    qkString m_AlphaFile;
    qgRect m_Rect;
    uint32_t m_Placed = 0;
    qgTextureUtils::Surface m_Image;
    uint32_t m_Reserved = 0;
};

// Collects images by the lower-case file name of their colour file, then packs them all, largest first, into
// a power-of-two page that grows until everything fits (at most MaxSide a side), and has the texture manager
// make the page texture. The particle shaders pack the frames of an animated texture this way.
class shdTexturePage
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;
    static constexpr uint32_t MaxSide = 4096;

    shdTexturePage();

    // An entry of the two files at (0, 0), its size the colour image's clamped to the maxima; it replaces an
    // entry of the same file name. False, reported, when the image size cannot be read or is 0 on a side.
    bool AddImage(const qkString& colourFile, const qkString& alphaFile, uint32_t maxWidth, uint32_t maxHeight);
    // The same with the size given (the size is clamped to MaxSide); an entry 0 on a side is skipped,
    // reported, and false.
    bool AddEntry(const qkString& colourFile, const qkString& alphaFile, uint32_t width, uint32_t height);
    // Packs every entry; with makeTexture the page texture of the colour type (one level) goes into the out
    // reference, else it is left empty. False, reported, when the entries do not fit a page of MaxSide a side
    // or the texture cannot be made.
    bool Build(Texture& texture, uint32_t colourType, bool makeTexture);
    // The entry's rectangle, or its rectangle divided by the page size (x, y, width, height), found by the
    // file name part of the path; false, the out values unchanged, for a name not in the page.
    bool GetRect(const qkString& fileName, qgRect& rect) const;
    bool GetUVRect(const qkString& fileName, float* uv) const;

    uint32_t GetWidth() const { return m_Grid.GetWidth(); }
    uint32_t GetHeight() const { return m_Grid.GetHeight(); }
    uint32_t GetCellSize() const { return m_CellSize; }
    uint32_t GetEntryCount() const { return m_Entries.Size(); }

private:
    static qkString KeyOf(const qkString& path);
    const shdTexturePageEntry* FindEntry(const qkString& fileName) const;

    shdTexturePageGrid m_Grid;
    uint32_t m_CellSize = 4;
    qkStringHashTable<shdTexturePageEntry> m_Entries{100};
};
