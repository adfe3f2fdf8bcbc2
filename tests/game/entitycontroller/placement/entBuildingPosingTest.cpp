// Tests of building placement: the ghost turned to a road near it, never to the road under it, the access road
// laid when the road is too far, the floating prototype on the water, the access road crossing a road at a
// sharp angle, the closed loop of an empty network; a building placed through command 3 shows its ghost until
// the command runs; a house placed beside a road is linked by its command and set up when its site ends; the
// trees under a building are priced by the preview and cleared by its command; the carpets start and stop
// placement through their hooks.
#include "appGameCommandsManager.h"
#include "cSimParameters.h"
#include "entCarpetLinks.h"
#include "entConstruction.h"
#include "entConstructionManager.h"
#include "entForest.h"
#include "entForestModule.h"
#include "entGhostManager.h"
#include "entPosing.h"
#include "entPosingCarpet.h"
#include "entPosingCommand.h"
#include "entPosingHooks.h"
#include "entRoadQueries.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "scaCarpetHooks.h"
#include "sgNode.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "tcHeightField.h"
#include "vhKeptHooks.h"

#include <cmath>
#include <vector>

namespace {

// A flat world with its ground at height 100 and its water at 50, in which a placement is driven
// through the mouse entries. The road manager starts without roads; a test lays the ones it needs
// before it moves the ghost.
class entBuildingPosingTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        s_Selected = false;
        entPosingHooks& hooks = entGetPosingHooks();
        // The camera looks straight down: a screen pixel is 100 world units.
        hooks.m_PickScreenPoint = [](int32_t x, int32_t y, P3f& out) {
            // Pixel (200, 225) gives the world point (20000, 22500, 100). A negative coordinate
            // counts as a pick that hits nothing.
            out = P3f(float(x) * 100.0f, float(y) * 100.0f, 100.0f);
            return x >= 0 && y >= 0;
        };
        // The flag is read at each call, so a test can switch it between two mouse moves.
        entGetInterfaceHooks().m_HasSelectedBuildingPrototype = [] { return s_Selected; };
        m_Field.SetGeometry(800.0f, 1.0f);
        // The ground height of 100 is also the z of the picked points and of the roads that Lay
        // makes.
        m_Field.Reset(64, 64, 100.0f);
        m_Terrain.m_Field = &m_Field;
        m_Terrain.m_WaterLevel = 50;
        m_Terrain.m_NotifyRegions = false;
        // The placement works on m_Terrain, which points to m_Field. Both are declared before
        // m_Posing and so are destroyed after it; keep that order.
        m_Posing.SetTerrain(&m_Terrain);
        m_Roads.Ignite("");
        m_Roads.LateIgnite();
        proPrototype* villa = Prototype("villa");
        villa->m_EntityClassID = entCLASS_BUILDING;
        // Half of this size, 1000, is the distance from the ghost's centre to its front in the
        // expected positions below.
        villa->m_GabaritWidth = 2000.0f;
        villa->m_GabaritHeight = 2000.0f;
    }
    void TearDown() override
    {
        // The placement stops first, while the roads still exist, because its ghost can hold a
        // link to a road segment. The base class takes down the entities last.
        m_Posing.StopPosing(true, false, false);
        m_Roads.DestroyAll(false);
        entWorldTest::TearDown();
    }
    void Lay(float x0, float y0, float x1, float y1)
    {
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 100.0f), P3f(x1, y1, 100.0f)}, false, false, false);
    }
    // The ghost of the villa moved to the pixel.
    void MoveVillaTo(int32_t x, int32_t y)
    {
        // Only the first move starts the placement. Later moves go on with the same one, so a
        // change to the prototype has to be made before the first move.
        if (!m_Posing.m_Active)
        {
            m_Posing.StartPosing(entPOSING_ENTITY, false);
            m_Posing.SetPrototype(Prototype("villa"));
        }
        entPosing::OnMouseMoveNoShift(x, y);
    }
    P2f GhostAxis() const
    {
        // The first two elements are the x and y of the ghost's own first axis. A ghost along a
        // road may point either way, so callers compare absolute values.
        const qmMatrix m = m_Posing.m_Ghost->GetMatrix();
        return P2f(m.GetElements()[0], m.GetElements()[1]);
    }

    static inline bool s_Selected = false;
    vhKeptHooks m_Hooks;
    tcHeightField m_Field;
    entFootprintRect::Terrain m_Terrain;
    srdRoadManager m_Roads;
    entPosing m_Posing;
};

TEST_F(entBuildingPosingTest, AGhostNearARoadTurnsToFaceItAndLinksToIt)
{
    // A road along y = 20000 at 45 degrees' worth of nothing: straight along x.
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    // 2500 from the road's chord: beyond its outer half width, within half the size plus the snap distance.
    MoveVillaTo(200, 225);
    ASSERT_NE(m_Posing.m_Ghost, nullptr);
    EXPECT_NE(m_Posing.m_Ghost->GetGraphic(), nullptr) << "the ghost shows the prototype's graphic";
    const entRoadLink& link = m_Posing.m_Ghost->GetRoadLink();
    // Lay made a single segment, so index 0 is the road beside the ghost.
    ASSERT_EQ(link.GetSegment(), m_Roads.GetSegments()[0]);
    EXPECT_NEAR(std::fabs(GhostAxis().x), 1.0f, 1e-5f);
    // The front stands at the road's edge: the centre half the size from it.
    const P3f at = m_Posing.m_Ghost->GetPosition();
    // The cursor is at y = 22500, but the ghost does not stay there: its centre is drawn to the
    // road's edge plus half its size, 1000. The access point lies on the edge itself, directly in
    // front of it.
    EXPECT_NEAR(at.y, 20000.0f + m_Roads.GetParameters().m_OuterHalfWidth + 1000.0f, 1.0f);
    EXPECT_NEAR(link.GetAccessPoint().y, 20000.0f + m_Roads.GetParameters().m_OuterHalfWidth, 1.0f);
    // A ghost that stands at the road needs no access road.
    EXPECT_TRUE(m_Posing.m_ConnectionPieces.empty());
    EXPECT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
}

TEST_F(entBuildingPosingTest, AGhostOnARoadIsNeverTurnedToIt)
{
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    // The cursor is at y = 20000, on the road's centre line.
    MoveVillaTo(200, 200);
    ASSERT_NE(m_Posing.m_Ghost, nullptr);
    EXPECT_TRUE(m_Posing.m_ConnectionPieces.empty());
    // The ghost gets neither a link to the road beneath it nor an access road towards it.
    EXPECT_EQ(m_Posing.m_Ghost->GetRoadLink().GetSegment(), nullptr);
    // On the ground, raised by the point lift.
    EXPECT_NEAR(m_Posing.m_Ghost->GetPosition().z, 100.0f + m_Roads.GetParameters().m_PointLift, 0.01f);
}

TEST_F(entBuildingPosingTest, ARoadJustTooFarIsNotUsedForTurningAnAccessRoadIsLaidInstead)
{
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    const float w = m_Roads.GetParameters().m_OuterHalfWidth;
    // Half the villa's size plus the snap distance: the farthest a road's edge may be for the
    // ghost to turn to it.
    const float reach = 1000.0f + m_Posing.m_Params.m_SnapBuilding;
    // The edge at 20000 + w; the cursor just beyond half the size plus the snap distance from it.
    const int32_t y = int32_t(std::ceil((20000.0f + w + reach + 150.0f) / 100.0f));
    // Rounding up to whole pixels leaves the cursor between 150 and 250 beyond the reach. Rounding
    // down could take away up to 100 of that margin.
    MoveVillaTo(200, y);
    ASSERT_NE(m_Posing.m_Ghost, nullptr);
    EXPECT_FALSE(m_Posing.m_ConnectionPieces.empty());
    // The link names the road that the access road leads to, although the ghost was not turned to
    // it.
    EXPECT_EQ(m_Posing.m_Ghost->GetRoadLink().GetSegment(), m_Roads.GetSegments()[0]);
}

TEST_F(entBuildingPosingTest, AFloatingPrototypeStandsOnTheWater)
{
    Prototype("villa")->m_AboveWater = true;
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    // In world units these are y = 20000 on the road, 22500 within snapping distance and 30000 far
    // from it. The three cases take different paths through the placement, and each has to end at
    // the same height.
    for (int32_t y : {200, 225, 300})
    {
        SCOPED_TRACE(y);
        MoveVillaTo(200, y);
        ASSERT_NE(m_Posing.m_Ghost, nullptr);
        // The height is counted from the water level of 50, giving 130. The ground at 100 and the
        // roads' point lift must not enter into it.
        EXPECT_EQ(m_Posing.m_Ghost->GetPosition().z, 50.0f + 80.0f);
    }
}

TEST_F(entBuildingPosingTest, AnAccessRoadAcrossARoadAtThirtyDegreesFailsWithTheCrossroadsAngle)
{
    // A road at 30 degrees through the point where the access road runs.
    const float c = std::cos(30.0f * 0.017453292f), s = std::sin(30.0f * 0.017453292f);
    // The road reaches 8000 to each side of (24000, 24000), which is also the middle of the access
    // road tested below, so the two cross well away from their ends.
    Lay(24000.0f - 8000.0f * c, 24000.0f - 8000.0f * s, 24000.0f + 8000.0f * c, 24000.0f + 8000.0f * s);
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("villa"));
    const PosingRoadPiece across{P3f(20000.0f, 24000.0f, 100.0f), P3f(28000.0f, 24000.0f, 100.0f)};
    // Start and end are the same point, which makes the piece empty. It fills the two places of
    // the call that this access road does not need.
    const PosingRoadPiece none{across.m_End, across.m_End};
    EXPECT_FALSE(m_Posing.TestAccessRoadCandidate(across, none, none));
    EXPECT_EQ(m_Posing.m_ConnectionPieces.size(), 1u) << "the empty pieces are dropped";
    // The refused candidate has left its piece in m_ConnectionPieces. The validation judges that
    // piece and turns the 30 degree crossing into the error.
    m_Posing.TestValidPosingBuilding();
    EXPECT_FALSE(m_Posing.m_Valid);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_CROSSROADSANGLE);
}

TEST_F(entBuildingPosingTest, OnAnEmptyNetworkTheAccessRoadPassesAndASelectedPrototypePlansAClosedLoop)
{
    // No road was laid, so there is nothing to turn to or to connect with, yet the placement is
    // allowed.
    MoveVillaTo(200, 200);
    ASSERT_EQ(m_Posing.m_ConnectionPieces.size(), 1u);
    EXPECT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    const PosingRoadPiece side = m_Posing.m_ConnectionPieces[0];
    const float g = m_Roads.GetParameters().m_RoadScale;
    // The single piece runs along one side of the villa: its size of 2000 plus one road scale.
    EXPECT_NEAR(std::hypot(side.m_End.x - side.m_Start.x, side.m_End.y - side.m_Start.y), 2000.0f + g, 1.0f);
    s_Selected = true;
    // The selection takes effect when the ghost is planned again, so the cursor moves on by one
    // pixel.
    MoveVillaTo(201, 200);
    ASSERT_EQ(m_Posing.m_ConnectionPieces.size(), 4u);
    // The fourth piece ends exactly where the first begins, which closes the loop around the
    // building.
    EXPECT_EQ(m_Posing.m_ConnectionPieces[3].m_End, m_Posing.m_ConnectionPieces[0].m_Start);
}

TEST_F(entBuildingPosingTest, ABuildingPlacedThroughCommandThreeShowsItsGhostUntilTheCommandRuns)
{
    // Static, so that the callback below can reach it without a capture. It would keep its content
    // if the test ran again, hence the clear.
    static std::vector<std::vector<uint8_t>> s_Sent;
    s_Sent.clear();
    // While recording, a command goes to the send callback and is not run, which leaves the time
    // between sending and running open for the checks.
    m_Commands.SetRecording(true);
    // The bytes are copied up to the write position, so the test does not depend on the stream
    // after the callback returns.
    m_Commands.SetSendCallback(
        [](qkStreamBin& stream) { s_Sent.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell()); });
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    MoveVillaTo(200, 225);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    entPosing::OnDownLeft(200, 225);
    entPosing::OnUpLeft(200, 225);
    // The press and the release together send one stream.
    ASSERT_EQ(s_Sent.size(), 1u);
    entGhostManager* ghosts = m_Manager.GetGhostManager();
    ASSERT_EQ(ghosts->GetCount(), 1u);
    EXPECT_TRUE(ghosts->GetGhost(0)->IsGhost());
    EXPECT_EQ(ghosts->GetGhost(0)->GetGuid(), 0u) << "a ghost takes no identifier";
    EXPECT_EQ(m_Manager.GetCount(), 0u) << "a ghost joins no list";
    // Another placement over the pending one finds no room.
    MoveVillaTo(200, 225);
    EXPECT_FALSE(m_Posing.m_Valid);
    // The stream arrives back and runs: the ghost goes, the building stands where the ghost was.
    m_Commands.SetRecording(false);
    qkStreamBin stream;
    stream.CreateCopy(s_Sent[0].data(), uint32_t(s_Sent[0].size()));
    // The result is the number of commands run. The ghost's removal and the building's creation
    // both belong to this one command.
    EXPECT_EQ(m_Commands.ExecCommands(stream), 1u);
    EXPECT_EQ(ghosts->GetCount(), 0u);
    ASSERT_EQ(m_Manager.GetCount(), 1u);
    entBase* built = m_Manager.GetList(entLIST_ALL)[0];
    EXPECT_FALSE(built->IsGhost());
    // The direction along the road has to survive the way through the stream, since the building
    // is made from the command and not from the ghost on the screen.
    EXPECT_NEAR(std::fabs(built->GetMatrix().GetElements()[0]), 1.0f, 1e-5f);
}

// The set-up that a house's site ends with, seen through the hooks it calls.
struct entSetUpCalls
{
    // The counters are static because the hooks are lambdas without captures. Install sets them
    // back, so it has to be called before the placement whose calls are counted.
    static inline int s_Carpets = 0;
    static inline std::vector<int> s_Marks;
    static inline int s_SightChecks = 0;
    static inline int s_CultureAsks = 0;
    static void Install()
    {
        s_Carpets = s_SightChecks = s_CultureAsks = 0;
        s_Marks.clear();
        entInterfaceHooks& ui = entGetInterfaceHooks();
        // Only the call is counted. The caller gets no carpet and has to manage with null.
        ui.m_CreateGroundCarpet = [](entBase*, const P3f*, float) -> void* {
            ++s_Carpets;
            return nullptr;
        };
        ui.m_MarkTerrain = [](const P3f*, uint8_t value) { s_Marks.push_back(value); };
        ui.m_GetTerrainReferenceLevel = [] {
            // The question for the reference level serves as the sign that the sight check ran.
            // One check may ask several times, so the test asks only for more than zero.
            ++s_SightChecks;
            return 0.0f;
        };
        // The house's culture answer: Preppy.
        entGetSimulationHooks().m_GetPreferredCultureForNewBuilding = [](entBase*) {
            // The answer 1.0 is what the test later finds as the preferred culture 1.
            ++s_CultureAsks;
            return 1.0f;
        };
    }
};

TEST_F(entBuildingPosingTest, AHousePlacedBesideARoadIsLinkedByItsCommandAndSetUpWhenItsSiteEnds)
{
    cSimParameters parameters;
    // A year of 360 and a period of 2 years give the 720 in the preference times expected below.
    parameters.SetFloat("SIM/TimeOnYear", 360.0f);
    parameters.SetFloat("SIM/StandingPreferencePeriodAfterConstruction", 2.0f);
    // While this manager exists, a placed building gets a construction site. The next test has
    // none, and its building stands at once.
    entConstructionManager sites;
    entFillRoadQueries();
    entSetUpCalls::Install();
    proPrototype* house = Prototype("house");
    house->m_EntityClassID = entCLASS_STANDING;
    house->m_GabaritWidth = house->m_GabaritHeight = 2000.0f;
    house->m_LargeFlatten = true;
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    // The placement is started by hand because MoveVillaTo would choose the villa.
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(house);
    entPosing::OnMouseMoveNoShift(200, 225);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    entPosing::OnDownLeft(200, 225);
    entPosing::OnUpLeft(200, 225);
    // The commands are not recorded here, so the command has already run when OnUpLeft returns.
    ASSERT_EQ(m_Manager.GetCount(), 1u);
    entStanding* built = dynamic_cast<entStanding*>(m_Manager.GetList(entLIST_ALL)[0]);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->GetConstruction(), nullptr) << "the house is built through a site";
    // The command linked it at once; the set-up waits for the site.
    EXPECT_EQ(built->GetRoadSegment(), m_Roads.GetSegments()[0]);
    EXPECT_EQ(entSetUpCalls::s_Carpets, 0);
    // -1 means that no preference has been set: the culture hook is asked only when the site ends.
    EXPECT_EQ(built->GetPreferredCulture(), -1);

    // Set after the placement and before the site is processed, so the 90 in the expected time
    // shows that the clock is read when the site ends.
    entTestCity::s_StepTime = 90000;
    // Even an instant site takes two steps: the first brings it half-way and the second completes
    // it. A single Process would leave the site attached.
    sites.SetInstant(true);
    sites.Process(1.0f); // half-way: the house is shown
    EXPECT_NE(built->GetConstruction(), nullptr);
    sites.Process(1.0f); // complete
    EXPECT_EQ(built->GetConstruction(), nullptr);
    EXPECT_EQ(built->GetRoadSegment(), m_Roads.GetSegments()[0]);
    EXPECT_EQ(entSetUpCalls::s_Carpets, 1);
    // The vector comparison checks the number as well as the value: one mark, with value 1.
    EXPECT_EQ(entSetUpCalls::s_Marks, std::vector<int>{1});
    EXPECT_GT(entSetUpCalls::s_SightChecks, 0);
    EXPECT_EQ(built->GetPreferredCulture(), 1);
    // 90000 milliseconds are 90 seconds, and 2 years of 360 add 720, which makes 810.
    EXPECT_EQ(built->GetPreferenceTime(), 90 + 720);

    // A level change does not run the set-up again.
    entConstruction* change = qkNEW(qkMEM_CAT_DEFAULT, entConstruction, entConstruction::KIND_LEVEL_CHANGE);
    // The site is attached to the finished house before the manager receives it. Two more steps
    // then complete it like the first one.
    change->Attach(built);
    sites.AddSite(change);
    sites.Process(1.0f);
    sites.Process(1.0f);
    EXPECT_EQ(built->GetConstruction(), nullptr);
    EXPECT_EQ(entSetUpCalls::s_CultureAsks, 1) << "the preference period starts once, when the house is built";
    // A second set-up would have asked the culture hook again, so the count above and this
    // unchanged time belong together.
    EXPECT_EQ(built->GetPreferenceTime(), 90 + 720);
}

TEST_F(entBuildingPosingTest, ABuildingThatStandsAtOnceIsLinkedAndSetUpByItsCommand)
{
    // No construction manager is created in this test, so linking and set-up both have to happen
    // within the command itself.
    entFillRoadQueries();
    entSetUpCalls::Install();
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    MoveVillaTo(200, 225);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    entPosing::OnDownLeft(200, 225);
    entPosing::OnUpLeft(200, 225);
    ASSERT_EQ(m_Manager.GetCount(), 1u);
    entBuilding* built = dynamic_cast<entBuilding*>(m_Manager.GetList(entLIST_ALL)[0]);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetConstruction(), nullptr) << "without a construction manager there is no site";
    EXPECT_EQ(built->GetRoadSegment(), m_Roads.GetSegments()[0]);
    EXPECT_EQ(entSetUpCalls::s_Carpets, 1);
}

TEST_F(entBuildingPosingTest, TheTreesUnderABuildingArePricedByThePreviewAndClearedByItsCommand)
{
    entForestModule forests(nullptr);
    forests.Reset();
    proPrototype* oak = AddPrototype("oak");
    // Two trees of 30 each make the 60 that is expected in the preview and in the payment.
    oak->m_DestructionCost = 30.0f;
    oak->m_GabaritHeight = 200.0f;
    MoveVillaTo(200, 200);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    // The price is taken before any tree stands, so the later comparison shows the trees' share
    // alone, whatever else the preview includes.
    const float bare = m_Posing.m_Cost;
    const P3f at = m_Posing.m_Ghost->GetPosition();
    entForest* forest = forests.GetForestAt(P2f(at.x, at.y));
    // The trees stand 300 to each side of the ghost's centre, well within its half size of 1000,
    // so its footprint covers them in any direction it may face.
    for (float dx : {-300.0f, 300.0f})
    {
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetLocalPosition(at.x + dx, at.y, at.z);
        forest->AddPart(node, oak);
    }
    // Moving away and back makes the preview price the same spot again, this time with the trees
    // on it.
    MoveVillaTo(201, 200);
    MoveVillaTo(200, 200);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    EXPECT_FLOAT_EQ(m_Posing.m_Cost, bare + 60.0f) << "each tree's destruction is paid with the building";
    // Read before the press, so the difference below covers everything that the click takes from
    // the first city's money.
    const float before = entTestCity::s_Money[0];
    entPosing::OnDownLeft(200, 200);
    entPosing::OnUpLeft(200, 200);
    ASSERT_EQ(m_Manager.GetList(entLIST_BUILDINGS).size(), 1u);
    // The preview only priced the trees. They disappear when the command runs, together with the
    // payment.
    EXPECT_EQ(forest->GetTreeCount(), 0u) << "the command clears the trees on every machine";
    // The access road was laid at the press: the command pays the building and its trees.
    EXPECT_FLOAT_EQ(before - entTestCity::s_Money[0], Prototype("villa")->m_ConstructionCost + 60.0f);
}

TEST_F(entBuildingPosingTest, ACarpetsStartRequestPutsThePlacementInModeTwoAndItsStopEndsIt)
{
    m_Posing.Ignite();
    entFillCarpetLinks();
    // An assertion that stops the test, because the next lines call the hook.
    ASSERT_TRUE(scaGetCarpetHooks().m_StartPosing.IsFilled());
    // The carpets pass the mode as a plain number. 2 has to stay equal to entPOSING_CARPET, which
    // the check of m_Mode holds fast.
    scaGetCarpetHooks().m_StartPosing(2);
    EXPECT_TRUE(m_Posing.m_Active);
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_CARPET);
    scaGetCarpetHooks().m_StopPosing();
    EXPECT_FALSE(m_Posing.m_Active);
    // The catalogue's entry names the prototype it starts with.
    entGetInterfaceHooks().m_StartPosing(Prototype("villa"), entPOSING_ENTITY, true);
    EXPECT_TRUE(m_Posing.m_Active);
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_ENTITY);
    EXPECT_EQ(m_Posing.m_Prototype, Prototype("villa"));
    // The hooks outlive the test, so they are emptied before the placement they lead to is
    // destroyed.
    entClearCarpetLinks();
}

} // namespace

namespace {

// The carpets that the rectangle hook searches. They stand outside the fixture so that the lambda
// reaches them without a capture; SetUp empties them for each test.
std::vector<entPosingCarpet> s_PickCarpets;

// Carpet picking on the same flat world, with the carpets and the enclosed areas answered by
// hooks. The tests set the position and call SnapCarpetPick directly, without a ghost or mouse
// moves.
class entCarpetPickTest : public entBuildingPosingTest
{
protected:
    void SetUp() override
    {
        entBuildingPosingTest::SetUp();
        s_PickCarpets.clear();
        s_Areas = 0;
        entGetInterfaceHooks().m_GetCarpetsInRect = [](float x0, float y0, float x1, float y1,
                                                       qkVector<entPosingCarpet>& out) {
            // A carpet is returned when one of its corners lies in the rectangle widened by 5000.
            // The hook can therefore return a field that is not under the cursor, and the pick has
            // to test the outline itself.
            for (const entPosingCarpet& carpet : s_PickCarpets)
                for (const P2f& p : carpet.m_Outline)
                    if (p.x >= x0 - 5000.0f && p.x <= x1 + 5000.0f && p.y >= y0 - 5000.0f && p.y <= y1 + 5000.0f)
                    {
                        out.push_back(carpet);
                        // Leaves the loop over the corners, so a carpet with several corners
                        // inside is returned once.
                        break;
                    }
        };
        entGetPosingHooks().m_FindEnclosedArea = [](float x, float y, qkVector<P2f>& outline, int32_t& neighbour) {
            // Counted before the answer, so a search that finds no area counts too. The tests use
            // the number to see whether the search was reached at all.
            ++s_Areas;
            if (x > 30000.0f)
                return false;
            outline = {P2f(x - 1000, y - 1000), P2f(x + 1000, y - 1000), P2f(x + 1000, y + 1000)};
            // Different from the neighbour 5 of the fields, so a test can tell which source the
            // pick took its neighbour from.
            neighbour = 77;
            return true;
        };
        // Set directly, since no placement is started. It is the prototype that a field must not
        // already have in order to be picked.
        m_Posing.m_Prototype = Prototype("villa");
    }
    // A square of 3000 with (x, y) as its lowest corner. Its height of 120 differs from the
    // ground's 100, so a polygon height taken from the terrain would show.
    static entPosingCarpet Field(float x, float y, uint32_t id, const void* prototype)
    {
        entPosingCarpet carpet;
        carpet.m_Kind = 1;
        carpet.m_Outline = {P2f(x, y), P2f(x + 3000, y), P2f(x + 3000, y + 3000), P2f(x, y + 3000)};
        carpet.m_Height = 120.0f;
        carpet.m_Id = id;
        carpet.m_NeighbourId = 5;
        carpet.m_Prototype = prototype;
        return carpet;
    }
    void At(float x, float y) { m_Posing.m_Position = P3f(x, y, 100.0f); }
    static inline int32_t s_Areas = 0;
};

TEST_F(entCarpetPickTest, AnOutlinedFieldUnderTheCursorIsPickedUnlessItHasThePrototype)
{
    // Field 31 covers x from 10000 to 13000 and field 32 from 20000 to 23000, so each cursor
    // position below lies in exactly one of them.
    s_PickCarpets.push_back(Field(10000.0f, 10000.0f, 31, nullptr));
    s_PickCarpets.push_back(Field(20000.0f, 10000.0f, 32, Prototype("villa")));
    At(11000.0f, 11000.0f);
    ASSERT_TRUE(m_Posing.SnapCarpetPick());
    EXPECT_EQ(m_Posing.m_TargetCarpetId, 31u);
    EXPECT_EQ(m_Posing.m_TargetNeighbourId, 5);
    EXPECT_EQ(m_Posing.m_Polygon.size(), 4u);
    EXPECT_EQ(m_Posing.m_PolygonHeight, 120.0f);
    // The field that already has the villa: nothing, and no enclosed area is looked for.
    At(21000.0f, 11000.0f);
    EXPECT_FALSE(m_Posing.SnapCarpetPick());
    // The first pick left 31 and four corners behind. A pick that finds nothing has to clear them,
    // or the old field would remain the target.
    EXPECT_EQ(m_Posing.m_TargetCarpetId, 0u);
    EXPECT_TRUE(m_Posing.m_Polygon.empty());
    // Still zero after both picks: a field under the cursor settles the matter, whether it is
    // taken or refused.
    EXPECT_EQ(s_Areas, 0);
}

TEST_F(entCarpetPickTest, WithoutACarpetTheEnclosedAreaIsTakenAndOverARoadNothingIs)
{
    At(15000.0f, 15000.0f);
    ASSERT_TRUE(m_Posing.SnapCarpetPick());
    // Identifier 0 together with a polygon marks an enclosed area that has no carpet yet.
    EXPECT_EQ(m_Posing.m_TargetCarpetId, 0u);
    EXPECT_EQ(m_Posing.m_TargetNeighbourId, 77);
    EXPECT_EQ(m_Posing.m_Polygon.size(), 3u);
    // Beyond x = 30000 the area hook refuses, so the polygon of the first pick has to go.
    At(35000.0f, 15000.0f);
    EXPECT_FALSE(m_Posing.SnapCarpetPick());
    EXPECT_TRUE(m_Posing.m_Polygon.empty());
    Lay(8000.0f, 20000.0f, 40000.0f, 20000.0f);
    At(15000.0f, 20000.0f);
    // The two picks above have already searched, so only the change from here on matters.
    const int32_t areas = s_Areas;
    EXPECT_FALSE(m_Posing.SnapCarpetPick());
    // At x = 15000 the hook would have given an area. The unchanged count shows that the road
    // under the cursor ends the pick before the search.
    EXPECT_EQ(s_Areas, areas);
}

} // namespace
