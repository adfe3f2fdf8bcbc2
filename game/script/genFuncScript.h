// genFuncScript: finds the script functions that the data files name, for the formulas of the simulation.
#pragma once

#include "genScriptFunction.h"

#include <cstddef>
#include <cstdint>

// One routine of the program's own formula set that a handle may call in place of the script of that name.
struct genCodePureFormula
{
    const char* m_Name;
    genScriptFunction::Native m_Native;
};

// The binding of the formula names of the data files: a function is found by its name and its kind (0 no
// argument, 1 one s32, 2 two s32) among the compiled scripts, and must return an f32; the program's routine of
// the same name is looked up in the code-pure table whatever the mode, so a formula missing on either side is
// reported when it is bound.
class genFuncScript
{
public:
    // The bound function. A side that has nothing of that name is reported ("Function script %s not found in
    // file", "Function code pure %s not found in module"), once a text; nothing is reported for an empty name.
    static genScriptFunction FindFunction(const char* name, int32_t kind);

    // The program's formula routines by name (compared without regard to case); the table is the caller's and
    // lives as long as the program. Null forgets it.
    static void SetCodePureTable(const genCodePureFormula* table, size_t count);
    static genScriptFunction::Native FindCodePure(const char* name);

    // The reports already made, forgotten (a new world reports its missing formulas again).
    static void ForgetReports();
};

// The index of the script function of that name declared without arguments, -1 when there is none.
int32_t FindScriptFunction(const char* name);
// Runs the function of that name without arguments; nothing for an empty name or one no function carries.
// True when a function ran.
bool ExecScriptFunctionByName(const char* name);
