// simArrivalIndex: the best-house search of many arrivals between two steps, over per-culture lists kept sorted.
#pragma once

#include "qkVector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class entBase;
class simCitoyen;

// While many citizens arrive between two steps (a city filled at once), the houses' attractions do not change and
// a house changes only when it takes a newcomer. The search walks each culture's houses by decreasing attraction
// (ties in housing-list order); a house whose room test failed, or that refused a newcomer of the culture (a
// citizen without a home), leaves the culture's list until it changes, where the plain search tests every house on
// every arrival. A citizen with a home is searched for as the plain search does. It gives the plain search's house and
// best, and Settle makes the room tests the walks skipped, so that every house ends with the answer of the plain
// search's last test. Each list is an array sorted once, when the index is made, by (attraction, housing-list
// position): a house leaves it by a mark, the changed houses come back in a small sorted array beside it, and a
// walk merges the two. A housing list that names a house twice is searched plainly.
class simArrivalIndex
{
public:
    explicit simArrivalIndex(const qkVector<entBase*>& houses);

    // The plain search's answer for any owner (citizens: the manager's citizen count, which tells a newcomer
    // came into the last house found).
    entBase* Find(simCitoyen* citizen, float& best, size_t citizens);
    // The room tests of the last search's culture on every house but the last one found.
    void Settle();
    // The plain search: every house of the owner (any for -1) with room, where the citizen would be a good
    // candidate, more attractive than best (which it raises).
    static entBase* Scan(const qkVector<entBase*>& houses, simCitoyen* citizen, int32_t owner, float& best);

private:
    // A house's place in a culture's list; it holds while the house's mark is still the entry's. The order key
    // sorts by decreasing attraction, then by position in the housing list (its low half).
    struct Entry
    {
        uint64_t m_Order;
        float m_Attraction;
        uint32_t m_Mark;
        uint32_t Position() const { return uint32_t(m_Order); }
    };
    struct Order
    {
        bool operator()(const Entry& a, const Entry& b) const { return a.m_Order < b.m_Order; }
    };
    // One culture's houses by decreasing attraction, then by position in the housing list.
    struct List
    {
        std::vector<Entry> m_Sorted;   // every house of a number as the index was made
        size_t m_Head = 0;             // before it, no entry of m_Sorted holds
        std::vector<Entry> m_Changed;  // the houses that changed since, at their new attraction
        std::vector<uint32_t> m_Marks; // per housing-list position, the mark of the house's entry that holds
    };
    static Entry Make(float attraction, uint32_t position, uint32_t mark);
    void Place(int32_t culture, entBase* house, uint32_t position);
    void Changed(entBase* house);

    static constexpr uint32_t NO_POSITION = ~0u;
    // The house's position in the housing list (its first, when it is named twice), or NO_POSITION.
    uint32_t PositionOf(const entBase* house) const;
    size_t SlotOf(const entBase* house) const;

    qkVector<entBase*> m_Houses;
    // The houses' positions by an open table of the house pointers: each slot the position + 1, or 0 when empty.
    std::vector<uint32_t> m_Slots;
    size_t m_SlotMask = 0;
    bool m_Plain = false;
    List m_Lists[6];
    entBase* m_Last = nullptr;
    int32_t m_LastCulture = -1;
    size_t m_CitizensAtLast = 0;
};
