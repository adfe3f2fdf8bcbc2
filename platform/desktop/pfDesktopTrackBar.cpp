// pfDesktopTrackBar: the track bar's model and its wx slider.
#include "pfDesktopTrackBar.h"

#include "pfDesktopWxView.h"

#include <wx/slider.h>

#include <algorithm>

namespace {

// Keeps a slider's range and position in the model and mirrors them in a wxSlider. The program's
// changes go through SetRange and SetPosition, which clamp, store and then announce the change for
// the view's Update to copy into the slider. A person's move travels the other way: the view's
// scroll handler passes the slider's value to Release, which stores it and calls the release
// handler. While Update writes to the slider, m_Applying stops those writes from coming back as a
// release.
class pfDesktopTrackBarView final : public pfDesktopWxView
{
public:
    pfDesktopTrackBarView(pfDesktopTrackBar* model, wxSlider* slider) : pfDesktopWxView(model, slider), m_Slider(slider)
    {
        BindInput(slider);
        // A drag reports where the thumb was let go; a key or a click on the track reports where it moved.
        const auto released = [this](wxScrollEvent&) {
            if (m_Model != nullptr && !m_Applying)
                static_cast<pfDesktopTrackBar*>(m_Model)->Release(m_Slider->GetValue());
        };
        slider->Bind(wxEVT_SCROLL_THUMBRELEASE, released);
        slider->Bind(wxEVT_SCROLL_CHANGED, released);
        ApplyCommon();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        auto* bar = static_cast<pfDesktopTrackBar*>(m_Model);
        if (what == pfDesktopTrackBar::ChangeRange || what == pfDesktopTrackBar::ChangePosition)
        {
            m_Applying = true;
            // The range goes in before the position, since a position of 150 would not fit a
            // slider still limited to 100.
            m_Slider->SetRange(bar->GetMinimum(), bar->GetMaximum());
            m_Slider->SetValue(bar->GetPosition());
            m_Applying = false;
            return;
        }
        pfDesktopWxView::Update(what, first, second);
    }

private:
    wxSlider* m_Slider;
};

} // namespace

pfDesktopTrackBar::pfDesktopTrackBar(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopView* pfDesktopTrackBar::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopTrackBarView(
        this, new wxSlider(parentView->GetWxWindow(), wxID_ANY, m_Position, m_Minimum, m_Maximum));
}

int32_t pfDesktopTrackBar::Clamp(int32_t position) const
{
    return std::clamp(position, m_Minimum, m_Maximum);
}

bool pfDesktopTrackBar::SetRange(int32_t minimum, int32_t maximum)
{
    if (maximum < minimum)
        return false;
    m_Minimum = minimum;
    m_Maximum = maximum;
    // Narrowing 0 to 100 down to 0 to 40 moves a position of 70 to 40.
    m_Position = Clamp(m_Position);
    Changed(ChangeRange);
    return true;
}

void pfDesktopTrackBar::SetPosition(int32_t position)
{
    m_Position = Clamp(position);
    Changed(ChangePosition);
}

void pfDesktopTrackBar::Release(int32_t position)
{
    if (!IsEnabled())
        return;
    m_Position = Clamp(position);
    // Announced even for a person's move, so the slider shows the clamped position before the
    // handler runs.
    Changed(ChangePosition);
    if (m_ReleaseHandler)
        m_ReleaseHandler(*this, m_Position);
}
