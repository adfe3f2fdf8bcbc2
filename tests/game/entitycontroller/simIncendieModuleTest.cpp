// Tests of the fire module on real buildings: ignition by conflict, by risk and downwind heat, the two-second step
// with its collapses and ruins, the year's count and the module's record.
#include "simIncendieModule.h"

#include "cSimParameters.h"
#include "entBuilding.h"
#include "entFireLink.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkStreamBin.h"
#include "sgNode.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simFireHooks.h"
#include "simScoringModule.h"
#include "simTerritoryHooks.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

struct Wind
{
    static inline float s_X = 0.0f, s_Y = 0.0f, s_Strength = 0.0f, s_Dryness = 0.0f;
    static bool Get(float& x, float& y, float& strength, float& dryness)
    {
        x = s_X;
        y = s_Y;
        strength = s_Strength;
        dryness = s_Dryness;
        // True means that there is weather, even at strength 0. A calm day and a missing weather
        // are thus two different cases, and the arrow test reaches the second one by clearing the
        // hook.
        return true;
    }
};

} // namespace

class simIncendieModuleTest : public entWorldTest
{
protected:
    // The base fixture comes first, because the prototypes added below go into its world. The wind
    // values outlive a test, so they are set back to calm here, or one test's wind would heat the
    // next one's buildings.
    void SetUp() override
    {
        entWorldTest::SetUp();
        entFireLink::Fill();
        Wind::s_X = Wind::s_Y = Wind::s_Strength = Wind::s_Dryness = 0.0f;
        simGetFireHooks().m_GetWind = Wind::Get;
        for (int32_t i = 0; i < 4; ++i)
        {
            proPrototype* ruin = AddPrototype(("ruine" + std::to_string(i)).c_str());
            // The flag marks these four as ruins, a property that also keeps a building from being
            // chosen for a fire.
            ruin->m_IsRuin = true;
        }
    }
    // The order is the reverse of SetUp: the entities go first, while the fire link is still
    // filled and the world still stands.
    void TearDown() override
    {
        m_Manager.Reset();
        entFireLink::Empty();
        entWorldTest::TearDown();
    }
    entBuilding* Building(float x, float y, const char* prototype = "villa")
    {
        return static_cast<entBuilding*>(Make(entCLASS_BUILDING, prototype, 0, x, y));
    }
    // The step at a time of the step clock, which the buildings read too.
    void At(int64_t now)
    {
        // The clock is set before the step, so that a building asked for its time during the step
        // sees the same value as the module.
        entTestCity::s_StepTime = uint64_t(now);
        m_Fires.Step(now);
    }
    // A random ignition is due: the accumulator passes the threshold with no citizens.
    void Due() { m_Fires.SetAccumulator(50001); }

    vhKeptHooks m_Kept;
    simIncendieModule m_Fires{nullptr};
};

// With 50 citizens and a factor of 1000 an update adds 50 × 1000 = 50000. The first update lands
// exactly on the threshold, which does not suffice; the second reaches 100000 and ignites. The
// accumulator then goes to 0, so what lay above the threshold is not carried over.
TEST_F(simIncendieModuleTest, TheAccumulatorReachesTheThresholdThenAFireStarts)
{
    simCity city;
    for (int32_t i = 0; i < 50; ++i)
        city.GetCitizens()->AddCitizen(city.GetCitizens()->CreateCitizen(0));
    ASSERT_EQ(city.GetCitizenCount(), 50);
    *m_Fires.GetFireMapFactor() = 1000.0f;
    entBuilding* building = Building(0.0f, 0.0f);
    m_Fires.UpdateFires();
    EXPECT_EQ(m_Fires.GetAccumulator(), 50000) << "not above the threshold";
    EXPECT_FALSE(building->IsBurning());
    m_Fires.UpdateFires();
    EXPECT_TRUE(building->IsBurning());
    EXPECT_EQ(m_Fires.GetAccumulator(), 0);
}

// No row has more than one weight above zero, so the result must be the same for every seed. A
// choice that let a draw of 0 fall on the first candidate would fail on rows such as {0, 0, 5}.
TEST_F(simIncendieModuleTest, TheWeightedChoiceNeverBurnsACandidateOfWeightZero)
{
    const struct
    {
        int32_t m_Risks[3];
        int32_t m_Burnt;
    } cases[] = {{{0, 0, 5}, 2}, {{5, 0, 0}, 0}, {{0, 7, 0}, 1}, {{0, 0, 0}, -1}};
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(c.m_Burnt));
            entBuilding* buildings[3];
            for (int32_t i = 0; i < 3; ++i)
            {
                const std::string name = "risk" + std::to_string(i);
                // The prototypes outlive the reset at the end of a round, so later rounds find the
                // existing one and change its risk instead of adding a second of the same name.
                proPrototype* prototype =
                    Prototype(name.c_str()) ? Prototype(name.c_str()) : AddPrototype(name.c_str());
                prototype->m_FireRisk = c.m_Risks[i];
                // At 50000 apart the buildings are far outside each other's heat radius, so a
                // burning one can only be the one drawn.
                buildings[i] = Building(float(i) * 50000.0f, 0.0f, name.c_str());
            }
            m_Fires.SetRandomSeed(seed);
            Due();
            m_Fires.UpdateFires();
            // For the row without any weight m_Burnt is -1, which equals no index, so all three
            // buildings are expected not to burn.
            for (int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(buildings[i]->IsBurning(), i == c.m_Burnt) << i;
            // Starting from 50001, a fire leaves 0, while a draw without a candidate takes off the
            // threshold alone: 50001 - 50000 = 1.
            EXPECT_EQ(m_Fires.GetAccumulator(), c.m_Burnt >= 0 ? 0 : 1) << "no fire keeps the excess";
            m_Manager.Reset();
        }
}

TEST_F(simIncendieModuleTest, AFiremenBaseAFireExemptPrototypeAndARuinAreNoCandidates)
{
    simFireEntity entity;
    entity.m_IsBuilding = entity.m_HasPrototype = true;
    EXPECT_TRUE(simIncendieModule::IsCandidate(entity));
    // One flag at a time is set on a copy of an entity that passes, so a failure shows that this
    // very flag is ignored.
    for (bool simFireEntity::*flag : {&simFireEntity::m_HasFiremen, &simFireEntity::m_FireExempt,
                                      &simFireEntity::m_IsRuin, &simFireEntity::m_Burning})
    {
        simFireEntity other = entity;
        other.*flag = true;
        EXPECT_FALSE(simIncendieModule::IsCandidate(other));
    }
}

TEST_F(simIncendieModuleTest, HeatGoesDownwindOnlyAndANeighbourAtTheRadiusIsNone)
{
    // Neighbours: the squared 3-D distance strictly below D².
    qkVector<simFireEntity> entities(4);
    // With D = 10000 the limit is 100000000. Entity 1 lies exactly on it and is left out; entity 2
    // gives 36000000 + 63984001 = 99984001 and counts; entity 3, straight above, gives 99980001
    // and counts, which shows that height is part of the distance. Entity 0, the one asked about,
    // is not in its own result.
    entities[1].m_Position = P3f(10000.0f, 0.0f, 0.0f);
    entities[2].m_Position = P3f(6000.0f, 7999.0f, 0.0f);
    entities[3].m_Position = P3f(0.0f, 0.0f, 9999.0f);
    qkVector<uint32_t> neighbours;
    simIncendieModule::FindNeighbours(entities, 0, 10000.0f * 10000.0f, neighbours);
    EXPECT_EQ(neighbours, (qkVector<uint32_t>{2, 3}));

    Prototype("house")->m_PropagationFireThreshold = 100;
    entBuilding* fire = Building(0.0f, 0.0f);
    fire->StartFire();
    entBuilding* downwind = Building(5000.0f, 0.0f, "house");
    entBuilding* upwind = Building(-5000.0f, 0.0f, "house");
    entBuilding* far = Building(10000.0f, 0.0f, "house");
    // No wind: no heat.
    m_Fires.UpdateFires();
    EXPECT_EQ(downwind->GetFireHeat(), 0u);
    // Wind along x of strength 1, dryness 1: h = 5000 × 10000 / 10⁸ × 20 = 10 per update.
    Wind::s_X = 1.0f;
    Wind::s_Strength = 1.0f;
    Wind::s_Dryness = 1.0f;
    m_Fires.UpdateFires();
    EXPECT_EQ(downwind->GetFireHeat(), 10u);
    EXPECT_EQ(upwind->GetFireHeat(), 0u);
    EXPECT_EQ(far->GetFireHeat(), 0u) << "at the radius itself: no neighbour";
    // One update with wind has already given 10, so nine more bring the heat to exactly 100.
    // Reaching the threshold is enough here, unlike the accumulator, which must exceed its own.
    for (int32_t i = 0; i < 9; ++i)
        m_Fires.UpdateFires();
    EXPECT_TRUE(downwind->IsBurning()) << "100 reached";
    EXPECT_FALSE(upwind->IsBurning());
    // A threshold of 0 is always reached, with or without wind.
    Wind::s_Strength = 0.0f;
    Prototype("school")->m_PropagationFireThreshold = 0;
    entBuilding* dry = Building(0.0f, -3000.0f, "school");
    m_Fires.UpdateFires();
    EXPECT_TRUE(dry->IsBurning());
}

// The accumulator is not made due and no building burns beforehand, so the conflict is the one
// cause left. The value -5 lies below all four thresholds, which gives level 4, the level that
// sets fire.
TEST_F(simIncendieModuleTest, AHouseInOpenConflictCatchesFire)
{
    cSimParameters parameters;
    parameters.SetFloat("Conflict/ConflictBorneMin", -100.0f);
    parameters.SetFloat("Conflict/ConflictBorneMax", 100.0f);
    parameters.SetFloat("Conflict/ConflictThresholdHarassment", 60.0f);
    parameters.SetFloat("Conflict/ConflictThresholdFight", 40.0f);
    parameters.SetFloat("Conflict/ConflictThresholdGunFight", 20.0f);
    parameters.SetFloat("Conflict/ConflictThresholdFire", 10.0f);
    // Only with a media helicopter over it does a house's conflict pass the gunfight.
    entGetSimulationHooks().m_HasMediaHelicoOver = [](const entBase*) { return true; };
    entStanding* house = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 0.0f, 0.0f));
    // The control: the same prototype, far away and with its conflict value left alone.
    entStanding* calm = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 90000.0f, 0.0f));
    house->SetConflictValue(-5.0f, false);
    ASSERT_EQ(house->GetStoredConflictLevel(), 4u);
    m_Fires.UpdateFires();
    EXPECT_TRUE(house->IsBurning());
    EXPECT_FALSE(calm->IsBurning());
}

// The widths sit on both sides of the limits: 6000 and more gives ruine3, 4000 and more ruine2,
// 2000 and more ruine1, and anything less ruine0.
TEST_F(simIncendieModuleTest, ABurntOutBuildingSinksForThreeSecondsAndBecomesARuinSizedByItsWidth)
{
    const struct
    {
        float m_Width;
        const char* m_Ruin;
    } cases[] = {
        {6000.0f, "ruine3"}, {5999.0f, "ruine2"}, {4000.0f, "ruine2"}, {2000.0f, "ruine1"}, {1999.0f, "ruine0"}};
    int64_t now = 10000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Width);
        Prototype("villa")->m_GabaritWidth = c.m_Width;
        entBuilding* building = Building(300.0f, 400.0f);
        // The box is 900 high, and this height is the whole depth the building sinks.
        const float box[6] = {0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 900.0f};
        building->SetBoundingBox(box);
        entTestCity::s_StepTime = uint64_t(now);
        building->StartFire();
        // One millisecond more than the two seconds between fire steps, so that the next call
        // really runs one.
        now += 2001;
        At(now);
        ASSERT_EQ(m_Fires.GetCollapses().size(), 1u) << "burnt out: its fire lasts no time without parameters";
        EXPECT_EQ(building->GetCollapseStart(), uint64_t(now));
        // This call and the next come less than two seconds after the one before, and the building
        // moves all the same: sinking follows the time of each call, not the fire step. Here it is
        // 900 × 1500 / 3000 = 450 down.
        At(now + 1500);
        EXPECT_FLOAT_EQ(building->GetPosition().z, -450.0f) << "half its height after half the time";
        At(now + 3000);
        EXPECT_FLOAT_EQ(building->GetPosition().z, -900.0f);
        EXPECT_FALSE(building->IsRemoving());
        // At 3000 the building is fully sunk but still there; the exchange for the ruin needs more
        // than 3000.
        At(now + 3001);
        EXPECT_TRUE(m_Fires.GetCollapses().empty());
        EXPECT_TRUE(building->IsRemoving());
        // The ruin has just been made, so it is the last of the list. The old building is still in
        // the list too, as it is only marked for removal until ProcessDestructions.
        entBase* ruin = m_Manager.GetList(entLIST_ALL).back();
        ASSERT_NE(ruin, building);
        EXPECT_STREQ(ruin->GetPrototype()->GetName().c_str(), c.m_Ruin);
        EXPECT_EQ(static_cast<entBuilding*>(ruin)->GetRuinTime(), uint64_t(now + 3001));
        EXPECT_FLOAT_EQ(ruin->GetPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(ruin->GetPosition().z, 0.0f) << "the ruin stands where the building stood";
        m_Manager.ProcessDestructions();
        now += 10000;
    }
}

TEST_F(simIncendieModuleTest, AFireCountsOnceWhenItBurnsOut)
{
    entBuilding* building = Building(0.0f, 0.0f);
    const float box[6] = {0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 900.0f};
    building->SetBoundingBox(box);
    building->StartFire();
    // Without a ruin prototype the building stays where it is, its fire stopped.
    for (int32_t i = 0; i < 4; ++i)
        m_Buildings.FindByName(("ruine" + std::to_string(i)).c_str())->SetName(qkString("gone"));
    // Five steps, from 2001 to 10005. The first puts the building on the list and counts the fire;
    // the collapse is over after 5001, so the step at 6003 ends it, and the last two would show a
    // second count.
    for (int64_t t = 2001; t <= 2001 + 4 * 2001; t += 2001)
        At(t);
    EXPECT_EQ(m_Fires.GetFireCounter().GetRunningCount(), 1) << "counted when it first went onto the list";
    EXPECT_FALSE(building->IsBurning());
    EXPECT_FALSE(building->IsRemoving());
    // A brought-down building (gang lord, SWAT) is no fire.
    entBuilding* lord = Building(50000.0f, 0.0f);
    // The result is the record's index. It is 0 because the first building's record has already
    // left the list, and asking again gives the same index.
    EXPECT_EQ(m_Fires.AddCollapsing(lord), 0);
    EXPECT_EQ(m_Fires.AddCollapsing(lord), 0) << "one record per building";
    At(20000);
    EXPECT_EQ(m_Fires.GetFireCounter().GetRunningCount(), 1);
}

TEST_F(simIncendieModuleTest, ARecordOfADeletedBuildingIsDroppedAtTheNextStepAndAtLinking)
{
    entBuilding* first = Building(0.0f, 0.0f);
    entBuilding* second = Building(9000.0f, 0.0f);
    m_Fires.AddCollapsing(first);
    m_Fires.AddCollapsing(second);
    // Kept now, because the building is gone by the time the loaded record is compared.
    const uint32_t guid = first->GetGuid();
    // The manager's removal forgets the record; a record whose guid is gone goes at the next step.
    second->Remove();
    m_Manager.ProcessDestructions();
    EXPECT_EQ(m_Fires.GetCollapses().size(), 1u);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Fires.Serialize(out));
    // The building goes after the record was written, so the stream holds a guid that no longer
    // leads to an entity.
    first->Remove();
    m_Manager.ProcessDestructions();
    simIncendieModule read(nullptr);
    out.Seek(0, 0);
    out.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(out));
    // Loading keeps the record without looking for its building; that search belongs to
    // m_bLinkSituation, which drops it.
    ASSERT_EQ(read.GetCollapses().size(), 1u);
    EXPECT_EQ(read.GetCollapses()[0].m_Guid, guid);
    read.m_bLinkSituation();
    EXPECT_TRUE(read.GetCollapses().empty());
}

TEST_F(simIncendieModuleTest, RecordsOfVersionsFiveAndFourLoadAndAVersionFourOneSetsTheFactorToOne)
{
    const struct
    {
        const char* m_File;
        float m_Factor;
    } cases[] = {{"fire_v5.bin", 2.5f}, {"fire_v4.bin", 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_File);
        std::ifstream file(std::filesystem::path(VH_FIXTURES_DIR) / "entity" / c.m_File, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        qkStreamBin in;
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        // The factor is set to 7 below, a value neither record expects, so that 2.5 and 1 must
        // both come from Serialize. A version 4 load has to write the 1 itself rather than leave
        // the old factor.
        simIncendieModule read(nullptr);
        *read.GetFireMapFactor() = 7.0f;
        ASSERT_TRUE(read.Serialize(in));
        EXPECT_FLOAT_EQ(*read.GetFireMapFactor(), c.m_Factor);
        EXPECT_EQ(read.GetFireCounter().GetTotal(), 3);
        ASSERT_EQ(read.GetCollapses().size(), 1u);
        EXPECT_EQ(read.GetCollapses()[0].m_Guid, 42u);
        EXPECT_FLOAT_EQ(read.GetCollapses()[0].m_Position.y, 200.0f);
        EXPECT_EQ(read.GetRandomSeed(), 1234u);
        EXPECT_EQ(read.GetLastStep(), 6000);
        EXPECT_EQ(read.GetAccumulator(), 700);
        // Cut short anywhere, nothing is taken.
        for (size_t cut = 1; cut < bytes.size(); cut += 7)
        {
            qkStreamBin part;
            part.CreateCopy(bytes.data(), uint32_t(cut));
            part.SetMode(qkSTREAM_MODE_READ);
            simIncendieModule other(nullptr);
            EXPECT_FALSE(other.Serialize(part)) << cut;
            EXPECT_TRUE(other.GetCollapses().empty());
            EXPECT_EQ(other.GetAccumulator(), 0);
        }
    }
}

// The wind arrow of the debug display: scaled by the strength, turned to the wind, scaled by half the terrain's
// extent; no wind draws nothing, and nothing is drawn while the display is off.
TEST_F(simIncendieModuleTest, TheWindArrowPointsDownwindAndDrawsOnlyWhenShown)
{
    // 10 × 20 cells of 100 make a map of 1000 × 2000, whose halves 500 and 1000 are the scales in
    // x and y.
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = 10;
        y = 20;
        size = 100.0f;
        return true;
    };
    qkVector<P3f> points;
    EXPECT_FALSE(simIncendieModule::GetWindArrowPoints(points)) << "strength 0";
    Wind::s_Y = 1.0f;
    Wind::s_Strength = 2.0f;
    ASSERT_TRUE(simIncendieModule::GetWindArrowPoints(points));
    ASSERT_EQ(points.size(), 6u);
    // The tip (8000, 0, 0) x 2 turned a quarter to (0, 16000, 0), then x 500 and x 1000.
    EXPECT_NEAR(points[1].x, 0.0f, 1.0f);
    // The tolerances grow with the numbers, since a float near 64000000 can only move in steps of
    // 4.
    EXPECT_NEAR(points[1].y, 16000.0f * 1000.0f, 16.0f);
    EXPECT_NEAR(points[5].y, -64000.0f * 1000.0f, 64.0f) << "the tail lies upwind";
    EXPECT_NEAR(points[0].x, 12000.0f * 500.0f, 8.0f);
    for (const P3f& p : points)
        EXPECT_EQ(p.z, 0.0f);

    qgEngineDx* engine = qgEngineDx::Create();
    const size_t before = engine->GetDrawList().size();
    m_Fires.Render();
    EXPECT_EQ(engine->GetDrawList().size(), before) << "the display is off";
    m_Fires.SetWindDirectionShown(true);
    m_Fires.Render();
    ASSERT_EQ(engine->GetDrawList().size(), before + 1);
    // A reference into the draw list, so it is read before the next Render, which may change the
    // list.
    const qgDrawRecord& arrow = engine->GetDrawList().back();
    EXPECT_EQ(arrow.m_Kind, qgDrawRecord::Kind_Triangles);
    EXPECT_EQ(arrow.m_Colour, 0xFFFF0000u);
    ASSERT_EQ(arrow.m_Points.size(), 6u);
    EXPECT_EQ(arrow.m_Points[1], points[1]);
    simGetFireHooks().m_GetWind = nullptr;
    m_Fires.Render();
    EXPECT_EQ(engine->GetDrawList().size(), before + 1) << "without weather no arrow";
    qgEngineDx::Destroy();
    // The extent hook is set by this test alone and not by SetUp, so it is cleared here.
    simGetTerritoryHooks().m_GetMapExtent = nullptr;
}
