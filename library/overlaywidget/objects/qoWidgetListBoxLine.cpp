// qoWidgetListBoxLine: the cells of a line.
#include "qoWidgetListBoxLine.h"

#include "qoWidget.h"

#include <string>

qoWidgetListBoxLine::qoWidgetListBoxLine(uint32_t columns, int32_t line)
{
    for (uint32_t column = 0; column < columns; ++column)
    {
        auto cell = std::make_unique<qoWidget>();
        std::string name = "L";
        name += std::to_string(line);
        name += 'i';
        name += std::to_string(column);
        cell->SetName(name.c_str());
        cell->SetVisibleAndEnable(true);
        m_Cells.push_back(std::move(cell));
    }
}

qoWidgetListBoxLine::~qoWidgetListBoxLine() = default;

qoWidget* qoWidgetListBoxLine::GetCell(int32_t column) const
{
    if (column < 0 || static_cast<uint32_t>(column) >= m_Cells.size())
        return nullptr;
    return m_Cells[static_cast<size_t>(column)].get();
}

void qoWidgetListBoxLine::SetCellText(int32_t column, const qkUniString& text)
{
    if (qoWidget* cell = GetCell(column))
        cell->SetText(text);
}

void qoWidgetListBoxLine::SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                            static_cast<uint32_t>(green) << 8 | blue;
    for (auto& cell : m_Cells)
        cell->GetTextureState(0)->SetPictureColorValue(colour);
}

void qoWidgetListBoxLine::SetTextStyle(uint32_t style)
{
    for (auto& cell : m_Cells)
    {
        qoGraphicObject* normal = cell->GetTextureState(0);
        if (normal->GetJustification() != (style & 0x7F))
            normal->SetJustification(style);
    }
}
