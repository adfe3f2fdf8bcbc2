// qseTextModel: the state of the script editor's text control: text, colours, selection and scrolling.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qseColouring.h"

#include <cstdint>
#include <string>

// What the editor knows of its text control, so that tests drive it without a display and a view mirrors
// it. Lines end in '\n'. The text is a standard string because edits insert and delete in its middle.
// Every change raises a revision that a view compares with the one it last showed.
class qseTextModel
{
public:
    // The whole text; colours go back to plain and the caret to the start. Not an edit: the modified flag
    // stays as it is (the editor clears it when it loads a file).
    void SetText(const char* text);
    const std::string& GetText() const { return m_Text; }
    uint32_t GetLength() const { return static_cast<uint32_t>(m_Text.size()); }

    // Edits, as a user makes them; each sets the modified flag.
    void Insert(uint32_t position, const char* text);
    void Delete(uint32_t position, uint32_t count);
    // Replaces the selection with the text (paste).
    void ReplaceSelection(const char* text);
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }

    // Lines (0-based).
    uint32_t GetLineCount() const;
    // The offset where the line starts; the text's length past the last line.
    uint32_t LineIndex(uint32_t line) const;
    uint32_t LineFromChar(uint32_t position) const;
    // The line's text including its line break.
    std::string GetLine(uint32_t line) const;

    // Selection; the caret is its start.
    void SetSelection(uint32_t start, uint32_t end);
    uint32_t GetSelectionStart() const { return m_SelStart; }
    uint32_t GetSelectionEnd() const { return m_SelEnd; }
    bool IsSelectionEmpty() const { return m_SelStart == m_SelEnd; }
    uint32_t GetCaretLine() const { return LineFromChar(m_SelStart); }
    std::string GetSelectedText() const;

    // Scrolling: the first visible line and how many lines the control shows.
    void SetFirstVisibleLine(uint32_t line);
    uint32_t GetFirstVisibleLine() const { return m_FirstVisible; }
    void SetVisibleLineCount(uint32_t count) { m_VisibleLines = count > 0 ? count : 1; }
    uint32_t GetVisibleLineCount() const { return m_VisibleLines; }
    void ScrollLines(int32_t lines);

    // Colours: one role per character.
    void SetColour(uint32_t position, uint32_t count, qseColourRole role);
    qseColourRole GetColour(uint32_t position) const;
    // The colour runs of a range, neighbours of the same role joined.
    qkVector<qseColourRun> GetColourRuns(uint32_t position, uint32_t count) const;
    // Colours the lines first to first + count inclusive with the lexical pass; the selection collapses to
    // its start, as the control's caret goes back there.
    void ColourLines(uint32_t first, uint32_t count);
    // The visible lines, only when the selection is empty.
    void ColourVisibleLines();

    // Finds the text as a whole word from the selection start towards the start of the text; when found the
    // caret goes to the match.
    bool FindBackward(const char* text);

    uint64_t GetRevision() const { return m_Revision; }
    // The range whose colours changed since the view last took it (empty when none).
    void TakeColourChanges(uint32_t& start, uint32_t& end);

private:
    void Changed() { ++m_Revision; }
    void MarkColoured(uint32_t start, uint32_t end);

    std::string m_Text;
    qkVector<uint8_t> m_Colours;
    uint32_t m_SelStart = 0;
    uint32_t m_SelEnd = 0;
    uint32_t m_FirstVisible = 0;
    uint32_t m_VisibleLines = 30;
    bool m_Modified = false;
    uint64_t m_Revision = 0;
    uint32_t m_ColouredStart = UINT32_MAX;
    uint32_t m_ColouredEnd = 0;
};
