// pfDesktopComboBox: the drop-down list's model and its wx choice control, or its wx combo box with an edit field.
#include "pfDesktopComboBox.h"

#include "pfDesktopWxView.h"

#include <wx/choice.h>
#include <wx/combobox.h>

namespace {

// Keeps a list of entries, a selection and, in the editable form, a text, shown by a wxChoice or a
// wxComboBox. Control events call the model's Choose, ViewTyped, PressEnter or OpenDropDown, which
// change the state and call the handlers. Changes made in the model travel the other way through
// Changed to the view's Update. The views raise m_Applying while they write to the control, so
// that their own writes are not taken for a person's.
class pfDesktopComboBoxView final : public pfDesktopWxView
{
public:
    pfDesktopComboBoxView(pfDesktopComboBox* model, wxChoice* choice) : pfDesktopWxView(model, choice), m_Choice(choice)
    {
        BindInput(choice);
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
            if (m_Model != nullptr && !m_Applying)
                static_cast<pfDesktopComboBox*>(m_Model)->Choose(event.GetSelection());
        });
        ShowItems();
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        m_Applying = true;
        if (what == pfDesktopComboBox::ChangeItems)
            ShowItems();
        else if (what == pfDesktopComboBox::ChangeSelection)
            m_Choice->SetSelection(static_cast<pfDesktopComboBox*>(m_Model)->GetSelection());
        else if (what != pfDesktopComboBox::ChangeDropDown)
        {
            m_Applying = false;
            pfDesktopWxView::Update(what, first, second);
        }
        m_Applying = false;
    }

private:
    void ShowItems()
    {
        const auto* model = static_cast<pfDesktopComboBox*>(m_Model);
        m_Choice->Clear();
        for (size_t i = 0; i < model->GetItemCount(); ++i)
            m_Choice->Append(pfDesktopToWx(model->GetItem(i)));
        // Clearing the control loses its selection, so the model's is set again; -1 shows no
        // entry.
        m_Choice->SetSelection(model->GetSelection());
    }

    wxChoice* m_Choice;
};

// The editable form: the edit field's text is the model's text.
class pfDesktopEditComboView final : public pfDesktopWxView
{
public:
    pfDesktopEditComboView(pfDesktopComboBox* model, wxComboBox* combo) : pfDesktopWxView(model, combo), m_Combo(combo)
    {
        BindInput(combo);
        combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
            if (m_Model != nullptr && !m_Applying)
                Box()->Choose(event.GetSelection());
        });
        // Text events raised by the view's own writes are dropped here, or filling the list would
        // reach the edit handler as typing.
        combo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (m_Model != nullptr && !m_Applying)
                Box()->ViewTyped(pfDesktopFromWx(m_Combo->GetValue()));
        });
        combo->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
            if (m_Model != nullptr && !m_Applying)
                Box()->PressEnter();
        });
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) {
            if (m_Model != nullptr && !m_Applying)
                Box()->OpenDropDown();
        });
        // The order matters: ShowItems puts back whatever the edit field held before, which is
        // still empty here, and ShowText then fills in the model's text.
        ShowItems();
        ShowText();
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        m_Applying = true;
        if (what == pfDesktopComboBox::ChangeItems)
            ShowItems();
        else if (what == pfDesktopComboBox::ChangeSelection)
        {
            // Without a selection the edit field is left alone, so a typed text that matches no
            // entry stays.
            if (Box()->GetSelection() >= 0)
                m_Combo->SetSelection(Box()->GetSelection());
        }
        else if (what != pfDesktopComboBox::ChangeDropDown)
        {
            m_Applying = false;
            pfDesktopWxView::Update(what, first, second);
        }
        m_Applying = false;
    }

private:
    pfDesktopComboBox* Box() const { return static_cast<pfDesktopComboBox*>(m_Model); }
    // ChangeValue, unlike SetValue, sends no text event, so the model's text does not come back as
    // typing.
    void ShowText() override { m_Combo->ChangeValue(pfDesktopToWx(m_Model->GetText())); }
    void ShowItems()
    {
        const pfDesktopComboBox* model = Box();
        // Taken before the list is cleared, since that also empties the field.
        const wxString text = m_Combo->GetValue();
        m_Combo->Clear();
        for (size_t i = 0; i < model->GetItemCount(); ++i)
            m_Combo->Append(pfDesktopToWx(model->GetItem(i)));
        // Clearing the list empties the edit field too; it keeps the model's text.
        m_Combo->ChangeValue(text);
    }

    wxComboBox* m_Combo;
};

} // namespace

pfDesktopComboBox::pfDesktopComboBox(pfDesktopWindow* parent, int32_t id, bool editable)
    : pfDesktopWindow(parent, id), m_Editable(editable)
{
    // Comes after m_Editable is set, because MakeView chooses the control by it.
    Realise();
}

pfDesktopView* pfDesktopComboBox::MakeView(pfDesktopView* parentView)
{
    // wxTE_PROCESS_ENTER is needed for the control to send the Enter event that leads to
    // PressEnter.
    if (m_Editable)
        return new pfDesktopEditComboView(this, new wxComboBox(parentView->GetWxWindow(), wxID_ANY, wxEmptyString,
                                                               wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER));
    return new pfDesktopComboBoxView(this, new wxChoice(parentView->GetWxWindow(), wxID_ANY));
}

// Typing done through the model instead of the control: the text is set with SetText and the edit
// handler follows, as it does after ViewTyped. A list without an edit field, or a disabled one,
// ignores it.
void pfDesktopComboBox::Type(const std::string& text)
{
    if (!m_Editable || !IsEnabled())
        return;
    SetText(text);
    if (m_EditHandler)
        m_EditHandler(*this);
}

void pfDesktopComboBox::ViewTyped(const std::string& text)
{
    if (!m_Editable)
        return;
    // The text comes from the edit field itself, so it is stored rather than set as Type does.
    StoreText(text);
    if (m_EditHandler)
        m_EditHandler(*this);
}

void pfDesktopComboBox::PressEnter()
{
    if (m_Editable && IsEnabled() && m_EnterHandler)
        m_EnterHandler(*this);
}

void pfDesktopComboBox::OpenDropDown()
{
    if (!IsEnabled())
        return;
    // The handler runs before the list counts as open, so it can still fill in the entries.
    if (m_DropDownHandler)
        m_DropDownHandler(*this);
    ShowDropDown(true);
}

// Empties the entries and the selection together, so that no index points past the end. The text
// is not touched here.
void pfDesktopComboBox::Clear()
{
    m_Items.clear();
    m_Selection = -1;
    Changed(ChangeItems);
}

int32_t pfDesktopComboBox::AddItem(const std::string& text)
{
    m_Items.push_back(text);
    Changed(ChangeItems);
    return static_cast<int32_t>(m_Items.size()) - 1;
}

std::string pfDesktopComboBox::GetItem(size_t index) const
{
    return index < m_Items.size() ? m_Items[index] : std::string();
}

// The program's own selection, which does not call the selection handler or change the text here.
// An index outside the list clears the selection: with three entries, 2 is selected and gives
// true, -1 clears and gives true, 3 clears and gives false.
bool pfDesktopComboBox::SetSelection(int32_t index)
{
    const bool inside = index >= -1 && index < static_cast<int32_t>(m_Items.size());
    m_Selection = inside ? index : -1;
    Changed(ChangeSelection);
    return inside;
}

// A person's choice. Unlike in SetSelection, an index outside the list changes nothing, so the -1
// of an event without a selection is ignored.
void pfDesktopComboBox::Choose(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_Items.size()))
        return;
    m_Selection = index;
    m_DroppedDown = false;
    // The edit field shows the chosen entry.
    if (m_Editable)
        SetText(m_Items[size_t(index)]);
    Changed(ChangeSelection);
    // Called last, when selection, closed list and edit text already agree.
    if (m_SelectionHandler)
        m_SelectionHandler(*this, index);
}

// Records the state and announces it without calling the drop-down handler; that is left to
// OpenDropDown.
void pfDesktopComboBox::ShowDropDown(bool shown)
{
    m_DroppedDown = shown;
    Changed(ChangeDropDown);
}
