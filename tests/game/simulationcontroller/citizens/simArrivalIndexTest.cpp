// Tests of the arrival index: the plain best-house search's answers and room tests, with fewer tests.
#include "simArrivalIndex.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Houses standing for numbers 1 to N, each with an attraction and a room answer per culture and a candidate answer;
// every room test is counted and its answer kept, as a house keeps its last one.
struct Town
{
    std::vector<std::vector<float>> m_Attraction;
    std::vector<std::vector<bool>> m_Room;
    std::vector<bool> m_Good;
    std::vector<int> m_LastTest;
    long m_Tests = 0;

    static inline Town* s_Current = nullptr;
    static size_t Index(const entBase* house) { return reinterpret_cast<size_t>(house) - 1; }
    static entBase* House(size_t i) { return reinterpret_cast<entBase*>(i + 1); }

    explicit Town(size_t houses)
        : m_Attraction(houses, std::vector<float>(6)), m_Room(houses, std::vector<bool>(6, true)), m_Good(houses, true),
          m_LastTest(houses, -1)
    {
        // Few attraction values, so that ties are many; some houses refuse a culture or any candidate.
        for (size_t h = 0; h < houses; ++h)
            for (int c = 0; c < 6; ++c)
            {
                m_Attraction[h][c] = float((h * 7 + size_t(c) * 3) % 5) * 10.0f;
                m_Room[h][c] = (h + size_t(c)) % 4 != 0;
            }
        for (size_t h = 0; h < houses; h += 3)
            m_Good[h] = false;
    }
    // A newcomer came in: the house has no room left for some cultures, may refuse the next newcomers, and its
    // attraction changed.
    void Arrive(size_t h, int step)
    {
        m_Good[h] = step % 4 != 0;
        for (int c = 0; c < 6; ++c)
        {
            m_Room[h][c] = (step + c) % 3 != 0;
            m_Attraction[h][c] -= 5.0f;
        }
    }
    // The plain search: every house tested, the first of the greatest attraction wins.
    entBase* Plain(simCitoyen* citizen, float& best)
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        entBase* result = nullptr;
        for (size_t h = 0; h < m_Good.size(); ++h)
        {
            entBase* house = House(h);
            if (!hooks.m_HouseHasRoomFor(house, citizen->GetCulture()) ||
                !hooks.m_IsAGoodCandidate(house, citizen, citizen->GetSatisfaction()))
                continue;
            const float attraction = hooks.m_GetHomeAttractiveness(house, citizen->GetCulture());
            if (attraction > best)
            {
                best = attraction;
                result = house;
            }
        }
        return result;
    }
};

class simArrivalIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        m_Room = hooks.m_HouseHasRoomFor.Get();
        m_Good = hooks.m_IsAGoodCandidate.Get();
        m_Attraction = hooks.m_GetHomeAttractiveness.Get();
        hooks.m_HouseHasRoomFor = [](const entBase* house, int32_t culture) {
            Town& town = *Town::s_Current;
            ++town.m_Tests;
            const bool room = town.m_Room[Town::Index(house)][size_t(culture)];
            town.m_LastTest[Town::Index(house)] = room ? 1 : 0;
            return room;
        };
        hooks.m_IsAGoodCandidate = [](entBase* house, simCitoyen*, float) {
            return bool(Town::s_Current->m_Good[Town::Index(house)]);
        };
        hooks.m_GetHomeAttractiveness = [](const entBase* house, int32_t culture) {
            return Town::s_Current->m_Attraction[Town::Index(house)][size_t(culture)];
        };
    }
    void TearDown() override
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        hooks.m_HouseHasRoomFor = m_Room;
        hooks.m_IsAGoodCandidate = m_Good;
        hooks.m_GetHomeAttractiveness = m_Attraction;
        Town::s_Current = nullptr;
    }

    decltype(simCitizenHooks::m_HouseHasRoomFor)::Function m_Room = nullptr;
    decltype(simCitizenHooks::m_IsAGoodCandidate)::Function m_Good = nullptr;
    decltype(simCitizenHooks::m_GetHomeAttractiveness)::Function m_Attraction = nullptr;
};

} // namespace

TEST_F(simArrivalIndexTest, EveryArrivalFindsThePlainSearchsHouseAndTheHousesEndWithItsLastTests)
{
    const size_t houses = 60;
    Town plain(houses);
    Town indexed(houses);
    Town::s_Current = &indexed;
    const qkVector<entBase*> list = [&] {
        qkVector<entBase*> all;
        for (size_t h = 0; h < houses; ++h)
            all.push_back(Town::House(h));
        return all;
    }();
    simArrivalIndex index(list);
    size_t citizens = 0;
    for (int step = 0; step < 150; ++step)
    {
        SCOPED_TRACE(step);
        // Cultures in turn, and a candidate only every other time above a best of 20.
        simCitoyen candidate(step % 6);
        const float start = step % 2 == 0 ? -1000.0f : 20.0f;
        float plainBest = start;
        Town::s_Current = &plain;
        entBase* expected = plain.Plain(&candidate, plainBest);
        float best = start;
        Town::s_Current = &indexed;
        entBase* found = index.Find(&candidate, best, citizens);
        ASSERT_EQ(found, expected);
        EXPECT_EQ(best, plainBest);
        // Two arrivals in three come in; the others are turned away after the search.
        if (found != nullptr && step % 3 != 2)
        {
            plain.Arrive(Town::Index(found), step);
            indexed.Arrive(Town::Index(found), step);
            ++citizens;
        }
    }
    index.Settle();
    EXPECT_EQ(indexed.m_LastTest, plain.m_LastTest);
    EXPECT_LT(indexed.m_Tests, plain.m_Tests / 2) << "the walks test fewer houses";
}

TEST_F(simArrivalIndexTest, NoHouseWithRoomOrAnEmptyTownFindsNothing)
{
    Town town(5);
    Town::s_Current = &town;
    for (auto& rooms : town.m_Room)
        rooms.assign(6, false);
    qkVector<entBase*> list;
    for (size_t h = 0; h < 5; ++h)
        list.push_back(Town::House(h));
    simArrivalIndex index(list);
    simCitoyen candidate(2);
    float best = -1000.0f;
    EXPECT_EQ(index.Find(&candidate, best, 0), nullptr);
    EXPECT_EQ(best, -1000.0f);
    simArrivalIndex empty{qkVector<entBase*>()};
    EXPECT_EQ(empty.Find(&candidate, best, 0), nullptr);
    empty.Settle();
    simCitoyen none(-1);
    EXPECT_EQ(index.Find(&none, best, 0), nullptr);
}
