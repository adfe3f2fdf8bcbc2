// tbmRolloutManager: one page of the controllers window, stacking rollouts one below the other.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <vector>

// A rectangle of a page's child window: position and size.
struct tbmRect
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// A rollout: a title button in a group box over a child dialog (which may be missing).
struct tbmRolloutRecord
{
    qkString m_Title;
    tbmRect m_GroupBox;
    tbmRect m_TitleButton;
    bool m_HasDialog = false;
    tbmRect m_Dialog;
    void* m_UserObject = nullptr;
    int32_t m_CollapsedHeight = 26;
    int32_t m_ExpandedHeight = 32;
    bool m_Expanded = false;

    int32_t GetHeight() const { return m_Expanded ? m_ExpandedHeight : m_CollapsedHeight; }
};

// The model of one page: its rollouts in insertion order, their places, and the scrolling of a page whose
// rollouts are taller than the page. The desktop layer draws the windows from it.
class tbmRolloutManager
{
public:
    tbmRolloutManager(const qkString& name, int32_t width, int32_t height);

    // Adds a rollout with the dialog of the template (sized as registered; none when the template is not
    // registered) and lays the page out; the dialog's record, or null when there is no dialog.
    tbmRolloutRecord* AddRollout(const char* title, uint32_t templateId, void* userObject);
    void Layout();
    // Expands or collapses a rollout (its title button's click) and lays the page out again.
    void SetExpanded(uint32_t index, bool expanded);

    void SetScrolling(bool enabled) { m_Scrolling = enabled; }
    void SetScrollOffset(int32_t offset) { m_ScrollOffset = offset; }
    void SetTopOffset(int32_t top) { m_TopOffset = top; }
    void SetMargin(int32_t margin) { m_Margin = margin; }
    int32_t GetScrollOffset() const { return m_ScrollOffset; }
    int32_t GetContentHeight() const { return m_ContentHeight; }
    const qkString& GetName() const { return m_Name; }
    const std::vector<tbmRolloutRecord>& GetRollouts() const { return m_Rollouts; }

    // The dialog templates the model knows, by identifier, with their size.
    static void RegisterDialogTemplate(uint32_t templateId, int32_t width, int32_t height);
    static void ClearDialogTemplates();

private:
    qkString m_Name;
    bool m_Scrolling = true;
    int32_t m_ScrollOffset = 0;
    int32_t m_TopOffset = 0;
    int32_t m_Margin = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_ContentHeight = 0;
    std::vector<tbmRolloutRecord> m_Rollouts;
};
