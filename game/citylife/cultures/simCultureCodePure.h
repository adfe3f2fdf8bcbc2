// simCultureCodePure: the program's formula routines by the names that scripts and data files give them.
#pragma once

#include "genFuncScript.h"

#include <cstddef>

// The code-pure name table: every named entry point of the native formula set, under its own name and under
// the names the culture data binds (a culture's attractiveness "Culture<Name>", its citizens' satisfaction
// "Satisfaction<Name>"). Routines without argument ignore the one they are given.
const genCodePureFormula* simGetCodePureFormulas(size_t& count);
// Hands the table to the formula binding (done before the culture data binds its formulas).
void simInstallCodePureFormulas();
