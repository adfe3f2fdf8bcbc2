// qoWidgetListBox: the lines of a list box, its text and their layout.
#include "qoWidgetListBox.h"

#include "lcDataHandlerL.h"
#include "qgColor.h"
#include "qoClassPropertySet.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"

#include <string>

qoWidgetListBox::qoWidgetListBox()
{
    SetType(Type_List);
    m_ColumnWidths.push_back(0.0f);
}

qoWidgetListBox::~qoWidgetListBox() = default;

void qoWidgetListBox::Reset()
{
    m_SelectedLine = -1;
    for (auto& line : m_Lines)
        line->DeleteWidgets();
    m_Lines.clear();
}

qoWidgetListBoxLine* qoWidgetListBox::AddLine(int32_t cellType)
{
    const auto columns = static_cast<uint32_t>(m_ColumnCount);
    if (qoWidget* container = GetContainer())
        m_Lines.push_back(std::make_unique<qoWidgetListBoxLine>(columns, GetNbLines(), container, cellType));
    else
        m_Lines.push_back(std::make_unique<qoWidgetListBoxLine>(columns, GetNbLines()));
    return m_Lines.back().get();
}

void qoWidgetListBox::CreateParts()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || GetContainer() != nullptr)
        return;
    if (qoWidget* container = manager->CreateWidget(Type_Widget, this))
    {
        container->SetName(qkString("LbCtnr"));
        container->SetFlag(Flag_CompositePart, true);
        container->SetVisibleAndEnable(true);
        container->SetFlag(Flag_Visible, false);
        container->SetNotSaved(true);
        m_ContainerId = container->GetId();
    }
    if (qoWidget* scroll = manager->CreateWidget(Type_VScroll, this))
    {
        scroll->SetName(qkString("LbVs"));
        scroll->SetFlag(Flag_CompositePart, true);
        scroll->SetVisibleAndEnable(true);
        m_ScrollBarId = scroll->GetId();
        scroll->CreateParts();
    }
    if (!GetTextKey().IsEmpty())
    {
        const qkUniString& text = manager->GetTextTable().GetText(GetTextKey().c_str());
        if (!text.IsEmpty())
            SetText(text);
    }
}

qoWidget* qoWidgetListBox::GetContainer() const
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return m_ContainerId != -1 && manager != nullptr ? manager->GetWidgetById(m_ContainerId) : nullptr;
}

qoWidget* qoWidgetListBox::GetScrollBar() const
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return m_ScrollBarId != -1 && manager != nullptr ? manager->GetWidgetById(m_ScrollBarId) : nullptr;
}

qoWidget* qoWidgetListBox::PrepareCell(int32_t line, int32_t cell, int32_t type)
{
    if (line < 0 || cell < 0 || cell >= m_ColumnCount || GetContainer() == nullptr)
        return nullptr;
    while (GetNbLines() <= line)
        AddLine();
    qoWidgetListBoxLine* record = GetLine(line);
    qoWidget* current = record->GetCell(cell);
    if (current == nullptr)
        return nullptr;
    if (current->GetType() != type)
        record->ReplaceCellType(cell, type);
    return record->GetContainer();
}

qoWidgetListBoxLine* qoWidgetListBox::GetLine(int32_t index) const
{
    if (index < 0 || index >= GetNbLines())
        return nullptr;
    return m_Lines[static_cast<size_t>(index)].get();
}

void qoWidgetListBox::InsertText(const qkUniString& text)
{
    const char16_t* start = text.c_str();
    for (const char16_t* c = start;; ++c)
    {
        if (*c != u'\n' && *c != 0)
            continue;
        const std::u16string piece(start, static_cast<size_t>(c - start));
        AddLine()->SetCellText(0, qkUniString(piece.c_str()));
        if (*c == 0)
            break;
        start = c + 1;
    }
}

void qoWidgetListBox::LayoutLines()
{
    for (int32_t index = 0; index < GetNbLines(); ++index)
    {
        qoWidgetListBoxLine* line = GetLine(index);
        float x = GetX();
        for (uint32_t column = 0; column < line->GetCellCount(); ++column)
        {
            qoWidget* cell = line->GetCell(static_cast<int32_t>(column));
            const float width = column < m_ColumnWidths.size() ? m_ColumnWidths[column] : 0.0f;
            cell->SetPositionAndUpdate(x, GetY() + static_cast<float>(index) * m_LineHeight, false);
            cell->SetSizeAndUpdate(width, m_LineHeight);
            x += width;
        }
    }
}

void qoWidgetListBox::SetText(const qkUniString& text)
{
    Reset();
    InsertText(text);
    LayoutLines();
}

void qoWidgetListBox::SetColumnCount(int32_t columns)
{
    m_ColumnCount = columns > 0 ? columns : 1;
    m_ColumnWidths.assign(static_cast<size_t>(m_ColumnCount), 0.0f);
}

void qoWidgetListBox::SetColumnWidth(int32_t column, float width)
{
    if (column >= 0 && static_cast<size_t>(column) < m_ColumnWidths.size())
        m_ColumnWidths[static_cast<size_t>(column)] = width;
}

void qoWidgetListBox::SetFirstLineSeparator(bool on)
{
    m_ListFlags = on ? ((m_ListFlags | 4u) & ~8u) : ((m_ListFlags & ~4u) | 8u);
}

void qoWidgetListBox::SetLineSeparator(bool on)
{
    m_ListFlags = on ? ((m_ListFlags | 8u) & ~4u) : ((m_ListFlags & ~8u) | 4u);
}

qkVector<int32_t> qoWidgetListBox::GetColumnWidthsProperty() const
{
    qkVector<int32_t> widths;
    for (float width : m_ColumnWidths)
        widths.push_back(static_cast<int32_t>(width));
    return widths;
}

void qoWidgetListBox::SetColumnWidthsProperty(const qkVector<int32_t>& widths)
{
    for (size_t column = 0; column < widths.size() && column < m_ColumnWidths.size(); ++column)
        m_ColumnWidths[column] = static_cast<float>(widths[column]);
}

qgColor qoWidgetListBox::GetSeparatorColorProperty() const
{
    return qgColor(m_Colors[0]);
}

void qoWidgetListBox::SetSeparatorColorProperty(qgColor color)
{
    m_Colors[0] = color.m_Value;
}

qgColor qoWidgetListBox::GetSelectedLineColorProperty() const
{
    return qgColor(m_Colors[1]);
}

void qoWidgetListBox::SetSelectedLineColorProperty(qgColor color)
{
    m_Colors[1] = color.m_Value;
}

qgColor qoWidgetListBox::GetLineHighlightColorProperty() const
{
    return qgColor(m_Colors[2]);
}

void qoWidgetListBox::SetLineHighlightColorProperty(qgColor color)
{
    m_Colors[2] = color.m_Value;
}

qgColor qoWidgetListBox::GetCellHighlightColorProperty() const
{
    return qgColor(m_Colors[3]);
}

void qoWidgetListBox::SetCellHighlightColorProperty(qgColor color)
{
    m_Colors[3] = color.m_Value;
}

void qoWidgetListBox::DeclareProperties(qpPropertySet<qoWidgetListBox>& set)
{
    qoCopyWidgetProperties(set);
    using L = qoWidgetListBox;
    set.AddProperty<int32_t>("Specific/VScrollBar width", &L::m_ScrollBarWidth);
    set.AddProperty<int32_t>("Specific/Line Height", &L::GetLineHeightProperty, &L::SetLineHeightProperty);
    set.AddProperty<int32_t>("Specific/Number Of Columns", &L::GetColumnCount, &L::SetColumnCount);
    set.AddProperty<qkVector<int32_t>>("Specific/Columns width", &L::GetColumnWidthsProperty,
                                       &L::SetColumnWidthsProperty);
    set.AddProperty<bool>("Specific/First Line Separator", &L::GetFirstLineSeparator, &L::SetFirstLineSeparator);
    set.AddProperty<bool>("Specific/Line Separator", &L::GetLineSeparator, &L::SetLineSeparator);
    set.AddProperty<qgColor>("Specific/Color/Separator", &L::GetSeparatorColorProperty, &L::SetSeparatorColorProperty);
    set.AddProperty<qgColor>("Specific/Color/SelectedLine", &L::GetSelectedLineColorProperty,
                             &L::SetSelectedLineColorProperty);
    set.AddProperty<qgColor>("Specific/Color/LineHighlight", &L::GetLineHighlightColorProperty,
                             &L::SetLineHighlightColorProperty);
    set.AddProperty<qgColor>("Specific/Color/CellHighlight", &L::GetCellHighlightColorProperty,
                             &L::SetCellHighlightColorProperty);
}

qoClassPropertySet<qoWidgetListBox>& qoWidgetListBox::ClassSet()
{
    static qoClassPropertySet<qoWidgetListBox> s_Set(&qoWidgetListBox::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetListBox>* qoWidgetListBox::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetListBox::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetListBox::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
