// pfDesktopLabel: the label's model and its wx static text.
#include "pfDesktopLabel.h"

#include "pfDesktopWxView.h"

#include <wx/stattext.h>

namespace {

// Shows the model's text in a wx static text made inside the parent view's wx window.
class pfDesktopLabelView final : public pfDesktopWxView
{
public:
    pfDesktopLabelView(pfDesktopLabel* model, wxStaticText* text) : pfDesktopWxView(model, text)
    {
        ShowText();
        ApplyCommon();
    }
};

} // namespace

pfDesktopLabel::pfDesktopLabel(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    // Called here and not left to the base constructor, from which a virtual call would not reach
    // this class's MakeView.
    Realise();
}

pfDesktopView* pfDesktopLabel::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopLabelView(this, new wxStaticText(parentView->GetWxWindow(), wxID_ANY, wxString()));
}
