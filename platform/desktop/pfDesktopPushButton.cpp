// pfDesktopPushButton: the button's model, its picture, its held state and its wx button.
#include "pfDesktopPushButton.h"

#include "pfDesktopWxView.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/image.h>

namespace {

// Passes wx's clicks and mouse presses to the model's Click and Hold, and draws the model's
// picture on the wx button. The held state is tracked apart from the click, because wxEVT_BUTTON
// comes only once the press is complete.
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
        // Held from the mouse press over it until the release, or until the pointer leaves it.
        button->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            SetHeld(true);
            // Skip lets the native button handle the press too; without it no click would follow.
            event.Skip();
        });
        // The second press of a quick pair arrives as a double click instead of a press, and would
        // otherwise not count as held.
        button->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            SetHeld(true);
            event.Skip();
        });
        button->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            SetHeld(false);
            event.Skip();
        });
        // Coming back with the mouse button still down does not hold it again; that takes a new
        // press.
        button->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
            SetHeld(false);
            event.Skip();
        });
        // When the capture is taken away the release may never arrive here, and the button would
        // stay held.
        button->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { SetHeld(false); });
        ShowText();
        ShowImage();
        ApplyCommon();
    }

private:
    void SetHeld(bool held)
    {
        if (m_Model != nullptr)
            static_cast<pfDesktopPushButton*>(m_Model)->Hold(held);
    }

    bool ShowOwnChange(uint32_t what, int32_t, int32_t) override
    {
        if (what != pfDesktopPushButton::ChangeImage)
            return false;
        ShowImage();
        return true;
    }

    void ShowImage()
    {
        const auto* model = static_cast<pfDesktopPushButton*>(m_Model);
        auto* button = static_cast<wxButton*>(m_Window);
        if (!model->HasImage())
        {
            // Replaces the bitmap only if there is one to remove.
            if (button->GetBitmap().IsOk())
                button->SetBitmap(wxNullBitmap);
            return;
        }
        // A button without a label keeps only the picture it was made with: a blank label lets it take one.
        if (button->GetLabel().empty())
            button->SetLabel(" ");
        // The image's memory is not cleared first, as the loop writes all of it: SetImage accepts
        // only exactly width times height pixels.
        wxImage image(model->GetImageWidth(), model->GetImageHeight(), false);
        unsigned char* rgb = image.GetData();
        // Red is the lowest byte: 0x00FF8040 is written as 0x40, 0x80, 0xFF, the order wxImage
        // wants.
        for (uint32_t pixel : model->GetImage())
        {
            *rgb++ = static_cast<unsigned char>(pixel & 0xFFu);
            *rgb++ = static_cast<unsigned char>((pixel >> 8) & 0xFFu);
            *rgb++ = static_cast<unsigned char>((pixel >> 16) & 0xFFu);
        }
        button->SetBitmap(wxBitmap(image));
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

// False when the button is disabled, hidden or has no handler.
bool pfDesktopPushButton::Click()
{
    if (!IsEnabled() || !IsShown() || !m_ClickHandler)
        return false;
    m_ClickHandler(*this);
    return true;
}

bool pfDesktopPushButton::SetImage(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    // The signs are checked before the casts, and the product is taken in size_t so that it is not
    // computed in 32 bits. A 2 by 3 picture needs exactly 6 pixels.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return false;
    // An equal picture is not announced, which spares the view building the same bitmap again.
    if (width == m_ImageWidth && height == m_ImageHeight && pixels == m_Image)
        return false;
    m_ImageWidth = width;
    m_ImageHeight = height;
    m_Image = pixels;
    Changed(ChangeImage);
    return true;
}

void pfDesktopPushButton::ClearImage()
{
    if (!HasImage())
        return;
    // A width of 0 is what HasImage takes as no picture.
    m_ImageWidth = 0;
    m_ImageHeight = 0;
    m_Image.clear();
    Changed(ChangeImage);
}
