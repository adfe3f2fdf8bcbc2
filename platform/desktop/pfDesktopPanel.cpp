// pfDesktopPanel: the panel's model and its wx panel.
#include "pfDesktopPanel.h"

#include "pfDesktopTabControl.h"
#include "pfDesktopWxView.h"

#include <wx/panel.h>
#include <wx/settings.h>

namespace {

// Carries a panel's wheel turns to its handler and shows its background, with separate treatment
// for a panel that is a tab control's page. MakeView decides which kind it is once, from the
// parent, and the view keeps the answer in m_Page. A page takes only its enabled state and
// background at the start, and Update later drops changes of place and visibility for it.
class pfDesktopPanelView final : public pfDesktopWxView
{
public:
    pfDesktopPanelView(pfDesktopPanel* model, wxPanel* panel, bool page) : pfDesktopWxView(model, panel), m_Page(page)
    {
        BindInput(panel);
        panel->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            // With the panel disabled or no wheel handler set, Wheel gives false and Skip lets the
            // event's usual handling go on.
            if (m_Model == nullptr || !static_cast<pfDesktopPanel*>(m_Model)->Wheel(event.GetWheelRotation()))
                event.Skip();
        });
        if (m_Page)
            panel->Enable(model->IsEnabled());
        else
            ApplyCommon();
        ShowBackground();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        // The notebook shows its current page and sizes every page itself; hiding a page would hide its tab.
        if (m_Page && (what == pfDesktopChangeShown || what == pfDesktopChangeRect))
            return;
        if (what == pfDesktopPanel::ChangeBackground)
        {
            ShowBackground();
            return;
        }
        pfDesktopWxView::Update(what, first, second);
    }

private:
    void ShowBackground()
    {
        if (m_Model == nullptr)
            return;
        if (static_cast<pfDesktopPanel*>(m_Model)->HasActiveBorderBackground())
            m_Window->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER));
        else
            m_Window->SetBackgroundColour(wxNullColour);
        // Setting a background colour does not by itself repaint what is already on screen.
        m_Window->Refresh();
    }

    bool m_Page;
};

} // namespace

pfDesktopPanel::pfDesktopPanel(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopView* pfDesktopPanel::MakeView(pfDesktopView* parentView)
{
    // A null parent casts to null, so such a panel counts as no page.
    const bool page = dynamic_cast<pfDesktopTabControl*>(GetParent()) != nullptr;
    return new pfDesktopPanelView(this, new wxPanel(parentView->GetWxWindow(), wxID_ANY), page);
}

bool pfDesktopPanel::Wheel(int32_t delta)
{
    if (!IsEnabled() || !m_WheelHandler)
        return false;
    m_WheelHandler(*this, delta);
    return true;
}

void pfDesktopPanel::SetActiveBorderBackground(bool on)
{
    if (on == m_ActiveBorder)
        return;
    m_ActiveBorder = on;
    Changed(ChangeBackground);
}
