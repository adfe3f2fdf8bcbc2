// pfDesktopEditBox: the text box's model and its wx text control or static label.
#include "pfDesktopEditBox.h"

#include "pfDesktopWxView.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Carries the text box's content between its model and a wx text control or static label. Program
// text reaches the window through ShowText, and typing comes back through the control's text event
// to ViewTyped, which stores it and calls the change handler. Type takes the same handler without
// needing a wx event.
class pfDesktopEditBoxView final : public pfDesktopWxView
{
public:
    pfDesktopEditBoxView(pfDesktopEditBox* model, wxWindow* window) : pfDesktopWxView(model, window)
    {
        BindInput(window);
        // A language cast, not wx's cast macro: the macro converts statically first, which is undefined
        // behaviour when the window is the label form.
        if (auto* text = dynamic_cast<wxTextCtrl*>(window); text != nullptr)
            text->Bind(wxEVT_TEXT, [this, text](wxCommandEvent&) {
                if (m_Model != nullptr && !m_Applying)
                    static_cast<pfDesktopEditBox*>(m_Model)->ViewTyped(pfDesktopFromWx(text->GetValue()));
            });
        // The text handler is already bound here, so m_Applying marks this first write as the
        // program's and not a person's.
        m_Applying = true;
        ShowText();
        m_Applying = false;
        ApplyCommon();
    }

protected:
    void ShowText() override
    {
        // ChangeValue sends no wxEVT_TEXT, unlike SetValue, so program text does not return as
        // typing.
        if (auto* text = dynamic_cast<wxTextCtrl*>(m_Window); text != nullptr)
            text->ChangeValue(pfDesktopToWx(m_Model->GetText()));
        else
            m_Window->SetLabel(pfDesktopToWx(m_Model->GetText()));
    }
};

} // namespace

pfDesktopEditBox::pfDesktopEditBox(pfDesktopWindow* parent, int32_t id, bool label)
    : pfDesktopWindow(parent, id), m_Label(label)
{
    // MakeView reads m_Label to pick the control, so the flag has to be set before this call.
    Realise();
}

pfDesktopView* pfDesktopEditBox::MakeView(pfDesktopView* parentView)
{
    wxWindow* parent = parentView->GetWxWindow();
    if (m_Label)
        return new pfDesktopEditBoxView(this, new wxStaticText(parent, wxID_ANY, wxString()));
    return new pfDesktopEditBoxView(
        this, new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER));
}

void pfDesktopEditBox::Type(const std::string& text)
{
    if (m_Label || !IsEnabled())
        return;
    SetText(text);
    if (m_ChangeHandler)
        m_ChangeHandler(*this);
}

// The control already shows this text, so it is stored with StoreText and not set again through
// SetText.
void pfDesktopEditBox::ViewTyped(const std::string& text)
{
    StoreText(text);
    if (m_ChangeHandler)
        m_ChangeHandler(*this);
}
