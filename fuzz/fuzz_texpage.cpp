// Fuzz target of the texture pages: the input is a list of image sizes, packed into a named page (then
// looked up) and placed one by one into a dynamic page whose size the first bytes give. Every placed
// rectangle lies inside its page and overlaps no other of the same page; a named page is a power of two
// within its bound on each side.
#include "FuzzHarness.h"
#include "qgTextureUtils.h"
#include "shdDynamicTexturePage.h"
#include "shdTexturePage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

bool Overlap(const qgRect& a, const qgRect& b)
{
    return a.m_X < b.m_X + b.m_Width && b.m_X < a.m_X + a.m_Width && a.m_Y < b.m_Y + b.m_Height &&
           b.m_Y < a.m_Y + a.m_Height;
}

bool Inside(const qgRect& r, uint32_t width, uint32_t height)
{
    return uint64_t(r.m_X) + r.m_Width <= width && uint64_t(r.m_Y) + r.m_Height <= height;
}

bool IsPowerOfTwo(uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

uint32_t Word16(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports(
        {{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}, {qkERR_ASSERT, "Assert", FuzzSilentHandler}});
    // Two words of the dynamic page's size (a set top bit: a side too large), then up to 64 sizes of two
    // words each, at most 1023 a side on the dynamic page and 127 on the named one, so that a run stays quick
    // on the grid of a large page (cells of one texel).
    if (size < 4)
        return 0;
    auto side = [](uint32_t word) { return (word & 0x8000) ? 5000u : word % 1025; };
    const uint32_t pageWidth = side(Word16(data)), pageHeight = side(Word16(data + 2));
    std::vector<qgRect> sizes;
    for (size_t at = 4; at + 4 <= size && sizes.size() < 64; at += 4)
    {
        qgRect r;
        r.m_Width = Word16(data + at) % 1024;
        r.m_Height = Word16(data + at + 2) % 1024;
        sizes.push_back(r);
    }

    shdTexturePage page;
    std::vector<qgRect> added;
    std::vector<qgRect> small(sizes.begin(), sizes.begin() + std::min<size_t>(sizes.size(), 32));
    for (qgRect& r : small)
    {
        r.m_Width %= 128;
        r.m_Height %= 128;
    }
    for (size_t i = 0; i < small.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Frames/f%03u.tga", unsigned(i));
        const bool accepted = page.AddEntry(name, "", small[i].m_Width, small[i].m_Height);
        FUZZ_REQUIRE(accepted == (small[i].m_Width != 0 && small[i].m_Height != 0));
    }
    shdTexturePage::Texture texture;
    if (page.Build(texture, 10, false))
    {
        FUZZ_REQUIRE(page.GetEntryCount() == 0 || (IsPowerOfTwo(page.GetWidth()) && IsPowerOfTwo(page.GetHeight())));
        FUZZ_REQUIRE(page.GetWidth() <= shdTexturePage::MaxSide && page.GetHeight() <= shdTexturePage::MaxSide);
        std::vector<qgRect> placed;
        for (size_t i = 0; i < small.size(); ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "f%03u.TGA", unsigned(i));
            qgRect r;
            if (!page.GetRect(name, r))
            {
                FUZZ_REQUIRE(small[i].m_Width == 0 || small[i].m_Height == 0);
                continue;
            }
            FUZZ_REQUIRE(r.m_Width == small[i].m_Width && r.m_Height == small[i].m_Height);
            FUZZ_REQUIRE(Inside(r, page.GetWidth(), page.GetHeight()));
            for (const qgRect& other : placed)
                FUZZ_REQUIRE(!Overlap(r, other));
            placed.push_back(r);
            float uv[4];
            FUZZ_REQUIRE(page.GetUVRect(name, uv));
            FUZZ_REQUIRE(uv[0] >= 0.0f && uv[0] + uv[2] <= 1.0f && uv[1] >= 0.0f && uv[1] + uv[3] <= 1.0f);
        }
    }

    // The dynamic page, on no engine: the packing alone (its texture stays empty).
    shdDynamicTexturePage dynamic;
    if (!dynamic.SetSize(pageWidth, pageHeight))
    {
        FUZZ_REQUIRE(pageWidth == 0 || pageHeight == 0 || pageWidth > shdDynamicTexturePage::MaxSide ||
                     pageHeight > shdDynamicTexturePage::MaxSide);
        return 0;
    }
    std::vector<qgRect> onPage;
    uint32_t clears = dynamic.GetClearCount();
    for (const qgRect& source : sizes)
    {
        qgRect r;
        const uint32_t before = dynamic.GetClearCount();
        if (!dynamic.Place(source, r))
        {
            // Refused at once, or after one clear.
            FUZZ_REQUIRE(dynamic.GetClearCount() <= before + 1);
            if (dynamic.GetClearCount() != clears)
                onPage.clear();
            clears = dynamic.GetClearCount();
            continue;
        }
        FUZZ_REQUIRE(dynamic.GetClearCount() <= before + 1);
        if (dynamic.GetClearCount() != clears)
            onPage.clear();
        clears = dynamic.GetClearCount();
        FUZZ_REQUIRE(r.m_Width == std::min(source.m_Width, pageWidth));
        FUZZ_REQUIRE(r.m_Height == std::min(source.m_Height, pageHeight));
        FUZZ_REQUIRE(Inside(r, pageWidth, pageHeight));
        for (const qgRect& other : onPage)
            FUZZ_REQUIRE(!Overlap(r, other));
        onPage.push_back(r);
    }
    return 0;
}
