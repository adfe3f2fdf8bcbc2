// Tests of the selection on a small world: picking and its order, the pointer's classes, clicks, the band around
// the selected object, demolition with its refusals and edits, the destruction cost label, the developer keys and
// the module's block.
#include "appGameCommandsManager.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entConstructionManager.h"
#include "entWorldEditCommand.h"
#include "linkParticle.h"
#include "pfHeadless.h"
#include "pfWindowSystem.h"
#include "qkStreamBin.h"
#include "simSimulationController.h"
#include "srdMeshSegment.h"
#include "uniDemolition.h"
#include "uniPointerTarget.h"
#include "uniSelectionSquare.h"
#include "uniTestWorld.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The SDL scancodes of F1 to F6 are 58 to 63.
constexpr int32_t SCANCODE_F1 = 58;

// Each test builds its entities, roads and carpets with the helpers of uniTestWorld, drives
// m_Selection through clicks or direct calls, and reads the outcome from three places: the
// module's static selected entity, the current segment of m_Roads and the vertices of the band.
// Messages, decorations and panel calls arrive in the static uniSeen, demolition commands and
// money in the static entTestCity. SetUp resets uniSeen, so a test may set its flags without
// putting them back.
class uniSelectionTest : public uniTestWorld
{
protected:
    // A click on the screen point (a pixel is 100 world units).
    void Click(int32_t x, int32_t y) { m_Selection->OnUnitSelection(x, y); }
    // Builds the text expected in entTestCity::s_Sent for a demolished entity. An entity with guid
    // 7 clicked by player 0 gives "5 0 7 20".
    std::string Sent(const entBase* entity, int32_t player = 0) const
    {
        return "5 " + std::to_string(player) + " " + std::to_string(entity->GetGuid()) + " 20";
    }

    // Building sites, for a building under construction.
    entConstructionManager m_Sites;
    linkParticle m_Particles;
};

TEST_F(uniSelectionTest, TheSceneNodeUnderTheRayComesFirstThenTheFootprintUnderTheGroundPoint)
{
    entBase* a = Building("villa", 5000.0f, 5000.0f);
    entBase* b = Building("school", 20000.0f, 20000.0f);
    // A null s_SceneHit means that nothing was hit, so without a graphic the check of b below
    // would fall back to the footprint and find a.
    ASSERT_NE(b->GetGraphic(), nullptr);
    EXPECT_EQ(m_Selection->PickEntity(50, 50, true, true), a);
    // Pixel (51, 48) is world (5100, 4800), 100 and 200 units off the centre. The half side is
    // 200, so a point on the very edge still counts as inside.
    EXPECT_EQ(m_Selection->PickEntity(51, 48, true, true), a);
    EXPECT_EQ(m_Selection->PickEntity(53, 50, true, true), nullptr); // 300 units off the centre: outside
    EXPECT_EQ(m_Selection->PickEntity(80, 80, true, true), nullptr);
    // The ray now reports the node of b while the ground point stays in the middle of a, 15000
    // units away on each axis, so only the order of the two lookups decides the answer.
    uniSeen::s_SceneHit = b->GetGraphic();
    EXPECT_EQ(m_Selection->PickEntity(50, 50, true, true), b);
    // Left set, the hit would keep answering b and the check of the pending destruction would
    // never reach the footprint of a.
    uniSeen::s_SceneHit = nullptr;
    // What waits for its destruction is never picked.
    a->SetPendingDestruction(true);
    EXPECT_EQ(m_Selection->PickEntity(50, 50, true, true), nullptr);
}

TEST_F(uniSelectionTest, ThePointerIsAnEntityBeforeARoadAndARoadBeforeACarpet)
{
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    srdMeshSegment* road = Road(20000.0f, 5000.0f, 30000.0f, 5000.0f);
    ASSERT_NE(road, nullptr);
    scaCarpetSurface* carpet = Carpet(Square(10000.0f, 10000.0f, 2000.0f));
    ASSERT_NE(carpet, nullptr);
    // One pixel per class. (250, 50) is world (25000, 5000), the middle of the road; (110, 110) is
    // (11000, 11000), the middle of the carpet; (300, 300) is bare ground. For (-5, -5) the pick
    // hook returns false, so there is no ground point at all.
    const struct
    {
        int32_t x, y;
        bool found;
        entBase* entity;
        srdMeshSegment* segment;
        scaCarpetSurface* carpet;
    } rows[] = {
        {50, 50, true, building, nullptr, nullptr}, {250, 50, true, nullptr, road, nullptr},
        {110, 110, true, nullptr, nullptr, carpet}, {300, 300, false, nullptr, nullptr, nullptr},
        {-5, -5, false, nullptr, nullptr, nullptr},
    };
    for (const auto& row : rows)
    {
        // A new target for each row, so a pointer found by the row before cannot pass for a result
        // of this one.
        uniPointerTarget target;
        EXPECT_EQ(m_Selection->ClassifyPointer(row.x, row.y, target), row.found) << row.x;
        EXPECT_EQ(target.m_Entity, row.entity) << row.x;
        EXPECT_EQ(target.m_Segment, row.segment) << row.x;
        EXPECT_EQ(target.m_Carpet, row.carpet) << row.x;
        // No traffic is set up in this test, so the hit flag stays false and the object keeps -1,
        // its value for none.
        EXPECT_FALSE(target.m_TrafficHit);
        EXPECT_EQ(target.m_TrafficObject, -1);
    }
    // A building standing over the road hides the segment.
    entBase* over = Building("school", 25000.0f, 5000.0f);
    uniPointerTarget target;
    // The same pixel answered the road in the table above. The school is centred on it, and the
    // target must then name the entity alone, with the segment left null.
    EXPECT_TRUE(m_Selection->ClassifyPointer(250, 50, target));
    EXPECT_EQ(target.m_Entity, over);
    EXPECT_EQ(target.m_Segment, nullptr);
}

TEST_F(uniSelectionTest, ACarpetOfAPlainBuildingIsMarkedPlainAndOneOfAHomeIsNot)
{
    entBase* plain = Building("villa", 5000.0f, 5000.0f);
    entBase* home = Building("house", 40000.0f, 5000.0f);
    // Changes the prototype, which the building reaches through its pointer, so setting it after
    // Building still counts. Room for citizens is what keeps the carpet of the house from being
    // marked plain.
    Prototype("house")->m_MaxCitoyen = 4;
    // Both carpets lie clear of their owner's footprint: the villa ends at 5200 and its carpet
    // begins at 10000. The pointer therefore hits the carpet and finds the building only through
    // the owner link.
    Carpet(Square(10000.0f, 10000.0f, 2000.0f), plain);
    Carpet(Square(30000.0f, 10000.0f, 2000.0f), home);
    uniPointerTarget target;
    ASSERT_TRUE(m_Selection->ClassifyPointer(110, 110, target));
    EXPECT_EQ(target.m_CarpetEntity, plain);
    EXPECT_TRUE(target.m_PlainCarpetEntity);
    // The target is used again, and the plain mark from the first carpet would otherwise be able
    // to survive into the check of the second.
    target.Clear();
    ASSERT_TRUE(m_Selection->ClassifyPointer(310, 110, target));
    EXPECT_EQ(target.m_CarpetEntity, home);
    EXPECT_FALSE(target.m_PlainCarpetEntity);
}

TEST_F(uniSelectionTest, AClickSelectsTheEntityOrTheRoadAndTheBandFollows)
{
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    srdMeshSegment* road = Road(20000.0f, 5000.0f, 30000.0f, 5000.0f);
    uniSelectionSquare* band = m_Selection->GetSelectionSquare();

    Click(50, 50);
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), building);
    // Only a lower bound, since the module may tell the panels more than once for a click.
    EXPECT_GE(uniSeen::s_PanelsShown, 1);
    // Four corners, two vertices each, and the first pair again.
    EXPECT_EQ(band->GetVertexCount(), 10u);
    // The fixture's colour for player 0 is 0xFF111111. The band keeps its red, green and blue and
    // carries its own alpha, 0xC8.
    EXPECT_EQ(band->GetTextureFactor(), 0xC8111111u);
    // Each corner of the footprint beside its corner of the outline 50 units outside.
    const qkVector<P3f>& vertices = band->GetVertices();
    ASSERT_EQ(vertices.size(), 10u);
    for (size_t i = 0; i < 10; i += 2)
    {
        // Even vertices are the outline and odd ones the footprint. With a half side of 200 and a
        // margin of 50, the outline lies at 4750 or 5250 and the footprint at 4800 or 5200.
        EXPECT_NEAR(std::fabs(vertices[i].x - 5000.0f), 250.0f, 0.01f) << i;
        EXPECT_NEAR(std::fabs(vertices[i].y - 5000.0f), 250.0f, 0.01f) << i;
        EXPECT_NEAR(std::fabs(vertices[i + 1].x - 5000.0f), 200.0f, 0.01f) << i;
        EXPECT_NEAR(std::fabs(vertices[i + 1].y - 5000.0f), 200.0f, 0.01f) << i;
        // The distances alone would also pass for an outline corner paired with the opposite
        // footprint corner. Comparing the sides on both axes ties each pair to one corner.
        EXPECT_EQ(vertices[i].x > 5000.0f, vertices[i + 1].x > 5000.0f) << i;
        EXPECT_EQ(vertices[i].y > 5000.0f, vertices[i + 1].y > 5000.0f) << i;
    }

    Click(250, 50);
    // Selecting a road lets go of the building: the entity and the current segment are not held
    // together.
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
    EXPECT_EQ(m_Roads.GetCurrentSegment(), road);
    // The exact count depends on how the road is cut into points, so only the shape of a band is
    // checked: at least three pairs, and no vertex without its partner.
    EXPECT_GE(band->GetVertexCount(), 6u);
    EXPECT_EQ(band->GetVertexCount() % 2, 0u);

    // Bare ground clears both kinds of selection, here the road left by the click before.
    Click(300, 300);
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr);
}

TEST_F(uniSelectionTest, AnotherEntityThanTheSelectedOneIsReturnedUntouched)
{
    entBase* a = Building("villa", 5000.0f, 5000.0f);
    entBase* b = Building("school", 20000.0f, 20000.0f);
    m_Selection->Select(a);
    // The return value tells the two cases apart: an entity that is not the selected one comes
    // back as it was given, while letting go of the selected one returns null.
    EXPECT_EQ(m_Selection->Unselect(b, true), b);
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), a);
    EXPECT_EQ(m_Selection->Unselect(a, true), nullptr);
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
    // Unselecting with the panels turns the building colouring back on.
    EXPECT_TRUE(uniSeen::s_Colouring[0]);
}

TEST_F(uniSelectionTest, TheBandOfACarpetOwnerFollowsTheCarpetAndStopsAt299Points)
{
    entBase* owner = Building("villa", 5000.0f, 5000.0f);
    Carpet(Square(4000.0f, 4000.0f, 2000.0f), owner);
    uniSelectionSquare* band = m_Selection->GetSelectionSquare();
    m_Selection->Select(owner);
    // Two vertices for each of the four polygon points, and the first pair again to close the
    // loop.
    EXPECT_EQ(band->GetVertexCount(), 2u * 4u + 2u);

    // A round carpet of 400 points: the first 299 and the closing pair fill the 600 vertices.
    entBase* round = Building("school", 40000.0f, 40000.0f);
    qkVector<P2f> circle;
    for (int32_t i = 0; i < 400; ++i)
    {
        // The negative angle walks the circle clockwise, the same turn as Square gives its
        // corners. Each step is 0.9 degrees.
        const float angle = -6.2831853f * float(i) / 400.0f;
        circle.push_back(P2f(40000.0f + 3000.0f * std::cos(angle), 40000.0f + 3000.0f * std::sin(angle)));
    }
    ASSERT_NE(Carpet(circle, round), nullptr);
    m_Selection->Select(round);
    // All 400 points would need 2 * 400 + 2 = 802 vertices. The cut leaves 2 * 299 + 2 = 600, so
    // the loop still closes within the limit.
    EXPECT_EQ(band->GetVertexCount(), uniSelectionSquare::MAX_VERTICES);
    const qkVector<P3f>& vertices = band->GetVertices();
    ASSERT_EQ(vertices.size(), 600u);
    // Point 299 would start at index 2 * 299 = 598. The closing pair stands there instead, equal
    // to the first pair.
    EXPECT_EQ(vertices[598], vertices[0]);
    EXPECT_EQ(vertices[599], vertices[1]);

    // Without the gabarit shown outside the editor there is no band.
    Prototype("villa")->m_ShowGabarit = false;
    // Building turned the flag on for the prototype, so the test can clear it only afterwards. The
    // owner is selected anew because the band at this moment belongs to the round carpet.
    m_Selection->Select(owner);
    EXPECT_EQ(band->GetVertexCount(), 0u);
}

TEST_F(uniSelectionTest, TheDemolitionToolRefusesWhatThePlayerShouldKnowOfWithItsMessage)
{
    // With the tool on, a click both selects and tries to demolish, so each row below needs a
    // single click.
    uniSeen::s_Demolition = true;
    // Commands are recorded for the network rather than run, so the demolished building stays to be looked at.
    m_Commands.SetRecording(true);
    for (const char* name : {"burning", "hall", "kept", "site", "theirs", "idle", "plain"})
        AddPrototype(name);
    Prototype("hall")->m_IsCityHall = true;
    Prototype("kept")->m_CantBeDemolished = true;
    // A refusal comes in two forms: with a message when the player should learn the reason, and
    // silent for a building of another player or an inactive one. Only the plain building leads to
    // a command.
    const struct
    {
        const char* prototype;
        const char* message; // none: silent
        bool sent;
    } rows[] = {
        {"burning", "WID_BUILDING_IN_FIRE", false},
        {"hall", "WID_BUILDING_IS_TOWNHALL", false},
        {"kept", "WID_BUILDING_CANTBEDEMOLISHED", false},
        {"site", "WID_BUILDING_IN_CONSTRUCTION", false},
        {"theirs", nullptr, false},
        {"idle", nullptr, false},
        {"plain", nullptr, true},
    };
    // The buildings stand 5000 units apart, at pixels 50, 100 and so on up to 350. Their
    // footprints are 400 wide, so a click meets one building although the earlier ones are still
    // standing.
    float x = 5000.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.prototype);
        // The records are static and would pile up over the rows; the checks below count what this
        // one click caused.
        uniSeen::s_Messages.clear();
        entTestCity::s_Sent.clear();
        // Player 1 owns "theirs" and player 0 the others. The click is made as player 0, as the
        // expected command text shows.
        entBase* entity = Building(row.prototype, x, 5000.0f, std::string(row.prototype) == "theirs" ? 1 : 0);
        entBuilding* building = static_cast<entBuilding*>(entity);
        if (std::string(row.prototype) == "burning")
            building->StartFire();
        if (std::string(row.prototype) == "site")
            building->StartConstruction();
        if (std::string(row.prototype) == "idle")
            entity->SetActive(false);
        Click(int32_t(x / 100.0f), 50);
        // Refused or not, the clicked building becomes the selected one.
        EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), entity);
        if (row.message != nullptr)
        {
            ASSERT_EQ(uniSeen::s_Messages.size(), 1u);
            EXPECT_EQ(uniSeen::s_Messages[0], row.message);
        }
        else
            EXPECT_TRUE(uniSeen::s_Messages.empty());
        // Compared with a list of one, so a second command for the same click would fail as well.
        if (row.sent)
            EXPECT_EQ(entTestCity::s_Sent, std::vector<std::string>{Sent(entity)});
        else
            EXPECT_TRUE(entTestCity::s_Sent.empty());
        x += 5000.0f;
    }
}

TEST_F(uniSelectionTest, InFreePlayWhatCannotBeDemolishedIsDemolishedButNotTheCityHall)
{
    uniSeen::s_Demolition = true;
    m_Commands.SetRecording(true);
    // Free play lifts m_CantBeDemolished alone; the refusal of the city hall holds in both modes.
    uniSeen::s_FreePlay = true;
    AddPrototype("kept")->m_CantBeDemolished = true;
    AddPrototype("hall")->m_IsCityHall = true;
    entBase* kept = Building("kept", 5000.0f, 5000.0f);
    Building("hall", 10000.0f, 5000.0f);
    Click(50, 50);
    EXPECT_TRUE(uniSeen::s_Messages.empty());
    EXPECT_EQ(entTestCity::s_Sent, std::vector<std::string>{Sent(kept)});
    Click(100, 50);
    EXPECT_EQ(uniSeen::s_Messages, std::vector<std::string>{"WID_BUILDING_IS_TOWNHALL"});
    // Still the one command of the first building, so the click on the hall added none.
    EXPECT_EQ(entTestCity::s_Sent.size(), 1u);
}

TEST_F(uniSelectionTest, ARoadDemolishedByPlayerTwoGoesAndItsCostIsBookedToTheirDemolitions)
{
    srdMeshSegment* road = Road(20000.0f, 5000.0f, 30000.0f, 5000.0f);
    ASSERT_NE(road, nullptr);
    // Read before the click, since the click destroys the segment and the pointer must not be used
    // after it.
    const float cost = road->GetDestructionCost();
    entTestCity::s_CurrentPlayer = 2;
    uniSeen::s_Demolition = true;
    // Recording is off here, so the demolition runs within the click and its effects can be
    // checked at once.
    Click(250, 50);
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr);
    EXPECT_EQ(m_Selection->GetSelectionSquare()->GetVertexCount(), 0u);
    if (cost != 0.0f)
    {
        EXPECT_FLOAT_EQ((entTestCity::s_Budget[{2, 2}]), cost);
        // The player starts with 1000, so a cost of 250 would leave 750.
        EXPECT_FLOAT_EQ(entTestCity::s_Money[2], 1000.0f - cost);
    }
    // The cost goes to the player who demolished: player 0 keeps the full amount.
    EXPECT_FLOAT_EQ(entTestCity::s_Money[0], 1000.0f);
}

// While the game commands record, the demolition tool sends a road's and a carpet's demolition as command 13 and
// nothing goes until the commands run.
TEST_F(uniSelectionTest, TheDemolitionToolSendsRoadAndCarpetDemolitionsThatChangeNothingUntilTheyRun)
{
    ASSERT_NE(Road(20000.0f, 5000.0f, 30000.0f, 5000.0f), nullptr);
    Carpet(Square(10000.0f, 10000.0f, 2000.0f));
    // Static because the callback captures nothing and can reach only names of static lifetime. It
    // outlives the test, hence the clear on the next line.
    static std::vector<std::vector<uint8_t>> s_Demolitions;
    s_Demolitions.clear();
    // Takes a copy of the bytes from the start of the buffer up to the write position, because the
    // stream belongs to the caller and is only lent for the call.
    m_Commands.SetSendCallback([](qkStreamBin& stream) {
        s_Demolitions.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
    });
    m_Commands.SetRecording(true);
    uniSeen::s_Demolition = true;
    Click(250, 50);
    Click(110, 110);
    m_Commands.SetRecording(false);
    // Both clicks are done and recorded, yet the road and the carpet are still there: recording a
    // demolition must not change the world.
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
    EXPECT_EQ(m_Carpets->GetSurfaceCarpets().size(), 1u);
    ASSERT_EQ(s_Demolitions.size(), 2u);
    // In the order of the clicks, road first and then carpet.
    const uint8_t kinds[2] = {uint8_t(entEDIT_DEMOLISH_ROAD_SEGMENT), uint8_t(entEDIT_DEMOLISH_CARPET)};
    for (size_t i = 0; i < 2; ++i)
    {
        // Byte 0 of a recorded command is its number and byte 4 the kind of edit, which is what
        // tells the two demolitions apart.
        EXPECT_EQ(s_Demolitions[i][0], uint8_t(appGameCommandsManager::CMD_WORLD_EDIT));
        EXPECT_EQ(s_Demolitions[i][4], kinds[i]);
        qkStreamBin stream;
        stream.CreateCopy(s_Demolitions[i].data(), uint32_t(s_Demolitions[i].size()));
        // Returns how many commands it ran, one for each recorded stream. This is the moment at
        // which the world changes.
        EXPECT_EQ(m_Commands.ExecCommands(stream), 1u);
    }
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    EXPECT_TRUE(m_Carpets->GetSurfaceCarpets().empty());
}

TEST_F(uniSelectionTest, AFreeCarpetUnderTheDemolitionToolGoes)
{
    Carpet(Square(10000.0f, 10000.0f, 2000.0f));
    Carpet(Square(30000.0f, 10000.0f, 2000.0f));
    uniSeen::s_Demolition = true;
    Click(110, 110);
    ASSERT_EQ(m_Carpets->GetSurfaceCarpets().size(), 1u);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    m_Carpets->GetSurfaceCarpets()[0]->GetCentroid(x, y, z);
    // The carpet that is left spans 30000 to 32000, so its centre is 31000. The count alone would
    // not show that the right one went.
    EXPECT_NEAR(x, 31000.0f, 1.0f);
}

TEST_F(uniSelectionTest, TheDestructionCostLabelShowsWhatTheToolWouldDemolishButNotTheCityHall)
{
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    AddPrototype("hall")->m_IsCityHall = true;
    Building("hall", 10000.0f, 5000.0f);
    float cost = 0.0f;
    P3f position;
    m_Selection->OnMouseMoveDestruction(50, 50);
    EXPECT_FALSE(m_Selection->GetCostLabel(cost, position)); // not demolishing
    uniSeen::s_Demolition = true;
    m_Selection->OnMouseMoveDestruction(50, 50);
    // The label exists only when the call returns true, so the cost and the position mean
    // something only after this check.
    ASSERT_TRUE(m_Selection->GetCostLabel(cost, position));
    EXPECT_FLOAT_EQ(cost, building->GetDestructionCost());
    EXPECT_FLOAT_EQ(position.x, 5000.0f);
    m_Selection->OnMouseMoveDestruction(100, 50);
    // The label of the villa was showing until now, so the hall must take it away and not merely
    // fail to add its own.
    EXPECT_FALSE(m_Selection->GetCostLabel(cost, position));
    m_Selection->OnMouseMoveDestruction(300, 300);
    EXPECT_FALSE(m_Selection->GetCostLabel(cost, position));
}

TEST_F(uniSelectionTest, F3AndF4ChooseTheWinterDecorationsAndNoneWhenTheDeveloperKeysAreOn)
{
    const char* old = std::getenv("VH_WINDOW");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string kept = old != nullptr ? old : "";
    setenv("VH_WINDOW", "headless", 1);
    // Closes a window system that an earlier test may have left open under the old setting, before
    // the headless keys are used.
    pfWindowShutdown();
    // The flag is static and shared with the other tests, so its value is kept here and put back
    // at the end.
    const bool keys = simSimulationController::IsKeysVictoryDefeatOn();
    // 58 + 2 is scancode 60, F3; the + 3 further down gives 61, F4.
    pfHeadlessKey(SCANCODE_F1 + 2, true);
    simSimulationController::SetKeysVictoryDefeatOn(false);
    m_Selection->Process();
    // F3 is down, but with the developer keys off the module ignores it.
    EXPECT_TRUE(uniSeen::s_Decorations.empty());
    simSimulationController::SetKeysVictoryDefeatOn(true);
    // F3 is still held, so turning the flag on is the only change since the last Process, and it
    // brings "winter".
    m_Selection->Process();
    pfHeadlessKey(SCANCODE_F1 + 2, false);
    pfHeadlessKey(SCANCODE_F1 + 3, true);
    m_Selection->Process();
    pfHeadlessKey(SCANCODE_F1 + 3, false);
    // A Process with no key down must add nothing, or the list below would have a third entry.
    m_Selection->Process();
    EXPECT_EQ(uniSeen::s_Decorations, (std::vector<std::string>{"winter", "none"}));
    simSimulationController::SetKeysVictoryDefeatOn(keys);
    pfWindowShutdown();
    // A variable that was not set is removed again rather than set to empty text, since getenv
    // tells the two apart.
    if (old != nullptr)
        setenv("VH_WINDOW", kept.c_str(), 1);
    else
        unsetenv("VH_WINDOW");
}

TEST_F(uniSelectionTest, TheBlockIsItsVersionWordAndReadingItClearsTheSelection)
{
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    m_Selection->Select(building);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    // One method serves both directions and the mode of the stream picks which, so the mode has to
    // be set before the call.
    ASSERT_TRUE(m_Selection->Serialize(out));
    // Writing leaves the selection alone; only reading clears it.
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), building);
    qkStreamBin in;
    in.CreateCopy(out.GetBuffer(), out.GetLength());
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Selection->Serialize(in));
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
    EXPECT_EQ(m_Selection->GetSelectionSquare()->GetVertexCount(), 0u);
    // A block cut short is refused.
    qkStreamBin cut;
    // The block holds nothing but its version word, so one byte less already cuts that word, and
    // Serialize must return false.
    cut.CreateCopy(out.GetBuffer(), out.GetLength() - 1);
    cut.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(m_Selection->Serialize(cut));
}

TEST_F(uniSelectionTest, ARoadReselectionWaitsForTheNextProcess)
{
    srdMeshSegment* road = Road(20000.0f, 5000.0f, 30000.0f, 5000.0f);
    // Only notes the point, the middle of the road. No segment becomes current before Process
    // looks for it there.
    m_Selection->ReselectRoadAt(25000.0f, 5000.0f);
    EXPECT_TRUE(m_Selection->IsRoadReselectionPending());
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr);
    m_Selection->Process();
    EXPECT_FALSE(m_Selection->IsRoadReselectionPending());
    EXPECT_EQ(m_Roads.GetCurrentSegment(), road);
    // The late selection also builds the band, as a click on the road does.
    EXPECT_GT(m_Selection->GetSelectionSquare()->GetVertexCount(), 0u);
}

// The module's Reset forgets the selected entity without telling the band or the panels, and drops a road
// reselection that was waiting for the next Process.
TEST_F(uniSelectionTest, AResetForgetsTheSelectionQuietlyAndDropsAPendingReselection)
{
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    Road(20000.0f, 5000.0f, 30000.0f, 5000.0f);
    Click(50, 50);
    ASSERT_EQ(uniSelectionModule::GetSelectedEntity(), building);
    // Both values are taken after the click and before Reset, so any call to the panels or change
    // of the band by Reset shows as a difference.
    const int panels = uniSeen::s_PanelsShown;
    const uint32_t band = m_Selection->GetSelectionSquare()->GetVertexCount();
    m_Selection->ReselectRoadAt(25000.0f, 5000.0f);
    m_Selection->Reset();
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
    EXPECT_FALSE(m_Selection->IsRoadReselectionPending());
    EXPECT_EQ(uniSeen::s_PanelsShown, panels) << "the panels are not told";
    EXPECT_EQ(m_Selection->GetSelectionSquare()->GetVertexCount(), band) << "nor the band";
    // The flag alone could be cleared while the point was still kept. Running Process shows that
    // nothing is left to act on.
    m_Selection->Process();
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr) << "the dropped reselection selects no road";
}

} // namespace
