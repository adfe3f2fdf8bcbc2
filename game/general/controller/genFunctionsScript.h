// genFunctionsScript: the registration of the game functions that scripts call, in their fixed order.
#pragma once

#include "qscTypes.h"

#include <cstddef>
#include <cstdint>

class qscFunctionCtrl;

// One game function: its name, its result type, its argument types in order (separated by spaces) and its
// native (null: taken from the city's and the module's own registrations when they bind one).
struct genGameFunctionRow
{
    const char* m_Name;
    const char* m_Return;
    const char* m_Arguments;
    qscNativeFunction m_Native;
};

// The 262 game functions in their order of declaration.
const genGameFunctionRow* genGetGameFunctionRows(size_t& count);
// The game functions declared with no native yet, their families not built; the list may only shrink.
const char* const* genGetExpectedUnboundFunctions(size_t& count);

// Declares every game function in the order of the rows, each with flag 0 and line -1, and binds the natives:
// a row's own, else the one the city's registrations (the variation, the calendar, the objectives, the events,
// the formulas) bind to that name and argument list. Then the further functions those registrations declare
// that are not game functions are declared and bound after them. Gives the number of rows left unbound. A
// second run finds every entry declared ("Fonction %s deja declaree") and binds the same natives again.
int32_t RegisterGameScriptFunctions(qscFunctionCtrl& functions);
