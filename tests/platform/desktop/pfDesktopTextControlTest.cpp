// The text control headless: lines, selection, typing and the modified flag, colours, markers and finding.
#include "pfDesktopTextControl.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"

#include <gtest/gtest.h>

namespace {

// Runs the text control on one short script of four lines, each ended by a newline, and checks
// offsets, edits, colours, markers and searching against it. Many expected numbers are offsets
// into that text, so changing it in SetUp means working them out again. Type and Paste stand for a
// person's edits, SetText and ReplaceSelection for the owner's, and the two differ in the modified
// flag and the change handler.
class pfDesktopTextControlTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        m_Text = new pfDesktopTextControl(&m_Frame, 5);
        m_Text->SetText("void Init()\n{\n  s32 x = -5;\n}\n");
    }
    // As a member, the frame is made before SetUp starts the desktop and destroyed after TearDown
    // has shut it down. It also holds the text control, which is never deleted here.
    pfDesktopFrame m_Frame;
    pfDesktopTextControl* m_Text = nullptr;
};

TEST_F(pfDesktopTextControlTest, LinesAndOffsetsAgree)
{
    // Four newlines give five lines; the last is empty. The lines start at 0, 12, 14, 28 and 30,
    // newlines counted.
    EXPECT_EQ(m_Text->GetLineCount(), 5u);
    EXPECT_EQ(m_Text->LineIndex(0), 0);
    EXPECT_EQ(m_Text->LineIndex(2), 14);
    EXPECT_EQ(m_Text->LineIndex(4), 30);
    EXPECT_EQ(m_Text->LineIndex(5), -1);
    EXPECT_EQ(m_Text->LineFromChar(14), 2u);
    // The two lookups differ outside the text: an offset past the end gives the last line, while a
    // line that does not exist gives -1.
    EXPECT_EQ(m_Text->LineFromChar(999), 4u);
    EXPECT_EQ(m_Text->GetLine(2), "  s32 x = -5;\n");
    EXPECT_EQ(m_Text->GetLine(4), "");
}

TEST_F(pfDesktopTextControlTest, TypingSetsModifiedAndTheOwnersChangesDoNot)
{
    int changes = 0;
    m_Text->SetChangeHandler([&](pfDesktopTextControl&) { ++changes; });
    // The end is not part of the selection: 5 to 9 covers the four letters of "Init".
    m_Text->SetSelection(5, 9);
    EXPECT_EQ(m_Text->GetSelectedText(), "Init");
    m_Text->ReplaceSelection("Done");
    EXPECT_FALSE(m_Text->IsModified());
    EXPECT_EQ(changes, 0);
    m_Text->SetSelection(0, 0);
    m_Text->Type("static ");
    EXPECT_TRUE(m_Text->IsModified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m_Text->GetLine(0), "static void Done()\n");
    EXPECT_EQ(m_Text->GetCaret(), 7u);
    m_Text->SetSelection(7, 11);
    m_Text->Copy();
    m_Text->SetSelection(0, 0);
    m_Text->Paste();
    EXPECT_EQ(m_Text->GetLine(0), "voidstatic void Done()\n");
    // Pasting counts as a person's edit, so the handler is called a second time.
    EXPECT_EQ(changes, 2);
    m_Text->SetText("x");
    EXPECT_TRUE(m_Text->IsModified()); // the owner clears it when it loads a file
}

TEST_F(pfDesktopTextControlTest, ColoursFollowTheTextAndEditsMoveThem)
{
    const uint32_t blue = pfDesktopRGB(0, 0, 255);
    m_Text->SetColour(0, 4, blue);
    EXPECT_EQ(m_Text->GetColour(3), blue);
    EXPECT_EQ(m_Text->GetColour(4), 0u);
    m_Text->SetSelection(0, 0);
    m_Text->Type("  ");
    // Text typed in front of a coloured run does not take its colour; the run moves from offset 0
    // to offset 2.
    EXPECT_EQ(m_Text->GetColour(0), 0u);
    EXPECT_EQ(m_Text->GetColour(2), blue);
    m_Text->SetColour(500, 3, blue); // outside the text: nothing
    m_Text->SetText("abc");
    EXPECT_EQ(m_Text->GetColour(0), 0u);
}

TEST_F(pfDesktopTextControlTest, MarkersStayOnTheirLinesAcrossEdits)
{
    ASSERT_TRUE(m_Text->DefineMarker(0, pfDesktopTextControl::MarkerShape::Circle, pfDesktopRGB(120, 0, 0),
                                     pfDesktopRGB(120, 0, 0)));
    EXPECT_FALSE(m_Text->DefineMarker(32, pfDesktopTextControl::MarkerShape::Circle, 0, 0));
    ASSERT_TRUE(m_Text->AddMarker(2, 0));
    EXPECT_FALSE(m_Text->AddMarker(9, 0));
    m_Text->SetSelection(0, 0);
    m_Text->Type("// top\n");
    EXPECT_FALSE(m_Text->HasMarker(2, 0));
    EXPECT_TRUE(m_Text->HasMarker(3, 0));
    EXPECT_TRUE(m_Text->DeleteMarker(3, 0));
    EXPECT_FALSE(m_Text->DeleteMarker(3, 0));
    m_Text->AddMarker(1, 0);
    m_Text->AddMarker(2, 0);
    m_Text->DeleteAllMarkers(0);
    EXPECT_TRUE(m_Text->GetMarkers().empty());
}

TEST_F(pfDesktopTextControlTest, FindBackwardMatchesWholeWordsBeforeTheOffset)
{
    m_Text->SetText("s32 Add(s32 a)\n{\n  return Addition(a);\n}\n");
    const size_t end = m_Text->GetLength();
    // The match at 4 counts as a whole word although a letter follows it, as the text sought ends
    // in a bracket. Plain "Add" finds "Addition" at 26 first, and only the whole word form goes on
    // back to 4.
    EXPECT_EQ(m_Text->FindBackward("Add(", end, true), 4);
    EXPECT_EQ(m_Text->FindBackward("Add", end, false), 26);
    EXPECT_EQ(m_Text->FindBackward("Add", end, true), 4);
    // A match must begin before the given offset, so the one at 4 is not found from 4.
    EXPECT_EQ(m_Text->FindBackward("Add", 4, true), -1);
    EXPECT_EQ(m_Text->FindBackward("", end, true), -1);
}

TEST_F(pfDesktopTextControlTest, VisibleLinesFollowTheHeight)
{
    // The height is 325: twenty lines of 16 and a rest of 5, which does not count as a line.
    m_Text->Move(0, 0, 300, 16 * 20 + 5);
    EXPECT_EQ(m_Text->GetVisibleLineCount(), 20u);
    m_Text->SetFirstVisibleLine(3);
    EXPECT_EQ(m_Text->GetFirstVisibleLine(), 3u);
    // The first visible line is held to the last line, 4 of 0 to 4, even though the control could
    // show all five at once.
    m_Text->SetFirstVisibleLine(99);
    EXPECT_EQ(m_Text->GetFirstVisibleLine(), 4u);
}

} // namespace
