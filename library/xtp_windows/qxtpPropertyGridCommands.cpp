// qxtpPropertyGrid: the context menu, the grid's commands, the drag of a property and its drop.
#include "qxtpPropertyGrid.h"

#include "qpProperty.h"
#include "qpVariable.h"

#include <cstdlib>

namespace {

// The drag state: set only while the drop command is sent.
qpVariableIterator* g_Dragged = nullptr;
// Both drag variables belong to the program and not to one grid, so the grid under the pointer can
// read what another grid is dragging. This flag keeps its last value after a drop; it is read only
// while g_Dragged is set.
bool g_DraggedReadOnly = false;

// The drag starts past this distance (horizontal plus vertical) from the press.
constexpr int32_t s_DragThreshold = 30;

} // namespace

// The menu is built anew for each click, so its entries and check marks follow the present state.
// With no tracker the menu is still built and can be read through GetContextMenu, but no command
// runs.
void qxtpPropertyGrid::OnContextMenu(int32_t x, int32_t y)
{
    m_ContextMenu.Clear();
    BuildContextMenu(m_ContextMenu);
    const uint32_t chosen = m_MenuTracker ? m_MenuTracker(m_ContextMenu, x, y) : 0;
    if (chosen != 0)
        OnCommand(chosen);
}

void qxtpPropertyGrid::BuildContextMenu(qxtpMenu& menu)
{
    menu.Append(CMD_EXPAND_ALL, "&Expand All");
    menu.Append(CMD_COLLAPSE_ALL, "&Collapse All");
    menu.AppendSeparator();
    const bool stepInto = m_Selected != nullptr;
    if (stepInto)
        menu.Append(CMD_STEP_INTO, "Step Into");
    const bool toRoot = m_Current.IsValid(&m_RowFilter);
    if (toRoot)
        menu.Append(CMD_RETURN_TO_ROOT, "Return to root");
    // The separator follows only if at least one of the two entries was added, so two separators
    // never stand together.
    if (stepInto || toRoot)
        menu.AppendSeparator();
    menu.Append(CMD_SHOW_HELP, "Show &Help", m_HelpShown);
    menu.AppendSeparator();
    // A new submenu each time, shared with the context menu. PopupFilterMenu replaces the same
    // member with one that lacks the "Show Only Matching" entry.
    m_FilterMenu = std::make_shared<qxtpMenu>();
    m_FilterMenu->Append(CMD_SHOW_ONLY_MATCHING, "Show Only Matching", m_NameFilter.IsEnabled());
    BuildFilterMenu(*m_FilterMenu);
    menu.AppendPopup("Filtering", m_FilterMenu);
    menu.AppendSeparator();
    menu.Append(CMD_SAVE_XML, "&Save to XML", false, GetRowCount() == 0);
    menu.Append(CMD_LOAD_XML, "&Load from XML");
    menu.AppendSeparator();
    // CMD_GRID_SETUP fills the saved iterator and CMD_EXIT_CONFIG invalidates it, so its validity
    // tells which of the two entries to offer.
    if (m_Saved.IsValid(&m_RowFilter))
        menu.Append(CMD_EXIT_CONFIG, "&Exit Config");
    else
        menu.Append(CMD_GRID_SETUP, "&Grid Setup");
}

// Works on the sons of the row and not on the row itself, so it can be started from the hidden
// root. Rows without sons are passed over.
void qxtpPropertyGrid::ExpandAll(qxtpPropertyGridItem& row, bool expand)
{
    for (size_t index = 0; index < row.GetChildCount(); ++index)
    {
        qxtpPropertyGridItem* child = row.GetChild(index);
        if (child->GetChildCount() == 0)
            continue;
        if (expand)
            Expand(child);
        else
            Collapse(child);
        ExpandAll(*child, expand);
    }
}

// True means the id is known, even when there was nothing to do, such as stepping in with no
// selected row. Drop relies on a false result to try the next parent window.
bool qxtpPropertyGrid::OnCommand(uint32_t id)
{
    switch (id)
    {
    case CMD_SHOW_HELP:
        m_HelpShown = !m_HelpShown;
        return true;
    case CMD_EXPAND_ALL:
    case CMD_COLLAPSE_ALL:
        ExpandAll(*m_Root, id == CMD_EXPAND_ALL);
        return true;
    case CMD_SHOW_ONLY_MATCHING:
        m_NameFilter.SetEnabled(!m_NameFilter.IsEnabled());
        if (m_Current.IsValid(&m_RowFilter))
            ShowAgain();
        return true;
    case CMD_FIND_NEXT:
        OnFindNext();
        return true;
    case CMD_STEP_INTO:
        if (m_Selected != nullptr)
        {
            qpVariableIterator inside;
            // The step is tried on a local iterator. A row with no son that passes the name filter
            // leaves the grid as it is.
            inside.Set(m_Selected->GetIterator(), &m_NameFilter, 1);
            if (inside.MoveToFirstSon(&m_NameFilter))
                SetObject(inside, m_ReadOnly);
        }
        return true;
    case CMD_RETURN_TO_ROOT: {
        qpVariableIterator root(m_Current);
        if (root.IsValid(&m_RowFilter))
        {
            root.Reset();
            m_EntryPoint = qkString();
            SetObject(root, m_ReadOnly);
        }
        return true;
    }
    case CMD_GRID_SETUP: {
        // The shown object and its read-only state are kept before SetObject replaces them. The
        // settings are shown as editable even if the object was read-only.
        m_Saved = m_Current;
        m_SavedReadOnly = m_ReadOnly;
        qpVariableIterator settings;
        settings.Set(GetSettingsIterator(), nullptr, 2);
        SetObject(settings, false);
        return true;
    }
    case CMD_EXIT_CONFIG: {
        // Copies go to SetObject, and the saved iterator is invalidated only after the object is
        // shown again.
        qpVariableIterator back(m_Saved);
        const bool readOnly = m_SavedReadOnly;
        SetObject(back, readOnly);
        m_Saved.Invalidate();
        return true;
    }
    case CMD_SAVE_XML:
        OnSaveXml();
        return true;
    case CMD_LOAD_XML:
        OnLoadXml();
        return true;
    case CMD_DROP:
        return OnDropCommand();
    default:
        // The distance from the first id is the bit number: id 13 gives 13 - 11 = 2, so the mask
        // is 1 << 2 = 4. The range ends at 18, just before CMD_SHOW_ONLY_FLAG at 19, so the two
        // ranges do not overlap.
        if (id >= CMD_HIDE_FLAG && id < CMD_HIDE_FLAG + 8)
        {
            ToggleFlag(1u << (id - CMD_HIDE_FLAG), true);
            return true;
        }
        if (id >= CMD_SHOW_ONLY_FLAG && id < CMD_SHOW_ONLY_FLAG + 8)
        {
            ToggleFlag(1u << (id - CMD_SHOW_ONLY_FLAG), false);
            return true;
        }
        return false;
    }
}

// Only prepares a drag by noting the press point. While the capture is held further calls are
// ignored, so the point stays where the button was first seen down.
void qxtpPropertyGrid::OnMouseMove(int32_t x, int32_t y, bool leftDown)
{
    if (!leftDown || !m_Current.IsValid() || m_Capture)
        return;
    m_Capture = true;
    m_DragStarted = false;
    m_PressX = x;
    m_PressY = y;
}

void qxtpPropertyGrid::OnDragMove(int32_t x, int32_t y)
{
    if (!m_Capture || m_DragStarted)
        return;
    // The sum must be above 30: a move of 20 across and 10 down does not start the drag, 20 and 11
    // does. Once started, moving back does not undo it.
    if (std::abs(x - m_PressX) + std::abs(y - m_PressY) > s_DragThreshold)
        m_DragStarted = true;
}

void qxtpPropertyGrid::OnDragRelease(int32_t x, int32_t y)
{
    if (!m_Capture)
        return;
    // The state is read and cleared before Drop, so the commands sent from there find the grid no
    // longer dragging. A release before the threshold drops nothing.
    const bool started = m_DragStarted;
    m_Capture = false;
    m_DragStarted = false;
    if (started)
        Drop(x, y);
}

// What is dragged depends on the selection: a row with a variable gives its level from the first
// sibling, a row without one gives its sons, and no selection gives the level shown now.
void qxtpPropertyGrid::Drop(int32_t x, int32_t y)
{
    qxtpCommandWindow* target = m_WindowFinder ? m_WindowFinder(x, y) : nullptr;
    if (target == nullptr)
        return;
    qpVariableIterator dragged;
    if (m_Selected != nullptr && m_Selected->GetIterator().IsValid() && m_Selected->GetIterator().GetVariable())
    {
        // The whole level of the row.
        dragged.Set(m_Selected->GetIterator(), &m_RowFilter, 1);
        while (dragged.MoveToPrevSibling(&m_RowFilter))
        {
        }
    }
    else if (m_Selected != nullptr)
    {
        dragged.Set(m_Selected->GetIterator(), &m_RowFilter, 1);
        // A row with no sons leaves an invalid iterator, which OnDropCommand accepts without
        // showing anything.
        if (!dragged.MoveToFirstSon())
            dragged.Invalidate();
    }
    else
        dragged = m_Current;
    // The pointer refers to a local variable, so it must be cleared before this method returns.
    g_Dragged = &dragged;
    g_DraggedReadOnly = m_ReadOnly;
    // The command climbs from the window under the pointer through its parents until one of them
    // handles it.
    for (qxtpCommandWindow* window = target; window != nullptr; window = window->GetParentWindow())
        if (window->OnCommand(CMD_DROP))
            break;
    g_Dragged = nullptr;
}

bool qxtpPropertyGrid::OnDropCommand()
{
    // Outside a drag the command is refused. During one the result is true even when nothing is
    // shown, which ends the climb in Drop at this grid.
    if (g_Dragged == nullptr)
        return false;
    qpVariableIterator dropped(*g_Dragged);
    if (dropped.IsValid() && dropped == m_Current)
        ShowDropped(dropped, g_DraggedReadOnly);
    return true;
}
