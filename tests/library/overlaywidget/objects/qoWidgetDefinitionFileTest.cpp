// Tests of the widget definition files: the type names, the factory, the section walk with its includes and
// failures, EQUIVALENT, the z sort, the common keys read and written back.
#include "lcDataHandlerL.h"
#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetType.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// Writes definition files into a temporary folder and loads them into one manager. Loads add to
// what the manager already holds, so a test can build on its earlier files or call Init to start
// again.
class qoWidgetDefinitionFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The creators have to be registered before the first widget is made by type, from a file
        // or by code.
        qoRegisterWidgetCreators();
        ASSERT_TRUE(m_Temp.Make("qoWidgetDefinitionFile"));
    }

    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = (m_Temp.Path() / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the caller loads it. Writing to a name again replaces the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool Load(const std::string& text, const char* name = "screen.ini")
    {
        // The string returned by Write lives until the end of the full expression, so its c_str()
        // stays valid during the load.
        return m_Manager.LoadDefinitionFile(Write(name, text).c_str());
    }
    qoWidget* Find(const char* name) const { return m_Manager.FindWidget(name); }

    // Declared before the manager and so destroyed after it; the folder outlives the widgets read
    // from it.
    vhTempFolder m_Temp;
    qoWidgetManager m_Manager;
};

} // namespace

TEST(qoWidgetType, NamesReadAndWritten)
{
    // Names are matched whole and without regard to case: "button" gives 1, "BUTTONS" gives 65535,
    // the value for an unknown name.
    const struct
    {
        const char* m_Name;
        uint32_t m_Type;
    } read[] = {{"WIDGET", 0},  {"button", 1},     {"Edit", 2},         {"PROGRESS", 3}, {"GROUP", 4},
                {"HSCROLL", 5}, {"VSCROLL", 6},    {"LIST", 7},         {"COMBO", 8},    {"CURVE", 9},
                {"RENDER", 10}, {"ANIMATION", 11}, {"GRAPHIC", 65535u}, {"", 65535u},    {"BUTTONS", 65535u}};
    for (const auto& entry : read)
        EXPECT_EQ(qoWidgetTypeFromName(entry.m_Name), entry.m_Type) << entry.m_Name;
    // Type 9 is read from the word CURVE but written as GRAPHIC, and GRAPHIC is not accepted when
    // read. Numbers outside 0 to 11 give "Unknown" instead of null.
    EXPECT_STREQ(qoWidgetTypeName(9), "GRAPHIC");
    EXPECT_STREQ(qoWidgetTypeName(1), "BUTTON");
    EXPECT_STREQ(qoWidgetTypeName(12), "Unknown");
    EXPECT_STREQ(qoWidgetTypeName(-1), "Unknown");
}

TEST(qoWidgetType, CellAddresses)
{
    const struct
    {
        const char* m_Text;
        bool m_Good;
        int32_t m_Line, m_Cell;
    } cases[] = {{"L0i0", true, 0, 0},    {"L12i3", true, 12, 3}, {"l1I20", true, 1, 20},
                 {"L123i0", false, 0, 0}, {"Li0", false, 0, 0},   {"L1i", false, 0, 0},
                 {"L1i2x", false, 0, 0},  {"L1x2", false, 0, 0},  {"L1i99999999999", false, 0, 0},
                 {"", false, 0, 0}};
    for (const auto& c : cases)
    {
        int32_t line = -1, cell = -1;
        EXPECT_EQ(qoParseCellAddress(c.m_Text, line, cell), c.m_Good) << c.m_Text;
        // The two outputs are compared only after a successful parse; nothing is expected of them
        // after a failure.
        if (c.m_Good)
        {
            EXPECT_EQ(line, c.m_Line) << c.m_Text;
            EXPECT_EQ(cell, c.m_Cell) << c.m_Text;
        }
    }
}

TEST(qoWidgetType, JustificationWords)
{
    // LEFT is 1, RIGHT 2, UP 4 and DOWN 8; X stands for 3 and Y for 12. Words may be separated by
    // spaces or bars and their bits are joined, so "RIGHT | Y" is 2 + 12 = 14. An unknown word
    // alone gives 0.
    const struct
    {
        const char* m_Text;
        uint32_t m_Bits;
    } cases[] = {{"X UP", 7}, {"center", 15}, {"LEFT|DOWN", 9}, {"RIGHT | Y", 14}, {"", 0}, {"MIDDLE", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(qoParseJustification(c.m_Text), c.m_Bits) << c.m_Text;
    // Writing spells out the single sides and does not use the short words: 15 comes back as four
    // names, not as CENTER.
    EXPECT_STREQ(qoJustificationText(9).c_str(), "LEFT | DOWN");
    EXPECT_STREQ(qoJustificationText(15).c_str(), "LEFT | RIGHT | UP | DOWN");
}

TEST_F(qoWidgetDefinitionFileTest, FactoryMakesTheInstalledClassesAtFrameZero)
{
    qoWidget* button = m_Manager.CreateWidget(qoWidget::Type_Button, m_Manager.GetRoot());
    ASSERT_NE(button, nullptr);
    EXPECT_NE(dynamic_cast<qoWidgetButton*>(button), nullptr);
    EXPECT_EQ(button->GetParent(), m_Manager.GetRoot());
    // A new button already has its four texture states, each on frame 0, before any definition is
    // read.
    for (int32_t state = 0; state < 4; ++state)
    {
        ASSERT_NE(button->GetTextureState(state), nullptr);
        EXPECT_EQ(button->GetTextureState(state)->GetFrame(), 0u);
    }
    // The types run from 0 to 11; a number on either side of that range gives null and not a plain
    // widget.
    EXPECT_EQ(m_Manager.CreateWidget(12, nullptr), nullptr);
    EXPECT_EQ(m_Manager.CreateWidget(-1, nullptr), nullptr);
    // A list box made by code has a scroll bar 100 wide; one read from a file starts at 0.
    auto* list = dynamic_cast<qoWidgetListBox*>(m_Manager.CreateWidget(qoWidget::Type_List, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetScrollBarWidth(), 100);
    ASSERT_TRUE(Load("[LB]\nTYPE = LIST\nPARENT = ROOT\n"));
    EXPECT_EQ(dynamic_cast<qoWidgetListBox*>(Find("LB"))->GetScrollBarWidth(), 0);
}

TEST_F(qoWidgetDefinitionFileTest, SectionsInFileOrderThenIncludes)
{
    // The include is read after the sections of the file that names it, so its sections may use
    // PANEL and INNER as parents. It is named without a folder and found beside the including
    // file, since the test does not change the working folder.
    Write("more.ini", "[LATE]\nTYPE = WIDGET\nPARENT = PANEL\n[FROM_INCLUDE]\nTYPE = WIDGET\nPARENT = INNER\n");
    EXPECT_TRUE(Load("[PANEL]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 10 20 300 200\nVISIBLE = 1\nENABLE = 1\n"
                     "[OK_BUTTON]\nTYPE = button\nPARENT = PANEL\nSIZE = 10 10 80 24\n"
                     "[INNER]\nTYPE = WIDGET\nPARENT = PANEL\n"
                     "[#INCLUDE]\nFILE0 = more.ini\n"));
    qoWidget* panel = Find("PANEL");
    qoWidget* button = Find("OK_BUTTON");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetType(), qoWidget::Type_Button);
    EXPECT_EQ(button->GetParent(), panel);
    // Widget names are looked up with regard to case, unlike the TYPE words.
    EXPECT_EQ(Find("ok_button"), nullptr);
    // SIZE is relative to the parent, while GetX and GetY give the screen position: 10 + 10 = 20
    // and 20 + 10 = 30.
    EXPECT_FLOAT_EQ(button->GetX(), 20.0f);
    EXPECT_FLOAT_EQ(button->GetY(), 30.0f);
    EXPECT_FLOAT_EQ(button->GetWidth(), 80.0f);
    EXPECT_TRUE(panel->HasFlag(qoWidget::Flag_Visible));
    EXPECT_TRUE(panel->IsEnabled());
    EXPECT_FALSE(button->HasFlag(qoWidget::Flag_Visible)); // no VISIBLE: hidden, no ENABLE: disabled
    EXPECT_FALSE(button->IsEnabled());
    ASSERT_NE(Find("LATE"), nullptr);
    EXPECT_EQ(Find("FROM_INCLUDE")->GetParent(), Find("INNER"));
    // A widget read from the same file as its parent keeps no definition file of its own.
    EXPECT_EQ(button->GetDefinitionFile(), panel->GetDefinitionFile());
    EXPECT_FALSE(panel->GetDefinitionFile().IsEmpty());
}

TEST_F(qoWidgetDefinitionFileTest, FailingSectionsSkipTheRestOfTheirFileAndAreReported)
{
    // A failing section ends the walk through its own file, but widgets made before it stay. The
    // includes are still read after a failure: in the second case A fails, B is skipped, and INC
    // is made all the same. A failure inside an include makes the whole load return false.
    const struct
    {
        const char* m_Case;
        std::string m_File;
        std::string m_Include;
        const char* m_Made;
        const char* m_Skipped;
    } cases[] = {
        {"a parent defined later",
         "[A]\nPARENT = ROOT\nTYPE = WIDGET\n[B]\nPARENT = C\nTYPE = WIDGET\n[C]\nPARENT = "
         "ROOT\nTYPE = WIDGET\n",
         "", "A", "C"},
        {"a parent only the include defines",
         "[A]\nPARENT = INC\nTYPE = WIDGET\n[B]\nPARENT = ROOT\nTYPE = WIDGET\n[#INCLUDE]\nFILE0 = inc.ini\n",
         "[INC]\nPARENT = ROOT\nTYPE = WIDGET\n", "INC", "B"},
        {"an unknown TYPE", "[A]\nPARENT = ROOT\nTYPE = WIDGETS\n[B]\nPARENT = ROOT\nTYPE = WIDGET\n", "", nullptr,
         "B"},
        {"a written GRAPHIC type", "[A]\nPARENT = ROOT\nTYPE = GRAPHIC\n[B]\nPARENT = ROOT\n", "", nullptr, "B"},
        {"a missing PARENT", "[A]\nTYPE = WIDGET\n[B]\nPARENT = ROOT\nTYPE = WIDGET\n", "", nullptr, "B"},
        {"a failure in the include", "[A]\nPARENT = ROOT\nTYPE = WIDGET\n[#INCLUDE]\nFILE0 = inc.ini\n",
         "[X]\nPARENT = NOWHERE\nTYPE = WIDGET\n[Y]\nPARENT = ROOT\nTYPE = WIDGET\n", "A", "Y"},
        {"a section without TYPE", "[A]\nPARENT = ROOT\n[B]\nPARENT = ROOT\nTYPE = WIDGET\n", "", nullptr, "B"},
    };
    for (const auto& c : cases)
    {
        // Clears the widgets of the case before; a leftover A or B would otherwise spoil the two
        // lookups.
        m_Manager.Init(1024, 768);
        // Written for every case, empty where the case has no include, so that no text is left
        // over from an earlier one.
        Write("inc.ini", c.m_Include);
        EXPECT_FALSE(Load(c.m_File)) << c.m_Case;
        if (c.m_Made != nullptr)
        {
            EXPECT_NE(Find(c.m_Made), nullptr) << c.m_Case;
        }
        EXPECT_EQ(Find(c.m_Skipped), nullptr) << c.m_Case;
    }
}

TEST_F(qoWidgetDefinitionFileTest, MissingFileCreatesNothing)
{
    // Compared with the count before the load and not with zero, because the manager has widgets
    // of its own such as the root.
    const size_t before = m_Manager.GetWidgetCount();
    EXPECT_FALSE(m_Manager.LoadDefinitionFile((m_Temp.Path() / "none.ini").c_str()));
    EXPECT_EQ(m_Manager.GetWidgetCount(), before);
}

TEST_F(qoWidgetDefinitionFileTest, SameNameAndEquivalent)
{
    ASSERT_TRUE(Load("[Q]\nTYPE = WIDGET\nPARENT = ROOT\nZPRIORITY = 0.3\n", "q.ini"));
    ASSERT_TRUE(Load("[P]\nTYPE = WIDGET\nPARENT = ROOT\nZPRIORITY = 0.3\n[P2]\nTYPE = WIDGET\nPARENT = ROOT\n"
                     "EQUIVALENT = Q\n[Q]\nTYPE = WIDGET\nPARENT = ROOT\nZPRIORITY = 0.4\n"));
    // Two widgets of one name: the name finds the one made last.
    EXPECT_FLOAT_EQ(Find("Q")->GetZPriority(), 0.4f);
    EXPECT_NE(Find("P2"), Find("Q"));
    const size_t count = m_Manager.GetWidgetCount();
    qoWidget* existing = Find("P");
    // EQUIVALENT finds P, so no widget is made: the existing one answers to the name AGAIN, takes
    // the section's keys and keeps its own class although TYPE says BUTTON. The width of 3 is the
    // third number of SIZE.
    ASSERT_TRUE(Load("[AGAIN]\nTYPE = BUTTON\nPARENT = ROOT\nEQUIVALENT = P\nSIZE = 1 2 3 4\nVISIBLE = 1\n", "b.ini"));
    EXPECT_EQ(m_Manager.GetWidgetCount(), count);
    EXPECT_EQ(Find("AGAIN"), existing);
    EXPECT_EQ(existing->GetType(), qoWidget::Type_Widget); // the class is not compared with TYPE
    EXPECT_STREQ(existing->GetEquivalentName().c_str(), "P");
    EXPECT_FLOAT_EQ(existing->GetWidth(), 3.0f);
    // An EQUIVALENT that finds nothing creates a widget of the TYPE.
    ASSERT_TRUE(Load("[NEW]\nTYPE = BUTTON\nPARENT = ROOT\nEQUIVALENT = NOBODY\n", "c.ini"));
    EXPECT_EQ(Find("NEW")->GetType(), qoWidget::Type_Button);
    // Under a list box, an EQUIVALENT that begins with L but is no cell address fails the section.
    ASSERT_TRUE(Load("[LB]\nTYPE = LIST\nPARENT = ROOT\n", "d.ini"));
    // The parent makes the difference: below a list box this value is taken as a cell address, so
    // it does not fall back to creating a widget as NOBODY did above.
    EXPECT_FALSE(Load("[CELL]\nTYPE = WIDGET\nPARENT = LB\nEQUIVALENT = L1x0\n", "e.ini"));
    EXPECT_EQ(Find("CELL"), nullptr);
}

TEST_F(qoWidgetDefinitionFileTest, ListCellSectionsConfigureTheCellsOfTheirLine)
{
    ASSERT_TRUE(Load("[LB]\nTYPE = LIST\nPARENT = ROOT\nVISIBLE = 1\nENABLE = 1\n"));
    auto* list = dynamic_cast<qoWidgetListBox*>(Find("LB"));
    ASSERT_NE(list, nullptr);
    // The list box makes its container and its scroll bar itself while loading; the section names
    // neither of them.
    ASSERT_NE(list->GetContainer(), nullptr);
    EXPECT_STREQ(list->GetContainer()->GetName().c_str(), "LbCtnr");
    EXPECT_TRUE(list->GetContainer()->IsNotSaved());
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_STREQ(list->GetScrollBar()->GetName().c_str(), "LbVs");
    // Needed before the cell sections, because a cell number has to be below the column count:
    // with 3 columns the cells are 0 to 2.
    list->SetColumnCount(3);

    // Line 2 of an empty list: three lines appended, the cell made a button, renamed after the section.
    ASSERT_TRUE(Load("[OK_CELL]\nTYPE = BUTTON\nPARENT = LB\nEQUIVALENT = L2i1\nSIZE = 0 0 40 12\n", "a.ini"));
    ASSERT_EQ(list->GetNbLines(), 3);
    qoWidget* cell = Find("OK_CELL");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell, list->GetLine(2)->GetCell(1));
    EXPECT_EQ(cell->GetType(), qoWidget::Type_Button);
    EXPECT_STREQ(cell->GetEquivalentName().c_str(), "L2i1");
    ASSERT_NE(cell->GetParent(), nullptr);
    EXPECT_STREQ(cell->GetParent()->GetName().c_str(), "Cntr2");
    EXPECT_EQ(cell->GetParent()->GetParent(), list->GetContainer());
    EXPECT_FLOAT_EQ(cell->GetWidth(), 40.0f);
    // The renamed cell left the name map: the same address again creates a new widget under the line's container.
    EXPECT_EQ(Find("L2i1"), nullptr);
    ASSERT_TRUE(Load("[OTHER]\nTYPE = BUTTON\nPARENT = LB\nEQUIVALENT = L2i1\n", "b.ini"));
    ASSERT_NE(Find("OTHER"), nullptr);
    EXPECT_NE(Find("OTHER"), cell);
    EXPECT_STREQ(Find("OTHER")->GetParent()->GetName().c_str(), "Cntr2");
    // A line number equal to the count appends one line; the cell of the same type is configured in place.
    ASSERT_TRUE(Load("[TEXT_CELL]\nTYPE = WIDGET\nPARENT = LB\nEQUIVALENT = L3i0\n", "c.ini"));
    EXPECT_EQ(list->GetNbLines(), 4);
    EXPECT_EQ(Find("TEXT_CELL"), list->GetLine(3)->GetCell(0));

    // Failures: a cell at the column count, and an unknown TYPE, which still appends the lines and makes the
    // cell a plain widget first.
    EXPECT_FALSE(Load("[PAST]\nTYPE = WIDGET\nPARENT = LB\nEQUIVALENT = L0i3\n", "d.ini"));
    EXPECT_EQ(Find("PAST"), nullptr);
    EXPECT_FALSE(Load("[ODD]\nTYPE = NOTATYPE\nPARENT = LB\nEQUIVALENT = L5i2\n", "e.ini"));
    EXPECT_EQ(list->GetNbLines(), 6);
    ASSERT_NE(list->GetLine(5)->GetCell(2), nullptr);
    EXPECT_EQ(list->GetLine(5)->GetCell(2)->GetType(), qoWidget::Type_Widget);
    EXPECT_EQ(Find("ODD"), nullptr);

    // Reset takes the line widgets away at the next Process.
    list->Reset();
    EXPECT_EQ(list->GetNbLines(), 0);
    m_Manager.Process();
    EXPECT_EQ(Find("OK_CELL"), nullptr);
    EXPECT_EQ(Find("Cntr2"), nullptr);
}

TEST_F(qoWidgetDefinitionFileTest, ChildrenSortedByDecreasingZInFileOrder)
{
    // A and C share 0.5, so their order has to come from the file: B with 0.7 goes first, then A,
    // then C. D and E show that the sort also reaches the next level down, where 0.2 goes before
    // 0.1.
    ASSERT_TRUE(Load("[P]\nTYPE = WIDGET\nPARENT = ROOT\n[A]\nTYPE = WIDGET\nPARENT = P\nZPRIORITY = 0.5\n"
                     "[B]\nTYPE = WIDGET\nPARENT = P\nZPRIORITY = 0.7\n[C]\nTYPE = WIDGET\nPARENT = P\nZPRIORITY = "
                     "0.5\n[D]\nTYPE = WIDGET\nPARENT = A\nZPRIORITY = 0.1\n[E]\nTYPE = WIDGET\nPARENT = A\n"
                     "ZPRIORITY = 0.2\n"));
    const auto& children = Find("P")->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], Find("B"));
    EXPECT_EQ(children[1], Find("A"));
    EXPECT_EQ(children[2], Find("C"));
    EXPECT_EQ(Find("A")->GetChildren()[0], Find("E"));
}

TEST_F(qoWidgetDefinitionFileTest, BadGeometryIsIgnored)
{
    // A rectangle is taken whole or not at all. In the first value the width of 10 is good, but
    // the nan beside it drops the rectangle and the width stays at -1. A missing or negative
    // number does the same.
    const char* values[] = {"SIZE = nan 0 10 10",
                            "SIZE = 0 0 inf 10",
                            "SIZE = 0 0 -1 10",
                            "SIZE = 1 2 3",
                            "X = 1\nY = 2\nWIDTH = -4\nHEIGHT = 5",
                            "X = 1\nY = nan\nWIDTH = 4\nHEIGHT = 5"};
    for (const char* value : values)
    {
        m_Manager.Init(1024, 768);
        // The load itself succeeds; bad numbers skip the key and do not fail the section.
        ASSERT_TRUE(Load(std::string("[W]\nTYPE = WIDGET\nPARENT = ROOT\nZPRIORITY = nan\n") + value + "\n")) << value;
        EXPECT_FLOAT_EQ(Find("W")->GetWidth(), -1.0f) << value;
        EXPECT_TRUE(std::isfinite(Find("W")->GetZPriority())) << value;
    }
    // The four separate keys work like SIZE when the numbers are good, so the failures above come
    // from the values and not from this form.
    ASSERT_TRUE(Load("[V]\nTYPE = WIDGET\nPARENT = ROOT\nX = 1\nY = 2\nWIDTH = 4\nHEIGHT = 5\n", "v.ini"));
    EXPECT_FLOAT_EQ(Find("V")->GetHeight(), 5.0f);
}

TEST_F(qoWidgetDefinitionFileTest, TextKeysWithoutTextShowAndStoreEmptyText)
{
    // An empty text file beside the definition: neither of the two keys has a text in it.
    Write("texts_uk.loc", "");
    ASSERT_TRUE(Load("[W]\nTYPE = WIDGET\nPARENT = ROOT\nTEXT = NO_SUCH_KEY\nHINT = NO_HINT\nTEXT_JUSTIFY = X | UP\n"));
    qoWidget* widget = Find("W");
    // A key without text does not fail the load. The widget gets a visible placeholder instead,
    // one for TEXT and another for HINT.
    EXPECT_EQ(widget->GetText(), qkToWideString("Empty TEXT"));
    EXPECT_EQ(widget->GetHint(), qkToWideString("Empty HINT"));
    EXPECT_EQ(widget->GetTextureState(0)->GetJustification(), 7u);
    // A list box keeps its lines: the text is not set.
    ASSERT_TRUE(Load("[L]\nTYPE = LIST\nPARENT = ROOT\nTEXT = NO_SUCH_KEY\n", "l.ini"));
    EXPECT_TRUE(Find("L")->GetText().IsEmpty());
    // The key is stored even though the list box takes no text from it.
    EXPECT_STREQ(Find("L")->GetTextKey().c_str(), "NO_SUCH_KEY");
}

TEST_F(qoWidgetDefinitionFileTest, SavedSectionReadsBackEqual)
{
    // The keys stand in another order than the writer uses, so the section is not compared with
    // the saved text. The saved text is read again and saved a second time, and those two have to
    // be equal.
    const std::string section =
        "[PANEL]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 5 5 400 300\nVISIBLE = 1\nENABLE = 1\n"
        "[SAMPLE]\nTEMPLATE = _TEMPL_BUTTON\nENABLE = 1\nVISIBLE = 1\nUSER_ID = 7\nDRAGGABLE = 1\nALIGN_RIGHT = 1\n"
        "ZPRIORITY = 0.25\nSIZE = 10 20 80 24\nPARENT = PANEL\nTYPE = BUTTON\nBORDER_COLOR = 1 2 3 4\n"
        "BACK_COLOR = 10 20 30 40\nTEXT_STROKE_EFFECT = 1\nTEXT_JUSTIFY = LEFT | DOWN\nTEXT_COLOR = 255 128 0 255\n"
        "TEXT_HEIGHT = 14\nEVENT_LBUTTONUP = OnOk OnClose\nSOUND_ON_DOWN = CLICK\n";
    ASSERT_TRUE(Load(section));
    qoDefinitionLineWriter first;
    Find("SAMPLE")->SaveDefinition(first);
    const std::string text = first.GetText().c_str();
    EXPECT_NE(text.find("TYPE = BUTTON\n"), std::string::npos);
    EXPECT_NE(text.find("BACK_COLOR = 10 20 30 40\n"), std::string::npos);
    EXPECT_NE(text.find("TEXT_JUSTIFY = LEFT | DOWN\n"), std::string::npos);
    // The section gives no TEXT_FONT, and a key that was not given is not written.
    EXPECT_EQ(text.find("TEXT_FONT"), std::string::npos);

    // A second manager, so that SAMPLE can come from the saved text alone. The text has no section
    // line of its own, and PANEL is added because the saved PARENT refers to it.
    qoWidgetManager second;
    ASSERT_TRUE(second.LoadDefinitionFile(
        Write("again.ini", "[PANEL]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 5 5 400 300\n[SAMPLE]\n" + text).c_str()));
    qoDefinitionLineWriter again;
    second.FindWidget("SAMPLE")->SaveDefinition(again);
    EXPECT_STREQ(again.GetText().c_str(), first.GetText().c_str());
    qoWidget* read = second.FindWidget("SAMPLE");
    // The two names in EVENT_LBUTTONUP become two scripts of one event.
    EXPECT_EQ(read->GetEventRecord(qoEVENT_LBUTTONUP)->m_Scripts.size(), 2u);
    EXPECT_STREQ(read->GetSoundName(qoWidget::Sound_Down).c_str(), "CLICK");
    EXPECT_TRUE(read->HasFlag(qoWidget::Flag_Draggable));
}

TEST(qoDefinitionLineWriter, LineForms)
{
    // Keys are written in capitals whatever their case, and values are left as given. The
    // argument's type chooses the form: true is written as 1, while the literal "BUTTON" has to be
    // taken as text and not converted to bool.
    qoDefinitionLineWriter writer;
    EXPECT_TRUE(writer.Append("size", qkString("1 2 3 4")));
    EXPECT_TRUE(writer.Append("Visible", true));
    EXPECT_TRUE(writer.Append("USER_ID", int32_t(-3)));
    EXPECT_TRUE(writer.Append("zpriority", 0.5f));
    EXPECT_TRUE(writer.Append("TYPE", "BUTTON"));
    EXPECT_STREQ(writer.GetText().c_str(),
                 "SIZE = 1 2 3 4\nVISIBLE = 1\nUSER_ID = -3\nZPRIORITY = 0.5\nTYPE = BUTTON\n");
}

TEST_F(qoWidgetDefinitionFileTest, CopyFromTemplateKeepsNameAndIdAndRecordsTheTemplate)
{
    // _TEMPL_OK lies below _TEMPL_TEMPLATES and LOOSE directly below the root; this position
    // decides whether a copy records a template name.
    ASSERT_TRUE(Load("[_TEMPL_TEMPLATES]\nTYPE = WIDGET\nPARENT = ROOT\n"
                     "[_TEMPL_OK]\nTYPE = BUTTON\nPARENT = _TEMPL_TEMPLATES\nSIZE = 0 0 48 20\nENABLE = 1\n"
                     "BTN_SUB_TYPE = SWITCH\nBTN_START_STATE = DOWN\nBACK_COLOR = 1 2 3 4\nTEXT = NO_KEY\n"
                     "[LOOSE]\nTYPE = BUTTON\nPARENT = ROOT\nZPRIORITY = 0.3\n"
                     "[OK]\nTYPE = BUTTON\nPARENT = ROOT\nSIZE = 5 5 10 10\nEVENT_LBUTTONUP = OnOk\n"));
    auto* button = dynamic_cast<qoWidgetButton*>(Find("OK"));
    ASSERT_NE(button, nullptr);
    const int32_t id = button->GetId();
    // The copy takes the template's look and behaviour over the button's own, such as the width of
    // 48 in place of 10, but leaves its id, name and events.
    button->CopyFromTemplate(*Find("_TEMPL_OK"));
    EXPECT_EQ(button->GetId(), id);
    EXPECT_STREQ(button->GetName().c_str(), "OK");
    EXPECT_STREQ(button->GetTemplateName().c_str(), "_TEMPL_OK");
    EXPECT_EQ(button->GetSubType(), E_QO_BUTTON_TYPE_SWITCH);
    EXPECT_EQ(button->GetStartState(), E_QO_BUTTON_STATE_CHECKED);
    EXPECT_FLOAT_EQ(button->GetWidth(), 48.0f);
    EXPECT_TRUE(button->HasFlag(qoWidget::Flag_HasBackground));
    // The copied texture states have to belong to the button and not still point at the template
    // they came from.
    EXPECT_EQ(button->GetTextureState(0)->GetOwner(), button);
    EXPECT_EQ(button->GetText(), qkToWideString("Empty TEXT"));
    EXPECT_EQ(button->GetEventRecord(qoEVENT_LBUTTONUP)->m_Scripts.size(), 1u); // events are not copied
    qoDefinitionLineWriter writer;
    button->SaveDefinition(writer);
    // The button's own keys, then the common keys with TEMPLATE first.
    EXPECT_EQ(std::string(writer.GetText().c_str())
                  .rfind("BTN_SUB_TYPE = SWITCH\nBTN_START_STATE = DOWN\nTEMPLATE = _TEMPL_OK\nENABLE = 1\n", 0),
              0u)
        << writer.GetText().c_str();
    // A widget outside the templates' root gives no template name.
    auto* other = dynamic_cast<qoWidgetButton*>(m_Manager.CreateWidget(qoWidget::Type_Button, nullptr));
    // The values are copied from any widget of the class, here the z priority of 0.3; it is just
    // the template name that stays empty.
    other->CopyFromTemplate(*Find("LOOSE"));
    EXPECT_TRUE(other->GetTemplateName().IsEmpty());
    EXPECT_FLOAT_EQ(other->GetZPriority(), 0.3f);
}
