// The property list and the dialog controls on a virtual X server of the test's own: values edited in wx's own
// grid, its editors and controls, read back from the rows, the owner's notifications and the dialog operations.
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopPropertyGrid.h"
#include "pfDesktopView.h"
#include "qkString.h"
#include "qkVString.h"
#include "qoDlgControls.h"
#include "qoPropertyList.h"
#include "qoPropertyListItem.h"
#include "vhTempFolder.h"
#include "vhXvfbDesktop.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// GTK and fontconfig keep blocks for the life of the process that they never free (their caches and the font
// configuration). The leak check of this binary passes over those libraries only; it unwinds every allocation in
// full, since they are built without frame pointers and a fast unwind would stop inside them, before the frame of
// the library that can be named.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

void Pump()
{
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
}

using Notice = std::pair<uint32_t, int32_t>;

// The real grid of a property list, and what a person does in it: clicks on a row's value and typing into the
// editor that wx opens there.
class RealGrid
{
public:
    explicit RealGrid(qoPropertyList& list)
    {
        pfDesktopView* view = list.GetWindow()->GetView();
        m_Grid = view != nullptr ? dynamic_cast<wxPropertyGrid*>(view->GetWxWindow()) : nullptr;
    }
    wxPropertyGrid* Get() const { return m_Grid; }
    // The grid's properties in the order of the rows.
    wxPGProperty* Row(size_t row) const
    {
        return row < m_Grid->GetRoot()->GetChildCount() ? m_Grid->GetRoot()->Item(static_cast<unsigned>(row)) : nullptr;
    }

    // A button of the mouse on the row's value column, through the grid's own mouse handling.
    void Click(size_t row, bool right = false)
    {
        const wxRect rect = m_Grid->GetPropertyRect(Row(row), Row(row));
        const wxPoint at(m_Grid->GetSplitterPosition() + 10, rect.y + rect.height / 2);
        for (wxEventType type : right ? std::vector<wxEventType>{wxEVT_MOTION, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}
                                      : std::vector<wxEventType>{wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetEventObject(m_Grid);
            m_Grid->GetEventHandler()->ProcessEvent(event);
        }
        Pump();
    }

    // Types the text into the text editor wx opened on the selected row and presses return in it.
    bool TypeAndReturn(const std::string& text)
    {
        auto* editor = dynamic_cast<wxTextCtrl*>(m_Grid->GetEditorControl());
        if (editor == nullptr)
            return false;
        editor->SetValue(wxString::FromUTF8(text.c_str()));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(enter);
        Pump();
        return true;
    }

    std::string Shown(size_t row) const { return Row(row)->GetValueAsString().ToStdString(); }

private:
    wxPropertyGrid* m_Grid = nullptr;
};

TEST(qoPropertyListXvfbTest, ARealListKeepsWhatIsTypedInWxsEditorsWithinTheRowsBoundsAndTellsItsOwner)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfbDesktop desktop;
    const std::string failure = desktop.Start();
    ASSERT_TRUE(failure.empty()) << failure;
    pfDesktopFileDialog::ClearAnswers();
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qoPropertyListXvfbTest"));
    const std::string base = (folder.Path() / "Meshes").string();
    std::filesystem::create_directories(folder.Path() / "Meshes" / "Town");
    std::ofstream((folder.Path() / "Meshes" / "Town" / "Tower.x").string()) << "x";

    // The rows' buffers and editor data, owned by the dialog as the control expects.
    char name[qoPROPERTY_VALUE_SIZE] = "Tower";
    char floors[qoPROPERTY_VALUE_SIZE] = "3";
    char height[qoPROPERTY_VALUE_SIZE] = "1.00";
    char kind[qoPROPERTY_VALUE_SIZE] = "Receptor";
    char locked[qoPROPERTY_VALUE_SIZE] = "yes";
    char mesh[qoPROPERTY_VALUE_SIZE] = "";
    const qoPropertyListIntBounds floorBounds{2, 10};
    const qoPropertyListRealBounds heightBounds{0.5f, 2.5f};
    const char* const kinds[] = {"Receptor", "Transmitter", "Tree"};
    const qoPropertyListChoices kindChoices{kinds, 3};
    static const char filters[] = "Meshes\0*.x\0";
    const qoPropertyListFileData meshData{base.c_str(), filters, true};
    qoPropertyListItem rows[6];
    rows[0] = {"Name", name, 0, qoPROPERTY_EDIT_TEXT, nullptr, {}, {}};
    rows[1] = {"Floors", floors, 0, qoPROPERTY_EDIT_INT, &floorBounds, {}, {}};
    rows[2] = {"Height", height, 0, qoPROPERTY_EDIT_REAL, &heightBounds, {}, {}};
    rows[3] = {"Kind", kind, 0, qoPROPERTY_EDIT_CHOICE, &kindChoices, {}, {}};
    rows[4] = {"Locked", locked, qoPROPERTY_READ_ONLY, qoPROPERTY_EDIT_TEXT, nullptr, {}, {}};
    rows[5] = {"Mesh", mesh, 0, qoPROPERTY_EDIT_FILE, &meshData, {}, {}};

    auto* dialog = new pfDesktopFrame;
    dialog->Move(0, 0, 420, 360);
    ASSERT_TRUE(qoRegisterPropertyList());
    qoPropertyList* list = qoPropertyList::Create(dialog, 0xDB0, 0, 0, 400, 300);
    ASSERT_NE(list, nullptr);
    std::vector<Notice> notices;
    list->SetNotifyHandler([&](qoPropertyList&, uint32_t code, int32_t row) { notices.push_back({code, row}); });
    for (qoPropertyListItem& row : rows)
        ASSERT_TRUE(list->InsertItem(&row));
    dialog->Show(true);
    Pump();
    RealGrid grid(*list);
    ASSERT_NE(grid.Get(), nullptr);
    ASSERT_NE(grid.Row(5), nullptr);
    EXPECT_EQ(grid.Shown(1), "3");
    EXPECT_EQ(grid.Shown(3), "Receptor");

    // The integer row within 2 and 10: above the bound, below it, a text that is no number, and the same again.
    grid.Click(1);
    EXPECT_EQ(notices, (std::vector<Notice>{{qoPropertyList::NotifyClick, 1}}));
    notices.clear();
    const struct
    {
        const char* m_Typed;
        const char* m_Kept;
        bool m_Changed;
    } numbers[] = {{"25", "10", true}, {"-7", "2", true}, {"abc", "2", false}, {"10", "10", true}, {"10", "10", false}};
    for (const auto& number : numbers)
    {
        SCOPED_TRACE(number.m_Typed);
        notices.clear();
        ASSERT_TRUE(grid.TypeAndReturn(number.m_Typed));
        EXPECT_STREQ(floors, number.m_Kept);
        EXPECT_EQ(grid.Shown(1), number.m_Kept);
        EXPECT_FALSE(list->IsEditing());
        const bool changed =
            std::find(notices.begin(), notices.end(), Notice{qoPropertyList::NotifyValueChanged, 1}) != notices.end();
        EXPECT_EQ(changed, number.m_Changed);
    }

    // The real row within 0.5 and 2.5, kept with two decimals.
    grid.Click(2);
    const struct
    {
        const char* m_Typed;
        const char* m_Kept;
    } reals[] = {{"9", "2.50"}, {"0.123", "0.50"}, {"1.234", "1.23"}};
    for (const auto& real : reals)
    {
        SCOPED_TRACE(real.m_Typed);
        ASSERT_TRUE(grid.TypeAndReturn(real.m_Typed));
        EXPECT_STREQ(height, real.m_Kept);
        EXPECT_EQ(grid.Shown(2), real.m_Kept);
    }

    // The text row: the first row tells of no click, only of its change.
    notices.clear();
    grid.Click(0);
    ASSERT_TRUE(grid.TypeAndReturn("Town hall"));
    EXPECT_STREQ(name, "Town hall");
    EXPECT_EQ(notices, (std::vector<Notice>{{qoPropertyList::NotifyValueChanged, 0}}));

    // The choice row through wx's drop-down list.
    notices.clear();
    grid.Click(3);
    auto* box = dynamic_cast<wxOwnerDrawnComboBox*>(grid.Get()->GetEditorControl());
    ASSERT_NE(box, nullptr);
    box->SetSelection(2);
    wxCommandEvent chosen(wxEVT_COMBOBOX, box->GetId());
    chosen.SetInt(2);
    chosen.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(chosen);
    Pump();
    EXPECT_STREQ(kind, "Tree");
    EXPECT_EQ(grid.Shown(3), "Tree");
    EXPECT_EQ(notices,
              (std::vector<Notice>{{qoPropertyList::NotifyClick, 3}, {qoPropertyList::NotifyValueChanged, 3}}));

    // The read-only row opens no editor and keeps its value; a right click tells the row under it.
    notices.clear();
    grid.Click(4);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_STREQ(locked, "yes");
    grid.Click(4, true);
    EXPECT_EQ(notices, (std::vector<Notice>{{qoPropertyList::NotifyClick, 4}, {qoPropertyList::NotifyRightClick, 4}}));

    // The file row's button in wx's grid opens the file dialog (which answers from the test's script on a
    // display too); the chosen file inside the base folder is kept after it, without its extension.
    notices.clear();
    grid.Click(5);
    auto* button = dynamic_cast<wxButton*>(grid.Get()->GetEditorControlSecondary());
    ASSERT_NE(button, nullptr);
    pfDesktopFileDialog::PushAnswer((folder.Path() / "Meshes" / "Town" / "Tower.x").string());
    wxCommandEvent pressed(wxEVT_BUTTON, button->GetId());
    pressed.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(pressed);
    Pump();
    EXPECT_STREQ(mesh, "Town/Tower");
    EXPECT_EQ(grid.Shown(5), "Town/Tower");
    EXPECT_EQ(notices,
              (std::vector<Notice>{{qoPropertyList::NotifyClick, 5}, {qoPropertyList::NotifyValueChanged, 5}}));
    EXPECT_FALSE(list->IsEditing());

    // Values the owner changes in the rows' buffers show once it asks.
    std::strcpy(floors, "7");
    list->UpdateValues();
    Pump();
    EXPECT_EQ(grid.Shown(1), "7");

    // The dialog's other controls through the one-line operations, and what a person sets in wx's controls read
    // back through them.
    auto* combo = new pfDesktopComboBox(dialog, 10);
    auto* check = new pfDesktopCheckBox(dialog, 11);
    auto* edit = new pfDesktopEditBox(dialog, 12);
    combo->Move(0, 305, 150, 25);
    check->Move(160, 305, 100, 25);
    edit->Move(270, 305, 140, 25);
    Pump();
    auto* wxchoice = dynamic_cast<wxChoice*>(combo->GetView()->GetWxWindow());
    auto* wxcheck = dynamic_cast<wxCheckBox*>(check->GetView()->GetWxWindow());
    auto* wxedit = dynamic_cast<wxTextCtrl*>(edit->GetView()->GetWxWindow());
    ASSERT_NE(wxchoice, nullptr);
    ASSERT_NE(wxcheck, nullptr);
    ASSERT_NE(wxedit, nullptr);
    qkVString items;
    items.push_back(qkString("Receptor"));
    items.push_back(qkString("Transmitter"));
    qoDlgFillCombo(dialog, 10, items);
    qoDlgSetComboSelection(dialog, 10, 1);
    ASSERT_EQ(wxchoice->GetCount(), 2u);
    EXPECT_EQ(wxchoice->GetString(1), "Transmitter");
    EXPECT_EQ(wxchoice->GetSelection(), 1);
    wxchoice->SetSelection(0);
    wxCommandEvent picked(wxEVT_CHOICE, wxchoice->GetId());
    picked.SetInt(0);
    picked.SetEventObject(wxchoice);
    wxchoice->GetEventHandler()->ProcessEvent(picked);
    int32_t selection = -1;
    qoDlgGetComboSelection(dialog, 10, selection);
    EXPECT_EQ(selection, 0);
    qoDlgSetChecked(dialog, 11, true);
    EXPECT_TRUE(wxcheck->GetValue());
    wxcheck->SetValue(false);
    wxCommandEvent unticked(wxEVT_CHECKBOX, wxcheck->GetId());
    unticked.SetInt(0);
    unticked.SetEventObject(wxcheck);
    wxcheck->GetEventHandler()->ProcessEvent(unticked);
    EXPECT_FALSE(qoDlgIsChecked(dialog, 11));
    qoDlgSetFloat(dialog, 12, 0.25f);
    EXPECT_EQ(wxedit->GetValue(), "0.25");
    wxedit->SetValue(wxString(300, 'a'));
    qkString typed;
    qoDlgGetText(dialog, 12, typed);
    EXPECT_EQ(std::string(typed.c_str()), std::string(255, 'a'));
    qoDlgEnable(dialog, 12, false);
    EXPECT_FALSE(wxedit->IsEnabled());

    delete dialog;
    Pump();
    pfDesktopFileDialog::ClearAnswers();
    desktop.Stop();
}

} // namespace
