// simArrivalIndex: the best-house search of many arrivals between two steps, over per-culture lists kept sorted.
#include "simArrivalIndex.h"

#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <algorithm>
#include <cstddef>

namespace {

bool Before(float attraction, uint32_t position, float otherAttraction, uint32_t otherPosition)
{
    return attraction > otherAttraction || (attraction == otherAttraction && position < otherPosition);
}

// A house whose places are all taken: a citizen without a home finds no room there, whatever its culture. A
// house that tells no capacity is left to the room check.
bool IsFull(entBase* house)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house);
    const int32_t capacity = hooks.m_GetHouseCapacity(house, 6);
    return residents != nullptr && capacity > 0 && int64_t(residents->size()) >= int64_t(capacity);
}

} // namespace

simArrivalIndex::simArrivalIndex(const qkVector<entBase*>& houses) : m_Houses(houses)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (int32_t c = 0; c < 6; ++c)
    {
        std::vector<Entry>& list = m_Lists[c];
        list.reserve(houses.size());
        for (uint32_t i = 0; i < uint32_t(houses.size()); ++i)
        {
            const float attraction = hooks.m_GetHomeAttractiveness(houses[i], c);
            // A house whose attraction is not a number never beats the best.
            if (attraction == attraction)
                list.push_back(Entry{attraction, i, houses[i]});
        }
        std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
            return Before(a.m_Attraction, a.m_Position, b.m_Attraction, b.m_Position);
        });
    }
}

void simArrivalIndex::Place(int32_t culture, entBase* house, uint32_t position)
{
    std::vector<Entry>& list = m_Lists[culture];
    list.erase(std::remove_if(list.begin(), list.end(), [house](const Entry& e) { return e.m_House == house; }),
               list.end());
    const float attraction = simGetCitizenHooks().m_GetHomeAttractiveness(house, culture);
    if (attraction != attraction)
        return;
    const auto at = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
        return Before(attraction, position, e.m_Attraction, e.m_Position);
    });
    list.insert(at, Entry{attraction, position, house});
}

// A house that took a newcomer is tested again, at the place its attraction now gives it.
void simArrivalIndex::Changed(entBase* house)
{
    const auto found = std::find(m_Houses.begin(), m_Houses.end(), house);
    if (found == m_Houses.end())
        return;
    const uint32_t position = uint32_t(found - m_Houses.begin());
    for (int32_t c = 0; c < 6; ++c)
    {
        Place(c, house, position);
    }
}

entBase* simArrivalIndex::Scan(const qkVector<entBase*>& houses, simCitoyen* citizen, int32_t owner, float& best)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const int32_t culture = citizen->GetCulture();
    entBase* result = nullptr;
    for (entBase* house : houses)
    {
        if (!hooks.m_HouseHasRoomFor(house, culture) || (citizen->GetHome() == nullptr && IsFull(house)))
            continue;
        if (owner != -1 && hooks.m_GetOwnerPlayer(house) != owner)
            continue;
        if (!hooks.m_IsAGoodCandidate(house, citizen, citizen->GetSatisfaction()))
            continue;
        const float attraction = hooks.m_GetHomeAttractiveness(house, culture);
        if (attraction > best)
        {
            best = attraction;
            result = house;
        }
    }
    return result;
}

entBase* simArrivalIndex::Find(simCitoyen* citizen, float& best, size_t citizens)
{
    if (m_Last != nullptr && citizens > m_CitizensAtLast)
        Changed(m_Last);
    const int32_t culture = citizen->GetCulture();
    entBase* result = nullptr;
    if (culture >= 0 && culture < 6 && citizen->GetHome() != nullptr)
    {
        // A citizen with a home is answered by its satisfaction there: no list holds that.
        result = Scan(m_Houses, citizen, -1, best);
        m_LastCulture = culture;
    }
    else if (culture >= 0 && culture < 6)
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        std::vector<Entry>& list = m_Lists[culture];
        for (size_t i = 0; i < list.size();)
        {
            const Entry entry = list[i];
            // By decreasing attraction: none after this one beats the best either.
            if (!(entry.m_Attraction > best))
                break;
            // A house without room, or refusing a newcomer, answers so until it changes.
            if (!hooks.m_HouseHasRoomFor(entry.m_House, culture) || IsFull(entry.m_House) ||
                !hooks.m_IsAGoodCandidate(entry.m_House, citizen, citizen->GetSatisfaction()))
            {
                list.erase(list.begin() + std::ptrdiff_t(i));
                continue;
            }
            best = entry.m_Attraction;
            result = entry.m_House;
            break;
        }
        m_LastCulture = culture;
    }
    m_Last = result;
    m_CitizensAtLast = citizens;
    return result;
}

void simArrivalIndex::Settle()
{
    if (m_LastCulture < 0)
        return;
    // The last house found passed its test, and a newcomer's arrival tested it again before coming in.
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (entBase* house : m_Houses)
        if (house != m_Last)
            hooks.m_HouseHasRoomFor(house, m_LastCulture);
}
