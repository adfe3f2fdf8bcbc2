// Houses placed on the sample map's ground (its height picture read as the map maker reads it, samples 800
// apart, the water at raw height 3750): one turned to a road beside it, one linked by an access road, a housing
// block begun on a road (mode 11) and a house on the area a carpet pick found between four roads (mode 10), each
// house issued as command 3 and run, its ghost shown until the command runs.
#include "appGameCommandsManager.h"
#include "entCarpetLinks.h"
#include "entGhostManager.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entTestSupport.h"
#include "entWorldEditCommand.h"
#include "qgImageClass.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdTestGround.h"
#include "tcHeightField.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "wdControllerBase.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float s_Cell = 800.0f;

// The ground the clicks pick: the picture's heights, raw 3200 + grey · 3000 / 255, row 0 of the picture being
// the map's north edge.
tcHeightField* s_Ground = nullptr;

// The same ground as the road manager reads it, the sea at raw height 3750.
class entRoadGround : public srdTestGround
{
public:
    explicit entRoadGround(int32_t samples)
        : srdTestGround(samples, s_Cell, 1.0f, [](float x, float y) { return s_Ground->GetHeight(x, y); })
    {
    }
    float GetWaterHeight() const override { return 3750.0f; }
};

class entSampleMapBuildingTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        qgImageClass image;
        m_Loaded = image.Load((std::string(VH_DATA_DIR) + "/maps/sample_height.png").c_str()) &&
                   image.GetFormat() == qgImageClass::PixelFormat_8;
        const uint32_t side = m_Loaded ? image.GetWidth() : 2u;
        m_Field.SetGeometry(s_Cell, 1.0f);
        m_Field.Reset(side, side, 3200.0f);
        if (m_Loaded)
            for (uint32_t row = 0; row < side; ++row)
                for (uint32_t column = 0; column < side; ++column)
                {
                    const float grey = image.GetRow(side - 1 - row)[column];
                    m_Field.GetHeights().At(column, row) =
                        static_cast<uint16_t>(std::round(3200.0f + grey / 255.0f * 3000.0f));
                }
        m_Field.NoteHeightsChanged(0, 0, int32_t(side) - 1, int32_t(side) - 1);
        s_Ground = &m_Field;
        m_RoadGround = std::make_unique<entRoadGround>(int32_t(side));
        m_Terrain.m_Field = &m_Field;
        m_Terrain.m_WaterLevel = 3750;
        m_Terrain.m_NotifyRegions = false;
        m_Posing.SetTerrain(&m_Terrain);
        // The camera looks straight down: a screen pixel is 100 world units.
        entGetPosingHooks().m_PickScreenPoint = [](int32_t x, int32_t y, P3f& out) {
            out = P3f(float(x) * 100.0f, float(y) * 100.0f, s_Ground->GetHeight(float(x) * 100.0f, float(y) * 100.0f));
            return x >= 0 && y >= 0;
        };
        entGetInterfaceHooks().m_HasSelectedBuildingPrototype = [] { return false; };
        m_Roads.Ignite("");
        m_Roads.LateIgnite();
        proPrototype* house = Prototype("villa");
        house->m_EntityClassID = entCLASS_BUILDING;
        house->m_GabaritWidth = 2000.0f;
        house->m_GabaritHeight = 2000.0f;
        s_Sent.clear();
        m_Commands.SetRecording(true);
        m_Commands.SetSendCallback(
            [](qkStreamBin& stream) { s_Sent.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell()); });
    }
    void TearDown() override
    {
        m_Posing.StopPosing(true, false, false);
        m_Roads.DestroyAll(false);
        m_RoadGround.reset();
        s_Ground = nullptr;
        entWorldTest::TearDown();
    }
    P3f Ground(float x, float y) const { return P3f(x, y, m_Field.GetHeight(x, y)); }
    // A road across the plain along row 100, columns 40 to 50.
    void LayPlainRoad()
    {
        m_Roads.AddStraightRoad(PosingRoadPiece{Ground(40 * s_Cell, 100 * s_Cell), Ground(50 * s_Cell, 100 * s_Cell)},
                                false, false, false);
    }
    // The house's ghost moved to the pixel and clicked there: the command it sends.
    void PlaceHouseAt(int32_t x, int32_t y)
    {
        m_Posing.StartPosing(entPOSING_ENTITY, false);
        m_Posing.SetPrototype(Prototype("villa"));
        entPosing::OnMouseMoveNoShift(x, y);
        ASSERT_NE(m_Posing.m_Ghost, nullptr);
        ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
        m_Pieces = m_Posing.m_ConnectionPieces.size();
        m_Linked = m_Posing.m_Ghost->GetRoadLink().GetSegment();
        entPosing::OnDownLeft(x, y);
        entPosing::OnUpLeft(x, y);
    }
    // The recorded stream arrives back and runs, every record; how many ran.
    size_t RunAllSent()
    {
        m_Commands.SetRecording(false);
        qkStreamBin stream;
        size_t ran = 0;
        for (const std::vector<uint8_t>& bytes : s_Sent)
        {
            stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
            ran += m_Commands.ExecCommands(stream);
        }
        return ran;
    }
    // The recorded stream arrives back and runs; the house it builds.
    entBase* RunSent()
    {
        m_Commands.SetRecording(false);
        qkStreamBin stream;
        uint32_t ran = 0;
        for (const std::vector<uint8_t>& bytes : s_Sent)
        {
            stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
            ran += m_Commands.ExecCommands(stream);
        }
        EXPECT_EQ(ran, s_Sent.size());
        return m_Manager.GetCount() == 1u ? m_Manager.GetList(entLIST_ALL)[0] : nullptr;
    }

    static inline std::vector<std::vector<uint8_t>> s_Sent;
    bool m_Loaded = false;
    // The access road's pieces and the linked segment of the ghost when it was clicked.
    size_t m_Pieces = 0;
    const srdMeshSegment* m_Linked = nullptr;
    vhKeptHooks m_Hooks;
    tcHeightField m_Field;
    std::unique_ptr<entRoadGround> m_RoadGround;
    entFootprintRect::Terrain m_Terrain;
    srdRoadManager m_Roads;
    entPosing m_Posing;
};

TEST_F(entSampleMapBuildingTest, AHouseBesideTheRoadTurnsToItAndStandsWhereItsGhostWas)
{
    ASSERT_TRUE(m_Loaded);
    ASSERT_GT(m_Field.GetHeight(45 * s_Cell, 100 * s_Cell), 3750.0f) << "the plain stands dry";
    LayPlainRoad();
    // 2500 north of the road's middle.
    PlaceHouseAt(360, 825);
    EXPECT_EQ(m_Linked, m_Roads.GetSegments()[0]);
    EXPECT_EQ(m_Pieces, 0u);
    ASSERT_EQ(m_Manager.GetGhostManager()->GetCount(), 1u);
    const qmMatrix ghost = m_Manager.GetGhostManager()->GetGhost(0)->GetMatrix();
    ASSERT_EQ(s_Sent.size(), 1u);
    ASSERT_EQ(m_Manager.GetGhostManager()->GetCount(), 1u);
    EXPECT_EQ(m_Manager.GetCount(), 0u);

    entBase* house = RunSent();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(m_Manager.GetGhostManager()->GetCount(), 0u);
    // Turned to the road along x, its front at the road's edge.
    EXPECT_NEAR(std::fabs(house->GetMatrix().GetElements()[0]), 1.0f, 1e-5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(house->GetMatrix().GetElements()[i], ghost.GetElements()[i], 1e-3f) << i;
    EXPECT_NEAR(house->GetPosition().y, 100 * s_Cell + m_Roads.GetParameters().m_OuterHalfWidth + 1000.0f, 1.0f);
}

TEST_F(entSampleMapBuildingTest, AHouseFarFromTheRoadLaysItsAccessRoadAndIsBuiltBehindIt)
{
    ASSERT_TRUE(m_Loaded);
    LayPlainRoad();
    const float reach = m_Roads.GetParameters().m_OuterHalfWidth + 1000.0f + m_Posing.m_Params.m_SnapBuilding;
    const int32_t y = int32_t(std::ceil((100 * s_Cell + reach + 150.0f) / 100.0f));
    PlaceHouseAt(360, y);
    ASSERT_GT(m_Pieces, 0u);
    EXPECT_EQ(m_Linked, m_Roads.GetSegments()[0]);
    // The access road and its clearing go out as world edits before the house's command, the house waits behind
    // its ghost, and nothing is laid until the commands run.
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
    ASSERT_GE(s_Sent.size(), 2u);
    EXPECT_EQ(s_Sent[0][0], uint8_t(appGameCommandsManager::CMD_WORLD_EDIT));
    EXPECT_EQ(s_Sent[0][4], uint8_t(entEDIT_LAY_ROAD_CHAIN));
    EXPECT_EQ(s_Sent.back()[0], uint8_t(appGameCommandsManager::CMD_PLACE));
    EXPECT_EQ(m_Manager.GetGhostManager()->GetCount(), 1u);

    entBase* house = RunSent();
    ASSERT_NE(house, nullptr);
    EXPECT_GT(m_Roads.GetSegments().size(), 1u);
    EXPECT_EQ(m_Manager.GetGhostManager()->GetCount(), 0u);
    // The house stands on the dry plain, north of the road, farther than a house turned to it.
    const P3f at = house->GetPosition();
    EXPECT_GT(at.y, 100 * s_Cell + m_Roads.GetParameters().m_OuterHalfWidth + 1000.0f + 1.0f);
    EXPECT_GT(at.z, 3750.0f);
}

// A housing block begun on the road is framed along it on the cursor's side: the house ghost stands in the block,
// the release lays the block's roads at once and issues one command 3 a house, each a ghost until it runs.
TEST_F(entSampleMapBuildingTest, AHousingBlockBegunOnTheRoadIsFramedAlongItAndComesWholeAsOneCommand)
{
    ASSERT_TRUE(m_Loaded);
    LayPlainRoad();
    const float half = m_Roads.GetParameters().m_OuterHalfWidth;
    const size_t roadsBefore = m_Roads.GetSegments().size();
    m_Posing.StartPosing(entPOSING_HOUSING_BLOCK, false);
    m_Posing.SetPrototype(Prototype("villa"));
    // The corner on the road's middle, then a drag 8000 along it and 7000 north of it.
    entPosing::OnMouseMoveNoShift(340, 800);
    entPosing::OnDownLeft(340, 800);
    entPosing::OnMouseMoveNoShift(420, 870);
    entPosing::OnMouseMoveNoShift(420, 870);
    ASSERT_EQ(m_Posing.m_Mode, entPOSING_HOUSING_BLOCK);
    ASSERT_TRUE(m_Posing.m_RowFramed);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    // The frame's side along the road lies at its edge, on the cursor's side.
    ASSERT_EQ(m_Posing.m_Points.size(), 5u);
    EXPECT_NEAR(m_Posing.m_Points[0].y, 100 * s_Cell + half, 1.0f);
    EXPECT_NEAR(m_Posing.m_Points[1].y, 100 * s_Cell + half, 1.0f);
    EXPECT_GT(m_Posing.m_Points[3].y, m_Posing.m_Points[0].y);
    // The ghost stands where the row layout puts it: O + (i·across + g/2)·a + j·along·b (+ g·b past the first
    // row) + the extra offset·a.
    const float g = m_Roads.GetParameters().m_RoadScale;
    const P3f& o = m_Posing.m_Points[0];
    float x = o.x + float(m_Posing.m_RowAlong) * m_Posing.m_RowAlongSpacing + (m_Posing.m_RowAcross != 0 ? g : 0.0f);
    float y = o.y + float(m_Posing.m_RowAcross) * m_Posing.m_RowAcrossSpacing + 0.5f * g +
              (m_Posing.m_RowExtra ? m_Posing.m_RowExtraOffset : 0.0f);
    // The house preview of the block is the ghost when the mode began without a mode-0 ghost.
    const entBase* ghost = m_Posing.m_Ghost != nullptr ? m_Posing.m_Ghost : m_Posing.m_HousePreview;
    ASSERT_NE(ghost, nullptr);
    EXPECT_NEAR(ghost->GetPosition().x, x, 1.0f);
    EXPECT_NEAR(ghost->GetPosition().y, y, 1.0f);
    const int32_t houses = m_Posing.m_HousesPerRow * (2 * m_Posing.m_DoubleRows + (m_Posing.m_SingleRow ? 1 : 0));
    ASSERT_GT(houses, 0);

    entPosing::OnUpLeft(420, 870);
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_ENTITY);
    // The whole block is one record: nothing of it is made at the click, everything when the record runs.
    ASSERT_EQ(s_Sent.size(), 1u);
    ASSERT_GE(s_Sent[0].size(), 8u);
    EXPECT_EQ(s_Sent[0][0], uint8_t(appGameCommandsManager::CMD_WORLD_EDIT));
    EXPECT_EQ(s_Sent[0][4], uint8_t(entEDIT_BUILD_HOUSING_BLOCK));
    EXPECT_EQ(m_Roads.GetSegments().size(), roadsBefore);
    EXPECT_EQ(m_Manager.GetCount(), 0u);
    EXPECT_EQ(RunAllSent(), 1u);
    EXPECT_GT(m_Roads.GetSegments().size(), roadsBefore) << "the block's roads";
    EXPECT_EQ(m_Manager.GetGhostManager()->GetCount(), 0u);
    ASSERT_EQ(m_Manager.GetCount(), uint32_t(houses));
    for (const entBase* house : m_Manager.GetList(entLIST_ALL))
    {
        // North of the road, off its surface.
        EXPECT_GT(house->GetPosition().y, 100 * s_Cell + half);
        EXPECT_GT(house->GetPosition().z, 3750.0f);
    }
}

// A carpet pick between four roads: the carpets' region builder finds the enclosed area, the click issues the
// carpet and the house on it as one command 13; once it runs, the house stands on the carpet.
TEST_F(entSampleMapBuildingTest, ACarpetPickBetweenFourRoadsSendsTheCarpetAndItsHouseAsOneCommand)
{
    ASSERT_TRUE(m_Loaded);
    wdControllerBase sectors;
    scaCarpetManager carpets(&sectors);
    carpets.Ignite("");
    carpets.PostIgnite();
    entFillCarpetLinks();
    // A square of roads 60 m across on the plain, from column 40 to 48 along rows 100 and 108.
    const float x0 = 40 * s_Cell, x1 = 48 * s_Cell, y0 = 100 * s_Cell, y1 = 108 * s_Cell;
    for (const PosingRoadPiece& piece :
         {PosingRoadPiece{Ground(x0, y0), Ground(x1, y0)}, PosingRoadPiece{Ground(x1, y0), Ground(x1, y1)},
          PosingRoadPiece{Ground(x1, y1), Ground(x0, y1)}, PosingRoadPiece{Ground(x0, y1), Ground(x0, y0)}})
        m_Roads.AddStraightRoad(piece, false, false, false);
    Prototype("villa")->m_ConstructionCost = 0.0f;
    m_Posing.StartPosing(entPOSING_CARPET_FIELD, false);
    m_Posing.SetPrototype(Prototype("villa"));
    const int32_t px = int32_t((x0 + x1) / 200.0f), py = int32_t((y0 + y1) / 200.0f);
    entPosing::OnMouseMoveNoShift(px, py);
    ASSERT_GE(m_Posing.m_Polygon.size(), 4u) << "the enclosed area was found";
    EXPECT_TRUE(carpets.GetManualBuilder().IsActive());
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    entPosing::OnDownLeft(px, py);
    entPosing::OnUpLeft(px, py);
    EXPECT_TRUE(carpets.GetSurfaceCarpets().empty()) << "nothing is laid at the click";
    ASSERT_EQ(s_Sent.size(), 1u);
    ASSERT_GE(s_Sent[0].size(), 8u);
    EXPECT_EQ(s_Sent[0][0], uint8_t(appGameCommandsManager::CMD_WORLD_EDIT));
    EXPECT_EQ(s_Sent[0][4], uint8_t(entEDIT_LAY_CARPET));

    entBase* house = RunSent();
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(carpets.GetSurfaceCarpets().size(), 1u);
    const scaCarpet* carpet = carpets.GetSurfaceCarpets()[0];
    EXPECT_EQ(m_Manager.GetGhostManager()->GetCount(), 0u);
    EXPECT_EQ(house->GetGroundCarpet(), static_cast<const void*>(carpet));
    EXPECT_EQ(static_cast<const scaCarpetSurface*>(carpet)->GetOwner(), house);
    EXPECT_TRUE(carpet->Contains(P2f(house->GetPosition().x, house->GetPosition().y)));
    m_Posing.StopPosing(true, false, false);
    // The house goes first: the carpet forgets it, and stays until the carpets shut down.
    m_Manager.Reset();
    ASSERT_EQ(carpets.GetSurfaceCarpets().size(), 1u);
    EXPECT_EQ(static_cast<const scaCarpetSurface*>(carpets.GetSurfaceCarpets()[0])->GetOwner(), nullptr);
    entClearCarpetLinks();
    carpets.Shutdown();
}

} // namespace
