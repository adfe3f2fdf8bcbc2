// pfDesktopCheckBox: the check box's model and its wx check box.
#include "pfDesktopCheckBox.h"

#include "pfDesktopWxView.h"

#include <wx/checkbox.h>

namespace {

// Keeps a check mark in the model and mirrors it in a wxCheckBox. A click in wx calls the model's
// Click, which flips the mark, announces ChangeChecked and then calls the handler; the view
// answers ChangeChecked by writing the mark back to the box. SetChecked takes the same way to the
// view but leaves the handler out.
class pfDesktopCheckBoxView final : public pfDesktopWxView
{
public:
    pfDesktopCheckBoxView(pfDesktopCheckBox* model, wxCheckBox* box) : pfDesktopWxView(model, box), m_Box(box)
    {
        BindInput(box);
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // An event that arrives while the view applies the model's mark is no click; without
            // the flag it would toggle the mark back.
            if (m_Model != nullptr && !m_Applying)
                static_cast<pfDesktopCheckBox*>(m_Model)->Click();
        });
        ShowText();
        m_Box->SetValue(model->IsChecked());
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        if (what == pfDesktopCheckBox::ChangeChecked)
        {
            m_Applying = true;
            m_Box->SetValue(static_cast<pfDesktopCheckBox*>(m_Model)->IsChecked());
            m_Applying = false;
            return;
        }
        pfDesktopWxView::Update(what, first, second);
    }

private:
    wxCheckBox* m_Box;
};

} // namespace

pfDesktopCheckBox::pfDesktopCheckBox(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    // Called from this constructor because a virtual call made during the base's constructor would
    // not reach this class's MakeView.
    Realise();
}

pfDesktopView* pfDesktopCheckBox::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopCheckBoxView(this, new wxCheckBox(parentView->GetWxWindow(), wxID_ANY, wxString()));
}

void pfDesktopCheckBox::SetChecked(bool checked)
{
    m_Checked = checked;
    Changed(ChangeChecked);
}

void pfDesktopCheckBox::Click()
{
    if (!IsEnabled())
        return;
    m_Checked = !m_Checked;
    Changed(ChangeChecked);
    // The handler comes last, so it finds the model and its view already changed.
    if (m_ClickHandler)
        m_ClickHandler(*this, m_Checked);
}
