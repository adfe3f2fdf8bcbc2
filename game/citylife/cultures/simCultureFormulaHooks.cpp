// simCultureFormulaHooks: the program's one table of what the native culture formulas read.
#include "simCultureFormulaHooks.h"

simCultureFormulaHooks& simGetCultureFormulaHooks()
{
    static simCultureFormulaHooks s_Hooks;
    return s_Hooks;
}
