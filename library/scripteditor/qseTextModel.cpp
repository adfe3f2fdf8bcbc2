// qseTextModel: lines, edits, colouring and the backward search of the script editor's text.
#include "qseTextModel.h"

#include <algorithm>
#include <cstring>

// Keeps the editor's text as one string with a parallel array of one colour role per byte, and
// derives lines by counting '\n' instead of storing a line table. Each edit changes text and
// colours together, so both stay the same length, then moves the selection and raises the
// revision. Colouring adds to one pending range, which the view collects through
// TakeColourChanges. Offsets past the end are clamped or ignored, and null text counts as empty.
void qseTextModel::SetText(const char* text)
{
    m_Text = text != nullptr ? text : "";
    m_Colours.assign(m_Text.size(), qseCOLOUR_PLAIN);
    m_SelStart = m_SelEnd = 0;
    m_FirstVisible = 0;
    MarkColoured(0, GetLength());
    Changed();
}

// A selection end exactly at the insert position moves too, so text typed at the caret leaves the
// caret behind it. Null or empty text returns early, leaving the modified flag and the revision
// alone.
void qseTextModel::Insert(uint32_t position, const char* text)
{
    position = std::min(position, GetLength());
    const size_t count = text != nullptr ? std::strlen(text) : 0;
    if (count == 0)
        return;
    m_Text.insert(position, text, count);
    m_Colours.insert(m_Colours.begin() + position, count, qseCOLOUR_PLAIN);
    if (m_SelStart >= position)
        m_SelStart += static_cast<uint32_t>(count);
    if (m_SelEnd >= position)
        m_SelEnd += static_cast<uint32_t>(count);
    m_Modified = true;
    Changed();
}

void qseTextModel::Delete(uint32_t position, uint32_t count)
{
    if (position >= GetLength() || count == 0)
        return;
    count = std::min(count, GetLength() - position);
    m_Text.erase(position, count);
    m_Colours.erase(m_Colours.begin() + position, m_Colours.begin() + position + count);
    // Offsets behind the deleted range move back by its length and offsets inside it fall to its
    // start. Deleting 3 characters at 4 turns 9 into 6 and 5 into 4, while 4 stays.
    auto shift = [&](uint32_t& at) {
        if (at >= position + count)
            at -= count;
        else if (at > position)
            at = position;
    };
    shift(m_SelStart);
    shift(m_SelEnd);
    m_Modified = true;
    Changed();
}

void qseTextModel::ReplaceSelection(const char* text)
{
    // The start is saved first because Delete and Insert both move the selection. With an empty
    // selection Delete does nothing and this is a plain insert; with null text it is a plain
    // delete.
    const uint32_t start = m_SelStart;
    Delete(start, m_SelEnd - m_SelStart);
    m_SelStart = m_SelEnd = start;
    Insert(start, text);
    const uint32_t end = start + static_cast<uint32_t>(text != nullptr ? std::strlen(text) : 0);
    m_SelStart = m_SelEnd = end;
}

uint32_t qseTextModel::GetLineCount() const
{
    // A trailing break opens one more, empty line: "a\n" has two lines. Empty text has one, so the
    // count is never 0 and SetFirstVisibleLine can subtract 1.
    return static_cast<uint32_t>(std::count(m_Text.begin(), m_Text.end(), '\n')) + 1;
}

uint32_t qseTextModel::LineIndex(uint32_t line) const
{
    uint32_t position = 0;
    for (uint32_t i = 0; i < line; ++i)
    {
        const size_t next = m_Text.find('\n', position);
        if (next == std::string::npos)
            return GetLength();
        position = static_cast<uint32_t>(next) + 1;
    }
    return position;
}

uint32_t qseTextModel::LineFromChar(uint32_t position) const
{
    position = std::min(position, GetLength());
    return static_cast<uint32_t>(std::count(m_Text.begin(), m_Text.begin() + position, '\n'));
}

std::string qseTextModel::GetLine(uint32_t line) const
{
    const uint32_t start = LineIndex(line);
    if (start >= GetLength())
        return std::string();
    const size_t next = m_Text.find('\n', start);
    const size_t end = next == std::string::npos ? m_Text.size() : next + 1;
    return m_Text.substr(start, end - start);
}

void qseTextModel::SetSelection(uint32_t start, uint32_t end)
{
    m_SelStart = std::min(start, GetLength());
    // An end before the start collapses to the start, so (8, 3) becomes (8, 8). GetSelectedText
    // and ReplaceSelection subtract the two and rely on this order.
    m_SelEnd = std::max(m_SelStart, std::min(end, GetLength()));
    Changed();
}

std::string qseTextModel::GetSelectedText() const
{
    return m_Text.substr(m_SelStart, m_SelEnd - m_SelStart);
}

void qseTextModel::SetFirstVisibleLine(uint32_t line)
{
    const uint32_t last = GetLineCount() - 1;
    m_FirstVisible = std::min(line, last);
    Changed();
}

void qseTextModel::ScrollLines(int32_t lines)
{
    const int64_t line = std::max<int64_t>(0, int64_t(m_FirstVisible) + lines);
    SetFirstVisibleLine(static_cast<uint32_t>(std::min<int64_t>(line, UINT32_MAX)));
}

void qseTextModel::SetColour(uint32_t position, uint32_t count, qseColourRole role)
{
    if (position >= GetLength())
        return;
    count = std::min(count, GetLength() - position);
    std::fill(m_Colours.begin() + position, m_Colours.begin() + position + count, role);
    MarkColoured(position, position + count);
}

qseColourRole qseTextModel::GetColour(uint32_t position) const
{
    return position < m_Colours.size() ? static_cast<qseColourRole>(m_Colours[position]) : qseCOLOUR_PLAIN;
}

qkVector<qseColourRun> qseTextModel::GetColourRuns(uint32_t position, uint32_t count) const
{
    qkVector<qseColourRun> runs;
    const uint32_t end = std::min(GetLength(), position + count);
    for (uint32_t i = position; i < end; ++i)
    {
        const qseColourRole role = GetColour(i);
        // Roles A, A, B at positions 4 to 6 give the runs (4, 2) and (6, 1); offsets count from
        // the start of the whole text.
        if (!runs.empty() && runs.back().m_Role == role && runs.back().m_Offset + runs.back().m_Length == i)
            ++runs.back().m_Length;
        else
            runs.push_back({i, 1, role});
    }
    return runs;
}

void qseTextModel::ColourLines(uint32_t first, uint32_t count)
{
    const uint32_t start = m_SelStart;
    qkVector<qseColourRun> runs;
    for (uint32_t line = first; line <= first + count; ++line)
    {
        const uint32_t offset = LineIndex(line);
        // Stops at the end of the text, and also at an empty last line, which has nothing to
        // colour.
        if (offset >= GetLength())
            break;
        const std::string text = GetLine(line);
        qseColouring::ColourLine(text.data(), static_cast<uint32_t>(text.size()), runs);
        // ColourLine sees one line alone, so its run offsets are moved by the line's start before
        // they are applied.
        for (const qseColourRun& run : runs)
            SetColour(offset + run.m_Offset, run.m_Length, run.m_Role);
    }
    m_SelStart = m_SelEnd = start;
    Changed();
}

void qseTextModel::ColourVisibleLines()
{
    // ColourLines collapses the selection, so colouring now would lose what the user has selected.
    if (!IsSelectionEmpty())
        return;
    ColourLines(m_FirstVisible, m_VisibleLines);
}

// A match leaves the caret at its start, so the next call finds the occurrence before it. With
// "foo foo" and the caret at 7, repeated searches for "foo" give 4, then 0, then false.
bool qseTextModel::FindBackward(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0)
        return false;
    auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    // The match must end at or before the selection start, and stand as a whole word at both its ends.
    size_t from = m_SelStart;
    if (from < length)
        return false;
    size_t at = from - length;
    for (;;)
    {
        at = m_Text.rfind(text, at, length);
        if (at == std::string::npos)
            return false;
        // An end is only checked when the searched text has a word character there; text that
        // starts with a bracket may follow a letter.
        const bool startOk = at == 0 || !isWord(m_Text[at - 1]) || !isWord(text[0]);
        const size_t after = at + length;
        const bool endOk = after >= m_Text.size() || !isWord(m_Text[after]) || !isWord(text[length - 1]);
        if (startOk && endOk)
        {
            m_SelStart = m_SelEnd = static_cast<uint32_t>(at);
            Changed();
            return true;
        }
        // Without this test the decrement would wrap to the largest size_t, and rfind would start
        // again from the end of the text.
        if (at == 0)
            return false;
        --at;
    }
}

// Keeps a single range that covers all changes: 2 to 5 and 20 to 24 become 2 to 24. The empty
// state, UINT32_MAX and 0, lets the first change set both ends.
void qseTextModel::MarkColoured(uint32_t start, uint32_t end)
{
    m_ColouredStart = std::min(m_ColouredStart, start);
    m_ColouredEnd = std::max(m_ColouredEnd, end);
}

// Taking the range also resets it, so it serves one reader; a second caller gets an empty range
// until something is coloured again.
void qseTextModel::TakeColourChanges(uint32_t& start, uint32_t& end)
{
    if (m_ColouredStart >= m_ColouredEnd)
    {
        start = end = 0;
    }
    else
    {
        start = m_ColouredStart;
        end = std::min(m_ColouredEnd, GetLength());
    }
    m_ColouredStart = UINT32_MAX;
    m_ColouredEnd = 0;
}
