// qxtpPropertyGrid: the flag and name filters, their menu entries, the search for the next matching row.
#include "qxtpPropertyGrid.h"

#include "qkEnum.h"
#include "qpFlags.h"
#include "qpProperty.h"

#include <vector>

// Entry k stands for bit k, so this relies on the descriptor listing single-bit flags from bit 0
// up without gaps. The third flag (k = 2) has mask 4 and the commands 13 and 21, which OnCommand
// turns back into the same mask.
void qxtpPropertyGrid::BuildFilterMenu(qxtpMenu& menu)
{
    const qkEnum* flags = qkEnumOf<qpEFlag>();
    if (flags == nullptr)
        return;
    // The flags in value order, without NONE and LAST.
    std::vector<std::pair<uint32_t, qkString>> entries;
    for (auto it = flags->ValuesBegin(); it != flags->ValuesEnd(); ++it)
        if (it->first != qpEFlag_NONE && it->first != qpEFlag_LAST)
            entries.emplace_back(it->first, it->second);
    // Eight is the size of each command range. A ninth "Hide" entry would get id 19, which is the
    // first "Show Only" command.
    for (size_t k = 0; k < entries.size() && k < 8; ++k)
    {
        if (k != 0)
            menu.AppendSeparator();
        const uint32_t bit = 1u << k;
        qkString hide("Hide      ");
        hide.Append(entries[k].second);
        menu.Append(CMD_HIDE_FLAG + static_cast<uint32_t>(k), hide.c_str(), (m_ExcludeFilter.GetMask() & bit) != 0);
        qkString only("Show Only ");
        only.Append(entries[k].second);
        menu.Append(CMD_SHOW_ONLY_FLAG + static_cast<uint32_t>(k), only.c_str(),
                    (m_ShowOnlyFilter.GetMask() & bit) != 0);
    }
}

void qxtpPropertyGrid::PopupFilterMenu(int32_t x, int32_t y)
{
    m_FilterMenu = std::make_shared<qxtpMenu>();
    BuildFilterMenu(*m_FilterMenu);
    const uint32_t chosen = m_MenuTracker ? m_MenuTracker(*m_FilterMenu, x, y) : 0;
    if (chosen != 0)
        OnCommand(chosen);
}

// Works on the two masks as "chosen" and "other", so one path serves both commands. With the
// starting masks, exclude 2 and show-only 0, choosing "Show Only" for bit 2 gives show-only 2 and
// exclude 0. Choosing it again clears show-only but does not bring the exclusion back.
void qxtpPropertyGrid::ToggleFlag(uint32_t bit, bool hide)
{
    uint32_t chosen = hide ? m_ExcludeFilter.GetMask() : m_ShowOnlyFilter.GetMask();
    uint32_t other = hide ? m_ShowOnlyFilter.GetMask() : m_ExcludeFilter.GetMask();
    if ((chosen & bit) != 0)
        chosen &= ~bit;
    else
    {
        // A flag is never both hidden and required.
        chosen |= bit;
        other &= ~bit;
    }
    m_ExcludeFilter.SetMask(hide ? chosen : other);
    m_ShowOnlyFilter.SetMask(hide ? other : chosen);
    if (m_Current.IsValid())
        ShowAgain();
}

void qxtpPropertyGrid::ShowAgain()
{
    // The iterator and the read-only state are copied before the rows go, so SetObject does not
    // depend on what the removal leaves in the members.
    qpVariableIterator again(m_Current);
    const bool readOnly = m_ReadOnly;
    RemoveAllRows();
    SetObject(again, readOnly);
}

void qxtpPropertyGrid::RefillFiltered()
{
    qpVariableIterator work;
    // Unlike ShowAgain, the new iterator is set up with the row filter, and the rows go through
    // Clear, which keeps the scroll position. It must be set before Clear.
    work.Set(m_Current, &m_RowFilter, 2);
    const bool readOnly = m_ReadOnly;
    Clear();
    SetObject(work, readOnly);
}

// Compares the property's whole path and not the row's caption. A row without a property or
// without a path never matches.
bool qxtpPropertyGrid::RowMatches(qxtpPropertyGridItem& row)
{
    qpProperty* property = row.GetIterator().GetCurrentProperty();
    const qkString* path = property != nullptr ? property->GetPath() : nullptr;
    return path != nullptr && m_NameFilter.Match(path->c_str());
}

// Depth first below the row, each son tested before its own sons; stopped when the wrap mark is reached.
qxtpPropertyGridItem* qxtpPropertyGrid::FindBelow(qxtpPropertyGridItem& row, bool& stopped)
{
    for (size_t index = 0; index < row.GetChildCount() && !stopped; ++index)
    {
        qxtpPropertyGridItem* child = row.GetChild(index);
        // The mark is tested before the name, so a wrapped search never returns the row it started
        // at. A null result with stopped set means the search is over, while null alone means that
        // the caller may look further.
        if (child == m_SearchWrapMark)
        {
            stopped = true;
            return nullptr;
        }
        if (RowMatches(*child))
            return child;
        if (qxtpPropertyGridItem* found = FindBelow(*child, stopped))
            return found;
    }
    return nullptr;
}

// The rows after the row among its siblings (each with its sons), then after each ancestor among its own.
qxtpPropertyGridItem* qxtpPropertyGrid::FindAfter(qxtpPropertyGridItem& row, bool& stopped)
{
    // Each turn climbs one level. The hidden root has no parent, so the loop ends after the
    // top-level rows.
    for (qxtpPropertyGridItem* at = &row; at->GetParent() != nullptr && !stopped; at = at->GetParent())
    {
        qxtpPropertyGridItem* parent = at->GetParent();
        bool past = false;
        for (size_t index = 0; index < parent->GetChildCount() && !stopped; ++index)
        {
            qxtpPropertyGridItem* sibling = parent->GetChild(index);
            // Skips the siblings up to and including the row the climb came from, since those come
            // earlier in the order of the search.
            if (!past)
            {
                past = sibling == at;
                continue;
            }
            if (sibling == m_SearchWrapMark)
            {
                stopped = true;
                return nullptr;
            }
            if (RowMatches(*sibling))
                return sibling;
            if (qxtpPropertyGridItem* found = FindBelow(*sibling, stopped))
                return found;
        }
    }
    return nullptr;
}

void qxtpPropertyGrid::SelectMatch(qxtpPropertyGridItem& row)
{
    std::vector<qxtpPropertyGridItem*> ancestors;
    // Collected from the row upwards and then expanded in reverse, so each ancestor is opened
    // before the ones inside it. The hidden root is left out.
    for (qxtpPropertyGridItem* at = row.GetParent(); at != nullptr && at != m_Root.get(); at = at->GetParent())
        ancestors.push_back(at);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        Expand(*it);
    if (row.GetChildCount() > 0)
        Expand(&row);
    // Selected last, when every ancestor has been expanded.
    Select(&row);
}

bool qxtpPropertyGrid::OnFindNext()
{
    m_SearchWrapMark = nullptr;
    if (GetRowCount() == 0)
        return false;
    // The first pass looks below and after the starting row but not at the row itself, so a
    // repeated call moves on from the last match.
    qxtpPropertyGridItem* start = m_Selected != nullptr ? m_Selected : GetRow(0);
    bool stopped = false;
    qxtpPropertyGridItem* found = FindBelow(*start, stopped);
    if (found == nullptr)
        found = FindAfter(*start, stopped);
    if (found == nullptr)
    {
        // Wrap: from the first top-level row down to the row the search started at.
        m_SearchWrapMark = start;
        qxtpPropertyGridItem* first = GetRow(0);
        // If the search started at the first row, the first pass has already covered all that lies
        // below and after it, so there is nothing to wrap to.
        stopped = first == start;
        if (!stopped)
            found = FindBelow(*first, stopped);
        if (found == nullptr && !stopped)
            found = FindAfter(*first, stopped);
        // Cleared so that no pointer to a row outlives the search; the row may be removed later.
        m_SearchWrapMark = nullptr;
    }
    if (found == nullptr)
        return false;
    SelectMatch(*found);
    return true;
}
