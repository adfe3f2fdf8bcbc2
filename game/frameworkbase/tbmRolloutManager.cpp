// tbmRolloutManager: adding rollouts to a page, expanding them and laying them out with scrolling.
#include "tbmRolloutManager.h"

#include "pfDesktopGroupBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"

#include <map>

namespace {

// Arranges the rollouts of one page as a vertical stack that scrolls when it is taller than the
// page. AddRollout makes the windows of a rollout and takes its dialog's size from a table of
// templates shared by all managers, so a template has to be registered before the rollout that
// uses it. Expanding, scrolling and resizing change a height, an offset or the page size and then
// call Layout, which corrects the offset and moves the windows. The page window owns those
// windows, so its destroy handler clears the pointers kept here.
struct Template
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// The table is built on the first call, so a registration made during static initialisation
// already finds it ready.
std::map<uint32_t, Template>& Templates()
{
    static std::map<uint32_t, Template> s_Templates;
    return s_Templates;
}

// Moves a window without sizing it.
void Place(pfDesktopWindow* window, int32_t x, int32_t y)
{
    // Null is normal here: a rollout without a registered template has no dialog, and a deleted
    // page leaves no windows.
    if (window != nullptr)
        window->Move(x, y, window->GetRect().m_Width, window->GetRect().m_Height);
}

} // namespace

tbmRolloutManager::tbmRolloutManager(const qkString& name, pfDesktopPanel* page, int32_t width, int32_t height)
    : m_Name(name), m_Page(page), m_Width(width), m_Height(height), m_ContentHeight(height)
{
    if (m_Page == nullptr)
        return;
    // A wheel delta of 240 is two notches and moves the rollouts down 52 pixels; -120 moves them
    // up 26. The whole-number division comes first, so a delta under 120 scrolls nothing.
    m_Page->SetWheelHandler([this](pfDesktopPanel&, int32_t delta) { Scroll(delta / 120 * WheelStep); });
    // The page's owner may delete it first (the tab control with its tab): its windows are gone from then on.
    m_Page->SetDestroyHandler([this]() {
        // The null page also tells the destructor that there are no handlers left to detach.
        m_Page = nullptr;
        for (auto& record : m_Rollouts)
        {
            record->m_GroupBox = nullptr;
            record->m_TitleButton = nullptr;
            record->m_Dialog = nullptr;
        }
    });
}

tbmRolloutManager::~tbmRolloutManager()
{
    // A page that stays (its owner deletes it later) calls nothing of this manager from now on.
    if (m_Page == nullptr)
        return;
    // The handlers capture this manager, so they must be detached before it goes.
    m_Page->SetWheelHandler(nullptr);
    m_Page->SetDestroyHandler(nullptr);
    for (auto& record : m_Rollouts)
        if (record->m_TitleButton != nullptr)
            record->m_TitleButton->SetClickHandler(nullptr);
}

void tbmRolloutManager::RegisterDialogTemplate(uint32_t templateId, int32_t width, int32_t height)
{
    // Registering an identifier again replaces its size for later rollouts; those already made
    // keep the height they copied.
    Templates()[templateId] = {width, height};
}

void tbmRolloutManager::ClearDialogTemplates()
{
    Templates().clear();
}

// Without a page the rollout is still recorded, but with no windows. With an unregistered template
// it gets its title alone and the procedure is not called. The procedure runs before the record
// joins the list, so GetRolloutCount does not count the new rollout yet.
pfDesktopPanel* tbmRolloutManager::AddRollout(const char* title, uint32_t templateId, tbmDialogProc procedure,
                                              void* userObject)
{
    auto record = std::make_unique<tbmRolloutRecord>();
    record->m_Title = title != nullptr ? title : "";
    if (m_Page != nullptr)
    {
        record->m_GroupBox = new pfDesktopGroupBox(m_Page, 0);
        // With a width of 240 and no margin the box spans 6 to 234 and the title button 12 to 228.
        record->m_GroupBox->Move(m_Margin + 6, 6, m_Width - 2 * m_Margin - 12, 26);
        record->m_TitleButton = new pfDesktopPushButton(m_Page, 0, true);
        record->m_TitleButton->SetText(record->m_Title.c_str());
        record->m_TitleButton->Move(m_Margin + 12, 6, m_Width - 2 * m_Margin - 24, 20);
        // The record lives on the heap, so this pointer stays valid when its unique_ptr moves into
        // the list.
        record->m_TitleButton->SetUserData(record.get());
        record->m_TitleButton->SetClickHandler([this](pfDesktopPushButton& button) {
            auto* clicked = static_cast<tbmRolloutRecord*>(button.GetUserData());
            Expand(*clicked, !clicked->m_Expanded);
        });
        auto found = Templates().find(templateId);
        if (found != Templates().end())
        {
            record->m_Dialog = new pfDesktopPanel(m_Page, int32_t(templateId));
            record->m_Dialog->Move(m_Margin + 12, 32, found->second.m_Width, found->second.m_Height);
            // Collapsed at first: the dialog shows when its rollout is expanded.
            record->m_Dialog->Show(false);
            record->m_Dialog->SetUserData(userObject);
            if (procedure != nullptr)
                procedure(record->m_Dialog, templateId);
            // Layout puts the dialog 26 pixels below the rollout's top, so the 32 leaves 6 pixels
            // under it: a dialog 100 high gives 132.
            record->m_ExpandedHeight = found->second.m_Height + 32;
        }
    }
    if (record->m_Dialog == nullptr)
        record->m_ExpandedHeight = 32;
    record->m_CollapsedHeight = 26;
    m_Rollouts.push_back(std::move(record));
    Layout();
    // The local pointer was emptied by the move, so the dialog is read through the list.
    return m_Rollouts.back()->m_Dialog;
}

const tbmRolloutRecord* tbmRolloutManager::GetRollout(size_t index) const
{
    return index < m_Rollouts.size() ? m_Rollouts[index].get() : nullptr;
}

// Works out every position afresh from the heights and offsets, so it can be called after any
// change. It moves windows but does not size them; Expand and SetPageSize do that.
void tbmRolloutManager::Layout()
{
    int32_t total = 0;
    for (const auto& record : m_Rollouts)
        total += record->GetHeight() + 6;
    m_ContentHeight = total > m_Height ? total : m_Height;
    // Everything fits, so both offsets are dropped and the stack returns to the top.
    if (total < m_Height)
    {
        m_ScrollOffset = 0;
        m_TopOffset = 0;
    }
    else if (m_Scrolling)
    {
        if (m_ScrollOffset <= 0)
        {
            // Stops the upward scroll once the last rollout ends 6 pixels above the page's bottom.
            // With a page of 100, a total of 200 and no top offset, the lowest offset is -106, and
            // the last rollout ends at 94.
            if (m_ScrollOffset + m_TopOffset + total < m_Height - 6)
                m_ScrollOffset = m_Height - m_TopOffset - total - 6;
        }
        else if (m_ScrollOffset + m_TopOffset > 0)
            m_ScrollOffset = -m_TopOffset;
    }
    int32_t y = m_TopOffset + m_ScrollOffset + 6;
    for (const auto& record : m_Rollouts)
    {
        Place(record->m_GroupBox, m_Margin + 6, y);
        Place(record->m_TitleButton, m_Margin + 12, y);
        Place(record->m_Dialog, m_Margin + 12, y + 26);
        y += record->GetHeight() + 6;
    }
}

void tbmRolloutManager::Expand(tbmRolloutRecord& record, bool expanded)
{
    // Set first, because GetHeight below and in Layout depends on it.
    record.m_Expanded = expanded;
    // The group box frames the whole rollout, its dialog too while that shows.
    if (record.m_GroupBox != nullptr)
        record.m_GroupBox->Move(record.m_GroupBox->GetRect().m_X, record.m_GroupBox->GetRect().m_Y,
                                record.m_GroupBox->GetRect().m_Width, record.GetHeight());
    if (record.m_Dialog != nullptr)
        record.m_Dialog->Show(expanded);
    Layout();
}

void tbmRolloutManager::SetExpanded(uint32_t index, bool expanded)
{
    if (index < m_Rollouts.size())
        Expand(*m_Rollouts[index], expanded);
}

void tbmRolloutManager::Scroll(int32_t pixels)
{
    if (!m_Scrolling)
        return;
    // The layout brings an offset past either end back to it; the sum only has to stay within its type.
    const int64_t offset = int64_t(m_ScrollOffset) + pixels;
    // About half the 32-bit range, which leaves Layout room to add the top offset and the total
    // height.
    const int64_t limit = int64_t(1) << 30;
    m_ScrollOffset = int32_t(offset > limit ? limit : offset < -limit ? -limit : offset);
    Layout();
}

// Widths follow the page here, while a dialog keeps its template's size. The closing layout also
// corrects a scroll offset that the new height no longer allows.
void tbmRolloutManager::SetPageSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
    for (const auto& record : m_Rollouts)
    {
        if (record->m_GroupBox != nullptr)
            record->m_GroupBox->Move(record->m_GroupBox->GetRect().m_X, record->m_GroupBox->GetRect().m_Y,
                                     m_Width - 2 * m_Margin - 12, record->GetHeight());
        if (record->m_TitleButton != nullptr)
            record->m_TitleButton->Move(record->m_TitleButton->GetRect().m_X, record->m_TitleButton->GetRect().m_Y,
                                        m_Width - 2 * m_Margin - 24, 20);
    }
    Layout();
}
