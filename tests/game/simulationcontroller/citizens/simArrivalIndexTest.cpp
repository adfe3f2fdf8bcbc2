// Tests of the arrival index: the plain best-house search's answers and room tests, with fewer tests.
#include "simArrivalIndex.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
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
    // attraction changed by the change given.
    void Arrive(size_t h, int step, float change = -5.0f)
    {
        m_Good[h] = step % 4 != 0;
        for (int c = 0; c < 6; ++c)
        {
            m_Room[h][c] = (step + c) % 3 != 0;
            m_Attraction[h][c] += change;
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

    // One arrival searched for both ways from the same best: the plain search in its town, the index in the other.
    struct Answers
    {
        entBase* m_Expected;
        float m_PlainBest;
        entBase* m_Found;
        float m_Best;
    };
    static Answers SearchBoth(Town& plain, Town& indexed, simArrivalIndex& index, int32_t culture, float start,
                              size_t citizens)
    {
        simCitoyen candidate(culture);
        Answers answers{nullptr, start, nullptr, start};
        Town::s_Current = &plain;
        answers.m_Expected = plain.Plain(&candidate, answers.m_PlainBest);
        Town::s_Current = &indexed;
        answers.m_Found = index.Find(&candidate, answers.m_Best, citizens);
        return answers;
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

// A house that took a newcomer comes back where its new attraction puts it: ahead of houses it followed, level with
// others (then in housing-list order), or out of every list when its attraction is not a number; the same house
// changes many times over. Every answer is the plain search's.
TEST_F(simArrivalIndexTest, ChangedHousesComeBackWhereTheirNewAttractionPutsThem)
{
    struct Case
    {
        const char* m_Name;
        float m_Changes[3]; // taken in turn, arrival after arrival
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"rising ahead", {15.0f, 25.0f, 15.0f}}, {"level with others", {10.0f, -10.0f, 0.0f}},
        {"unchanged", {0.0f, 0.0f, 0.0f}},       {"up and down", {30.0f, -5.0f, -40.0f}},
        {"not a number", {nan, 10.0f, -5.0f}},
    };
    const size_t houses = 40;
    qkVector<entBase*> list;
    for (size_t h = 0; h < houses; ++h)
        list.push_back(Town::House(h));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        Town plain(houses);
        Town indexed(houses);
        Town::s_Current = &indexed;
        simArrivalIndex index(list);
        size_t citizens = 0;
        int arrivals = 0;
        std::vector<int> taken(houses, 0);
        for (int step = 0; step < 240; ++step)
        {
            SCOPED_TRACE(step);
            const Answers answers =
                SearchBoth(plain, indexed, index, step % 6, step % 5 == 0 ? 25.0f : -1000.0f, citizens);
            ASSERT_EQ(answers.m_Found, answers.m_Expected);
            EXPECT_EQ(answers.m_Best, answers.m_PlainBest);
            entBase* found = answers.m_Found;
            if (found != nullptr && step % 4 != 3)
            {
                const float change = test.m_Changes[arrivals++ % 3];
                ++taken[Town::Index(found)];
                plain.Arrive(Town::Index(found), step, change);
                indexed.Arrive(Town::Index(found), step, change);
                ++citizens;
            }
        }
        index.Settle();
        EXPECT_EQ(indexed.m_LastTest, plain.m_LastTest);
        EXPECT_GT(arrivals, 40);
        EXPECT_GE(*std::max_element(taken.begin(), taken.end()), 3) << "a house takes newcomers again and again";
    }
}

// Attractions of every kind of value come in the plain search's order: the two zeros level (housing-list order
// between them), the infinities, values too small to be normal, negative ones.
TEST_F(simArrivalIndexTest, EveryKindOfAttractionComesInThePlainSearchsOrder)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<float> values = {0.0f, -0.0f, -1.5f, inf, -inf, tiny, -tiny, 3.0f, -0.0f, 0.0f, -1.5f, tiny};
    Town plain(values.size());
    Town indexed(values.size());
    qkVector<entBase*> list;
    for (size_t h = 0; h < values.size(); ++h)
    {
        list.push_back(Town::House(h));
        plain.m_Good[h] = indexed.m_Good[h] = true;
        plain.m_Room[h].assign(6, true);
        indexed.m_Room[h].assign(6, true);
        plain.m_Attraction[h][1] = indexed.m_Attraction[h][1] = values[h];
    }
    Town::s_Current = &indexed;
    simArrivalIndex index(list);
    std::vector<entBase*> order;
    size_t citizens = 0;
    for (size_t arrival = 0; arrival <= values.size(); ++arrival)
    {
        SCOPED_TRACE(arrival);
        const Answers answers = SearchBoth(plain, indexed, index, 1, -std::numeric_limits<float>::max(), citizens);
        ASSERT_EQ(answers.m_Found, answers.m_Expected);
        entBase* found = answers.m_Found;
        if (found == nullptr)
            break;
        order.push_back(found);
        // The house taken is full after it.
        plain.m_Room[Town::Index(found)].assign(6, false);
        indexed.m_Room[Town::Index(found)].assign(6, false);
        ++citizens;
    }
    // Every house but the one at minus infinity, the greatest first.
    const std::vector<entBase*> expected = {Town::House(3), Town::House(7), Town::House(5), Town::House(11),
                                            Town::House(0), Town::House(1), Town::House(8), Town::House(9),
                                            Town::House(6), Town::House(2), Town::House(10)};
    EXPECT_EQ(order, expected);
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

// Houses that fill up: a full house is left out of the lists as they are made, and one that fills while the index
// lives leaves them; the answers, the best and every house's last room test are the plain search's (Scan), also for
// a house found and then not taken.
TEST_F(simArrivalIndexTest, FullHousesAreLeftOutAndEveryAnswerAndLastTestIsThePlainSearchs)
{
    struct Residents
    {
        std::vector<qkVector<simCitoyen*>> m_Lists;
        std::vector<int32_t> m_Capacity;
    };
    static Residents* s_Residents[2] = {};
    static Town* s_Towns[2] = {};
    const auto side = [] { return Town::s_Current == s_Towns[0] ? 0 : 1; };
    static int (*s_Side)() = nullptr;
    s_Side = +side;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const auto residents = hooks.m_GetResidents.Get();
    const auto capacity = hooks.m_GetHouseCapacity.Get();
    hooks.m_GetResidents = [](const entBase* house) -> const qkVector<simCitoyen*>* {
        return &s_Residents[s_Side()]->m_Lists[Town::Index(house)];
    };
    hooks.m_GetHouseCapacity = [](const entBase* house, int32_t) {
        return s_Residents[s_Side()]->m_Capacity[Town::Index(house)];
    };
    const size_t houses = 50;
    Town plain(houses);
    Town indexed(houses);
    Residents plainResidents;
    Residents indexedResidents;
    s_Towns[0] = &plain;
    s_Towns[1] = &indexed;
    s_Residents[0] = &plainResidents;
    s_Residents[1] = &indexedResidents;
    simCitoyen resident(0);
    for (Residents* r : {&plainResidents, &indexedResidents})
        for (size_t h = 0; h < houses; ++h)
        {
            r->m_Capacity.push_back(int32_t(1 + h % 3));
            // One house in five is full from the start.
            r->m_Lists.emplace_back(h % 5 == 0 ? size_t(1 + h % 3) : size_t(0), &resident);
        }
    qkVector<entBase*> list;
    for (size_t h = 0; h < houses; ++h)
        list.push_back(Town::House(h));
    Town::s_Current = &indexed;
    simArrivalIndex index(list);
    size_t citizens = 0;
    int taken = 0;
    for (int step = 0; step < 200; ++step)
    {
        SCOPED_TRACE(step);
        simCitoyen candidate(step % 6);
        const float start = step % 2 == 0 ? -1000.0f : 20.0f;
        float plainBest = start;
        Town::s_Current = &plain;
        entBase* expected = simArrivalIndex::Scan(list, &candidate, -1, plainBest);
        float best = start;
        Town::s_Current = &indexed;
        entBase* found = index.Find(&candidate, best, citizens);
        ASSERT_EQ(found, expected);
        EXPECT_EQ(best, plainBest);
        // Two arrivals in three come in; the others are turned away after the search.
        if (found != nullptr && step % 3 != 2)
        {
            const size_t h = Town::Index(found);
            plain.Arrive(h, step);
            indexed.Arrive(h, step);
            plainResidents.m_Lists[h].push_back(&resident);
            indexedResidents.m_Lists[h].push_back(&resident);
            ++citizens;
            ++taken;
        }
    }
    index.Settle();
    EXPECT_EQ(indexed.m_LastTest, plain.m_LastTest);
    EXPECT_LT(indexed.m_Tests, plain.m_Tests / 2) << "the walks test fewer houses";
    EXPECT_GT(taken, 20);
    size_t full = 0;
    for (size_t h = 0; h < houses; ++h)
        full += indexedResidents.m_Lists[h].size() >= size_t(indexedResidents.m_Capacity[h]) ? 1 : 0;
    EXPECT_GT(full, houses / 3) << "many houses filled up";
    hooks.m_GetResidents = residents;
    hooks.m_GetHouseCapacity = capacity;
}

// A house found and then not taken keeps the answer of its room test for the culture searched, as after the plain
// search, whatever it answers for the other cultures.
TEST_F(simArrivalIndexTest, AHouseFoundAndNotTakenKeepsTheRoomTestOfTheCultureSearched)
{
    for (int32_t culture = 0; culture < 6; ++culture)
    {
        SCOPED_TRACE(culture);
        Town plain(3);
        Town indexed(3);
        qkVector<entBase*> list;
        for (size_t h = 0; h < 3; ++h)
        {
            list.push_back(Town::House(h));
            for (int32_t c = 0; c < 6; ++c)
                plain.m_Room[h][size_t(c)] = indexed.m_Room[h][size_t(c)] = c == culture;
            plain.m_Good[h] = indexed.m_Good[h] = true;
        }
        Town::s_Current = &indexed;
        simArrivalIndex index(list);
        const Answers answers = SearchBoth(plain, indexed, index, culture, -1000.0f, 0);
        ASSERT_NE(answers.m_Found, nullptr);
        ASSERT_EQ(answers.m_Found, answers.m_Expected);
        index.Settle();
        EXPECT_EQ(indexed.m_LastTest, plain.m_LastTest);
    }
}
