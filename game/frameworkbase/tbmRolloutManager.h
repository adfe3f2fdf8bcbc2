// tbmRolloutManager: one page of the controllers window, stacking rollouts one below the other.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <memory>
#include <vector>

class pfDesktopGroupBox;
class pfDesktopPanel;
class pfDesktopPushButton;

// Fills a rollout's dialog with its controls once the dialog is made; the parameter is the dialog's template
// identifier, and the dialog's user data already holds the user object.
using tbmDialogProc = void (*)(pfDesktopPanel* dialog, uint32_t param);

// A rollout: a title button in a group box over a child dialog (which may be missing). A click on the title
// expands or collapses it: the dialog shows only while the rollout is expanded.
struct tbmRolloutRecord
{
    qkString m_Title;
    pfDesktopGroupBox* m_GroupBox = nullptr;
    pfDesktopPushButton* m_TitleButton = nullptr;
    pfDesktopPanel* m_Dialog = nullptr;
    int32_t m_CollapsedHeight = 26;
    int32_t m_ExpandedHeight = 32;
    bool m_Expanded = false;

    int32_t GetHeight() const { return m_Expanded ? m_ExpandedHeight : m_CollapsedHeight; }
};

// One page: its rollouts in insertion order, made as windows of the page, their places, and the scrolling of
// a page whose rollouts are taller than the page (by the mouse wheel over the page). The windows belong to the
// page window, which its owner (the tab control) deletes; the manager only arranges them.
class tbmRolloutManager
{
public:
    enum : int32_t
    {
        // The pixels one notch of the mouse wheel scrolls a page.
        WheelStep = 26,
    };

    tbmRolloutManager(const qkString& name, pfDesktopPanel* page, int32_t width, int32_t height);
    ~tbmRolloutManager();
    tbmRolloutManager(const tbmRolloutManager&) = delete;
    tbmRolloutManager& operator=(const tbmRolloutManager&) = delete;

    // Adds a rollout with the dialog of the template (sized as registered; none when the template is not
    // registered), filled by the procedure, and lays the page out; the dialog, or null when there is none.
    pfDesktopPanel* AddRollout(const char* title, uint32_t templateId, tbmDialogProc procedure, void* userObject);
    void Layout();
    // Expands or collapses a rollout (what its title button's click does) and lays the page out again.
    void SetExpanded(uint32_t index, bool expanded);
    // Scrolls the page's rollouts by pixels (positive moves them down); the layout keeps them on the page.
    void Scroll(int32_t pixels);
    // The page's client size changed (the window was sized): the rollouts are laid out again.
    void SetPageSize(int32_t width, int32_t height);

    void SetScrolling(bool enabled) { m_Scrolling = enabled; }
    void SetScrollOffset(int32_t offset) { m_ScrollOffset = offset; }
    void SetTopOffset(int32_t top) { m_TopOffset = top; }
    void SetMargin(int32_t margin) { m_Margin = margin; }
    int32_t GetScrollOffset() const { return m_ScrollOffset; }
    int32_t GetContentHeight() const { return m_ContentHeight; }
    int32_t GetPageHeight() const { return m_Height; }
    const qkString& GetName() const { return m_Name; }
    pfDesktopPanel* GetPage() const { return m_Page; }
    size_t GetRolloutCount() const { return m_Rollouts.size(); }
    const tbmRolloutRecord* GetRollout(size_t index) const;

    // The dialog templates the program knows, by identifier, with their size.
    static void RegisterDialogTemplate(uint32_t templateId, int32_t width, int32_t height);
    static void ClearDialogTemplates();

private:
    void Expand(tbmRolloutRecord& record, bool expanded);

    qkString m_Name;
    pfDesktopPanel* m_Page = nullptr;
    bool m_Scrolling = true;
    int32_t m_ScrollOffset = 0;
    int32_t m_TopOffset = 0;
    int32_t m_Margin = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_ContentHeight = 0;
    // Records stay where they are, so that a title button can keep its record as its user data.
    std::vector<std::unique_ptr<tbmRolloutRecord>> m_Rollouts;
};
