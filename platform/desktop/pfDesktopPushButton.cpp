// pfDesktopPushButton: the button's model and its wx button.
#include "pfDesktopPushButton.h"

#include "pfDesktopWxView.h"

#include <wx/button.h>

namespace {

class pfDesktopPushButtonView final : public pfDesktopWxView
{
public:
    pfDesktopPushButtonView(pfDesktopPushButton* model, wxButton* button) : pfDesktopWxView(model, button)
    {
        BindInput(button);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_Model != nullptr && !m_Applying)
                static_cast<pfDesktopPushButton*>(m_Model)->Click();
        });
        ShowText();
        ApplyCommon();
    }
};

} // namespace

pfDesktopPushButton::pfDesktopPushButton(pfDesktopWindow* parent, int32_t id, bool flat)
    : pfDesktopWindow(parent, id), m_Flat(flat)
{
    Realise();
}

pfDesktopView* pfDesktopPushButton::MakeView(pfDesktopView* parentView)
{
    const long style = m_Flat ? wxBU_LEFT | wxBU_EXACTFIT | wxBORDER_NONE : 0;
    auto* button = new wxButton(parentView->GetWxWindow(), wxID_ANY, pfDesktopToWx(GetText()), wxDefaultPosition,
                                wxDefaultSize, style);
    return new pfDesktopPushButtonView(this, button);
}

bool pfDesktopPushButton::Click()
{
    if (!IsEnabled() || !IsShown() || !m_ClickHandler)
        return false;
    m_ClickHandler(*this);
    return true;
}
