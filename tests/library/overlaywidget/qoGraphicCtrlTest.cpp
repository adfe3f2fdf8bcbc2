// Tests of the graphic bank: the graphics file and its checks, lookups, frames, the batched quads and their flushes.
#include "qoGraphicCtrl.h"

#include "qgFontDx.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qoOverlayDrawFixture.h"
#include "qoWidget.h"
#include "vhFontFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using qoGraphicCtrlTest = qoOverlayDrawFixture;

// The smallest and largest x and y of a batch's vertices from the first vertex on, six a quad.
struct Extent
{
    float m_Left, m_Top, m_Right, m_Bottom;
};
Extent QuadExtent(const qgDrawRecord& batch, size_t quad)
{
    Extent e{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = quad * 6; i < quad * 6 + 6 && i < batch.m_Points.size(); ++i)
    {
        e.m_Left = std::min(e.m_Left, batch.m_Points[i].x);
        e.m_Right = std::max(e.m_Right, batch.m_Points[i].x);
        e.m_Top = std::min(e.m_Top, batch.m_Points[i].y);
        e.m_Bottom = std::max(e.m_Bottom, batch.m_Points[i].y);
    }
    return e;
}

} // namespace

TEST_F(qoGraphicCtrlTest, LoadsGraphicsScenesAndIncludesAndFindsNamesInAnyCase)
{
    const std::string strip = Picture("strip.tga", 100, 80);
    Ini("more.ini",
        "[EXTRA]\nFILENAME = " + strip + "\nX = 3\nY = 4\nWIDTH = 5\nHEIGHT = 6\n[BUTTON_OK]\nFILENAME = later.tga\n");
    const std::string path = Ini("graphics.ini", std::string("[#INCLUDE]\nFILE0 = more.ini") +
                                                     "\n[#DEFAULT]\nNB_OBJECTS = 1\n"
                                                     "[Button_Ok]\nFILENAME = " +
                                                     strip +
                                                     "\nSIZE = 0 0 40 20\nNB_OBJECTS = 3\nSKIP_LIST = 1\n"
                                                     "EXCLUDE = 1\n"
                                                     "[HOUSE]\nSCENEGRAPH = 1\nFILENAME = house.sg\nANIM = idle\n"
                                                     "SPEED = 2.5\n");
    ASSERT_TRUE(Graphics().Load(path.c_str()));
    ASSERT_EQ(Graphics().GetGraphicCount(), 3u);
    // The included file's section of the same name comes later and takes the name over; the earlier entry stays.
    EXPECT_EQ(Graphics().FindGraphic("button_ok"), 2);
    const qoGraphicEntry* first = Graphics().GetGraphic(0);
    EXPECT_EQ(first->m_Width, 40);
    EXPECT_EQ(first->m_FrameCount, 3u);
    EXPECT_EQ(first->m_SkipMask, 2u);
    EXPECT_TRUE(first->m_Exclude);
    EXPECT_EQ(Graphics().FindGraphic("Extra"), 1);
    EXPECT_EQ(Graphics().GetGraphic(1)->m_X, 3);
    EXPECT_EQ(Graphics().GetGraphic(1)->m_Height, 6);
    EXPECT_EQ(Graphics().FindGraphic("HOUSE"), -1);
    const qoSceneGraphDesc* house = Graphics().FindSceneGraph("house");
    ASSERT_NE(house, nullptr);
    EXPECT_STREQ(house->m_Animation.c_str(), "idle");
    EXPECT_EQ(house->m_Speed, 2.5f);
    EXPECT_EQ(house->m_ShadowDensity, 0.75f);
    qkString name;
    Graphics().GetGraphicName(1, name);
    EXPECT_STREQ(name.c_str(), "EXTRA");
    Graphics().GetGraphicName(0, name);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(Graphics().FindGraphic(nullptr), -1);
    // A second file adds to the first; a file that cannot be read adds nothing.
    EXPECT_TRUE(Graphics().Load(PathOf("more.ini").c_str()));
    EXPECT_EQ(Graphics().GetGraphicCount(), 5u);
    EXPECT_FALSE(Graphics().Load(PathOf("none.ini").c_str()));
    EXPECT_EQ(Graphics().GetGraphicCount(), 5u);
    EXPECT_NE(Graphics().GetShader(), nullptr);
}

TEST_F(qoGraphicCtrlTest, ValuesOutOfRangeRefuseTheirSection)
{
    struct Case
    {
        const char* m_Keys;
        bool m_Kept;
    };
    const Case cases[] = {
        {"NB_OBJECTS = 32\nSKIP_LIST = 0 31", true},
        {"NB_OBJECTS = 0", false},
        {"NB_OBJECTS = 33", false},
        {"SKIP_LIST = 32", false},
        {"SKIP_LIST = -1", false},
        {"SIZE = 1 2 3", false},
        {"SIZE = 1 2 3 4 5", false},
        {"SIZE = 0 0 nan 4", false},
        {"SIZE = 0 0 inf 4", false},
        {"SIZE = 0 0 0 4", false},
        {"WIDTH = 0", false},
        {"HEIGHT = -3", false},
        {"SIZE = 0 0 1 1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Keys);
        Graphics().Clear();
        const std::string path = Ini("check.ini", std::string("[G]\n") + c.m_Keys + "\n[NEXT]\n");
        ASSERT_TRUE(Graphics().Load(path.c_str()));
        EXPECT_EQ(Graphics().FindGraphic("G") >= 0, c.m_Kept);
        // The next section is read all the same.
        EXPECT_GE(Graphics().FindGraphic("NEXT"), 0);
    }
}

TEST_F(qoGraphicCtrlTest, FramesSlotsAndTheirRectangles)
{
    const std::string strip = Picture("strip.tga", 100, 80);
    ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[STRIP]\nFILENAME = " + strip +
                                                 "\nSIZE = 0 0 40 20\nNB_OBJECTS = 3\n"
                                                 "[SKIPPED]\nFILENAME = " +
                                                 strip +
                                                 "\nSIZE = 0 0 40 20\nNB_OBJECTS = 3\nSKIP_LIST = 1\n"
                                                 "[ONE]\nFILENAME = " +
                                                 strip + "\n")
                                    .c_str()));
    const int32_t stripIndex = Graphics().FindGraphic("strip");
    const int32_t skipped = Graphics().FindGraphic("skipped");
    const int32_t one = Graphics().FindGraphic("one");
    Graphics().LoadTexture(stripIndex);
    Graphics().LoadTexture(skipped);
    ASSERT_TRUE(Graphics().GetGraphic(stripIndex)->m_Texture);
    ASSERT_EQ(Graphics().GetGraphic(stripIndex)->m_Texture->GetWidth(), 100u);
    struct Case
    {
        int32_t m_Index;
        uint32_t m_Frame;
        float m_X, m_Y;
    };
    // Three frames of 40 in a texture 100 wide: frame 2 starts the second row at x 0; a skipped frame takes no room.
    const Case rects[] = {{stripIndex, 0, 0, 0}, {stripIndex, 1, 40, 0}, {stripIndex, 2, 0, 20}, {skipped, 2, 40, 0}};
    for (const Case& c : rects)
    {
        SCOPED_TRACE(c.m_Frame);
        qoRect rect;
        Graphics().GetFrameRect(*Graphics().GetGraphic(c.m_Index), c.m_Frame, rect);
        EXPECT_EQ(rect.m_X, c.m_X);
        EXPECT_EQ(rect.m_Y, c.m_Y);
        EXPECT_EQ(rect.m_Width, 40.0f);
    }
    EXPECT_FALSE(Graphics().HasFrame(uint32_t(skipped), 1));
    EXPECT_TRUE(Graphics().HasFrame(uint32_t(skipped), 2));
    EXPECT_TRUE(Graphics().HasFrame(uint32_t(one), 12)); // the frame count is not consulted
    EXPECT_FALSE(Graphics().HasFrame(0xFFFF, 0));
    EXPECT_FALSE(Graphics().HasFrame(uint32_t(one), 0xFFFF));
    const qoGraphicEntry& entry = *Graphics().GetGraphic(skipped);
    EXPECT_EQ(qoGraphicCtrl::GetFrameSlot(entry, 0), 0u);
    EXPECT_EQ(qoGraphicCtrl::GetFrameSlot(entry, 1), 0u); // skipped
    EXPECT_EQ(qoGraphicCtrl::GetFrameSlot(entry, 2), 1u);
    EXPECT_EQ(qoGraphicCtrl::GetFrameSlot(entry, 3), 0u); // past the count
}

// A frame that the entry does not hold (past its count, or skipped) draws what the page of its slot shows: the
// first present frame. A scroll bar's one-frame thumb at the end of its strip, asked for the frame of a button
// state, is drawn from its own square rather than from past the strip's end (where nothing was drawn).
TEST_F(qoGraphicCtrlTest, AFrameTheEntryDoesNotHoldDrawsItsFirstPresentFrameWithoutPages)
{
    const std::string picture = Picture("scroll.tga", 64, 16);
    ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[THUMB]\nFILENAME = " + picture +
                                                 "\nSIZE = 48 0 16 16\n[SKIPS]\nFILENAME = " + picture +
                                                 "\nSIZE = 0 0 16 16\nNB_OBJECTS = 4\nSKIP_LIST = 0 1\n")
                                    .c_str()));
    const uint32_t thumb = uint32_t(Graphics().FindGraphic("thumb"));
    const uint32_t skips = uint32_t(Graphics().FindGraphic("skips"));
    const struct
    {
        uint32_t m_Index;
        uint32_t m_Frame;
        uint32_t m_Drawn;
    } cases[] = {
        {thumb, 0, 0}, {thumb, 1, 0}, {thumb, 7, 0}, // one frame: every state draws it
        {skips, 2, 2}, {skips, 3, 3},                // present frames draw themselves
        {skips, 0, 2}, {skips, 1, 2}, {skips, 9, 2}, // skipped or past the count: the first present one
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Index) + " " + std::to_string(c.m_Frame));
        const qoGraphicEntry& entry = *Graphics().GetGraphic(int32_t(c.m_Index));
        EXPECT_EQ(qoGraphicCtrl::GetDrawnFrame(entry, c.m_Frame), c.m_Drawn);
        // The slot of the frame is the slot of the frame drawn.
        EXPECT_EQ(qoGraphicCtrl::GetFrameSlot(entry, c.m_Frame), qoGraphicCtrl::GetFrameSlot(entry, c.m_Drawn));
        m_Engine->ClearDrawList();
        Graphics().BeginFrame();
        Graphics().DrawGraphic(qoRect{10, 10, 16, 16}, 0.5f, c.m_Index, c.m_Frame, 0xFFFFFFFFu, nullptr);
        Graphics().DrawGraphicPart(qoRect{10, 30, 16, 16}, 50, 100, 0.5f, c.m_Index, c.m_Frame, 0xFFFFFFFFu);
        EXPECT_EQ(Graphics().GetQuadCount(), 2u);
        Graphics().EndFrame();
        Graphics().Flush();
    }
}

TEST_F(qoGraphicCtrlTest, APartOfAFrameAnchorsAtTheRightAndBottomForNegativePercentages)
{
    const std::string picture = Picture("part.tga", 200, 100);
    ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[BAR]\nFILENAME = " + picture + "\nSIZE = 0 0 200 100\n").c_str()));
    const uint32_t bar = uint32_t(Graphics().FindGraphic("bar"));
    struct Case
    {
        float m_Across, m_Down;
        Extent m_Expected;
    };
    const Case cases[] = {
        // The corners lie half a pixel out from the pixel centres.
        {-30, 100, {149.5f, 9.5f, 209.5f, 109.5f}}, // 60 pixels at the right end
        {30, 100, {9.5f, 9.5f, 69.5f, 109.5f}},     {100, -50, {9.5f, 59.5f, 209.5f, 109.5f}},
        {150, 100, {9.5f, 9.5f, 209.5f, 109.5f}},   // limited to the whole frame
        {-150, -150, {9.5f, 9.5f, 209.5f, 109.5f}}, // the same, from the other side
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Across);
        m_Engine->ClearDrawList();
        Graphics().BeginFrame();
        Graphics().DrawGraphicPart(qoRect{10, 10, 200, 100}, c.m_Across, c.m_Down, 0.5f, bar, 0, 0xFFFFFFFFu);
        Graphics().EndFrame();
        Graphics().Flush();
        const std::vector<qgDrawRecord> batches = Batches();
        ASSERT_EQ(batches.size(), 1u);
        const Extent e = QuadExtent(batches[0], 0);
        EXPECT_FLOAT_EQ(e.m_Left, c.m_Expected.m_Left);
        EXPECT_FLOAT_EQ(e.m_Top, c.m_Expected.m_Top);
        EXPECT_FLOAT_EQ(e.m_Right, c.m_Expected.m_Right);
        EXPECT_FLOAT_EQ(e.m_Bottom, c.m_Expected.m_Bottom);
    }
    // Nothing for 0 per cent or a value that is not a number.
    m_Engine->ClearDrawList();
    Graphics().BeginFrame();
    Graphics().DrawGraphicPart(qoRect{10, 10, 200, 100}, 0, 100, 0.5f, bar, 0, 0xFFFFFFFFu);
    Graphics().DrawGraphicPart(qoRect{10, 10, 200, 100}, std::nanf(""), 100, 0.5f, bar, 0, 0xFFFFFFFFu);
    EXPECT_EQ(Graphics().GetQuadCount(), 0u);
    Graphics().EndFrame();
}

TEST_F(qoGraphicCtrlTest, TheQuadAfterAFullBufferFlushesFirst)
{
    const std::string picture = Picture("one.tga", 4, 4);
    ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[DOT]\nFILENAME = " + picture + "\nSIZE = 0 0 4 4\n").c_str()));
    const uint32_t dot = uint32_t(Graphics().FindGraphic("dot"));
    m_Engine->ClearDrawList();
    Graphics().BeginFrame();
    for (int i = 0; i < 682; ++i)
        Graphics().DrawGraphic(qoRect{float(i % 100), float(i / 100), 1, 1}, 0.5f, dot, 0, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(Graphics().GetQuadCount(), 682u);
    EXPECT_TRUE(Batches().empty());
    // The 683rd quad does not fit the 4,096 vertices: the 682 are drawn and the buffer starts again.
    Graphics().DrawGraphic(qoRect{5, 50, 1, 1}, 0.5f, dot, 0, 0xFFFFFFFFu, nullptr);
    EXPECT_EQ(Graphics().GetQuadCount(), 1u);
    ASSERT_EQ(Batches().size(), 1u);
    EXPECT_EQ(Batches()[0].m_Count, 682u * 2);
    EXPECT_EQ(Graphics().GetVertexBuffer()->GetLastLockFlags() & qgVBDx::LOCK_DISCARD, qgVBDx::LOCK_DISCARD);
    Graphics().EndFrame();
    Graphics().Flush();
    ASSERT_EQ(Batches().size(), 2u);
    EXPECT_EQ(Batches()[1].m_Count, 2u);
    EXPECT_FLOAT_EQ(Batches()[1].m_Points[1].x, 4.5f);
}

TEST_F(qoGraphicCtrlTest, AlternatingTexturesFlushAtEachChangeWithTheTextsQueuedBefore)
{
    const std::string red = Picture("red.tga", 8, 8, 0xFFFF0000u);
    const std::string blue = Picture("blue.tga", 8, 8, 0xFF0000FFu);
    ASSERT_TRUE(Graphics().Load(
        Ini("g.ini", "[RED]\nFILENAME = " + red + "\nSIZE = 0 0 8 8\n[BLUE]\nFILENAME = " + blue + "\nSIZE = 0 0 8 8\n")
            .c_str()));
    const uint32_t r = uint32_t(Graphics().FindGraphic("red")), b = uint32_t(Graphics().FindGraphic("blue"));
    const std::string fontPath = PathOf("two.fnt");
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(fontPath));
    qgFontDx* font = qgFontDx::Create(fontPath.c_str(), 256, 0, 3);
    ASSERT_NE(font, nullptr);
    m_Engine->ClearDrawList();
    Graphics().BeginFrame();
    Graphics().DrawGraphic(qoRect{0, 0, 8, 8}, 0.5f, r, 0, 0xFFFFFFFFu, nullptr);
    qoTextCommand text;
    text.m_Text = qkUniString(u"AB");
    text.m_Font = font;
    text.m_Depth = 0.25f;
    Graphics().QueueText(text);
    Graphics().DrawGraphic(qoRect{8, 0, 8, 8}, 0.5f, b, 0, 0xFFFFFFFFu, nullptr);
    Graphics().DrawGraphic(qoRect{16, 0, 8, 8}, 0.5f, r, 0, 0xFFFFFFFFu, nullptr);
    Graphics().DrawGraphic(qoRect{24, 0, 8, 8}, 0.5f, r, 0, 0xFFFFFFFFu, nullptr);
    Graphics().EndFrame();
    Graphics().Flush();
    // Red, blue, then the two reds together; the text right after the first batch.
    std::vector<qgDrawRecord::Kind> kinds;
    for (const qgDrawRecord& record : m_Engine->GetDrawList())
        if (record.m_Kind == qgDrawRecord::Kind_Text ||
            (record.m_Kind == qgDrawRecord::Kind_Buffer && record.m_Text.IsEqual("overlay")))
            kinds.push_back(record.m_Kind);
    EXPECT_EQ(kinds, (std::vector<qgDrawRecord::Kind>{qgDrawRecord::Kind_Buffer, qgDrawRecord::Kind_Text,
                                                      qgDrawRecord::Kind_Buffer, qgDrawRecord::Kind_Buffer}));
    ASSERT_EQ(Batches().size(), 3u);
    EXPECT_EQ(Batches()[2].m_Count, 4u);
    EXPECT_EQ(Graphics().GetTextQueueSize(), 0u);
    qkDELETE(font);
}

TEST_F(qoGraphicCtrlTest, SourcesAndCornersSampleTexelCentresAndRotationsTurnTheCorners)
{
    const std::string picture = Picture("src.tga", 64, 32);
    ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[PIC]\nFILENAME = " + picture +
                                                 "\nSIZE = 16 8 16 16\n"
                                                 "[WIDE]\nFILENAME = " +
                                                 picture + "\nSIZE = 48 0 32 32\n")
                                    .c_str()));
    const uint32_t pic = uint32_t(Graphics().FindGraphic("pic"));
    Graphics().BeginFrame();
    Graphics().DrawGraphic(qoRect{0, 0, 10, 10}, 0.5f, pic, 0, 0x80FFFFFFu, nullptr);
    const qoOverlayVertex* v = Graphics().GetWrittenVertices();
    // Bottom-left, top-left, top-right, ...: the corners half a pixel out, the texture corners on texel edges.
    EXPECT_FLOAT_EQ(v[1].m_X, -0.5f);
    EXPECT_FLOAT_EQ(v[1].m_Y, -0.5f);
    EXPECT_FLOAT_EQ(v[1].m_U, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[1].m_V, 8.0f / 32);
    EXPECT_FLOAT_EQ(v[2].m_U - v[1].m_U, 16.0f / 64);
    EXPECT_EQ(v[0].m_Color, 0x80FFFFFFu);
    EXPECT_EQ(v[0].m_Rhw, 1.0f);
    EXPECT_EQ(v[0].m_Z, 0.5f);
    // An angle of 0 leaves the corners; a quarter turn about the rectangle's corner turns them.
    const qoRotation none{0, 0, 0.0f};
    Graphics().DrawGraphic(qoRect{0, 0, 10, 10}, 0.5f, pic, 0, 0xFFFFFFFFu, &none);
    EXPECT_FLOAT_EQ(v[6 + 2].m_X, 9.5f);
    EXPECT_FLOAT_EQ(v[6 + 2].m_Y, -0.5f);
    const qoRotation quarter{0, 0, float(M_PI / 2)};
    Graphics().DrawGraphic(qoRect{0, 0, 10, 10}, 0.5f, pic, 0, 0xFFFFFFFFu, &quarter);
    EXPECT_NEAR(v[12 + 2].m_X, 0.5f, 1e-5);
    EXPECT_NEAR(v[12 + 2].m_Y, 9.5f, 1e-5);
    // A source reaching past the texture is clipped to it.
    Graphics().DrawGraphic(qoRect{0, 0, 10, 10}, 0.5f, uint32_t(Graphics().FindGraphic("wide")), 0, 0xFFFFFFFFu,
                           nullptr);
    EXPECT_FLOAT_EQ(v[18 + 2].m_U, 1.0f);
    Graphics().EndFrame();
    // Outside the bracket nothing is written.
    EXPECT_EQ(Graphics().AddQuad(qoRect{}, qoRect{}, 0.0f, nullptr, 0, nullptr), Graphics().GetQuadCount());
}

TEST_F(qoGraphicCtrlTest, AButtonFileGraphicShowsOnlyItsFifthFrame)
{
    const std::string picture = Picture("pressed.tga", 48, 24);
    qoWidget button;
    button.SetTypeId(qoWidget::Type_Button);
    const int32_t index = Graphics().AddGraphicFromFile(qkString(picture.c_str()), &button);
    const qoGraphicEntry* entry = Graphics().GetGraphic(index);
    EXPECT_EQ(entry->m_Width, 48);
    EXPECT_EQ(entry->m_Height, 24);
    EXPECT_EQ(entry->m_FrameCount, 8u);
    EXPECT_EQ(entry->m_SkipMask, 239u);
    // The name is mapped as given: callers upper-case it, as the lookup does.
    EXPECT_EQ(Graphics().FindGraphic(picture.c_str()), -1);
    qkString upper(picture.c_str());
    upper.MakeUpper();
    const int32_t again = Graphics().AddGraphicFromFile(upper, nullptr);
    EXPECT_EQ(Graphics().FindGraphic(picture.c_str()), again);
    const int32_t plain = Graphics().AddGraphicFromFile("MISSING.TGA", nullptr);
    EXPECT_EQ(Graphics().GetGraphic(plain)->m_FrameCount, 1u);
    EXPECT_EQ(Graphics().GetGraphic(plain)->m_Width, 0);
}

TEST_F(qoGraphicCtrlTest, ANewVertexBufferReleasesTheOneBeforeFromTheEnginesBank)
{
    const uint32_t buffers = m_Engine->GetVBCtrl().GetCount();
    Graphics().CreateVertexBuffer();
    Graphics().CreateVertexBuffer();
    EXPECT_EQ(m_Engine->GetVBCtrl().GetCount(), buffers);
    {
        qoGraphicCtrl other;
        other.CreateVertexBuffer();
        EXPECT_EQ(m_Engine->GetVBCtrl().GetCount(), buffers + 1);
    }
    EXPECT_EQ(m_Engine->GetVBCtrl().GetCount(), buffers);
}
