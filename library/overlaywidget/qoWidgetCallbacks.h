// qoWidgetCallbacks: the table of native callbacks that module and panel code attach to one widget.
#pragma once

#include <cstdint>

class qoWidget;
struct qoMouseState;

// Eighteen entries, each called with the widget first and each may be null. A widget makes its table on demand
// (qoWidget::CreateCallbackTable, every entry null) and module code writes the entries it needs. One static
// record of the same layout (GetStatic) holds the program-wide defaults that every widget calls after its own
// entry; the enable hook, a separate function, runs whenever SetEnable or SetVisibleAndEnable is asked.
// OnStateChange carries the state changes of the widget, among them the keys (kind 10 a press or a character,
// kind 11 a release, the code in the first value and the manager's mouse state in the second).
struct qoWidgetCallbacks
{
    void (*m_OnHighlight)(qoWidget* widget, bool on) = nullptr;
    void (*m_OnFocus)(qoWidget* widget, bool on) = nullptr;
    void (*m_OnMove)(qoWidget* widget, float x, float y) = nullptr;
    void (*m_OnSize)(qoWidget* widget, float width, float height) = nullptr;
    void (*m_OnUpdate)(qoWidget* widget, bool highlight, bool focus) = nullptr;
    void (*m_OnDraw)(qoWidget* widget) = nullptr;
    void (*m_OnUserDraw)(qoWidget* widget, intptr_t userData) = nullptr;
    intptr_t m_UserData = 0; // what OnUserDraw is given
    void (*m_OnMouseMove)(qoWidget* widget, const qoMouseState* state) = nullptr;
    // The button callbacks get the manager's logical button (0 left, 1 right, 2 middle); true = handled.
    bool (*m_OnButtonDown)(qoWidget* widget, int32_t button, const qoMouseState* state) = nullptr;
    void (*m_OnButtonDownAction)(qoWidget* widget, int32_t button, const qoMouseState* state) = nullptr;
    bool (*m_OnButtonUp)(qoWidget* widget, int32_t button, const qoMouseState* state) = nullptr;
    void (*m_OnButtonUpAction)(qoWidget* widget, int32_t button, const qoMouseState* state) = nullptr;
    void (*m_OnStateChange)(qoWidget* widget, int32_t kind, intptr_t a, intptr_t b, intptr_t c, intptr_t d) = nullptr;
    void (*m_OnNotify)(qoWidget* widget, int32_t kind, int32_t argument) = nullptr;
    // Read only from the static record, before a press is offered down the chain.
    void (*m_OnBeforeButtonDown)(qoWidget* widget, int32_t button, const qoMouseState* state) = nullptr;
    void (*m_OnVisibilityChange)(qoWidget* widget) = nullptr;
    void (*m_OnEnableChange)(qoWidget* widget) = nullptr;

    // The program-wide defaults (all null until the overlay's modules fill them).
    static qoWidgetCallbacks& GetStatic();
    // The enable hook: called with the widget by SetEnable and SetVisibleAndEnable; null = none.
    static void (*s_EnableHook)(qoWidget* widget);

    // Ready-made OnButtonDown and OnButtonUp entries: they run the widget's own OnButtonDownAction
    // (OnButtonUpAction) with the same arguments and take the click.
    static bool ForwardButtonDown(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool ForwardButtonUp(qoWidget* widget, int32_t button, const qoMouseState* state);
};
