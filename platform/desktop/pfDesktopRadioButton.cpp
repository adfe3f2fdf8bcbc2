// pfDesktopRadioButton: the radio button's model, its group and its wx radio button.
#include "pfDesktopRadioButton.h"

#include "pfDesktopWxView.h"

#include <wx/radiobut.h>

namespace {

class pfDesktopRadioButtonView final : public pfDesktopWxView
{
public:
    pfDesktopRadioButtonView(pfDesktopRadioButton* model, wxRadioButton* button)
        : pfDesktopWxView(model, button), m_Button(button)
    {
        BindInput(button);
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            if (m_Model != nullptr && !m_Applying)
                static_cast<pfDesktopRadioButton*>(m_Model)->Click();
        });
        ShowText();
        m_Button->SetValue(model->IsChecked());
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        if (what == pfDesktopRadioButton::ChangeChecked)
        {
            m_Applying = true;
            m_Button->SetValue(static_cast<pfDesktopRadioButton*>(m_Model)->IsChecked());
            m_Applying = false;
            return;
        }
        pfDesktopWxView::Update(what, first, second);
    }

private:
    wxRadioButton* m_Button;
};

} // namespace

pfDesktopRadioButton::pfDesktopRadioButton(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopView* pfDesktopRadioButton::MakeView(pfDesktopView* parentView)
{
    // Each button is its own wx group: the model keeps the group, so that the view never unchecks on its own.
    return new pfDesktopRadioButtonView(this, new wxRadioButton(parentView->GetWxWindow(), wxID_ANY, wxString(),
                                                                wxDefaultPosition, wxDefaultSize, wxRB_SINGLE));
}

void pfDesktopRadioButton::SetChecked(bool checked)
{
    m_Checked = checked;
    Changed(ChangeChecked);
}

void pfDesktopRadioButton::Click()
{
    if (!IsEnabled())
        return;
    // The group: the radio buttons next to this one among the parent's children, up to another kind.
    if (pfDesktopWindow* parent = GetParent())
    {
        size_t at = 0;
        while (at < parent->GetChildCount() && parent->GetChild(at) != this)
            ++at;
        size_t first = at;
        while (first > 0 && dynamic_cast<pfDesktopRadioButton*>(parent->GetChild(first - 1)) != nullptr)
            --first;
        for (size_t i = first; i < parent->GetChildCount(); ++i)
        {
            auto* other = dynamic_cast<pfDesktopRadioButton*>(parent->GetChild(i));
            if (other == nullptr)
                break;
            if (other != this && other->m_Checked)
                other->SetChecked(false);
        }
    }
    SetChecked(true);
    if (m_ClickHandler)
        m_ClickHandler(*this);
}
