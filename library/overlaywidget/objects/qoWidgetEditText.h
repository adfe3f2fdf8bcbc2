// qoWidgetEditText: the edit box, the one-line text entry with a caret.
#pragma once

#include "qoWidget.h"

#include <cstdint>

class qkClock;

// An edit box (TYPE 2): the widget's text is the edited text. It takes the keyboard focus when clicked, edits the
// text with the keys and characters the manager routes to it while in edit mode, and draws a blinking caret (one
// blink shared by every edit box).
class qoWidgetEditText : public qoWidget
{
public:
    // The EDIT_TYPE values.
    enum EditType : int32_t
    {
        Edit_None = 0,
        Edit_S32,
        Edit_U32,
        Edit_F32,
        Edit_Alpha,
        Edit_AlphaNum,
        Edit_FileName,
        Edit_IP,
    };
    // Key codes (the low 16 bits of a key sent with its high 16 bits set).
    enum Key : int32_t
    {
        Key_End = 35,
        Key_Home = 36,
        Key_Left = 37,
        Key_Right = 39,
        Key_Insert = 45,
        Key_Delete = 46,
    };

    qoWidgetEditText();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetEditText>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    // The longest text the box takes; -1 = no limit.
    int32_t GetMaxLength() const { return m_MaxLength; }
    void SetMaxLength(int32_t length) { m_MaxLength = length; }
    int32_t GetEditType() const { return m_EditType; }
    void SetEditType(int32_t type) { m_EditType = type; }
    bool IsToUpper() const { return m_ToUpper; }
    bool IsToLower() const { return m_ToLower; }
    int32_t GetCaret() const { return m_Caret; }
    // With a text, the caret at the position (at most the text's length); nothing without one.
    void SetCaret(int32_t position);
    bool IsInsertMode() const { return m_InsertMode; }

    // The text, the caret at its start.
    void SetText(const qkUniString& text) override;
    // On: whatever holds the keyboard lets it go, this box takes it (edit mode) with the caret at the text's end.
    // Off: the box lets it go.
    void SetFocus(bool on) override;
    // One key (code above 65535, by its low 16 bits) or character, in edit mode.
    void HandleInput(int32_t code);
    // A left click takes the keyboard.
    bool OnMouseButtonDown(int32_t button, const qoMouseState& state) override;
    // Losing the focus ends editing.
    void SetFocused(bool on) override;
    // A key or character (kind 10) is handled in edit mode before the base passes it on.
    void SetState(int32_t kind, intptr_t a, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void CopyFromTemplate(const qoWidget& source) override;
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // Nothing for a box not saved or for the combo box's own edit part "CbEdit".
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    // The caret (in edit mode, while the shared blink shows it) over the box's background and text.
    void DrawOverOwnContents() override;

    // The shared blink: shown at first, flipped when more than 500 ms passed since its last change, read from the
    // clock given (the application clock when none).
    static bool IsCaretShown();
    static void SetBlinkClock(qkClock* clock);
    // Whether the box takes the character: controls other than 8 and 13 never, a FILENAME box none of / \ : * ? " <
    // > |.
    bool AcceptsCharacter(uint32_t character) const;
    static const char* GetEditTypeName(int32_t type);

private:
    static void DeclareProperties(qpPropertySet<qoWidgetEditText>& set);
    static qoClassPropertySet<qoWidgetEditText>& ClassSet();
    // Advances the shared blink and answers whether the caret shows.
    static bool UpdateBlink();

    int32_t m_EditType = Edit_None;
    int32_t m_MaxLength = -1;
    int32_t m_Caret = 0;
    bool m_InsertMode = true;
    bool m_ToUpper = false;
    bool m_ToLower = false;
};
