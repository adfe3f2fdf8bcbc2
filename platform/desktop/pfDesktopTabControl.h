// pfDesktopTabControl: a row of tabs, each with its text, its page window and a value, and the current tab.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The tabs are in order; one is current (-1 only while there is none). A page is a child of the tab control
// (a panel made with it as parent, or none) and goes with its tab. A person's click on another tab tells the
// notification handler twice: SelChanging with the tab that is current still, then SelChange with the new
// one; the program's own Select tells nothing. The owner shows and hides the pages' models in its handler;
// in the wx form a notebook shows the current page itself.
class pfDesktopTabControl final : public pfDesktopWindow
{
public:
    enum class Notify
    {
        SelChanging,
        SelChange,
    };
    using NotifyHandler = std::function<void(pfDesktopTabControl& tabs, Notify what, int32_t tab)>;

    pfDesktopTabControl(pfDesktopWindow* parent, int32_t id);
    ~pfDesktopTabControl() override;

    void SetNotifyHandler(NotifyHandler handler) { m_NotifyHandler = std::move(handler); }

    // Inserts a tab at index (at the end when beyond it or negative); the index, -1 when the page is not a
    // child of the tab control. The first tab becomes current.
    int32_t InsertTab(int32_t index, const std::string& text, pfDesktopWindow* page, intptr_t data);
    // Removes the tab and deletes its page; the next tab (or the last) becomes current when it was.
    bool DeleteTab(size_t index);
    size_t GetTabCount() const { return m_Tabs.size(); }
    std::string GetTabText(size_t index) const;
    bool SetTabText(size_t index, const std::string& text);
    // The value kept with the tab (0 outside the tabs).
    intptr_t GetTabData(size_t index) const;
    pfDesktopWindow* GetTabPage(size_t index) const;
    // The tab of a value, -1 when none has it.
    int32_t FindTab(intptr_t data) const;

    int32_t GetSelection() const { return m_Selection; }
    // The program makes a tab current, without notifications; false outside the tabs.
    bool Select(int32_t index);
    // A person clicks a tab: false (and nothing told) for the current tab, a tab outside, or while disabled.
    bool ClickTab(size_t index);

    // Layer use: the view switched the tab that a person clicked.
    void ViewSelChanging();
    void ViewSelected(int32_t index);

    enum : uint32_t
    {
        ChangeTabInserted = 100,
        ChangeTabDeleted,
        ChangeTabText,
        ChangeSelection,
        ChangeAllTabsGone,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    struct Tab
    {
        std::string m_Text;
        pfDesktopWindow* m_Page = nullptr;
        intptr_t m_Data = 0;
    };

    void Notified(Notify what, int32_t tab);

    std::vector<Tab> m_Tabs;
    int32_t m_Selection = -1;
    NotifyHandler m_NotifyHandler;
};
