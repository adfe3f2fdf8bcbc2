// genEventEvt: the event and modifier name tables and their decoders.
#include "genEventEvt.h"

#include "qkReportError.h"

#include <cstring>

namespace {

// Fixed entries of 32 bytes, closed by "NULL".
const char s_EventNames[genEventEvt::EventCount + 1][32] = {
    "KEYREPEAT",      "KEYUP",           "KEYDOWN",          "CLICUPLEFT",
    "CLICUPRIGHT",    "CLICUPMIDDLE",    "CLICDOWNLEFT",     "CLICDOWNRIGHT",
    "CLICDOWNMIDDLE", "DOUBLECLICLEFT",  "DOUBLECLICRIGHT",  "DRAGLEFT",
    "DRAGRIGHT",      "DRAGMIDDLE",      "DRAGMIDDLETOLEFT", "DRAGMIDDLETORIGHT",
    "CLICREPEATLEFT", "CLICREPEATRIGHT", "CLICREPEATMIDDLE", "MOVE",
    "WHEEL",          "WHEELFORWARD",    "WHEELBACKWARD",    "ONBORDER",
    "ONBORDERRIGHT",  "ONBORDERLEFT",    "ONBORDERTOP",      "ONBORDERBOTTOM",
    "NULL",
};
// An entry's index is the modifier's number, so the order must follow the header's; the closing
// "NULL" sits at 3, which is ModifierNone.
const char s_ModifierNames[genEventEvt::ModifierNone + 1][32] = {"CONTROL", "ALT", "SHIFT", "NULL"};

} // namespace

int32_t genEventEvt::DecodeEventName(const char* name)
{
    // Stops before the closing entry, so "WHEEL" gives 20 but "NULL" is reported as unknown; a
    // null name skips the loop, since strcmp needs a real string.
    for (int32_t i = 0; name != nullptr && i < EventCount; ++i)
        if (std::strcmp(s_EventNames[i], name) == 0)
            return i;
    // An empty string stands in for a null name, which %s must not receive.
    qkREPORT(qkERR_FAILED, "%s Is An Unknown EventName In genEventEvt::DecodeEventName", name != nullptr ? name : "");
    return EventCount;
}

int32_t genEventEvt::DecodeModifName(const char* name)
{
    // Unlike the events, the closing entry is searched too: "NULL" gives 3 without a report.
    for (int32_t i = 0; name != nullptr && i <= ModifierNone; ++i)
        if (std::strcmp(s_ModifierNames[i], name) == 0)
            return i;
    qkREPORT(qkERR_FAILED, "%s Is An Unknown EventName In genEventEvt::DecodeModifName", name != nullptr ? name : "");
    return ModifierNone;
}

const char* genEventEvt::GetEventName(int32_t event)
{
    // The 28 of a failed decode gives null here, not "NULL".
    return event >= 0 && event < EventCount ? s_EventNames[event] : nullptr;
}
