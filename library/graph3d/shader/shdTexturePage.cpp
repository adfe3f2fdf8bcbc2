// shdTexturePage: collecting, packing and making a named texture page.
#include "shdTexturePage.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgUtils.h"
#include "qkPath.h"
#include "qkReportError.h"

#include <algorithm>
#include <vector>

namespace {

// The smallest power of two at or above the value (1 for 0), or a value above the largest page side.
uint32_t NextPowerOfTwo(uint64_t value)
{
    // 96 gives 128 and 4096 stays 4096, while 4097 or more stops at 8192, which Build takes as too
    // large. Working in 64 bits keeps the doubling from wrapping.
    uint64_t side = 1;
    while (side < value && side <= shdTexturePage::MaxSide)
        side <<= 1;
    return uint32_t(std::min<uint64_t>(side, uint64_t(shdTexturePage::MaxSide) * 2));
}

} // namespace

shdTexturePage::shdTexturePage()
{
    m_Grid.Reset(0, 0, m_CellSize);
}

// Folder and case are dropped, so a/Fire.tga and b/fire.TGA share the key fire.tga, and the one
// added later replaces the earlier.
qkString shdTexturePage::KeyOf(const qkString& path)
{
    qkString key;
    qkGetFileName(key, path);
    key.MakeLower();
    return key;
}

bool shdTexturePage::AddImage(const qkString& colourFile, const qkString& alphaFile, uint32_t maxWidth,
                              uint32_t maxHeight)
{
    qgImageInfo info;
    if (!qgUtils::GetImageInfo(colourFile.c_str(), info))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shdTexturePage: cannot read the size of <%s>", colourFile.c_str());
        return false;
    }
    return AddEntry(colourFile, alphaFile, std::min(info.m_Width, maxWidth), std::min(info.m_Height, maxHeight));
}

bool shdTexturePage::AddEntry(const qkString& colourFile, const qkString& alphaFile, uint32_t width, uint32_t height)
{
    // A side of 0 would make the cell size 0, and nothing can be drawn from it.
    if (width == 0 || height == 0)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shdTexturePage: <%s> is %u x %u, skipped", colourFile.c_str(), width, height);
        return false;
    }
    auto* node = m_Entries.FindOrInsert(KeyOf(colourFile));
    if (node == nullptr)
        return false;
    shdTexturePageEntry& entry = node->m_Value;
    // The node may already hold an entry of that name, so it is cleared first and no origin or
    // placed flag of an earlier Build remains.
    entry = shdTexturePageEntry{};
    entry.m_ColorFile = colourFile;
    entry.m_AlphaFile = alphaFile;
    entry.m_Rect.m_Width = std::min(width, MaxSide);
    entry.m_Rect.m_Height = std::min(height, MaxSide);
    return true;
}

// Places the entries from largest to smallest. One that finds no place makes a side of the page
// grow, and the whole placement starts again on an empty grid. Origins are written during placing,
// so the rectangles mean something only after a Build that packed them.
bool shdTexturePage::Build(Texture& texture, uint32_t colourType, bool makeTexture)
{
    texture.reset();
    m_CellSize = 4;
    std::vector<shdTexturePageEntry*> order;
    for (auto& node : m_Entries)
    {
        // The cell is the smallest side of any entry, at most 4: a 2 x 16 image brings it down to
        // 2. AddEntry refuses sides of 0, which keeps the cell at 1 or more.
        m_CellSize = std::min({m_CellSize, node.m_Value.m_Rect.m_Width, node.m_Value.m_Rect.m_Height});
        order.push_back(&node.m_Value);
    }
    // Smallest area first, equal areas in table order; placing walks from the end.
    std::stable_sort(order.begin(), order.end(), [](const shdTexturePageEntry* a, const shdTexturePageEntry* b) {
        return uint64_t(a->m_Rect.m_Width) * a->m_Rect.m_Height < uint64_t(b->m_Rect.m_Width) * b->m_Rect.m_Height;
    });
    // Packing starts from the page size of the last Build, so a page that packed does not shrink
    // later; after a failed packing it starts from 0 x 0.
    uint32_t width = m_Grid.GetWidth(), height = m_Grid.GetHeight();
    m_Grid.Reset(width, height, m_CellSize);
    for (shdTexturePageEntry* entry : order)
        entry->m_Placed = 0;
    for (size_t i = order.size(); i > 0;)
    {
        shdTexturePageEntry& entry = *order[i - 1];
        if (entry.m_Placed || m_Grid.FindPlace(entry.m_Rect))
        {
            entry.m_Placed = 1;
            --i;
            continue;
        }
        // The shorter side grows, or the height when both are equal. From 0 x 0, a 64 x 32 entry
        // makes the height 32, then the width 64; a second one of that size makes the height 64
        // and lands at (0, 32).
        if (width < height)
            width = NextPowerOfTwo(uint64_t(width) + entry.m_Rect.m_Width);
        else
            height = NextPowerOfTwo(uint64_t(height) + entry.m_Rect.m_Height);
        if (width > MaxSide || height > MaxSide)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "shdTexturePage: %u images do not fit a page of %u x %u",
                     uint32_t(order.size()), MaxSide, MaxSide);
            // With an empty grid GetUVRect answers false.
            m_Grid.Reset(0, 0, m_CellSize);
            return false;
        }
        m_Grid.Reset(width, height, m_CellSize);
        for (shdTexturePageEntry* other : order)
            other->m_Placed = 0;
        // The origins found so far belonged to the smaller page, so placing goes back to the
        // largest entry.
        i = order.size();
    }
    if (!makeTexture)
        return true;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
    {
        qkREPORT(qkERR_ASSERT, "shdTexturePage: no engine to make the page texture");
        return false;
    }
    std::vector<qgTextureRegion> regions;
    for (const shdTexturePageEntry* entry : order)
    {
        qgTextureRegion region;
        region.m_ColorName = entry->m_ColorFile;
        region.m_AlphaName = entry->m_AlphaFile;
        region.m_X = entry->m_Rect.m_X;
        region.m_Y = entry->m_Rect.m_Y;
        region.m_Width = entry->m_Rect.m_Width;
        region.m_Height = entry->m_Rect.m_Height;
        region.m_Surface = entry->m_Image;
        regions.push_back(region);
    }
    engine->GetTextureCtrl().CreateTextureFromRegions(texture, width, height, colourType, regions, 1);
    if (!texture)
    {
        qkREPORT(qkERR_ASSERT, "shdTexturePage: the page texture of %u x %u could not be made", width, height);
        return false;
    }
    return true;
}

const shdTexturePageEntry* shdTexturePage::FindEntry(const qkString& fileName) const
{
    const auto* node = m_Entries.Find(KeyOf(fileName));
    return node ? &node->m_Value : nullptr;
}

bool shdTexturePage::GetRect(const qkString& fileName, qgRect& rect) const
{
    const shdTexturePageEntry* entry = FindEntry(fileName);
    if (entry == nullptr)
        return false;
    rect = entry->m_Rect;
    return true;
}

bool shdTexturePage::GetUVRect(const qkString& fileName, float* uv) const
{
    const shdTexturePageEntry* entry = FindEntry(fileName);
    // A page not yet packed has sides of 0, which must not reach the divisions.
    if (entry == nullptr || GetWidth() == 0 || GetHeight() == 0)
        return false;
    const float w = float(GetWidth()), h = float(GetHeight());
    // A 64 x 32 entry at (0, 32) on a 64 x 64 page gives 0, 0.5, 1, 0.5; the last two are a size,
    // not the far corner.
    uv[0] = float(entry->m_Rect.m_X) / w;
    uv[1] = float(entry->m_Rect.m_Y) / h;
    uv[2] = float(entry->m_Rect.m_Width) / w;
    uv[3] = float(entry->m_Rect.m_Height) / h;
    return true;
}
