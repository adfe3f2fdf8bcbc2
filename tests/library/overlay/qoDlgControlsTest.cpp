// The dialog-control operations on the desktop's controls, and on identifiers no control of that kind has.
#include "qoDlgControls.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "qkString.h"
#include "qkVString.h"
#include "qoDesktopTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The combo box, check box and edit box sit in the dialog frame under the identifiers 10, 11 and
// 12. Tests act on them by identifier through the qoDlg functions and look at the result through
// the stored pointers. Identifier 99 is left free to stand for a control that does not exist.
class qoDlgControlsTest : public qoDesktopTest
{
protected:
    void SetUp() override
    {
        // The base step starts the desktop and makes m_Dialog, which the three controls need as
        // their parent.
        qoDesktopTest::SetUp();
        m_Combo = new pfDesktopComboBox(m_Dialog.get(), 10);
        m_Check = new pfDesktopCheckBox(m_Dialog.get(), 11);
        m_Edit = new pfDesktopEditBox(m_Dialog.get(), 12);
    }
    pfDesktopComboBox* m_Combo = nullptr;
    pfDesktopCheckBox* m_Check = nullptr;
    pfDesktopEditBox* m_Edit = nullptr;
};

TEST_F(qoDlgControlsTest, FillingAComboReplacesItsItemsAndTheSelectionReadsBack)
{
    // The old item shows that filling replaces: appending would give a count of 3.
    m_Combo->AddItem("old");
    qkVString items;
    items.push_back(qkString("Receptor"));
    items.push_back(qkString("Transmitter"));
    qoDlgFillCombo(m_Dialog.get(), 10, items);
    ASSERT_EQ(m_Combo->GetItemCount(), 2u);
    EXPECT_EQ(m_Combo->GetItem(1), "Transmitter");
    // 7 is neither a valid index nor -1, so the -1 below must have been written by the call.
    int32_t selection = 7;
    qoDlgGetComboSelection(m_Dialog.get(), 10, selection);
    EXPECT_EQ(selection, -1);
    qoDlgSetComboSelection(m_Dialog.get(), 10, 1);
    qoDlgGetComboSelection(m_Dialog.get(), 10, selection);
    EXPECT_EQ(selection, 1);
    qoDlgSetComboSelection(m_Dialog.get(), 10, 5); // outside the list: nothing selected
    qoDlgGetComboSelection(m_Dialog.get(), 10, selection);
    EXPECT_EQ(selection, -1);
}

TEST_F(qoDlgControlsTest, CheckMarksAndEnablingReachTheControls)
{
    EXPECT_FALSE(qoDlgIsChecked(m_Dialog.get(), 11));
    qoDlgSetChecked(m_Dialog.get(), 11, true);
    EXPECT_TRUE(qoDlgIsChecked(m_Dialog.get(), 11));
    EXPECT_TRUE(m_Check->IsChecked());
    qoDlgEnable(m_Dialog.get(), 12, false);
    EXPECT_FALSE(m_Edit->IsEnabled());
    qoDlgEnable(m_Dialog.get(), 12, true);
    EXPECT_TRUE(m_Edit->IsEnabled());
}

TEST_F(qoDlgControlsTest, TextsAndFloatsAreSetAndReadBackCutTo255Characters)
{
    qoDlgSetText(m_Dialog.get(), 12, "Tree");
    qkString text;
    qoDlgGetText(m_Dialog.get(), 12, text);
    EXPECT_STREQ(text.c_str(), "Tree");
    struct Case
    {
        float m_Value;
        const char* m_Text;
    };
    // Floats come out in their shortest form, without trailing zeros: 100 has no decimal point and
    // 1e-7 uses an exponent.
    for (const Case& c : {Case{0.5f, "0.5"}, Case{100.0f, "100"}, Case{-2.25f, "-2.25"}, Case{1e-7f, "1e-07"}})
    {
        qoDlgSetFloat(m_Dialog.get(), 12, c.m_Value);
        qoDlgGetText(m_Dialog.get(), 12, text);
        EXPECT_STREQ(text.c_str(), c.m_Text);
    }
    // 300 characters exceed the limit of 255. Only the text read back is checked, not whether
    // setting or reading cuts it.
    const std::string longText(300, 'x');
    qoDlgSetText(m_Dialog.get(), 12, longText.c_str());
    qoDlgGetText(m_Dialog.get(), 12, text);
    EXPECT_EQ(text.GetLength(), 255u);
}

TEST_F(qoDlgControlsTest, MissingControlsAndControlsOfAnotherKindAreLeftAlone)
{
    int32_t selection = 3;
    qoDlgGetComboSelection(m_Dialog.get(), 11, selection); // a check box, not a combo
    EXPECT_EQ(selection, -1);
    // Identifier 10 is the combo box, so the mark goes nowhere and reads back as false.
    qoDlgSetChecked(m_Dialog.get(), 10, true);
    EXPECT_FALSE(qoDlgIsChecked(m_Dialog.get(), 10));
    EXPECT_FALSE(qoDlgIsChecked(m_Dialog.get(), 99));
    qoDlgEnable(m_Dialog.get(), 99, false);
    // The text starts filled to show that a missing control empties it.
    qkString text("kept");
    qoDlgGetText(m_Dialog.get(), 99, text);
    EXPECT_STREQ(text.c_str(), "");
    qoDlgGetText(nullptr, 12, text);
    qoDlgSetText(nullptr, 12, "nothing");
    qkVString items;
    qoDlgFillCombo(m_Dialog.get(), 12, items);
    EXPECT_EQ(m_Edit->GetText(), "");
}

} // namespace
