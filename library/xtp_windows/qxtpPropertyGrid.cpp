// qxtpPropertyGrid: showing a level as rows, the refresh of the rows in view, the rows' look and the view.
#include "qxtpPropertyGrid.h"

#include "pfDesktopTreeGrid.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qpFlags.h"
#include "qpMultipleVariable.h"
#include "qpProperty.h"
#include "qpValueTypes.h"
#include "qpVariable.h"
#include "qxtpCheckBoxList.h"
#include "qxtpComboItem.h"
#include "qxtpGridItemFactory.h"
#include "qxtpPropertyGridView.h"

#include <algorithm>
#include <cstring>

namespace {

// The description of a property: its help text, or "Not documented".
qkString HelpOf(qpIterator& iterator)
{
    qpProperty* property = iterator.GetCurrentProperty();
    const qkString* help = property != nullptr ? property->GetDescription() : nullptr;
    if (help != nullptr && !help->IsEmpty())
        return *help;
    return qkString("Not documented");
}

// Compares exactly, with regard to case; a null b counts as an empty text.
bool SameText(const qkString& a, const char* b)
{
    return std::strcmp(a.c_str(), b != nullptr ? b : "") == 0;
}

} // namespace

qxtpPropertyGrid::qxtpPropertyGrid() : m_Root(std::make_unique<qxtpPropertyGridItem>(qkString()))
{
    m_FlagColors[qpEFlag_DEBUG] = qgColor(50, 10, 150, 0);
    // The row filter keeps the addresses of these member filters, so a change to one of them
    // applies to the next walk without registering it again.
    m_RowFilter.GetFilters().push_back(&m_ExcludeFilter);
    m_RowFilter.GetFilters().push_back(&m_ShowOnlyFilter);
    m_RowFilter.GetFilters().push_back(&m_NameFilter);
    // One factory serves every grid of the program; the first grid makes it and the core deletes it at exit.
    if (qxtpGridItemFactory::Get() == nullptr)
        qkGlobals::AddSingleton(qkNEW(qkMEM_CAT_DEFAULT, qxtpGridItemFactory));
    // Every row reports a person's edit to the grid.
    m_Root->SetValueChangedHandler([this](qxtpPropertyGridItem& row) { OnGridNotify(NOTIFY_VALUE_CHANGED, &row); });
}

qxtpPropertyGrid::~qxtpPropertyGrid()
{
    // The window goes first: it draws nothing of rows that are going.
    delete m_Window;
    m_Window = nullptr;
    // The selection points into the tree that m_Root owns, so it is cleared before the rows are
    // destroyed.
    m_Selected = nullptr;
    m_Root.reset();
    m_Saved.Invalidate();
    m_Current.Invalidate();
    InvalidateAll();
}

// Works without a window: it sets the size and the m_Created flag. Until that flag is set,
// SetObject, Fill and Update make or refresh no rows.
bool qxtpPropertyGrid::Create(const qxtpRect& rect, uint32_t id)
{
    m_Created = true;
    m_ControlId = id;
    Resize(rect.Width(), rect.Height());
    return true;
}

// Makes the view and the window on the first call only. While that window lives, a further call
// passes just the id and the size on to the other Create and does not move the window.
bool qxtpPropertyGrid::Create(pfDesktopWindow* parent, const qxtpRect& rect, uint32_t id)
{
    if (m_Window == nullptr)
    {
        m_View = std::make_unique<qxtpPropertyGridView>(*this);
        m_Window = new pfDesktopTreeGrid(parent, static_cast<int32_t>(id), m_View.get());
        m_Window->Move(rect.m_Left, rect.m_Top, rect.Width(), rect.Height());
        // A parent that goes first takes the window with it.
        m_Window->SetDestroyHandler([this] {
            // Without this the destructor would delete a window that its parent has already
            // destroyed.
            m_Window = nullptr;
            m_KitView = nullptr;
        });
        m_KitView = m_View.get();
        m_MenuTracker = [this](const qxtpMenu& menu, int32_t x, int32_t y) {
            return m_Window->TrackMenu(qxtpToDesktopMenu(menu), x, y);
        };
        m_WindowFinder = [](int32_t x, int32_t y) -> qxtpCommandWindow* {
            // The window under the point may belong to another kind of tree; the cast lets only
            // property grids through and gives null for the rest.
            pfDesktopTreeGrid* under = pfDesktopTreeGrid::FindAtScreen(x, y);
            auto* view = under != nullptr ? dynamic_cast<qxtpPropertyGridView*>(under->GetSource()) : nullptr;
            return view != nullptr ? &view->GetGrid() : nullptr;
        };
    }
    return Create(rect, id);
}

void qxtpPropertyGrid::Redraw()
{
    if (m_Window != nullptr)
        m_Window->Redraw();
}

// A click either opens or closes a row with children, or selects the row and passes the click on
// to it, never both. Coordinates are those of the client area, and a point outside the rows does
// nothing.
void qxtpPropertyGrid::ClickAt(int32_t x, int32_t y, bool doubleClick)
{
    qxtpPropertyGridItem* row = RowAtPoint(x, y);
    if (row == nullptr)
        return;
    int32_t depth = 0;
    for (qxtpPropertyGridItem* up = row->GetParent(); up != nullptr && up != m_Root.get(); up = up->GetParent())
        ++depth;
    // Each level moves the box one indent to the right: with an indent of 16, a row two levels
    // below the top has its box at x 32 to 47.
    const int32_t box = depth * pfDesktopTreeGrid::s_Indent;
    const bool onBox = x >= box && x < box + pfDesktopTreeGrid::s_Indent;
    if (row->GetChildCount() > 0 &&
        (onBox || (doubleClick && (row->IsCategory() || x < m_Client.Width() * m_DividerPos))))
    {
        if (row->IsExpanded())
            Collapse(row);
        else
            Expand(row);
    }
    else
    {
        Select(row);
        if (auto* list = dynamic_cast<qxtpCheckBoxList*>(row))
        {
            // The names' size in the view's font.
            int32_t widest = 0;
            for (const qxtpCheckBoxList::Pair& pair : list->GetPairs())
                widest = std::max(widest, MeasureText(pair.second));
            list->SetTextMetrics(widest + 24, m_RowHeight - 2);
        }
        else if (auto* combo = dynamic_cast<qxtpComboItem*>(row))
        {
            // The list is at least as wide as its widest choice.
            int32_t widest = 0;
            for (const qkString& choice : combo->GetChoices())
                widest = std::max(widest, MeasureText(choice));
            combo->SetWidestChoice(widest + 8);
        }
        // Select returns early for a row that is already selected, so the cell is worked out again
        // here; scrolling or resizing may have moved it since. The row needs it, like the text
        // widths above, before it gets the click.
        qxtpRect cell = GetRowRect(row);
        cell.m_Left += static_cast<int32_t>(m_Client.Width() * m_DividerPos);
        row->SetCellRect(cell);
        if (doubleClick)
            row->OnLButtonDblClk();
        else
            row->OnLButtonDown(x, y);
    }
    Redraw();
}

int32_t qxtpPropertyGrid::MeasureText(const qkString& text) const
{
    // A negative width, from the window or for lack of one, selects the estimate below.
    const int32_t measured = m_Window != nullptr ? m_Window->MeasureText(text.c_str()) : -1;
    // Without a view: 8 pixels a character.
    return measured >= 0 ? measured : static_cast<int32_t>(text.GetLength()) * 8;
}

void qxtpPropertyGrid::Resize(int32_t width, int32_t height)
{
    m_Client = {0, 0, width, height};
}

// Swaps the lowest and the third byte and keeps the other two: 0x00AABBCC becomes 0x00CCBBAA.
// Applying it twice gives the first value back.
uint32_t qxtpPropertyGrid::ToViewColor(qgColor color)
{
    const uint32_t value = color.m_Value;
    return (value & 0xFF00FF00u) | ((value >> 16) & 0xFFu) | ((value & 0xFFu) << 16);
}

// Replaces what the grid shows. The old rows go before the new iterator is checked, so a false
// return for an invalid object leaves the grid empty.
bool qxtpPropertyGrid::SetObject(qpVariableIterator iterator, bool readOnly)
{
    // The position is saved while rows still exist. After Clear there are none, so the position
    // Clear saved survives until the next object is shown.
    if (m_Created && GetRowCount() > 0)
        m_ScrollPos = m_ViewScroll;
    RemoveAllRows();
    m_Current.Invalidate();
    if (!m_Created || !iterator.IsValid(&m_RowFilter))
        return false;
    m_Current = iterator;
    m_ReadOnly = readOnly;
    // A grid reopened at the top level goes back to the level it showed last.
    qpProperty* parent = m_Current.GetParent();
    if ((parent == nullptr || parent->GetParent() == nullptr) && !m_EntryPoint.IsEmpty())
    {
        // The search works on m_Current itself, so when the level is gone or has no sons, the
        // caller's iterator is put back and the remembered path is dropped.
        if (!m_Current.FindAbsolute(m_EntryPoint.c_str()) || !m_Current.MoveToFirstSon())
        {
            m_Current = iterator;
            m_EntryPoint = qkString();
        }
    }
    // The path is worked out anew from the level really shown, and stays empty when that level has
    // no named parent.
    m_EntryPoint = qkString();
    if (m_Current.IsValid())
    {
        qpProperty* shown = m_Current.GetParent();
        if (shown != nullptr && shown->GetName() != nullptr && !shown->GetName()->IsEmpty())
        {
            const qkString* path = shown->GetPath();
            if (path != nullptr)
            {
                // A path "Scene/Light/" is kept as "Scene/Light".
                m_EntryPoint = *path;
                // The path is written with a separator after each name.
                if (m_EntryPoint.GetLength() > 0 && m_EntryPoint[m_EntryPoint.GetLength() - 1] == '/')
                    m_EntryPoint = qkString(std::string(m_EntryPoint.c_str(), m_EntryPoint.GetLength() - 1).c_str());
            }
        }
    }
    qpVariableIterator work;
    work.Set(m_Current, &m_RowFilter, 2);
    const bool filled = Fill(work, true, true, nullptr, -1);
    // This has to follow Fill: SetViewScroll limits the position to the rows present, and with an
    // empty list it would fall to 0.
    SetViewScroll(m_ScrollPos);
    Redraw();
    return filled;
}

void qxtpPropertyGrid::Clear()
{
    if (m_Created && GetRowCount() > 0)
        m_ScrollPos = m_ViewScroll;
    RemoveAllRows();
    m_Current.Invalidate();
    Redraw();
}

// Makes rows for the property at the iterator, with its siblings and its sons as asked, calling
// itself for each level of sons. A null parent means the top level and a negative index appends.
// The caller's iterator is not advanced, since the walk uses its own. The result is true even when
// the filter lets nothing through; false means that the grid has not been created.
bool qxtpPropertyGrid::Fill(qpVariableIterator& iterator, bool siblings, bool descend, qxtpPropertyGridItem* parent,
                            int32_t index)
{
    qkPROBASE_SCOPE("qxtpPropertyGrid::Fill");
    if (!m_Created)
        return false;
    qpVariableIterator work;
    work.Set(iterator, &m_RowFilter, 0);
    // Showing any other object ends the grid setup.
    if (!(iterator == GetSettingsIterator()))
        m_Saved.Invalidate();
    if (!work.IsValid(&m_RowFilter))
        return true;
    do
    {
        qxtpPropertyGridItem* row = nullptr;
        if (work.IsValid() && work.GetVariable() != nullptr)
        {
            MakeValueRow(work, parent, index);
            qxtpPropertyGridItem* container = parent != nullptr ? parent : m_Root.get();
            // MakeValueRow returns nothing, so the new row is looked up where it was inserted: the
            // last child after appending, otherwise the child at the index.
            const size_t at = index < 0 ? container->GetChildCount() - 1 : static_cast<size_t>(index);
            row = container->GetChild(at);
        }
        else
        {
            auto category = std::make_unique<qxtpPropertyGridItem>(qkString(work.GetName()));
            category->Bind(work);
            category->SetCategory(true);
            qpProperty* property = work.GetCurrentProperty();
            if (property != nullptr && property->GetDescription() != nullptr && !property->GetDescription()->IsEmpty())
                category->SetDescription(*property->GetDescription());
            row = InsertRow(parent, index, std::move(category));
            if (index != -1)
                ++index;
        }
        if (row == nullptr)
            break;
        // Expansion is remembered by caption alone, so rows with the same caption on different
        // levels open together.
        for (const qkString& caption : m_ExpandedCategories)
            if (SameText(caption, row->GetCaption().c_str()))
            {
                // Setting the state directly avoids the notification that Expand sends; the list
                // must then be marked dirty by hand.
                row->SetExpanded(true);
                m_ListDirty = true;
                break;
            }
        if (descend)
        {
            // A copy goes down to the sons, so that work stays on this level for
            // MoveToNextSibling.
            qpVariableIterator son(work);
            if (son.MoveToFirstSon(&m_RowFilter))
                Fill(son, true, descend, row, -1);
        }
    } while (siblings && work.MoveToNextSibling(&m_RowFilter));
    return true;
}

// Makes the row of one variable: from the factory, or a plain row when the factory has none for
// it. The row is bound before UpdateRowLook, which reads the variable through the row's own
// iterator.
void qxtpPropertyGrid::MakeValueRow(qpVariableIterator& work, qxtpPropertyGridItem* parent, int32_t index)
{
    std::unique_ptr<qxtpPropertyGridItem> made = qxtpGridItemFactory::Get()->CreateItem(work);
    if (made == nullptr)
        made = std::make_unique<qxtpPropertyGridItem>(qkString(work.GetName()));
    made->Bind(work);
    qxtpPropertyGridItem* row = InsertRow(parent, index, std::move(made));
    UpdateRowLook(*row);
    qpVariable* variable = work.GetVariable();
    if (variable != nullptr && qpIsVectorType(variable->GetType()))
    {
        // The factory adds the element rows without going through InsertRow, so the list has to be
        // marked dirty here.
        qxtpGridItemFactory::Get()->CreateArrayItems(*row, row->GetIterator());
        m_ListDirty = true;
    }
    row->SetDescription(HelpOf(work));
    // The probe for sons moves a copy, because Fill goes on with work afterwards.
    qpVariableIterator son(work);
    if (son.MoveToFirstSon(&m_RowFilter))
        row->SetHasSons(true);
}

// Derives colour, read-only state, italic and bold from the variable's current flags. Categories,
// and rows whose property no longer passes the filter, keep their look.
void qxtpPropertyGrid::UpdateRowLook(qxtpPropertyGridItem& row)
{
    if (row.IsCategory())
        return;
    qpIterator& iterator = row.GetIterator();
    qpVariableIterator check;
    check.Set(iterator, &m_RowFilter, 1);
    if (!check.IsValid(&m_RowFilter))
        return;
    qpVariable* variable = iterator.GetVariable();
    if (variable == nullptr)
        return;
    qgColor color = variable->NeedsInstance() ? m_BaseColor : m_DynamicBaseColor;
    // Differing values among several objects override every flag colour. Otherwise the lowest set
    // flag bit that has a colour wins: with bits 4 and 16 both set and coloured, the colour of 4
    // is taken. Without a match the base colour stays.
    if (variable->IsMultiple() && !static_cast<qpMultipleVariable*>(variable)->AllValuesEqual())
        color = m_NoValueColor;
    else
        for (uint32_t bit = 1; bit <= 128; bit <<= 1)
        {
            const auto found = m_FlagColors.find(bit);
            if ((variable->GetFlags() & bit) != 0 && found != m_FlagColors.end())
            {
                color = found->second;
                break;
            }
        }
    uint32_t view = ToViewColor(color);
    const bool readOnly = variable->HasFlag(qpEFlag_READONLY) || m_ReadOnly;
    row.SetReadOnly(readOnly);
    if (readOnly)
    {
        // Halfway to white.
        uint32_t light = 0;
        // Each of the three low bytes is averaged with 255, so 50 becomes (50 + 255) / 2 = 152 and
        // 0 becomes 127. The top byte ends up 0.
        for (uint32_t shift = 0; shift < 24; shift += 8)
            light |= ((((view >> shift) & 0xFFu) + 255u) / 2u) << shift;
        view = light;
    }
    row.SetValueColor(qgColor(view));
    row.SetItalic(variable->HasFlag(qpEFlag_NOSAVE));
    row.SetBold(!variable->HasFlag(qpEFlag_INHERITED));
}

// Edges that only touch do not count: in an area from 0 to 100, a row at 80 to 100 is in view and
// one at 100 to 120 is not.
bool qxtpPropertyGrid::MeetsVisibleArea(qxtpPropertyGridItem* row)
{
    const qxtpRect rect = GetRowRect(row);
    const qxtpRect area = GetVisibleArea();
    return rect.m_Bottom > area.m_Top && rect.m_Top < area.m_Bottom && rect.m_Right > area.m_Left &&
           rect.m_Left < area.m_Right;
}

// Refreshes one row, or with a null row everything from the topmost row in view downwards. Rows
// and properties are walked side by side, and the walk ends at the first row out of view, so the
// cost depends on the view rather than on the object's size. For a dynamic object the walk also
// removes and inserts rows to follow the properties.
void qxtpPropertyGrid::Update(qxtpPropertyGridItem* row, bool recurse)
{
    qkPROBASE_SCOPE("qxtpPropertyGrid::Update");
    if (!m_Created)
        return;
    if (!m_Current.IsValid(&m_RowFilter))
    {
        // The object is gone.
        if (GetRowCount() > 0)
            RemoveAllRows();
        return;
    }
    qpVariableIterator work;
    qxtpPropertyGridItem* walkParent = nullptr;
    size_t start = 0;
    if (row != nullptr)
    {
        work.Set(row->GetIterator(), &m_RowFilter, 1);
        if (!work.IsValid(&m_RowFilter))
        {
            RemoveRow(row);
            return;
        }
        // The colours and flags are worked out again only when the row's own Update returns true.
        if (row->Update(false))
            UpdateRowLook(*row);
        walkParent = row;
    }
    else
    {
        if (GetRowCount() > 0)
            m_ScrollPos = m_ViewScroll;
        qxtpPropertyGridItem* top = RowAtPoint(1, 1);
        if (top == nullptr)
            return;
        // Null stands for the top level here, as Fill and InsertRow expect, while the container
        // below is the real root.
        walkParent = top->GetParent() == m_Root.get() ? nullptr : top->GetParent();
        qxtpPropertyGridItem* container = walkParent != nullptr ? walkParent : m_Root.get();
        start = container->IndexOf(top);
        work.Set(top->GetIterator(), &m_RowFilter, 1);
    }
    qpVariable* variable = work.GetVariable();
    // Element rows come from CreateArrayItems and not from the property walk, so they are not
    // matched against properties here.
    if (variable != nullptr && qpIsVectorType(variable->GetType()))
        return;
    if (!recurse || (row != nullptr && !(row->IsExpanded() && row->GetChildCount() > 0)))
        return;
    const bool dynamic = IsDynamic();
    bool destroy = false;
    // A dynamic row whose property has no sons left loses its child rows in the loop below. The
    // same condition moves work to the first son, which belongs to the first child row.
    if (row != nullptr && dynamic && !work.MoveToFirstSon(&m_RowFilter))
        destroy = true;
    qxtpPropertyGridItem* container = walkParent != nullptr ? walkParent : m_Root.get();
    size_t index = start;
    for (; index < container->GetChildCount();)
    {
        qxtpPropertyGridItem* child = container->GetChild(index);
        if (!IsInList(child) || !MeetsVisibleArea(child))
            break;
        if (destroy)
        {
            qkPROBASE_SCOPE("DestroyItems");
            RemoveRow(child);
            // The index stays, because the removal has moved the next row into this place.
            continue;
        }
        if (dynamic && !SameText(child->GetCaption(), work.GetName()))
        {
            qkPROBASE_SCOPE("AnomalyTreatment");
            // Looks further down for a row of the current property. With rows A, B, C and
            // properties A, C, row B meets C at index 1; C is found at index 2, so B is removed
            // and the walk goes on with C.
            size_t found = index + 1;
            for (; found < container->GetChildCount(); ++found)
                if (SameText(container->GetChild(found)->GetCaption(), work.GetName()))
                    break;
            if (found < container->GetChildCount())
            {
                qkPROBASE_SCOPE("DestroyItems");
                for (size_t gone = index; gone < found; ++gone)
                    RemoveRow(container->GetChild(index));
                // The old pointer named a row that has just been removed; the matching row now
                // stands at the index.
                child = container->GetChild(index);
            }
            else
            {
                // A new property: its row goes before the one that does not match, which the next step meets
                // again with the next property.
                Fill(work, false, true, walkParent, static_cast<int32_t>(index));
            }
        }
        Update(child, recurse);
        // Once the properties run out, the rows still in view have none of their own and are
        // removed.
        if (dynamic && !work.MoveToNextSibling(&m_RowFilter))
            destroy = true;
        ++index;
    }
    // Reached with a property left over after the last row. With siblings false, one call adds a
    // single property, and a later Update picks up the next.
    if (index >= container->GetChildCount() && dynamic && !destroy && work.IsValid(&m_RowFilter))
        Fill(work, false, true, walkParent, -1);
    // The nested calls pass a row, so the window is redrawn once, by the outermost refresh.
    if (row == nullptr)
        Redraw();
}

// Brings the grid's own state up to date before telling the sink, so that the receiver finds the
// row and the remembered expansions current.
void qxtpPropertyGrid::OnGridNotify(uint32_t code, qxtpPropertyGridItem* row)
{
    if (code == NOTIFY_VALUE_CHANGED && row != nullptr)
    {
        row->Update(true);
        UpdateRowLook(*row);
    }
    else if (code == NOTIFY_EXPANDED && row != nullptr)
    {
        // Finding the caption first keeps the remembered list free of duplicates; Fill uses it to
        // open the same rows when they are made again.
        size_t at = 0;
        for (; at < m_ExpandedCategories.size(); ++at)
            if (SameText(m_ExpandedCategories[at], row->GetCaption().c_str()))
                break;
        if (row->IsExpanded() && at == m_ExpandedCategories.size())
            m_ExpandedCategories.push_back(row->GetCaption());
        else if (!row->IsExpanded() && at < m_ExpandedCategories.size())
            m_ExpandedCategories.erase(m_ExpandedCategories.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (m_NotifySink)
        m_NotifySink(s_GridNotifyMessage, code, row);
    Redraw();
}

bool qxtpPropertyGrid::ShowDropped(qpVariableIterator iterator, bool readOnly)
{
    // With a remembered level, SetObject could jump there instead of showing the dropped object at
    // the level given.
    m_EntryPoint = qkString();
    return SetObject(iterator, readOnly);
}

// Hands the row over to its container and returns a plain pointer to it, which is good only while
// the row stays in the tree. A null parent means the top level and a negative index appends.
qxtpPropertyGridItem* qxtpPropertyGrid::InsertRow(qxtpPropertyGridItem* parent, int32_t index,
                                                  std::unique_ptr<qxtpPropertyGridItem> row)
{
    qxtpPropertyGridItem* container = parent != nullptr ? parent : m_Root.get();
    m_ListDirty = true;
    if (index < 0)
        return container->AddChild(std::move(row));
    return container->InsertChild(static_cast<size_t>(index), std::move(row));
}

void qxtpPropertyGrid::RemoveRow(qxtpPropertyGridItem* row)
{
    if (row == nullptr || row->GetParent() == nullptr)
        return;
    // The selection may lie anywhere below the row, so its whole chain of parents is checked;
    // otherwise m_Selected would point to a destroyed row. OnDeselect is not called in this case.
    for (qxtpPropertyGridItem* up = m_Selected; up != nullptr; up = up->GetParent())
        if (up == row)
        {
            m_Selected = nullptr;
            break;
        }
    qxtpPropertyGridItem* container = row->GetParent();
    container->RemoveChild(container->IndexOf(row));
    m_ListDirty = true;
}

void qxtpPropertyGrid::RemoveAllRows()
{
    m_Selected = nullptr;
    while (m_Root->GetChildCount() > 0)
        m_Root->RemoveChild(m_Root->GetChildCount() - 1);
    // m_List still holds pointers to the removed rows; the dirty flag makes GetList rebuild it
    // before it is read again.
    m_ListDirty = true;
}

// Follows captions separated by "/" from the top level: "Light/Color" finds the child Color of the
// row Light. A missing step, or an empty or null path, gives null. Rows are found whether or not
// their parents are expanded.
qxtpPropertyGridItem* qxtpPropertyGrid::FindRow(const char* path) const
{
    qxtpPropertyGridItem* row = m_Root.get();
    std::string rest(path != nullptr ? path : "");
    while (row != nullptr && !rest.empty())
    {
        const size_t slash = rest.find('/');
        row = row->FindChild(rest.substr(0, slash).c_str());
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return row == m_Root.get() ? nullptr : row;
}

void qxtpPropertyGrid::Expand(qxtpPropertyGridItem* row)
{
    if (row == nullptr || row->IsExpanded())
        return;
    row->SetExpanded(true);
    m_ListDirty = true;
    // Sent after the state has changed, because OnGridNotify reads IsExpanded to decide whether to
    // remember or forget the caption.
    OnGridNotify(NOTIFY_EXPANDED, row);
}

void qxtpPropertyGrid::Collapse(qxtpPropertyGridItem* row)
{
    if (row == nullptr || !row->IsExpanded())
        return;
    row->SetExpanded(false);
    m_ListDirty = true;
    OnGridNotify(NOTIFY_EXPANDED, row);
}

void qxtpPropertyGrid::Select(qxtpPropertyGridItem* row)
{
    if (row == m_Selected)
        return;
    // The old row is told while it is still the selected one, and before the new row's OnSelect.
    if (m_Selected != nullptr)
        m_Selected->OnDeselect();
    m_Selected = row;
    if (row != nullptr)
    {
        row->SetCellRect(GetRowRect(row));
        // The cell is the row's part right of the divider: at a client width of 400 and a divider
        // at 0.5 it starts at x 200.
        qxtpRect cell = row->GetCellRect();
        cell.m_Left += static_cast<int32_t>(m_Client.Width() * m_DividerPos);
        row->SetCellRect(cell);
        row->OnSelect();
    }
    Redraw();
}

// Lists the rows in display order, each followed by its children if it is expanded. A row's list
// index is its position in m_List, from which the drawing height is derived.
void qxtpPropertyGrid::AddToList(qxtpPropertyGridItem& row)
{
    for (size_t index = 0; index < row.GetChildCount(); ++index)
    {
        qxtpPropertyGridItem* child = row.GetChild(index);
        child->SetListIndex(static_cast<int32_t>(m_List.size()));
        m_List.push_back(child);
        if (child->IsExpanded())
            AddToList(*child);
    }
}

void qxtpPropertyGrid::RebuildList()
{
    // Rows that left the list keep an old index; the list itself tells membership.
    m_List.clear();
    AddToList(*m_Root);
    m_ListDirty = false;
}

const std::vector<qxtpPropertyGridItem*>& qxtpPropertyGrid::GetList()
{
    if (m_ListDirty)
        RebuildList();
    return m_List;
}

// The index only says where to look; comparing the pointer stored there rejects a row that left
// the list with its old index.
bool qxtpPropertyGrid::IsInList(qxtpPropertyGridItem* row)
{
    const std::vector<qxtpPropertyGridItem*>& list = GetList();
    const int32_t index = row != nullptr ? row->GetListIndex() : -1;
    return index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == row;
}

qxtpRect qxtpPropertyGrid::GetRowRect(qxtpPropertyGridItem* row)
{
    if (!IsInList(row))
        return {};
    // Rows above the view get a negative top: index 2 at scroll 5 and a row height of 18 gives
    // -54.
    const int32_t top = (row->GetListIndex() - static_cast<int32_t>(m_ViewScroll)) * m_RowHeight;
    return {0, top, m_Client.Width(), top + m_RowHeight};
}

qxtpPropertyGridItem* qxtpPropertyGrid::RowAtPoint(int32_t x, int32_t y)
{
    const qxtpRect area = GetVisibleArea();
    if (!area.Contains(x, y))
        return nullptr;
    const std::vector<qxtpPropertyGridItem*>& list = GetList();
    // The inverse of GetRowRect: y 40 with a row height of 18 and scroll 5 gives index 5 + 2 = 7.
    // Below the last row the result is null.
    const size_t index = m_ViewScroll + static_cast<size_t>(y / m_RowHeight);
    return index < list.size() ? list[index] : nullptr;
}

qxtpRect qxtpPropertyGrid::GetVisibleArea() const
{
    qxtpRect area = m_Client;
    if (m_HelpShown)
        area.m_Bottom -= m_HelpHeight;
    // A help pane taller than the client area leaves an empty area instead of one with its edges
    // reversed.
    if (area.m_Bottom < area.m_Top)
        area.m_Bottom = area.m_Top;
    return area;
}

// The position counts rows, not pixels, and ends at the last row: of 10 rows, position 50 becomes
// 9, which puts the last row at the top of the view.
void qxtpPropertyGrid::SetViewScroll(uint32_t position)
{
    const size_t count = GetList().size();
    m_ViewScroll = count == 0 ? 0 : (position < count ? position : static_cast<uint32_t>(count - 1));
    Redraw();
}

qkString qxtpPropertyGrid::GetHelpCaption() const
{
    return m_Selected != nullptr ? m_Selected->GetCaption() : qkString();
}

qkString qxtpPropertyGrid::GetHelpText() const
{
    return m_Selected != nullptr ? m_Selected->GetDescription() : qkString();
}
