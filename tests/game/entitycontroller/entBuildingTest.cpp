// Tests of the buildings and hotels: the door side, the road link to a new segment, the random variant, the fire
// look, the records of every version and the hotel's guests.
#include "entBuilding.h"
#include "cSimParameters.h"
#include "entBuilder.h"
#include "entHotel.h"
#include "entTestSupport.h"
#include "qmMatrix.h"
#include "sgNode.h"
#include "srdTestNetwork.h"
#include "vhTestPath.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// A file that cannot be opened gives an empty vector and no error here; the caller's check on
// LoadBlock has to catch it. Binary mode keeps the bytes free of newline translation.
std::vector<uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream file(std::filesystem::path(VH_FIXTURES_DIR) / "entity" / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

class entBuildingTest : public entWorldTest
{
protected:
    // The cast relies on the class asked for being entCLASS_BUILDING; a hotel is made with Make
    // directly.
    entBuilding* MakeBuilding(float x, float y, const char* prototype = "villa")
    {
        return static_cast<entBuilding*>(Make(entCLASS_BUILDING, prototype, 0, x, y));
    }
    srdTestNetwork m_Roads;
};

TEST_F(entBuildingTest, TheDoorSideFollowsTheDoorsDirectionWithTheQuarterBoundsOnSideZeroAndMinusOne)
{
    // The four sides split the circle at 45 and 135 degrees, and the rows fix who owns each bound:
    // both 45 and -45 give side 0, 135 gives -1 and -135 gives 1. Side 2 therefore begins only
    // beyond 135 in either direction, as 136 and -136 show.
    const struct
    {
        float m_Degrees;
        int32_t m_Side;
    } rows[] = {{0.0f, 0},   {45.0f, 0},  {-45.0f, 0}, {46.0f, -1}, {90.0f, -1},  {135.0f, -1},
                {136.0f, 2}, {180.0f, 2}, {-46.0f, 1}, {-90.0f, 1}, {-135.0f, 1}, {-136.0f, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Degrees);
        // The angle is worked out in double and only the cosine and sine are narrowed. At 45
        // degrees the two then become the same float, which puts the row exactly on the bound.
        const double radians = row.m_Degrees * 3.14159265358979323846 / 180.0;
        EXPECT_EQ(entBuilding::GetDoorSideOfDirection(static_cast<float>(std::cos(radians)),
                                                      static_cast<float>(std::sin(radians))),
                  row.m_Side);
    }
    EXPECT_EQ(MakeBuilding(0.0f, 0.0f)->GetDoorSide(), 0);
}

TEST_F(entBuildingTest, TheDoorDummyGivesTheDoorsPositionAndItsDirectionTheSide)
{
    // Without the dummy the door is the middle of the front; the model's "dum_door" takes its place.
    Prototype("villa")->m_GabaritHeight = 2000.0f;
    entBuilding* building = MakeBuilding(100.0f, 100.0f);
    ASSERT_NE(building->GetGraphic(), nullptr);
    // Half the depth of 2000 is added to the centre's y: 100 + 1000 = 1100.
    EXPECT_FLOAT_EQ(building->GetDoorPosition().y, 1100.0f);
    sgNode* door = qkNEW(sgNode::s_MemCategory, sgNode);
    door->SetName(qkString(entBuilding::DOOR_DUMMY));
    ASSERT_TRUE(door->SetFather(building->GetGraphic()));
    const struct
    {
        float m_Degrees;
        int32_t m_Side;
    } rows[] = {{0.0f, 0}, {45.0f, 0}, {90.0f, -1}, {-90.0f, 1}, {180.0f, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Degrees);
        qmMatrix matrix;
        matrix.SetIdentity();
        // The translation is set after the rotation, so the offset stays 300 along y at every
        // angle. The position is then (100, 100 + 300) in each row and only the side changes.
        matrix.PreRotateZ(static_cast<float>(row.m_Degrees * 3.14159265358979323846 / 180.0));
        matrix.SetTranslation(P3f(0.0f, 300.0f, 0.0f));
        door->SetLocalMatrix(matrix);
        // The node is turned in place without rebuilding the building, so the side has to come
        // from the dummy's current matrix and not from a value kept since the first call.
        EXPECT_EQ(building->GetDoorSide(), row.m_Side);
        const P3f position = building->GetDoorPosition();
        EXPECT_FLOAT_EQ(position.x, 100.0f);
        EXPECT_FLOAT_EQ(position.y, 400.0f);
    }
}

TEST_F(entBuildingTest, ANewSegmentLinksADoorNearerThanFifteenHundredUnitsAndTheBoundIsStrict)
{
    // The villa is 2000 deep: its door lies 1000 in front of its centre, along y.
    Prototype("villa")->m_GabaritHeight = 2000.0f;
    // Distances count from the door at y = 1000, not from the centre: 1499 links and 1500 does
    // not. The third road, at y = -400, lies 1400 behind the door and still links, so the side of
    // the door does not matter.
    const struct
    {
        float m_RoadY;
        bool m_Linked;
    } rows[] = {{1000.0f + 1499.0f, true}, {1000.0f + 1500.0f, false}, {1000.0f - 1400.0f, true}, {5000.0f, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_RoadY);
        entBuilding* building = MakeBuilding(0.0f, 0.0f);
        EXPECT_FLOAT_EQ(building->GetDoorPosition().y, 1000.0f);
        srdMeshSegment* segment =
            m_Roads.Segment(m_Roads.Point(-5000.0f, row.m_RoadY, 10.0f), m_Roads.Point(5000.0f, row.m_RoadY, 30.0f));
        building->ConnectToSegment(segment);
        EXPECT_EQ(building->GetRoadSegment() == segment, row.m_Linked);
        // The link point is checked only for a linked building; the other rows assert nothing
        // about it.
        if (row.m_Linked)
        {
            EXPECT_FLOAT_EQ(building->GetRoadLinkPoint().x, 0.0f);
            EXPECT_FLOAT_EQ(building->GetRoadLinkPoint().y, row.m_RoadY);
            EXPECT_FLOAT_EQ(building->GetRoadLinkPoint().z, 20.0f);
        }
        // Every row places its building at the origin, so the previous one is removed and
        // destroyed first.
        building->Remove();
        m_Manager.ProcessDestructions();
    }
}

TEST_F(entBuildingTest, TheBuilderConnectsOnlyTheBuildingsThatHaveNoRoad)
{
    entBuilder builder;
    entBuilding* near = MakeBuilding(0.0f, 0.0f);
    entBuilding* far = MakeBuilding(0.0f, 90000.0f);
    srdMeshSegment* first = m_Roads.Segment(m_Roads.Point(-5000.0f, 1500.0f), m_Roads.Point(5000.0f, 1500.0f));
    builder.ConnectToRoad(first);
    EXPECT_EQ(near->GetRoadSegment(), first);
    EXPECT_EQ(far->GetRoadSegment(), nullptr);
    // This road runs closer to the building's centre than the first one, yet the builder must
    // leave the existing link alone: it fills in missing links and does not look for better ones.
    srdMeshSegment* second = m_Roads.Segment(m_Roads.Point(-5000.0f, 1200.0f), m_Roads.Point(5000.0f, 1200.0f));
    builder.ConnectToRoad(second);
    EXPECT_EQ(near->GetRoadSegment(), first);
}

TEST_F(entBuildingTest, TheRandomVariantIsZeroWithoutVariantsAndOneToNWithThem)
{
    entBuilding* plain = MakeBuilding(0.0f, 0.0f);
    plain->CreateGraphicWithVariant(0);
    EXPECT_EQ(plain->GetRandomVariant(), 0u);
    Prototype("school")->m_MaxPrototypeNameForPlayer = 3;
    // Both streams count up, so that the building's own draw is the last one made when its graphic is built.
    static int32_t s_Draw = 0;
    entSimulationHooks& sim = entGetSimulationHooks();
    sim.m_SimRandom = [] { return s_Draw++; };
    sim.m_FxRandom = [] { return s_Draw++; };
    std::set<uint32_t> seen;
    for (int i = 0; i < 12; ++i)
    {
        entBuilding* building = MakeBuilding(0.0f, 0.0f, "school");
        // The counter is set after MakeBuilding, so draws made while placing the building do not
        // shift the result. With i = 4 the draw gives 4, and 4 % 3 + 1 = 2.
        s_Draw = i;
        const int32_t next = s_Draw;
        building->CreateGraphicWithVariant(0);
        // Variants count from 1 because 0 means that the prototype has none.
        EXPECT_EQ(building->GetRandomVariant(), static_cast<uint32_t>(next % 3 + 1));
        seen.insert(building->GetRandomVariant());
    }
    // Twelve consecutive draws go round the three variants four times, so a variant that can never
    // be drawn would be missing here.
    EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 3}));
}

TEST_F(entBuildingTest, TheBurntLookSwitchesAboveAndBelowATenthOfTheFireAndNotAtIt)
{
    cSimParameters parameters;
    parameters.SetFloat("SIM/TimeOnYear", 10.0f);
    parameters.SetFloat("FireVarnholm/BuildingFireTimeResistanceStandard", 1.0f);
    Prototype("villa")->m_FireTimeResistance = 1.0f; // a fire of 10000 ms
    static int s_Emitters = 0;
    // The emitter only needs to be an address that is not null; the test never reads through it.
    entGetInterfaceHooks().m_TakeFireEmitter = [](entBase*, float) -> void* { return &s_Emitters; };
    entBuilding* building = MakeBuilding(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(building->GetFireProgress(), 0.0f);
    static int s_Reports = 0;
    entGetSimulationHooks().m_ReportFire = [](entBase*) { ++s_Reports; };
    // The fire starts at 5000 and lasts 10000 ms, so a tenth of it has passed at 6000.
    entTestCity::s_StepTime = 5000;
    building->StartFire();
    EXPECT_TRUE(building->IsBurning());
    // The fire files one media report request; a fire started again on a burning building files none.
    building->StartFire();
    EXPECT_EQ(s_Reports, 1);
    EXPECT_FLOAT_EQ(building->GetFireDuration(), 10000.0f);
    // The rows run in order on one building, because the look depends on its previous state. At
    // exactly 6000 it keeps what it had: unburnt when coming from 5500, burnt when coming from
    // 6001. Only 5999 switches it back. Sorting the rows or dropping one would lose this.
    const struct
    {
        uint64_t m_Now;
        bool m_Burnt;
    } rows[] = {{5500, false}, {6000, false}, {6001, true}, {6000, true}, {5999, false}, {20000, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Now);
        entTestCity::s_StepTime = row.m_Now;
        building->UpdateFireLook();
        EXPECT_EQ(building->IsBurntLook(), row.m_Burnt);
    }
    // The last row leaves the clock at 20000, which is 15000 ms into a fire of 10000, so the
    // progress is capped at 1 and does not reach 1.5.
    EXPECT_FLOAT_EQ(building->GetFireProgress(), 1.0f);
    // A heat other than zero is set first, so that the check after StopFire proves it was cleared.
    building->SetFireHeat(30);
    building->StopFire(false);
    EXPECT_FALSE(building->IsBurning());
    EXPECT_EQ(building->GetFireHeat(), 0u);
    EXPECT_FALSE(building->IsBurntLook());
}

TEST_F(entBuildingTest, EveryBuildingRecordVersionReadsItsFieldsAndTheRestKeepTheirDefaults)
{
    // Each version adds fields to the one before: the heat comes with 3, the collapse and ruin
    // times with 4, the variant and first byte with 5, the second byte with 6. Older records must
    // leave the later fields at their defaults.
    for (uint32_t version = 0; version <= 6; ++version)
    {
        SCOPED_TRACE(version);
        ASSERT_TRUE(LoadBlock(ReadFixture("building_v" + std::to_string(version) + ".bin")));
        ASSERT_EQ(m_Manager.GetCount(), 1u);
        entBuilding* b = static_cast<entBuilding*>(m_Manager.GetEntity(0));
        ASSERT_EQ(b->GetClassID(), entCLASS_BUILDING);
        EXPECT_EQ(b->GetIdentifiers(), (qkVector<uint32_t>{10, 20, 30}));
        EXPECT_EQ(b->GetCounter1(), 5u);
        EXPECT_EQ(b->GetCounter2(), 6u);
        EXPECT_TRUE(b->IsPickeable());
        EXPECT_FLOAT_EQ(b->GetRoadLinkPoint().y, 2.0f);
        EXPECT_EQ(b->GetFireHeat(), version >= 3 ? 12u : 0u);
        EXPECT_EQ(b->GetCollapseStart(), version >= 4 ? 7000u : 0u);
        EXPECT_EQ(b->GetRuinTime(), version >= 4 ? 9000u : 0u);
        EXPECT_EQ(b->GetRandomVariant(), version >= 5 ? 2u : 0u);
        // Here the default is 1 and the saved value 0, the reverse of the other fields, so a
        // reader that merely zeroed what is absent would fail on the versions below 5.
        EXPECT_EQ(b->GetFirstByte(), version >= 5 ? 0u : 1u);
        EXPECT_EQ(b->GetSecondByte(), version >= 6 ? 4u : 0u);
        EXPECT_EQ(CountReports("Invalid tag"), 0u);
        // Saved again, the record is the newest version and reads back alike.
        const std::vector<uint8_t> saved = SaveBlock();
        // Loading replaces the manager's entities, as the count of one in every round shows, so b
        // must not be used after this call.
        ASSERT_TRUE(LoadBlock(saved));
        EXPECT_EQ(SaveBlock(), saved);
    }
    // A record cut short fails the load.
    std::vector<uint8_t> cut = ReadFixture("building_v6.bin");
    cut.resize(cut.size() - 9);
    EXPECT_FALSE(LoadBlock(cut));
}

TEST_F(entBuildingTest, AHotelCountsItsGuestsAndSavesThem)
{
    entHotel* hotel = static_cast<entHotel*>(Make(entCLASS_HOTEL, "villa"));
    EXPECT_EQ(hotel->GetTotal(), 0);
    hotel->SetCultureCount(0, 3);
    hotel->SetCultureCount(5, 4);
    // Only the indices 0 to 5 take a count. The two writes of 100 fall just outside either end and
    // must be ignored, which leaves 3 + 4 = 7.
    hotel->SetCultureCount(6, 100);
    hotel->SetCultureCount(-1, 100);
    EXPECT_EQ(hotel->GetTotal(), 7);
    ASSERT_TRUE(LoadBlock(SaveBlock()));
    // The hotel is fetched again because the load put a new entity in its place; the old pointer
    // no longer stands for it.
    const entHotel* loaded = static_cast<const entHotel*>(m_Manager.GetEntity(0));
    ASSERT_EQ(loaded->GetClassID(), entCLASS_HOTEL);
    EXPECT_EQ(loaded->GetCultureCount(5), 4);
    EXPECT_EQ(loaded->GetTotal(), 7);
}
