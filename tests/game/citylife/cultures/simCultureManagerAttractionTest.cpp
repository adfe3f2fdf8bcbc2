// Tests of what draws each culture to the town: the job balance and the culture the jobs attract, the culture
// the free homes attract most (a full home counts for nothing), and the favoured and neglected culture.
#include "simCitizenTestSupport.h"
#include "simCultureManager.h"

#include <gtest/gtest.h>

namespace {

using simCultureManagerAttractionTest = simCitizenTest;

TEST_F(simCultureManagerAttractionTest, TheJobBalanceIsJobsOfferedLessWorkers)
{
    simCultureManager cultures;
    simFakeBuilding& shop = m_Town.AddWorkplace({3, 0, 2, 0, 0, 0});
    for (int32_t culture : {0, 2, 2, 2})
        Citizen(culture)->SetPlace(simSLOT_JOB, shop.Entity(), 0.0f);
    Citizen(1);
    const int32_t(&balance)[simCULTURE_COUNT] = cultures.ComputeJobBalance();
    EXPECT_EQ(balance[0], 2);
    EXPECT_EQ(balance[1], 0) << "a citizen without a job takes no job";
    EXPECT_EQ(balance[2], -1);
    EXPECT_EQ(cultures.GetJobAttractedCulture(), 0);
    Citizen(0)->SetPlace(simSLOT_JOB, shop.Entity(), 0.0f);
    Citizen(0)->SetPlace(simSLOT_JOB, shop.Entity(), 0.0f);
    cultures.ComputeJobBalance();
    EXPECT_EQ(cultures.GetJobAttractedCulture(), -1) << "no balance above 0";
}

TEST_F(simCultureManagerAttractionTest, TheFreeHomesAttractTheCultureOfTheLargestAttraction)
{
    simCultureManager cultures;
    EXPECT_EQ(cultures.GetHousingAttractedCulture(), -1);
    simFakeBuilding& free = m_Town.AddHouse(-1);
    free.m_Capacity[6] = 4;
    free.m_Attraction[1] = 0.4f;
    free.m_Attraction[3] = 0.6f;
    simFakeBuilding& full = m_Town.AddHouse(4);
    full.m_Capacity[6] = 1;
    full.m_Attraction[4] = 0.9f;
    Citizen(4, &full);
    EXPECT_EQ(cultures.GetHousingAttractedCulture(), 3) << "the full home's attraction does not count";
}

TEST_F(simCultureManagerAttractionTest, TheFavouredAndNeglectedCulturesFollowTheShares)
{
    simCultureManager cultures;
    EXPECT_EQ(cultures.GetFavouredCulture(), -1);
    for (int32_t culture : {5, 5, 5, 2, 2, 0})
        Citizen(culture);
    EXPECT_EQ(cultures.GetFavouredCulture(), 5);
    // Cultures without citizens share the smallest weighted share: the first of them.
    EXPECT_EQ(cultures.GetNeglectedCulture(), 1);
}

} // namespace
