// pfDesktopFrame: the top-level window's model and its wx frame, menu bar and client panel.
#include "pfDesktopFrame.h"

#include "pfDesktopWorkArea.h"
#include "pfDesktopWxView.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

namespace {

// The frame's view: a wx frame whose client area is a panel, so that children are placed by pixels in it.
class pfDesktopFrameView final : public pfDesktopWxView
{
public:
    // The panel is made as the frame's only child, so wx stretches it over the client area. Input
    // is bound to the panel, while closing, menu, size, move and activation events come from the
    // frame itself.
    pfDesktopFrameView(pfDesktopFrame* model, wxFrame* frame)
        : pfDesktopWxView(model, frame), m_Frame(frame), m_Panel(new wxPanel(frame, wxID_ANY))
    {
        BindInput(m_Panel);
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // The model decides; the frame itself goes only when its model is deleted.
            if (event.CanVeto())
                event.Veto();
            if (m_Model != nullptr)
                static_cast<pfDesktopFrame*>(m_Model)->Close();
        });
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            // The items carry the wx identifiers given for the commands; the model hears its own.
            const int64_t command = pfDesktopProgramId(event.GetId());
            // Identifiers that stand for no positive command are dropped; AddMenuItem refuses 0
            // for the same reason.
            if (m_Model != nullptr && command > 0)
                static_cast<pfDesktopFrame*>(m_Model)->ChooseMenuItem(static_cast<uint32_t>(command));
        });
        frame->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // Skip lets wx's own size handling run, which fits the panel to the frame; without it
            // the panel would keep its old size.
            event.Skip();
            // While m_Applying is set the change comes from the model, so it is not reported back
            // as a person's move.
            if (m_Model != nullptr && !m_Applying)
                m_Model->ViewMoved(CurrentRect());
        });
        frame->Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
            event.Skip();
            if (m_Model != nullptr && !m_Applying)
                m_Model->ViewMoved(CurrentRect());
        });
        frame->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
            event.Skip();
            if (m_Model != nullptr)
                m_Model->ViewFocus(event.GetActive());
        });
        ShowText();
        ShowMenus();
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        switch (what)
        {
        // Added menus and items rebuild the whole bar, while the cases for one item or one menu's
        // enabling change the existing bar in place.
        case pfDesktopFrame::ChangeMenus:
            ShowMenus();
            return;
        case pfDesktopFrame::ChangeMenuItem:
            ShowItem(static_cast<uint32_t>(first));
            return;
        case pfDesktopFrame::ChangeMaximised:
            // Keeps size and move events sent during Maximize from overwriting the model's
            // rectangle.
            m_Applying = true;
            m_Frame->Maximize(static_cast<pfDesktopFrame*>(m_Model)->IsMaximised());
            m_Applying = false;
            return;
        case pfDesktopFrame::ChangeMenuEnabled:
            // Here first is the menu's index and second its enabled state as 1 or 0. The index is
            // checked against the bar that is really there, which may be none.
            if (wxMenuBar* bar = m_Frame->GetMenuBar();
                bar != nullptr && first >= 0 && static_cast<size_t>(first) < bar->GetMenuCount())
                bar->EnableTop(static_cast<size_t>(first), second != 0);
            return;
        default:
            pfDesktopWxView::Update(what, first, second);
        }
    }

    // Children take this window as their wx parent, so they land in the panel. Code that needs the
    // frame must climb up with wxGetTopLevelParent.
    wxWindow* GetWxWindow() override { return m_Panel; }

protected:
    void ShowText() override { m_Frame->SetTitle(pfDesktopToWx(m_Model->GetText())); }

private:
    // The frame's outer rectangle in screen coordinates, borders and title included, not the
    // panel's area.
    pfDesktopRect CurrentRect() const
    {
        const wxRect rect = m_Frame->GetRect();
        return {rect.x, rect.y, rect.width, rect.height};
    }

    void ShowMenus()
    {
        const auto& menus = static_cast<pfDesktopFrame*>(m_Model)->GetMenus();
        if (menus.empty())
        {
            if (m_Frame->GetMenuBar() != nullptr)
            {
                wxMenuBar* bar = m_Frame->GetMenuBar();
                // SetMenuBar only detaches the old bar, so it has to be deleted by hand
                // afterwards.
                m_Frame->SetMenuBar(nullptr);
                delete bar;
            }
            return;
        }
        // The new bar is filled completely before it replaces the old one, and every state is read
        // from the model. Pointers to wx menus or items do not outlive a rebuild.
        wxMenuBar* bar = new wxMenuBar;
        for (const pfDesktopFrame::Menu& menu : menus)
        {
            wxMenu* popup = new wxMenu;
            for (const pfDesktopFrame::MenuItem& item : menu.m_Items)
            {
                if (item.m_Separator)
                {
                    popup->AppendSeparator();
                    continue;
                }
                // The labels' tab-separated key names are texts only: the model reads the keys itself.
                wxString label = pfDesktopToWx(item.m_Text);
                // wx reads what follows a tab as an accelerator: "Save\tCtrl+S" would make wx
                // answer the key as well as the model.
                label.Replace("\t", "    ");
                // Each entry is made checkable because wx allows Check only on such items, and the
                // model may check any command later.
                wxMenuItem* entry = popup->AppendCheckItem(pfDesktopWxId(item.m_Id), label);
                entry->Check(item.m_Checked);
                entry->Enable(item.m_Enabled);
            }
            // The bar takes ownership of the popup here, so deleting the bar also deletes its
            // menus and items.
            bar->Append(popup, pfDesktopToWx(menu.m_Title));
        }
        wxMenuBar* old = m_Frame->GetMenuBar();
        m_Frame->SetMenuBar(bar);
        // wx allows EnableTop only once the bar belongs to a frame, so this comes after
        // SetMenuBar.
        for (size_t i = 0; i < menus.size(); ++i)
            bar->EnableTop(i, menus[i].m_Enabled);
        // Deleted only after the frame has let go of it; on the first build it is null and nothing
        // happens.
        delete old;
    }

    void ShowItem(uint32_t id)
    {
        wxMenuBar* bar = m_Frame->GetMenuBar();
        const auto* model = static_cast<pfDesktopFrame*>(m_Model);
        const int wxId = pfDesktopWxId(id);
        // wx asserts when Check or Enable gets an identifier the bar lacks, so an unknown one
        // stops here.
        if (bar == nullptr || wxId == wxID_ANY || bar->FindItem(wxId) == nullptr)
            return;
        bar->Check(wxId, model->IsMenuItemChecked(id));
        bar->Enable(wxId, model->IsMenuItemEnabled(id));
    }

    wxFrame* m_Frame;
    wxPanel* m_Panel;
};

} // namespace

// The base gets no parent, since a frame is top-level; the owner is kept apart and serves only
// MakeView here. The frame is hidden and sized 400 by 300 before Realise, so a view made there
// starts from that state.
pfDesktopFrame::pfDesktopFrame(pfDesktopFrame* owner, int32_t id) : pfDesktopWindow(nullptr, id), m_Owner(owner)
{
    Show(false);
    Move(0, 0, 400, 300);
    Realise();
}

pfDesktopFrame::~pfDesktopFrame() = default;

pfDesktopView* pfDesktopFrame::MakeView(pfDesktopView*)
{
    wxWindow* ownerWindow = nullptr;
    // The owner's view hands out its panel, so the wx parent is the frame found above it. An owner
    // without a view leaves the new frame unowned.
    if (m_Owner != nullptr && m_Owner->GetView() != nullptr)
        ownerWindow = wxGetTopLevelParent(m_Owner->GetView()->GetWxWindow());
    wxFrame* frame = new wxFrame(ownerWindow, wxID_ANY, pfDesktopToWx(GetText()));
    return new pfDesktopFrameView(this, frame);
}

// The handler gets only the new width and height; the position has to be read from GetRect.
void pfDesktopFrame::OnMoved()
{
    if (m_SizeHandler)
        m_SizeHandler(*this, GetRect().m_Width, GetRect().m_Height);
}

void pfDesktopFrame::Command(uint32_t commandId)
{
    if (m_CommandHandler)
        m_CommandHandler(*this, commandId);
}

void pfDesktopFrame::Maximise(bool maximised)
{
    // Set before Changed, because the view reads IsMaximised when it is told. With false the
    // rectangle is left as it is here.
    m_Maximised = maximised;
    // The work area is the maximised place; without a screen (headless) the frame keeps its own.
    pfDesktopRect area;
    if (maximised && pfDesktopGetWorkArea(area))
        Move(area.m_X, area.m_Y, area.m_Width, area.m_Height);
    Changed(ChangeMaximised);
}

// A close handler replaces the default entirely: the frame stays shown unless the handler hides
// it. Without one the frame is hidden, not deleted, and can be shown again.
void pfDesktopFrame::Close()
{
    if (m_CloseHandler)
        m_CloseHandler(*this);
    else
        Show(false);
}

size_t pfDesktopFrame::AddMenu(const std::string& title)
{
    // A new menu starts enabled and empty. Its index is what AddMenuItem, AddMenuSeparator and
    // EnableMenu take; the first menu gets 0.
    m_Menus.push_back(Menu{title, true, {}});
    Changed(ChangeMenus);
    return m_Menus.size() - 1;
}

bool pfDesktopFrame::AddMenuItem(size_t menu, uint32_t commandId, const std::string& text)
{
    // Command 0 is refused because FindItem and GetMenuItemId use 0 to mean no command.
    if (menu >= m_Menus.size() || commandId == 0)
        return false;
    MenuItem item;
    item.m_Id = commandId;
    item.m_Text = text;
    m_Menus[menu].m_Items.push_back(item);
    Changed(ChangeMenus);
    return true;
}

// Separators take a place in the item list: after Open, a separator and Exit, the count is 3 and
// Exit has index 2.
bool pfDesktopFrame::AddMenuSeparator(size_t menu)
{
    if (menu >= m_Menus.size())
        return false;
    MenuItem item;
    item.m_Separator = true;
    m_Menus[menu].m_Items.push_back(item);
    Changed(ChangeMenus);
    return true;
}

std::string pfDesktopFrame::GetMenuTitle(size_t menu) const
{
    return menu < m_Menus.size() ? m_Menus[menu].m_Title : std::string();
}

size_t pfDesktopFrame::GetMenuItemCount(size_t menu) const
{
    return menu < m_Menus.size() ? m_Menus[menu].m_Items.size() : 0;
}

uint32_t pfDesktopFrame::GetMenuItemId(size_t menu, size_t item) const
{
    if (menu >= m_Menus.size() || item >= m_Menus[menu].m_Items.size())
        return 0;
    return m_Menus[menu].m_Items[item].m_Id;
}

pfDesktopFrame::MenuItem* pfDesktopFrame::FindItem(uint32_t commandId, size_t* menu)
{
    // The search lives in the const form; casting const away is allowed since this object is not
    // const. The pointer leads into m_Menus, so adding a menu or item may make it dangle.
    return const_cast<MenuItem*>(static_cast<const pfDesktopFrame*>(this)->FindItem(commandId, menu));
}

const pfDesktopFrame::MenuItem* pfDesktopFrame::FindItem(uint32_t commandId, size_t* menu) const
{
    if (commandId == 0)
        return nullptr;
    // Menus are searched in order and the first match wins: a command present in menus 0 and 2 is
    // found in menu 0.
    for (size_t m = 0; m < m_Menus.size(); ++m)
        for (const MenuItem& item : m_Menus[m].m_Items)
            if (item.m_Id == commandId && !item.m_Separator)
            {
                // Written only on a match, so the caller's value stays when nothing is found.
                if (menu != nullptr)
                    *menu = m;
                return &item;
            }
    return nullptr;
}

std::string pfDesktopFrame::GetMenuItemText(uint32_t commandId) const
{
    const MenuItem* item = FindItem(commandId);
    return item != nullptr ? item->m_Text : std::string();
}

bool pfDesktopFrame::CheckMenuItem(uint32_t commandId, bool checked)
{
    MenuItem* item = FindItem(commandId);
    if (item == nullptr)
        return false;
    item->m_Checked = checked;
    // The identifier travels as a signed number and Update casts it back, so 4000000000 passes as
    // -294967296 and arrives unchanged.
    Changed(ChangeMenuItem, static_cast<int32_t>(commandId));
    return true;
}

bool pfDesktopFrame::IsMenuItemChecked(uint32_t commandId) const
{
    const MenuItem* item = FindItem(commandId);
    return item != nullptr && item->m_Checked;
}

// Changes the item's own flag and leaves its menu's alone; ChooseMenuItem needs both to be set.
bool pfDesktopFrame::EnableMenuItem(uint32_t commandId, bool enabled)
{
    MenuItem* item = FindItem(commandId);
    if (item == nullptr)
        return false;
    item->m_Enabled = enabled;
    Changed(ChangeMenuItem, static_cast<int32_t>(commandId));
    return true;
}

// An unknown command counts as disabled, so false does not prove that the item exists.
bool pfDesktopFrame::IsMenuItemEnabled(uint32_t commandId) const
{
    const MenuItem* item = FindItem(commandId);
    return item != nullptr && item->m_Enabled;
}

// The menu's flag is kept apart from its items' flags, so enabling the menu again brings back each
// item's earlier state.
bool pfDesktopFrame::EnableMenu(size_t menu, bool enabled)
{
    if (menu >= m_Menus.size())
        return false;
    m_Menus[menu].m_Enabled = enabled;
    Changed(ChangeMenuEnabled, static_cast<int32_t>(menu), enabled ? 1 : 0);
    return true;
}

bool pfDesktopFrame::IsMenuEnabled(size_t menu) const
{
    return menu < m_Menus.size() && m_Menus[menu].m_Enabled;
}

// The wx menu event comes through here too, so both routes obey the model's flags. An enabled item
// in a disabled menu gives false and no command. True means the choice was let through, even with
// no command handler set; the item's check mark is left for the program to change.
bool pfDesktopFrame::ChooseMenuItem(uint32_t commandId)
{
    size_t menu = 0;
    const MenuItem* item = FindItem(commandId, &menu);
    if (item == nullptr || !item->m_Enabled || !m_Menus[menu].m_Enabled)
        return false;
    // The handler may add menus and so move the items; the item pointer must not be used after
    // this call.
    Command(commandId);
    return true;
}
