// pfDesktopTextControl: a multi-line text editor control with coloured runs, markers in its margin, and a caret.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The control holds its text (bytes, lines ending in '\n'), one colour for each byte that the owner's colouring
// sets, the selection (start and end offsets; the caret at the end), the first visible line, the modified
// flag and markers on lines (numbered 0 to 31, each drawn in the margin as its definition says). What a person
// types sets the modified flag and reaches the change handler; the owner's own changes do neither.
class pfDesktopTextControl final : public pfDesktopWindow
{
public:
    using ChangeHandler = std::function<void(pfDesktopTextControl& control)>;

    enum class MarkerShape
    {
        Circle,
        Rectangle,
        Arrow,
    };

    // The line pitch that the headless form counts visible lines by.
    enum : int32_t
    {
        LinePitch = 16,
    };

    pfDesktopTextControl(pfDesktopWindow* parent, int32_t id);

    void SetChangeHandler(ChangeHandler handler) { m_ChangeHandler = std::move(handler); }

    // The whole text; setting it puts the caret at the start, makes every byte the default colour and removes
    // the markers.
    void SetText(const std::string& text) override;
    size_t GetLength() const { return GetText().size(); }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }

    // Lines: the count (an empty text has one line), the offset where a line starts (-1 past the last line), the
    // line of an offset (offsets past the end are on the last line), a line's text with its '\n'.
    size_t GetLineCount() const;
    int64_t LineIndex(size_t line) const;
    size_t LineFromChar(size_t offset) const;
    std::string GetLine(size_t line) const;

    // The selection, clamped to the text; start may lie after end (the caret is where end is).
    void SetSelection(size_t start, size_t end);
    size_t GetSelectionStart() const { return m_SelectionStart; }
    size_t GetSelectionEnd() const { return m_SelectionEnd; }
    size_t GetCaret() const { return m_SelectionEnd; }
    std::string GetSelectedText() const;
    // The owner replaces the selection (the caret after the new text); neither modified nor a change.
    void ReplaceSelection(const std::string& text);
    // A person types text over the selection.
    void Type(const std::string& text);
    // The clipboard: copying the selection; a person's paste is typing.
    void Copy();
    void Paste();

    // Colours (0x00BBGGRR) of a run of bytes, clamped to the text; the default colour is black.
    void SetColour(size_t start, size_t length, uint32_t colour);
    uint32_t GetColour(size_t offset) const;
    // Whether the view shows the selection (colouring hides it while it moves the caret around).
    void HideSelection(bool hidden);
    bool IsSelectionHidden() const { return m_SelectionHidden; }

    size_t GetFirstVisibleLine() const { return m_FirstVisibleLine; }
    // Scrolls so that the line is the first visible one (clamped to the text).
    void SetFirstVisibleLine(size_t line);
    // The lines that fit in the control's height.
    size_t GetVisibleLineCount() const;

    // Finds the text before the offset, towards the start; the offset of the match or -1. A whole-word
    // match has no letter, digit or '_' just before or after it.
    int64_t FindBackward(const std::string& text, size_t from, bool wholeWord) const;

    // Margin and markers.
    void SetMarginWidth(int32_t width);
    int32_t GetMarginWidth() const { return m_MarginWidth; }
    bool DefineMarker(uint32_t number, MarkerShape shape, uint32_t outline, uint32_t fill);
    bool AddMarker(size_t line, uint32_t number);
    bool DeleteMarker(size_t line, uint32_t number);
    void DeleteAllMarkers(uint32_t number);
    bool HasMarker(size_t line, uint32_t number) const;

    // Layer use: what the view already shows after a person's act.
    void ViewInserted(size_t offset, const std::string& text);
    void ViewDeleted(size_t offset, size_t length);
    void ViewSelection(size_t start, size_t end);
    void ViewFirstVisibleLine(size_t line);

    struct MarkerDefinition
    {
        bool m_Defined = false;
        MarkerShape m_Shape = MarkerShape::Circle;
        uint32_t m_Outline = 0;
        uint32_t m_Fill = 0;
    };
    const MarkerDefinition& GetMarkerDefinition(uint32_t number) const;
    const std::map<size_t, uint32_t>& GetMarkers() const { return m_Markers; }

    enum : uint32_t
    {
        ChangeAll = 100,
        ChangeColours,
        ChangeSelection,
        ChangeReplaced,
        ChangeFirstLine,
        ChangeMargin,
        ChangeMarkers,
        ChangeHideSelection,
        ChangeCopy,
        ChangePaste,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    void Replace(const std::string& text, bool byPerson);
    void Edited();

    std::vector<uint32_t> m_Colours;
    size_t m_SelectionStart = 0;
    size_t m_SelectionEnd = 0;
    size_t m_FirstVisibleLine = 0;
    bool m_Modified = false;
    bool m_SelectionHidden = false;
    int32_t m_MarginWidth = 0;
    MarkerDefinition m_Definitions[32];
    // Each line's markers as a mask of marker numbers.
    std::map<size_t, uint32_t> m_Markers;
    ChangeHandler m_ChangeHandler;
    // Layer use: the text the last change replaced, for the view.
    size_t m_ReplacedStart = 0;
    size_t m_ReplacedLength = 0;
    std::string m_ReplacedText;

public:
    // Layer use: the last replacement (start, length replaced, new text) for the view to apply.
    size_t GetReplacedStart() const { return m_ReplacedStart; }
    size_t GetReplacedLength() const { return m_ReplacedLength; }
    const std::string& GetReplacedText() const { return m_ReplacedText; }
};
