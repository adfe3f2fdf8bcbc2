// simCultureManager: what draws each culture to the town: its job balance, the cultures attracted by the jobs
// and by the free homes, and the favoured and neglected culture.
#include "simCultureManager.h"

#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"
#include "simCultureFormulas.h"

// The result is a reference to the member array, so the next call overwrites the figures a caller
// still holds. Without a workplace list or a citizen manager, that side of the balance counts as
// zero.
const int32_t (&simCultureManager::ComputeJobBalance())[simCULTURE_COUNT]
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (int32_t& balance : m_JobBalance)
        balance = 0;
    if (const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces())
        for (entBase* workplace : *workplaces)
            if (const simJobComponent* job = workplace != nullptr ? hooks.m_GetJobComponent(workplace) : nullptr)
                for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
                    m_JobBalance[c] += job->GetJobsOfCulture(c);
    // A working citizen takes one off the balance of its own culture, whatever the culture of the
    // job it holds. A balance can therefore go negative: 5 jobs offered and 7 citizens at work
    // leave -2.
    if (const simCitoyenManager* citizens = simCitoyenManager::Get())
        for (const simCitoyen* citizen : citizens->GetCitizenList())
            if (citizen != nullptr && citizen->HasJob() && citizen->GetCulture() >= 0 &&
                citizen->GetCulture() < simCULTURE_COUNT)
                --m_JobBalance[citizen->GetCulture()];
    // The strict comparison gives a tie to the lower index: balances of 3, 8, 8, -2, 0, 1 choose
    // culture 1. The test for a negative m_JobAttracted has to come first, because it keeps -1
    // from being used as an index.
    m_JobAttracted = -1;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        if (m_JobBalance[c] > 0 && (m_JobAttracted < 0 || m_JobBalance[c] > m_JobBalance[m_JobAttracted]))
            m_JobAttracted = c;
    return m_JobBalance;
}

int32_t simCultureManager::GetHousingAttractedCulture()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    // Starting from zero drops negative attractions, so a culture that no open home draws stays at
    // 0 and cannot be chosen below.
    float best[simCULTURE_COUNT] = {};
    if (const qkVector<entBase*>* houses = hooks.m_GetHousings())
        for (entBase* house : *houses)
        {
            if (house == nullptr)
                continue;
            const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house);
            const int32_t occupants = residents != nullptr ? int32_t(residents->size()) : 0;
            // A house without a resident list counts as empty, but with a capacity of 0 it is
            // still skipped.
            if (occupants >= hooks.m_GetHouseCapacity(house, simCULTURE_COUNT))
                continue;
            for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            {
                const float attraction = hooks.m_GetHomeAttractiveness(house, c);
                if (attraction > best[c])
                    best[c] = attraction;
            }
        }
    m_HousingAttracted = -1;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        if (best[c] > 0.0f && (m_HousingAttracted < 0 || best[c] > best[m_HousingAttracted]))
            m_HousingAttracted = c;
    return m_HousingAttracted;
}

int32_t simCultureManager::WeightedShareCulture(bool largest) const
{
    int32_t counts[simCULTURE_COUNT] = {};
    int32_t total = 0;
    if (const simCitoyenManager* citizens = simCitoyenManager::Get())
        for (const simCitoyen* citizen : citizens->GetCitizenList())
            if (citizen != nullptr && citizen->GetCulture() >= 0 && citizen->GetCulture() < simCULTURE_COUNT)
            {
                ++counts[citizen->GetCulture()];
                ++total;
            }
    // Leaving here also keeps the share below from dividing by zero.
    if (total == 0)
        return -1;
    int32_t chosen = -1;
    float chosenValue = 0.0f;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // The weight can overturn the head count: 30 of 100 citizens at weight 2 give 0.6 and beat
        // 50 citizens at weight 1, which give 0.5.
        const float value = float(counts[c]) / float(total) * simGetBuildingWeight(c);
        // Culture 0 is taken whatever its value, so the initial chosenValue is never compared. A
        // culture without citizens takes part with a value of 0 and can thus be the smallest; ties
        // stay with the lower index.
        if (chosen < 0 || (largest ? value > chosenValue : value < chosenValue))
        {
            chosen = c;
            chosenValue = value;
        }
    }
    return chosen;
}

int32_t simCultureManager::GetFavouredCulture() const
{
    return WeightedShareCulture(true);
}

int32_t simCultureManager::GetNeglectedCulture() const
{
    return WeightedShareCulture(false);
}
