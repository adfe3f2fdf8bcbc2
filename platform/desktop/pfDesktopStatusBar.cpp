// pfDesktopStatusBar: the status bar's model and its wx status bar.
#include "pfDesktopStatusBar.h"

#include "pfDesktopFrame.h"
#include "pfDesktopWxView.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

namespace {

// Shows the model's parts as the fields of the frame's wx status bar, translating right edges into
// the widths wx expects.
class pfDesktopStatusBarView final : public pfDesktopWxView
{
public:
    pfDesktopStatusBarView(pfDesktopStatusBar* model, wxStatusBar* bar) : pfDesktopWxView(model, bar), m_Bar(bar)
    {
        ShowParts();
    }

    void Update(uint32_t what, int32_t first, int32_t second) override
    {
        if (m_Model == nullptr)
            return;
        const auto* model = static_cast<pfDesktopStatusBar*>(m_Model);
        // There can be fewer fields than parts, since ShowParts stops at a negative edge, so the
        // index is checked against the bar. Rectangle changes are dropped because the frame places
        // its own status bar.
        if (what == pfDesktopStatusBar::ChangeParts)
            ShowParts();
        else if (what == pfDesktopStatusBar::ChangePartText && first >= 0 && first < m_Bar->GetFieldsCount())
            m_Bar->SetStatusText(pfDesktopToWx(model->GetPartText(static_cast<size_t>(first))), first);
        else if (what != pfDesktopChangeRect)
            pfDesktopWxView::Update(what, first, second);
    }

    void Detach() override
    {
        // The frame forgets its bar before the bar goes.
        if (wxFrame* frame = dynamic_cast<wxFrame*>(m_Bar->GetParent()); frame != nullptr)
            frame->SetStatusBar(nullptr);
        pfDesktopWxView::Detach();
    }

private:
    // Each width is the distance from the previous edge: edges 100, 250, -1 give widths 100, 150,
    // -1. An edge left of the one before it gives 0.
    void ShowParts()
    {
        const auto* model = static_cast<pfDesktopStatusBar*>(m_Model);
        const std::vector<int32_t>& edges = model->GetParts();
        std::vector<int> widths;
        int left = 0;
        for (size_t i = 0; i < edges.size(); ++i)
        {
            // A negative edge takes the rest of the bar, which wx writes as -1, so any parts after
            // it get no field.
            if (edges[i] < 0)
            {
                widths.push_back(-1);
                break;
            }
            widths.push_back(std::max(edges[i] - left, 0));
            left = edges[i];
        }
        m_Bar->SetFieldsCount(static_cast<int>(widths.size()), widths.data());
        // The texts are set again, as the fields have just been laid out anew.
        for (size_t i = 0; i < widths.size(); ++i)
            m_Bar->SetStatusText(pfDesktopToWx(model->GetPartText(i)), static_cast<int>(i));
    }

    wxStatusBar* m_Bar;
};

} // namespace

pfDesktopStatusBar::pfDesktopStatusBar(pfDesktopFrame* frame, int32_t id) : pfDesktopWindow(frame, id)
{
    Realise();
}

pfDesktopView* pfDesktopStatusBar::MakeView(pfDesktopView* parentView)
{
    wxFrame* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(parentView->GetWxWindow()));
    // Only a wxFrame can carry a status bar; under any other top-level window there is no view.
    if (frame == nullptr)
        return nullptr;
    // Starts with one field; the view's constructor sets the real ones.
    wxStatusBar* bar = frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE, pfDesktopWxId(GetId()));
    return new pfDesktopStatusBarView(this, bar);
}

bool pfDesktopStatusBar::SetParts(const std::vector<int32_t>& rightEdges)
{
    if (rightEdges.empty())
        return false;
    m_Parts = rightEdges;
    // Keeps one text for each part: remaining parts keep theirs, new ones start empty, and those
    // of removed parts are lost.
    m_Texts.resize(m_Parts.size());
    Changed(ChangeParts);
    return true;
}

bool pfDesktopStatusBar::SetPartText(size_t part, const std::string& text)
{
    if (part >= m_Texts.size())
        return false;
    m_Texts[part] = text;
    Changed(ChangePartText, static_cast<int32_t>(part));
    return true;
}

// Returns a copy, and an empty text for a part that does not exist.
std::string pfDesktopStatusBar::GetPartText(size_t part) const
{
    return part < m_Texts.size() ? m_Texts[part] : std::string();
}
