// qoWidget: the chains of highlighted and focused children, the hit test, mouse input and event scripts.
#include "qoWidget.h"

#include "qkReportError.h"
#include "qoMouseState.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetHooks.h"
#include "qoWidgetManager.h"
#include "qscScriptRunner.h"

namespace {

// The table is made at start-up, so that the world's start counts its entries.
[[maybe_unused]] qoWidgetHooks& s_ListedWidgetHooks = qoGetWidgetHooks();

} // namespace

// A local static is built on the first call, so start-up code in any file can use the table
// whatever the order of initialisation.
qoWidgetHooks& qoGetWidgetHooks()
{
    static qoWidgetHooks s_Hooks;
    return s_Hooks;
}

// The names are indexed by event id, so they must stay in the order of qoWidgetEventId: 9 gives
// "MOUSEMOVE", while 18 and -1 give "UNKNOWN".
const char* qoWidgetEventRecord::GetEventName(int32_t event)
{
    static const char* const s_Names[qoEVENT_COUNT] = {
        "LBUTTONDOWN",   "LBUTTONUP",     "RBUTTONDOWN",   "RBUTTONUP", "MBUTTONDOWN", "MBUTTONUP",
        "LBUTTONDBLCLK", "RBUTTONDBLCLK", "MBUTTONDBLCLK", "MOUSEMOVE", "MOUSEWHEEL",  "MOUSEENTER",
        "MOUSELEAVE",    "KEYDOWN",       "KEYUP",         "VISIBLE",   "HIDE",        "UPDATE",
    };
    return event >= 0 && event < qoEVENT_COUNT ? s_Names[event] : "UNKNOWN";
}

namespace {

void MarkTreeChangedByInput()
{
    if (qoWidgetManager* manager = qoWidgetManager::Get())
        manager->SetTreeChanged(true);
}

} // namespace

// Returns at once when nothing changes, so the sound and the callbacks mark real transitions only.
// The flag is set before anyone is told, so callbacks see the new state. The widget's own
// callbacks run before the static ones.
void qoWidget::SetHighlight(bool on)
{
    if (IsHighlighted() == on)
        return;
    if (on)
    {
        m_Common.m_Flags |= Flag_Highlighted;
        PlaySound(Sound_Focus);
    }
    else
        ClearHighlight();
    // A change of highlight in either direction ends a drag in progress.
    if (HasFlag(Flag_Movable) && HasFlag(Flag_Moving))
        SetMoving(false);
    Notify(Notify_Highlight, 0);
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnHighlight != nullptr)
        table->m_OnHighlight(this, on);
    MarkTreeChangedByInput();
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnHighlight != nullptr)
        table->m_OnHighlight(this, on);
}

// The flag changes before the callbacks run, so a callback that asks for the same state again
// returns at the first test instead of recursing.
void qoWidget::SetFocused(bool on)
{
    if (IsFocused() == on)
        return;
    // The root only ever takes the focus on.
    if (m_Parent == nullptr && !on)
        return;
    SetFlag(Flag_Focused, on);
    Notify(Notify_Focus, 0);
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnFocus != nullptr)
        table->m_OnFocus(this, on);
    MarkTreeChangedByInput();
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnFocus != nullptr)
        table->m_OnFocus(this, on);
}

// Keeps at most one focused child per widget, which forms a chain from the root downwards. The old
// child loses the focus before the new one gains it. When switching off, the child argument is
// ignored and whichever child holds the focus loses it.
void qoWidget::SetFocusedChild(qoWidget* child, bool on)
{
    if (on)
    {
        if (child == m_FocusedChild)
            return;
        if (m_FocusedChild != nullptr)
            m_FocusedChild->SetFocused(false);
        m_FocusedChild = child;
        if (child != nullptr)
            child->SetFocused(true);
    }
    else if (m_FocusedChild != nullptr)
    {
        qoWidget* old = m_FocusedChild;
        // Cleared before the call, so callbacks of the old child already find no focused child
        // here.
        m_FocusedChild = nullptr;
        old->SetFocused(false);
    }
}

// The highlight counterpart of SetFocusedChild. UpdateHighlightAndFocus relies on this pointer to
// tell which child is on the highlighted chain.
void qoWidget::SetHighlightedChild(qoWidget* child, bool on)
{
    if (on)
    {
        if (child == m_HighlightedChild)
            return;
        if (m_HighlightedChild != nullptr)
            m_HighlightedChild->SetHighlight(false);
        m_HighlightedChild = child;
        if (child != nullptr)
            child->SetHighlight(true);
    }
    else if (m_HighlightedChild != nullptr)
    {
        qoWidget* old = m_HighlightedChild;
        m_HighlightedChild = nullptr;
        old->SetHighlight(false);
    }
}

// Takes the focus from the whole subtree, not just from the chain of focused children. Called on
// the root, it leaves the root's own flag set, as SetFocused refuses to clear that.
void qoWidget::ClearFocus()
{
    SetFocused(false);
    if (m_FocusedChild != nullptr)
    {
        qoWidget* old = m_FocusedChild;
        m_FocusedChild = nullptr;
        old->SetFocused(false);
    }
    // Callbacks may take children out of the list while it is walked; the widgets stay alive until the
    // manager's next Process, so an index walk is safe.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->ClearFocus();
}

// Clears this widget's flag without notifying; SetHighlight does that for its own widget
// afterwards. The highlighted child does go through SetHighlight, so the chain unwinds from the
// bottom: with a button highlighted in a panel, switching the panel off notifies the button first
// and then the panel.
void qoWidget::ClearHighlight()
{
    m_Common.m_Flags &= ~Flag_Highlighted;
    qoWidget* old = m_HighlightedChild;
    m_HighlightedChild = nullptr;
    if (old != nullptr)
        old->SetHighlight(false);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->ClearHighlight();
}

// Settles this level before going down, so a child that has just gained the highlight can choose
// its own highlighted child in the same pass. The update callbacks run after the children are
// done, and they receive the arguments as passed in, not the flags as they now stand.
void qoWidget::UpdateHighlightAndFocus(bool highlight, bool focus)
{
    // Every enabled child of a highlighted widget is called with highlight true, so the parent's
    // pointer is needed to let only the chosen one continue the chain.
    if (highlight && (m_Parent == nullptr || m_Parent->m_HighlightedChild == this))
        UpdateHighlightedChild();
    if (focus)
        UpdateFocusFromHighlight();
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        qoWidget* child = m_Children[i];
        // A disabled child is skipped with its whole subtree, so its update callbacks don't run
        // either.
        if (child->IsEnabled())
            child->UpdateHighlightAndFocus(IsHighlighted(), IsFocused());
    }
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnUpdate != nullptr)
        table->m_OnUpdate(this, highlight, focus);
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnUpdate != nullptr)
        table->m_OnUpdate(this, highlight, focus);
}

// Chooses the nearest child under the cursor, looking at direct children only; deeper levels are
// reached through UpdateHighlightAndFocus.
void qoWidget::UpdateHighlightedChild()
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return;
    const qoMouseState& state = manager->GetMouseState();
    // A press and drag keeps delivering to the widget where it started.
    if (state.IsAnyButtonDown())
        return;
    const float x = static_cast<float>(state.m_X);
    const float y = static_cast<float>(state.m_Y);
    qoWidget* winner = nullptr;
    for (qoWidget* child : m_Children)
    {
        // A hidden widget takes no clicks, though it may be enabled.
        if (!child->IsEnabled() || !child->IsVisible() || !child->HitTest(x, y) || child->m_ZPriority > 1.0f)
            continue;
        // Smaller is nearer, and an equal value goes to the later child, which is also drawn
        // later: of two overlapping children at 0.5 the second wins.
        if (winner == nullptr || child->m_ZPriority <= winner->m_ZPriority)
            winner = child;
    }
    // With no child under the cursor this switches the old highlight off.
    SetHighlightedChild(winner, winner != nullptr);
}

// Makes the focus follow the highlight, except while the manager reports an active focus or the
// focused child is an edit box in edit mode, which keeps the focus when the cursor wanders off.
void qoWidget::UpdateFocusFromHighlight()
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager != nullptr && manager->IsFocusActive())
        return;
    if (m_FocusedChild != nullptr && m_FocusedChild->m_Type == Type_Edit && m_FocusedChild->IsEditMode())
        return;
    if (m_HighlightedChild == m_FocusedChild)
        return;
    SetFocusedChild(m_HighlightedChild, m_HighlightedChild != nullptr);
}

// Starts with this widget as the hovered one, so it remains the result if nothing in its subtree
// is hit, and its z priority is the first bound to beat.
void qoWidget::PickUnderCursor()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return;
    manager->SetHoveredWidget(this);
    const qoMouseState& state = manager->GetMouseState();
    PickUnderCursorIn(static_cast<float>(state.m_X), static_cast<float>(state.m_Y));
}

// Uses the manager unchecked, so it must exist, as PickUnderCursor makes sure. A hidden or
// animation widget ends the branch: it gets no update event, and its children are not visited.
void qoWidget::PickUnderCursorIn(float x, float y)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (!IsVisible() || m_Type == Type_Animation)
        return;
    // The event fires before the hit test, so a widget that moves itself on update is tested at
    // its new place.
    const qoWidgetEventRecord& update = m_Events[qoEVENT_UPDATE];
    if (update.m_Function != nullptr || !update.m_Scripts.empty())
    {
        manager->FireEvent(qoEVENT_UPDATE, 0, this);
        // The event may have deleted or replaced the widget: what left the tree is neither hovered nor walked.
        if (!IsInSubtreeOf(manager->GetRoot()))
            return;
    }
    const qoWidget* hovered = manager->GetHoveredWidget();
    // Parents are tested before children, and equality counts, so a child at its parent's z
    // priority takes over from it. Unlike the highlight, hovering does not ask whether the widget
    // is enabled.
    if (HitTest(x, y) && (hovered == nullptr || m_ZPriority <= hovered->m_ZPriority))
        manager->SetHoveredWidget(this);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->PickUnderCursorIn(x, y);
}

// A dragged widget follows the mouse by its delta, and only while the cursor is over it. The
// highlighted child hears of the move before this widget's own callbacks do.
void qoWidget::OnMouseMove(const qoMouseState& state)
{
    if (HasFlag(Flag_Movable) && HasFlag(Flag_Moving) &&
        HitTest(static_cast<float>(state.m_X), static_cast<float>(state.m_Y)))
        SetPosition(m_X + static_cast<float>(state.m_DeltaX), m_Y + static_cast<float>(state.m_DeltaY), true, true);
    Notify(Notify_MouseMove, 0);
    if (m_HighlightedChild != nullptr)
        m_HighlightedChild->OnMouseMove(state);
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnMouseMove != nullptr)
        table->m_OnMouseMove(this, &state);
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnMouseMove != nullptr)
        table->m_OnMouseMove(this, &state);
}

// The press travels down the highlighted chain, and the first widget whose callback returns true
// consumes it, so the button-down callbacks of its ancestors don't run. Notification, the
// before-callback and the sound come before the descent, so they happen at each widget passed on
// the way, consumed or not.
bool qoWidget::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (button == 1 && HasFlag(Flag_Movable))
        SetMoving(true);
    Notify(Notify_ButtonDown, button);
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnBeforeButtonDown)
        table->m_OnBeforeButtonDown(this, button, &state);
    PlaySound(IsEnabled() ? Sound_Down : Sound_DownDisabled);
    if (m_HighlightedChild != nullptr && m_HighlightedChild->OnMouseButtonDown(button, state))
        return true;
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnButtonDown != nullptr)
        if (table->m_OnButtonDown(this, button, &state))
            return true;
    // Asked last, so the static callback sees only presses that neither the children nor the
    // widget's own callback took.
    const qoWidgetCallbacks* table = StaticCallbacks();
    return table != nullptr && table->m_OnButtonDown != nullptr && table->m_OnButtonDown(this, button, &state);
}

// Follows the same route as the press, but without a before-callback.
bool qoWidget::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    // Done ahead of the descent, so the drag ends even when a child consumes the release.
    if (button == 1 && HasFlag(Flag_Movable))
        SetMoving(false);
    Notify(Notify_ButtonUp, button);
    PlaySound(IsEnabled() ? Sound_Up : Sound_UpDisabled);
    if (m_HighlightedChild != nullptr && m_HighlightedChild->OnMouseButtonUp(button, state))
        return true;
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnButtonUp != nullptr)
        if (table->m_OnButtonUp(this, button, &state))
            return true;
    const qoWidgetCallbacks* table = StaticCallbacks();
    return table != nullptr && table->m_OnButtonUp != nullptr && table->m_OnButtonUp(this, button, &state);
}

// Runs the event's scripts in their listed order. The result is true on every path, so it says
// nothing about whether a script was found or ran.
bool qoWidget::RunEventScripts(qoWidget* widget, const qoWidgetEventMessage& message)
{
    if (widget == nullptr)
        return true;
    const qoWidgetEventRecord* record = widget->GetEventRecord(message.m_Event);
    if (record == nullptr)
        return true;
    // The names are copied: a script may change the widget's events, or delete it, while it runs.
    const qkVString names = record->m_Scripts;
    qscScriptRunner* runner = qscScriptRunner::Get();
    for (const qkString& name : names)
    {
        // Without a script runner each name counts as not found and is reported like a misspelt
        // one.
        const int32_t function = runner != nullptr ? runner->FindFunctionByTypeNames(name.c_str(), qkVString()) : -1;
        if (function < 0)
        {
            // Code -2, the trace code of the registry.
            qkREPORT(qkERR_TRACE, "Script function '%s' not found", name.c_str());
            // One missing function does not keep the remaining names from running.
            continue;
        }
        // Set again before each script, because a script that sets off another event's scripts
        // would leave it pointing at that event's widget.
        CurrentEventWidget = widget;
        runner->ExecFunction(function);
    }
    return true;
}
