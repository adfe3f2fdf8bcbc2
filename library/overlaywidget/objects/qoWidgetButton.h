// qoWidgetButton: the button control, with its sub-type, current state and start state.
#pragma once

#include "qoWidget.h"

#include <cstdint>

class qkEnum;

// The button's sub-types; CHECK_BOX and RADIO behave as a SWITCH without the graphic swap.
enum qoButtonSubType : int32_t
{
    E_QO_BUTTON_TYPE_INVALID = -1,
    E_QO_BUTTON_TYPE_NORMAL = 0,
    E_QO_BUTTON_TYPE_SWITCH = 1,
    E_QO_BUTTON_TYPE_CHECK_BOX = 2,
    E_QO_BUTTON_TYPE_RADIO = 3,
    E_QO_BUTTON_TYPE_MAX = 4,
};
// The button's states: 1 up, 2 down (pushed).
enum qoButtonState : int32_t
{
    E_QO_BUTTON_STATE_INVALID = -1,
    E_QO_BUTTON_STATE_INDETERMINATE = 0,
    E_QO_BUTTON_STATE_UNCHECKED = 1,
    E_QO_BUTTON_STATE_CHECKED = 2,
    E_QO_BUTTON_STATE_MAX = 3,
};
// The names the property grid shows (prefixes "E_QO_BUTTON_" and "E_QO_BUTTON_STATE_" stripped).
qkEnum* qkGetEnumDescriptor(const qoButtonSubType*);
qkEnum* qkGetEnumDescriptor(const qoButtonState*);

// A button (TYPE 1). Its sub-type and states are -1 until set; state 2 is pushed. A NORMAL button is down
// while the left button is held over it; the others keep the toggled state, and a SWITCH exchanges its normal
// and zoom graphics as its state changes.
class qoWidgetButton : public qoWidget
{
public:
    qoWidgetButton();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetButton>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;

    int32_t GetSubType() const { return m_SubType; }
    void SetSubType(int32_t subType) { m_SubType = subType; }
    int32_t GetStartState() const { return m_StartState; }
    void SetStartState(int32_t state) { m_StartState = state; }
    int32_t GetButtonState() const { return m_ButtonState; }
    // SwapStateGraphics, then the state stored; no event, no sound.
    void SetButtonState(int32_t state);
    bool IsPushed() const { return m_ButtonState == E_QO_BUTTON_STATE_CHECKED; }
    // A SWITCH exchanges its normal and zoom graphics (and their behaviour ones) when the new state asks for the
    // other height and the mouse is not over it, then resizes about its centre to the new normal graphic.
    void SwapStateGraphics(int32_t state);

    // The common keys, then BTN_START_STATE (the state applied) and BTN_SUB_TYPE.
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // The common copy, then the template's own fields of this class.
    void CopyFromTemplate(const qoWidget& source) override;
    // BTN_SUB_TYPE and BTN_START_STATE, then the common keys.
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    // The left button toggles between up and down first, then the base.
    bool OnMouseButtonDown(int32_t button, const qoMouseState& state) override;
    // The left button returns a NORMAL button to its start state first, then the base.
    bool OnMouseButtonUp(int32_t button, const qoMouseState& state) override;
    // A NORMAL button losing the highlight returns to its start state.
    void SetHighlight(bool on) override;
    // The inner border of a pushed button, the frame of its state and highlight, then the common drawing.
    void Draw() override;
    // The frame the pictures show: enabled 4 up, 6 down; disabled 0 up, 2 down; one more when highlighted and
    // the frames' graphic has it.
    uint32_t ChooseFrame() const;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetButton>& set);
    static qoClassPropertySet<qoWidgetButton>& ClassSet();
    qoButtonSubType GetSubTypeProperty() const { return static_cast<qoButtonSubType>(m_SubType); }
    void SetSubTypeProperty(qoButtonSubType value) { m_SubType = value; }
    qoButtonState GetStartStateProperty() const { return static_cast<qoButtonState>(m_StartState); }
    void SetStartStateProperty(qoButtonState value) { m_StartState = value; }
    qoButtonState GetCurrentStateProperty() const { return static_cast<qoButtonState>(m_ButtonState); }
    void SetCurrentStateProperty(qoButtonState) {}
    int32_t m_SubType = E_QO_BUTTON_TYPE_INVALID;
    int32_t m_ButtonState = E_QO_BUTTON_STATE_INVALID;
    int32_t m_StartState = E_QO_BUTTON_STATE_INVALID;
};
