// Tests of the city panel's reference cities: the file read back from disk, the rank of a town smaller or larger
// than every city, the neighbours of each, the same-size city and the reported and mended list.
#include "gmoCityWorldRef.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const char* const kSixCities = "[CITY_INFO_GENERAL]\n"
                               "nb_last_city_category=0\n"
                               "display_rank_under=100000\n"
                               "no_display_favored_under=300\n"
                               "[city0]\nname=BIG\nrank=1\npop=20000000\n"
                               "[city1]\nname=LARGE\nrank=50\npop=5000000\n"
                               "[city2]\nname=MID\nrank=900\npop=800000\n"
                               "[city3]\nname=TOWN\nrank=8000\npop=60000\n"
                               "[city4]\nname=VILLAGE\nrank=40000\npop=5000\n"
                               "[city5]\nname=HAMLET\nrank=90000\npop=400\n";

gmoCityWorldRef SixCities()
{
    gmoCityWorldRef cities;
    cities.Parse(qkString(kSixCities));
    return cities;
}

TEST(gmoCityWorldRefTest, TheFileIsReadBackWithItsSettings)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmoCityWorldRef"));
    const std::string path = (folder.Path() / "CityWorldRef.ini").string();
    std::ofstream(path) << kSixCities;
    gmoCityWorldRef cities;
    ASSERT_TRUE(cities.Load(path.c_str()));
    ASSERT_EQ(cities.GetCities().size(), 6u);
    EXPECT_EQ(std::string(cities.GetCities()[5].m_Key.c_str()), "HAMLET");
    EXPECT_EQ(cities.GetCities()[2].m_Rank, 900);
    EXPECT_EQ(cities.GetRankLimit(), 100000);
    EXPECT_EQ(cities.GetFavouredLimit(), 300);
    EXPECT_FLOAT_EQ(cities.GetTolerance(), 0.0f);
    EXPECT_EQ(cities.GetProblemCount(), 0u);
    EXPECT_FALSE(cities.Load((folder.Path() / "missing.ini").string().c_str()));
    EXPECT_TRUE(cities.GetCities().empty());
}

TEST(gmoCityWorldRefTest, RankAndNeighboursOfTownsOfEverySize)
{
    const gmoCityWorldRef cities = SixCities();
    struct Case
    {
        int32_t population;
        int32_t rank;
        int32_t same;
        int32_t above;
        int32_t below;
    } cases[] = {
        {10, 90000, -1, 5, -1},    // smaller than all: the last rank, the last city above, none below
        {25000000, 25, -1, -1, 0}, // larger than all: no city above, the largest below
        {60000, 4450, 3, 2, 4},    // the same size as TOWN
        {100000, 4450, -1, 2, 3},  // between MID and TOWN
        {6000000, 25, -1, -1, 1},  // between BIG and LARGE: BIG gets no name as the city above
        {5000, 24000, 4, 3, 5},    // the same size as VILLAGE
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(cities.ComputeRank(c.population), c.rank) << c.population;
        const gmoCityWorldRef::Standing standing = cities.ComputeStanding(c.population);
        EXPECT_EQ(standing.m_SameSize, c.same) << c.population;
        EXPECT_EQ(standing.m_Above, c.above) << c.population;
        EXPECT_EQ(standing.m_Below, c.below) << c.population;
    }
}

TEST(gmoCityWorldRefTest, TheRankLimitToleranceAndLastCategoryComeFromTheirOwnKeys)
{
    gmoCityWorldRef cities;
    cities.Parse(qkString("[CITY_INFO_GENERAL]\nnb_last_city_category=2\ndisplay_rank_under=1000\n"
                          "same_size_tolerance=10\n"
                          "[city0]\nname=A\nrank=10\npop=100000\n[city1]\nname=B\nrank=2000\npop=10000\n"
                          "[city2]\nname=C\nrank=5000\npop=1000\n[city3]\nname=D\nrank=9000\npop=100\n"));
    EXPECT_FLOAT_EQ(cities.GetTolerance(), 0.1f);
    EXPECT_EQ(cities.ComputeRank(50000), 0) << "(10 + 2000) / 2 is beyond the limit of 1000";
    EXPECT_EQ(cities.ComputeRank(200000), 0);
    // Among the last two cities, the smallest at least as large as the town.
    EXPECT_EQ(cities.ComputeStanding(50).m_SameSize, 3);
    EXPECT_EQ(cities.ComputeStanding(500).m_SameSize, 2);
    // Within 10 % of A.
    const gmoCityWorldRef::Standing near = cities.ComputeStanding(95000);
    EXPECT_EQ(near.m_SameSize, 0);
    EXPECT_EQ(near.m_Above, -1);
    EXPECT_EQ(near.m_Below, 1);
}

TEST(gmoCityWorldRefTest, AnUnsortedListOrAPopulationOfZeroIsReportedAndSorted)
{
    gmoCityWorldRef cities;
    ASSERT_TRUE(cities.Parse(qkString("[CITY_INFO_GENERAL]\nnb_last_city_category=9\n"
                                      "[city0]\nname=A\nrank=5\npop=100\n[city1]\nname=B\nrank=1\npop=5000\n"
                                      "[city2]\nname=C\nrank=9\npop=0\n[city4]\nname=E\nrank=1\npop=1\n")));
    ASSERT_EQ(cities.GetCities().size(), 3u) << "the list ends at the first city without a name";
    EXPECT_EQ(cities.GetProblemCount(), 2u);
    EXPECT_EQ(std::string(cities.GetCities()[0].m_Key.c_str()), "B");
    EXPECT_EQ(std::string(cities.GetCities()[2].m_Key.c_str()), "C");
    EXPECT_EQ(cities.GetLastCategoryCount(), 3) << "held to the list";
    gmoCityWorldRef none;
    EXPECT_FALSE(none.Parse(qkString("")));
    EXPECT_EQ(none.ComputeRank(100), 0);
    EXPECT_EQ(none.ComputeStanding(100).m_Below, -1);
}

TEST(gmoCityWorldRefTest, ANeighbourNamedAsTheSameSizeCityIsDropped)
{
    gmoCityWorldRef cities;
    cities.Parse(qkString("[city0]\nname=Paris\nrank=1\npop=3000\n[city1]\nname=PARIS\nrank=2\npop=2000\n"
                          "[city2]\nname=Lyon\nrank=3\npop=1000\n"));
    const gmoCityWorldRef::Standing standing = cities.ComputeStanding(2000);
    EXPECT_EQ(standing.m_SameSize, 1);
    EXPECT_EQ(standing.m_Above, -1);
    EXPECT_EQ(standing.m_Below, 2);
}

} // namespace
