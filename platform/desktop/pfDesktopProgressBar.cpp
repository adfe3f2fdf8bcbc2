// pfDesktopProgressBar: the progress bar's model and its wx gauge.
#include "pfDesktopProgressBar.h"

#include "pfDesktopWxView.h"

#include <wx/gauge.h>

namespace {

// Keeps a range and a position within it, and draws them on a wx gauge. SetRange and SetPos
// correct the position before they call Changed, so ShowProgress can pass the model's values on
// without clamping them.
class pfDesktopProgressBarView final : public pfDesktopWxView
{
public:
    pfDesktopProgressBarView(pfDesktopProgressBar* model, wxGauge* gauge)
        : pfDesktopWxView(model, gauge), m_Bar(model), m_Gauge(gauge)
    {
        ShowProgress();
        ApplyCommon();
    }

protected:
    bool ShowOwnChange(uint32_t what, int32_t first, int32_t second) override
    {
        if (what != pfDesktopProgressBar::ChangeProgress)
            return pfDesktopWxView::ShowOwnChange(what, first, second);
        ShowProgress();
        return true;
    }
    void ShowText() override {}

private:
    // wx's gauge starts at 0: the range is shown shifted by its start.
    void ShowProgress()
    {
        // The range goes first so that the value fits it: 50 to 250 at position 100 gives range
        // 200 and value 50.
        m_Gauge->SetRange(m_Bar->GetMaximum() - m_Bar->GetMinimum());
        m_Gauge->SetValue(m_Bar->GetPos() - m_Bar->GetMinimum());
        // Repaints at once, so the bar moves even while the work keeps the event loop waiting.
        m_Gauge->Update();
    }

    pfDesktopProgressBar* m_Bar;
    wxGauge* m_Gauge;
};

} // namespace

pfDesktopProgressBar::pfDesktopProgressBar(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

bool pfDesktopProgressBar::SetRange(int32_t minimum, int32_t maximum)
{
    if (maximum <= minimum)
        return false;
    m_Minimum = minimum;
    m_Maximum = maximum;
    // With position 80, a new range of 0 to 50 pulls it to 50; m_Changes does not count this.
    m_Position = m_Position < minimum ? minimum : m_Position > maximum ? maximum : m_Position;
    Changed(ChangeProgress);
    return true;
}

int32_t pfDesktopProgressBar::SetPos(int32_t position)
{
    const int32_t previous = m_Position;
    m_Position = position < m_Minimum ? m_Minimum : position > m_Maximum ? m_Maximum : position;
    // Repeating a position costs no repaint: in 0 to 100, a second SetPos(150) finds 100 already
    // there.
    if (m_Position != previous)
    {
        ++m_Changes;
        Changed(ChangeProgress);
    }
    return previous;
}

pfDesktopView* pfDesktopProgressBar::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopProgressBarView(this, new wxGauge(parentView->GetWxWindow(), wxID_ANY, 100, wxDefaultPosition,
                                                          wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH));
}
