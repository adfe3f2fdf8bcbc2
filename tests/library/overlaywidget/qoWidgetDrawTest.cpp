// Tests of the widget drawing: the depths of background, picture, border and text, the text's place and stroke,
// rotations, hidden subtrees, the debug frame, the manager's hint and the texts stored under their keys.
#include "lcDataHandlerL.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qkMem.h"
#include "qoInterpolationManager.h"
#include "qoInterpolationRotation.h"
#include "qoOverlayDrawFixture.h"
#include "qoResizableObject.h"
#include "qoWidget.h"
#include "qoWidgetFontBank.h"
#include "vhFontFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

class qoWidgetDrawTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(PathOf("two.fnt")));
        ASSERT_EQ(m_Widgets->GetFontBank().FindOrLoadFont(qkString(PathOf("two.fnt").c_str()), 256), 0);
        const std::string picture = Picture("green.tga", 16, 16, 0xFF00FF00u);
        ASSERT_TRUE(Graphics().Load(Ini("g.ini", "[PIC]\nFILENAME = " + picture + "\nSIZE = 0 0 16 16\n").c_str()));
    }
    // A widget under the parent (the root when null) at the place and size.
    qoWidget* Add(float x, float y, float width, float height, qoWidget* parent = nullptr)
    {
        qoWidget* widget = qkNEW(29, qoWidget);
        m_Widgets->AddWidget(widget, parent);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(width, height);
        widget->SetVisibleAndEnable(true);
        return widget;
    }
    void Render()
    {
        m_Engine->ClearDrawList();
        m_Widgets->Render();
    }
};

} // namespace

TEST_F(qoWidgetDrawTest, BackgroundPictureBorderAndTextLieAtTheirDepths)
{
    qoWidget* widget = Add(10, 20, 100, 40);
    widget->SetColor(10, 20, 30, 255);
    widget->SetBorderColor(200, 0, 0, 255);
    widget->SetTexture("pic", 0);
    widget->SetText(qkUniString(u"AB"));
    widget->SetFont(0);
    const float z = widget->GetZPriority();
    Render();
    const std::vector<qgDrawRecord> rects = Draws(qgDrawRecord::Kind_RectFilledOutlined);
    ASSERT_EQ(rects.size(), 2u);
    // The background inside the border, both corners inclusive; the border around the whole rectangle.
    EXPECT_FLOAT_EQ(rects[0].m_Depth, z);
    EXPECT_EQ(rects[0].m_X, 11.0f);
    EXPECT_EQ(rects[0].m_Width, 99.0f);
    EXPECT_EQ(rects[0].m_Colour, 0xFF0A141Eu);
    EXPECT_FLOAT_EQ(rects[1].m_Depth, z - 0.0002f);
    EXPECT_EQ(rects[1].m_X, 10.0f);
    EXPECT_EQ(rects[1].m_Width, 101.0f);
    EXPECT_EQ(rects[1].m_SecondColour, 0xFFC80000u);
    EXPECT_EQ(rects[1].m_Colour, 0x00C80000u);
    const std::vector<qgDrawRecord> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_FLOAT_EQ(batches[0].m_Points[0].z, z - 0.0001f);
    const std::vector<qgDrawRecord> texts = Draws(qgDrawRecord::Kind_Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].m_Depth, z - 0.0003f);
    EXPECT_STREQ(texts[0].m_Text.c_str(), "AB");
}

TEST_F(qoWidgetDrawTest, AWidgetWithoutPictureColoursOrTextDrawsOnlyItsChildren)
{
    qoWidget* parent = Add(0, 0, 200, 200);
    qoWidget* child = Add(10, 10, 16, 16, parent);
    child->SetTexture("pic", 0);
    Render();
    EXPECT_TRUE(Draws(qgDrawRecord::Kind_RectFilledOutlined).empty());
    EXPECT_TRUE(Draws(qgDrawRecord::Kind_Text).empty());
    ASSERT_EQ(Batches().size(), 1u);
    EXPECT_EQ(Batches()[0].m_Count, 2u);
    // A hidden parent hides its whole subtree, visible children too; a disabled child is drawn.
    parent->SetVisible(false);
    Render();
    EXPECT_TRUE(Batches().empty());
    parent->SetVisible(true);
    child->SetEnable(false);
    Render();
    EXPECT_EQ(Batches().size(), 1u);
}

TEST_F(qoWidgetDrawTest, TextPlacementFollowsTheJustificationBits)
{
    // "AB" measures 14 x 8 in the test font.
    struct Case
    {
        uint32_t m_Bits;
        float m_Width;
        float m_X, m_Y;
    };
    const Case cases[] = {
        {0, 100, 10, 20},            // left and top
        {3, 100, 10 + 50 - 7, 20},   // centred across
        {2, 100, 10 + 100 - 14, 20}, // ends at the right edge
        {2, 10, 10 + 10 - 14, 20},   // wider than the widget: starts left of it
        {12, 100, 10, 20 + 20 - 4},  // centred down by half the line height
        {8, 100, 10, 20 + 40 - 8},   // at the bottom
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Bits);
        m_Widgets->Clear();
        m_Widgets->Init(1024, 768);
        qoWidget* widget = Add(10, 20, c.m_Width, 40);
        widget->SetText(qkUniString(u"AB"));
        widget->SetFont(0);
        widget->SetJustification(c.m_Bits);
        Render();
        const std::vector<qgDrawRecord> texts = Draws(qgDrawRecord::Kind_Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].m_X, c.m_X);
        EXPECT_EQ(texts[0].m_Y, c.m_Y);
    }
}

TEST_F(qoWidgetDrawTest, AChildWritesInItsParentsFontHeightAndJustification)
{
    qoWidget* panel = Add(0, 0, 200, 200);
    // Made before the panel has a font: it keeps none and draws no text.
    qoWidget* early = Add(10, 100, 100, 40, panel);
    panel->SetFont(0);
    panel->SetTextHeight(8);
    panel->SetJustification(3);
    qoWidget* label = Add(10, 20, 100, 40, panel);
    EXPECT_EQ(label->GetTextureState(0)->GetFont(), 0u);
    EXPECT_EQ(label->GetTextureState(0)->GetTextHeight(), 8u);
    EXPECT_EQ(label->GetTextureState(0)->GetJustification(), 3u);
    EXPECT_FALSE(early->GetTextureState(0)->HasFont());
    // Under the root, which has no font, a widget has none either.
    EXPECT_FALSE(Add(0, 0, 10, 10)->GetTextureState(0)->HasFont());
    label->SetText(qkUniString(u"AB"));
    early->SetText(qkUniString(u"AB"));
    Render();
    const std::vector<qgDrawRecord> texts = Draws(qgDrawRecord::Kind_Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].m_X, 10 + 50 - 7);
    EXPECT_EQ(texts[0].m_Y, 20);
}

TEST_F(qoWidgetDrawTest, AStrokedTextIsQueuedFourTimesInBlackFirst)
{
    qoWidget* widget = Add(10, 20, 100, 40);
    widget->SetText(qkUniString(u"A"));
    widget->SetFont(0);
    widget->SetTextColor(255, 255, 0, 200);
    widget->GetTextureState(0)->SetStroke(true);
    widget->GetTextureState(0)->SetTextOffset(3, -2);
    Render();
    const std::vector<qgDrawRecord> texts = Draws(qgDrawRecord::Kind_Text);
    ASSERT_EQ(texts.size(), 5u);
    const float places[5][2] = {{12, 17}, {14, 17}, {12, 19}, {14, 19}, {13, 18}};
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].m_X, places[i][0]);
        EXPECT_EQ(texts[i].m_Y, places[i][1]);
        EXPECT_EQ(texts[i].m_Colour, i < 4 ? 0xC8000000u : 0xC8FFFF00u);
    }
}

TEST_F(qoWidgetDrawTest, AParentsRotationTurnsThePicturesBelowItButNotTheirTexts)
{
    qoWidget* parent = Add(0, 0, 200, 200);
    qoWidget* child = Add(100, 100, 16, 16, parent);
    child->SetTexture("pic", 0);
    child->SetText(qkUniString(u"A"));
    child->SetFont(0);
    auto* turn = qkNEW(29, qoInterpolationRotation, parent, 1.0f, 0, 100.0f, 100.0f, float(M_PI / 2), float(M_PI / 2));
    turn->SetDeleteWhenDone(true);
    m_Widgets->GetInterpolationManager().Add(turn);
    Render();
    const std::vector<qgDrawRecord> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // The top-right corner (115.5, 99.5) turns a quarter about (100, 100) to (100.5, 115.5).
    const P3f topRight = batches[0].m_Points[2];
    EXPECT_NEAR(topRight.x, 100.5f, 1e-4);
    EXPECT_NEAR(topRight.y, 115.5f, 1e-4);
    const std::vector<qgDrawRecord> texts = Draws(qgDrawRecord::Kind_Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].m_X, 100.0f);
    EXPECT_EQ(texts[0].m_Y, 100.0f);
    // The child's own rotation wins over its parent's.
    qoRotation found;
    ASSERT_TRUE(child->FindRotation(found));
    EXPECT_EQ(found.m_CentreX, 100.0f);
}

// What a widget draws at once (a fill) lands in the tree's order against the batched pictures and texts: over its
// parent's picture and text, under its own child's picture and a later sibling's, whether the pictures share one
// texture (one page: a single batch would otherwise be drawn after the fill) or not.
TEST_F(qoWidgetDrawTest, FillsDrawnAtOnceLandInTheTreesOrderAmongThePictures)
{
    const std::string other = Picture("red.tga", 16, 16, 0xFFFF0000u);
    ASSERT_TRUE(Graphics().Load(Ini("g2.ini", "[PIC2]\nFILENAME = " + other + "\nSIZE = 0 0 16 16\n").c_str()));
    const struct
    {
        const char* m_ChildPicture;
        const char* m_Order; // B an overlay batch, T a text, F a fill
        uint32_t m_LastBatchQuads;
    } cases[] = {
        {"pic", "BTFB", 2},   // the child's and the sibling's pictures in one batch after the fill
        {"pic2", "BTFBB", 1}, // two textures: one batch each, both after the fill
    };
    std::vector<qoWidget*> earlier;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_ChildPicture);
        for (qoWidget* widget : earlier)
            widget->SetVisible(false);
        qoWidget* parent = Add(0, 0, 100, 100);
        parent->SetTexture("pic", 0);
        parent->SetText(qkUniString(u"A"));
        parent->SetFont(0);
        qoWidget* filled = Add(10, 10, 50, 50, parent);
        filled->SetColor(0, 0, 255, 255);
        Add(20, 20, 16, 16, filled)->SetTexture(qkString(c.m_ChildPicture), 0);
        qoWidget* sibling = Add(120, 0, 16, 16);
        sibling->SetTexture("pic", 0);
        earlier = {parent, sibling};
        Render();
        std::string order;
        uint32_t lastQuads = 0;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            if (record.m_Kind == qgDrawRecord::Kind_Buffer && record.m_Text.IsEqual("overlay"))
                order += 'B', lastQuads = record.m_Count / 2;
            else if (record.m_Kind == qgDrawRecord::Kind_Text)
                order += 'T';
            else if (record.m_Kind == qgDrawRecord::Kind_RectFilledOutlined && record.m_Filled)
                order += 'F';
        EXPECT_EQ(order, c.m_Order);
        EXPECT_EQ(lastQuads, c.m_LastBatchQuads);
        // The quad renderer is let go of once the frame ends: a fill drawn after it draws nothing first.
        EXPECT_EQ(m_Engine->GetQuadRenderer().GetPendingDraw(), nullptr);
    }
}

TEST_F(qoWidgetDrawTest, TheDebugFrameOutlinesOnlyWidgetsWithoutABorder)
{
    qoWidget* plain = Add(0, 0, 50, 50);
    qoWidget* bordered = Add(100, 0, 50, 50);
    bordered->SetBorderColor(0, 0, 255, 255);
    m_Widgets->SetDebugFrame(true);
    Render();
    const std::vector<qgDrawRecord> rects = Draws(qgDrawRecord::Kind_RectFilledOutlined);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].m_X, plain->GetX());
    EXPECT_EQ(rects[0].m_SecondColour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(rects[0].m_Depth, plain->GetZPriority() - 0.0003f);
    EXPECT_EQ(rects[1].m_SecondColour, 0xFF0000FFu);
    m_Widgets->SetDebugFrame(false);
}

TEST_F(qoWidgetDrawTest, TheHoveredWidgetsHintIsDrawnInItsFrameAboveEverything)
{
    std::string ini;
    const std::string pieces = Picture("hint.tga", 24, 24);
    for (int i = 0; i < 9; ++i)
        ini += "[HINT_TEXTURE_" + std::to_string(i) + "]\nFILENAME = " + pieces +
               "\nSIZE = " + std::to_string(8 * (i % 3)) + " " + std::to_string(8 * (i / 3)) + " 8 8\n";
    ASSERT_TRUE(m_Widgets->LoadGraphicFile(qkString(Ini("hint.ini", ini).c_str())));
    m_Widgets->MakeHintFrame();
    ASSERT_TRUE(m_Widgets->GetHintFrame()->IsValid());
    qoWidget* widget = Add(100, 100, 50, 50);
    widget->SetHint(qkUniString(u"AB"));
    m_Widgets->OnMouseMove(110, 110);
    m_Widgets->Process();
    ASSERT_EQ(m_Widgets->GetHoveredWidget(), widget);
    Render();
    const qoWidgetManager::Box& box = m_Widgets->GetLastHintBox();
    EXPECT_EQ(box.m_X, 110.0f);
    EXPECT_EQ(box.m_Y, 132.0f);
    EXPECT_EQ(box.m_Width, 24.0f);
    const std::vector<qgDrawRecord> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].m_Count, 18u); // nine pieces
    EXPECT_FLOAT_EQ(batches[0].m_Points[0].z, 0.0001f);
    const std::vector<qgDrawRecord> texts = Draws(qgDrawRecord::Kind_Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].m_X, 115.0f);
    EXPECT_EQ(texts[0].m_Y, 137.0f);
    EXPECT_EQ(texts[0].m_Colour >> 24, 0xFFu);
}

TEST_F(qoWidgetDrawTest, StoredTextsGoIntoTheFileThatHoldsTheirKey)
{
    const std::string path = PathOf("texts_uk.loc");
    {
        std::ofstream file(path, std::ios::binary);
        file << "\xFF\xFE";
        const std::u16string text = u"#FILE_VERSION 3\r\n#FIELD_ID TITLE\r\nOld\r\n";
        for (char16_t c : text)
            file << char(c & 0xFF) << char(c >> 8);
    }
    ASSERT_TRUE(m_Widgets->GetTextTable().LoadFile(path.c_str()));
    qoWidget* title = Add(0, 0, 10, 10);
    title->SetName("TITLE");
    title->StoreText(qkUniString(u"New"));
    EXPECT_STREQ(title->GetTextKey().c_str(), "TITLE");
    EXPECT_TRUE(m_Widgets->GetTextTable().GetText("TITLE") == qkUniString(u"New"));
    qoWidget* other = Add(0, 0, 10, 10);
    other->SetName("OTHER");
    other->StoreHint(qkUniString(u"Hint"));
    EXPECT_STREQ(other->GetHintKey().c_str(), "OTHER_HINT");
    EXPECT_TRUE(other->GetHint() == qkUniString(u"Hint"));
    EXPECT_TRUE(m_Widgets->GetTextTable().GetText("OTHER_HINT").IsEmpty());
}
