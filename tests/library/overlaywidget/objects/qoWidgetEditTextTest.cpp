// Tests of the edit box: its keys and characters, the focus, the shared caret blink, its definition keys and the
// characters every box or a FILENAME box refuses.
#include "qoWidgetEditText.h"
#include "../qoOverlayDrawFixture.h"
#include "qoControlTestSupport.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetCreators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The set high half makes the result negative, so a key code can share one int32_t list with
// characters: EditKey(45) is 0xFFFF002D, and masking with 0xFFFF gives 45 back.
constexpr int32_t EditKey(int32_t key)
{
    return static_cast<int32_t>(0xFFFF0000u | static_cast<uint32_t>(key));
}

// Copies into a std::u16string so that the test macros compare the characters and not two
// pointers.
std::u16string TextOf(const qkUniString& text)
{
    return std::u16string(text.c_str());
}

class qoWidgetEditTextTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        // The blink clock is static, shared by the boxes of the class, so it is installed here and
        // must be taken out again in TearDown before m_Clock is destroyed with the fixture.
        qoWidgetEditText::SetBlinkClock(&m_Clock);
    }
    void TearDown() override
    {
        qoWidgetEditText::SetBlinkClock(nullptr);
        qoOverlayDrawFixture::TearDown();
    }
    // A failed ASSERT in a helper leaves only the helper, not the test, so the tests still check
    // the box they look up before relying on it.
    void Load(const std::string& sections)
    {
        ASSERT_TRUE(m_Widgets->LoadDefinitionFile(Ini("e.ini", sections).c_str()));
    }
    qoWidgetEditText* Edit(const char* name) { return dynamic_cast<qoWidgetEditText*>(m_Widgets->FindWidget(name)); }
    qoStepClock m_Clock;
};

// SIZE is x, y, width and height: E covers 10 to 30 vertically and F 40 to 60, so the boxes do not
// overlap and a point such as 20, 20 belongs to E.
const char* const s_TwoBoxes = "[E]\nTYPE = EDIT\nPARENT = ROOT\nSIZE = 10 10 100 20\nVISIBLE = 1\nENABLE = 1\n"
                               "[F]\nTYPE = EDIT\nPARENT = ROOT\nSIZE = 10 40 100 20\nVISIBLE = 1\nENABLE = 1\n";

} // namespace

TEST_F(qoWidgetEditTextTest, KeysAndCharactersEditTheText)
{
    // m_Input mixes characters with EditKey codes, and a maximum of -1 sets no limit. A full box
    // refuses a character even in overwrite mode, where the length would not grow: "abc" with
    // maximum 3 keeps both its text and its caret at 0.
    const struct
    {
        const char* m_Name;
        const char16_t* m_Start;
        int32_t m_MaxLength;
        int32_t m_Caret;
        std::vector<int32_t> m_Input;
        const char16_t* m_Text;
        int32_t m_CaretAfter;
    } cases[] = {
        {"typing appends", u"", -1, 0, {'a', 'b'}, u"ab", 2},
        {"maximum 3 in overwrite from caret 0", u"abc", 3, 0, {EditKey(45), 'x'}, u"abc", 0},
        {"maximum 3 inserting", u"abc", 3, 1, {'x'}, u"abc", 1},
        {"INSERT from caret 0 overwrites", u"abc", -1, 0, {EditKey(45), 'x'}, u"xbc", 1},
        {"overwrite at the end appends", u"abc", -1, 3, {EditKey(45), 'd'}, u"abcd", 4},
        {"insert before the caret", u"abc", -1, 1, {'x'}, u"axbc", 2},
        {"backspace at 0", u"abc", -1, 0, {8}, u"abc", 0},
        {"backspace", u"abc", -1, 2, {8}, u"ac", 1},
        {"DELETE at the end", u"abc", -1, 3, {EditKey(46)}, u"abc", 3},
        {"DELETE at the caret", u"abc", -1, 0, {EditKey(46)}, u"bc", 0},
        {"HOME, RIGHT, END, LEFT",
         u"abc",
         -1,
         1,
         {EditKey(36), EditKey(39), 'x', EditKey(35), EditKey(37), 'y'},
         u"axbyc",
         4},
        {"LEFT at 0 and RIGHT at the end", u"ab", -1, 0, {EditKey(37), EditKey(35), EditKey(39), 'c'}, u"abc", 3},
        {"F1 and UP ignored", u"ab", -1, 2, {EditKey(112), EditKey(38)}, u"ab", 2},
        {"control characters dropped", u"ab", -1, 2, {1, 9, 10, 27, 31}, u"ab", 2},
        {"other characters taken", u"", -1, 0, {'/', ':', 0x263A}, u"/:\u263A", 3},
    };
    for (const auto& c : cases)
    {
        // Starting again from an empty widget tree gives each case a new box. The overwrite cases
        // press INSERT once and count on a box that begins in insert mode.
        m_Widgets->Init(1024, 768);
        Load(s_TwoBoxes);
        qoWidgetEditText* edit = Edit("E");
        ASSERT_NE(edit, nullptr);
        edit->SetText(qkUniString(c.m_Start));
        edit->SetMaxLength(c.m_MaxLength);
        edit->SetFocus(true);
        // The caret is set after the focus because taking the focus moves it to the end of the
        // text. In the other order, a case starting at caret 0 of "abc" would start at 3.
        edit->SetCaret(c.m_Caret);
        // Values outside 0 to 0xFFFF came from EditKey and go in as key presses. The rest,
        // including 0x263A, go in as characters.
        for (int32_t code : c.m_Input)
            if (code > 0xFFFF || code < 0)
                m_Widgets->OnKeyDown(code & 0xFFFF);
            else
                m_Widgets->OnChar(static_cast<uint16_t>(code));
        EXPECT_EQ(TextOf(edit->GetText()), std::u16string(c.m_Text)) << c.m_Name;
        EXPECT_EQ(edit->GetCaret(), c.m_CaretAfter) << c.m_Name;
    }
}

TEST_F(qoWidgetEditTextTest, FileNameBoxRefusesPathCharactersTypedThroughTheManager)
{
    // The type name is given in lower case on purpose: it must still be recognised as the file
    // name type.
    Load("[E]\nTYPE = EDIT\nPARENT = ROOT\nSIZE = 10 10 100 20\nVISIBLE = 1\nENABLE = 1\nEDIT_TYPE = filename\n");
    qoWidgetEditText* edit = Edit("E");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetEditType(), qoWidgetEditText::Edit_FileName);
    // A click on the box takes the keyboard.
    m_Widgets->OnMouseMove(20, 20);
    m_Widgets->Process();
    m_Widgets->OnButtonDown(0);
    m_Widgets->OnButtonUp(0);
    // Editing has to be on before the typing starts, otherwise an empty text would say nothing
    // about which characters were refused.
    ASSERT_TRUE(edit->IsEditMode());
    for (const char16_t c : std::u16string(u"my/ci\\t:y*?\"<>|.sav"))
        m_Widgets->OnChar(static_cast<uint16_t>(c));
    EXPECT_EQ(TextOf(edit->GetText()), u"mycity.sav");
}

TEST_F(qoWidgetEditTextTest, FocusReturnAndSetText)
{
    Load(s_TwoBoxes);
    qoWidgetEditText* e = Edit("E");
    qoWidgetEditText* f = Edit("F");
    ASSERT_TRUE(e != nullptr && f != nullptr);
    e->SetText(qkUniString(u"abc"));
    // Setting a text leaves the caret at 0; it is the focus that moves it behind the last
    // character, to 3 for "abc".
    EXPECT_EQ(e->GetCaret(), 0);
    e->SetFocus(true);
    EXPECT_TRUE(e->IsEditMode());
    EXPECT_EQ(e->GetCaret(), 3);
    // Another box taking the focus ends the first one's editing.
    f->SetFocus(true);
    EXPECT_FALSE(e->IsEditMode());
    EXPECT_TRUE(f->IsEditMode());
    m_Widgets->OnChar('z');
    EXPECT_EQ(TextOf(f->GetText()), u"z");
    EXPECT_EQ(TextOf(e->GetText()), u"abc");
    // Return leaves edit mode: what is typed next changes nothing.
    m_Widgets->OnChar(13);
    EXPECT_FALSE(f->IsEditMode());
    m_Widgets->OnChar('y');
    EXPECT_EQ(TextOf(f->GetText()), u"z");
    // Return has already ended the editing, so this checks that giving up the focus afterwards
    // does not turn it on again.
    f->SetFocus(false);
    EXPECT_FALSE(f->IsEditMode());
}

TEST_F(qoWidgetEditTextTest, TwoBoxesBlinkTogether)
{
    Load(s_TwoBoxes);
    qoWidgetEditText* e = Edit("E");
    qoWidgetEditText* f = Edit("F");
    // Edit mode is set directly because SetFocus on the second box would end the editing of the
    // first, and this test needs both boxes editing at once.
    e->SetEditMode(true);
    f->SetEditMode(true);
    e->Draw();
    EXPECT_TRUE(qoWidgetEditText::IsCaretShown());
    // The flag changes only when more than 500 ms have passed: at exactly 500 it stays shown, and
    // one millisecond later it flips.
    m_Clock.m_Now += 500;
    f->Draw();
    EXPECT_TRUE(qoWidgetEditText::IsCaretShown()) << "not more than 500 ms yet";
    m_Clock.m_Now += 1;
    e->Draw();
    EXPECT_FALSE(qoWidgetEditText::IsCaretShown());
    // The other box reads the same flag: it does not flip it back.
    m_Clock.m_Now += 100;
    f->Draw();
    EXPECT_FALSE(qoWidgetEditText::IsCaretShown());
    // The last flip was at 501 ms and this draw comes at 1051, 550 ms later. Had the draw at 601
    // restarted the interval, only 450 ms would have passed and the caret would still be hidden.
    m_Clock.m_Now += 450;
    f->Draw();
    EXPECT_TRUE(qoWidgetEditText::IsCaretShown());
}

TEST_F(qoWidgetEditTextTest, DefinitionKeysAndTheComboPart)
{
    // m_Written is the expected start of the saved text. Reading normalises the values: s32 comes
    // back as S32, a flag of 3 as 1, and the unknown type WORDS leaves type 0.
    const struct
    {
        const char* m_Keys;
        int32_t m_Type, m_MaxLength;
        const char* m_Written;
    } cases[] = {
        {"", 0, -1, "EDIT_MAX_LENGTH = -1\n"},
        {"EDIT_MAX_LENGTH = 12\nEDIT_TYPE = s32\n", 1, 12, "EDIT_MAX_LENGTH = 12\nEDIT_TYPE = S32\n"},
        {"EDIT_TO_UPPER = 1\nEDIT_TO_LOWER = 3\nEDIT_TYPE = IP\n", 7, -1,
         "EDIT_MAX_LENGTH = -1\nEDIT_TO_UPPER = 1\nEDIT_TO_LOWER = 1\nEDIT_TYPE = IP\n"},
        {"EDIT_TYPE = WORDS\n", 0, -1, "EDIT_MAX_LENGTH = -1\n"},
    };
    for (const auto& c : cases)
    {
        m_Widgets->Init(1024, 768);
        Load(std::string("[E]\nTYPE = EDIT\nPARENT = ROOT\nSIZE = 10 10 100 20\n") + c.m_Keys);
        qoWidgetEditText* edit = Edit("E");
        ASSERT_NE(edit, nullptr) << c.m_Keys;
        EXPECT_EQ(edit->GetEditType(), c.m_Type) << c.m_Keys;
        EXPECT_EQ(edit->GetMaxLength(), c.m_MaxLength) << c.m_Keys;
        qoDefinitionLineWriter writer;
        edit->SaveDefinition(writer);
        // rfind with position 0 can match only at the start, so this is a prefix test: the edit
        // keys must come before whatever else is saved.
        EXPECT_EQ(std::string(writer.GetText().c_str()).rfind(c.m_Written, 0), 0u) << writer.GetText().c_str();
    }
    qoWidgetEditText* edit = Edit("E");
    // Under the name of a combo box's edit part the box writes nothing. The part itself is called
    // "CbEdit", so the lower case here checks that case does not matter.
    edit->SetName(qkString("cbedit"));
    qoDefinitionLineWriter writer;
    edit->SaveDefinition(writer);
    EXPECT_TRUE(writer.GetText().IsEmpty());
}
