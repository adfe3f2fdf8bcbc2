// qxtpHistoryCombo: the filter bar's combo box with an edit field that keeps a history of the texts entered.
#pragma once

#include "qkString.h"
#include "qkVString.h"

#include <cstdint>
#include <functional>

// Enter puts a new text at the top of the history and sends command 9 to the parent; Delete while the list is
// dropped removes the entry under the cursor and sends command 9; a confirmed choice sends 9 and a change of
// the edit text sends 10 and removes the edit's selection.
class qxtpHistoryCombo
{
public:
    // Where the box's commands go: its parent window's command handling.
    using CommandSink = std::function<void(uint32_t command)>;

    explicit qxtpHistoryCombo(CommandSink sink) : m_Sink(std::move(sink)) {}

    const qkVString& GetEntries() const { return m_Entries; }
    qkVString& GetEntries() { return m_Entries; }
    const qkString& GetText() const { return m_Text; }
    bool HasEditSelection() const { return m_EditSelection; }
    void SelectEditText() { m_EditSelection = true; }

    // The keys; true when the box consumed the key.
    bool OnEnter();
    // Delete: with the list dropped and the cursor over it (screen heights: the cursor, the dropped
    // rectangle's top, the closed box's height, an entry's height, the list's top index).
    bool OnDelete(bool dropped, bool cursorOverList, int32_t cursorY, int32_t droppedTop, int32_t closedHeight,
                  int32_t entryHeight, int32_t topIndex);
    // A confirmed choice of the entry at the index; a person's change of the edit text.
    void OnSelectEndOk(size_t index);
    void OnEditChange(const qkString& text);

    // The selected entry, -1 for none.
    int32_t GetSelection() const { return m_Selection; }

private:
    CommandSink m_Sink;
    qkVString m_Entries;
    qkString m_Text;
    int32_t m_Selection = -1;
    bool m_EditSelection = false;
};
