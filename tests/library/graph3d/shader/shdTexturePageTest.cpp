// Tests of the texture pages: the cell grid, packing a named page (growth, order, cell size, the page's
// bound), its texture made on the engine's null device from picture files, and the dynamic page that clears
// itself when an image no longer fits.
#include "shdTexturePage.h"
#include "shdDynamicTexturePage.h"
#include "shdTexturePageGrid.h"

#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgSurface.h"
#include "qgTextureDx.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

qgRect Rect(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    qgRect r;
    r.m_X = x;
    r.m_Y = y;
    r.m_Width = w;
    r.m_Height = h;
    return r;
}

// The checks sit in a function, so a failure is shown at these lines and not at the caller's. All
// four are non-fatal, so one run shows every wrong value.
void ExpectRect(const qgRect& r, uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    EXPECT_EQ(r.m_X, x);
    EXPECT_EQ(r.m_Y, y);
    EXPECT_EQ(r.m_Width, w);
    EXPECT_EQ(r.m_Height, h);
}

// The engine on the null device, and a folder of pictures.
class shdTexturePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        // The null machine is chosen before InitDirect3D, which starts the device. If an ASSERT in
        // here fails, the test body is skipped but TearDown still runs.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Folder.Make("shdTexturePageTest"));
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // Writes a picture of a single colour and returns its full path. With every pixel alike, a
    // test can sample any point inside the picture's rectangle and know the value to expect.
    std::string Picture(const char* name, uint32_t w, uint32_t h, uint32_t colour)
    {
        const std::string path = (m_Folder.Path() / name).string();
        EXPECT_TRUE(vhWriteBytes(path, vhMakeBmp24(w, h, [colour](uint32_t, uint32_t) { return colour; })));
        return path;
    }
    // Not owned here: the engine is made by the static Create and ended by the static Destroy.
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
};

} // namespace

TEST(shdTexturePageGrid, CellsHoldTheFreeSpaceToTheEdgesAndOccupyRefusesOverlaps)
{
    shdTexturePageGrid grid;
    // 16 x 8 texels in cells of 4 give four columns and two rows. The steps below fill these eight
    // cells until none is left.
    grid.Reset(16, 8, 4);
    qgRect r = Rect(0, 0, 8, 8);
    ASSERT_TRUE(grid.FindPlace(r));
    ExpectRect(r, 0, 0, 8, 8);
    // FindPlace has also taken the cells it found, which is why this overlap with the 8 x 8 block
    // is refused.
    EXPECT_FALSE(grid.Occupy(Rect(4, 0, 4, 4)));
    EXPECT_FALSE(grid.Occupy(Rect(12, 4, 8, 4))) << "leaves the page";
    // Twelve texels need three free columns side by side, and only the two from x = 8 on are left.
    qgRect wide = Rect(0, 0, 12, 4);
    EXPECT_FALSE(grid.FindPlace(wide));
    // A 3 x 3 block uses up a whole cell but keeps its own size in the result.
    qgRect small = Rect(0, 0, 3, 3);
    ASSERT_TRUE(grid.FindPlace(small));
    ExpectRect(small, 8, 0, 3, 3);
    // Needs both rows of one column. The top cell at x = 8 went to the 3 x 3 block, so the place
    // found is x = 12.
    qgRect cell = Rect(0, 0, 4, 8);
    ASSERT_TRUE(grid.FindPlace(cell));
    ExpectRect(cell, 12, 0, 4, 8);
    // Takes the last free cell, after which not even a single texel can be placed.
    EXPECT_TRUE(grid.Occupy(Rect(8, 4, 4, 4)));
    qgRect none = Rect(0, 0, 1, 1);
    EXPECT_FALSE(grid.FindPlace(none));
    // A cell size of 0 must leave a grid that offers no place at all.
    grid.Reset(16, 8, 0);
    EXPECT_FALSE(grid.FindPlace(none));
}

TEST(shdTexturePage, PackingGrowsThePageAndPlacesTheLargestFirst)
{
    struct Entry
    {
        const char* name;
        uint32_t w, h;
        uint32_t x, y;
    };
    struct Case
    {
        const char* what;
        std::vector<Entry> entries;
        uint32_t width, height, cell;
    };
    // Page sides are powers of two: 100 x 60 needs 128 x 64. In the second case 64 x 64 and 32 x
    // 32 together cover 5120 texels, more than the 4096 of a 64 x 64 page, so the height doubles
    // and the small one goes below the big one, though it was added first. In the third, b.tga
    // with 36 texels is placed before thin.tga with 32. Four times 32 x 32 is exactly 4096 and
    // needs no growth.
    const Case cases[] = {
        {"one 100 x 60 grows twice", {{"a.tga", 100, 60, 0, 0}}, 128, 64, 4},
        {"a square page grows in height", {{"small.tga", 32, 32, 0, 64}, {"big.tga", 64, 64, 0, 0}}, 64, 128, 4},
        {"two texels wide makes cells of 2", {{"thin.tga", 2, 16, 6, 0}, {"b.tga", 6, 6, 0, 0}}, 8, 32, 2},
        {"four of 32 fill 64 x 64",
         {{"1.tga", 32, 32, 0, 0}, {"2.tga", 32, 32, 0, 0}, {"3.tga", 32, 32, 0, 0}, {"4.tga", 32, 32, 0, 0}},
         64,
         64,
         4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shdTexturePage page;
        for (const Entry& e : c.entries)
            ASSERT_TRUE(page.AddEntry(e.name, "", e.w, e.h));
        shdTexturePage::Texture texture;
        ASSERT_TRUE(page.Build(texture, 10, false));
        // With false as the last argument Build only works out the places, so the entry names need
        // no files behind them and the texture stays empty.
        EXPECT_FALSE(texture);
        EXPECT_EQ(page.GetWidth(), c.width);
        EXPECT_EQ(page.GetHeight(), c.height);
        EXPECT_EQ(page.GetCellSize(), c.cell);
        std::vector<qgRect> placed;
        for (const Entry& e : c.entries)
        {
            qgRect r;
            ASSERT_TRUE(page.GetRect(e.name, r));
            EXPECT_EQ(r.m_Width, e.w);
            EXPECT_EQ(r.m_Height, e.h);
            // Exact places are compared only in the cases of one or two entries. For the four
            // equal ones the table's positions are mere fillers, and the test asks only that the
            // rectangles stay apart and inside the page.
            if (c.entries.size() <= 2)
            {
                EXPECT_EQ(r.m_X, e.x) << e.name;
                EXPECT_EQ(r.m_Y, e.y) << e.name;
            }
            // Two rectangles are apart if one lies wholly to the right of, left of, below or above
            // the other. Using >= lets edges touch: one starting at 32 may follow one that ends at
            // 32.
            for (const qgRect& other : placed)
                EXPECT_TRUE(r.m_X >= other.m_X + other.m_Width || other.m_X >= r.m_X + r.m_Width ||
                            r.m_Y >= other.m_Y + other.m_Height || other.m_Y >= r.m_Y + r.m_Height)
                    << e.name << " overlaps";
            EXPECT_LE(r.m_X + r.m_Width, c.width);
            EXPECT_LE(r.m_Y + r.m_Height, c.height);
            placed.push_back(r);
        }
    }
}

TEST(shdTexturePage, LookupsByFileNameAndUVRectangles)
{
    shdTexturePage page;
    ASSERT_TRUE(page.AddEntry("Frames/Big.tga", "", 64, 64));
    ASSERT_TRUE(page.AddEntry("Frames/small.tga", "Frames/small_a.tga", 32, 32));
    shdTexturePage::Texture texture;
    ASSERT_TRUE(page.Build(texture, 10, false));
    float uv[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(page.GetUVRect("Other/SMALL.TGA", uv));
    // The page is 64 x 128 with the small picture at (0, 64). The four values are x, y, width and
    // height as fractions of the page: 0/64, 64/128, 32/64 and 32/128. The last two are sizes, not
    // the far corner.
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
    EXPECT_FLOAT_EQ(uv[2], 0.5f);
    EXPECT_FLOAT_EQ(uv[3], 0.25f);
    // A failed lookup must leave the caller's values as they were, here and for GetRect below.
    float untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(page.GetUVRect("missing.tga", untouched));
    EXPECT_FLOAT_EQ(untouched[0], 7.0f);
    qgRect r = Rect(9, 9, 9, 9);
    EXPECT_FALSE(page.GetRect("missing.tga", r));
    ExpectRect(r, 9, 9, 9, 9);
    // A second image of the same file name replaces the first.
    ASSERT_TRUE(page.AddEntry("Elsewhere/big.TGA", "", 16, 16));
    EXPECT_EQ(page.GetEntryCount(), 2u);
    // The new size can be read at once, without another Build; the position counts only after
    // packing.
    ASSERT_TRUE(page.GetRect("big.tga", r));
    EXPECT_EQ(r.m_Width, 16u);
}

TEST(shdTexturePage, EmptyEntriesAreSkippedAndPagesStayWithinTheirBound)
{
    shdTexturePage page;
    {
        // Each refused entry gives one message and is not added, so the count below stays 0.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        EXPECT_FALSE(page.AddEntry("zero.tga", "", 0, 16));
        EXPECT_FALSE(page.AddEntry("flat.tga", "", 16, 0));
        EXPECT_EQ(reports.Messages().size(), 2u);
    }
    EXPECT_EQ(page.GetEntryCount(), 0u);
    // A side beyond 4096 is cut to that bound and the entry is still accepted. Its height of 100
    // then leads to a page height of 128.
    ASSERT_TRUE(page.AddEntry("huge.tga", "", 5000, 100));
    qgRect r;
    ASSERT_TRUE(page.GetRect("huge.tga", r));
    EXPECT_EQ(r.m_Width, 4096u);
    shdTexturePage::Texture texture;
    ASSERT_TRUE(page.Build(texture, 10, false));
    EXPECT_EQ(page.GetWidth(), 4096u);
    EXPECT_EQ(page.GetHeight(), 128u);

    shdTexturePage full;
    // This entry alone fills the largest page there is, so the 4 x 4 one has no place and the page
    // cannot grow. Build then fails as a whole with a single message.
    ASSERT_TRUE(full.AddEntry("a.tga", "", 4096, 4096));
    ASSERT_TRUE(full.AddEntry("b.tga", "", 4, 4));
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    EXPECT_FALSE(full.Build(texture, 10, false));
    EXPECT_EQ(reports.Messages().size(), 1u);
    EXPECT_FALSE(texture);
}

TEST_F(shdTexturePageTest, TheNamedPageMakesItsTextureFromThePictures)
{
    shdTexturePage page;
    // The last two arguments are upper limits for the size taken from the picture. 100 x 60 stays
    // below 1000 and is kept, while the 40 x 40 picture below is limited to 16 in width and keeps
    // its height of 40.
    ASSERT_TRUE(page.AddImage(Picture("wide.bmp", 100, 60, 0xFF0000).c_str(), "", 1000, 1000));
    ASSERT_TRUE(page.AddImage(Picture("clamped.bmp", 40, 40, 0x00FF00).c_str(), "", 16, 1000));
    qgRect r;
    ASSERT_TRUE(page.GetRect("clamped.bmp", r));
    EXPECT_EQ(r.m_Width, 16u);
    EXPECT_EQ(r.m_Height, 40u);
    {
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        // A picture that cannot be read is refused without harm to the two entries already held;
        // the Build below still succeeds.
        EXPECT_FALSE(page.AddImage((m_Folder.Path() / "none.bmp").string().c_str(), "", 64, 64));
        EXPECT_FALSE(reports.Messages().empty());
    }
    shdTexturePage::Texture texture;
    ASSERT_TRUE(page.Build(texture, 10, true));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), page.GetWidth());
    EXPECT_EQ(texture->GetHeight(), page.GetHeight());
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    // Each picture is copied into its rectangle.
    qgSurface level;
    ASSERT_TRUE(texture->ReadLevel(0, level));
    qgRect wide;
    ASSERT_TRUE(page.GetRect("WIDE.bmp", wide));
    // Samples the middle of the 100 x 60 rectangle, well away from its neighbours. The mask drops
    // the top byte, leaving the colour the picture was written with.
    EXPECT_EQ(level.GetPixel(wide.m_X + 50, wide.m_Y + 30) & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(page.GetRect("clamped.bmp", r));
    EXPECT_EQ(level.GetPixel(r.m_X + 8, r.m_Y + 20) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(shdTexturePageTest, AFullDynamicPageStartsOverOnANewTexture)
{
    shdDynamicTexturePage page;
    ASSERT_TRUE(page.SetSize(256, 256));
    const std::string full = Picture("full.bmp", 256, 256, 0x112233);
    const std::string small = Picture("small.bmp", 64, 64, 0x445566);
    shdDynamicTexturePage::Texture first, second;
    float uv[4];
    ASSERT_TRUE(page.Add(full.c_str(), Rect(0, 0, 256, 256), first, uv));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWidth(), 256u);
    // The first Add already counts as one clear, because it is what starts the page. Later numbers
    // are therefore one higher than the times the page ran full.
    EXPECT_EQ(page.GetClearCount(), 1u);
    ASSERT_TRUE(page.Add(small.c_str(), Rect(0, 0, 64, 64), second, uv));
    ASSERT_TRUE(second);
    // Clearing moves the page on to another texture instead of overwriting the old one, so whoever
    // still holds the first can go on drawing with it.
    EXPECT_NE(first, second);
    EXPECT_EQ(page.GetClearCount(), 2u);
    // The corner is moved inwards by a tenth of a texel, while the size stays at 64/256 = 0.25.
    // For the next picture, placed at x = 64, the same shift gives 64.1/256.
    EXPECT_FLOAT_EQ(uv[0], 0.1f / 256.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.1f / 256.0f);
    EXPECT_FLOAT_EQ(uv[2], 0.25f);
    EXPECT_FLOAT_EQ(uv[3], 0.25f);
    qgSurface level;
    ASSERT_TRUE(second->ReadLevel(0, level));
    EXPECT_EQ(level.GetPixel(32, 32) & 0xFFFFFF, 0x445566u);
    ASSERT_TRUE(first->ReadLevel(0, level));
    EXPECT_EQ(level.GetPixel(200, 200) & 0xFFFFFF, 0x112233u) << "the old texture keeps its picture";
    // The next one goes beside it on the same texture.
    shdDynamicTexturePage::Texture third;
    ASSERT_TRUE(page.Add(small.c_str(), Rect(0, 0, 64, 64), third, uv));
    EXPECT_EQ(third, second);
    EXPECT_FLOAT_EQ(uv[0], 64.1f / 256.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.1f / 256.0f);
}

TEST_F(shdTexturePageTest, DynamicPagesRefuseWhatNeverFits)
{
    shdDynamicTexturePage page;
    {
        qkStringTestReports reports(qkERR_ASSERT);
        // Sides of 0 and 8192 are both out of range, and each refusal gives one message.
        EXPECT_FALSE(page.SetSize(0, 64));
        EXPECT_FALSE(page.SetSize(8192, 64));
        EXPECT_EQ(reports.Messages().size(), 2u);
    }
    // A side that is not a multiple of the cell: an image as large as the page fits no empty page; it is
    // tried once on a cleared page, then refused.
    ASSERT_TRUE(page.SetSize(254, 254));
    qgRect placed;
    {
        qkStringTestReports reports(qkERR_ASSERT);
        EXPECT_FALSE(page.Place(Rect(0, 0, 300, 300), placed));
        EXPECT_EQ(reports.Messages().size(), 1u);
        // One clear started the page and the second was the retry on an empty one. After that the
        // request is given up, so an image that is too large cannot keep clearing the page.
        EXPECT_EQ(page.GetClearCount(), 2u);
        EXPECT_FALSE(page.Place(Rect(0, 0, 0, 8), placed));
        EXPECT_EQ(reports.Messages().size(), 2u);
    }
    // The refused requests have taken no cells, so this one gets the top left corner.
    ASSERT_TRUE(page.Place(Rect(0, 0, 250, 10), placed));
    ExpectRect(placed, 0, 0, 250, 10);
    // A picture that cannot be read is reported; its place stays taken.
    shdDynamicTexturePage::Texture texture;
    float uv[4];
    qkStringTestReports reports(qkERR_FILE_21);
    EXPECT_FALSE(page.Add((m_Folder.Path() / "none.bmp").string().c_str(), Rect(0, 0, 8, 8), texture, uv));
    EXPECT_EQ(reports.Messages().size(), 1u);
    // The texture is handed out although Add failed, so callers must go by the return value and
    // not by whether they got a texture.
    EXPECT_TRUE(texture);
}
