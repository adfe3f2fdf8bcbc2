// Tests of the test-city builder: the plan of a city sized by its houses, and the city built in a headless world.
#include "vhTestCity.h"

#include "simCity.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Checks the city builder in two stages: first the pure plan, which turns a number of houses into
// lots and roads, then a built city with its world and simulation running. Build has to succeed
// before frames can be run, and Stop takes the shared city and simulation objects down again.
TEST(vhTestCity, ThePlanIsSizedByTheHouses)
{
    const struct
    {
        uint32_t m_Houses;
        uint32_t m_Workplaces;
        uint32_t m_Services;
        // The rows fit one workplace for four houses and one service for eight, rounded up: 12
        // houses give 3 and 2.
        uint32_t m_Roads;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 4}, {8, 2, 1, 5}, {12, 3, 2, 6}, {40, 10, 5, 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Houses);
        std::vector<vhTestCity::Lot> lots;
        std::vector<vhTestCity::Road> roads;
        vhTestCity::Plan(c.m_Houses, lots, roads);
        uint32_t counts[3] = {};
        // A set drops equal pairs, so its size falls below the number of lots as soon as two share
        // a position.
        std::set<std::pair<float, float>> places;
        for (const vhTestCity::Lot& lot : lots)
        {
            ++counts[int(lot.m_Kind)];
            places.insert({lot.m_X, lot.m_Y});
        }
        EXPECT_EQ(counts[0], c.m_Houses);
        EXPECT_EQ(counts[1], c.m_Workplaces);
        EXPECT_EQ(counts[2], c.m_Services);
        EXPECT_EQ(places.size(), lots.size()) << "no two lots share a place";
        EXPECT_EQ(roads.size(), c.m_Roads);
    }
}

TEST(vhTestCity, TheCityStandsInAWorldThatRunsInGame)
{
    vhTestCity city;
    ASSERT_TRUE(city.Build(12));
    ASSERT_NE(entManager::Get(), nullptr);
    EXPECT_EQ(entManager::Get()->GetCount(), 12u + 3u + 2u);
    ASSERT_NE(simCity::Get(), nullptr);
    const simSimulationController* simulation = simSimulationController::Get();
    ASSERT_NE(simulation, nullptr);
    city.Frames(3);
    EXPECT_EQ(simulation->GetProcessedFrames(), 3u);
    city.Stop();
    // The objects are asked for afresh, since the pointer taken before Stop must not be used any
    // more.
    EXPECT_EQ(simCity::Get(), nullptr);
    EXPECT_EQ(simSimulationController::Get(), nullptr);
}

} // namespace
