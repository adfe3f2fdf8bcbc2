// simCultureCodePure: the program's formula routines by the names that scripts and data files give them.
#include "simCultureCodePure.h"

#include "simCultureFormulas.h"

#include <cstdint>
#include <iterator>

namespace {

// Gives a routine without argument the float(int32_t) shape of a table entry. The routine is a
// template argument, so every instantiation is a plain function whose address can stand in the
// table below, and the argument handed in is dropped.
template <float (*Formula)()> float CodePureNoArgument(int32_t)
{
    return Formula();
}

// One routine may stand under several names. "ComputeCulture_Suits" and "CultureSuits" both run
// the attractiveness of culture 0, so a change to that routine shows under both. The six
// "Satisfaction<Name>" entries share one routine, because it takes the culture from the current
// citizen and not from the name it was called by. An entry whose routine reads a culture must
// stand here without the adapter, or its argument would be lost.
const genCodePureFormula s_Formulas[] = {
    {"InitCultures", CodePureNoArgument<InitCultures>},
    {"ComputeRateImmigrationByCulture", ComputeRateImmigrationByCulture},
    {"ComputeRateImmigrationIncoloreWorker", CodePureNoArgument<ComputeRateImmigrationIncoloreWorker>},
    {"ComputeRateImmigrationIncoloreHouse", CodePureNoArgument<ComputeRateImmigrationIncoloreHouse>},
    {"ComputeActivitySatisfaction", CodePureNoArgument<ComputeActivitySatisfaction>},
    {"LinkInterface_ResidenceProcurement", LinkInterface_ResidenceProcurement},
    {"LinkInterface_ResidenceEducation", LinkInterface_ResidenceEducation},
    {"LinkInterface_ResidenceEnvironment", LinkInterface_ResidenceEnvironment},
    {"LinkInterface_ResidenceHealth", LinkInterface_ResidenceHealth},
    {"LinkInterface_ResidenceSafety", LinkInterface_ResidenceSafety},
    {"LinkInterface_Work", LinkInterface_Work},
    {"LinkInterface_Leisure", LinkInterface_Leisure},
    {"LinkInterface_MoyenRelation", LinkInterface_MoyenRelation},
    {"LinkInterface_MoyenWorkLeisure", LinkInterface_MoyenWorkLeisure},
    {"LinkInterface_AttractiviteCulture", LinkInterface_AttractiviteCulture},
    {"ComputeCulture_Suits", CodePureNoArgument<ComputeCulture_Suits>},
    {"ComputeCulture_Preppy", CodePureNoArgument<ComputeCulture_Preppy>},
    {"ComputeCulture_AllAm", CodePureNoArgument<ComputeCulture_AllAm>},
    {"ComputeCulture_LowLife", CodePureNoArgument<ComputeCulture_LowLife>},
    {"ComputeCulture_Fringe", CodePureNoArgument<ComputeCulture_Fringe>},
    {"ComputeCulture_Bobos", CodePureNoArgument<ComputeCulture_Bobos>},
    {"ComputeCitoyenSatisfaction", CodePureNoArgument<ComputeCitoyenSatisfaction>},
    {"Link_Interface_Get_Sniffer_Info", Link_Interface_Get_Sniffer_Info},
    {"GetPreferedCultureForNewBuilding", CodePureNoArgument<GetPreferedCultureForNewBuilding>},
    {"GetPreferedCultureForNewBuilding_RandomBetweenMax",
     CodePureNoArgument<GetPreferedCultureForNewBuilding_RandomBetweenMax>},
    // The names the culture data binds.
    {"CultureSuits", CodePureNoArgument<ComputeCulture_Suits>},
    {"CulturePreppy", CodePureNoArgument<ComputeCulture_Preppy>},
    {"CultureAllAm", CodePureNoArgument<ComputeCulture_AllAm>},
    {"CultureLowLife", CodePureNoArgument<ComputeCulture_LowLife>},
    {"CultureFringe", CodePureNoArgument<ComputeCulture_Fringe>},
    {"CultureBobos", CodePureNoArgument<ComputeCulture_Bobos>},
    {"SatisfactionSuits", CodePureNoArgument<ComputeCitoyenSatisfaction>},
    {"SatisfactionPreppy", CodePureNoArgument<ComputeCitoyenSatisfaction>},
    {"SatisfactionAllAm", CodePureNoArgument<ComputeCitoyenSatisfaction>},
    {"SatisfactionLowLife", CodePureNoArgument<ComputeCitoyenSatisfaction>},
    {"SatisfactionFringe", CodePureNoArgument<ComputeCitoyenSatisfaction>},
    {"SatisfactionBobos", CodePureNoArgument<ComputeCitoyenSatisfaction>},
};

} // namespace

// The count is taken from the array itself, so a new row needs no other change. The pointer refers
// to static storage: the caller must not free it, and it stays valid for the whole run.
const genCodePureFormula* simGetCodePureFormulas(size_t& count)
{
    count = std::size(s_Formulas);
    return s_Formulas;
}

// The binding gets the address of the static table, not of a local copy, so it may keep the
// pointer after this call returns.
void simInstallCodePureFormulas()
{
    size_t count = 0;
    const genCodePureFormula* table = simGetCodePureFormulas(count);
    genFuncScript::SetCodePureTable(table, count);
}
