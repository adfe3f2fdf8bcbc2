// pfDesktopGroupBox: the group box's model and its wx static box.
#include "pfDesktopGroupBox.h"

#include "pfDesktopWxView.h"

#include <wx/statbox.h>

namespace {

// Presents the model's text as the title of a wx static box created inside the parent view's wx
// window.
class pfDesktopGroupBoxView final : public pfDesktopWxView
{
public:
    pfDesktopGroupBoxView(pfDesktopGroupBox* model, wxStaticBox* box) : pfDesktopWxView(model, box)
    {
        ShowText();
        ApplyCommon();
    }
};

} // namespace

pfDesktopGroupBox::pfDesktopGroupBox(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopView* pfDesktopGroupBox::MakeView(pfDesktopView* parentView)
{
    // The box is born with an empty title; ShowText in the view's constructor fills it in.
    return new pfDesktopGroupBoxView(this, new wxStaticBox(parentView->GetWxWindow(), wxID_ANY, wxString()));
}
