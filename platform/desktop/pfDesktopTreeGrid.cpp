// pfDesktopTreeGrid: the tree grid's wx view, which paints the source's rows and brings the mouse and the edit.
#include "pfDesktopTreeGrid.h"

#include "pfDesktopWxView.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <set>

namespace {

// Every tree grid that has a view, to tell which one lies under a screen point.
std::set<pfDesktopTreeGrid*>& TreeGrids()
{
    // Created at the first call, so it exists whenever a view registers itself.
    static std::set<pfDesktopTreeGrid*> s_Grids;
    return s_Grids;
}

// Takes 0x00BBGGRR: 0x00C8D0D4 gives red 212, green 208, blue 200.
wxColour FromBgr(uint32_t colour)
{
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Fills category rows and read-only check boxes, and is the base of the lighter tint behind rows
// with sons.
const wxColour s_CategoryBar(212, 208, 200);
const wxColour s_Lines(192, 192, 192);

// The font of the given weight and slant, from the system's font.
// A number row's up-down button: two halves, an arrow up in the upper and down in the lower.
void DrawSpinButton(wxDC& dc, int32_t left, int32_t top, int32_t height)
{
    const int32_t width = pfDesktopTreeGrid::s_SpinWidth;
    // An odd height gives the extra pixel to the lower half: 15 splits into 7 and 8.
    const int32_t half = height / 2;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(left, top, width, half);
    dc.DrawRectangle(left, top + half, width, height - half);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    const int32_t middle = left + width / 2;
    // For a height of 15 the upper arrow has its base at top + 4 and its tip at top + 2; the lower
    // one has its base at top + 10 and its tip at top + 13.
    const wxPoint up[3] = {{middle - 3, top + half - 3}, {middle + 3, top + half - 3}, {middle, top + 2}};
    const wxPoint down[3] = {{middle - 3, top + half + 3}, {middle + 3, top + half + 3}, {middle, top + height - 2}};
    dc.DrawPolygon(3, up);
    dc.DrawPolygon(3, down);
}

// Works on a copy, so the base font can serve for several variants. The weight is a number, not
// just normal or bold, because the source's look gives it that way.
wxFont MakeFont(const wxFont& base, int32_t weight, bool italic)
{
    wxFont font = base;
    font.SetNumericWeight(weight);
    font.SetStyle(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    return font;
}

// Paints the grid and passes input on, but keeps no rows itself: each paint asks the source for
// the look, rows, popup and help texts. Mouse, wheel and edit events go to the source as window
// coordinates or text. When the source's state changes, ChangeRows moves the edit field and
// repaints.
class pfDesktopTreeGridView final : public pfDesktopWxView
{
public:
    pfDesktopTreeGridView(pfDesktopTreeGrid* model, wxWindow* window) : pfDesktopWxView(model, window), m_Grid(model)
    {
        // wxAutoBufferedPaintDC in OnPaint requires this style; it also leaves clearing the
        // background to OnPaint.
        window->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // One edit field serves every row: it is moved over the value being edited and hidden
        // otherwise. Without wxTE_PROCESS_ENTER it would not send the Enter event bound below.
        m_Edit = new wxTextCtrl(window, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER | wxBORDER_NONE);
        m_Edit->Hide();
        window->Bind(wxEVT_PAINT, &pfDesktopTreeGridView::OnPaint, this);
        window->Bind(wxEVT_SIZE, &pfDesktopTreeGridView::OnSize, this);
        window->Bind(wxEVT_LEFT_DOWN, &pfDesktopTreeGridView::OnLeftDown, this);
        window->Bind(wxEVT_LEFT_DCLICK, &pfDesktopTreeGridView::OnLeftDouble, this);
        window->Bind(wxEVT_LEFT_UP, &pfDesktopTreeGridView::OnLeftUp, this);
        window->Bind(wxEVT_RIGHT_DOWN, &pfDesktopTreeGridView::OnRightDown, this);
        window->Bind(wxEVT_MOTION, &pfDesktopTreeGridView::OnMotion, this);
        window->Bind(wxEVT_MOUSEWHEEL, &pfDesktopTreeGridView::OnWheel, this);
        m_Edit->Bind(wxEVT_TEXT, &pfDesktopTreeGridView::OnEditText, this);
        m_Edit->Bind(wxEVT_TEXT_ENTER, &pfDesktopTreeGridView::OnEditEnter, this);
        BindInput(window);
        ApplyCommon();
        TreeGrids().insert(model);
    }
    // The pointer is only used as a key here and is not followed. The grid's destructor erases the
    // same key, and erasing one that is gone does nothing.
    ~pfDesktopTreeGridView() override { TreeGrids().erase(m_Grid); }

    wxTextCtrl* GetEdit() const { return m_Edit; }

protected:
    bool ShowOwnChange(uint32_t what, int32_t first, int32_t second) override
    {
        // Other kinds of change go to the base view.
        if (what != pfDesktopTreeGrid::ChangeRows)
            return pfDesktopWxView::ShowOwnChange(what, first, second);
        PlaceEdit();
        m_Window->Refresh(false);
        return true;
    }
    // Left empty so that the model's text is not put on the window; what is visible comes from the
    // source.
    void ShowText() override {}

private:
    // Null when the view has no model any more or the grid has no source. The handlers fetch the
    // source through this and test it before use.
    pfDesktopTreeGridSource* Source() const { return m_Model != nullptr ? m_Grid->GetSource() : nullptr; }

    // Puts the edit field over the value cell of the row the source is editing, or hides it when
    // nothing is being edited. It has to run again whenever scroll, divider or size changes.
    void PlaceEdit()
    {
        pfDesktopTreeGridSource* source = Source();
        size_t index = 0;
        std::string text;
        if (source == nullptr || !source->GetEdit(index, text))
        {
            m_Edit->Hide();
            return;
        }
        const int32_t height = source->GetRowHeight();
        // Computed in signed numbers because the edited row may be scrolled off the top: row 2
        // with scroll 4 and height 16 gives -32.
        const int32_t top = (static_cast<int32_t>(index) - static_cast<int32_t>(source->GetScroll())) * height;
        const int32_t divider = static_cast<int32_t>(m_Window->GetClientSize().x * source->GetDivider());
        m_Applying = true;
        // Leaves the divider and the row's border lines visible. In a window 300 wide with the
        // divider at 0.5, the field starts at 154 and is 145 wide, ending one pixel short of the
        // right edge.
        m_Edit->SetSize(divider + 4, top + 1, m_Window->GetClientSize().x - divider - 5, height - 2);
        // Text is written only when it differs, because writing it would move the caret while a
        // person types. ChangeValue, unlike SetValue, sends no text event.
        if (m_Edit->GetValue().ToStdString(wxConvUTF8) != text)
            m_Edit->ChangeValue(wxString::FromUTF8(text.c_str()));
        m_Edit->Show();
        m_Applying = false;
    }

    void OnPaint(wxPaintEvent&)
    {
        // A paint handler must create its paint DC even when there is nothing to draw, so this
        // comes before the test for a source.
        wxAutoBufferedPaintDC dc(m_Window);
        const wxSize size = m_Window->GetClientSize();
        pfDesktopTreeGridSource* source = Source();
        // Without a source the look keeps its default values, and the background is still painted
        // with them.
        pfDesktopTreeGridLook look;
        if (source != nullptr)
            source->GetLook(look);
        const wxColour selection = FromBgr(look.m_Selection);
        dc.SetBackground(wxBrush(FromBgr(look.m_ViewBack)));
        dc.Clear();
        if (source == nullptr)
            return;
        const int32_t height = source->GetRowHeight();
        const int32_t help = source->IsHelpShown() ? source->GetHelpHeight() : 0;
        const int32_t bottom = size.y - help;
        const int32_t divider = static_cast<int32_t>(size.x * source->GetDivider());
        const wxFont system = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        // Indexed by bold as 1 plus italic as 2, in the same order as the look's four weights; a
        // bold italic row takes number 3.
        const wxFont fonts[4] = {
            MakeFont(system, look.m_FontWeights[0], false), MakeFont(system, look.m_FontWeights[1], false),
            MakeFont(system, look.m_FontWeights[2], true), MakeFont(system, look.m_FontWeights[3], true)};
        const wxFont& normal = fonts[0];
        pfDesktopTreeGridRow row;
        const size_t count = source->GetListSize();
        for (size_t index = source->GetScroll(); index < count; ++index)
        {
            const int32_t top = (static_cast<int32_t>(index) - static_cast<int32_t>(source->GetScroll())) * height;
            // Rows stop where the help area begins. The last one may reach into it, but the help
            // is painted later and covers the overlap.
            if (top >= bottom)
                break;
            // Reset for each row so that nothing the source leaves unset carries over from the row
            // before.
            row = pfDesktopTreeGridRow();
            source->GetRow(index, row);
            const int32_t indent = row.m_Depth * pfDesktopTreeGrid::s_Indent;
            // A category counts as bold even when its own flag is not set.
            const wxFont& font = fonts[(row.m_Bold || row.m_Category ? 1 : 0) + (row.m_Italic ? 2 : 0)];
            if (row.m_Category)
            {
                dc.SetPen(wxPen(s_CategoryBar));
                dc.SetBrush(wxBrush(s_CategoryBar));
                dc.DrawRectangle(0, top, size.x, height);
            }
            else
            {
                if (row.m_HasSons)
                {
                    // The category bar's colour lightened halfway to white.
                    const wxColour tint((s_CategoryBar.Red() + 255) / 2, (s_CategoryBar.Green() + 255) / 2,
                                        (s_CategoryBar.Blue() + 255) / 2);
                    // From 212, 208, 200 the tint comes out as 233, 231, 227.
                    dc.SetPen(wxPen(tint));
                    dc.SetBrush(wxBrush(tint));
                    dc.DrawRectangle(0, top, size.x, height);
                }
                dc.SetPen(wxPen(s_Lines));
                dc.DrawLine(0, top + height - 1, size.x, top + height - 1);
                dc.DrawLine(divider, top, divider, top + height);
            }
            if (row.m_Selected)
            {
                dc.SetPen(wxPen(selection));
                dc.SetBrush(wxBrush(selection));
                // Covers the caption cell only, from behind the expand box to the divider, and is
                // one pixel lower than the row so that the separating line stays visible.
                dc.DrawRectangle(indent + pfDesktopTreeGrid::s_Indent, top,
                                 divider - indent - pfDesktopTreeGrid::s_Indent, height - 1);
            }
            if (row.m_HasChildren)
            {
                // Centres the 9 pixel box: a row 16 high puts it 3 pixels down. The horizontal
                // stroke alone makes a minus; a collapsed row gets the vertical stroke as well and
                // shows a plus.
                const int32_t boxTop = top + (height - 9) / 2;
                dc.SetPen(*wxBLACK_PEN);
                dc.SetBrush(*wxWHITE_BRUSH);
                dc.DrawRectangle(indent + 2, boxTop, 9, 9);
                dc.DrawLine(indent + 4, boxTop + 4, indent + 9, boxTop + 4);
                if (!row.m_Expanded)
                    dc.DrawLine(indent + 6, boxTop + 2, indent + 6, boxTop + 7);
            }
            // Captions of ordinary rows stay in the normal font; bold and italic show on their
            // values only.
            dc.SetFont(row.m_Category ? font : normal);
            dc.SetTextForeground(row.m_Selected ? *wxWHITE : row.m_Category ? FromBgr(look.m_CategoryText) : *wxBLACK);
            // Measured with the caption's font and used again for the value, so both start at the
            // same height.
            const int32_t textTop = top + (height - dc.GetCharHeight()) / 2;
            // Keeps a long caption from running into the value column. The region has to be
            // destroyed afterwards, because wx intersects a new region with the one still set.
            dc.SetClippingRegion(0, top, row.m_Category ? size.x : divider, height);
            dc.DrawText(wxString::FromUTF8(row.m_Caption.c_str()), indent + pfDesktopTreeGrid::s_Indent + 2, textTop);
            dc.DestroyClippingRegion();
            // A category has no value cell, so the rest of the loop does not apply to it.
            if (row.m_Category)
                continue;
            // The value's text begins here unless a swatch or check box pushes it right: the 20
            // pixel swatch moves it to divider + 25, the 13 pixel box to divider + 19.
            int32_t valueLeft = divider + 4;
            if (row.m_Swatch)
            {
                dc.SetPen(wxPen(FromBgr(row.m_ValueColour)));
                dc.SetBrush(wxBrush(FromBgr(row.m_SwatchColour)));
                dc.DrawRectangle(divider + 2, top + 1, 20, height - 3);
                valueLeft = divider + 25;
            }
            if (row.m_CheckBox)
            {
                dc.SetPen(*wxBLACK_PEN);
                // A read-only box is filled with grey instead of white.
                dc.SetBrush(row.m_ReadOnly ? wxBrush(s_CategoryBar) : *wxWHITE_BRUSH);
                dc.DrawRectangle(divider + 2, top + (height - 13) / 2, 13, 13);
                if (row.m_Checked)
                {
                    const int32_t boxTop = top + (height - 13) / 2;
                    dc.DrawLine(divider + 4, boxTop + 6, divider + 7, boxTop + 10);
                    dc.DrawLine(divider + 7, boxTop + 10, divider + 13, boxTop + 2);
                }
                valueLeft = divider + 19;
            }
            const int32_t valueRight = row.m_SpinButton ? size.x - pfDesktopTreeGrid::s_SpinWidth : size.x;
            dc.SetFont(font);
            dc.SetTextForeground(FromBgr(row.m_ValueColour));
            // With the divider close to the right edge the spin button can leave less than no
            // room, so the width is held at 0 or more.
            dc.SetClippingRegion(valueLeft, top, std::max(0, valueRight - valueLeft), height);
            dc.DrawText(wxString::FromUTF8(row.m_Value.c_str()), valueLeft, textTop);
            dc.DestroyClippingRegion();
            if (row.m_SpinButton)
                DrawSpinButton(dc, valueRight, top, height - 1);
        }
        pfDesktopTreeGridPopup popup;
        // Painted after the rows so that the list lies over them; the help area, painted after it,
        // would cover any overlap.
        if (source->GetPopup(popup))
        {
            const pfDesktopRect& r = popup.m_Rect;
            dc.SetFont(normal);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(r.m_X, r.m_Y, r.m_Width, r.m_Height);
            for (size_t entry = 0; entry < popup.m_Entries.size(); ++entry)
            {
                const int32_t top = r.m_Y + 1 + static_cast<int32_t>(entry) * popup.m_RowHeight;
                // Only entries that fit whole are drawn. With a list 50 high and entries of 16,
                // the third ends at 49 and is drawn; the fourth would end at 65 and stops the
                // loop.
                if (top + popup.m_RowHeight > r.m_Y + r.m_Height)
                    break;
                // Compared as signed numbers, so a negative selection matches no entry.
                const bool chosen = static_cast<int32_t>(entry) == popup.m_Selected;
                if (chosen)
                {
                    dc.SetPen(wxPen(selection));
                    dc.SetBrush(wxBrush(selection));
                    dc.DrawRectangle(r.m_X + 1, top, r.m_Width - 2, popup.m_RowHeight);
                }
                dc.SetTextForeground(chosen ? *wxWHITE : *wxBLACK);
                dc.DrawText(wxString::FromUTF8(popup.m_Entries[entry].c_str()), r.m_X + 2,
                            top + (popup.m_RowHeight - dc.GetCharHeight()) / 2);
                // A negative tick means no check box, 0 an empty one and more than 0 a ticked one.
                // The tick list may be shorter than the entries; those past its end get no box.
                const int8_t tick = entry < popup.m_Ticks.size() ? popup.m_Ticks[entry] : -1;
                if (tick >= 0)
                {
                    const int32_t boxLeft = r.m_X + r.m_Width - 18;
                    const int32_t boxTop = top + (popup.m_RowHeight - 13) / 2;
                    dc.SetPen(*wxBLACK_PEN);
                    dc.SetBrush(*wxWHITE_BRUSH);
                    dc.DrawRectangle(boxLeft, boxTop, 13, 13);
                    if (tick > 0)
                    {
                        dc.DrawLine(boxLeft + 2, boxTop + 6, boxLeft + 5, boxTop + 10);
                        dc.DrawLine(boxLeft + 5, boxTop + 10, boxLeft + 11, boxTop + 2);
                    }
                }
            }
        }
        if (help > 0)
        {
            dc.SetPen(wxPen(FromBgr(look.m_HelpBack)));
            dc.SetBrush(wxBrush(FromBgr(look.m_HelpBack)));
            dc.DrawRectangle(0, bottom, size.x, help);
            dc.SetFont(fonts[1]);
            dc.SetTextForeground(FromBgr(look.m_HelpText));
            dc.DrawText(wxString::FromUTF8(source->GetHelpCaption().c_str()), 4, bottom + 4);
            dc.SetFont(normal);
            // The normal font is set before its height is read, so the help text's position
            // depends on that font and not on the caption's.
            dc.DrawText(wxString::FromUTF8(source->GetHelpText().c_str()), 4, bottom + 6 + dc.GetCharHeight());
        }
    }

    void OnSize(wxSizeEvent& event)
    {
        // The source hears of the size first, since it may answer the questions PlaceEdit then
        // asks, such as the scroll position, differently.
        if (pfDesktopTreeGridSource* source = Source())
            source->Resized(event.GetSize().x, event.GetSize().y);
        PlaceEdit();
        m_Window->Refresh(false);
        event.Skip();
    }
    void OnLeftDown(wxMouseEvent& event)
    {
        m_Window->SetFocus();
        pfDesktopTreeGridSource* source = Source();
        pfDesktopTreeGridPopup popup;
        // A press inside the open popup belongs to the popup and does not reach the row beneath.
        // The right and bottom edges are exclusive, so a list at x 10 with width 50 takes 10 to
        // 59.
        if (source != nullptr && source->GetPopup(popup) && event.GetX() >= popup.m_Rect.m_X &&
            event.GetX() < popup.m_Rect.m_X + popup.m_Rect.m_Width && event.GetY() >= popup.m_Rect.m_Y &&
            event.GetY() < popup.m_Rect.m_Y + popup.m_Rect.m_Height)
        {
            source->PopupClick(event.GetX(), event.GetY());
            return;
        }
        if (source != nullptr)
            source->LeftDown(event.GetX(), event.GetY());
        // With the mouse captured, a drag that leaves the window still sends its moves and its
        // release here. A click in the popup returns earlier and captures nothing.
        m_Window->CaptureMouse();
    }
    void OnLeftDouble(wxMouseEvent& event)
    {
        if (pfDesktopTreeGridSource* source = Source())
            source->LeftDoubleClick(event.GetX(), event.GetY());
    }
    void OnLeftUp(wxMouseEvent& event)
    {
        // The test is needed because releases also follow popup clicks and double clicks, where
        // this view took no capture, and wx does not allow releasing a mouse that is not held.
        if (m_Window->HasCapture())
            m_Window->ReleaseMouse();
        // Screen coordinates go along because a drag may end over another window; FindAtScreen
        // takes a point of that kind.
        const wxPoint screen = m_Window->ClientToScreen(event.GetPosition());
        if (pfDesktopTreeGridSource* source = Source())
            source->LeftUp(event.GetX(), event.GetY(), screen.x, screen.y);
    }
    void OnRightDown(wxMouseEvent& event)
    {
        if (pfDesktopTreeGridSource* source = Source())
            source->RightDown(event.GetX(), event.GetY());
    }
    void OnMotion(wxMouseEvent& event)
    {
        if (pfDesktopTreeGridSource* source = Source())
            source->MouseMove(event.GetX(), event.GetY(), event.LeftIsDown());
    }
    void OnWheel(wxMouseEvent& event)
    {
        pfDesktopTreeGridSource* source = Source();
        if (source == nullptr)
            return;
        // Each wheel event moves three rows, however large its rotation; turning away from the
        // person scrolls up.
        const int32_t step = event.GetWheelRotation() > 0 ? -3 : 3;
        // Signed, so that scrolling up from row 2 gives -1, which becomes 0 below, instead of
        // wrapping to a huge number. The upper end is not limited here.
        const int32_t position = static_cast<int32_t>(source->GetScroll()) + step;
        source->Scrolled(position < 0 ? 0u : static_cast<uint32_t>(position));
    }
    void OnEditText(wxCommandEvent&)
    {
        // Changes the view makes itself in PlaceEdit are not a person's typing and must not return
        // to the source.
        if (m_Applying)
            return;
        long from = 0;
        long to = 0;
        // Equal ends mean there is a caret and no selected text.
        m_Edit->GetSelection(&from, &to);
        if (pfDesktopTreeGridSource* source = Source())
            source->EditChanged(m_Edit->GetValue().ToStdString(wxConvUTF8), static_cast<uint32_t>(from),
                                static_cast<uint32_t>(to));
    }
    void OnEditEnter(wxCommandEvent&)
    {
        if (pfDesktopTreeGridSource* source = Source())
            source->EditCommitted();
    }

    pfDesktopTreeGrid* m_Grid;
    wxTextCtrl* m_Edit = nullptr;
};

// Fills a wx menu from the entries, calling itself for submenus. An entry with id 0 that is no
// separator becomes a submenu even when it has no entries of its own, so an item that can be
// chosen never has id 0.
void AppendEntries(wxMenu& menu, const std::vector<pfDesktopMenuEntry>& entries)
{
    for (const pfDesktopMenuEntry& entry : entries)
    {
        if (entry.m_Separator)
            menu.AppendSeparator();
        else if (!entry.m_Popup.empty() || entry.m_Id == 0)
        {
            auto* popup = new wxMenu;
            AppendEntries(*popup, entry.m_Popup);
            // The parent menu takes ownership of the submenu, which is why it is not deleted here.
            menu.AppendSubMenu(popup, wxString::FromUTF8(entry.m_Text.c_str()));
        }
        else
        {
            // Whether an item can carry a check mark is fixed when it is made, so the kind is
            // chosen before Check is called.
            wxMenuItem* item = menu.Append(static_cast<int>(entry.m_Id), wxString::FromUTF8(entry.m_Text.c_str()),
                                           wxEmptyString, entry.m_Checked ? wxITEM_CHECK : wxITEM_NORMAL);
            if (entry.m_Checked)
                item->Check(true);
            if (entry.m_Greyed)
                item->Enable(false);
        }
    }
}

} // namespace

// The source is stored before Realise, so a view made there can already ask it. The grid keeps
// only the pointer and does not delete the source.
pfDesktopTreeGrid::pfDesktopTreeGrid(pfDesktopWindow* parent, int32_t id, pfDesktopTreeGridSource* source)
    : pfDesktopWindow(parent, id), m_Source(source)
{
    Realise();
}

pfDesktopTreeGrid::~pfDesktopTreeGrid()
{
    // Keeps FindAtScreen from meeting a grid that no longer exists.
    TreeGrids().erase(this);
}

pfDesktopView* pfDesktopTreeGrid::MakeView(pfDesktopView* parentView)
{
    // wxWANTS_CHARS lets keys such as Tab and Enter reach the window instead of serving dialog
    // navigation.
    return new pfDesktopTreeGridView(this, new wxWindow(parentView->GetWxWindow(), wxID_ANY, wxDefaultPosition,
                                                        wxDefaultSize, wxWANTS_CHARS | wxBORDER_SIMPLE));
}

void pfDesktopTreeGrid::OnMoved()
{
    // Takes the size from the grid's own rectangle, so the source learns it without a view too.
    if (m_Source != nullptr)
        m_Source->Resized(GetRect().m_Width, GetRect().m_Height);
}

// Shows the menu at a point in the window's coordinates and waits for the choice. The result is
// the chosen entry's id, or 0 when the menu is dismissed or there is no view.
uint32_t pfDesktopTreeGrid::TrackMenu(const std::vector<pfDesktopMenuEntry>& entries, int32_t x, int32_t y)
{
    if (GetView() == nullptr)
        return 0;
    wxMenu menu;
    AppendEntries(menu, entries);
    const int chosen = GetView()->GetWxWindow()->GetPopupMenuSelectionFromUser(menu, wxPoint(x, y));
    return chosen == wxID_NONE ? 0u : static_cast<uint32_t>(chosen);
}

// Measures with the same system font and look weights as the painting, so the width fits what
// OnPaint draws. Without a view there is nothing to measure with, and -1 says so.
int32_t pfDesktopTreeGrid::MeasureText(const std::string& text, bool bold) const
{
    pfDesktopView* view = GetView();
    if (view == nullptr)
        return -1;
    pfDesktopTreeGridLook look;
    if (m_Source != nullptr)
        m_Source->GetLook(look);
    const wxFont system = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxFont font = MakeFont(system, look.m_FontWeights[bold ? 1 : 0], false);
    int width = 0;
    int height = 0;
    // The font is passed along for this measurement, leaving the window's own font as it is.
    view->GetWxWindow()->GetTextExtent(wxString::FromUTF8(text.c_str()), &width, &height, nullptr, nullptr, &font);
    return width;
}

pfDesktopTreeGrid* pfDesktopTreeGrid::FindAtScreen(int32_t x, int32_t y)
{
    for (pfDesktopTreeGrid* grid : TreeGrids())
    {
        if (grid->GetView() == nullptr)
            continue;
        wxWindow* window = grid->GetView()->GetWxWindow();
        // A grid that is hidden, or whose parent is, still has a screen rectangle and would
        // otherwise be found under the point.
        if (!window->IsShownOnScreen())
            continue;
        if (window->GetScreenRect().Contains(x, y))
            return grid;
    }
    return nullptr;
}
