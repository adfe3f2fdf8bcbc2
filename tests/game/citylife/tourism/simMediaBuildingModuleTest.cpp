// The media-building module's tests: the hysteresis of its targets, the choice and replacement of housing, the
// way back to houses, and its saved block.
#include "simTourismTestSupport.h"

#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "simMediaBuildingModule.h"

namespace {

class simMediaBuildingModuleTest : public simTourismTest
{
protected:
    void SetUp() override
    {
        simTourismTest::SetUp();
        // With T = 10 and the factors 3 and 6 the targets rise above 10, 30 and 60 citizens. The
        // hysteresis of 0.8 puts the points where they fall at 8, 24 and 48.
        Parameters().m_CultureNbCitizenThresholdDominate = 10;
        Parameters().m_CultureNbCitizenThresholdDominateFactor1 = 3;
        Parameters().m_CultureNbCitizenThresholdDominateFactor2 = 6;
        Parameters().m_CultureNbCitizenThresholdDominateHysteresys = 0.8f;
    }
    // The culture has exactly n citizens: homeless ones are added, or turned LowLife (a culture these tests
    // leave alone).
    void People(int32_t culture, int32_t n)
    {
        // Counted anew on each turn, as each Resident call adds one citizen.
        while (simCountCitizensOfCulture(culture) < n)
            Resident(culture);
        // The count is taken again for each citizen, so the turning stops as soon as n are left.
        // Asking for fewer citizens of culture 3 would change nothing, as they would be turned
        // into their own culture.
        for (simCitoyen* c : Manager().GetCitizenList())
            if (simCountCitizensOfCulture(culture) > n && c->GetCulture() == culture)
                c->SetCulture(3);
    }
    simMediaBuildingModule m_Module{nullptr};
};

} // namespace

TEST_F(simMediaBuildingModuleTest, TargetsRiseAtTheThresholdsAndFallOnlyBelowTheirHysteresis)
{
    // Citizens of the culture, media buildings already standing, and the target expected from the
    // two.
    const struct
    {
        uint32_t m_N, m_M, m_Target;
    } cases[] = {
        {10, 0, 0}, {11, 0, 1}, {31, 0, 2}, {61, 0, 3}, {1000, 3, 3}, {10, 1, 1}, // T with one standing: 10 > 0.8 x 10
        {8, 1, 0},  {9, 1, 1},  {30, 2, 2}, {24, 2, 1}, {25, 2, 2},   {48, 3, 2}, {49, 3, 3},
    };
    // Both limits are strict. With two standing, 24 is not above 0.8 x 30 = 24, so the target
    // drops to 1, while 25 keeps it at 2. With none standing the full thresholds apply: 10 gives 0
    // and 11 gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(simMediaBuildingModule::ComputeTarget(c.m_N, c.m_M, 10, 3, 6, 0.8f), c.m_Target)
            << c.m_N << " with " << c.m_M;
}

TEST_F(simMediaBuildingModuleTest, ACultureAboveTheThresholdGetsItsMediaBuildingAndLosesItBelowTheHysteresis)
{
    Requests();
    simFakeBuilding& cityHall = House(-1, 0);
    m_Tourism.m_CityHall = cityHall.Entity();
    simFakeBuilding& poor = House(2, 0);
    simFakeBuilding& rich = House(2, 0);
    // The attraction is indexed by culture. At equal level the house with the higher value is the
    // one replaced, here 40 against 10.
    poor.m_Attraction[2] = 10.0f;
    rich.m_Attraction[2] = 40.0f;
    People(2, 11); // T + 1
    m_Module.UpdateMediaBuildings();
    ASSERT_EQ(m_Tourism.m_Replaced.size(), 1u);
    // An AllAm housing of level 0 gives "MediaBuilding1_3"; the slot remembers level 0.
    EXPECT_EQ(m_Tourism.m_Replaced[0].first, "MediaBuilding1_3");
    EXPECT_TRUE(m_Tourism.Of(rich.Entity()).m_Gone);
    // A reference into the module, which shows the state left by the update.
    const simMediaBuildingModule::Slot& slot = m_Module.GetSlot(2, 0);
    EXPECT_NE(slot.m_EntityId, 0);
    EXPECT_EQ(slot.m_Level, 0);
    EXPECT_EQ(slot.m_Culture, 2);
    EXPECT_EQ(m_Module.CountFilledSlots(2), 1u);
    EXPECT_TRUE(m_Tourism.m_RoofScene);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_MEDIABUILD_@A", "MR_TOWNHALLOFLOVE"}));

    People(2, 10); // exactly T: kept while above 0.8 x T
    m_Module.UpdateMediaBuildings();
    EXPECT_EQ(m_Module.CountFilledSlots(2), 1u);
    // 8 is not above 0.8 x 10, so the target falls to 0 and the building is given up.
    People(2, 8);
    m_Module.UpdateMediaBuildings();
    EXPECT_EQ(m_Module.CountFilledSlots(2), 0u);
    ASSERT_EQ(m_Tourism.m_Replaced.size(), 2u);
    // The level remembered in the slot names the house that comes back: level 0 gives "House0".
    EXPECT_EQ(m_Tourism.m_Replaced[1].first, "House0");
}

TEST_F(simMediaBuildingModuleTest, LevelOneIsLookedAtFirstAndOnlyTheMissingSlotsAreFilled)
{
    simFakeBuilding& level2 = House(5, 2);
    simFakeBuilding& level1 = House(5, 1);
    simFakeBuilding& level0 = House(5, 0);
    // The attractions run against the level order on purpose: level 1 is taken first with only 5,
    // then level 0 with 50, and level 2 comes last in spite of its 90.
    level2.m_Attraction[5] = 90.0f;
    level1.m_Attraction[5] = 5.0f;
    level0.m_Attraction[5] = 50.0f;
    People(5, 31); // target 2
    m_Module.UpdateMediaBuildings();
    ASSERT_EQ(m_Tourism.m_Replaced.size(), 2u);
    // The number after the underscore is the culture plus one, so culture 5 gives 6, as culture 2
    // gave 3 above.
    EXPECT_EQ(m_Tourism.m_Replaced[0].first, "MediaBuilding1_6"); // level 1
    EXPECT_EQ(m_Tourism.m_Replaced[1].first, "MediaBuilding1_6"); // level 0 names level 1
    EXPECT_EQ(m_Module.GetSlot(5, 0).m_Level, 1);
    // The slot keeps the level of the house that was replaced, although the building's name says
    // level 1.
    EXPECT_EQ(m_Module.GetSlot(5, 1).m_Level, 0);
    // 61 is above 6 x 10. Two slots are filled already, so a single replacement is added.
    People(5, 61); // target 3: only the third slot
    m_Module.UpdateMediaBuildings();
    ASSERT_EQ(m_Tourism.m_Replaced.size(), 3u);
    EXPECT_EQ(m_Tourism.m_Replaced[2].first, "MediaBuilding2_6");
    EXPECT_EQ(m_Module.GetSlot(5, 2).m_Level, 2);
    // A house with no satisfaction above 0 is never chosen: nothing is left to replace.
    EXPECT_EQ(m_Module.CountFilledSlots(5), 3u);
}

TEST_F(simMediaBuildingModuleTest, AMissingPrototypeOrAVanishedBuildingLeavesTheSlotEmpty)
{
    simFakeBuilding& house = House(0, 1);
    house.m_Attraction[0] = 20.0f;
    m_Tourism.m_Known.clear();
    // Enough citizens for one building and a house they like, so the missing prototype is the sole
    // obstacle.
    People(0, 11);
    m_Module.UpdateMediaBuildings();
    EXPECT_EQ(m_Module.CountFilledSlots(), 0u);
    EXPECT_FALSE(m_Tourism.Of(house.Entity()).m_Gone);

    // Planted by hand: an identifier that leads to no entity, as after a building has disappeared.
    m_Module.GetSlot(0, 1).m_EntityId = 0x7777; // no such entity
    m_Module.GetSlot(0, 1).m_Culture = 0;
    // Without citizens the target is 0, so the update has to give up the planted slot; it clears
    // it even though there is no building to turn back.
    People(0, 0);
    m_Module.UpdateMediaBuildings();
    EXPECT_EQ(m_Module.GetSlot(0, 1).m_EntityId, 0);
}

TEST_F(simMediaBuildingModuleTest, TheBlockKeepsTheSlotsAndDropsCountsBeyondSixCulturesOfThreeSlots)
{
    // The fields are entity identifier, level and culture. Slots left alone keep identifier 0 and
    // count as empty.
    m_Module.GetSlot(1, 2) = {0x123, 2, 1};
    m_Module.GetSlot(4, 0) = {0x456, 0, 4};
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Module.Serialize(out));
    // A tag takes 6 bytes before its content and 2 after it. A slot is three 4-byte fields inside
    // its own tag, 12 + 8 = 20, and each culture adds a 4-byte slot count. In all 6 + 4 + 6 x 64 +
    // 2 = 396.
    EXPECT_EQ(out.GetLength(), 6u + 4u + 6u * (4u + 3u * 20u) + 2u);
    out.Seek(0, qkSEEK_SET);
    out.SetMode(qkSTREAM_MODE_READ);
    simMediaBuildingModule back{nullptr};
    ASSERT_TRUE(back.Serialize(out));
    EXPECT_EQ(back.GetSlot(1, 2).m_EntityId, 0x123);
    EXPECT_EQ(back.GetSlot(1, 2).m_Level, 2);
    EXPECT_EQ(back.GetSlot(4, 0).m_Culture, 4);
    EXPECT_EQ(back.CountFilledSlots(), 2u);

    // Seven cultures, the first of four slots: the extra slot and culture are read and dropped.
    qkStreamBin big;
    big.SetMode(qkSTREAM_MODE_WRITE);
    {
        // The tag lives in this inner block so that it is closed before the stream is rewound for
        // reading.
        qkSerializeTag tag(big, 0);
        uint32_t cultures = 7;
        big.Write(&cultures, 4, 1);
        for (uint32_t c = 0; c < 7; ++c)
        {
            uint32_t slots = c == 0 ? 4u : 3u;
            big.Write(&slots, 4, 1);
            for (uint32_t s = 0; s < slots; ++s)
            {
                qkSerializeTag section(big, 0);
                // Each identifier encodes its place: culture 5, slot 2 gives 0x1000 + 5 x 16 + 2 =
                // 0x1052. The surplus slot of culture 0 is 0x1003.
                int32_t fields[3] = {int32_t(0x1000 + c * 16 + s), 1, int32_t(c)};
                big.Write(fields, 4, 3);
            }
        }
    }
    big.Seek(0, qkSEEK_SET);
    big.SetMode(qkSTREAM_MODE_READ);
    simMediaBuildingModule read{nullptr};
    ASSERT_TRUE(read.Serialize(big));
    // Nothing remains, so the surplus entries were consumed too and whatever followed the block in
    // a save would be read from the right place.
    EXPECT_EQ(big.GetRemaining(), 0u);
    EXPECT_EQ(read.GetSlot(0, 2).m_EntityId, 0x1002);
    // Right for the last kept culture, which shows that the surplus slot of the first one didn't
    // shift those after it.
    EXPECT_EQ(read.GetSlot(5, 2).m_EntityId, 0x1052);
    // Six cultures of three slots, all filled.
    EXPECT_EQ(read.CountFilledSlots(), 18u);
}
