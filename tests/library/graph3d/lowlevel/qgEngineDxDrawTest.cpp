// Tests of what the null device keeps of the drawing calls, of its texture bank and sampler-state cache, and of
// resizing images.
#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qgShape3D.h"
#include "qgTextureBank.h"
#include "qgTextureLoader.h"
#include "qkMem.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws through an engine that is created without InitDirect3D or Begin3D, and reads back the
// records, counters and device states that the calls leave. The engine tests share one fixture,
// which makes a new engine for each test, so that the exact counts they expect start from nothing.
// Text, rectangles, lines and strips end up in one draw list in the order of the calls, while
// screen quads are followed through the device's own counters and states. The image tests need no
// engine: they load a small bitmap from a temporary folder, resize it and compare single colour
// channels.
class qgEngineDxDrawTest : public testing::Test
{
protected:
    void SetUp() override { m_Engine = qgEngineDx::Create(); }
    void TearDown() override { qgEngineDx::Destroy(); }
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(qgEngineDxDrawTest, EachDrawerKeepsWhatItDrew)
{
    qgFontDx* font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
    m_Engine->SetDebugFont(font);
    font->DrawTxt(10.0f, 20.0f, 0.01f, 0xFFFFFF00u, "label", 4);
    // An empty text leaves no record. With the rectangle that has neither colour and the strip of
    // a single point, that makes three of the seven calls that record nothing, hence the four
    // records expected below.
    font->DrawTxt(0.0f, 0.0f, 0.0f, 0u, "", 0);
    const uint32_t black = 0x80000000u;
    // The two colours are passed by pointer, and a null one leaves its part out: here there is an
    // outline but no filling, and in the next call neither.
    m_Engine->GetQuadRenderer().DrawRectFilledOutlined(1.0f, 2.0f, 3.0f, 4.0f, 7, &black, nullptr);
    m_Engine->GetQuadRenderer().DrawRectFilledOutlined(1.0f, 2.0f, 3.0f, 4.0f, 7, nullptr, nullptr);
    m_Engine->GetShape3D().DrawLine(P3f(0, 0, 0), P3f(1, 2, 3), 1u, 2u);
    m_Engine->GetShape3D().DrawLineStrip({P3f(0, 0, 0)}, 5u);
    m_Engine->GetShape3D().DrawLineStrip({P3f(0, 0, 0), P3f(1, 0, 0), P3f(1, 1, 0)}, 5u);

    const std::vector<qgDrawRecord>& draws = m_Engine->GetDrawList();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].m_Kind, qgDrawRecord::Kind_Text);
    EXPECT_STREQ(draws[0].m_Text.c_str(), "label");
    EXPECT_EQ(draws[0].m_Font, font);
    EXPECT_EQ(draws[0].m_Flags, 4u);
    EXPECT_EQ(draws[1].m_Kind, qgDrawRecord::Kind_RectFilledOutlined);
    EXPECT_TRUE(draws[1].m_Outlined);
    EXPECT_FALSE(draws[1].m_Filled);
    EXPECT_EQ(draws[1].m_SecondColour, black);
    EXPECT_EQ(draws[2].m_Kind, qgDrawRecord::Kind_Line);
    EXPECT_EQ(draws[2].m_Points.size(), 2u);
    EXPECT_EQ(draws[3].m_Kind, qgDrawRecord::Kind_LineStrip);
    EXPECT_EQ(draws[3].m_Points.size(), 3u);
}

TEST_F(qgEngineDxDrawTest, TheListStopsGrowingAtItsLimit)
{
    // Ten calls more than the list can hold: the surplus is counted as dropped, while the
    // rectangle counter goes on counting every call, recorded or not.
    for (uint32_t i = 0; i < qgEngineDx::MaxRecordedDraws + 10; ++i)
        m_Engine->DrawRect(0, 0, 1, 1, 0u, 0.0f);
    EXPECT_EQ(m_Engine->GetDrawList().size(), qgEngineDx::MaxRecordedDraws);
    EXPECT_EQ(m_Engine->GetDroppedDrawCount(), 10u);
    EXPECT_EQ(m_Engine->GetCounters().m_Rects, qgEngineDx::MaxRecordedDraws + 10);
    m_Engine->ClearDrawList();
    EXPECT_TRUE(m_Engine->GetDrawList().empty());
    EXPECT_EQ(m_Engine->GetDroppedDrawCount(), 0u);
}

// A batch of screen quads draws each as a quad drawn alone, sets only the texture and blending that change and
// gives the states back at its end.
TEST_F(qgEngineDxDrawTest, ABatchOfScreenQuadsSetsOnlyWhatChangesAndGivesTheStatesBack)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    // Only the addresses of these two integers matter: they stand for two different textures and
    // are compared, not read as images.
    int textures[2] = {};
    const struct
    {
        const void* m_Texture;
        uint32_t m_Colour;
    } quads[] = {{&textures[0], 0xFFFFFFFFu},
                 {&textures[0], 0xFFFFFFFFu},
                 {&textures[1], 0x80FFFFFFu},
                 {&textures[1], 0x80FFFFFFu},
                 {&textures[0], 0xFFFFFFFFu}};
    // The states start at values a quad has to disturb, such as a cull mode other than
    // pfD3DCULL_NONE, so that a state not given back shows in the checks.
    device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    device.SetRenderState(pfD3DRS_CULLMODE, 3);
    device.SetTexture(0, nullptr);
    const uint32_t fvf = device.GetFVF();
    // Draws the five quads outside a batch, checks that the caller's states are back afterwards,
    // and returns how many state changes that took.
    const auto draw = [&] {
        const uint32_t states = device.GetCounters().m_StateChanges;
        const uint32_t calls = device.GetCounters().m_DrawCalls;
        for (const auto& q : quads)
            m_Engine->DrawScreenQuad(1.0f, 2.0f, 16.0f, 16.0f, q.m_Colour, 0.2f, q.m_Texture);
        EXPECT_EQ(device.GetCounters().m_DrawCalls, calls + 5);
        EXPECT_EQ(device.GetRenderState(pfD3DRS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(device.GetRenderState(pfD3DRS_CULLMODE), 3u);
        EXPECT_EQ(device.GetTexture(0), nullptr);
        EXPECT_EQ(device.GetFVF(), fvf);
        return device.GetCounters().m_StateChanges - states;
    };
    const uint32_t alone = draw();
    m_Engine->BeginScreenQuads();
    // Begins do not nest. Were the states saved again here, the batch's own cull mode could be
    // taken for the caller's 3 and be put back at the end.
    m_Engine->BeginScreenQuads(); // kept
    const uint32_t calls = device.GetCounters().m_DrawCalls;
    for (const auto& q : quads)
        m_Engine->DrawScreenQuad(1.0f, 2.0f, 16.0f, 16.0f, q.m_Colour, 0.2f, q.m_Texture);
    EXPECT_EQ(device.GetCounters().m_DrawCalls, calls + 5);
    EXPECT_EQ(device.GetRenderState(pfD3DRS_CULLMODE), uint32_t(pfD3DCULL_NONE));
    // One end closes the batch in spite of the two begins; the next one must leave the restored
    // states alone.
    m_Engine->EndScreenQuads();
    m_Engine->EndScreenQuads(); // nothing open
    EXPECT_EQ(device.GetRenderState(pfD3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(device.GetRenderState(pfD3DRS_CULLMODE), 3u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
    EXPECT_EQ(device.GetFVF(), fvf);
    // Alone, each quad sets and restores six states; in the batch three changes of texture and of blending,
    // the four states set and restored once, the texture and blending put back.
    EXPECT_EQ(alone, 5u * 10u);
    // Counted from before the begin to after the end, so that the cost of saving and restoring is
    // included. With 50 changes for the quads drawn alone, the batch must stay below 25.
    const uint32_t before = device.GetCounters().m_StateChanges;
    m_Engine->BeginScreenQuads();
    for (const auto& q : quads)
        m_Engine->DrawScreenQuad(1.0f, 2.0f, 16.0f, 16.0f, q.m_Colour, 0.2f, q.m_Texture);
    m_Engine->EndScreenQuads();
    EXPECT_LT(device.GetCounters().m_StateChanges - before, alone / 2);
}

int s_Freed = 0;

class CountedLoader : public qgTextureLoader
{
public:
    ~CountedLoader() override { ++s_Freed; }
};

TEST_F(qgEngineDxDrawTest, TheBankHoldsItsLoadersUntilTheEngineGoes)
{
    // The count outlives a test, so it is cleared here for the case that the test is repeated in
    // one process.
    s_Freed = 0;
    qgTextureBank& bank = m_Engine->GetTextureBank();
    qgTextureLoader* first = qkNEW(0, CountedLoader);
    bank.AddLoader(qkAdoptShared(first));
    // An empty pointer is not added: the count stays at two, and index 2 is past the end and gives
    // null.
    bank.AddLoader(boost::shared_ptr<qgTextureLoader>());
    bank.AddLoader(qkAdoptShared<qgTextureLoader>(qkNEW(0, CountedLoader)));
    EXPECT_EQ(bank.GetLoaderCount(), 2u);
    EXPECT_EQ(bank.GetLoader(0), first);
    EXPECT_EQ(bank.GetLoader(2), nullptr);
    // Destroying the engine takes the bank with it, which lets go of the last reference to each
    // loader.
    qgEngineDx::Destroy();
    EXPECT_EQ(s_Freed, 2);
    // The fixture's pointer would otherwise dangle, and TearDown expects an engine to destroy.
    m_Engine = qgEngineDx::Create();
}

class qgImageResizeTest : public testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test's body, so no test runs without
    // its folder.
    void SetUp() override { ASSERT_TRUE(m_Temp.Make("qgResize")); }
    void TearDown() override { m_Temp.Remove(); }

    // Loads a 4 x 2 picture whose pixel (x, y) has red x * 10 and green y * 100.
    void LoadPicture(qgImageClass& image)
    {
        const std::string path = (m_Temp.Path() / "p.bmp").string();
        ASSERT_TRUE(vhWriteBytes(
            path, vhMakeBmp24(4, 2, [](uint32_t x, uint32_t y) { return ((x * 10) << 16) | ((y * 100) << 8); })));
        ASSERT_TRUE(image.Load(path.c_str()));
    }
    // Pixels are three bytes in the order blue, green, red, so red is at offset 2 and green at
    // offset 1.
    static uint32_t RedAt(const qgImageClass& image, uint32_t x, uint32_t y) { return image.GetRow(y)[x * 3 + 2]; }
    static uint32_t GreenAt(const qgImageClass& image, uint32_t x, uint32_t y) { return image.GetRow(y)[x * 3 + 1]; }

    vhTempFolder m_Temp;
};

TEST_F(qgImageResizeTest, HalvedSidesAverageByPairsAndOthersSampleBilinearly)
{
    struct Case
    {
        uint32_t m_Width, m_Height;
        std::vector<uint32_t> m_Reds;   // red of row 0, left to right
        std::vector<uint32_t> m_Greens; // green of column 0, top to bottom
    };
    // For 3 x 3 the steps are 4/3 across and 2/3 down. Column 2 samples at 2.67, between reds 20
    // and 30, giving 26.7, which is rounded to 27; row 1 samples at 0.67, giving green 67; row 2
    // samples at 1.33, past the last row, and repeats 100.
    const Case cases[] = {
        // Sampled from each new pixel's top-left corner in 16.16 steps; the last column and row repeat.
        {8, 4, {0, 5, 10, 15, 20, 25, 30, 30}, {0, 50, 100, 100}},
        // Both sides halved: pairs of pixels and of rows averaged.
        {2, 1, {5, 25}, {50}},
        {4, 2, {0, 10, 20, 30}, {0, 100}},
        {3, 3, {0, 13, 27}, {0, 67, 100}},
    };
    for (const Case& c : cases)
    {
        // Resize works in place, so each case loads the picture anew instead of resizing the
        // previous result.
        qgImageClass image;
        LoadPicture(image);
        ASSERT_TRUE(image.Resize(c.m_Width, c.m_Height));
        ASSERT_EQ(image.GetWidth(), c.m_Width);
        ASSERT_EQ(image.GetHeight(), c.m_Height);
        // The width of the pixel store is counted in bytes, three to a pixel.
        EXPECT_EQ(image.GetPixels().GetWidth(), c.m_Width * 3);
        // Red varies only across and green only down, so one row and one column are enough to
        // check both directions.
        for (uint32_t x = 0; x < c.m_Width; ++x)
            EXPECT_EQ(RedAt(image, x, 0), c.m_Reds[x]) << c.m_Width << "x" << c.m_Height << " x " << x;
        for (uint32_t y = 0; y < c.m_Height; ++y)
            EXPECT_EQ(GreenAt(image, 0, y), c.m_Greens[y]) << c.m_Width << "x" << c.m_Height << " y " << y;
    }
}

TEST_F(qgImageResizeTest, ImpossibleSizesLeaveTheImageAsItWas)
{
    qgImageClass empty;
    // An image without pixels has nothing to sample, so even a valid size is refused.
    EXPECT_FALSE(empty.Resize(4, 4));
    qgImageClass image;
    LoadPicture(image);
    for (const auto& size : {std::pair<uint32_t, uint32_t>{0, 4}, {4, 0}, {qgImageClass::MaxSide + 1, 1}})
    {
        EXPECT_FALSE(image.Resize(size.first, size.second));
        EXPECT_EQ(image.GetWidth(), 4u);
        EXPECT_EQ(image.GetHeight(), 2u);
        // The last pixel still has its red of 3 * 10, so the refusal kept the pixels as well as
        // the size.
        EXPECT_EQ(RedAt(image, 3, 1), 30u);
    }
}

} // namespace
