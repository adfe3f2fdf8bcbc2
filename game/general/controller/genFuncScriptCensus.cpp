// genFuncScriptCensus: the formula scripts' counts of the city's citizens by player, culture and employment.
#include "genFuncScriptCensus.h"

#include "entBase.h"
#include "genFuncScriptArgs.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"

namespace {

// These natives answer scripts' questions about the citizens with a count or a percentage written
// to P[-1]. Counts by player walk the citizen list here, while the other counts come from the
// citizen module's own functions. The worker percentages are 100 less the unemployed ones, so both
// kinds rest on the two helpers below, which give 0 without a citizen manager.
float UnemployedPercentOfCulture(int32_t culture)
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return citizens != nullptr ? citizens->GetJoblessPercentOfCulture(culture) : 0.0f;
}

float UnemployedPercent()
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    // An empty list must leave here, as its size is the divisor below.
    if (citizens == nullptr || citizens->GetCitizenList().empty())
        return 0.0f;
    // The product is taken in floats, so fractions survive: 3 jobless of 8 citizens give 37.5.
    return float(simCountJobless()) * 100.0f / float(citizens->GetCitizenList().size());
}

} // namespace

// The player is that of the citizen's home, so a citizen without a home counts for nobody. A
// negative culture matches every culture.
int32_t genCountCitizensOfPlayer(int32_t player, int32_t culture)
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    if (citizens == nullptr)
        return 0;
    int32_t count = 0;
    for (const simCitoyen* citizen : citizens->GetCitizenList())
    {
        const entBase* home = citizen->GetHome();
        if (home != nullptr && home->GetPlayerID() == player && (culture < 0 || citizen->GetCulture() == culture))
            ++count;
    }
    return count;
}

void genComputeCitoyensCountByPlayerNative(qscStackEntry* P)
{
    genSetResultS32(P, genCountCitizensOfPlayer(genArgInt(P, -2)));
}

void genComputeCitoyensCountByPlayerCultureNative(qscStackEntry* P)
{
    const int32_t culture = genArgInt(P, -3);
    // Only cultures 0 to 5 are counted. The check also keeps a script's -1 from reaching the
    // count, where it would mean all cultures instead of none.
    genSetResultS32(P, culture >= 0 && culture < 6 ? genCountCitizensOfPlayer(genArgInt(P, -2), culture) : 0);
}

void genComputeTotalCitoyensByCultureNative(qscStackEntry* P)
{
    genSetResultS32(P, simCountCitizensOfCulture(genArgInt(P, -2)));
}

void genComputeTotalWorkersByCultureNative(qscStackEntry* P)
{
    genSetResultS32(P, simCountEmployedOfCulture(genArgInt(P, -2)));
}

void genComputeTotalHobbiesByCultureNative(qscStackEntry* P)
{
    genSetResultS32(P, simCountEntertainedOfCulture(genArgInt(P, -2)));
}

void genComputeTotalUnworkersByCultureNative(qscStackEntry* P)
{
    genSetResultS32(P, simCountJoblessOfCulture(genArgInt(P, -2)));
}

void genComputeTotalUnworkersGlobalNative(qscStackEntry* P)
{
    genSetResultS32(P, simCountJobless());
}

void genComputeTotalWorkersGlobalNative(qscStackEntry* P)
{
    genSetResultS32(P, genCountCitizensOfPlayer(0) - simCountJobless());
}

void genComputeTotalUnWorkersPercentByCultureNative(qscStackEntry* P)
{
    genSetResultF32(P, UnemployedPercentOfCulture(genArgInt(P, -2)));
}

void genComputeTotalWorkersPercentByCultureNative(qscStackEntry* P)
{
    genSetResultF32(P, 100.0f - UnemployedPercentOfCulture(genArgInt(P, -2)));
}

void genComputeTotalUnWorkersPercentNative(qscStackEntry* P)
{
    genSetResultF32(P, UnemployedPercent());
}

void genComputeTotalWorkersPercentNative(qscStackEntry* P)
{
    // With no citizens the unemployed share is 0, so this gives 100.
    genSetResultF32(P, 100.0f - UnemployedPercent());
}
