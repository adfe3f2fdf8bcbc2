// pfDesktopComboBox: the drop-down list's model and its wx choice control.
#include "pfDesktopComboBox.h"

#include "pfDesktopWxView.h"

#include <wx/choice.h>

namespace {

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
        m_Choice->SetSelection(model->GetSelection());
    }

    wxChoice* m_Choice;
};

} // namespace

pfDesktopComboBox::pfDesktopComboBox(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopView* pfDesktopComboBox::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopComboBoxView(this, new wxChoice(parentView->GetWxWindow(), wxID_ANY));
}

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

bool pfDesktopComboBox::SetSelection(int32_t index)
{
    const bool inside = index >= -1 && index < static_cast<int32_t>(m_Items.size());
    m_Selection = inside ? index : -1;
    Changed(ChangeSelection);
    return inside;
}

void pfDesktopComboBox::Choose(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_Items.size()))
        return;
    m_Selection = index;
    m_DroppedDown = false;
    Changed(ChangeSelection);
    if (m_SelectionHandler)
        m_SelectionHandler(*this, index);
}

void pfDesktopComboBox::ShowDropDown(bool shown)
{
    m_DroppedDown = shown;
    Changed(ChangeDropDown);
}
