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

bool simArrivalIndex::Order::operator()(const Entry& a, const Entry& b) const
{
    return Before(a.m_Attraction, a.m_Position, b.m_Attraction, b.m_Position);
}

simArrivalIndex::simArrivalIndex(const qkVector<entBase*>& houses) : m_Houses(houses)
{
    m_Positions.reserve(houses.size());
    for (uint32_t i = 0; i < uint32_t(houses.size()); ++i)
        m_Positions.emplace(houses[i], i);
    m_Plain = m_Positions.size() != houses.size();
    if (m_Plain)
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (int32_t c = 0; c < 6; ++c)
    {
        List& list = m_Lists[c];
        m_Entries[c].assign(houses.size(), list.end());
        for (uint32_t i = 0; i < uint32_t(houses.size()); ++i)
        {
            const float attraction = hooks.m_GetHomeAttractiveness(houses[i], c);
            // A house whose attraction is not a number never beats the best.
            if (attraction == attraction)
                m_Entries[c][i] = list.insert(list.end(), Entry{attraction, i, houses[i]});
        }
    }
}

void simArrivalIndex::Place(int32_t culture, entBase* house, uint32_t position)
{
    List& list = m_Lists[culture];
    List::iterator& entry = m_Entries[culture][position];
    if (entry != list.end())
        list.erase(entry);
    entry = list.end();
    const float attraction = simGetCitizenHooks().m_GetHomeAttractiveness(house, culture);
    if (attraction != attraction)
        return;
    entry = list.insert(Entry{attraction, position, house}).first;
}

// A house that took a newcomer is tested again, at the place its attraction now gives it.
void simArrivalIndex::Changed(entBase* house)
{
    const auto found = m_Positions.find(house);
    if (found == m_Positions.end())
        return;
    for (int32_t c = 0; c < 6; ++c)
        Place(c, house, found->second);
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
    if (m_Last != nullptr && citizens > m_CitizensAtLast && !m_Plain)
        Changed(m_Last);
    const int32_t culture = citizen->GetCulture();
    entBase* result = nullptr;
    if (culture >= 0 && culture < 6 && (citizen->GetHome() != nullptr || m_Plain))
    {
        // A citizen with a home is answered by its satisfaction there: no list holds that.
        result = Scan(m_Houses, citizen, -1, best);
        m_LastCulture = culture;
    }
    else if (culture >= 0 && culture < 6)
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        List& list = m_Lists[culture];
        for (auto at = list.begin(); at != list.end();)
        {
            const Entry entry = *at;
            // By decreasing attraction: none after this one beats the best either.
            if (!(entry.m_Attraction > best))
                break;
            // A house without room, or refusing a newcomer, answers so until it changes.
            if (!hooks.m_HouseHasRoomFor(entry.m_House, culture) || IsFull(entry.m_House) ||
                !hooks.m_IsAGoodCandidate(entry.m_House, citizen, citizen->GetSatisfaction()))
            {
                m_Entries[culture][entry.m_Position] = list.end();
                at = list.erase(at);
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
