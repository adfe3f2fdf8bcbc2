// simCultureFormulaScript: the script functions through which the culture formulas of the data reach the native set.
#pragma once

class qscFunctionCtrl;

// Declares "GetCultureAttractiveness" (s32 culture), "GetCitizenSatisfaction" (), "GetCultureImmigrationRate"
// (s32 culture), "GetWorkerImmigrationRate" (), "GetHouseholdImmigrationRate" () and "GetCultureSnifferInfo"
// (s32 culture, the construction panel's sniffer), each returning the f32 that the native formula of that meaning
// gives, so that a formula script and the native set compute alike.
void simRegisterCultureFormulaScriptFunctions(qscFunctionCtrl& functions);
