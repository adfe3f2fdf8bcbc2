// qxtpHistoryCombo: the history's keys and the commands they send.
#include "qxtpHistoryCombo.h"

// Handles the combo box's keys, choices and typing by changing the history, text and selection,
// and reports to the parent through m_Sink. The command goes out last, so its receiver already
// sees the new state. m_Sink must hold a callable, since calling an empty std::function throws.
bool qxtpHistoryCombo::OnEnter()
{
    bool known = false;
    for (const qkString& entry : m_Entries)
        if (entry == m_Text) // without regard to case
            known = true;
    if (!m_Text.IsEmpty() && !known)
        m_Entries.insert(m_Entries.begin(), m_Text);
    m_Sink(9);
    return true;
}

bool qxtpHistoryCombo::OnDelete(bool dropped, bool cursorOverList, int32_t cursorY, int32_t droppedTop,
                                int32_t closedHeight, int32_t entryHeight, int32_t topIndex)
{
    if (!dropped)
        return false;
    if (!cursorOverList || entryHeight <= 0)
        return true;
    // With topIndex 3, list rows starting at 120 and entries 16 high, a cursor at 155 gives 3 + 35
    // / 16 = 5.
    const int32_t index = topIndex + (cursorY - droppedTop - closedHeight) / entryHeight;
    if (index >= 0 && static_cast<size_t>(index) < m_Entries.size())
        m_Entries.erase(m_Entries.begin() + index);
    // Erasing shifts the later entries down, so a kept index could name another text.
    m_Selection = -1;
    m_Sink(9);
    return true;
}

void qxtpHistoryCombo::OnSelectEndOk(size_t index)
{
    if (index < m_Entries.size())
    {
        m_Selection = static_cast<int32_t>(index);
        m_Text = m_Entries[index];
    }
    m_Sink(9);
}

void qxtpHistoryCombo::OnEditChange(const qkString& text)
{
    m_Text = text;
    // A typed text is no longer the chosen entry.
    m_Selection = -1;
    m_EditSelection = false;
    m_Sink(10);
}
