// Tests of the list box: its keys, the word wrap of InsertTextEx, the scrolled layout of its lines, selection,
// the wheel, the drawing of separators and cells, and refills that leave no widget behind.
#include "qoWidgetListBox.h"
#include "../qoOverlayDrawFixture.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qoControlTestSupport.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetCreators.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetListBoxLine.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::u16string CellText(const qoWidgetListBox& list, int32_t line, int32_t column = 0)
{
    const qoWidgetListBoxLine* record = list.GetLine(line);
    const qoWidget* cell = record != nullptr ? record->GetCell(column) : nullptr;
    return cell != nullptr ? std::u16string(cell->GetText().c_str()) : u"<none>";
}

class qoWidgetListBoxTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        m_Widgets->SetClock(&m_Clock);
    }
    qoWidgetListBox* Load(const std::string& keys, const char* size = "100 100 150 40")
    {
        m_Widgets->Init(1024, 768);
        const std::string text = std::string("[L]\nTYPE = LIST\nPARENT = ROOT\nSIZE = ") + size +
                                 "\nVISIBLE = 1\nENABLE = 1\nLB_VSCROLL_WIDTH = 16\nLB_LINE_HEIGHT = 10\n" + keys;
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(Ini("l.ini", text).c_str()));
        return dynamic_cast<qoWidgetListBox*>(m_Widgets->FindWidget("L"));
    }
    // Appends to the lines already there and fills column 0 alone. The digit is i % 10, so texts
    // repeat after ten lines.
    void Fill(qoWidgetListBox& list, int32_t lines)
    {
        for (int32_t i = 0; i < lines; ++i)
        {
            const std::u16string text = u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
            list.AddLine()->SetCellText(0, qkUniString(text.c_str()));
        }
    }
    // Lines are laid out and scrolling takes effect while the manager processes, so the tests run
    // a frame after a change before they check positions.
    void Frame()
    {
        m_Clock.m_Now += 20;
        m_Widgets->Process();
    }
    qoStepClock m_Clock;
};

} // namespace

TEST_F(qoWidgetListBoxTest, KeysAreReadCheckedAndWrittenBack)
{
    // Must exist before the load, as it collects the warnings which reading the keys produces.
    qoWarningCatch log;
    qoWidgetListBox* list = Load("LB_NB_COLUMNS = 3\nLB_COLUMN0_WIDTH = 40\nLB_COLUMN1_WIDTH = 50\n"
                                 "LB_COLUMN2_WIDTH = 44\nLB_HIGHLIGHT_LINE_COLOR = 1 2 3 4\n"
                                 "LB_SELECTED_SEPARATOR_COLOR = 10 20 30 255\nLB_FIRST_LINE_SEPARATOR = 1\n");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetColumnWidth(1), 50.0f);
    // No key names the highlight flag: giving LB_HIGHLIGHT_LINE_COLOR is what turns it on.
    EXPECT_EQ(list->GetListFlags(), qoWidgetListBox::List_HighlightLine | qoWidgetListBox::List_FirstLineSeparator);
    // Colours are written as red, green, blue, alpha but stored with alpha in the top byte, so 1 2
    // 3 4 becomes 0x04010203.
    EXPECT_EQ(list->GetListColor(qoWidgetListBox::Color_LineHighlight), 0x04010203u);
    EXPECT_EQ(list->GetListColor(qoWidgetListBox::Color_Separator), 0xFF0A141Eu);
    EXPECT_EQ(list->GetScrollBar()->GetWidth(), 16.0f);
    // The bar sits against the right edge of the list: 100 + 150 - 16 = 234.
    EXPECT_EQ(list->GetScrollBar()->GetX(), 234.0f);
    qoDefinitionLineWriter writer;
    list->SaveDefinition(writer);
    // This compares the start of the saved text, so the order of the keys counts too. Colours that
    // were not given are written as 0 0 0 0, and the column widths follow the column count.
    EXPECT_EQ(std::string(writer.GetText().c_str())
                  .rfind("LB_VSCROLL_WIDTH = 16\nLB_SELECTED_SEPARATOR_COLOR = 10 20 30 255\n"
                         "LB_SELECTED_LINE_COLOR = 0 0 0 0\nLB_HIGHLIGHT_LINE_COLOR = 1 2 3 4\n"
                         "LB_HIGHLIGHT_CELL_COLOR = 0 0 0 0\nLB_LINE_HEIGHT = 10\nLB_NB_COLUMNS = 3\n"
                         "LB_FIRST_LINE_SEPARATOR = 1\nLB_LINE_SEPARATOR = 0\nLB_COLUMN0_WIDTH = 40\n"
                         "LB_COLUMN1_WIDTH = 50\nLB_COLUMN2_WIDTH = 44\n",
                         0),
              0u)
        << writer.GetText().c_str();

    // Refused values keep what was there and are reported with the file, section and key.
    const struct
    {
        const char* m_Keys;
        const char* m_Key;
    } refused[] = {
        {"LB_LINE_HEIGHT = 0\n", "LB_LINE_HEIGHT"},      {"LB_LINE_HEIGHT = -1\n", "LB_LINE_HEIGHT"},
        {"LB_NB_COLUMNS = -1\n", "LB_NB_COLUMNS"},       {"LB_NB_COLUMNS = 65\n", "LB_NB_COLUMNS"},
        {"LB_NB_COLUMNS = NaN\n", "LB_NB_COLUMNS"},      {"LB_COLUMN0_WIDTH = -5\n", "LB_COLUMN0_WIDTH"},
        {"LB_VSCROLL_WIDTH = -1\n", "LB_VSCROLL_WIDTH"}, {"LB_LINE_HEIGHT = 1000000000000\n", "LB_LINE_HEIGHT"},
    };
    for (const auto& c : refused)
    {
        log.Lines().clear();
        // The later key of the same name wins in the file, so the refused one is given alone.
        m_Widgets->Init(1024, 768);
        // Load is not used here because its own line height and scroll bar width would hide the
        // starting values, which a refused key must leave untouched.
        const std::string text = std::string("[L]\nTYPE = LIST\nPARENT = ROOT\nSIZE = 100 100 150 40\n") + c.m_Keys;
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(Ini("r.ini", text).c_str()));
        auto* loaded = dynamic_cast<qoWidgetListBox*>(m_Widgets->FindWidget("L"));
        ASSERT_NE(loaded, nullptr) << c.m_Keys;
        // A height of -1 means that none has been set. The case that gives -1 in the file
        // therefore looks the same here, and only the warning below shows that it was refused.
        EXPECT_EQ(loaded->GetLineHeight(), -1.0f) << c.m_Keys;
        EXPECT_EQ(loaded->GetColumnCount(), 1) << c.m_Keys;
        EXPECT_EQ(loaded->GetScrollBarWidth(), 0) << c.m_Keys;
        // Stops the test unless there is exactly one warning, since the next line reads the first
        // one.
        ASSERT_EQ(log.Lines().size(), 1u) << c.m_Keys;
        EXPECT_NE(log.Lines()[0].find(std::string("[L] ") + c.m_Key), std::string::npos) << log.Lines()[0];
    }
    // A list that has no line height yet neither lays out nor draws its lines.
    auto* loaded = dynamic_cast<qoWidgetListBox*>(m_Widgets->FindWidget("L"));
    // This is the list of the last refused case, so its line height is still -1 although it now
    // gets three lines.
    Fill(*loaded, 3);
    Frame();
    loaded->Draw();
    EXPECT_EQ(loaded->GetVisibleLineCount(), 0);
}

TEST_F(qoWidgetListBoxTest, TextsBreakAtLineFeedsAndWrapWords)
{
    qoWidgetListBox* list = Load("");
    // A lone carriage return breaks a line just as a line feed does. Two line feeds in a row give
    // no empty line, but two pairs of carriage return and line feed do. An empty text gives no
    // line at all, not one empty line.
    const struct
    {
        const char16_t* m_Text;
        std::vector<std::u16string> m_Lines;
    } cases[] = {
        {u"a\r\n\r\nb", {u"a", u"", u"b"}}, {u"a\n\nb", {u"a", u"b"}}, {u"a\rb", {u"a", u"b"}}, {u"", {}},
        {u"one two", {u"one two"}},
    };
    for (const auto& c : cases)
    {
        // SetText replaces the lines of the case before, so the exact count below holds without a
        // reset.
        list->SetText(qkUniString(c.m_Text));
        ASSERT_EQ(list->GetNbLines(), static_cast<int32_t>(c.m_Lines.size()));
        for (size_t i = 0; i < c.m_Lines.size(); ++i)
            EXPECT_EQ(CellText(*list, static_cast<int32_t>(i)), c.m_Lines[i]);
    }
    EXPECT_TRUE(list->IsTextList());

    // Words measured with a font: a column just wide enough for the first two words.
    const std::filesystem::path fontPath = std::filesystem::path(VH_DATA_DIR) / "Fonte" / "Arial_Bold_14.fnt";
    const int32_t font = m_Widgets->GetFontBank().FindOrLoadFont(qkString(fontPath.string().c_str()), 256);
    // A negative index means that the font was not loaded, and the widths below could not be
    // measured.
    ASSERT_GE(font, 0);
    qgFontDx* face = m_Widgets->GetFontBank().GetFont(font);
    // Measures with the same font and the same size of 14 that InsertTextEx is given below; with
    // others the column widths would not match the wrapping.
    const auto width = [&](const char16_t* text) {
        uint32_t extent[2] = {0, 0};
        face->GetTextExtent(text, extent, 14, static_cast<uint32_t>(std::u16string(text).size()));
        return static_cast<float>(extent[0]);
    };
    // The column is exactly as wide as the two words and the space between them, so this also
    // checks that a line which just fills the column is not broken.
    const float two = width(u"one") + width(u" ") + width(u"two");
    // Drops the lines left by the table above so that the count below covers the new text alone.
    list->Reset();
    list->SetColumnWidth(0, two);
    list->InsertTextEx(qkUniString(u"one two three"), 0, font, 14, 0xFFFFFFFFu);
    ASSERT_EQ(list->GetNbLines(), 2);
    EXPECT_EQ(CellText(*list, 0), u"one two");
    EXPECT_EQ(CellText(*list, 1), u"three");
    // The second line was made by the wrapping, and its cell must carry the requested font as
    // well.
    EXPECT_EQ(list->GetLine(1)->GetCell(0)->GetTextureState(0)->GetFont(), font);
    // A word wider than the column stands alone on its line.
    list->Reset();
    list->SetColumnWidth(0, width(u"two") - 1.0f);
    list->InsertTextEx(qkUniString(u"three"), 0, font, 14, 0xFFFFFFFFu);
    ASSERT_EQ(list->GetNbLines(), 1);
    EXPECT_EQ(CellText(*list, 0), u"three");
    // A column outside the list adds nothing.
    list->InsertTextEx(qkUniString(u"x"), 4, font, 14, 0xFFFFFFFFu);
    EXPECT_EQ(list->GetNbLines(), 1);
}

TEST_F(qoWidgetListBoxTest, ScrollingPlacesTheLinesOfTheWindow)
{
    qoWidgetListBox* list = Load("", "100 100 150 40");
    ASSERT_NE(list, nullptr);
    Fill(*list, 10);
    Frame();
    EXPECT_EQ(list->GetVisibleLineCount(), 4);
    // The range counts the possible first lines: 10 lines with 4 shown can start at 0 to 6, which
    // is 7 positions. With 11 lines it becomes 8.
    EXPECT_EQ(list->GetScrollBar()->GetRange(), 7);
    EXPECT_EQ(list->GetLine(0)->GetContainer()->GetY(), 100.0f);
    EXPECT_EQ(list->GetLine(3)->GetContainer()->GetY(), 130.0f);
    // The lines end where the scroll bar begins: 150 - 16 = 134.
    EXPECT_EQ(list->GetLine(3)->GetContainer()->GetWidth(), 134.0f);
    EXPECT_EQ(list->GetLine(3)->GetCell(0)->GetWidth(), 134.0f);
    EXPECT_EQ(list->GetLine(3)->GetCell(0)->GetHeight(), 10.0f);
    // Three wheel notches towards the user scroll three lines on, then three away scroll back.
    m_Widgets->OnMouseMove(150, 110);
    Frame();
    // One notch is 120, so -360 is three notches and moves the first visible line from 0 to 3.
    m_Widgets->OnMouseWheel(-360);
    Frame();
    EXPECT_EQ(list->GetFirstVisibleLine(), 3);
    EXPECT_EQ(list->GetLine(3)->GetContainer()->GetY(), 100.0f);
    // Lines above the window are placed too, at 100 + (0 - 3) * 10 = 70, but only the four inside
    // are drawn.
    EXPECT_EQ(list->GetLine(0)->GetContainer()->GetY(), 70.0f);
    EXPECT_EQ(list->GetDrawnLineCount(), 4);
    // A click selects the line under the cursor; a right click clears it.
    m_Widgets->OnButtonDown(0);
    m_Widgets->OnButtonUp(0);
    EXPECT_EQ(list->GetSelectedLine(), 4);
    EXPECT_EQ(list->GetSelectedCell(), 0);
    m_Widgets->OnButtonDown(2);
    m_Widgets->OnButtonUp(2);
    EXPECT_EQ(list->GetSelectedLine(), -1);
    // A click on the scroll bar (its down arrow) scrolls one line on and selects nothing.
    m_Widgets->OnMouseMove(240, 125);
    // x 240 lies within the bar, which covers 234 to 250, and not over a line.
    Frame();
    m_Widgets->OnButtonDown(0);
    m_Widgets->OnButtonUp(0);
    Frame();
    EXPECT_EQ(list->GetSelectedLine(), -1);
    EXPECT_EQ(list->GetFirstVisibleLine(), 4);
    // The cursor is still over the scroll bar, and the wheel must scroll the list from there as
    // well: 4 - 3 = 1, then back to 4.
    m_Widgets->OnMouseWheel(360);
    Frame();
    EXPECT_EQ(list->GetFirstVisibleLine(), 1);
    m_Widgets->OnMouseWheel(-360);
    Frame();
    EXPECT_EQ(list->GetFirstVisibleLine(), 4);
    // A new line changes the range, which brings the view back to the first line.
    Fill(*list, 1);
    Frame();
    EXPECT_EQ(list->GetFirstVisibleLine(), 0);
    EXPECT_EQ(list->GetScrollBar()->GetRange(), 8);
    EXPECT_EQ(list->GetLine(10)->GetContainer()->GetY(), 200.0f);
    // Out of the list: null and refusal.
    EXPECT_EQ(list->GetLine(11), nullptr);
    EXPECT_EQ(list->GetLine(-1), nullptr);
    // Without LB_NB_COLUMNS the list has a single column, so cell 1 does not exist and its type
    // cannot be replaced either.
    EXPECT_EQ(list->GetLine(0)->GetCell(1), nullptr);
    EXPECT_FALSE(list->GetLine(0)->ReplaceCellType(1, qoWidget::Type_Button));
}

TEST_F(qoWidgetListBoxTest, ColumnsSelectCellsAndShownCellsAloneAreUpdated)
{
    qoWidgetListBox* list = Load("LB_NB_COLUMNS = 3\nLB_COLUMN0_WIDTH = 40\nLB_COLUMN1_WIDTH = 50\n"
                                 "LB_COLUMN2_WIDTH = 30\n");
    // The argument is measured from the left edge of the list. A column includes its left border
    // and not its right one: 0 to under 40, 40 to under 90, then the last, which also takes what
    // lies past its end at 120.
    EXPECT_EQ(list->ColumnAt(-1.0f), -1);
    EXPECT_EQ(list->ColumnAt(0.0f), 0);
    EXPECT_EQ(list->ColumnAt(39.0f), 0);
    EXPECT_EQ(list->ColumnAt(40.0f), 1);
    EXPECT_EQ(list->ColumnAt(95.0f), 2);
    EXPECT_EQ(list->ColumnAt(130.0f), 2);
    Fill(*list, 6);
    Frame();
    // Cells start after the widths of the columns before them: 100 + 40 = 140 and 100 + 40 + 50 =
    // 190.
    EXPECT_EQ(list->GetLine(2)->GetCell(1)->GetX(), 140.0f);
    EXPECT_EQ(list->GetLine(2)->GetCell(2)->GetX(), 190.0f);
    m_Widgets->OnMouseMove(195, 125);
    Frame();
    m_Widgets->OnButtonDown(0);
    m_Widgets->OnButtonUp(0);
    EXPECT_EQ(list->GetSelectedLine(), 2);
    EXPECT_EQ(list->GetSelectedCell(), 2);
    // A text list selects nothing.
    list->InsertText(qkUniString(u"text"));
    list->SetSelectedLine(-1);
    m_Widgets->OnButtonDown(0);
    m_Widgets->OnButtonUp(0);
    EXPECT_EQ(list->GetSelectedLine(), -1);
}

TEST_F(qoWidgetListBoxTest, DrawsSeparatorsUnderTheShownLines)
{
    // LB_FIRST_LINE_SEPARATOR turns separators on even with the value 0, which draws them under
    // the lines, while 1 keeps just the one under the first line. With two columns, two more lines
    // are drawn.
    const struct
    {
        const char* m_Keys;
        uint32_t m_Lines;
    } cases[] = {
        // Four shown lines, the separator under the last one on the bottom edge is left out.
        {"LB_LINE_SEPARATOR = 1\n", 3},
        {"LB_FIRST_LINE_SEPARATOR = 0\n", 3},
        {"LB_FIRST_LINE_SEPARATOR = 1\n", 1},
        {"LB_LINE_SEPARATOR = 1\nLB_NB_COLUMNS = 2\nLB_COLUMN0_WIDTH = 60\nLB_COLUMN1_WIDTH = 60\n", 3 + 2},
        {"", 0},
    };
    for (const auto& c : cases)
    {
        qoWidgetListBox* list = Load(c.m_Keys);
        Fill(*list, 6);
        Frame();
        // The cursor is read before and after Draw and the difference compared, so earlier drawing
        // does not count. It moves on by two for a line, hence the factor of 2.
        const uint32_t before = m_Engine->GetQuadRenderer().GetLineCursor();
        list->Draw();
        EXPECT_EQ(m_Engine->GetQuadRenderer().GetLineCursor() - before, 2 * c.m_Lines) << c.m_Keys;
    }
}

TEST_F(qoWidgetListBoxTest, RefilledListsLeaveNoWidgetBehind)
{
    qoWidgetListBox* list = Load("LB_NB_COLUMNS = 2\n");
    list->SetText(qkUniString(u"a\nb"));
    Frame();
    // The count is taken after a first fill and a frame, the same state in which the loop leaves
    // the list, so that the two numbers can be compared. A single widget kept per refill would
    // raise the final count by 10000.
    const size_t widgets = m_Widgets->GetWidgetCount();
    for (int32_t refill = 0; refill < 10000; ++refill)
    {
        list->SetText(qkUniString(u"a\nb"));
        Frame();
    }
    EXPECT_EQ(m_Widgets->GetWidgetCount(), widgets);
    // The refills replace the two lines and do not add to them.
    EXPECT_EQ(list->GetNbLines(), 2);
}
