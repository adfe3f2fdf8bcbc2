// simScenarioCondition: one condition of a scenario group: money, population or jobless citizens against a threshold.
#include "simScenarioCondition.h"

#include "qkVector.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simPlayer.h"
#include "simRuleHooks.h"

#include <strings.h>

// Turns an amount measured for a player into a pending, achieved or failed answer. Check counts
// its calls against the deadline, then takes the amount from Measure and lets Compare test it
// against the threshold with the operator code that ParseOperator made from text. ParseOperator
// and Compare share these codes, so a change in one needs the same change in the other.
int32_t simScenarioCondition::ParseOperator(const char* text)
{
    if (text == nullptr)
        return -1;
    if (strcasecmp(text, ">") == 0)
        return 0;
    if (strcasecmp(text, ">=") == 0)
        return 1;
    if (strcasecmp(text, "==") == 0)
        return 2;
    if (strcasecmp(text, "<") == 0)
        return 4;
    if (strcasecmp(text, "<=") == 0)
        return 3;
    return -1;
}

bool simScenarioCondition::Compare(double measure, int32_t op, double threshold)
{
    switch (op)
    {
    case 0:
        return measure > threshold;
    case 1:
        return measure >= threshold;
    case 2:
        return measure == threshold;
    case 3:
        return measure <= threshold;
    case 4:
        return measure < threshold;
    // An unknown operator ends here: without a deadline the condition stays pending, with one it
    // fails at the deadline.
    default:
        return false;
    }
}

double simScenarioCondition::Measure(const simPlayer& player) const
{
    const int32_t culture = int32_t(m_Culture);
    switch (m_Kind)
    {
    case KIND_MONEY:
        return double(player.GetMoney());
    case KIND_POPULATION: {
        // The occupants of the player's houses in use; with a culture, the occupants of that culture.
        simCitizenHooks& citizens = simGetCitizenHooks();
        simRuleHooks& rules = simGetRuleHooks();
        int64_t count = 0;
        for (const entBase* house : player.GetHouses())
        {
            if (!rules.m_IsHouseInUse(house))
                continue;
            if (const qkVector<simCitoyen*>* residents = citizens.m_GetResidents(house))
                for (const simCitoyen* resident : *residents)
                    if (culture < 0 || resident->GetCulture() == culture)
                        ++count;
        }
        return double(count);
    }
    case KIND_JOBLESS: {
        // The share of jobless citizens in percent of all citizens, 0 without citizens.
        const simCitoyenManager* manager = simCitoyenManager::Get();
        if (manager == nullptr || manager->GetCitizenList().empty())
            return 0.0;
        if (culture >= 0)
            return double(manager->GetJoblessPercentOfCulture(culture));
        // The test for an empty list above keeps the divisor from being zero; 3 jobless of 12
        // citizens give 25.0.
        return double(manager->GetJoblessCount()) * 100.0 / double(manager->GetCitizenList().size());
    }
    default:
        return 0.0;
    }
}

int32_t simScenarioCondition::Check(const simPlayer* player)
{
    if (player == nullptr)
        return RESULT_PENDING;
    // With a deadline of 3 the first two checks answer pending without measuring, and the third
    // compares. A deadline of 0 compares at the first check; -1 does so at every check and cannot
    // fail.
    if (m_Deadline != -1)
    {
        // Stops at the largest value, since one more would overflow the signed counter.
        if (m_Counter < INT32_MAX)
            ++m_Counter;
        if (m_Counter < m_Deadline)
            return RESULT_PENDING;
    }
    const double measure = Measure(*player);
    const bool met = Compare(measure, m_Operator, double(m_Threshold));
    if (m_Deadline != -1 && m_Counter >= m_Deadline && !met)
        return RESULT_FAILED;
    return met ? RESULT_ACHIEVED : RESULT_PENDING;
}
