// simArrivalIndex: the best-house search of many arrivals between two steps, over per-culture lists kept sorted.
#include "simArrivalIndex.h"

#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Entries made in position order sorted by their keys: a stable radix sort of the keys' high half (the
// attraction), a byte at a time, so that equal attractions keep their position order. One read counts all four
// bytes; a byte that all keys share moves nothing.
template <class E> void SortByOrder(std::vector<E>& entries)
{
    size_t starts[4][257] = {};
    for (const E& entry : entries)
        for (int digit = 0; digit < 4; ++digit)
            ++starts[digit][((entry.m_Order >> (32 + 8 * digit)) & 0xFFu) + 1];
    std::vector<E> scratch;
    for (int digit = 0; digit < 4; ++digit)
    {
        size_t* start = starts[digit];
        if (std::find(start, start + 257, entries.size()) != start + 257)
            continue;
        for (size_t b = 1; b < 257; ++b)
            start[b] += start[b - 1];
        scratch.resize(entries.size());
        const int shift = 32 + 8 * digit;
        for (const E& entry : entries)
            scratch[start[(entry.m_Order >> shift) & 0xFFu]++] = entry;
        entries.swap(scratch);
    }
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

// Ascending keys are decreasing attractions (the two zeros alike), then increasing positions.
simArrivalIndex::Entry simArrivalIndex::Make(float attraction, uint32_t position, uint32_t mark)
{
    const float value = attraction == 0.0f ? 0.0f : attraction;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t rising = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
    return Entry{(uint64_t(~rising) << 32) | position, attraction, mark};
}

// A house's slot in the table of positions: the pointer's bits spread over the table's size.
size_t simArrivalIndex::SlotOf(const entBase* house) const
{
    const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(house)) * 0x9E3779B97F4A7C15ull;
    return size_t(bits >> 32) & m_SlotMask;
}

uint32_t simArrivalIndex::PositionOf(const entBase* house) const
{
    for (size_t slot = SlotOf(house);; slot = (slot + 1) & m_SlotMask)
    {
        const uint32_t held = m_Slots[slot];
        if (held == 0)
            return NO_POSITION;
        if (m_Houses[held - 1] == house)
            return held - 1;
    }
}

simArrivalIndex::simArrivalIndex(const qkVector<entBase*>& houses) : m_Houses(houses)
{
    // The positions, in a table of at least twice as many slots (each the position + 1, or 0 when empty).
    size_t size = 16;
    while (size < houses.size() * 2)
        size *= 2;
    m_Slots.assign(size, 0);
    m_SlotMask = size - 1;
    for (uint32_t i = 0; i < uint32_t(houses.size()) && !m_Plain; ++i)
        for (size_t slot = SlotOf(houses[i]);; slot = (slot + 1) & m_SlotMask)
        {
            if (m_Slots[slot] == 0)
            {
                m_Slots[slot] = i + 1;
                break;
            }
            if (m_Houses[m_Slots[slot] - 1] == houses[i])
            {
                m_Plain = true;
                break;
            }
        }
    if (m_Plain)
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (List& list : m_Lists)
    {
        list.m_Marks.assign(houses.size(), 0);
        list.m_Sorted.reserve(houses.size());
    }
    // A full house refuses every newcomer until it changes, and it changes only by taking one: it is in no list,
    // where the walk would test it once and let it leave (Settle makes its room test). Each house is read once for
    // its attraction of every culture.
    for (uint32_t i = 0; i < uint32_t(houses.size()); ++i)
    {
        if (IsFull(houses[i]))
            continue;
        for (int32_t c = 0; c < 6; ++c)
        {
            const float attraction = hooks.m_GetHomeAttractiveness(houses[i], c);
            // A house whose attraction is not a number never beats the best.
            if (attraction == attraction)
                m_Lists[c].m_Sorted.push_back(Make(attraction, i, 0));
        }
    }
    for (List& list : m_Lists)
        SortByOrder(list.m_Sorted);
}

// The house's entry, wherever it is, no longer holds; one at its attraction of now comes among the changed ones.
void simArrivalIndex::Place(int32_t culture, entBase* house, uint32_t position)
{
    List& list = m_Lists[culture];
    const uint32_t mark = ++list.m_Marks[position];
    const float attraction = simGetCitizenHooks().m_GetHomeAttractiveness(house, culture);
    if (attraction != attraction)
        return;
    const Entry entry = Make(attraction, position, mark);
    list.m_Changed.insert(std::upper_bound(list.m_Changed.begin(), list.m_Changed.end(), entry, Order()), entry);
}

// A house that took a newcomer is tested again, at the place its attraction now gives it.
void simArrivalIndex::Changed(entBase* house)
{
    const uint32_t position = PositionOf(house);
    if (position == NO_POSITION)
        return;
    // Full now, it refuses every newcomer after: its entries no longer hold and none comes back.
    const bool full = IsFull(house);
    for (int32_t c = 0; c < 6; ++c)
        if (full)
            ++m_Lists[c].m_Marks[position];
        else
            Place(c, house, position);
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
        const auto holds = [&list](const Entry& entry) { return entry.m_Mark == list.m_Marks[entry.Position()]; };
        size_t sorted = list.m_Head;
        size_t changed = 0;
        for (;;)
        {
            while (sorted < list.m_Sorted.size() && !holds(list.m_Sorted[sorted]))
                ++sorted;
            while (changed < list.m_Changed.size() && !holds(list.m_Changed[changed]))
                list.m_Changed.erase(list.m_Changed.begin() + ptrdiff_t(changed));
            // The next house of the merged order: the sorted array's or the changed houses'.
            const bool inSorted = sorted < list.m_Sorted.size();
            const bool inChanged = changed < list.m_Changed.size();
            if (!inSorted && !inChanged)
                break;
            const bool fromChanged =
                inChanged && (!inSorted || list.m_Changed[changed].m_Order < list.m_Sorted[sorted].m_Order);
            const Entry entry = fromChanged ? list.m_Changed[changed] : list.m_Sorted[sorted];
            // By decreasing attraction: none after this one beats the best either.
            if (!(entry.m_Attraction > best))
                break;
            entBase* house = m_Houses[entry.Position()];
            // A house without room, or refusing a newcomer, answers so until it changes.
            if (!hooks.m_HouseHasRoomFor(house, culture) || IsFull(house) ||
                !hooks.m_IsAGoodCandidate(house, citizen, citizen->GetSatisfaction()))
            {
                ++list.m_Marks[entry.Position()];
                if (fromChanged)
                    list.m_Changed.erase(list.m_Changed.begin() + ptrdiff_t(changed));
                else
                    ++sorted;
                continue;
            }
            best = entry.m_Attraction;
            result = house;
            break;
        }
        // Every entry of the sorted array before where the walk stopped has left it.
        list.m_Head = sorted;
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
