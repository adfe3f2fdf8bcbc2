// pfDesktopPropertyGrid: a two-column list of names and values with one in-place value editor at a time.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The grid shows rows of a name and a value and, while its owner edits a row, one editor over the value: a
// text box (with two bound labels under it when the owner gives them) or a drop-down list of choices. The
// owner decides what an edit does: the grid reports what a person did (clicks, keys, typing, choices, focus
// loss, a column dragged) to the event handler, and the owner opens and closes the editor and sets values.
class pfDesktopPropertyGrid final : public pfDesktopWindow
{
public:
    // What a row is edited with, as the view shows it (a file row has a button that asks for an edit).
    enum class Kind
    {
        Text,
        Integer,
        Choice,
        File,
        Real,
    };
    struct Row
    {
        std::string m_Name;
        std::string m_Value;
        Kind m_Kind = Kind::Text;
        bool m_ReadOnly = false;
        std::vector<std::string> m_Choices;
        std::string m_Hint; // shown by the view as the row's help ("Min:0 Max:10")
        bool m_OwnTextColours = false;
        uint32_t m_TextColours[2] = {0, 0};
        bool m_OwnBackColours = false;
        uint32_t m_BackColours[2] = {0, 0};
    };
    enum class Editor
    {
        None,
        Text,
        Choice,
    };
    enum class Event
    {
        Click,      // left button on a row (row), column in the value
        RightClick, // right button (row under it, -1 for none)
        Return,     // the return key in the list (row: the selection)
        EditorReturn,
        EditorEscape,
        EditorChoice,    // a choice made in the drop-down list (value: its index)
        EditorFocusLost, // the editor lost the focus
        NameResized,     // the Name column dragged (value: its width)
        FileButton,      // the button of a file row (row)
    };
    using EventHandler = std::function<void(pfDesktopPropertyGrid& grid, Event what, int32_t row, int32_t value)>;

    pfDesktopPropertyGrid(pfDesktopWindow* parent, int32_t id);

    void SetEventHandler(EventHandler handler) { m_EventHandler = std::move(handler); }

    int32_t AddRow(const Row& row);
    void DeleteAllRows();
    size_t GetRowCount() const { return m_Rows.size(); }
    const Row* GetRow(size_t row) const { return row < m_Rows.size() ? &m_Rows[row] : nullptr; }
    bool SetRowValue(size_t row, const std::string& value);
    int32_t GetSelection() const { return m_Selection; }
    bool Select(int32_t row);

    void SetColumnWidths(int32_t name, int32_t value);
    int32_t GetNameWidth() const { return m_NameWidth; }
    int32_t GetValueWidth() const { return m_ValueWidth; }
    // The rows that fit in the grid's height, and the width a vertical scroll bar takes.
    int32_t GetCountPerPage() const;
    enum : int32_t
    {
        RowHeight = 17,
        HeaderHeight = 20,
        ScrollBarWidth = 16,
    };

    // The editor, opened and closed by the owner; only one at a time (opening closes the previous one).
    bool OpenTextEditor(size_t row, const std::string& text, const std::string& minLabel = std::string(),
                        const std::string& maxLabel = std::string());
    bool OpenChoiceEditor(size_t row, const std::vector<std::string>& choices, int32_t selected);
    void CloseEditor();
    Editor GetEditor() const { return m_Editor; }
    int32_t GetEditorRow() const { return m_EditorRow; }
    const std::string& GetEditorText() const { return m_EditorText; }
    int32_t GetEditorChoice() const { return m_EditorChoice; }
    const std::vector<std::string>& GetEditorChoices() const { return m_EditorChoices; }
    const std::string& GetMinLabel() const { return m_MinLabel; }
    const std::string& GetMaxLabel() const { return m_MaxLabel; }

    // What a person does (the view, or a test headless).
    void Click(int32_t row, int32_t column, pfDesktopButton button = pfDesktopButton::Left);
    void PressButton(size_t row);
    // Typing replaces the text editor's text; keys and focus loss go to the owner.
    void TypeInEditor(const std::string& text);
    void PressEditorKey(uint32_t key);
    void ChooseInEditor(int32_t index);
    void EditorLosesFocus();
    void ResizeNameColumn(int32_t width);

    enum : uint32_t
    {
        ChangeRows = 100,
        ChangeRowValue,
        ChangeColumns,
        ChangeEditor,
        ChangeSelection,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
    bool OnKey(const pfDesktopKey& key) override;

private:
    void Raise(Event what, int32_t row, int32_t value);

    std::vector<Row> m_Rows;
    int32_t m_Selection = -1;
    int32_t m_NameWidth = 0;
    int32_t m_ValueWidth = 0;
    Editor m_Editor = Editor::None;
    int32_t m_EditorRow = -1;
    std::string m_EditorText;
    int32_t m_EditorChoice = -1;
    std::vector<std::string> m_EditorChoices;
    std::string m_MinLabel;
    std::string m_MaxLabel;
    EventHandler m_EventHandler;
};
