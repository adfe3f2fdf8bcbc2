// shdDynamicTexturePage: placing and copying images into a page texture of fixed size.
#include "shdDynamicTexturePage.h"

#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkReportError.h"

#include <algorithm>

namespace {

// A8R8G8B8, the colour type of a page.
constexpr uint32_t PageColourType = 10;

} // namespace

bool shdDynamicTexturePage::SetSize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
    {
        qkREPORT(qkERR_ASSERT, "shdDynamicTexturePage: a page of %u x %u is refused (1 to %u a side)", width, height,
                 MaxSide);
        return false;
    }
    // The members must hold the new size before Clear, which sizes both the texture and the grid
    // from them.
    m_Width = width;
    m_Height = height;
    Clear();
    return true;
}

void shdDynamicTexturePage::Clear()
{
    // Filled apart from m_Texture, so a page without an engine ends up with no texture rather than
    // the old one, whose images the emptied grid no longer knows.
    Texture fresh;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().CreateDynamicTexture(fresh, m_Width, m_Height, PageColourType, 1, false);
    m_Texture = fresh;
    m_Grid.Reset(m_Width, m_Height, CellSize);
    ++m_ClearCount;
}

bool shdDynamicTexturePage::Place(const qgRect& source, qgRect& placed)
{
    if (source.m_Width == 0 || source.m_Height == 0)
    {
        qkREPORT(qkERR_ASSERT, "shdDynamicTexturePage: an image of %u x %u is skipped", source.m_Width,
                 source.m_Height);
        return false;
    }
    // Only the size goes in; the position comes from the grid. A source of 600 x 100 on a 512 x
    // 512 page asks for 512 x 100.
    qgRect rect;
    rect.m_Width = std::min(source.m_Width, m_Width);
    rect.m_Height = std::min(source.m_Height, m_Height);
    if (!m_Grid.FindPlace(rect))
    {
        // One new page; an image that does not fit an empty one never will.
        Clear();
        if (!m_Grid.FindPlace(rect))
        {
            qkREPORT(qkERR_ASSERT, "shdDynamicTexturePage: an image of %u x %u does not fit an empty page of %u x %u",
                     rect.m_Width, rect.m_Height, m_Width, m_Height);
            return false;
        }
    }
    // Written on success only, so a refused image leaves the caller's rectangle as it was.
    placed = rect;
    return true;
}

bool shdDynamicTexturePage::Add(const qkString& fileName, const qgRect& source, Texture& texture, float* uv)
{
    qgRect rect;
    if (!Place(source, rect))
        return false;
    const float w = float(m_Width), h = float(m_Height);
    // The last two values are a size, not the far corner. On a 512 x 256 page, a rectangle of 128
    // x 64 at (64, 32) gives about 0.1252, 0.1254, 0.25, 0.25.
    uv[0] = float(rect.m_X) / w + 0.1f / w;
    uv[1] = float(rect.m_Y) / h + 0.1f / h;
    uv[2] = float(rect.m_Width) / w;
    uv[3] = float(rect.m_Height) / h;
    // Taken after Place, which may have swapped the page texture through Clear; a reference
    // fetched earlier could be to the old page. It is handed out before the copy, so the caller
    // has it even when the copy fails.
    texture = m_Texture;
    if (!m_Texture || !m_Texture->LoadRegionFromFile(fileName.c_str(), source, rect))
    {
        qkREPORT(qkERR_FILE_21, "shdDynamicTexturePage: <%s> could not be copied into the page", fileName.c_str());
        return false;
    }
    return true;
}
