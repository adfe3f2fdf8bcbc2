// Tests of the simulation driver's command script and of the generated city's plan.
#include "simRunScript.h"
#include "simCityGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

TEST(simRunScript, ReadsTheCommandsByTickAndSkipsCommentsAndBlankLines)
{
    simRunScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a city\n\n5 loan 1000\n5 place simgen_workplace 100 -20.5\n9 demolish 3 # the fourth\n"
                             "12 district 10 10\n20 event Fair 4\n",
                             error))
        << error;
    const std::vector<simRunScript::Command>& commands = script.GetCommands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].m_Tick, 5u);
    EXPECT_EQ(commands[1].m_Name, "place");
    EXPECT_EQ(commands[1].m_Arguments, (std::vector<std::string>{"simgen_workplace", "100", "-20.5"}));
    EXPECT_EQ(commands[2].m_Arguments, std::vector<std::string>{"3"});
    EXPECT_EQ(commands[4].m_Tick, 20u);
}

TEST(simRunScript, RefusesABadLineAndNamesIt)
{
    const struct
    {
        const char* m_Text;
        const char* m_Error;
    } cases[] = {
        {"5 loan 10\nx loan 10\n", "line 2: the tick \"x\" is not a whole number"},
        {"-3 loan 10\n", "line 1: the tick \"-3\" is not a whole number"},
        {"9 loan 10\n5 loan 10\n", "line 2: the ticks go back"},
        {"5 build house 1 2\n", "line 1: unknown command \"build\""},
        {"5 place house 1\n", "line 1: place takes 3 arguments"},
        {"5 loan lots\n", "line 1: \"lots\" is not a number"},
        {"5 demolish 2.5\n", "line 1: \"2.5\" is not a number"},
        {"5\n", "line 1: unknown command \"\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        simRunScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.m_Text, error));
        EXPECT_EQ(error, c.m_Error);
        EXPECT_TRUE(script.GetCommands().empty());
    }
    simRunScript script;
    std::string error;
    EXPECT_FALSE(script.Load("no such file.txt", error));
    EXPECT_EQ(error, "cannot read no such file.txt");
}

TEST(simCityGenerator, TheSizesGiveTheirHousesAndTheBuildingsThatGoWithThem)
{
    const struct
    {
        const char* m_Size;
        uint32_t m_Houses;
        uint32_t m_Workplaces;
        uint32_t m_Activities;
        uint32_t m_Services;
    } cases[] = {{"tiny", 20, 24, 1, 1}, {"S", 125, 150, 3, 1}, {"M", 1250, 1500, 25, 4}, {"L", 12500, 15000, 250, 32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Size);
        uint32_t houses = 0;
        ASSERT_TRUE(simCityGenerator::HousesForSize(c.m_Size, houses));
        EXPECT_EQ(houses, c.m_Houses);
        const simCityGenerator::Counts counts = simCityGenerator::CountsFor(houses);
        EXPECT_EQ(counts.m_Workplaces, c.m_Workplaces) << "for each culture, 40 jobs of its own for every 40 places";
        EXPECT_EQ(counts.m_ActivitiesPerKind, c.m_Activities);
        EXPECT_EQ(counts.m_ServicesPerLayer, c.m_Services);
        EXPECT_EQ(counts.m_Training, 2u);
    }
    uint32_t houses = 0;
    EXPECT_FALSE(simCityGenerator::HousesForSize("XL", houses));
}

TEST(simCityGenerator, ThePlanPutsEveryBuildingOnALotOfItsOwnInsideTheRoadBlocks)
{
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(1250, lots, roads);
    const simCityGenerator::Counts counts = simCityGenerator::CountsFor(1250);
    ASSERT_EQ(lots.size(), counts.Total());
    std::set<std::pair<float, float>> places;
    uint32_t levels[3] = {};
    const float block = simCityGenerator::SEGMENT * simCityGenerator::SEGMENTS_PER_BLOCK;
    for (const simCityGenerator::Lot& lot : lots)
    {
        places.insert({lot.m_X, lot.m_Y});
        // No lot lies on a road line of the grid.
        const float inX = lot.m_X - block * float(int(lot.m_X / block));
        const float inY = lot.m_Y - block * float(int(lot.m_Y / block));
        EXPECT_GE(inX, simCityGenerator::LOT / 2);
        EXPECT_GE(inY, simCityGenerator::LOT / 2);
        if (lot.m_Kind == simCityGenerator::Kind::House)
            ++levels[lot.m_Prototype[12] - '0'];
    }
    EXPECT_EQ(places.size(), lots.size());
    EXPECT_EQ(levels[0] + levels[1] + levels[2], 1250u);
    EXPECT_GT(levels[2], 400u) << "the three levels mixed";
    // Every road is one segment of 100 m.
    for (const simCityGenerator::Road& road : roads)
        EXPECT_FLOAT_EQ(std::abs(road.m_X1 - road.m_X0) + std::abs(road.m_Y1 - road.m_Y0), simCityGenerator::SEGMENT);
    lots.push_back({});
    simCityGenerator::Plan(0, lots, roads);
    EXPECT_TRUE(lots.empty());
    EXPECT_TRUE(roads.empty());
}

// A city of many houses keeps work and services near every house: the houses come in groups, each followed by the
// buildings due for it, not all the houses first and the rest in a far corner.
TEST(simCityGenerator, EveryHouseOfALargeCityHasWorkOfEachCultureAndEveryServiceNearIt)
{
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(1250, lots, roads);
    const auto nearest = [&](const simCityGenerator::Lot& from, const std::string& prototype) {
        float best = 1e30f;
        for (const simCityGenerator::Lot& lot : lots)
            if (lot.m_Prototype == prototype)
                best = std::min(best, std::hypot(lot.m_X - from.m_X, lot.m_Y - from.m_Y));
        return best;
    };
    // In world units: 300 m to work of every culture, 700 m to a service of every layer (the services reach 300 m
    // fully and fade out at 600 m); with the houses first, the far houses were 1.5 km from every service.
    float work = 0.0f;
    float service = 0.0f;
    for (const simCityGenerator::Lot& house : lots)
    {
        if (house.m_Kind != simCityGenerator::Kind::House)
            continue;
        for (uint32_t c = 0; c < 6; ++c)
            work = std::max(work, nearest(house, simCityGenerator::WorkplaceName(c)));
        for (const char* layer : {"Education", "Health", "Procurement", "Safety"})
            service = std::max(service, nearest(house, std::string("simgen_service_") + layer));
    }
    EXPECT_LE(work, 30000.0f);
    EXPECT_LE(service, 70000.0f);
}

// The tiny city, a single group, keeps its houses first and the other buildings after them, in the order of kinds.
TEST(simCityGenerator, ACityOfOneGroupHasItsHousesFirst)
{
    std::vector<simCityGenerator::Lot> lots;
    std::vector<simCityGenerator::Road> roads;
    simCityGenerator::Plan(20, lots, roads);
    ASSERT_EQ(lots.size(), simCityGenerator::CountsFor(20).Total());
    for (size_t i = 0; i < lots.size(); ++i)
    {
        EXPECT_EQ(lots[i].m_Kind == simCityGenerator::Kind::House, i < 20) << i;
        if (i > 0)
        {
            EXPECT_LE(int(lots[i - 1].m_Kind), int(lots[i].m_Kind)) << i;
        }
    }
    EXPECT_EQ(lots[20].m_Prototype, simCityGenerator::WorkplaceName(0));
    EXPECT_EQ(lots.back().m_Prototype, "simgen_training");
}

} // namespace
