// gmoInterfacePanel: the base of the in-game panels, a root widget with owned sub-panels and tab buttons.
#include "gmoInterfacePanel.h"

#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

namespace {

// InitRoot binds this to both the press and the release of a root widget; it answers true whatever
// the button or mouse state.
bool PanelTakesClick(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

} // namespace

gmoInterfacePanel::gmoInterfacePanel() = default;

gmoInterfacePanel::~gmoInterfacePanel()
{
    ClearSubPanels();
}

bool gmoInterfacePanel::Init()
{
    for (gmoInterfacePanel* panel : m_SubPanels)
        panel->Init();
    return true;
}

void gmoInterfacePanel::ClearSubPanels()
{
    for (gmoInterfacePanel* panel : m_SubPanels)
        qkDELETE(panel);
    m_SubPanels.clear();
}

// Ownership passes to this panel: ClearSubPanels deletes the pointer, so a panel must be added
// once only and not deleted elsewhere. Null is ignored.
void gmoInterfacePanel::AddSubPanel(gmoInterfacePanel* panel)
{
    if (panel != nullptr)
        m_SubPanels.push_back(panel);
}

void gmoInterfacePanel::Update()
{
    // A hidden panel stops the update for its whole subtree, even for a sub-panel still marked as
    // shown.
    if (!m_Shown)
        return;
    for (gmoInterfacePanel* panel : m_SubPanels)
        panel->Update();
}

// The widget is looked up by id on each call, not kept; null without a manager or while the id is
// negative, so callers test it.
qoWidget* gmoInterfacePanel::GetRoot() const
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && m_RootId >= 0 ? widgets->GetWidgetById(m_RootId) : nullptr;
}

void gmoInterfacePanel::Hide()
{
    if (qoWidget* root = GetRoot(); root != nullptr && root->IsVisible())
        root->SetVisibleAndEnable(false);
    // Runs even when the root is missing or already invisible, so the sub-panels and tab buttons
    // are reset anyway. Show does not bring them back; a tab must be selected again.
    HideSubPanels();
    m_Shown = false;
}

void gmoInterfacePanel::Show()
{
    if (qoWidget* root = GetRoot(); root != nullptr && !root->IsVisible())
        root->SetVisibleAndEnable(true);
    m_Shown = true;
}

// Null or a widget that is not a button gives 0, which matches neither state 1 nor state 2 tested
// by the tab code.
int32_t gmoInterfacePanel::GetButtonState(const qoWidget* widget)
{
    const qoWidgetButton* button = dynamic_cast<const qoWidgetButton*>(widget);
    return button != nullptr ? button->GetButtonState() : 0;
}

void gmoInterfacePanel::SetButtonState(qoWidget* widget, int32_t state)
{
    if (qoWidgetButton* button = dynamic_cast<qoWidgetButton*>(widget))
        button->SetButtonState(state);
}

// One index serves both the sub-panels and the tab buttons, each list checked against its own
// size. With tab 0 open, index 1 hides panel 0 and returns button 0 from 2 to 1, then shows panel
// 1 and moves button 1 from 1 to 2.
void gmoInterfacePanel::SelectTab(int32_t& index)
{
    if (index < 0)
        return;
    if (size_t(index) < m_SubPanels.size())
    {
        HideSubPanels();
        m_SubPanels[size_t(index)]->Show();
    }
    // Must follow HideSubPanels, which would put this button back to 1. A button in any state but
    // 1 is left alone.
    if (size_t(index) < m_TabButtons.size() && GetButtonState(m_TabButtons[size_t(index)]) == 1)
        SetButtonState(m_TabButtons[size_t(index)], 2);
}

void gmoInterfacePanel::DeselectTab(int32_t& index)
{
    if (index < 0)
        return;
    if (size_t(index) < m_SubPanels.size())
        m_SubPanels[size_t(index)]->Hide();
    if (size_t(index) < m_TabButtons.size() && GetButtonState(m_TabButtons[size_t(index)]) == 2)
        SetButtonState(m_TabButtons[size_t(index)], 1);
}

void gmoInterfacePanel::ToggleTab(int32_t& index)
{
    // An index without a sub-panel falls through to SelectTab, which ignores a negative one.
    if (index >= 0 && size_t(index) < m_SubPanels.size() && m_SubPanels[size_t(index)]->IsShown())
        DeselectTab(index);
    else
        SelectTab(index);
}

void gmoInterfacePanel::HideSubPanels()
{
    for (gmoInterfacePanel* panel : m_SubPanels)
        panel->Hide();
    for (qoWidget* button : m_TabButtons)
        if (GetButtonState(button) == 2)
            SetButtonState(button, 1);
}

// The root id must be set beforehand, otherwise the callbacks are skipped and the result is still
// true.
bool gmoInterfacePanel::InitRoot()
{
    if (qoWidget* root = GetRoot())
    {
        qoWidgetCallbacks* callbacks = root->CreateCallbackTable();
        callbacks->m_OnButtonDown = PanelTakesClick;
        callbacks->m_OnButtonUp = PanelTakesClick;
    }
    for (gmoInterfacePanel* panel : m_SubPanels)
        panel->InitRoot();
    // Every panel of the tree thus starts hidden, with its tab buttons out of state 2.
    Hide();
    return true;
}
