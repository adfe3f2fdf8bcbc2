// pfDesktopListBox: the list's model and its wx list box.
#include "pfDesktopListBox.h"

#include "pfDesktopWxView.h"

#include <wx/listbox.h>

namespace {

// Keeps the lines and their selection in the model and mirrors them in a wx list box. Program
// calls alter the model and announce it through Changed, which the view's Update answers by
// refilling the list or adjusting its selection. A person's choice runs the other way, from the wx
// event through ViewChose into the model and on to the selection handler.
class pfDesktopListBoxView final : public pfDesktopWxView
{
public:
    pfDesktopListBoxView(pfDesktopListBox* model, wxListBox* list) : pfDesktopWxView(model, list), m_List(list)
    {
        BindInput(list);
        list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            // While Update is applying a change, an event from the list is not a person's choice
            // and must not reach the handler.
            if (m_Model == nullptr || m_Applying)
                return;
            wxArrayInt chosen;
            m_List->GetSelections(chosen);
            // The complete selection is passed on, not just the line that changed, since ViewChose
            // replaces what the model held.
            std::vector<int32_t> lines(chosen.begin(), chosen.end());
            static_cast<pfDesktopListBox*>(m_Model)->ViewChose(lines);
        });
        ShowLines();
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        m_Applying = true;
        if (what == pfDesktopListBox::ChangeLines)
            ShowLines();
        else if (what == pfDesktopListBox::ChangeSelection)
            ShowSelection();
        else
        {
            // Cleared before handing over, so that the base's Update starts with the flag down.
            m_Applying = false;
            pfDesktopWxView::Update(what, first, second);
        }
        m_Applying = false;
    }

private:
    void ShowLines()
    {
        const auto* model = static_cast<pfDesktopListBox*>(m_Model);
        m_List->Clear();
        for (size_t i = 0; i < model->GetCount(); ++i)
            m_List->Append(pfDesktopToWx(model->GetString(i)));
        // Clearing the list also lost its selection, so it is restored from the model.
        ShowSelection();
    }
    void ShowSelection()
    {
        const auto* model = static_cast<pfDesktopListBox*>(m_Model);
        // Only lines that differ from the model are touched.
        for (size_t i = 0; i < model->GetCount(); ++i)
            if (m_List->IsSelected(int(i)) != model->IsSelected(i))
            {
                if (model->IsSelected(i))
                    m_List->SetSelection(int(i));
                else
                    m_List->Deselect(int(i));
            }
    }

    wxListBox* m_List;
};

} // namespace

pfDesktopListBox::pfDesktopListBox(pfDesktopWindow* parent, int32_t id, bool multiple)
    : pfDesktopWindow(parent, id), m_Multiple(multiple)
{
    Realise();
}

pfDesktopView* pfDesktopListBox::MakeView(pfDesktopView* parentView)
{
    const long style = m_Multiple ? wxLB_EXTENDED : wxLB_SINGLE;
    return new pfDesktopListBoxView(
        this, new wxListBox(parentView->GetWxWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, style));
}

void pfDesktopListBox::ResetContent()
{
    // Both vectors are indexed by line and must keep the same length, so they are cleared together
    // here and grow together in AddString.
    m_Lines.clear();
    m_Selected.clear();
    Changed(ChangeLines);
}

int32_t pfDesktopListBox::AddString(const std::string& text)
{
    m_Lines.push_back(text);
    m_Selected.push_back(false);
    Changed(ChangeLines);
    return int32_t(m_Lines.size() - 1);
}

std::string pfDesktopListBox::GetString(size_t index) const
{
    return index < m_Lines.size() ? m_Lines[index] : std::string();
}

int32_t pfDesktopListBox::GetSelection() const
{
    // With several lines selected, the lowest index is the answer.
    for (size_t i = 0; i < m_Selected.size(); ++i)
        if (m_Selected[i])
            return int32_t(i);
    return -1;
}

std::vector<int32_t> pfDesktopListBox::GetSelections() const
{
    std::vector<int32_t> lines;
    for (size_t i = 0; i < m_Selected.size(); ++i)
        if (m_Selected[i])
            lines.push_back(int32_t(i));
    return lines;
}

bool pfDesktopListBox::SetSelection(int32_t index)
{
    if (index < -1 || index >= int32_t(m_Lines.size()))
        return false;
    // Index -1 passes the check above and clears the selection. The selection handler is not
    // called for a change made by the program.
    StoreSelection(index >= 0 ? std::vector<int32_t>{index} : std::vector<int32_t>{});
    Changed(ChangeSelection);
    return true;
}

bool pfDesktopListBox::SetSelected(size_t index, bool selected)
{
    // Single selection is refused here because setting one flag would leave the others standing;
    // SetSelection replaces them all.
    if (!m_Multiple || index >= m_Lines.size())
        return false;
    m_Selected[index] = selected;
    Changed(ChangeSelection);
    return true;
}

void pfDesktopListBox::StoreSelection(const std::vector<int32_t>& lines)
{
    m_Selected.assign(m_Lines.size(), false);
    for (int32_t line : lines)
    {
        if (line < 0 || line >= int32_t(m_Lines.size()))
            continue;
        m_Selected[size_t(line)] = true;
        // The single form keeps the first line it is given.
        if (!m_Multiple)
            break;
    }
}

// Acts as a person's choice made from code: a disabled list ignores it, and the handler runs after
// the model and view are told.
void pfDesktopListBox::Choose(const std::vector<int32_t>& lines)
{
    if (!IsEnabled())
        return;
    StoreSelection(lines);
    Changed(ChangeSelection);
    if (m_SelectionHandler)
        m_SelectionHandler(*this);
}

// No Changed here, as the wx list already shows the selection it has just reported.
void pfDesktopListBox::ViewChose(const std::vector<int32_t>& lines)
{
    StoreSelection(lines);
    if (m_SelectionHandler)
        m_SelectionHandler(*this);
}
