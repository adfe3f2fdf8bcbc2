// qoWidgetListBoxLine: the cells of a line, owned or registered under the line's container.
#include "qoWidgetListBoxLine.h"

#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetRenderView.h"

#include <cstdio>
#include <string>

namespace {

// Keeps one row of cell widgets in one of two modes chosen by the constructor, and hides the
// difference from callers. With a container, the row holds widget ids that are looked up through
// the manager on each access; without one, it holds the widgets directly. A container id of -1
// marks the second mode, and the count and the lookup both branch on it. The colour, style,
// placement, update and draw loops all go through that pair, so they work unchanged in both modes
// and skip a cell that comes back null.
qkString CellName(int32_t line, int32_t column)
{
    char name[32];
    std::snprintf(name, sizeof(name), "L%di%d", line, column);
    return qkString(name);
}

} // namespace

qoWidgetListBoxLine::qoWidgetListBoxLine(uint32_t columns, int32_t line)
{
    for (uint32_t column = 0; column < columns; ++column)
    {
        auto cell = std::make_unique<qoWidget>();
        cell->SetName(CellName(line, static_cast<int32_t>(column)));
        cell->SetVisibleAndEnable(true);
        m_Cells.push_back(std::move(cell));
    }
}

qoWidgetListBoxLine::qoWidgetListBoxLine(uint32_t columns, int32_t line, qoWidget* container, int32_t cellType)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    qoWidget* holder = manager != nullptr ? manager->CreateWidget(qoWidget::Type_Widget, container) : nullptr;
    // Leaving here keeps the container id at -1 and both lists empty, so the line reports zero
    // cells and the loops over it do nothing.
    if (holder == nullptr)
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "Cntr%d", line);
    holder->SetName(qkString(name));
    holder->SetVisibleAndEnable(true);
    // This has to follow SetVisibleAndEnable, which would otherwise turn the visible flag on
    // again.
    holder->SetFlag(qoWidget::Flag_Visible, false);
    holder->SetNotSaved(true);
    m_ContainerId = holder->GetId();
    for (uint32_t column = 0; column < columns; ++column)
    {
        qoWidget* cell = CreateCell(holder, cellType, line, static_cast<int32_t>(column));
        // A failed cell still takes a slot, because the index in this list is the column number;
        // dropping it would shift each later column by one.
        m_CellIds.push_back(cell != nullptr ? cell->GetId() : -1);
    }
}

// Defined here because the header only forward declares qoWidget, and destroying the owned cells
// needs the complete type.
qoWidgetListBoxLine::~qoWidgetListBoxLine() = default;

qoWidget* qoWidgetListBoxLine::CreateCell(qoWidget* parent, int32_t type, int32_t line, int32_t column)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return nullptr;
    qoWidget* cell = manager->CreateWidget(type, parent);
    if (cell == nullptr)
        cell = manager->CreateWidget(qoWidget::Type_Widget, parent);
    if (cell == nullptr)
        return nullptr;
    if (auto* button = dynamic_cast<qoWidgetButton*>(cell))
    {
        button->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
        // Clears the 32 flag bits one at a time, from 1 up to 0x80000000.
        for (uint32_t bit = 0; bit < 32; ++bit)
            button->SetFlag(1u << bit, false);
    }
    cell->SetName(CellName(line, column));
    cell->SetVisibleAndEnable(true);
    cell->SetNotSaved(true);
    // A parent at priority 0.5 gives a cell at 0.499. A render view also gets this value as the
    // far end of its depth range below.
    if (parent != nullptr)
        cell->SetZPriority(parent->GetZPriority() - 0.001f);
    if (auto* view = dynamic_cast<qoWidgetRenderView*>(cell); view != nullptr && parent != nullptr)
        view->SetDepthRange(0.0f, parent->GetZPriority() - 0.001f);
    manager->SetDeletionPending(true);
    return cell;
}

uint32_t qoWidgetListBoxLine::GetCellCount() const
{
    return static_cast<uint32_t>(m_ContainerId != -1 ? m_CellIds.size() : m_Cells.size());
}

// A null result can also occur for a column in range, for instance when its slot holds -1 or the
// manager is gone, so callers test the pointer as well as the count.
qoWidget* qoWidgetListBoxLine::GetCell(int32_t column) const
{
    if (column < 0 || static_cast<uint32_t>(column) >= GetCellCount())
        return nullptr;
    if (m_ContainerId == -1)
        return m_Cells[static_cast<size_t>(column)].get();
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr ? manager->GetWidgetById(m_CellIds[static_cast<size_t>(column)]) : nullptr;
}

qoWidget* qoWidgetListBoxLine::GetContainer() const
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return m_ContainerId != -1 && manager != nullptr ? manager->GetWidgetById(m_ContainerId) : nullptr;
}

void qoWidgetListBoxLine::SetCellText(int32_t column, const qkUniString& text)
{
    if (qoWidget* cell = GetCell(column))
        cell->SetText(text);
}

void qoWidgetListBoxLine::SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Alpha 255, red 255, green 127, blue 0 gives 0xFFFF7F00. The casts come before the shifts so
    // that a high alpha does not run into the sign bit of an int.
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                            static_cast<uint32_t>(green) << 8 | blue;
    for (uint32_t column = 0; column < GetCellCount(); ++column)
        if (qoWidget* cell = GetCell(static_cast<int32_t>(column)))
            cell->GetTextureState(0)->SetPictureColorValue(colour);
}

void qoWidgetListBoxLine::SetTextStyle(uint32_t style)
{
    for (uint32_t column = 0; column < GetCellCount(); ++column)
    {
        qoWidget* cell = GetCell(static_cast<int32_t>(column));
        if (cell == nullptr)
            continue;
        qoGraphicObject* normal = cell->GetTextureState(0);
        // Only the low seven bits of the style decide whether a cell is touched, while the whole
        // value is passed on.
        if (normal->GetJustification() != (style & 0x7F))
            normal->SetJustification(style);
    }
}

bool qoWidgetListBoxLine::ReplaceCellType(int32_t column, int32_t type)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    qoWidget* old = m_ContainerId != -1 ? GetCell(column) : nullptr;
    if (manager == nullptr || old == nullptr)
        return false;
    const qkString name = old->GetName();
    // The -1 pair only produces a passing name, "L-1i-1"; the name copied from the old cell is put
    // back once the swap is done.
    qoWidget* made = CreateCell(old->GetParent(), type, -1, -1);
    if (made == nullptr)
        return false;
    manager->ReplaceWidget(old, made);
    made->SetName(name);
    // The id is read after ReplaceWidget, so the slot follows whatever id the new widget ends up
    // with, and GetCell finds it from then on.
    m_CellIds[static_cast<size_t>(column)] = made->GetId();
    return true;
}

void qoWidgetListBoxLine::DeleteWidgets()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    // The container must be looked up before the id is reset, since GetContainer depends on it.
    // Afterwards the line counts zero cells, and a second call finds nothing to delete.
    if (qoWidget* container = GetContainer(); container != nullptr && manager != nullptr)
        manager->DeleteWidget(container);
    m_ContainerId = -1;
    m_CellIds.clear();
}

void qoWidgetListBoxLine::SetPosition(const qoWidgetListBox& list, float offset, float lineHeight)
{
    qoWidget* container = GetContainer();
    const qoWidget* listContainer = list.GetContainer();
    float originX = list.GetX();
    const float originY = list.GetY() + offset;
    if (container != nullptr)
    {
        const float width = listContainer != nullptr ? listContainer->GetWidth() : list.GetWidth();
        container->SetPosition(originX, originY, false, false);
        container->SetSize(width, lineHeight);
    }
    float start = 0.0f;
    for (uint32_t column = 0; column < GetCellCount(); ++column)
    {
        qoWidget* cell = GetCell(static_cast<int32_t>(column));
        const float width = list.GetColumnWidth(static_cast<int32_t>(column));
        if (cell != nullptr)
        {
            const float x = originX + start;
            // With a container 100 wide and three columns of 60, the starts are 0, 60 and 120: the
            // third cell is not moved but is still resized. The test for 0 lets the first column
            // be placed even when the container has no width.
            const bool inside = container == nullptr || start < container->GetWidth() || start == 0.0f;
            if (inside && (cell->GetX() != x || cell->GetY() != originY))
                cell->SetPosition(x, originY, false, true);
            if (cell->GetWidth() != width || cell->GetHeight() != lineHeight)
                cell->SetSize(width, lineHeight);
        }
        // Advances for a null cell too, so the columns after it keep their places.
        start += width;
    }
}

void qoWidgetListBoxLine::UpdateCells(int32_t count)
{
    // The count is capped by the number of cells, and a zero or negative count does nothing.
    for (int32_t column = 0; column < count && static_cast<uint32_t>(column) < GetCellCount(); ++column)
        if (qoWidget* cell = GetCell(column))
            cell->UpdateHighlightAndFocus(false, false);
}

void qoWidgetListBoxLine::DrawCells(int32_t count)
{
    for (int32_t column = 0; column < count && static_cast<uint32_t>(column) < GetCellCount(); ++column)
        if (qoWidget* cell = GetCell(column); cell != nullptr && cell->IsVisible())
            cell->Draw();
}
