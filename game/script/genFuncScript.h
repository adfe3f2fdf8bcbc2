// genFuncScript: finds the script functions that the data files name, for the formulas of the simulation.
#pragma once

#include "genScriptFunction.h"

#include <cstdint>

// The binding of the formula names of the data files: a function is found by its name and its number of
// arguments (none, or one s32) among the compiled scripts, and must return an f32.
class genFuncScript
{
public:
    // The bound function; an unbound one (IsBound false) when the name is empty or names no such function,
    // which is reported ("Function script %s not found in file") unless the name is empty.
    static genScriptFunction FindFunction(const char* name, int32_t argumentCount);
};
