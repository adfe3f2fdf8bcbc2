// gmoPopulationStatistics: the population detail's figures per culture and for the town, handed to scoring.
#include "gmoPopulationStatistics.h"

#include "entManager.h"
#include "entStanding.h"
#include "simBuildingColor.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"

#include <algorithm>

namespace {

// Turns plain counts into the figures of the population detail, in six culture columns and a
// seventh for the town. Gather reads homes, workplaces and citizens from the live simulation into
// a gmoPopulationInputs of bare values; Compute works on that alone, so it can run on inputs made
// by hand. Whole percentages come from this helper: the quotient is truncated, and a part or whole
// at or below 0 gives 0.
uint32_t PopulationPercent(int64_t part, int64_t whole)
{
    if (whole <= 0 || part <= 0)
        return 0;
    return uint32_t(part * 100 / whole);
}

} // namespace

// Negative counts are taken as 0 in the total and in the shares. For 1, 1, 998, 0, 0, 0 the
// truncated shares are 0, 0, 99, the first two are raised to 1, and the sum of 101 takes one point
// off the largest, leaving 1, 1, 98.
void gmoPopulationStatistics::ComputeShares(const int32_t (&citizens)[6], uint32_t (&shares)[COLUMNS])
{
    int64_t total = 0;
    for (int32_t count : citizens)
        total += count > 0 ? count : 0;
    for (uint32_t& share : shares)
        share = 0;
    if (total <= 0)
        return;
    uint32_t sum = 0;
    int32_t largest = 0;
    for (int32_t c = 0; c < 6; ++c)
    {
        const int64_t count = citizens[c] > 0 ? citizens[c] : 0;
        shares[c] = uint32_t(count * 100 / total);
        // Strictly between 0 and 1 %: shown as 1 % for Suits, Preppy and Bobos.
        if (shares[c] == 0 && count > 0 && (c == 0 || c == 1 || c == 5))
            shares[c] = 1;
        sum += shares[c];
        // The strict comparison keeps the first of equal shares: three equal cultures get 33 each,
        // and the missing point makes the first 34.
        if (shares[c] > shares[largest])
            largest = c;
    }
    // The points missing to 100 go to the largest share; the few points the raised small shares add beyond 100
    // are taken from it, so that the six always make 100.
    if (sum < 100 && shares[largest] > 0)
        shares[largest] += 100 - sum;
    else if (sum > 100)
        shares[largest] -= std::min(shares[largest], sum - 100);
    shares[6] = 100;
}

// The sums are kept in 64 bits and divided once at the end, so the town column is computed from
// the summed counts and is not an average of the culture percentages.
void gmoPopulationStatistics::Compute(const gmoPopulationInputs& in)
{
    *this = gmoPopulationStatistics();
    int64_t homes[COLUMNS] = {}, servicesOk[COLUMNS] = {}, attractive[COLUMNS] = {}, coveted[COLUMNS] = {};
    int64_t occupants[COLUMNS] = {}, capacity[COLUMNS] = {}, offered[COLUMNS] = {}, vacant[COLUMNS] = {};
    int64_t citizens[COLUMNS] = {}, employed[COLUMNS] = {};
    for (const gmoPopulationHome& home : in.m_Homes)
    {
        const int32_t c = home.m_Culture;
        if (c < 0 || c >= 6)
            continue;
        // Each home is added twice, to its own culture's column and to the town's column 6.
        for (int32_t column : {c, 6})
        {
            // A home that attracts its own culture most counts as attractive, one that attracts
            // another as coveted, both under the culture of the home. With -1 it counts in
            // neither, so the two need not add up to 100 %.
            if (home.m_MostAttracted >= 0)
                (home.m_MostAttracted == c ? attractive : coveted)[column] += 1;
            // Adding 100 or 0 per home makes the average a percentage: two good homes of three
            // give 66.67, kept as a float.
            servicesOk[column] += home.m_ServicesOk ? 100 : 0;
            homes[column] += 1;
            occupants[column] += home.m_Occupants;
            capacity[column] += home.m_Capacity;
        }
    }
    for (int32_t c = 0; c < 6; ++c)
        for (int32_t column : {c, 6})
        {
            citizens[column] += in.m_Citizens[c] > 0 ? in.m_Citizens[c] : 0;
            employed[column] += in.m_Employed[c] > 0 ? in.m_Employed[c] : 0;
        }
    for (const gmoPopulationWorkplace& workplace : in.m_Workplaces)
        for (int32_t c = 0; c < 6; ++c)
            for (int32_t column : {c, 6})
            {
                offered[column] += workplace.m_Offered[c];
                // More jobs filled than offered lower the sum; a total at or below 0 becomes 0 in
                // PopulationPercent.
                vacant[column] += workplace.m_Offered[c] - workplace.m_Filled[c];
            }
    for (int32_t column = 0; column < COLUMNS; ++column)
    {
        m_ServicesOk[column] = homes[column] > 0 ? float(servicesOk[column]) / float(homes[column]) : 0.0f;
        m_Attractive[column] = PopulationPercent(attractive[column], homes[column]);
        m_Coveted[column] = PopulationPercent(coveted[column], homes[column]);
        // The occupied percentage is truncated, so the free one rounds up: 7 occupants in 9 places
        // are 77 %, leaving 23 % free. The cap at 100 keeps an overfull column from wrapping below
        // 0, and a column without places shows 0, not 100.
        m_FreeHousing[column] =
            capacity[column] > 0
                ? 100u - std::min<uint32_t>(100u, PopulationPercent(occupants[column], capacity[column]))
                : 0u;
        m_Employed[column] = std::min<uint32_t>(100u, PopulationPercent(employed[column], citizens[column]));
        m_VacantJobs[column] = PopulationPercent(vacant[column], offered[column]);
        m_Citizens[column] = uint32_t(citizens[column]);
    }
    ComputeShares(in.m_Citizens, m_Share);
}

// Each source may be absent: without the entity manager the homes and workplaces stay empty while
// the citizens are still counted, and the reverse.
gmoPopulationInputs gmoPopulationStatistics::Gather()
{
    gmoPopulationInputs in;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const float threshold = 100.0f * simBuildingColor::Settings().m_AlarmThresholdBesoin;
    if (const entManager* entities = entManager::Get())
    {
        for (entBase* entity : entities->GetList(entLIST_HOUSING))
        {
            const entStanding* house = dynamic_cast<const entStanding*>(entity);
            if (house == nullptr || house->GetCulture() < 0 || house->GetCulture() >= 6)
                continue;
            gmoPopulationHome home;
            home.m_Culture = house->GetCulture();
            // The culture with the largest attraction, the first of equals; none when no culture is drawn.
            float best = 0.0f;
            for (int32_t c = 0; c < 6; ++c)
            {
                const float attraction = hooks.m_GetHomeAttractiveness(entity, c);
                if (attraction > best)
                {
                    best = attraction;
                    home.m_MostAttracted = c;
                }
            }
            home.m_ServicesOk = house->GetCultureSatisfaction(home.m_Culture) > threshold;
            home.m_Occupants = int32_t(house->GetOccupants().size());
            home.m_Capacity = int32_t(house->GetCapacity());
            in.m_Homes.push_back(home);
        }
        for (entBase* entity : entities->GetList(entLIST_WORKPLACES))
        {
            const simJobComponent* job = entity != nullptr ? hooks.m_GetJobComponent(entity) : nullptr;
            if (job == nullptr)
                continue;
            gmoPopulationWorkplace workplace;
            for (int32_t c = 0; c < 6; ++c)
            {
                workplace.m_Offered[c] = job->GetJobsOfCulture(c);
                workplace.m_Filled[c] = job->GetWorkersOfCultureCount(c);
            }
            in.m_Workplaces.push_back(workplace);
        }
    }
    if (const simCitoyenManager* citizens = simCitoyenManager::Get())
        for (const simCitoyen* citizen : citizens->GetCitizenList())
        {
            // A null citizen gets culture -1, so one range test drops it together with unknown
            // cultures before the arrays are indexed.
            const int32_t c = citizen != nullptr ? citizen->GetCulture() : -1;
            if (c < 0 || c >= 6)
                continue;
            ++in.m_Citizens[c];
            in.m_Employed[c] += citizen->HasJob() ? 1 : 0;
        }
    return in;
}
