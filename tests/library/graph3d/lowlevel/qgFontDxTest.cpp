// Tests of the bitmap font: reading a font file, placing glyphs on pages from the file, taking cells back,
// measuring texts, and the files it refuses.
#include "qgFontDx.h"
#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontManager.h"
#include "qgFontVBRing.h"
#include "qgIBDx.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qkStringTestReports.h"
#include "qkUniString.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// A clock that the test moves by hand.
class HandClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// The engine on its detached null device, and a folder for the font files.
class qgFontDxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qgFontDxTest"));
        m_Engine = qgEngineDx::Create();
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    std::string Write(const vhFontFile& font, const char* name) const
    {
        const std::string path = (m_Temp.Path() / name).string();
        EXPECT_TRUE(font.Write(path));
        return path;
    }
    // The 16-bit texel of a page (A4R4G4B4).
    static uint32_t Texel(const qgFontPage& page, uint32_t x, uint32_t y)
    {
        pfD3DSURFACE_DESC desc;
        page.m_Texture->GetLevelDesc(0, desc);
        EXPECT_EQ(desc.Format, uint32_t(pfD3DFMT_A4R4G4B4));
        pfD3DLOCKED_RECT locked;
        if (page.m_Texture->LockRect(0, locked, nullptr, 0) != pfD3D_OK)
            return 0xDEADBEEFu;
        const uint16_t texel =
            reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch)[x];
        page.m_Texture->UnlockRect(0);
        return texel;
    }
    uint32_t DrawCalls() { return m_Engine->GetDevice().GetCounters().m_DrawCalls; }
    uint32_t Primitives() { return m_Engine->GetDevice().GetCounters().m_Primitives; }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    HandClock m_Clock;
};

} // namespace

TEST_F(qgFontDxTest, LoadsTheFileAndKeepsItsGlyphsOffThePagesUntilDrawn)
{
    const std::string path = Write(vhFontFile::TwoLetters(), "two.fnt");
    qgFontDx* font = qgFontDx::Create(path.c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetFileName().c_str(), path.c_str());
    EXPECT_EQ(font->GetStyle(), 1u);
    EXPECT_EQ(font->GetNominalSize(), 8u);
    EXPECT_EQ(font->GetCellWidth(), 8u);
    EXPECT_EQ(font->GetCellHeight(), 8u);
    EXPECT_EQ(font->GetCellsPerPage(), 16u);
    const qgFontGlyph* b = font->FindGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Left, 8);
    EXPECT_EQ(b->m_Right, 14);
    EXPECT_EQ(b->GetHeight(), 7u);
    EXPECT_EQ(b->m_Page, nullptr);
    EXPECT_EQ(font->FindGlyph('C'), nullptr);
    EXPECT_EQ(font->GetPageCount(), 0u);
    qkDELETE(font);
}

TEST_F(qgFontDxTest, RefusesAFileItCannotUse)
{
    vhFontFile badVersion = vhFontFile::TwoLetters();
    badVersion.m_Version = 2;
    vhFontFile noCells = vhFontFile::TwoLetters();
    noCells.m_CellWidth = noCells.m_CellHeight = 0;
    vhFontFile noHeight = vhFontFile::TwoLetters();
    noHeight.m_CellHeight = 0;
    const std::string missing = (m_Temp.Path() / "missing.fnt").string();
    struct Case
    {
        const char* m_Name;
        std::string m_Path;
        std::string m_Report; // empty: refused without a report
    } cases[] = {
        {"missing", missing, "can't open file " + missing},
        {"version 2", Write(badVersion, "v2.fnt"), "Incorrect font version, (" + Write(badVersion, "v2.fnt") + ")"},
        {"no cells", Write(noCells, "nocells.fnt"), ""},
        // A cell of no height would make a grid of no cells.
        {"no cell height", Write(noHeight, "noheight.fnt"), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qkStringTestReports reports(0x8000010A);
        EXPECT_EQ(qgFontDx::Create(c.m_Path.c_str(), 256, 1, 3), nullptr);
        if (c.m_Report.empty())
            EXPECT_TRUE(reports.Messages().empty());
        else
            EXPECT_EQ(reports.Messages(), std::vector<std::string>{c.m_Report});
    }
}

TEST_F(qgFontDxTest, TheFirstDrawCopiesEachGlyphIntoACellOfANewPage)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    m_Engine->SetDebugFont(font);
    const uint32_t calls = DrawCalls(), primitives = Primitives();
    // A line feed, a control code and an unknown character draw nothing; the two letters share one page and
    // one draw.
    font->DrawTxt(10.0f, 20.0f, 0.0f, 0xFFFFFFFFu, "A\n\001CB", 0);
    EXPECT_EQ(DrawCalls(), calls + 1);
    EXPECT_EQ(Primitives(), primitives + 4);
    ASSERT_EQ(font->GetPageCount(), 1u);
    const qgFontPage& page = *font->GetPage(0);
    EXPECT_EQ(page.m_Width, 32u);
    const qgFontGlyph& a = *font->FindGlyph('A');
    const qgFontGlyph& b = *font->FindGlyph('B');
    EXPECT_EQ(a.m_Page, &page);
    EXPECT_EQ(b.m_Page, &page);
    EXPECT_EQ(a.m_X, 0);
    EXPECT_EQ(b.m_X, 8);
    EXPECT_EQ(b.m_Y, 0);
    // The file's pixels as they are; B's cell is filled with empty pixels past its 6 columns, and the row below
    // its 7 is left as it was.
    EXPECT_EQ(Texel(page, 3, 5), 0xF035u);
    EXPECT_EQ(Texel(page, 8, 0), 0xF00Fu);
    EXPECT_EQ(Texel(page, 13, 6), 0xF00Fu);
    EXPECT_EQ(Texel(page, 14, 0), 0u);
    EXPECT_EQ(Texel(page, 8, 7), 0u);
    // Drawn again, nothing is copied and the page stays.
    font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "BA", 0);
    EXPECT_EQ(font->GetPageCount(), 1u);
    EXPECT_EQ(DrawCalls(), calls + 2);
}

TEST_F(qgFontDxTest, WithEveryPageFullAGlyphUnusedForFiveSecondsGivesItsCellUp)
{
    // One 8-pixel page of one cell.
    qgFontDx* font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 8, 0, 1);
    font->SetClock(&m_Clock);
    ASSERT_TRUE(font->Load(Write(vhFontFile::TwoLetters(), "two.fnt").c_str()));
    m_Engine->SetDebugFont(font);
    font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "A", 0);
    ASSERT_NE(font->FindGlyph('A')->m_Page, nullptr);
    {
        qkStringTestReports reports(0x80000107);
        m_Clock.m_Now += 5000;
        font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "B", 0);
        EXPECT_EQ(reports.Messages(),
                  std::vector<std::string>{"qgFontDx::LoadChar -> unable to find a free position in any texture"});
        EXPECT_EQ(font->FindGlyph('B')->m_Page, nullptr);
    }
    m_Clock.m_Now += 5001;
    font->DrawTxt(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "B", 0);
    EXPECT_EQ(font->GetPageCount(), 1u);
    EXPECT_EQ(font->FindGlyph('A')->m_Page, nullptr);
    EXPECT_EQ(font->FindGlyph('B')->m_Page, font->GetPage(0));
    EXPECT_EQ(Texel(*font->GetPage(0), 0, 0), 0xF00Fu);
}

TEST_F(qgFontDxTest, MeasuresLinesWithoutLoadingGlyphs)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    struct Case
    {
        const char* m_Text;
        uint32_t m_Size;
        uint32_t m_Max;
        uint32_t m_Width, m_Height;
    } cases[] = {
        {"", 0, uint32_t(-1), 0, 8},        {"AB", 0, uint32_t(-1), 14, 8},     {"AB", 16, uint32_t(-1), 28, 8},
        {"A\nB", 0, uint32_t(-1), 8, 16},   {"A\r\nB", 0, uint32_t(-1), 8, 24}, {"ABAB", 0, 1, 8, 8},
        {"\001C A", 0, uint32_t(-1), 8, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        uint32_t extent[2] = {99, 99};
        EXPECT_EQ(font->GetTextExtent(c.m_Text, extent, c.m_Size, c.m_Max), 0u);
        EXPECT_EQ(extent[0], c.m_Width);
        EXPECT_EQ(extent[1], c.m_Height);
    }
    uint32_t extent[2] = {0, 0};
    EXPECT_EQ(font->GetTextExtent(static_cast<const char*>(nullptr), extent, 0, uint32_t(-1)), 0x80004005u);
    EXPECT_EQ(font->GetCharHeight(0), 8u);
    EXPECT_EQ(font->GetCharHeight(12), 12u);
    EXPECT_EQ(font->GetPageCount(), 0u);
    qkDELETE(font);
}

namespace {

// One vertex of the font ring, as the font writes it.
struct RingVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour;
    float m_U, m_V;
};

// The top-left corners (second vertex of each quad) the ring's first buffer holds from vertex 0.
std::vector<std::pair<float, float>> Corners(qgFontDx& font, uint32_t quads)
{
    std::vector<std::pair<float, float>> corners;
    qgVBDx* buffer = font.GetVBRing().GetBuffer(0);
    if (buffer == nullptr)
        return corners;
    const RingVertex* v = static_cast<const RingVertex*>(buffer->Lock(0, 4 * quads, 0));
    if (v == nullptr)
        return corners;
    for (uint32_t q = 0; q < quads; ++q)
        corners.emplace_back(v[4 * q + 1].m_X, v[4 * q + 1].m_Y);
    buffer->Unlock();
    return corners;
}

// A 32-bit pixel of level 0 of a texture.
uint32_t Pixel(qgTextureDx& texture, uint32_t x, uint32_t y)
{
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    if (!texture.LockSurface(0, bits, pitch, desc))
        return 0xDEADBEEFu;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits) + size_t(y) * pitch)[x];
    texture.UnlockSurface();
    return pixel;
}

} // namespace

TEST_F(qgFontDxTest, LineBreaksOfAWideTextGoBackToTheStartOneCellLower)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    struct Case
    {
        const char16_t* m_Text;
        float m_BY; // the top of B's quad
    } cases[] = {{u"A\nB", 28.0f}, {u"A\rB", 28.0f}, {u"A\r\nB", 36.0f}, {u"AB", 20.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(qkToNarrow(qkUniString(c.m_Text)).c_str());
        font->GetVBRing().SetCursor(0);
        font->DrawGlyphs(10.0f, 20.0f, 0.0f, 0xFFFFFFFFu, c.m_Text, 0);
        const auto corners = Corners(*font, 2);
        ASSERT_EQ(corners.size(), 2u);
        EXPECT_EQ(corners[0], std::make_pair(9.5f, 19.5f));
        EXPECT_EQ(corners[1].first, c.m_BY == 20.0f ? 17.5f : 9.5f);
        EXPECT_EQ(corners[1].second, c.m_BY - 0.5f);
    }
    qkDELETE(font);
}

TEST_F(qgFontDxTest, MeasuresWideTextsAsTheNarrowOnes)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    struct Case
    {
        const char16_t* m_Text;
        uint32_t m_Size, m_Start, m_Max;
        uint32_t m_Width, m_Height;
    } cases[] = {
        {u"", 0, 0, 0, 0, 0},
        {u"AB", 0, 0, 0, 14, 8},
        {u"AB", 16, 0, 0, 28, 8},
        {u"A\r\nB", 0, 0, 0, 8, 24},
        {u"ABAB", 0, 1, 2, 14, 8},
        {u"AB", 0, 2, 0, 0, 0},
        // A code beyond the 8-bit range is a character like any other: the font lacks this one.
        {u"A\u0141B", 0, 0, 0, 14, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(qkToNarrow(qkUniString(c.m_Text)).c_str());
        uint32_t extent[2] = {99, 99};
        EXPECT_EQ(font->GetTextExtent(qkUniString(c.m_Text), extent, c.m_Size, c.m_Start, c.m_Max), 0u);
        EXPECT_EQ(extent[0], c.m_Width);
        EXPECT_EQ(extent[1], c.m_Height);
    }
    // The pointer form reads to the terminator: an empty text is one line high.
    uint32_t extent[2] = {99, 99};
    EXPECT_EQ(font->GetTextExtent(u"", extent, 0, uint32_t(-1)), 0u);
    EXPECT_EQ(extent[0], 0u);
    EXPECT_EQ(extent[1], 8u);
    EXPECT_EQ(font->GetTextExtent(static_cast<const char16_t*>(nullptr), extent, 0, uint32_t(-1)), 0x80004005u);
    EXPECT_EQ(font->GetPageCount(), 0u);
    qkDELETE(font);
}

TEST_F(qgFontDxTest, ALongTextIsDrawnInRunsThatFitOneRingBuffer)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    const uint32_t calls = DrawCalls(), primitives = Primitives();
    const std::string text(1100, 'A');
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, text.c_str(), 0);
    // 1024 characters, four vertices each, fill the first buffer; the other 76 go into a second one.
    EXPECT_EQ(DrawCalls(), calls + 2);
    EXPECT_EQ(Primitives(), primitives + 2200);
    EXPECT_EQ(font->GetVBRing().GetBufferCount(), 2u);
    EXPECT_EQ(font->GetVBRing().GetCursor(), 4096u + 76u * 4u);
    // The next frame starts again in the first buffer, with a discarding lock.
    m_Engine->GetFontManager().BeginFrame();
    EXPECT_EQ(font->GetVBRing().GetCursor(), 0u);
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
    EXPECT_EQ(font->GetVBRing().GetBufferCount(), 2u);
    EXPECT_EQ(font->GetVBRing().GetCursor(), 8u);
    EXPECT_EQ(font->GetVBRing().GetBuffer(0)->GetLastLockFlags(), qgVBDx::LOCK_DISCARD);
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "B", 0);
    EXPECT_EQ(font->GetVBRing().GetBuffer(0)->GetLastLockFlags(), qgVBDx::LOCK_NOOVERWRITE);
    qkDELETE(font);
}

// The ring's quad indices, made with its first buffer: quad q's two triangles are 4q, 4q + 1, 4q + 2 and
// 4q + 3, 4q + 2, 4q + 1, over every quad a buffer holds; a ring cleared lets them go with its buffers.
TEST_F(qgFontDxTest, TheRingsQuadIndicesMakeTwoTrianglesOfEveryFourVertices)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetVBRing().GetQuadIndices(), nullptr);
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
    qgIBDx* indices = font->GetVBRing().GetQuadIndices();
    ASSERT_NE(indices, nullptr);
    ASSERT_EQ(indices->GetCount(), qgFontVBRing::BUFFER_QUADS * 6u);
    EXPECT_EQ(indices->GetFormat(), qgIBDx::FORMAT_INDEX16);
    void* data = nullptr;
    ASSERT_EQ(indices->GetDeviceBuffer()->Lock(0, 0, data, 0), pfD3D_OK);
    const uint16_t* index = static_cast<const uint16_t*>(data);
    const struct
    {
        uint32_t m_Quad;
        uint16_t m_First;
    } quads[] = {{0, 0}, {1, 4}, {qgFontVBRing::BUFFER_QUADS - 1, uint16_t(qgFontVBRing::BUFFER_VERTICES - 4)}};
    for (const auto& q : quads)
    {
        SCOPED_TRACE(q.m_Quad);
        const uint16_t* six = index + size_t(q.m_Quad) * 6;
        const uint16_t f = q.m_First;
        EXPECT_EQ(std::vector<uint16_t>(six, six + 6),
                  (std::vector<uint16_t>{f, uint16_t(f + 1), uint16_t(f + 2), uint16_t(f + 3), uint16_t(f + 2),
                                         uint16_t(f + 1)}));
    }
    indices->GetDeviceBuffer()->Unlock();
    font->GetVBRing().Clear();
    EXPECT_EQ(font->GetVBRing().GetQuadIndices(), nullptr);
    // The next text makes them again.
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "A", 0);
    EXPECT_NE(font->GetVBRing().GetQuadIndices(), nullptr);
    qkDELETE(font);
}

TEST_F(qgFontDxTest, DrawsIntoATextureInsideItsEdges)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    qgTextureDx texture("target");
    ASSERT_TRUE(texture.Create(20, 10, 10, 1, false));
    auto clear = [&texture]() {
        void* bits = nullptr;
        int32_t pitch = 0;
        pfD3DSURFACE_DESC desc;
        ASSERT_TRUE(texture.LockSurface(0, bits, pitch, desc));
        for (uint32_t y = 0; y < desc.Height; ++y)
            for (uint32_t x = 0; x < desc.Width; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + size_t(y) * pitch)[x] = 0x12345678u;
        texture.UnlockSurface();
    };
    clear();
    // A's pixel (0, 0) has no ink (its low 12 bits are 0); every pixel of B has.
    font->DrawTxtToTexture(1.0f, 2.0f, 0xFF336699u, qkUniString(u"AB"), texture, 0, 0);
    EXPECT_EQ(Pixel(texture, 0, 2), 0x12345678u);
    EXPECT_EQ(Pixel(texture, 1, 2), 0xFF000000u);
    EXPECT_EQ(Pixel(texture, 2, 2), 0xFF336699u);
    EXPECT_EQ(Pixel(texture, 9, 8), 0xFF336699u);
    EXPECT_EQ(Pixel(texture, 14, 8), 0xFF336699u);
    // B is 6 wide and 7 high: the pixels around it are not touched.
    EXPECT_EQ(Pixel(texture, 15, 2), 0x12345678u);
    EXPECT_EQ(Pixel(texture, 9, 9), 0x12345678u);

    // Centred: (20 - 14) / 2 = 3 and (10 - 8) / 2 = 1.
    clear();
    font->DrawTxtToTexture(0.0f, 0.0f, 0xFF336699u, qkUniString(u"AB"), texture, 0, qgFontDx::TEXT_CENTRED);
    EXPECT_EQ(Pixel(texture, 3, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(texture, 2, 1), 0x12345678u);
    EXPECT_EQ(Pixel(texture, 16, 1), 0xFF336699u);

    // Past every edge: only the pixels inside are written, and nothing outside the texture is.
    clear();
    font->DrawTxtToTexture(-4.0f, -3.0f, 0xFF336699u, qkUniString(u"B\nBBBB"), texture, 0, 0);
    EXPECT_EQ(Pixel(texture, 0, 0), 0xFF336699u);
    EXPECT_EQ(Pixel(texture, 1, 3), 0xFF336699u);
    EXPECT_EQ(Pixel(texture, 1, 4), 0x12345678u);
    EXPECT_EQ(Pixel(texture, 2, 0), 0x12345678u);
    EXPECT_EQ(Pixel(texture, 19, 9), 0xFF336699u);

    // A character the font lacks is reported and passed over.
    {
        qkStringTestReports reports(0xFFFFFFFCu);
        clear();
        font->DrawTxtToTexture(0.0f, 0.0f, 0xFF336699u, qkUniString(u"\u0141B"), texture, 0, 0);
        EXPECT_EQ(reports.Messages(),
                  std::vector<std::string>{"Error in qgFontDx::DrawTxt -> Unknown character, Unicode value = 321"});
        EXPECT_EQ(Pixel(texture, 0, 0), 0xFF336699u);
    }
    qkDELETE(font);
}

// A batch writes the same glyph quads in the same places as texts drawn one by one, in one draw for the stretch
// on one page, sets the text states once and gives the device its states back at its end; outside a batch each
// text draws by itself again.
TEST_F(qgFontDxTest, ABatchOfTextsWritesTheSameQuadsInOneDrawAndGivesTheStatesBack)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    const struct
    {
        float m_X, m_Y;
        const char* m_Text;
    } texts[] = {{10.0f, 20.0f, "AB"}, {40.0f, 60.0f, "B"}, {5.0f, 7.0f, "BA"}};
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "AB", 0); // the glyphs are on their page
    m_Engine->GetFontManager().BeginFrame();
    const uint32_t singleCalls = DrawCalls();
    for (const auto& t : texts)
        font->DrawGlyphs(t.m_X, t.m_Y, 0.0f, 0xFFFFFFFFu, t.m_Text, 0);
    EXPECT_EQ(DrawCalls(), singleCalls + 3);
    const auto single = Corners(*font, 5);

    pfRenderDevice& device = m_Engine->GetDevice();
    device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
    device.SetTexture(0, nullptr);
    const uint32_t fvf = device.GetFVF();
    m_Engine->GetFontManager().BeginFrame();
    const uint32_t calls = DrawCalls(), primitives = Primitives();
    const uint32_t states = device.GetCounters().m_StateChanges;
    font->BeginBatch();
    EXPECT_TRUE(font->IsBatchOpen());
    font->BeginBatch(); // kept
    const uint32_t opened = device.GetCounters().m_StateChanges;
    for (const auto& t : texts)
        font->DrawGlyphs(t.m_X, t.m_Y, 0.0f, 0xFFFFFFFFu, t.m_Text, 0);
    EXPECT_EQ(DrawCalls(), calls) << "nothing is drawn before the batch ends";
    EXPECT_LE(device.GetCounters().m_StateChanges - opened, 1u) << "only the page texture is set";
    font->EndBatch();
    EXPECT_FALSE(font->IsBatchOpen());
    EXPECT_EQ(DrawCalls(), calls + 1);
    EXPECT_EQ(Primitives(), primitives + 10);
    EXPECT_GT(device.GetCounters().m_StateChanges, states);
    EXPECT_EQ(Corners(*font, 5), single);
    EXPECT_EQ(font->GetVBRing().GetCursor(), 20u);
    EXPECT_EQ(device.GetRenderState(pfD3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
    EXPECT_EQ(device.GetFVF(), fvf);
    font->EndBatch(); // nothing open: nothing happens
    EXPECT_EQ(DrawCalls(), calls + 1);
    font->DrawGlyphs(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, "A", 0);
    EXPECT_EQ(DrawCalls(), calls + 2);
    qkDELETE(font);
}

// Past the draw list's limit a text is only counted, as every other draw.
TEST_F(qgFontDxTest, ATextPastTheDrawListsLimitIsCounted)
{
    qgFontDx* font = qgFontDx::Create(Write(vhFontFile::TwoLetters(), "two.fnt").c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    m_Engine->ClearDrawList();
    for (uint32_t i = 0; i < qgEngineDx::MaxRecordedDraws + 3; ++i)
        font->DrawTxt(1.0f, 2.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
    ASSERT_EQ(m_Engine->GetDrawList().size(), qgEngineDx::MaxRecordedDraws);
    EXPECT_TRUE(m_Engine->IsDrawListFull());
    EXPECT_EQ(m_Engine->GetDroppedDrawCount(), 3u);
    EXPECT_STREQ(m_Engine->GetDrawList().back().m_Text.c_str(), "AB");
    m_Engine->ClearDrawList();
    EXPECT_FALSE(m_Engine->IsDrawListFull());
    qkDELETE(font);
}
