// The desktop's wx form on a virtual X server of the test's own: values set through the views read back from the
// models.
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopListView.h"
#include "pfDesktopPropertyGrid.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopStatusBar.h"
#include "pfDesktopTabControl.h"
#include "pfDesktopTextControl.h"
#include "pfDesktopTrackBar.h"
#include "pfDesktopTreeCtrl.h"
#include "pfDesktopView.h"
#include "vhXvfbDesktop.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// GTK and fontconfig keep blocks for the life of the process that they never free (their caches and the font
// configuration). The leak check of this binary passes over those libraries only; it unwinds
// every allocation in full, since they are built without frame pointers and a fast unwind would stop inside
// them, before the frame of the library that can be named.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libfontconfig.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

uint32_t g_Now = 0;

uint32_t Ticks()
{
    return g_Now;
}

template <class T> T* ViewOf(pfDesktopWindow* window)
{
    return window->GetView() != nullptr ? dynamic_cast<T*>(window->GetView()->GetWxWindow()) : nullptr;
}

void Pump()
{
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
}

// wx takes item and window identifiers below 0x7FFF only and asserts on others (on a display it then waits on
// its assert dialog): the program's own identifiers above that, and one of wx's stock identifiers, reach wx as
// identifiers of the layer's own, and a chosen item comes back as the program's command.
std::vector<std::string> g_Asserts;

void RecordAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& message)
{
    g_Asserts.push_back(std::string(file.utf8_str()) + ":" + std::to_string(line) + " " + std::string(cond.utf8_str()) +
                        " " + std::string(message.utf8_str()));
}

// Run inside the one case that starts wx: GTK starts once in a process, on one display.
void CheckTheProgramsOwnIdentifiers()
{
    auto* frame = new pfDesktopFrame(nullptr, 40000);
    std::vector<uint32_t> commands;
    frame->SetCommandHandler([&](pfDesktopFrame&, uint32_t id) { commands.push_back(id); });
    const size_t file = frame->AddMenu("&File");
    const uint32_t ids[] = {57664, 57665, 5006, 0xFFFFFFFFu};
    for (uint32_t id : ids)
        frame->AddMenuItem(file, id, "Item " + std::to_string(id));
    auto* bar = new pfDesktopStatusBar(frame, 59393);
    auto* list = new pfDesktopListView(frame, 0x7FFF);
    auto* text = new pfDesktopTextControl(frame, 65535);
    frame->Show(true);
    Pump();

    auto* wxframe = wxDynamicCast(wxGetTopLevelParent(frame->GetView()->GetWxWindow()), wxFrame);
    ASSERT_NE(wxframe, nullptr);
    ASSERT_NE(wxframe->GetMenuBar(), nullptr);
    wxMenu* popup = wxframe->GetMenuBar()->GetMenu(0);
    ASSERT_EQ(popup->GetMenuItemCount(), 4u);
    std::vector<int> wxIds;
    for (size_t i = 0; i < 4; ++i)
    {
        const int wxId = popup->FindItemByPosition(i)->GetId();
        EXPECT_GT(wxId, wxID_HIGHEST) << ids[i];
        EXPECT_LT(wxId, 0x7FFF) << ids[i];
        EXPECT_EQ(popup->FindItemByPosition(i)->GetItemLabelText(), "Item " + std::to_string(ids[i]));
        wxIds.push_back(wxId);
    }
    EXPECT_EQ(std::set<int>(wxIds.begin(), wxIds.end()).size(), 4u);
    // Checks and grays reach the item given for the program's identifier.
    frame->CheckMenuItem(57665, true);
    EXPECT_TRUE(popup->IsChecked(wxIds[1]));
    EXPECT_FALSE(popup->IsChecked(wxIds[0]));
    frame->EnableMenuItem(57664, false);
    EXPECT_FALSE(popup->IsEnabled(wxIds[0]));
    EXPECT_TRUE(popup->IsEnabled(wxIds[1]));
    // A chosen item is the program's command; a grayed one and an identifier the table never gave are nothing.
    for (int wxId : {wxIds[1], wxIds[3], wxIds[2], wxIds[0], 0x7FFE})
    {
        wxCommandEvent chosen(wxEVT_MENU, wxId);
        wxframe->GetEventHandler()->ProcessEvent(chosen);
    }
    EXPECT_EQ(commands, (std::vector<uint32_t>{57665, 0xFFFFFFFFu, 5006}));
    // A menu made again gives the same identifiers.
    frame->AddMenuItem(file, 57666, "Item 57666");
    Pump();
    popup = wxframe->GetMenuBar()->GetMenu(0);
    ASSERT_EQ(popup->GetMenuItemCount(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(popup->FindItemByPosition(i)->GetId(), wxIds[i]);

    // The windows made with the program's identifiers.
    ASSERT_NE(wxframe->GetStatusBar(), nullptr);
    bar->SetParts({-1});
    bar->SetPartText(0, "Ready");
    EXPECT_EQ(wxframe->GetStatusBar()->GetStatusText(0), "Ready");
    for (wxWindow* window :
         {static_cast<wxWindow*>(wxframe->GetStatusBar()), ViewOf<wxWindow>(list), ViewOf<wxWindow>(text)})
    {
        ASSERT_NE(window, nullptr);
        EXPECT_GT(window->GetId(), wxID_HIGHEST);
        EXPECT_LT(window->GetId(), 0x7FFF);
    }
    EXPECT_EQ(bar->GetId(), 59393);
    EXPECT_EQ(text->GetId(), 65535);

    delete frame;
    Pump();
}

// Run inside the one case that starts wx: the wx button's mouse press holds the model's button until its release
// or until the pointer leaves it.
void CheckAButtonIsHeldByTheMouse()
{
    auto* frame = new pfDesktopFrame;
    auto* button = new pfDesktopPushButton(frame, 7);
    button->SetText("++");
    button->Move(10, 10, 60, 30);
    frame->Show(true);
    Pump();
    wxWindow* view = button->GetView()->GetWxWindow();
    const auto send = [&](wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(view);
        event.SetId(view->GetId());
        view->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEFT_DOWN);
    EXPECT_TRUE(button->IsHeld());
    Pump();
    EXPECT_TRUE(button->IsHeld());
    send(wxEVT_LEFT_UP);
    EXPECT_FALSE(button->IsHeld());
    send(wxEVT_LEFT_DOWN);
    send(wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(button->IsHeld());
    send(wxEVT_LEFT_UP);
    delete frame;
    Pump();
}

// The tree's items and selection as wx shows them, and a person's selection through wx told to the model in
// the order of selecting.
void CheckTheTree()
{
    auto* frame = new pfDesktopFrame(nullptr, 41000);
    frame->Move(10, 10, 300, 300);
    auto* tree = new pfDesktopTreeCtrl(frame, 1014, true);
    tree->Move(5, 5, 280, 280);
    const pfDesktopTreeCtrl::Item folder = tree->InsertItem(pfDesktopTreeCtrl::ROOT, "DIR houses", 2, 2);
    const pfDesktopTreeCtrl::Item first = tree->InsertItem(folder, "house01");
    const pfDesktopTreeCtrl::Item second = tree->InsertItem(folder, "house02");
    tree->Expand(folder, true);
    tree->SelectItem(second);
    frame->Show(true);
    Pump();
    auto* wxtree = ViewOf<wxTreeCtrl>(tree);
    ASSERT_NE(wxtree, nullptr);
    EXPECT_EQ(wxtree->GetCount(), 3u);
    wxArrayTreeItemIds shown;
    wxtree->GetSelections(shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::string(wxtree->GetItemText(shown[0]).utf8_str()), "house02");
    std::vector<std::vector<pfDesktopTreeCtrl::Item>> chosen;
    tree->SetSelectionHandler([&chosen](pfDesktopTreeCtrl& t) { chosen.push_back(t.GetSelections()); });
    // wx's own selection of the first house as well, as a person's control-click makes it.
    wxTreeItemIdValue cookie;
    const wxTreeItemId wxfolder = wxtree->GetFirstChild(wxtree->GetRootItem(), cookie);
    const wxTreeItemId wxfirst = wxtree->GetFirstChild(wxfolder, cookie);
    wxtree->SelectItem(wxfirst, true);
    Pump();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), (std::vector<pfDesktopTreeCtrl::Item>{second, first}));
    delete frame;
    Pump();
}

TEST(pfDesktopXvfbTest, TheRealWindowsShowTheModelsAndTellThemWhatIsSetInThem)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfbDesktop desktop;
    const std::string failure = desktop.Start();
    ASSERT_TRUE(failure.empty()) << failure;
    g_Now = 1000;
    pfDesktopApp::SetTickSource(Ticks);
    g_Asserts.clear();
    const wxAssertHandler_t keptAssertHandler = wxSetAssertHandler(RecordAssert);

    auto* frame = new pfDesktopFrame;
    frame->SetText("Script Editor");
    frame->Move(5, 5, 640, 480);
    std::vector<uint32_t> commands;
    frame->SetCommandHandler([&](pfDesktopFrame&, uint32_t id) { commands.push_back(id); });
    const size_t view = frame->AddMenu("View");
    frame->AddMenuItem(view, 8, "Local variables");
    frame->AddMenuItem(view, 9, "Global variables");
    auto* bar = new pfDesktopStatusBar(frame, 0);
    auto* list = new pfDesktopListView(frame, 1);
    auto* text = new pfDesktopTextControl(frame, 2);
    auto* combo = new pfDesktopComboBox(frame, 3);
    auto* check = new pfDesktopCheckBox(frame, 4);
    auto* edit = new pfDesktopEditBox(frame, 5);
    auto* grid = new pfDesktopPropertyGrid(frame, 6);
    list->Move(0, 0, 200, 150);
    text->Move(220, 0, 400, 300);
    combo->Move(0, 160, 150, 25);
    check->Move(0, 190, 150, 25);
    edit->Move(0, 220, 150, 25);
    grid->Move(0, 250, 200, 150);
    frame->Show(true);
    Pump();

    // The frame, its menus and its status bar.
    auto* wxframe = wxDynamicCast(wxGetTopLevelParent(frame->GetView()->GetWxWindow()), wxFrame);
    ASSERT_NE(wxframe, nullptr);
    EXPECT_EQ(wxframe->GetTitle(), "Script Editor");
    ASSERT_NE(wxframe->GetMenuBar(), nullptr);
    ASSERT_EQ(wxframe->GetMenuBar()->GetMenu(0)->GetMenuItemCount(), 2u);
    const int local = wxframe->GetMenuBar()->GetMenu(0)->FindItemByPosition(0)->GetId();
    const int global = wxframe->GetMenuBar()->GetMenu(0)->FindItemByPosition(1)->GetId();
    frame->CheckMenuItem(9, true);
    EXPECT_TRUE(wxframe->GetMenuBar()->IsChecked(global));
    frame->EnableMenuItem(8, false);
    EXPECT_FALSE(wxframe->GetMenuBar()->IsEnabled(local));
    frame->EnableMenuItem(8, true);
    wxCommandEvent menu(wxEVT_MENU, local);
    wxframe->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(commands, (std::vector<uint32_t>{8}));
    bar->SetParts({540, -1});
    bar->SetPartText(1, "Ln 3");
    ASSERT_NE(wxframe->GetStatusBar(), nullptr);
    EXPECT_EQ(wxframe->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(wxframe->GetStatusBar()->GetStatusText(1), "Ln 3");

    // The list: rows shown, a row selected in the view is the model's selection.
    list->InsertColumn(0, "Compiled functions", 120);
    list->AddRow("void Init()");
    list->AddRow("s32 Add(s32,s32)");
    auto* wxlist = ViewOf<wxListCtrl>(list);
    ASSERT_NE(wxlist, nullptr);
    ASSERT_EQ(wxlist->GetItemCount(), 2);
    EXPECT_EQ(wxlist->GetItemText(1), "s32 Add(s32,s32)");
    EXPECT_EQ(wxlist->GetColumnWidth(0), 120);
    EXPECT_EQ(wxlist->GetSize().GetWidth(), 200);
    wxlist->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump();
    EXPECT_EQ(list->GetSelection(), 1);

    // The text control: text typed into the view is the model's text, and sets the modified flag.
    text->SetText("void Init()\n{\n}\n");
    text->SetColour(0, 4, 0xFF0000);
    text->DefineMarker(0, pfDesktopTextControl::MarkerShape::Circle, 0x000078, 0x000078);
    text->AddMarker(1, 0);
    auto* stc = ViewOf<wxStyledTextCtrl>(text);
    ASSERT_NE(stc, nullptr);
    EXPECT_EQ(stc->GetText(), "void Init()\n{\n}\n");
    EXPECT_NE(stc->GetStyleAt(0), stc->GetStyleAt(5));
    EXPECT_NE(stc->MarkerGet(1) & 1, 0);
    EXPECT_FALSE(text->IsModified());
    stc->InsertText(0, "static ");
    Pump();
    EXPECT_EQ(text->GetText(), "static void Init()\n{\n}\n");
    EXPECT_TRUE(text->IsModified());
    stc->InsertText(static_cast<int>(stc->GetLength()), "// end\n");
    EXPECT_TRUE(text->HasMarker(1, 0));
    EXPECT_EQ(text->GetLine(3), "// end\n");
    text->SetSelection(7, 11);
    EXPECT_EQ(stc->GetSelectedText(), "void");

    // The dialog controls.
    combo->AddItem("Receptor");
    combo->AddItem("Transmitter");
    auto* choice = ViewOf<wxChoice>(combo);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 2u);
    choice->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetInt(1);
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(combo->GetSelection(), 1);
    auto* box = ViewOf<wxCheckBox>(check);
    ASSERT_NE(box, nullptr);
    box->SetValue(true);
    wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
    clicked.SetInt(1);
    clicked.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(clicked);
    EXPECT_TRUE(check->IsChecked());
    check->SetChecked(false);
    EXPECT_FALSE(box->GetValue());
    auto* field = ViewOf<wxTextCtrl>(edit);
    ASSERT_NE(field, nullptr);
    field->SetValue("Tower");
    EXPECT_EQ(edit->GetText(), "Tower");
    edit->Enable(false);
    EXPECT_FALSE(field->IsEnabled());

    // The property grid: a value changed in the view reaches the owner, whose answer the view then shows.
    grid->SetEventHandler([](pfDesktopPropertyGrid& g, pfDesktopPropertyGrid::Event what, int32_t row, int32_t) {
        if (what == pfDesktopPropertyGrid::Event::Click && g.GetEditor() == pfDesktopPropertyGrid::Editor::None)
            g.OpenTextEditor(static_cast<size_t>(row), g.GetRow(static_cast<size_t>(row))->m_Value);
        else if (what == pfDesktopPropertyGrid::Event::EditorReturn)
        {
            // The owner keeps the number within 0 and 10.
            const int value = std::max(0, std::min(std::atoi(g.GetEditorText().c_str()), 10));
            g.CloseEditor();
            g.SetRowValue(static_cast<size_t>(row), std::to_string(value));
        }
    });
    pfDesktopPropertyGrid::Row row;
    row.m_Name = "Floors";
    row.m_Value = "3";
    row.m_Kind = pfDesktopPropertyGrid::Kind::Integer;
    grid->AddRow(row);
    auto* wxgrid = ViewOf<wxPropertyGrid>(grid);
    ASSERT_NE(wxgrid, nullptr);
    wxPGProperty* property = wxgrid->GetPropertyByName("row0");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetValueAsString(), "3");
    wxgrid->ChangePropertyValue(property, wxString("25"));
    Pump();
    EXPECT_EQ(grid->GetRow(0)->m_Value, "10");
    EXPECT_EQ(property->GetValueAsString(), "10");

    // Timers tick and a nested loop runs the wx events until it is ended.
    int ticks = 0;
    frame->SetTimerHandler([&](pfDesktopWindow&, uint32_t) {
        if (++ticks == 2)
            pfDesktopApp::EndNestedLoop(31);
    });
    frame->SetTimer(1, 100);
    int passes = 0;
    pfDesktopApp::SetLoopHook([&]() {
        ++passes;
        g_Now += 50;
    });
    EXPECT_EQ(pfDesktopApp::RunNestedLoop(), 31);
    EXPECT_EQ(ticks, 2);
    EXPECT_GE(passes, 4);
    pfDesktopApp::SetLoopHook(nullptr);

    // A file dialog answers from a test's script on a display too, without showing a window.
    pfDesktopFileDialog::PushAnswer("scripts/a.scp");
    pfDesktopFileRequest request;
    request.m_Owner = frame;
    std::vector<std::string> paths;
    EXPECT_TRUE(pfDesktopFileDialog::Show(request, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"scripts/a.scp"}));

    // Every kind that shows changes of its own ends its update alike: a change it does not show itself reaches
    // the common part (enabled state, place, visibility), and after any update a person's act is taken again.
    auto* tabs = new pfDesktopTabControl(frame, 7);
    tabs->Move(220, 310, 300, 120);
    tabs->InsertTab(-1, "Locals", nullptr, 0);
    tabs->InsertTab(-1, "Globals", nullptr, 0);
    Pump();
    struct Kind
    {
        const char* name;
        pfDesktopWindow* model;
    };
    // A track bar shows the model's range and position, and a thumb let go reaches the release handler.
    auto* track = new pfDesktopTrackBar(frame, 8);
    track->Move(220, 440, 200, 30);
    std::vector<int32_t> released;
    track->SetReleaseHandler([&](pfDesktopTrackBar&, int32_t position) { released.push_back(position); });
    track->SetPosition(30);
    Pump();
    auto* slider = ViewOf<wxSlider>(track);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMax(), 100);
    EXPECT_EQ(slider->GetValue(), 30);
    EXPECT_TRUE(released.empty());
    slider->SetValue(50);
    wxScrollEvent letGo(wxEVT_SCROLL_THUMBRELEASE, slider->GetId(), 50);
    letGo.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(letGo);
    Pump();
    EXPECT_EQ(released, (std::vector<int32_t>{50}));
    EXPECT_EQ(track->GetPosition(), 50);
    track->SetRange(0, 10);
    EXPECT_EQ(slider->GetMax(), 10);
    EXPECT_EQ(slider->GetValue(), 10);
    const Kind kinds[] = {{"list", list}, {"text", text}, {"grid", grid}, {"tabs", tabs}, {"track", track}};
    for (const Kind& k : kinds)
    {
        wxWindow* window = k.model->GetView()->GetWxWindow();
        k.model->Enable(false);
        EXPECT_FALSE(window->IsEnabled()) << k.name;
        k.model->Enable(true);
        EXPECT_TRUE(window->IsEnabled()) << k.name;
        k.model->Move(10, 420, 180, 50);
        EXPECT_EQ(window->GetSize().GetWidth(), 180) << k.name;
        k.model->Show(false);
        EXPECT_FALSE(window->IsShown()) << k.name;
        k.model->Show(true);
        EXPECT_TRUE(window->IsShown()) << k.name;
    }
    // The tab control after a change of its own and after a common one: the page a person picks is the
    // model's selection.
    auto* book = ViewOf<wxNotebook>(tabs);
    ASSERT_NE(book, nullptr);
    tabs->Select(0);
    tabs->Enable(true);
    book->SetSelection(1);
    Pump();
    EXPECT_EQ(tabs->GetSelection(), 1);
    tabs->SetTabText(0, "Local variables");
    EXPECT_EQ(book->GetPageText(0), "Local variables");
    book->SetSelection(0);
    Pump();
    EXPECT_EQ(tabs->GetSelection(), 0);

    delete frame;
    Pump();
    CheckTheProgramsOwnIdentifiers();
    CheckAButtonIsHeldByTheMouse();
    CheckTheTree();
    wxSetAssertHandler(keptAssertHandler);
    EXPECT_TRUE(g_Asserts.empty()) << g_Asserts.front();
    pfDesktopApp::SetTickSource(nullptr);
    desktop.Stop();
}

} // namespace
