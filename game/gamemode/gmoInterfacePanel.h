// gmoInterfacePanel: the base of the in-game panels, a root widget with owned sub-panels and tab buttons.
#pragma once

#include <cstdint>
#include <vector>

class qoWidget;

// An in-game panel is built from a root widget and sub-panels (its pages or parts), which it owns; in the
// tabbed form tab button i belongs to sub-panel i. The owner constructs it, then calls Init and InitRoot, then
// Show, Hide and Update as needed. A panel starts shown until its InitRoot hides it.
class gmoInterfacePanel
{
public:
    gmoInterfacePanel();
    virtual ~gmoInterfacePanel();
    gmoInterfacePanel(const gmoInterfacePanel&) = delete;
    gmoInterfacePanel& operator=(const gmoInterfacePanel&) = delete;

    // Every sub-panel's Init; true. A derived panel first finds its widgets, then calls this.
    virtual bool Init();
    // Deletes every sub-panel.
    virtual void ClearSubPanels();
    // While shown: every sub-panel's Update.
    virtual void Update();
    // The root hidden when visible, the sub-panels hidden, shown cleared.
    virtual void Hide();
    // The root shown when hidden, shown set.
    virtual void Show();
    virtual bool& IsShown() { return m_Shown; }
    // An index outside the sub-panels or the tab buttons is ignored for that list.
    virtual void SelectTab(int32_t& index);
    virtual void DeselectTab(int32_t& index);
    virtual void ToggleTab(int32_t& index);
    // Every sub-panel hidden, every pushed tab button released.
    virtual void HideSubPanels();
    // Clicks on the root go no further; every sub-panel's InitRoot; then the panel's own Hide.
    virtual bool InitRoot();

    // Takes ownership of a sub-panel (made with the core memory manager).
    void AddSubPanel(gmoInterfacePanel* panel);
    void AddTabButton(qoWidget* button) { m_TabButtons.push_back(button); }
    const std::vector<gmoInterfacePanel*>& GetSubPanels() const { return m_SubPanels; }
    const std::vector<qoWidget*>& GetTabButtons() const { return m_TabButtons; }
    int32_t GetRootId() const { return m_RootId; }
    void SetRootId(int32_t id) { m_RootId = id; }
    qoWidget* GetRoot() const;

    // The button state of a widget that is a button (1 released, 2 pushed); 0 for anything else.
    static int32_t GetButtonState(const qoWidget* widget);
    // Puts a widget that is a button in that state; anything else is left alone.
    static void SetButtonState(qoWidget* widget, int32_t state);

protected:
    std::vector<gmoInterfacePanel*> m_SubPanels;
    std::vector<qoWidget*> m_TabButtons;
    bool m_Shown = true;
    int32_t m_RootId = -1;
};
