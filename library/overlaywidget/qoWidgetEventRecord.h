// qoWidgetEventRecord: the eighteen widget events, what one event carries and what a widget does on each.
#pragma once

#include "qkString.h"
#include "qkVString.h"

#include <cstdint>

class qoWidget;
struct qoMouseState;

// The event ids, fired by the widget manager on the widget under the cursor (VISIBLE, HIDE and UPDATE by the
// widget itself). Their names are those of the EVENT_ keys of the widget files.
enum qoWidgetEventId : int32_t
{
    qoEVENT_LBUTTONDOWN = 0,
    qoEVENT_LBUTTONUP = 1,
    qoEVENT_RBUTTONDOWN = 2,
    qoEVENT_RBUTTONUP = 3,
    qoEVENT_MBUTTONDOWN = 4,
    qoEVENT_MBUTTONUP = 5,
    qoEVENT_LBUTTONDBLCLK = 6,
    qoEVENT_RBUTTONDBLCLK = 7,
    qoEVENT_MBUTTONDBLCLK = 8,
    qoEVENT_MOUSEMOVE = 9,
    qoEVENT_MOUSEWHEEL = 10,
    qoEVENT_MOUSEENTER = 11,
    qoEVENT_MOUSELEAVE = 12,
    qoEVENT_KEYDOWN = 13,
    qoEVENT_KEYUP = 14,
    qoEVENT_VISIBLE = 15,
    qoEVENT_HIDE = 16,
    qoEVENT_UPDATE = 17,
    qoEVENT_COUNT = 18,
};

// What a fired event carries: the button (8 for the key events, otherwise the manager's logical button), the
// manager's mouse state, the event id and, for the key events, the key code with its high 16 bits set.
struct qoWidgetEventMessage
{
    int32_t m_Button = 0;
    const qoMouseState* m_Mouse = nullptr;
    int32_t m_Event = 0;
    int32_t m_Key = 0;
};

// One event of one widget: a native function (its result is ignored), the script functions that the event's
// definition value names, in order, and that value as it was read, which the editor shows and writes back.
struct qoWidgetEventRecord
{
    using Function = void (*)(qoWidget* widget, const qoWidgetEventMessage& message);

    Function m_Function = nullptr;
    qkVString m_Scripts;
    qkString m_RawText;

    // The name of an event id ("LBUTTONDOWN" ... "UPDATE"), "UNKNOWN" for any other number.
    static const char* GetEventName(int32_t event);
};
