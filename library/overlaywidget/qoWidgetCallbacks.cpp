// qoWidgetCallbacks: the static record, the enable hook and the two forwarding entries.
#include "qoWidgetCallbacks.h"

#include "qoWidget.h"

// Keeps the program-wide callback record and the enable hook, and offers two ready-made button
// entries that pass a press or release on to the action entry in the widget's own table.
void (*qoWidgetCallbacks::s_EnableHook)(qoWidget* widget) = nullptr;

qoWidgetCallbacks& qoWidgetCallbacks::GetStatic()
{
    static qoWidgetCallbacks s_Static;
    return s_Static;
}

bool qoWidgetCallbacks::ForwardButtonDown(qoWidget* widget, int32_t button, const qoMouseState* state)
{
    // A null widget or one without a table runs nothing, yet the click still counts as handled.
    const qoWidgetCallbacks* table = widget != nullptr ? widget->GetCallbackTable() : nullptr;
    if (table != nullptr && table->m_OnButtonDownAction != nullptr)
        table->m_OnButtonDownAction(widget, button, state);
    return true;
}

bool qoWidgetCallbacks::ForwardButtonUp(qoWidget* widget, int32_t button, const qoMouseState* state)
{
    const qoWidgetCallbacks* table = widget != nullptr ? widget->GetCallbackTable() : nullptr;
    if (table != nullptr && table->m_OnButtonUpAction != nullptr)
        table->m_OnButtonUpAction(widget, button, state);
    return true;
}
