// qoWidgetListBox: the lines of a list box, its keys, layout, word wrap, input and drawing.
#include "qoWidgetListBox.h"

#include "P2f.h"
#include "lcDataHandlerL.h"
#include "qgColor.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qkINI.h"
#include "qoClassPropertySet.h"
#include "qoDefinitionKeys.h"
#include "qoDefinitionLineWriter.h"
#include "qoMouseState.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <strings.h>

// The width list starts with one entry to match the initial column count of 1. The two are indexed
// together, so they must keep the same size. The container and the scroll bar are not made here
// but in CreateParts.
qoWidgetListBox::qoWidgetListBox()
{
    SetType(Type_List);
    m_ColumnWidths.push_back(0.0f);
}

// Defined here because the header only forward-declares the line class, and destroying the owned
// lines needs its full definition.
qoWidgetListBox::~qoWidgetListBox() = default;

// The text flag, the first visible line and the selected cell keep their values; the next
// UpdateHighlightAndFocus brings the first visible line back in range.
void qoWidgetListBox::Reset()
{
    m_SelectedLine = -1;
    m_LaidOutFirst = -1;
    // Each line gives up its widgets while its record still exists; clearing the list first would
    // lose the way to them.
    for (auto& line : m_Lines)
        line->DeleteWidgets();
    m_Lines.clear();
    // Neither child reference may stay on a widget that goes away with its line.
    SetFocusedChild(nullptr, false);
    SetHighlightedChild(nullptr, false);
    if (qoWidgetManager* manager = qoWidgetManager::Get())
        manager->SetDeletionPending(true);
}

// A line gets as many cells as there are columns at this moment. GetNbLines is read before the
// line is appended, so it gives the new line's own index, counted from 0.
qoWidgetListBoxLine* qoWidgetListBox::AddLine(int32_t cellType)
{
    const auto columns = static_cast<uint32_t>(m_ColumnCount);
    if (qoWidget* container = GetContainer())
        m_Lines.push_back(std::make_unique<qoWidgetListBoxLine>(columns, GetNbLines(), container, cellType));
    else
        m_Lines.push_back(std::make_unique<qoWidgetListBoxLine>(columns, GetNbLines()));
    // A new line has no place yet: the next layout places every line.
    m_LaidOutFirst = -1;
    if (qoWidgetManager* manager = qoWidgetManager::Get())
        manager->SetDeletionPending(true);
    // The list owns the line. The pointer stays valid while more lines are added, since only the
    // owning pointers move, and it ends with Reset or the list.
    return m_Lines.back().get();
}

void qoWidgetListBox::CreateParts()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    // An existing container means the parts are already made, so a second call changes nothing.
    if (manager == nullptr || GetContainer() != nullptr)
        return;
    if (qoWidget* container = manager->CreateWidget(Type_Widget, this))
    {
        container->SetName(qkString("LbCtnr"));
        container->SetFlag(Flag_CompositePart, true);
        container->SetVisibleAndEnable(true);
        // The container stays enabled but is not shown: the list draws the cells itself, in
        // DrawOverOwnContents.
        container->SetFlag(Flag_Visible, false);
        container->SetNotSaved(true);
        m_ContainerId = container->GetId();
    }
    qoWidget* scroll = manager->CreateWidget(Type_VScroll, this);
    if (scroll != nullptr)
    {
        scroll->SetName(qkString("LbVs"));
        scroll->SetFlag(Flag_CompositePart, true);
        scroll->SetVisibleAndEnable(true);
        m_ScrollBarId = scroll->GetId();
    }
    // The layout runs before the scroll bar makes its own parts, so the bar already has its size
    // and place by then.
    Changed();
    if (scroll != nullptr)
        scroll->CreateParts();
    // The localised text comes last because SetText adds lines, which need the container made
    // above.
    if (!GetTextKey().IsEmpty())
    {
        const qkUniString& text = manager->GetTextTable().GetText(GetTextKey().c_str());
        if (!text.IsEmpty())
            SetText(text);
    }
}

// The part is looked up by its id at each call, and callers must allow for null, as before
// CreateParts.
qoWidget* qoWidgetListBox::GetContainer() const
{
    return qoFindPart(m_ContainerId);
}

qoWidgetVScrollBar* qoWidgetListBox::GetScrollBar() const
{
    return dynamic_cast<qoWidgetVScrollBar*>(qoFindPart(m_ScrollBarId));
}

qoWidget* qoWidgetListBox::GetLinkedWidget() const
{
    return GetScrollBar();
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
    // Texture state 0 supplies the defaults. Without a font there the index is -1, every word
    // measures 0 and the text breaks only at its own line ends.
    const qoGraphicObject* normal = const_cast<qoWidgetListBox*>(this)->GetTextureState(0);
    InsertTextEx(text, 0, normal->HasFont() ? normal->GetFont() : -1,
                 normal->HasTextHeight() ? normal->GetTextHeight() : 0, normal->GetTextColor());
}

qoWidget* qoWidgetListBox::AddTextLine(int32_t column, int32_t font, uint32_t textHeight, uint32_t color)
{
    qoWidget* cell = AddLine(Type_Widget)->GetCell(column);
    if (cell == nullptr)
        return nullptr;
    // A negative index leaves the cell the font it was made with.
    if (font >= 0)
        cell->SetFont(font);
    cell->SetTextHeight(textHeight);
    // The colour is 0xAARRGGBB but the setter takes alpha last: 0xFF102030 is passed as 0x10,
    // 0x20, 0x30, 0xFF.
    cell->SetTextColor(static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
                       static_cast<uint8_t>(color >> 24));
    return cell;
}

// The text is read as spaces, line ends and words, and a running width decides the breaks. With
// 100 available, a space of 5 and words of 60, 30 and 20, the first two words and their spaces
// take 100, so the third starts a new line at width 20.
void qoWidgetListBox::InsertTextEx(const qkUniString& text, int32_t column, int32_t fontIndex, uint32_t textHeight,
                                   uint32_t color)
{
    if (text.IsEmpty() || column < 0 || column >= m_ColumnCount)
        return;
    // The flag stays set through Reset, and from here on OnMouseButtonDown selects no line in this
    // list.
    m_ListFlags |= List_Text;
    qoWidgetManager* manager = qoWidgetManager::Get();
    qgFontDx* font = manager != nullptr && manager->HasServices() && fontIndex >= 0
                         ? manager->GetFontBank().GetFont(fontIndex)
                         : nullptr;
    const auto measure = [&](const char16_t* start, uint32_t count) {
        uint32_t extent[2] = {0, 0};
        if (font != nullptr && count != 0)
            font->GetTextExtent(start, extent, textHeight, count);
        return static_cast<float>(extent[0]);
    };
    const float space = measure(u" ", 1);
    const float available = GetColumnWidth(column);
    const bool lineFeed = manager == nullptr || manager->IsLineFeedOn();
    // The first line is made before any text is read, so the lambdas below have a cell to fill.
    // New text always starts on a line of its own, after the lines already there.
    qoWidget* cell = AddTextLine(column, fontIndex, textHeight, color);
    std::u16string current;
    float width = 0.0f;
    // Writes the gathered text into the current cell. An empty line keeps its cell without text,
    // which is how blank lines in the source show.
    const auto flush = [&] {
        if (cell != nullptr && !current.empty())
            cell->SetText(qkUniString(current.c_str()));
        current.clear();
    };
    // The gathered text must be written before the cell changes, or it would land on the next
    // line. The running width is left to the caller.
    const auto newLine = [&] {
        flush();
        cell = AddTextLine(column, fontIndex, textHeight, color);
    };
    const char16_t* c = text.c_str();
    while (*c != 0)
    {
        if (*c == u' ' || *c == u'\t')
        {
            // A line that holds something breaks before a space that does not fit, the space not written.
            if (available < width + space && width > 0.0f)
            {
                newLine();
                width = space;
            }
            else
            {
                // A tab becomes a single space and is measured as one.
                current.push_back(u' ');
                width += space;
            }
            ++c;
            continue;
        }
        if (*c == u'\n' || *c == u'\r')
        {
            newLine();
            width = 0.0f;
            // With line feed on, CR LF counts as one break. Reading one character ahead stays
            // within the text because it ends with a zero.
            if (lineFeed && c[1] == u'\n')
                ++c;
            ++c;
            continue;
        }
        const char16_t* start = c;
        while (*c != 0 && *c != u' ' && *c != u'\t' && *c != u'\n' && *c != u'\r')
            ++c;
        const auto count = static_cast<uint32_t>(c - start);
        const float wordWidth = measure(start, count);
        // A word wider than the whole column stays in one piece: at width 0 no break is made, so
        // there is no endless run of empty lines.
        if (available < width + wordWidth && width > 0.0f)
        {
            newLine();
            width = 0.0f;
        }
        current.append(start, count);
        width += wordWidth;
    }
    // The last line has no break after it, so its text is written here.
    flush();
    ScrollLayout();
}

void qoWidgetListBox::ScrollLayout()
{
    if (m_FirstVisible == m_LaidOutFirst || m_LineHeight <= 0.0f)
        return;
    m_LaidOutFirst = m_FirstVisible;
    for (int32_t index = 0; index < GetNbLines(); ++index)
        GetLine(index)->SetPosition(*this, static_cast<float>(index - m_FirstVisible) * m_LineHeight, m_LineHeight);
}

void qoWidgetListBox::SetText(const qkUniString& text)
{
    Reset();
    InsertText(text);
    ScrollLayout();
}

// Only whole lines count: a height of 105.7 with lines of 20 gives 5. The check on the line height
// also covers the initial -1 and keeps the division away from zero.
int32_t qoWidgetListBox::GetVisibleLineCount() const
{
    if (m_LineHeight < 1.0f)
        return 0;
    return static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(GetHeight())) / m_LineHeight);
}

int32_t qoWidgetListBox::GetDrawnLineCount() const
{
    const int32_t visible = GetVisibleLineCount();
    const int32_t lines = GetNbLines();
    if (lines >= m_FirstVisible + visible)
        return visible;
    return std::max(lines - m_FirstVisible, 0);
}

// Every width returns to 0, even when the count is unchanged, so widths must be set after the
// count. Lines already made are not rebuilt.
void qoWidgetListBox::SetColumnCount(int32_t columns)
{
    m_ColumnCount = std::clamp(columns, 1, s_MaxColumns);
    m_ColumnWidths.assign(static_cast<size_t>(m_ColumnCount), 0.0f);
}

void qoWidgetListBox::SetColumnWidth(int32_t column, float width)
{
    if (column >= 0 && static_cast<size_t>(column) < m_ColumnWidths.size())
        m_ColumnWidths[static_cast<size_t>(column)] = width;
}

float qoWidgetListBox::GetColumnWidth(int32_t column) const
{
    if (column < 0 || static_cast<size_t>(column) >= m_ColumnWidths.size())
        return 0.0f;
    return m_ColumnWidths[static_cast<size_t>(column)];
}

// The last column that starts at or before the offset wins. With widths 50, 30 and 20 the starts
// are 0, 50 and 80: offset 60 gives column 1 and offset 500 gives column 2.
int32_t qoWidgetListBox::ColumnAt(float offset) const
{
    if (offset < 0.0f)
        return -1;
    int32_t found = -1;
    float start = 0.0f;
    for (int32_t column = 0; column < m_ColumnCount; ++column)
    {
        if (start <= offset)
            found = column;
        start += GetColumnWidth(column);
    }
    return found;
}

// Turning this bit off turns the other on, so after either separator setter exactly one of the two
// is set.
void qoWidgetListBox::SetFirstLineSeparator(bool on)
{
    m_ListFlags = on ? ((m_ListFlags | List_FirstLineSeparator) & ~List_LineSeparator)
                     : ((m_ListFlags & ~List_FirstLineSeparator) | List_LineSeparator);
}

void qoWidgetListBox::SetLineSeparator(bool on)
{
    m_ListFlags = on ? ((m_ListFlags | List_LineSeparator) & ~List_FirstLineSeparator)
                     : ((m_ListFlags & ~List_LineSeparator) | List_FirstLineSeparator);
}

// Choosing a colour also switches to separators under every line and clears the first-line bit.
void qoWidgetListBox::SetSeparatorColor(uint32_t color)
{
    m_Colors[Color_Separator] = color;
    SetLineSeparator(true);
}

void qoWidgetListBox::SetLineHighlightColor(uint32_t color)
{
    m_Colors[Color_LineHighlight] = color;
    m_ListFlags |= List_HighlightLine;
}

void qoWidgetListBox::SetCellHighlightColor(uint32_t color)
{
    m_Colors[Color_CellHighlight] = color;
    m_ListFlags |= List_HighlightCell;
}

// The order of the keys matters: the separator colour turns line separators on, and the two
// separator keys further down can change that again.
bool qoWidgetListBox::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    qoReadIntKey(ini, section, "LB_VSCROLL_WIDTH", 0, INT32_MAX, m_ScrollBarWidth);
    uint32_t color = 0;
    if (qoReadColorKey(ini, section, "LB_SELECTED_SEPARATOR_COLOR", color))
        SetSeparatorColor(color);
    if (qoReadColorKey(ini, section, "LB_SELECTED_LINE_COLOR", color))
        SetSelectedLineColor(color);
    if (qoReadColorKey(ini, section, "LB_HIGHLIGHT_LINE_COLOR", color))
        SetLineHighlightColor(color);
    if (qoReadColorKey(ini, section, "LB_HIGHLIGHT_CELL_COLOR", color))
        SetCellHighlightColor(color);
    int32_t value = 0;
    if (qoReadIntKey(ini, section, "LB_LINE_HEIGHT", 1, INT32_MAX, value))
        m_LineHeight = static_cast<float>(value);
    // Read before the column widths, because SetColumnCount sets them all to 0.
    if (qoReadIntKey(ini, section, "LB_NB_COLUMNS", 1, s_MaxColumns, value))
        SetColumnCount(value);
    if (ini.HasKey(section, "LB_FIRST_LINE_SEPARATOR"))
        SetFirstLineSeparator((ini.GetInt(section, "LB_FIRST_LINE_SEPARATOR", 0) & 1) != 0);
    // When both separator keys are present this one decides, since each setter writes both bits.
    // Only the lowest bit of the value counts: 3 is on, 2 is off.
    if (ini.HasKey(section, "LB_LINE_SEPARATOR"))
        SetLineSeparator((ini.GetInt(section, "LB_LINE_SEPARATOR", 0) & 1) != 0);
    for (int32_t column = 0; column < m_ColumnCount; ++column)
    {
        // The longest key, "LB_COLUMN63_WIDTH", has 17 characters, as the count never passes
        // s_MaxColumns and columns are numbered from 0.
        char key[32];
        std::snprintf(key, sizeof(key), "LB_COLUMN%d_WIDTH", column);
        if (qoReadIntKey(ini, section, key, 0, INT32_MAX, value))
            SetColumnWidth(column, static_cast<float>(value));
    }
    return true;
}

void qoWidgetListBox::SaveDefinition(qoDefinitionLineWriter& writer)
{
    // The name is compared without regard to case.
    if (IsNotSaved() || strcasecmp(GetName().c_str(), "CbLb") == 0)
        return;
    writer.Append("LB_VSCROLL_WIDTH", m_ScrollBarWidth);
    writer.Append("LB_SELECTED_SEPARATOR_COLOR", qoColorKeyText(m_Colors[Color_Separator]));
    writer.Append("LB_SELECTED_LINE_COLOR", qoColorKeyText(m_Colors[Color_SelectedLine]));
    writer.Append("LB_HIGHLIGHT_LINE_COLOR", qoColorKeyText(m_Colors[Color_LineHighlight]));
    writer.Append("LB_HIGHLIGHT_CELL_COLOR", qoColorKeyText(m_Colors[Color_CellHighlight]));
    writer.Append("LB_LINE_HEIGHT", static_cast<int32_t>(m_LineHeight));
    writer.Append("LB_NB_COLUMNS", m_ColumnCount);
    writer.Append("LB_FIRST_LINE_SEPARATOR", GetFirstLineSeparator() ? "1" : "0");
    writer.Append("LB_LINE_SEPARATOR", GetLineSeparator() ? "1" : "0");
    for (int32_t column = 0; column < m_ColumnCount; ++column)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "LB_COLUMN%d_WIDTH", column);
        // Widths are written as whole numbers, the fraction cut off.
        writer.Append(key, static_cast<int32_t>(GetColumnWidth(column)));
    }
    qoWidget::SaveDefinition(writer);
}

// Takes over settings only: lines, selection, scroll position and part ids stay the list's own.
// The column count and the widths are copied together so that they still match. A source of
// another class gives just the base's part.
void qoWidgetListBox::CopyFromTemplate(const qoWidget& source)
{
    if (const auto* from = dynamic_cast<const qoWidgetListBox*>(&source))
    {
        m_ListFlags = from->m_ListFlags;
        m_ScrollBarWidth = from->m_ScrollBarWidth;
        m_LineHeight = from->m_LineHeight;
        m_ColumnCount = from->m_ColumnCount;
        for (int32_t i = 0; i < 4; ++i)
            m_Colors[i] = from->m_Colors[i];
        m_ColumnWidths = from->m_ColumnWidths;
    }
    qoWidget::CopyFromTemplate(source);
}

void qoWidgetListBox::SetSize(float width, float height)
{
    qoWidget::SetSize(width, height);
    Changed();
}

// The width of the actual bar is preferred; the configured one stands in until the bar exists.
float qoWidgetListBox::ScrollBarPixels() const
{
    const qoWidget* scroll = GetScrollBar();
    return scroll != nullptr ? scroll->GetWidth() : static_cast<float>(m_ScrollBarWidth);
}

// For a list 300 wide with a bar of 20, the bar lies at 280 and the container takes the 280 to its
// left. The bar is sized first because the container's width is computed from it.
void qoWidgetListBox::Changed()
{
    qoWidgetVScrollBar* scroll = GetScrollBar();
    qoWidget* container = GetContainer();
    if (scroll != nullptr && container != nullptr)
    {
        const auto barWidth = static_cast<float>(m_ScrollBarWidth);
        scroll->SetSize(barWidth, GetHeight());
        scroll->SetRelativePosition(GetWidth() - barWidth, 0.0f);
        container->SetRelativePosition(0.0f, 0.0f);
        container->SetSize(GetWidth() - scroll->GetWidth(), GetHeight());
        // A single column follows the list's width; with several columns each keeps the width it
        // was given.
        if (m_ColumnCount == 1)
            SetColumnWidth(0, GetWidth() - barWidth);
        // The cells must be placed again even though the first visible line has not changed.
        m_LaidOutFirst = -1;
    }
    qoWidget::Changed();
}

void qoWidgetListBox::UpdateHighlightAndFocus(bool highlight, bool focus)
{
    if (qoWidgetVScrollBar* scroll = GetScrollBar())
    {
        // The scroll position must be taken over before the layout and the cell updates, which
        // both work from m_FirstVisible.
        m_FirstVisible = scroll->GetScrollPosition();
        const int32_t lines = GetNbLines();
        const int32_t visible = GetVisibleLineCount();
        if (lines < visible)
        {
            if (scroll->GetRange() != 1 || scroll->GetScrollPosition() != 0)
                scroll->SetScroll(0, 1);
            m_FirstVisible = 0;
        }
        else if (lines - visible + 1 != scroll->GetRange())
        {
            scroll->SetScroll(0, lines - visible + 1);
            m_FirstVisible = 0;
        }
    }
    ScrollLayout();
    const int32_t drawn = GetDrawnLineCount();
    for (int32_t index = m_FirstVisible; index < m_FirstVisible + drawn; ++index)
        if (qoWidgetListBoxLine* line = GetLine(index))
            line->UpdateCells(m_ColumnCount);
    qoWidget::UpdateHighlightAndFocus(highlight, focus);
}

void qoWidgetListBox::Draw()
{
    // Lines added since the last update are placed before their cells are drawn.
    ScrollLayout();
    qoWidget::Draw();
}

void qoWidgetListBox::DrawOverOwnContents()
{
    // The line fills, the separators and the cells lie over the list's own background and under its scroll bar.
    qoWidgetManager* manager = qoWidgetManager::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (manager == nullptr || !manager->HasServices() || engine == nullptr || m_LineHeight < 1.0f)
        return;
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    const float x = GetX(), y = GetY(), w = GetWidth(), h = GetHeight(), z = GetZPriority();
    const float s = ScrollBarPixels();
    const float lh = m_LineHeight;
    const int32_t first = m_FirstVisible;
    const int32_t drawn = GetDrawnLineCount();
    // Without line separators each fill is one pixel taller and reaches into the next row, so no
    // gap shows where the separator would be.
    const float rowHeight = lh + (GetLineSeparator() ? 0.0f : 1.0f);
    const qoMouseState& mouse = manager->GetMouseState();
    const float cursorX = static_cast<float>(mouse.m_X), cursorY = static_cast<float>(mouse.m_Y);
    // This row counts from the top of the window, not of the list. The cast rounds towards zero,
    // so a cursor 5 above the list also gives row 0; the test of cursorY below rules that out.
    const auto row = static_cast<int32_t>((cursorY - y) / lh);
    const bool rowShown = cursorY >= y && row < drawn;
    if ((m_ListFlags & List_HighlightLine) != 0 && IsHighlighted() && rowShown)
        quads.DrawRect(qgScreenRect{x + 1.0f, y + static_cast<float>(row) * lh + 1.0f, w - s, rowHeight}, z - 0.0002f,
                       m_Colors[Color_LineHighlight], true);
    if ((m_ListFlags & List_HighlightCell) != 0 && IsHighlighted() && rowShown)
    {
        const int32_t column = ColumnAt(cursorX - x);
        if (column >= 0)
        {
            float start = 0.0f;
            for (int32_t c = 0; c < column; ++c)
                start += GetColumnWidth(c);
            // The cell highlight lies further from the list's own depth than the line highlight,
            // and its depth is kept from falling below 0.
            quads.DrawRect(qgScreenRect{x + 1.0f + start, y + static_cast<float>(row) * lh + 1.0f,
                                        GetColumnWidth(column), rowHeight},
                           std::max(z - 0.0032f, 0.0f), m_Colors[Color_CellHighlight], true);
        }
    }
    // The selection is an index into the whole list, so the first visible line is taken off to
    // find its row; a selected line scrolled out of view is not drawn.
    if (m_SelectedLine >= first && m_SelectedLine < first + drawn)
        quads.DrawRect(
            qgScreenRect{x + 1.0f, y + static_cast<float>(m_SelectedLine - first) * lh + 1.0f, w - s, rowHeight},
            z - 0.0002f, m_Colors[Color_SelectedLine], true);
    const uint32_t separator = m_Colors[Color_Separator];
    if (GetLineSeparator() && m_ColumnCount > 1)
    {
        const qoWidget* scroll = GetScrollBar();
        const float limit = scroll != nullptr ? scroll->GetX() : x + w - s;
        float cx = x + 1.0f;
        for (int32_t column = 0; column < m_ColumnCount; ++column)
        {
            // Each line stands at its column's right edge. With widths 50, 30 and 40 and the bar
            // at 100, lines are drawn at 51 and 81 from the list's left, and the one at 121 ends
            // the loop.
            cx += GetColumnWidth(column);
            if (cx >= limit)
                break;
            quads.DrawLine(P2f{cx, y + 1.0f}, P2f{cx, y + h - 2.0f}, z - 0.0002f, separator);
        }
    }
    for (int32_t j = first; j < first + drawn; ++j)
    {
        const float sy = y + lh * static_cast<float>(j - first + 1);
        const bool wanted = GetLineSeparator() || (GetFirstLineSeparator() && first == 0 && j == 0);
        if (wanted && sy < y + h)
            quads.DrawLine(P2f{x + 1.0f, sy}, P2f{x + w - s - 1.0f, sy}, z - 0.0002f, separator);
        if (qoWidgetListBoxLine* line = GetLine(j))
            line->DrawCells(m_ColumnCount);
    }
}

void qoWidgetListBox::OnMouseMove(const qoMouseState& state)
{
    qoWidgetVScrollBar* scroll = GetScrollBar();
    // The bar gets the wheel directly from here only when it is not the highlighted child;
    // otherwise the event goes to the base alone.
    if (state.m_Wheel != 0 && scroll != nullptr && GetHighlightedChild() != scroll)
        scroll->OnMouseMove(state);
    qoWidget::OnMouseMove(state);
}

bool qoWidgetListBox::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (button == 0 && !IsTextList() && m_LineHeight >= 1.0f &&
        (GetHighlightedChild() == nullptr || GetHighlightedChild() != GetScrollBar()))
    {
        const float offset = static_cast<float>(state.m_Y) - GetY();
        const auto row = static_cast<int32_t>(offset / m_LineHeight);
        // A press below the last drawn line leaves the selection as it was. The test for a
        // negative offset is needed because the cast would turn a small one into row 0.
        if (offset >= 0.0f && row < GetDrawnLineCount())
        {
            m_SelectedLine = m_FirstVisible + row;
            m_SelectedCell = ColumnAt(static_cast<float>(state.m_X) - GetX());
        }
    }
    return qoWidget::OnMouseButtonDown(button, state);
}

bool qoWidgetListBox::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    // Only the line is cleared; the selected cell keeps its last value.
    if (button == 1)
        m_SelectedLine = -1;
    return qoWidget::OnMouseButtonUp(button, state);
}

qkVector<int32_t> qoWidgetListBox::GetColumnWidthsProperty() const
{
    qkVector<int32_t> widths;
    for (float width : m_ColumnWidths)
        widths.push_back(static_cast<int32_t>(width));
    return widths;
}

// Surplus values are ignored and columns without a value keep their width; the number of columns
// does not change.
void qoWidgetListBox::SetColumnWidthsProperty(const qkVector<int32_t>& widths)
{
    for (size_t column = 0; column < widths.size() && column < m_ColumnWidths.size(); ++column)
        m_ColumnWidths[column] = static_cast<float>(widths[column]);
}

qgColor qoWidgetListBox::GetSeparatorColorProperty() const
{
    // The numbers 0 to 3 in these colour properties are the ListColor slots, so the two must
    // change together.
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
    // Bound straight to the field, so a new width reaches the bar only at the next Changed.
    set.AddProperty<int32_t>("Specific/VScrollBar width", &L::m_ScrollBarWidth);
    set.AddProperty<int32_t>("Specific/Line Height", &L::GetLineHeightProperty, &L::SetLineHeightProperty);
    // Setting this property zeroes all column widths, so the widths have to be set after it.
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
    // One set serves every list box; it is created at the first call, and the instance is passed
    // in by GetIterator and FindPropertyInstance.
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
