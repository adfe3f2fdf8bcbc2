// simCultureFormulaScript: the script functions through which the culture formulas of the data reach the native set.
#include "simCultureFormulaScript.h"

#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscTypes.h"
#include "simCultureFormulas.h"

#include <cstdint>

namespace {

// A culture argument outside 0 to 5 gives 0, as the formulas give for no culture.
bool IsCultureArgument(int32_t culture)
{
    // Guards the index into the formula array below as well as the calls that take a culture: -1
    // and 6 both fail.
    return culture >= 0 && culture < 6;
}

// The argument lies at P[-2] and the result goes to P[-1]; the natives without argument use P[-1]
// alone.
void AttractivenessNative(qscStackEntry* P)
{
    const int32_t culture = *static_cast<int32_t*>(P[-2]);
    // The position is the culture number, so the order must stay as it is. The conditional below
    // evaluates just the chosen side, so an invalid culture never indexes the array.
    float (*const formulas[6])() = {ComputeCulture_Suits,   ComputeCulture_Preppy, ComputeCulture_AllAm,
                                    ComputeCulture_LowLife, ComputeCulture_Fringe, ComputeCulture_Bobos};
    *static_cast<float*>(P[-1]) = IsCultureArgument(culture) ? formulas[culture]() : 0.0f;
}

void SnifferNative(qscStackEntry* P)
{
    const int32_t culture = *static_cast<int32_t*>(P[-2]);
    *static_cast<float*>(P[-1]) = IsCultureArgument(culture) ? Link_Interface_Get_Sniffer_Info(culture) : 0.0f;
}

// Takes no culture: the formula asks for that of the current citizen, which must be set before the
// script runs.
void SatisfactionNative(qscStackEntry* P)
{
    *static_cast<float*>(P[-1]) = ComputeCitoyenSatisfaction();
}

void CultureRateNative(qscStackEntry* P)
{
    const int32_t culture = *static_cast<int32_t*>(P[-2]);
    *static_cast<float*>(P[-1]) = IsCultureArgument(culture) ? ComputeRateImmigrationByCulture(culture) : 0.0f;
}

void WorkerRateNative(qscStackEntry* P)
{
    *static_cast<float*>(P[-1]) = ComputeRateImmigrationIncoloreWorker();
}

void HouseholdRateNative(qscStackEntry* P)
{
    *static_cast<float*>(P[-1]) = ComputeRateImmigrationIncoloreHouse();
}

// The flag must agree with the native: a native that reads P[-2] needs the s32 argument declared.
// A negative index means that no function was declared, and no native is attached then.
void Declare(qscFunctionCtrl& functions, const char* name, bool cultureArgument, void (*native)(qscStackEntry*))
{
    qkVString arguments;
    if (cultureArgument)
        arguments.emplace_back("s32");
    const int32_t index = functions.DeclareFunction(name, "f32", arguments, 0, -1);
    if (index >= 0)
        functions.SetNativeFunction(index, native);
}

} // namespace

// The flag is true for the three natives that read a culture from P[-2], false for the others.
void simRegisterCultureFormulaScriptFunctions(qscFunctionCtrl& functions)
{
    Declare(functions, "GetCultureAttractiveness", true, AttractivenessNative);
    Declare(functions, "GetCitizenSatisfaction", false, SatisfactionNative);
    Declare(functions, "GetCultureImmigrationRate", true, CultureRateNative);
    Declare(functions, "GetWorkerImmigrationRate", false, WorkerRateNative);
    Declare(functions, "GetHouseholdImmigrationRate", false, HouseholdRateNative);
    Declare(functions, "GetCultureSnifferInfo", true, SnifferNative);
}
