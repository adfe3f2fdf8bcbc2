// Tests of the state pictures (their "File", entry accessors and frames), the frame bit names and the nine-piece
// hint frame.
#include "qoGraphicObject.h"

#include "qkEnum.h"
#include "qoOverlayDrawFixture.h"
#include "qoResizableObject.h"
#include "qoSkipBitField.h"
#include "qoWidget.h"

#include <gtest/gtest.h>

namespace {

// Exercises a state picture through the widget that owns it, then the frame bit names and the
// nine-piece frame, using the graphic bank and null-device engine that the base fixture builds
// anew for each test. Strip enters a graphic in the bank under the picture's path before a state
// is given that path, so a test can choose the skip mask and stored size itself. The tests then
// read the outcome back from the state, from the bank's entry and from the widget. Two states that
// name the same path share one entry, so a change made through one shows in the other.
class qoGraphicObjectTest : public qoOverlayDrawFixture
{
protected:
    // A registered graphic of eight frames with the skip mask, stored at the size, for the picture's path.
    void Strip(const std::string& path, uint32_t mask, int32_t width, int32_t height)
    {
        // The entry is registered in upper case, yet the tests may hand SetFile the path as
        // written and still reach it.
        qkString name(path.c_str());
        name.MakeUpper();
        qoGraphicEntry* entry = Graphics().GetGraphic(Graphics().AddGraphicFromFile(name, nullptr));
        entry->m_FrameCount = 8;
        entry->m_SkipMask = mask;
        entry->m_Width = width;
        entry->m_Height = height;
    }
};

} // namespace

// Compares the size that SetFile works out with the picture's size, the stored size and the number
// of bits clear in the skip mask. The last two rows differ only in stored width, and that alone
// turns the layout: 4 x 64 fills the 256 pixels, giving frames of 256 / 4 = 64 by 64, while 4 x 32
// does not, giving frames of 256 by 64 / 4 = 16.
TEST_F(qoGraphicObjectTest, FileSizesTheNormalStateByItsPresentFrames)
{
    struct Case
    {
        uint32_t m_ImageWidth, m_ImageHeight, m_Mask;
        int32_t m_StoredWidth, m_StoredHeight;
        float m_Width, m_Height;
    };
    const Case cases[] = {
        {64, 32, 0xEF, 64, 32, 64, 32},   // only ENABLE_UP present
        {256, 64, 0xCC, 64, 32, 64, 64},  // four frames side by side
        {256, 64, 0xCC, 32, 32, 256, 16}, // four frames one above the other
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        // Each case gets its own file name, so no case finds the entry that an earlier one has
        // altered.
        const std::string path =
            Picture(("strip" + std::to_string(n++) + ".tga").c_str(), c.m_ImageWidth, c.m_ImageHeight);
        Strip(path, c.m_Mask, c.m_StoredWidth, c.m_StoredHeight);
        qoWidget widget;
        qoGraphicObject& normal = *widget.GetTextureState(0);
        normal.SetFile(qkString(path.c_str()));
        ASSERT_TRUE(normal.HasGraphic());
        EXPECT_EQ(normal.GetWidth(), c.m_Width);
        EXPECT_EQ(normal.GetHeight(), c.m_Height);
        // A picture set in state 0 also gives its size to the widget, which was never sized here.
        EXPECT_EQ(widget.GetWidth(), c.m_Width);
        EXPECT_EQ(widget.GetHeight(), c.m_Height);
        EXPECT_EQ(normal.GetFrame(), 0u);
    }
}

TEST_F(qoGraphicObjectTest, EntryAccessorsResizeOnlyAStateZeroOwner)
{
    const std::string path = Picture("p.tga", 64, 32);
    Strip(path, 0, 64, 32);
    qoWidget widget;
    // A size unlike the picture's 64 x 32, so that a resize of the widget would show.
    widget.SetSizeAndUpdate(10, 10);
    qkString name(path.c_str());
    name.MakeUpper();
    widget.SetTexture(name, 2);
    qoGraphicObject& zoom = *widget.GetTextureState(2);
    zoom.SetWidth(100);
    EXPECT_EQ(zoom.GetWidth(), 100.0f);
    EXPECT_EQ(widget.GetWidth(), 10.0f);
    // State 0 now shares the entry of state 2, so the width of 100 written through zoom reaches
    // the widget here.
    widget.SetTexture(name, 0);
    // The stored height is a whole number, so 77.9 is cut to 77 and not rounded.
    widget.GetTextureState(0)->SetHeight(77.9f);
    EXPECT_EQ(widget.GetWidth(), 100.0f);
    EXPECT_EQ(widget.GetHeight(), 77.0f);
    // Writing the present frames 0x11 makes the skip mask 0xEE; reading gives the complement of the low byte.
    zoom.SetTextureFrames(0x11);
    EXPECT_EQ(zoom.GetGraphicEntry().m_SkipMask, 0xEEu);
    EXPECT_EQ(zoom.GetTextureFrames(), 0x11);
    zoom.SetExclude(true);
    // The flag was set through state 2 and is read through state 0, because it belongs to the
    // shared entry.
    EXPECT_TRUE(widget.GetTextureState(0)->GetExclude());
    // Without a graphic every accessor answers 0 and changes nothing.
    qoGraphicObject none(&widget, 0);
    // This object names the widget as owner and state 0 as its state, so a size that got through
    // would change the widget.
    none.SetWidth(5);
    EXPECT_EQ(none.GetWidth(), 0.0f);
    EXPECT_EQ(none.GetTextureFrames(), 0);
    EXPECT_FALSE(none.GetExclude());
    EXPECT_TRUE(none.GetFile().IsEmpty());
    EXPECT_EQ(widget.GetHeight(), 77.0f);
    // An empty "File" leaves the state without graphic.
    zoom.SetFile(qkString());
    EXPECT_FALSE(zoom.HasGraphic());
}

TEST_F(qoGraphicObjectTest, ANewFileKeepsTheFramesOfTheGraphicBefore)
{
    const std::string first = Picture("a.tga", 64, 32), second = Picture("b.tga", 64, 32);
    Strip(first, 0xEF, 64, 32);
    Strip(second, 0, 64, 32);
    qoWidget widget;
    widget.GetTextureState(0)->SetFile(qkString(first.c_str()));
    widget.GetTextureState(0)->SetFile(qkString(second.c_str()));
    // The second graphic was registered with mask 0, so 0xEF can only have come from the first.
    EXPECT_EQ(widget.GetTextureState(0)->GetGraphicEntry().m_SkipMask, 0xEFu);
    EXPECT_EQ(widget.GetWidth(), 64.0f);
}

TEST_F(qoGraphicObjectTest, AMissingGraphicGoesThroughTheProgramsHook)
{
    const std::string path = Picture("late.tga", 20, 10);
    // The lambda captures nothing, so its counter must be static; it is reset because the value
    // outlives one run of the test.
    static int s_Calls;
    s_Calls = 0;
    qoGraphicCtrl::SetMissingGraphicHook([](const qkString& name, qoWidget* owner) {
        ++s_Calls;
        qkString upper(name);
        upper.MakeUpper();
        // The graphic must be in the bank when the hook returns, since SetFile is expected to find
        // it at once.
        qoWidgetManager::Get()->GetGraphicCtrl().AddGraphicFromFile(upper, owner);
    });
    qoWidget widget;
    widget.GetTextureState(0)->SetFile(qkString(path.c_str()));
    // The hook is shared by all banks, so it is taken away before the checks and cannot reach
    // later tests.
    qoGraphicCtrl::SetMissingGraphicHook(nullptr);
    EXPECT_EQ(s_Calls, 1);
    EXPECT_TRUE(widget.GetTextureState(0)->HasGraphic());
    // Nothing here sets the entry's size by hand, so the 20 comes from the 20 x 10 picture.
    EXPECT_EQ(widget.GetWidth(), 20.0f);
}

TEST_F(qoGraphicObjectTest, AttributeWordAndColours)
{
    qoGraphicObject object(nullptr, 0);
    // All 23 low bits set is the state in which font, text height and justification count as not
    // given.
    EXPECT_EQ(object.GetAttributes(), 0x007FFFFFu);
    EXPECT_FALSE(object.HasFont());
    EXPECT_FALSE(object.HasTextHeight());
    EXPECT_FALSE(object.HasJustification());
    EXPECT_FALSE(object.HasGraphic());
    EXPECT_EQ(object.GetBorderColor(), 0xFF000000u);
    EXPECT_EQ(object.GetPictureColor(), 0xFFFFFFFFu);
    object.SetFont(3);
    object.SetFont(-1); // unchanged
    object.SetTextHeight(12);
    // Only seven bits are kept, so 0xFF reads back as 0x7F.
    object.SetJustification(0xFF);
    object.SetStroke(true);
    EXPECT_EQ(object.GetFont(), 3u);
    EXPECT_EQ(object.GetTextHeight(), 12u);
    EXPECT_EQ(object.GetJustification(), 0x7Fu);
    EXPECT_TRUE(object.HasStroke());
    // The arguments are red, green, blue and alpha; alpha goes to the top byte, so 1, 2, 3, 4
    // gives 0x04010203.
    object.SetTextColor(1, 2, 3, 4);
    EXPECT_EQ(object.GetTextColor(), 0x04010203u);
    // In memory the colour's bytes are blue, green, red, alpha.
    const uint32_t colour = object.GetTextColor();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&colour)[0], 3u);
}

TEST(qoSkipBitField, NamesEachFrameBit)
{
    const qkEnum* bits = qkEnumOf<qoSkipBitField>();
    ASSERT_NE(bits, nullptr);
    ASSERT_NE(bits->GetName(0x10), nullptr);
    EXPECT_STREQ(bits->GetName(0x10)->c_str(), "ENABLE_UP");
    EXPECT_STREQ(bits->GetName(0x80)->c_str(), "ENABLE_DOWN_HIGHLIGHT");
    // A name belongs to one exact value, so two bits together have none and the lookup gives null.
    EXPECT_EQ(bits->GetName(0x03), nullptr);
}

TEST_F(qoGraphicObjectTest, AHintFrameOfNinePiecesGrowsASmallRectangle)
{
    const std::string pieces = Picture("hint.tga", 24, 24);
    std::string ini;
    // Cuts the 24 x 24 picture into a 3 x 3 grid, row by row: piece 5 lies at x = 8 * 2 = 16 and y
    // = 8 * 1 = 8.
    for (int i = 0; i < 9; ++i)
        ini += "[HINT_TEXTURE_" + std::to_string(i) + "]\nFILENAME = " + pieces +
               "\nSIZE = " + std::to_string(8 * (i % 3)) + " " + std::to_string(8 * (i / 3)) + " 8 8\n";
    ASSERT_TRUE(Graphics().Load(Ini("hint.ini", ini).c_str()));
    qoResizableObject frame(Graphics());
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(frame.GetCornerSize(), 8.0f);
    qoRect rect{100, 50, 10, 10};
    m_Engine->ClearDrawList();
    Graphics().BeginFrame();
    frame.Draw(rect, 0.25f);
    // Draw writes the enlarged size back to the caller's rectangle: two corners of 8 and one pixel
    // between them make 17.
    EXPECT_EQ(rect.m_Width, 17.0f);
    EXPECT_EQ(rect.m_Height, 17.0f);
    EXPECT_EQ(Graphics().GetQuadCount(), 9u);
    // The bottom-right corner, fourth piece drawn.
    const qoOverlayVertex* v = Graphics().GetWrittenVertices();
    // Each quad takes six vertices, so the fourth starts at 18. Its left edge is 100 + 17 - 8 -
    // 0.5 = 108.5, the half pixel being part of the written position.
    EXPECT_EQ(v[3 * 6 + 1].m_X, 100.0f + 17 - 8 - 0.5f);
    EXPECT_EQ(v[3 * 6 + 1].m_Y, 50.0f + 17 - 8 - 0.5f);
    EXPECT_EQ(v[3 * 6 + 0].m_Color, 0xFFFFFFFFu);
    Graphics().EndFrame();

    // One piece missing: reported, not valid, the corner size 20.
    Graphics().Clear();
    ASSERT_TRUE(Graphics().Load(Ini("short.ini", "[HINT_TEXTURE_0]\nSIZE = 0 0 8 8\n").c_str()));
    qoResizableObject partial(Graphics());
    EXPECT_FALSE(partial.IsValid());
    EXPECT_EQ(partial.GetCornerSize(), 20.0f);
    EXPECT_EQ(partial.GetPieceGraphic(0), 0u);
    // 0xFFFF marks a piece whose section was not found, while piece 0 is found although it names
    // no file.
    EXPECT_EQ(partial.GetPieceGraphic(1), 0xFFFFu);
}
