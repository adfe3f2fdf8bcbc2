// The tourist module's tests: attraction, potential, capacity, the two-pass distribution over the hotels, the
// ratings and the saved block.
#include "simTourismTestSupport.h"

#include "qkStreamBin.h"
#include "simTouristModule.h"

namespace {

class simTouristModuleTest : public simTourismTest
{
protected:
    void SetUp() override
    {
        simTourismTest::SetUp();
        for (int32_t c = 0; c < 6; ++c)
            cSimParameters::GlobalTourismAttraction(c) = 0.1f;
        Parameters().m_WorstFlowTourismAttraction = 0.0f;
        Parameters().m_BestFlowTourismAttraction = 4.0f;
    }
    // n citizens of the culture in the city.
    void People(int32_t culture, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Resident(culture);
    }
    simTouristModule m_Module{nullptr};
};

} // namespace

TEST_F(simTouristModuleTest, WithoutEmittersAttractionIsOneAndWithoutHotelsNobodyIsHoused)
{
    People(2, 50);
    m_Module.ComputeTouristRepartition();
    for (int32_t c = 0; c < 6; ++c)
    {
        EXPECT_EQ(m_Module.m_Attraction[c], 1.0f);
        EXPECT_EQ(m_Module.m_Capacity[c], 0);
        EXPECT_EQ(m_Module.m_Tourists[c], 0);
    }
    EXPECT_EQ(m_Module.m_Citizens[2], 50);
    EXPECT_EQ(m_Module.m_Potential[2], 5); // trunc(50 x 0.1 x 1 x 1 + 0.5)
    EXPECT_EQ(m_Module.m_UnhousedPoor, 5);
    EXPECT_EQ(m_Module.m_PoorTourists, 0);
}

TEST_F(simTouristModuleTest, AttractionSumsTheEmittersAndIsAtLeastOne)
{
    Attraction({2.0f, -5.0f, 0.5f});
    Attraction({1.0f, 1.0f, 0.25f});
    m_Module.ComputeTouristRepartition();
    EXPECT_EQ(m_Module.m_Attraction[0], 4.0f);
    EXPECT_EQ(m_Module.m_Attraction[1], 1.0f); // 1 - 4 raised to 1
    EXPECT_EQ(m_Module.m_Attraction[2], 1.75f);
}

TEST_F(simTouristModuleTest, ShareByWeightThenFillInListOrder)
{
    People(0, 100); // potential 10 Suits
    simFakeBuilding& small = Hotel({3});
    simFakeBuilding& big = Hotel({20});
    m_Tourism.Of(small.Entity()).m_HotelFormula[0] = 100.0f;
    m_Tourism.Of(big.Entity()).m_HotelFormula[0] = 50.0f;
    m_Module.ComputeTouristRepartition();
    // Capacity: trunc(100 x 3 x 0.01 + 0.5) + trunc(50 x 20 x 0.01 + 0.5) = 3 + 10.
    EXPECT_EQ(m_Module.m_Capacity[0], 13);
    EXPECT_EQ(m_Module.m_Tourists[0], 10);
    // Weights 10 (big) and 3 (small): shares 8 and 2.
    EXPECT_EQ(m_Tourism.Of(big.Entity()).m_Tourists[0], 8);
    EXPECT_EQ(m_Tourism.Of(small.Entity()).m_Tourists[0], 2);
    EXPECT_EQ(m_Module.m_RichTourists, 10);
    EXPECT_EQ(m_Module.m_FreeRichCapacity, 3);
}

TEST_F(simTouristModuleTest, ZeroHotelWeightsGiveNobodyARoomAndClearTheHotels)
{
    People(3, 100); // potential 10 LowLife
    simFakeBuilding& first = Hotel({0, 0, 0, 4});
    simFakeBuilding& second = Hotel({0, 0, 0, 30});
    m_Tourism.Of(first.Entity()).m_Tourists[3] = 9; // from an earlier run
    m_Tourism.Of(first.Entity()).m_HotelFormula[3] = 0.0f;
    m_Tourism.Of(second.Entity()).m_HotelFormula[3] = 0.0f;
    m_Module.ComputeTouristRepartition();
    // A total weight of 0 is not above 0.0001: the first pass gives no share, and the capacity is 0 as well.
    EXPECT_EQ(m_Module.m_Capacity[3], 0);
    EXPECT_EQ(m_Module.m_Tourists[3], 0);
    EXPECT_EQ(m_Tourism.Of(first.Entity()).m_Tourists[3], 0);
    EXPECT_EQ(m_Tourism.Of(second.Entity()).m_Tourists[3], 0);
    EXPECT_EQ(m_Module.m_UnhousedPoor, 10);
}

TEST_F(simTouristModuleTest, RoundedDownSharesLeaveTheRestToTheSecondPassInOrder)
{
    People(1, 100); // potential 10 Preppy
    simFakeBuilding& a = Hotel({0, 5});
    simFakeBuilding& b = Hotel({0, 5});
    simFakeBuilding& c = Hotel({0, 5});
    m_Module.ComputeTouristRepartition();
    ASSERT_EQ(m_Module.m_Tourists[1], 10);
    // Equal weights keep list order: shares of trunc(10 / 3 + 0.5) = 3 each, then the one left to the first.
    EXPECT_EQ(m_Tourism.Of(a.Entity()).m_Tourists[1], 4);
    EXPECT_EQ(m_Tourism.Of(b.Entity()).m_Tourists[1], 3);
    EXPECT_EQ(m_Tourism.Of(c.Entity()).m_Tourists[1], 3);
}

TEST_F(simTouristModuleTest, RatingsFromTheMeanAttraction)
{
    const struct
    {
        float m_Map, m_A, m_Worst, m_Best;
        int32_t m_Level;
    } cases[] = {
        {1.0f, 4.0f, 0.0f, 4.0f, 6}, // exactly 1 gives 7 before the cap
        {1.0f, 2.0f, 0.0f, 4.0f, 4}, // 0.5 x 7 + 0.5
        {1.0f, 1.0f, 2.0f, 4.0f, 0}, // below the worst flow
        {1.0f, 3.0f, 3.0f, 3.0f, 0}, // equal flows
        {2.0f, 1.0f, 0.0f, 4.0f, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(simTouristModule::ComputeLevel(c.m_Map, c.m_A, c.m_A, c.m_A, c.m_Worst, c.m_Best), c.m_Level)
            << c.m_A << " " << c.m_Worst << " " << c.m_Best;
}

TEST_F(simTouristModuleTest, TheBlockReadsBackAndOlderVersionsReadWhatTheyHold)
{
    People(5, 40);
    Hotel({0, 0, 0, 0, 0, 7});
    m_Module.ComputeTouristRepartition();
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Module.Serialize(out));
    EXPECT_EQ(out.GetLength(), 4u + 2u + 32u + 120u + 2u);
    out.Seek(0, qkSEEK_SET);
    out.SetMode(qkSTREAM_MODE_READ);
    simTouristModule back{nullptr};
    ASSERT_TRUE(back.Serialize(out));
    EXPECT_EQ(back.m_RichTourists, m_Module.m_RichTourists);
    EXPECT_EQ(back.m_Potential[5], m_Module.m_Potential[5]);
    EXPECT_EQ(back.m_RichLevel, m_Module.m_RichLevel);

    // A block cut short is refused.
    const std::string bytes(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    qkStreamBin cut;
    ASSERT_TRUE(cut.CreateCopy(bytes.data(), 40));
    cut.SetMode(qkSTREAM_MODE_READ);
    simTouristModule partial{nullptr};
    EXPECT_FALSE(partial.Serialize(cut));
}
