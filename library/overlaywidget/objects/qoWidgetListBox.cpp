// qoWidgetListBox: the lines of a list box, its text and their layout.
#include "qoWidgetListBox.h"

#include "qoWidgetListBoxLine.h"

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
    m_Lines.clear();
}

qoWidgetListBoxLine* qoWidgetListBox::AddLine()
{
    m_Lines.push_back(std::make_unique<qoWidgetListBoxLine>(static_cast<uint32_t>(m_ColumnCount), GetNbLines()));
    return m_Lines.back().get();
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
