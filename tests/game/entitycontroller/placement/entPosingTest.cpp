// Tests of the placement object: a headless script of mouse moves and clicks that gives one placement command,
// the rotation steps, the exchange of modes 10 and 2 with Shift, the resource question, the forced first
// building, the error texts, the cost rounding, the housing layout, the placement tests and the world edits
// booked to the acting player.
#include "entPosing.h"
#include "appGameCommandsManager.h"

#include "entCarpetLinks.h"
#include "entPosingCommand.h"
#include "entPosingHooks.h"
#include "entPosingItems.h"
#include "entPosingRules.h"
#include "entTestSupport.h"
#include "entWorldEdit.h"
#include "entWorldEditRecords.h"
#include "genModuleEvent.h"
#include "ovwYesNoBoxModule.h"
#include "pfHeadless.h"
#include "pfWindowSystem.h"
#include "qkINI.h"
#include "qkUniString.h"
#include "scaCarpetManager.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"
#include "wdNetworkSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// The SDL scancodes of the two shift keys, as a keyboard gives them.
constexpr int32_t SCANCODE_LSHIFT = 225;
// Both keys are needed: the exchange test drives the left one for an exchange that happens and the
// right one for the exchange that a clicked point holds back.
constexpr int32_t SCANCODE_RSHIFT = 229;

// The hooks installed in SetUp are lambdas without captures, so what they record has to go into
// statics. Statics outlive the single test, which is why SetUp clears the commands, the forced
// flag and the shown keys before anything is started. The texts may stay, since a key gives the
// same text every time.
struct Seen
{
    // Filled by the send callback in the order of sending. A command run directly through
    // ExecPlacementCommand does not pass that callback, so tests that use that way look at the
    // manager and the money instead.
    static inline std::vector<entPosingCommand> s_Commands;
    // Plays the forced first building: one hook reads it and the other sets it back to false. A
    // test raises it before StartPosing and can tell from it afterwards whether the placement
    // cleared it.
    static inline bool s_Forced = false;
    static inline std::vector<std::string> s_Shown;
    // A std::map keeps its nodes in place when others are added, so a pointer TextOf handed out
    // for one key survives requests for other keys.
    static inline std::map<std::string, std::u16string> s_Texts;
};

// Gives a text that is recognisably derived from its key: "villa" becomes u"uk:villa". A test can
// thus check that a text was looked up, and under which key, without a language file. The
// characters are widened one by one, which is right for plain ASCII keys like the ones used here.
const char16_t* TextOf(const char* key)
{
    // The map owns the string, so the pointer returned stays usable after the call. A second
    // request for the same key writes the same characters again.
    std::u16string& text = Seen::s_Texts[key];
    text = u"uk:";
    for (const char* c = key; *c != 0; ++c)
        text.push_back(char16_t(*c));
    return text.c_str();
}

// Fixture for the placement tests: a flat terrain, a road manager, one placement object and hooks
// that replace the camera, the texts and the forced building. GoogleTest builds a new fixture for
// each test, so members start fresh, while statics and global hooks are reset by SetUp. The static
// handlers such as entPosing::OnMouseMoveNoShift are called without an object, yet their effect is
// read from m_Posing.
class entPosingTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the command manager, the entity manager and the prototypes
        // used below are inherited from it.
        entWorldTest::SetUp();
        Seen::s_Commands.clear();
        Seen::s_Forced = false;
        wdSetNetworkSession(false);
        Seen::s_Shown.clear();
        entPosingHooks& hooks = entGetPosingHooks();
        // The camera looks straight down: a screen pixel is 100 world units.
        hooks.m_PickScreenPoint = [](int32_t x, int32_t y, P3f& out) {
            // Pixel (50, 40) becomes the world point (5000, 4000, 0). The z is 0 on purpose of the
            // mapping alone; the 100 that placed entities show in z comes from the height field. A
            // negative pixel counts as a miss.
            out = P3f(float(x) * 100.0f, float(y) * 100.0f, 0.0f);
            return x >= 0 && y >= 0;
        };
        // The network's side: every command 3 sent is read back from the stream.
        m_Commands.SetSendCallback([](qkStreamBin& stream) {
            qkStreamBin in;
            // The stream has just been written, so its write position is the number of bytes to
            // copy. Reading from a copy leaves the sender's stream and its position untouched.
            in.CreateCopy(stream.GetBuffer(), stream.Tell());
            in.SetMode(qkSTREAM_MODE_READ);
            int32_t id = 0;
            entPosingCommand command;
            // The record is the 4-byte command id followed by the command's own data. The
            // conditions run from left to right, so the command is read only after the id has
            // matched, and a different command or a short record is left out of s_Commands.
            if (in.Read(&id, 4, 1) == 1 && id == appGameCommandsManager::CMD_PLACE && command.Serialize(in))
                Seen::s_Commands.push_back(command);
        });
        // The box is kept in an optional so that a test can take it away with reset() and see what
        // placement does when there is nobody to ask.
        m_Box.emplace(nullptr);
        hooks.m_HasForcedPrototype = [] { return Seen::s_Forced; };
        hooks.m_ClearForcedPrototype = [] { Seen::s_Forced = false; };
        hooks.m_GetText = TextOf;
        hooks.m_ShowConstructionText = [](const char* key) { Seen::s_Shown.push_back(key); };
        // Cells are 800 wide, 64 by 64 of them at height 100. Tests that name cells or map edges
        // rely on this: x = 5000 falls into cell 6, and 62 * 800 = 49600 is already too near the
        // far edge.
        m_Field.SetGeometry(800.0f, 1.0f);
        m_Field.Reset(64, 64, 100.0f);
        m_Terrain.m_Field = &m_Field;
        // Below the ground height of 100, so the whole map is dry land. The slope test raises it
        // to 150 to put the same ground under water.
        m_Terrain.m_WaterLevel = 50;
        m_Terrain.m_NotifyRegions = false;
        // The placement gets the address of m_Terrain, so the field pointer and water level are
        // filled in first. The slope test calls this again after it changes the level.
        m_Posing.SetTerrain(&m_Terrain);
        for (const char* name : {"villa", "house", "school"})
            Prototype(name)->m_EntityClassID = entCLASS_BUILDING;
        // Has to follow the loop, which has just made the house an ordinary building. With this
        // class the houses are found in the housing list that the block test counts.
        Prototype("house")->m_EntityClassID = entCLASS_STANDING;
        Prototype("rock")->m_EntityClassID = entCLASS_RESOURCE;
    }
    void TearDown() override
    {
        // The first argument forces the stop. Without it a test that ends with the forced building
        // still wanted would leave its placement running, because such a placement refuses an
        // ordinary stop. It also has to end before the roads and the base's world are taken down.
        m_Posing.StopPosing(true, false, false);
        wdSetNetworkSession(false);
        m_Roads.DestroyAll(false);
        entWorldTest::TearDown();
    }

    vhKeptHooks m_Hooks;
    // Handed to m_Posing by address, like the terrain. Members are destroyed in reverse order of
    // declaration, so the rules, field and terrain declared above m_Posing outlive it; moving them
    // below it would break that.
    entPosingRules m_FootprintRules;
    tcHeightField m_Field;
    entFootprintRect::Terrain m_Terrain;
    srdRoadManager m_Roads;
    entPosing m_Posing;
    // The placement's question opens the yes/no box.
    std::optional<ovwYesNoBoxModule> m_Box;
};

// Follows one placement from the mouse to the command and then from the command to the entity. The
// sending half plays player 0; the executing half is given another owner, so that a mix-up of the
// two players would show in the money.
TEST_F(entPosingTest, AHeadlessScriptOfMovesAndAClickGivesOnePlacementCommand)
{
    // The footprint rules alone: the buildings here lay no access road.
    m_Posing.SetRules(&m_FootprintRules);
    // With recording on, the placement leaves through the send callback and is found in
    // s_Commands. Tests that leave it off find the entity in the manager right after the click.
    m_Commands.SetRecording(true);
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("villa"));
    ASSERT_NE(m_Posing.m_Ghost, nullptr);
    entPosing::OnMouseMoveNoShift(40, 30);
    entPosing::OnMouseMoveNoShift(50, 40);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    // The villa's construction cost alone: the ground is flat and the footprint rules add no
    // access road.
    EXPECT_EQ(m_Posing.m_Cost, 50.0f);
    entPosing::OnDownLeft(50, 40);
    EXPECT_TRUE(Seen::s_Commands.empty()); // the press arms; the release places
    entPosing::OnUpLeft(50, 40);
    ASSERT_EQ(Seen::s_Commands.size(), 1u);
    const entPosingCommand& sent = Seen::s_Commands[0];
    EXPECT_EQ(sent.m_PrototypeIndex, Prototype("villa")->m_InternalID);
    EXPECT_EQ(sent.m_Owner, 0);
    EXPECT_EQ(sent.m_Cost, 50.0f);
    // x and y are the pixel times 100, from the last move before the click; z is the terrain
    // height, since the pick itself returned 0.
    EXPECT_EQ(sent.m_Transform.GetTranslation(), P3f(5000.0f, 4000.0f, 100.0f));

    // The record travels and every machine builds the same entity; the payer is the command's player.
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    // Serialize both writes and reads, depending on the mode of the stream, so it is called on a
    // copy rather than on the const record.
    entPosingCommand copy = sent;
    ASSERT_TRUE(copy.Serialize(out));
    qkStreamBin in;
    in.CreateCopy(out.GetBuffer(), out.GetLength());
    in.SetMode(qkSTREAM_MODE_READ);
    entPosingCommand received;
    ASSERT_TRUE(received.Serialize(in));
    // A player other than the local one. If execution charged whoever sits at this machine, player
    // 0 would lose the 50 instead of player 2.
    received.m_Owner = 2;
    entBase* built = m_Posing.ExecPlacementCommand(received);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetPlayerID(), 2);
    EXPECT_EQ(built->GetPosition(), P3f(5000.0f, 4000.0f, 100.0f));
    // The instance name is the prototype's name with the entity's guid appended, so a villa with
    // guid 7 is called "villa7".
    EXPECT_EQ(std::string(built->GetInstanceName().c_str()), "villa" + std::to_string(built->GetGuid()));
    EXPECT_EQ(entTestCity::s_Money[2], 950.0f);
    EXPECT_EQ(entTestCity::s_Money[0], 1000.0f);
    EXPECT_EQ((entTestCity::s_Budget[{2, 0}]), 50.0f);
    // Uses count() because operator[] would add an entry for player 0 while looking for it.
    EXPECT_EQ(entTestCity::s_Budget.count({0, 0}), 0u);
}

// The mouse reaches placement through the input bindings: the actions placement binds are declared with the
// module, so the cursor's moves and a press and release there place the building.
TEST_F(entPosingTest, MovesAndAClickThroughTheInputBindingsGiveOnePlacementCommand)
{
    // Exists before StartPosing, because the bindings through which the events below reach
    // placement belong to it. The test calls no entPosing handler itself; the way there is what it
    // checks.
    genModuleEvent events(nullptr);
    m_Posing.SetRules(&m_FootprintRules);
    m_Commands.SetRecording(true);
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("villa"));
    for (const entPosing::Action& action : entPosing::ACTIONS)
        EXPECT_GE(events.FindAction(action.m_Name), 0) << action.m_Name;
    // The unshifted move must be bound to placement. Without this check a missing binding would
    // show only as a wrong position further down.
    EXPECT_STREQ(events.GetBoundAction(genModuleEvent::EVENT_MOVE, 0, genModuleEvent::MODIFIER_NONE),
                 "entPosing::OnMouseMove");
    events.OnMouseMove(40, 30);
    events.OnMouseMove(50, 40);
    EXPECT_EQ(m_Posing.GetPosition().x, 5000.0f);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    events.OnMouseButton(0, true);
    EXPECT_TRUE(Seen::s_Commands.empty());
    events.OnMouseButton(0, false);
    ASSERT_EQ(Seen::s_Commands.size(), 1u);
    EXPECT_EQ(Seen::s_Commands[0].m_Transform.GetTranslation(), P3f(5000.0f, 4000.0f, 100.0f));
    // A second placement declares nothing twice.
    m_Posing.StopPosing(true, false, false);
    // Taken after the first placement has ended, so a second StartPosing that declared its actions
    // again would raise the count.
    const uint32_t actions = events.GetActionCount();
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    EXPECT_EQ(events.GetActionCount(), actions);
}

TEST_F(entPosingTest, ACommandWithBadInputsIsDroppedWithALogLine)
{
    // A command that passes every check. Each row spoils one field of a copy, so a refusal can be
    // blamed on that field; at the end the good command itself is run to show that it was
    // acceptable all along.
    entPosingCommand good;
    good.Set(Prototype("villa")->m_InternalID, qmMatrix(true), 1, 0u, nullptr, 10.0f);
    struct Row
    {
        const char* m_Name;
        // A lambda without captures converts to this plain function pointer, which lets the table
        // stay a constant array. The spoiled transform element, 13, is the y of the translation,
        // and one such element must be enough for a refusal.
        void (*m_Spoil)(entPosingCommand&);
    };
    const Row rows[] = {
        {"index beyond the table", [](entPosingCommand& c) { c.m_PrototypeIndex = 999; }},
        {"negative index", [](entPosingCommand& c) { c.m_PrototypeIndex = -5; }},
        {"unknown player", [](entPosingCommand& c) { c.m_Owner = 7; }},
        {"transform not finite", [](entPosingCommand& c) { c.m_Transform[13] = std::nanf(""); }},
        {"cost not finite", [](entPosingCommand& c) { c.m_Cost = INFINITY; }},
        {"negative cost", [](entPosingCommand& c) { c.m_Cost = -1.0f; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        entPosingCommand bad = good;
        row.m_Spoil(bad);
        // The number of reports is taken anew per row, so a command that is dropped silently and
        // one that is reported twice both fail.
        const size_t reports = s_Reports.size();
        EXPECT_EQ(m_Posing.ExecPlacementCommand(bad), nullptr);
        EXPECT_EQ(s_Reports.size(), reports + 1);
        EXPECT_EQ(m_Manager.GetCount(), 0u);
    }
    // A class without exemplar.
    Prototype("school")->m_EntityClassID = 77;
    // Index, player, transform and cost are all in order here, so the command gets past those
    // checks and fails only when an entity of class 77 has to be made.
    entPosingCommand noClass = good;
    noClass.m_PrototypeIndex = Prototype("school")->m_InternalID;
    EXPECT_EQ(m_Posing.ExecPlacementCommand(noClass), nullptr);
    // Checked after all the refusals and before the good command: none of them may have charged
    // player 1.
    EXPECT_EQ(entTestCity::s_Money[1], 1000.0f);
    EXPECT_NE(m_Posing.ExecPlacementCommand(good), nullptr);
    EXPECT_EQ(entTestCity::s_Money[1], 950.0f) << "the villa's own price, not the 10 sent";
}

// The machine that runs command 3 prices the placement by the preview's rules and charges that, whatever price
// came with it; a price that differs is logged.
TEST_F(entPosingTest, APlacementCommandIsChargedTheExecutingMachinesPriceNotTheOneSent)
{
    const int32_t villa = Prototype("villa")->m_InternalID;
    const float real = Prototype("villa")->m_ConstructionCost;
    // The list below sends 0 and 1 as wrong prices. The real one must exceed both, or one of those
    // rows would count as a correct price and expect no log line.
    ASSERT_GT(real, 1.0f);
    for (float sent : {0.0f, 1.0f, real, 100000.0f})
    {
        SCOPED_TRACE(sent);
        // Puts the players' money and budgets back to their starting state, so each price is
        // checked against 1000 and an empty budget.
        entTestCity::Install();
        qmMatrix at(true);
        at.SetTranslation(P3f(20000.0f + sent, 20000.0f, 100.0f));
        entPosingCommand command;
        command.Set(villa, at, 1, 0u, nullptr, sent);
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        const int32_t id = appGameCommandsManager::CMD_PLACE;
        // Builds the stream by hand in the layout the send callback reads: the 4-byte id, then the
        // command. It then runs through ExecCommands, the way a received command goes, and not
        // through the placement object directly.
        out.Write(&id, 4, 1);
        ASSERT_TRUE(command.Serialize(out));
        qkStreamBin stream;
        stream.CreateCopy(out.GetBuffer(), out.GetLength());
        const size_t lines = CountReports("it costs");
        EXPECT_EQ(m_Commands.ExecCommands(stream), 1u);
        EXPECT_EQ(entTestCity::s_Money[1], 1000.0f - real);
        EXPECT_EQ((entTestCity::s_Budget[{1, 0}]), real);
        // Three of the four prices sent differ from the villa's and must add one line each; the
        // matching one must add none.
        EXPECT_EQ(CountReports("it costs"), lines + (sent != real ? 1u : 0u));
    }
    // On uneven ground a flattened building pays its earthwork too: what the preview showed for the same spot.
    Prototype("villa")->m_PosingType = E_POSING_TYPE_FLATTEN;
    // The footprint becomes 2000 by 2000 so that it reaches over several height samples; the
    // earthwork depends on the ground under it.
    Prototype("villa")->m_GabaritWidth = 2000.0f;
    Prototype("villa")->m_GabaritHeight = 2000.0f;
    for (uint32_t i = 0; i < 64; ++i)
        m_Field.GetHeights().At(i, 30) = uint16_t(100 + 40 * (i % 3));
    m_Posing.SetRules(&m_FootprintRules);
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("villa"));
    // Pixel 240 is world 24000, which is 30 cells of 800: the ghost stands on the row of samples
    // just made uneven with heights 100, 140, 180 and again 100.
    entPosing::OnMouseMoveNoShift(240, 240);
    entPosing::OnMouseMoveNoShift(240, 241);
    ASSERT_NE(m_Posing.m_Ghost, nullptr);
    const float preview = m_Posing.m_Cost;
    entPosingCommand free;
    // Takes the ghost's own matrix, so both prices are worked out for the same spot and turn. The
    // price 0 inside the command must not influence the result.
    free.Set(villa, m_Posing.m_Ghost->GetMatrix(), 1, 0u, nullptr, 0.0f);
    EXPECT_EQ(m_Posing.PriceCommand(free, *Prototype("villa")), preview);
    EXPECT_GT(preview, real) << "the ground under the ghost is uneven";
}

// A building that is also one of the posing catalogue's items is free only when placed as an item (a free
// placement, which sends the price 0); placed from the construction panel it pays its price. Before, the
// executing machine let every catalogue building go free, and the sample house cost nothing from the panel.
TEST_F(entPosingTest, ACatalogueItemIsFreeOnlyWhenPlacedAsAnItem)
{
    // The catalogue is reached through entPosingItems::Get(). If an instance exists already the
    // test borrows it; otherwise it makes one that lives until the end of the test.
    std::optional<entPosingItems> own;
    if (entPosingItems::Get() == nullptr)
        own.emplace();
    entPosingItems* items = entPosingItems::Get();
    ASSERT_NE(items, nullptr);
    qkINI settings;
    // A catalogue with the villa as its single named item, parsed from text so that no file is
    // needed.
    settings.Parse(qkString("[POSING_ITEM1]\nName = villa\n"), false);
    items->SetSettings(&settings);
    items->LoadItems();
    ASSERT_TRUE(entPosing::IsFreeItem(*Prototype("villa")));
    const int32_t villa = Prototype("villa")->m_InternalID;
    const float real = Prototype("villa")->m_ConstructionCost;
    // The price sent tells the two ways of placing apart. The real price is charged as it is, 0
    // means placed as an item and is free, and 1 is neither, so the full price is charged.
    const struct
    {
        float m_Sent;
        float m_Charged;
    } cases[] = {{real, real}, {0.0f, 0.0f}, {1.0f, real}};
    float x = 20000.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Sent);
        entTestCity::Install();
        qmMatrix at(true);
        at.SetTranslation(P3f(x, 20000.0f, 100.0f));
        // Moves the next villa 3000 further along x, clear of the one just placed.
        x += 3000.0f;
        entPosingCommand command;
        command.Set(villa, at, 1, 0u, nullptr, c.m_Sent);
        ASSERT_NE(m_Posing.ExecPlacementCommand(command), nullptr);
        EXPECT_EQ(entTestCity::s_Money[1], 1000.0f - c.m_Charged);
    }
    // The settings are a local object, so the catalogue must let go of them before the test
    // returns. A borrowed catalogue is then loaded again, because otherwise the villa would stay a
    // free item for later tests.
    items->SetSettings(nullptr);
    if (!own)
        items->LoadItems();
}

TEST_F(entPosingTest, AnAutomaticCarpetsObjectBelongsToNoPlayerAndCostsNothing)
{
    // Carries no player and no price, unlike a command: the entity gets owner -1, and the checks
    // below go through all four players to see that nobody was charged.
    entBase* placed = m_Posing.PlaceCarpetObject(*Prototype("villa"), P3f(3000.0f, 2000.0f, 100.0f), 0u);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetPlayerID(), -1);
    EXPECT_EQ(placed->GetPosition(), P3f(3000.0f, 2000.0f, 100.0f));
    for (int32_t player = 0; player < 4; ++player)
        EXPECT_EQ(entTestCity::s_Money[player], 1000.0f) << player;
    EXPECT_TRUE(entTestCity::s_Budget.empty());
    EXPECT_EQ(m_Manager.GetCount(), 1u);
    // The same owner from the command stream is refused: only the carpets' own placement names no player.
    entPosingCommand sent;
    sent.Set(Prototype("villa")->m_InternalID, qmMatrix(true), -1, 0u, nullptr, 0.0f);
    // Exactly one report and still one entity: the refusal happens before anything is made.
    const size_t reports = s_Reports.size();
    EXPECT_EQ(m_Posing.ExecPlacementCommand(sent), nullptr);
    EXPECT_EQ(s_Reports.size(), reports + 1);
    EXPECT_EQ(m_Manager.GetCount(), 1u);
}

TEST_F(entPosingTest, ShiftTurnsTheGhostByTheNearerStep)
{
    // With 8 steps a step is 45 degrees, and the index is the nearest step plus 2, as the ghost
    // stands a quarter turn ahead of the mouse direction. 30 degrees is nearer to 45 than to 0,
    // giving 1 + 2 = 3; 20 and -10 are nearer to 0, giving 2. A step count of 0 must still give an
    // answer, here the same 2 for angle 0.
    EXPECT_EQ(entPosing::RotationIndexForAngle(30.0f * 0.017453292f, 8), 3);
    EXPECT_EQ(entPosing::RotationIndexForAngle(20.0f * 0.017453292f, 8), 2);
    EXPECT_EQ(entPosing::RotationIndexForAngle(-10.0f * 0.017453292f, 8), 2);
    EXPECT_EQ(entPosing::RotationIndexForAngle(0.0f, 0), 2);
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("villa"));
    entPosing::OnMouseMoveNoShift(50, 40);
    // Kept to show that turning leaves the ghost where it is: with Shift held the mouse gives a
    // direction from this point, not a new position.
    const P3f where = m_Posing.m_Position;
    // The mouse goes 30 degrees off from the ghost with Shift held: k = 0 (30 away) against k + 1 (15 away).
    entPosing::OnMouseMoveWithShift(50 + 9, 40 + 5);
    EXPECT_TRUE(m_Posing.m_Rotating);
    EXPECT_EQ(m_Posing.m_RotationIndex, 3);
    // Index 3 times 45 degrees is 135; the factor turns degrees into radians.
    EXPECT_NEAR(m_Posing.m_RotationAngle, 135.0f * 0.017453292f, 1e-5f);
    EXPECT_EQ(m_Posing.m_Position, where);
    // A prototype without steps turns in eight.
    Prototype("villa")->m_SnapRotationAngle = 0;
    // Straight along y from the ghost is 90 degrees, two steps of 45, and 2 + 2 = 4. The finite
    // check after it guards against a division by the step count of 0.
    entPosing::OnMouseMoveWithShift(50, 40 + 10);
    EXPECT_EQ(m_Posing.m_RotationIndex, 4);
    EXPECT_TRUE(std::isfinite(m_Posing.m_RotationAngle));
    entPosing::OnMouseMoveNoShift(50, 40);
    EXPECT_FALSE(m_Posing.m_Rotating);
}

TEST_F(entPosingTest, ShiftExchangesTheCarpetFieldAndThePolygonBeforeTheFirstPoint)
{
    const char* old = std::getenv("VH_WINDOW");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. The pointer
    // itself is used later only to ask whether the variable was set, so that an unset variable is
    // not restored as an empty one.
    const std::string kept = old != nullptr ? old : "";
    setenv("VH_WINDOW", "headless", 1);
    pfWindowShutdown();
    m_Posing.StartPosing(entPOSING_CARPET_FIELD, false);
    // No key is down yet, so processing must leave the mode it was started with.
    m_Posing.Process();
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_CARPET_FIELD);
    pfHeadlessKey(SCANCODE_LSHIFT, true);
    m_Posing.Process();
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_CARPET);
    // A second pass with the key still held must not flip the mode back: the mode follows the
    // state of the key and is not toggled by each pass.
    m_Posing.Process();
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_CARPET);
    // A leftover outline point, there to show that the change back to the carpet field empties the
    // polygon.
    m_Posing.m_Polygon.push_back(P2f(1, 1));
    pfHeadlessKey(SCANCODE_LSHIFT, false);
    m_Posing.Process();
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_CARPET_FIELD);
    EXPECT_TRUE(m_Posing.m_Polygon.empty());
    // With a point clicked the mode stays.
    m_Posing.m_PointCount = 1;
    pfHeadlessKey(SCANCODE_RSHIFT, true);
    // Shift is held just as before; the point count of 1 is what keeps the mode now.
    m_Posing.Process();
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_CARPET_FIELD);
    pfHeadlessKey(SCANCODE_RSHIFT, false);
    // Shut down while the variable still says headless, so the window system with the simulated
    // keys is not carried into the next test; only then is the environment put back.
    pfWindowShutdown();
    if (old != nullptr)
        setenv("VH_WINDOW", kept.c_str(), 1);
    else
        unsetenv("VH_WINDOW");
}

TEST_F(entPosingTest, ARoadOverAResourceAsksFirst)
{
    // Stands at (8000, 4000), halfway along the road from (5000, 4000) to (11000, 4000) that the
    // clicks below describe.
    entBase* rock = Make(entCLASS_RESOURCE, "rock", -1, 8000.0f, 4000.0f);
    m_Posing.StartPosing(entPOSING_ROAD, false);
    entPosing::OnMouseMoveNoShift(50, 40);
    entPosing::OnDownLeft(50, 40);
    ASSERT_EQ(m_Posing.m_PointCount, 1u);
    entPosing::OnUpLeft(50, 40); // quick: waits for the next click
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    entPosing::OnMouseMoveNoShift(110, 40);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    // The rock does not make the road invalid. It is listed as something the road would destroy,
    // and that list is the reason for the question on the next press.
    ASSERT_EQ(m_Posing.m_ResourcesDestroyed.size(), 1u);
    // The second click would normally lay the road. Here it opens the box and blocks the placement
    // until AnswerQuestion is called.
    entPosing::OnDownLeft(110, 40);
    EXPECT_TRUE(m_Box->IsOpen());
    EXPECT_TRUE(m_Posing.m_Blocked);
    // Blocked: clicks and plain moves are ignored.
    entPosing::OnDownLeft(110, 40);
    EXPECT_TRUE(m_Box->IsOpen());
    // The box's No: it closes, then the answer.
    m_Box->Close();
    m_Posing.AnswerQuestion(false);
    EXPECT_FALSE(m_Posing.m_Blocked);
    // After No the road is not laid and the rock stays, but the placement is still active, so the
    // player can try again from the same first point.
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    EXPECT_FALSE(rock->IsRemoving());
    EXPECT_TRUE(m_Posing.m_Active);
    // Asked again, Yes places as if clicked: the road is laid, the rock goes and the player pays.
    entPosing::OnMouseMoveNoShift(110, 40);
    entPosing::OnDownLeft(110, 40);
    EXPECT_TRUE(m_Box->IsOpen());
    // Read before the answer: placing the road goes on to a next piece, and the cost member then
    // no longer has to hold the price of this one.
    const float cost = m_Posing.m_Cost;
    m_Box->Close();
    m_Posing.AnswerQuestion(true);
    EXPECT_EQ(m_Roads.GetSegments().size(), 1u);
    EXPECT_TRUE(rock->IsRemoving());
    EXPECT_EQ(cost, 150.0f); // 6000 long at 50 per 2000
    EXPECT_EQ(entTestCity::s_Money[0], 1000.0f - cost);
}

// Without a yes/no box nobody could answer: the road over the resource is refused and the placement goes on.
TEST_F(entPosingTest, WithoutTheQuestionBoxARoadOverAResourceIsRefused)
{
    // Removes the box that SetUp made; everything after it repeats the road over the rock.
    m_Box.reset();
    entBase* rock = Make(entCLASS_RESOURCE, "rock", -1, 8000.0f, 4000.0f);
    m_Posing.StartPosing(entPOSING_ROAD, false);
    entPosing::OnMouseMoveNoShift(50, 40);
    entPosing::OnDownLeft(50, 40);
    entPosing::OnUpLeft(50, 40);
    entPosing::OnMouseMoveNoShift(110, 40);
    // The resource is still noticed without a box, so the refusal below comes from the question
    // that cannot be asked.
    ASSERT_EQ(m_Posing.m_ResourcesDestroyed.size(), 1u);
    entPosing::OnDownLeft(110, 40);
    // Not blocked: with no box there would be no answer to end the block, and the placement would
    // stay stuck.
    EXPECT_FALSE(m_Posing.m_Blocked);
    EXPECT_TRUE(m_Roads.GetSegments().empty());
    EXPECT_FALSE(rock->IsRemoving());
    EXPECT_TRUE(m_Posing.m_Active);
}

TEST_F(entPosingTest, TheForcedFirstBuildingRefusesAStopWithoutForce)
{
    Seen::s_Forced = true;
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("villa"));
    // Neither an unforced StopPosing nor Cancel may end the placement while the forced building is
    // still missing.
    m_Posing.StopPosing(false, true, true);
    EXPECT_TRUE(m_Posing.m_Active);
    m_Posing.Cancel();
    EXPECT_TRUE(m_Posing.m_Active);
    m_Posing.Process();
    // The hint appears when the placement is processed, and one pass gives one text.
    ASSERT_EQ(Seen::s_Shown.size(), 1u);
    EXPECT_EQ(Seen::s_Shown[0], "MR_BUILD_TOWNHALL");
    // A click places at once (no armed press) and ends the forced placement on this machine.
    entPosing::OnMouseMoveNoShift(50, 40);
    ASSERT_TRUE(m_Posing.m_Valid);
    // No release follows. The press alone places the villa, and since recording is off the entity
    // is in the manager at once. The flag is cleared and the placement ends in the same step.
    entPosing::OnDownLeft(50, 40);
    EXPECT_EQ(m_Manager.GetCount(), 1u);
    EXPECT_FALSE(Seen::s_Forced);
    EXPECT_FALSE(m_Posing.m_Active);
    // A command of another player does not end it here.
    Seen::s_Forced = true;
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    entPosingCommand other;
    // Player 3 is not the local player, so the command builds the villa for that player but leaves
    // this machine's forced flag and placement alone.
    other.Set(Prototype("villa")->m_InternalID, qmMatrix(true), 3, 0u, nullptr, 0.0f);
    ASSERT_NE(m_Posing.ExecPlacementCommand(other), nullptr);
    EXPECT_TRUE(Seen::s_Forced);
    // The force argument ends the placement although the flag is still up.
    m_Posing.StopPosing(true, true, true);
    EXPECT_FALSE(m_Posing.m_Active);
}

TEST_F(entPosingTest, ErrorTextsOfEveryCode)
{
    // Runs one step past both ends: 0 to 40 are the valid codes, while -1 and 41 must give no key
    // and leave the caller's text as it was.
    for (int32_t code = -1; code <= 41; ++code)
    {
        SCOPED_TRACE(code);
        qkUniString text;
        // A marker set before each call, so that a text left alone can be told from one that was
        // emptied.
        text = u"unchanged";
        entPosing::GetErrorText(text, code);
        const char* key = entPosing::GetErrorKey(code);
        if (code < 0 || code > 40)
        {
            EXPECT_EQ(key, nullptr);
            EXPECT_TRUE(text == u"unchanged");
            continue;
        }
        ASSERT_NE(key, nullptr);
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // key starts with the prefix.
        EXPECT_EQ(std::string(key).rfind("POSINGERROR_", 0), 0u);
        EXPECT_TRUE(text == TextOf(key));
    }
    EXPECT_STREQ(entPosing::GetErrorKey(0), "POSINGERROR_NOTENOUGHGOLD");
    EXPECT_STREQ(entPosing::GetErrorKey(27), "POSINGERROR_INVALIDPOSINGDUMMYWATER");
    EXPECT_STREQ(entPosing::GetErrorKey(40), "POSINGERROR_CROSSROADSANGLE");
}

TEST_F(entPosingTest, TheCostIsAWholeNumberWithAMinimumOfOneOutsideRoadsAndDrags)
{
    // The footprint rules alone: the buildings here lay no access road.
    m_Posing.SetRules(&m_FootprintRules);
    // With the building itself free, the cost item in each row is the whole sum, and the rounding
    // can be read directly from the result.
    Prototype("villa")->m_ConstructionCost = 0.0f;
    struct Row
    {
        int32_t m_Mode;
        float m_Items;
        float m_Expected;
    };
    // Halves go up, so 12.5 gives 13 and 12.49 gives 12. For a building 0.3 would round to 0 and
    // is lifted to 1; roads and drags have no such minimum and stay at 0.
    const Row rows[] = {{entPOSING_ENTITY, 12.5f, 13.0f}, {entPOSING_ENTITY, 12.49f, 12.0f},
                        {entPOSING_ENTITY, 0.3f, 1.0f},   {entPOSING_ROAD, 0.3f, 0.0f},
                        {entPOSING_DRAG, 0.3f, 0.0f},     {entPOSING_ROAD, 0.0f, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.m_Mode << " " << row.m_Items);
        m_Posing.StartPosing(row.m_Mode, false);
        if (row.m_Mode == entPOSING_ENTITY)
        {
            m_Posing.SetPrototype(Prototype("villa"));
            entPosing::OnMouseMoveNoShift(50, 40);
        }
        // Put in after the mouse move, which prices the placement itself; set earlier, the item
        // could be replaced before ComputeCost sees it.
        m_Posing.m_CostItems.assign(1, entPosingCostItem{row.m_Items, P3f()});
        EXPECT_TRUE(m_Posing.ComputeCost());
        EXPECT_EQ(m_Posing.m_Cost, row.m_Expected);
        m_Posing.StopPosing(true, false, false);
    }
    // Free placements keep the cost and always pass; without a ghost mode 0 cannot pay.
    m_Posing.StartPosing(entPOSING_ENTITY, true);
    m_Posing.SetPrototype(Prototype("villa"));
    m_Posing.m_Cost = 7.0f;
    // More than the player's 1000, so a free placement that looked at its items would fail here or
    // change the cost of 7.
    m_Posing.m_CostItems.assign(1, entPosingCostItem{5000.0f, P3f()});
    EXPECT_TRUE(m_Posing.ComputeCost());
    EXPECT_EQ(m_Posing.m_Cost, 7.0f);
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    // The prototype is set directly and the ghost taken away, to reach a state with something to
    // price but nothing standing on the ground.
    m_Posing.m_Prototype = Prototype("villa");
    m_Posing.SetGhostEntity(nullptr);
    EXPECT_FALSE(m_Posing.ComputeCost());
    // Too dear for the player: error 0 and not valid.
    m_Posing.SetPrototype(Prototype("villa"));
    // Dearer than the 1000 the player has; the next mouse move prices the villa anew and finds it
    // too expensive.
    Prototype("villa")->m_ConstructionCost = 5000.0f;
    entPosing::OnMouseMoveNoShift(50, 40);
    EXPECT_FALSE(m_Posing.m_Valid);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOTENOUGHGOLD);
}

TEST_F(entPosingTest, TheHousingLayout)
{
    m_Posing.m_Prototype = Prototype("house");
    m_Posing.m_LotWidth = 1000.0f;
    m_Posing.m_LotDepth = 1500.0f;
    const float road = 2000.0f;
    // One double row is two lots back to back plus a road: 2 * 1500 + 2000 = 5000.
    const float pitch = 2.0f * 1500.0f + road;
    // The first length runs along the rows and decides the houses in a row; the second runs across
    // them and decides how many rows fit.
    struct Row
    {
        float m_Length1;
        float m_Length2;
        int32_t m_DoubleRows;
        bool m_Single;
        int32_t m_PerRow;
    };
    // In the first row 12500 holds two pitches of 5000, and the 2500 left is exactly half a pitch,
    // enough for a single row. Along the row 5995 less the road leaves 3995, taken as 4 lots of
    // 1000, while 3980 in the second gives 3: a tiny shortfall is forgiven, a larger one is not.
    // In the last, 1000 is less than half a pitch, so there is no row at all.
    const Row rows[] = {
        {road + 3995.0f, 2.5f * pitch, 2, true, 4}, // half a pitch left holds a single row; 3.995 widths: 4
        {road + 3980.0f, 2.0f * pitch, 2, false, 3},
        {3980.0f, 0.5f * pitch, 0, true, 3}, // no double row: the whole length counts
        {500.0f, 1000.0f, 0, false, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Length2);
        m_Posing.LayoutHousingBlock(P2f(row.m_Length1, 0.0f), P2f(0.0f, row.m_Length2));
        EXPECT_EQ(m_Posing.m_RowPitch, pitch);
        EXPECT_EQ(m_Posing.m_DoubleRows, row.m_DoubleRows);
        EXPECT_EQ(m_Posing.m_SingleRow, row.m_Single);
        EXPECT_EQ(m_Posing.m_HousesPerRow, row.m_PerRow);
    }
    m_Posing.LayoutHousingBlock(P2f(road + 3995.0f, 0.0f), P2f(0.0f, 2.5f * pitch));
    // Two double rows and a single one are 5 rows, with 4 houses each at 50, so 1000.
    EXPECT_EQ(m_Posing.GetHousingBlockCost(), 5.0f * 4.0f * 50.0f);
    // A lot of width 0 holds no house: the block is refused with error 3.
    m_Posing.m_LotWidth = 0.0f;
    // The number of houses is a length divided by the lot width, so a width of 0 needs its own
    // answer: no houses instead of an infinite number.
    m_Posing.LayoutHousingBlock(P2f(9000.0f, 0.0f), P2f(0.0f, 9000.0f));
    EXPECT_EQ(m_Posing.m_HousesPerRow, 0);
    // Cleared first, so the error found after the call must have been set by it.
    m_Posing.m_Error = entPOSINGERROR_NONE;
    m_Posing.BuildHousingBlock(true);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NOROOM);
}

TEST_F(entPosingTest, AHousingBlockIsBuiltForThePlayerWhoPlacedIt)
{
    // Not the default player 0, so houses or costs booked to the wrong player would show.
    entTestCity::s_CurrentPlayer = 1;
    m_Posing.StartPosing(entPOSING_ENTITY, false);
    m_Posing.SetPrototype(Prototype("house"));
    Prototype("house")->m_GabaritWidth = 1000.0f;
    Prototype("house")->m_GabaritHeight = 1500.0f;
    Prototype("house")->m_ConstructionCost = 10.0f;
    entPosing::OnMouseMoveNoShift(50, 40);
    entPosing::OnDownLeft(50, 40);
    // The press arms the house without placing it; whether a house or a block comes out is decided
    // by how far the mouse is dragged before the release.
    ASSERT_TRUE(m_Posing.m_Armed);
    // 0.74 of the width stays a house; beyond 0.75 the drag lays out a block.
    entPosing::OnMouseMoveNoShift(50, 40);
    m_Posing.OnMouseMove(50, 40, false);
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_ENTITY);
    // The drag is now 11000 by 8000, far beyond three quarters of the 1000 wide lot, and the mode
    // changes. The move is repeated at the same spot before the block's validity and layout are
    // read.
    entPosing::OnMouseMoveNoShift(160, 120);
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_HOUSING_BLOCK);
    entPosing::OnMouseMoveNoShift(160, 120);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    EXPECT_GT(m_Posing.m_HousesPerRow, 0);
    // A double row counts as two rows, a single row as one. The number and the cost are taken
    // before the release, which returns the placement to single houses.
    const int32_t houses = m_Posing.m_HousesPerRow * (2 * m_Posing.m_DoubleRows + (m_Posing.m_SingleRow ? 1 : 0));
    const float cost = m_Posing.m_Cost;
    entPosing::OnUpLeft(160, 120);
    EXPECT_EQ(m_Posing.m_Mode, entPOSING_ENTITY);
    EXPECT_EQ(m_Posing.m_PlacementFrames, 3);
    EXPECT_EQ(int32_t(m_Manager.GetList(entLIST_HOUSING).size()), houses);
    for (const entBase* house : m_Manager.GetList(entLIST_HOUSING))
        EXPECT_EQ(house->GetPlayerID(), 1);
    EXPECT_FALSE(m_Roads.GetSegments().empty());
    EXPECT_EQ(entTestCity::s_Money[1], 1000.0f - cost);
    EXPECT_EQ(entTestCity::s_Money[0], 1000.0f);
}

TEST_F(entPosingTest, RoadSlopeAndMapMargin)
{
    // 600 up over a length of 1000 is a slope of 0.6 and too steep; 570 over the same length,
    // 0.57, is accepted. The limit lies between the two.
    entPosingProfilePiece steep;
    steep.m_Start = P3f(8000, 8000, 1000);
    steep.m_End = P3f(9000, 8000, 1600);
    EXPECT_EQ(m_Posing.TestRoadSlope(steep, true), entPOSINGERROR_SLOPETOOHIGH);
    steep.m_End.z = 1570;
    EXPECT_EQ(m_Posing.TestRoadSlope(steep, true), entPOSINGERROR_NONE);
    // With intermediate points the first steep stretch fails.
    steep.m_Points.push_back(P2f(1000.0f, 500.0f));
    steep.m_Points.push_back(P2f(1400.0f, 600.0f));
    EXPECT_EQ(m_Posing.TestRoadSlope(steep, true), entPOSINGERROR_SLOPETOOHIGH);
    // Under the water (ground 100 below a level of 150).
    m_Terrain.m_WaterLevel = 150;
    m_Posing.SetTerrain(&m_Terrain);
    steep.m_Points.clear();
    // The slope is acceptable and the points are cleared, so the water alone decides. The second
    // argument says whether the road may run under water: with true the same piece passes.
    EXPECT_EQ(m_Posing.TestRoadSlope(steep, false), entPOSINGERROR_INVALIDTERRAINTYPE);
    EXPECT_EQ(m_Posing.TestRoadSlope(steep, true), entPOSINGERROR_NONE);

    const float c = 800.0f;
    // One cell of 800 away from the map's edge is far enough.
    const P2f inside[4] = {P2f(c, c), P2f(2 * c, c), P2f(2 * c, 2 * c), P2f(c, 2 * c)};
    EXPECT_EQ(m_Posing.TestMapMargin(inside), entPOSINGERROR_NONE);
    const P2f atEdge[4] = {P2f(c * 62, c), P2f(2 * c, c), P2f(2 * c, 2 * c), P2f(c, 2 * c)};
    EXPECT_EQ(m_Posing.TestMapMargin(atEdge), entPOSINGERROR_NOROOM);
    // Comparisons with NaN are false, so a test written as "refuse if outside" would let this
    // corner through. It must be refused like a corner beyond the margin.
    const P2f nan[4] = {P2f(std::nanf(""), c), P2f(2 * c, c), P2f(2 * c, 2 * c), P2f(c, 2 * c)};
    EXPECT_EQ(m_Posing.TestMapMargin(nan), entPOSINGERROR_NOROOM);
}

TEST_F(entPosingTest, TheCarpetPolygonClosesNearItsFirstPointAndAtTheFifteenth)
{
    m_Posing.StartPosing(entPOSING_CARPET, false);
    auto at = [](float x, float y) { return P3f(x, y, 0.0f); };
    // Three points are already there, enough for an outline, so the next position may close it.
    m_Posing.m_Points = {at(10000, 10000), at(14000, 10000), at(14000, 14000)};
    m_Posing.m_PointCount = 3;
    struct Row
    {
        float m_X;
        float m_Y;
        bool m_Closed;
    };
    // The outline closes within 400 of the first point: 399 away does, along x or along y, and
    // exactly 400 does not.
    const Row rows[] = {{10399.0f, 10000.0f, true}, {10400.0f, 10000.0f, false}, {10000.0f, 10399.0f, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_X);
        m_Posing.m_Position = at(row.m_X, row.m_Y);
        m_Posing.SnapPosition(0.0f);
        EXPECT_EQ(m_Posing.m_PolygonClosed, row.m_Closed);
        if (row.m_Closed)
        {
            // On closing the position jumps onto the first point itself, so the outline ends where
            // it began.
            EXPECT_EQ(m_Posing.m_Position.x, 10000.0f);
        }
    }
    // Fourteen points clicked: the next one closes wherever it is.
    m_Posing.m_Points.clear();
    for (int i = 0; i < 14; ++i)
        m_Posing.m_Points.push_back(at(10000.0f + 500.0f * float(i), 10000.0f + float(i % 2) * 3000.0f));
    // Far from the first point, so nearness cannot be the reason for closing; the number of points
    // is.
    m_Posing.m_Position = at(30000, 30000);
    m_Posing.SnapPosition(0.0f);
    EXPECT_TRUE(m_Posing.m_PolygonClosed);
    // A point 9000 from the last is pulled back to 8000.
    m_Posing.m_Points = {at(10000, 10000)};
    m_Posing.m_Position = at(19000, 10000);
    m_Posing.SnapPosition(0.0f);
    // The direction is kept and the length cut to 8000: 10000 + 8000 = 18000.
    EXPECT_NEAR(m_Posing.m_Position.x, 18000.0f, 0.01f);
    EXPECT_FALSE(m_Posing.m_PolygonClosed);
    // A second click closer than 10 to the last point adds nothing.
    m_Posing.m_Valid = true;
    // 5 along both axes is about 7.07 away, under the limit of 10, and is ignored as a double
    // click. The next position is just over 11 away and is added.
    m_Posing.m_Position = at(10005, 10005);
    m_Posing.Click(0, 0, false);
    EXPECT_EQ(m_Posing.m_Points.size(), 1u);
    m_Posing.m_Position = at(10011, 10000);
    m_Posing.Click(0, 0, false);
    EXPECT_EQ(m_Posing.m_Points.size(), 2u);
}

TEST_F(entPosingTest, BorderAndCandidateAndPolylineRules)
{
    m_Posing.StartPosing(entPOSING_BORDER, false);
    m_Posing.m_Points = {P3f(1000, 1000, 0)};
    m_Posing.m_PointCount = 1;
    m_Posing.m_Snaps.assign(1, entPosingSnap());
    m_Posing.m_Snaps[0].m_Snapped = true;
    // From a snapped first point a border straight along y is refused; one that moves 2000
    // sideways on the same way is accepted.
    m_Posing.m_Position = P3f(1000, 5000, 0);
    m_Posing.TestBorder();
    EXPECT_FALSE(m_Posing.m_Valid);
    m_Posing.m_Position = P3f(3000, 5000, 0);
    m_Posing.TestBorder();
    EXPECT_TRUE(m_Posing.m_Valid);
    // Set by hand, so the result after the next call shows whether TestBorder accepted the border;
    // with an unsnapped first point it must not, and it reports no error for it.
    m_Posing.m_Valid = false;
    m_Posing.m_Snaps[0].m_Snapped = false;
    m_Posing.TestBorder();
    EXPECT_FALSE(m_Posing.m_Valid);
    EXPECT_EQ(m_Posing.m_Error, entPOSINGERROR_NONE);

    entPosingCandidate list[3];
    uint32_t count = 0;
    // The list holds the three nearest in rising order. 5, 2 and 9 fill it as 2, 5, 9; 1 pushes
    // out the 9; 7 is farther than all and dropped; the second 2 pushes out the 5, leaving 1, 2,
    // 2. Equal distances are both kept.
    for (float d : {5.0f, 2.0f, 9.0f, 1.0f, 7.0f, 2.0f})
        entPosing::InsertSnapCandidate(entPosingCandidate{P2f(d, 0), nullptr, nullptr, 0}, count, list, 3, d);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(list[0].m_Distance, 1.0f);
    EXPECT_EQ(list[1].m_Distance, 2.0f);
    EXPECT_EQ(list[2].m_Distance, 2.0f);

    const PosingRoadPiece pieces[] = {{P3f(0, 0, 0), P3f(100, 0, 0)},
                                      {P3f(100, 0, 0), P3f(101, 1, 0)},
                                      {P3f(101, 1, 0), P3f(200, 1, 0)},
                                      {P3f(200, 1, 0), P3f(300, 2, 0)},
                                      {P3f(300, 2, 0), P3f(300, 100, 0)}};
    PosingRoadPiece out[5];
    // The first four pieces run almost along x, with the tiny slanted one of about 1.4 length
    // among them, and merge into one from (0, 0) to (300, 2). The last turns by a right angle and
    // stays a piece of its own.
    ASSERT_EQ(entPosing::SimplifyPolyline(pieces, out, 5), 2u);
    EXPECT_EQ(out[0].m_End, P3f(300, 2, 0));
    EXPECT_EQ(out[1].m_End, P3f(300, 100, 0));

    P2f crossing;
    // A true crossing gives its point. In the second call the other line starts 0.5 above and does
    // not reach the first, but is close enough for its end to be projected down to (5, 0). In the
    // third it starts 2 above, which is too far.
    EXPECT_TRUE(entPosing::IntersectOrProject(crossing, P2f(0, 0), P2f(10, 0), P2f(5, -5), P2f(5, 5)));
    EXPECT_EQ(crossing, P2f(5, 0));
    EXPECT_TRUE(entPosing::IntersectOrProject(crossing, P2f(0, 0), P2f(10, 0), P2f(5, 0.5f), P2f(5, 5)));
    EXPECT_EQ(crossing, P2f(5, 0));
    EXPECT_FALSE(entPosing::IntersectOrProject(crossing, P2f(0, 0), P2f(10, 0), P2f(5, 2), P2f(5, 5)));
}

TEST_F(entPosingTest, EachEditBooksTheActingPlayerOnly)
{
    entTestCity::s_CurrentPlayer = 0;
    const qkVector<P2f> square{P2f(8000, 8000), P2f(12000, 8000), P2f(12000, 12000), P2f(8000, 12000)};
    const qkVector<PosingRoadPiece> chain{{P3f(8000, 20000, 100), P3f(16000, 20000, 100)}};
    entFootprintRect flat;
    flat.InitAxisAligned(P2f(30000, 30000), 2000, 2000);
    qkVector<qmMatrix> houses(1, qmMatrix(true));
    houses[0].SetTranslation(P3f(40000, 40000, 100));
    entFootprintRect block;
    block.InitAxisAligned(P2f(40000, 40000), 5000, 5000);
    const int32_t villa = Prototype("villa")->m_InternalID;
    // Every edit is brought to one signature so that the same refusals and bookings can be checked
    // for all four. The inputs come through a const void pointer because a lambda that captures
    // them would not convert to a function pointer.
    struct Row
    {
        const char* m_Name;
        bool (*m_Edit)(int32_t player, float cost, const void* data);
    };
    // Only pointers to the locals above, so these must stay alive as long as the rows are run.
    struct Data
    {
        const qkVector<P2f>* m_Square;
        const qkVector<PosingRoadPiece>* m_Chain;
        const entFootprintRect* m_Flat;
        const qkVector<qmMatrix>* m_Houses;
        const entFootprintRect* m_Block;
        int32_t m_Villa;
    } data{&square, &chain, &flat, &houses, &block, villa};
    const Row rows[] = {
        {"carpet with its building",
         [](int32_t p, float c, const void* d) {
             const Data& x = *static_cast<const Data*>(d);
             return entWorldEdit::LayCarpet(p, *x.m_Square, 100.0f, qkString("motif"), x.m_Villa, 0.0f, true, c);
         }},
        {"road chain",
         [](int32_t p, float c, const void* d) {
             return entWorldEdit::LayRoadChain(p, *static_cast<const Data*>(d)->m_Chain, 0, false, false, false, c);
         }},
        {"flattening",
         [](int32_t p, float c, const void* d) {
             return entWorldEdit::FlattenTerrain(p, *static_cast<const Data*>(d)->m_Flat, 600.0f, 0.3f, -1.0f, c);
         }},
        {"housing block",
         [](int32_t p, float c, const void* d) {
             const Data& x = *static_cast<const Data*>(d);
             return entWorldEdit::BuildHousingBlock(p, x.m_Villa, {}, 0, *x.m_Houses, *x.m_Block, c);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        entTestCity::Install();
        // Installed again after the city: the local player is 0 while the edits are made for
        // player 2, so booking by the local player would be caught.
        entGetSimulationHooks().m_GetCurrentPlayer = [] { return 0; };
        const uint32_t entities = m_Manager.GetCount();
        const size_t segments = m_Roads.GetSegments().size();
        // Refused: an unknown player, a cost that is not a number, a negative cost; nothing changes.
        EXPECT_FALSE(row.m_Edit(7, 10.0f, &data));
        // The same inputs as in the accepted call below except for player or cost, so nothing but
        // that value can be the reason for the refusal.
        EXPECT_FALSE(row.m_Edit(2, std::nanf(""), &data));
        EXPECT_FALSE(row.m_Edit(2, -3.0f, &data));
        EXPECT_EQ(m_Manager.GetCount(), entities);
        EXPECT_EQ(m_Roads.GetSegments().size(), segments);
        EXPECT_TRUE(entTestCity::s_Budget.empty());
        ASSERT_TRUE(row.m_Edit(2, 40.0f, &data));
        EXPECT_EQ(entTestCity::s_Money[2], 960.0f);
        for (int32_t other : {0, 1, 3})
            EXPECT_EQ(entTestCity::s_Money[other], 1000.0f) << other;
        // One booking in all: a second entry would mean that another player or another budget line
        // was charged as well.
        ASSERT_EQ(entTestCity::s_Budget.size(), 1u);
        EXPECT_EQ((entTestCity::s_Budget[{2, 0}]), 40.0f);
    }
    // The buildings made by the edits belong to player 2.
    for (const entBase* entity : m_Manager.GetList(entLIST_BUILDINGS))
        EXPECT_EQ(entity->GetPlayerID(), 2);
}

// The carpet field and the housing block sent at price 0 are charged what this machine prices them at.
TEST_F(entPosingTest, ACarpetFieldAndAHousingBlockSentForNothingPayTheirPrice)
{
    const int32_t villa = Prototype("villa")->m_InternalID;
    Prototype("villa")->m_ConstructionCost = 10.0f;
    entCarpetFieldRecord field;
    field.m_Player = 1;
    field.m_Polygon = {P2f(8000, 8000), P2f(12000, 8000), P2f(12000, 12000), P2f(8000, 12000)};
    field.m_Height = 100.0f;
    field.m_Motif = qkString("motif");
    field.m_PrototypeIndex = villa;
    entHousingBlockRecord block;
    block.m_Player = 1;
    block.m_PrototypeIndex = villa;
    // Three copies of the identity matrix, which the loop then moves to x = 30000, 33000 and
    // 36000, inside the block centred on 33000.
    block.m_Houses.assign(3, qmMatrix(true));
    for (size_t i = 0; i < block.m_Houses.size(); ++i)
        block.m_Houses[i].SetTranslation(P3f(30000.0f + 3000.0f * float(i), 30000.0f, 100.0f));
    block.m_Block.InitAxisAligned(P2f(33000, 30000), 9000, 3000);
    // 40 m by 40 m at 10 a square metre; three houses at 10.
    const float fieldPrice = m_Posing.PriceCarpetField(Prototype("villa"), field.m_Polygon);
    EXPECT_EQ(fieldPrice, 16000.0f);
    EXPECT_EQ(m_Posing.PriceHousingBlock(*Prototype("villa"), 3, {}), 30.0f);
    // The field costs 16000, more than the usual 1000, so the player needs more money for the
    // edits to go through.
    entTestCity::s_Money[1] = 100000.0f;
    ASSERT_TRUE(m_Commands.LayCarpetField(field));
    EXPECT_EQ(entTestCity::s_Money[1], 100000.0f - fieldPrice);
    ASSERT_TRUE(m_Commands.BuildHousingBlock(block));
    // Both amounts are gone: 100000 - 16000 - 30 = 83970.
    EXPECT_EQ(entTestCity::s_Money[1], 100000.0f - fieldPrice - 30.0f);
    EXPECT_EQ(m_Manager.GetList(entLIST_BUILDINGS).size(), 4u) << "the field's building and three houses";
    for (const entBase* building : m_Manager.GetList(entLIST_BUILDINGS))
        EXPECT_EQ(building->GetPlayerID(), 1);
    // Neither record names a cost, so each differs from the price worked out here and is logged
    // once.
    EXPECT_EQ(CountReports("it costs"), 2u);
}

// A removal clears what placement may clear, whoever owns it, and the acting player's own entities; another
// player's building stays, whether it is named by its guid or lies inside a carpet that clears its inside.
TEST_F(entPosingTest, ARemovalClearsTreesAndTheActorsOwnEntitiesButNotAnotherPlayersBuilding)
{
    AddPrototype("oak")->m_EntityClassID = entCLASS_TREE;
    // The pairs show what decides. For a building it is the owner, and owner -1 does not count as
    // the actor's; for a tree or a resource the owner does not matter.
    const struct
    {
        const char* m_Case;
        uint32_t m_Class;
        const char* m_Prototype;
        int32_t m_Owner;
        bool m_Removed;
    } rows[] = {
        {"the actor's own building", entCLASS_BUILDING, "villa", 1, true},
        {"another player's building", entCLASS_BUILDING, "villa", 2, false},
        {"a building of no player", entCLASS_BUILDING, "villa", -1, false},
        {"another player's tree", entCLASS_TREE, "oak", 2, true},
        {"a resource of no player", entCLASS_RESOURCE, "rock", -1, true},
    };
    const qkVector<P2f> square{P2f(8000, 8000), P2f(12000, 8000), P2f(12000, 12000), P2f(8000, 12000)};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        // Far outside the carpet's square, so it can be removed by its guid alone; the second
        // entity stands in the middle of the square and is never named.
        entBase* named = Make(row.m_Class, row.m_Prototype, row.m_Owner, 30000.0f, 30000.0f);
        EXPECT_EQ(entWorldEdit::RemoveEntity(1, named->GetGuid()), row.m_Removed);
        EXPECT_EQ(named->IsRemoving(), row.m_Removed);
        entBase* inside = Make(row.m_Class, row.m_Prototype, row.m_Owner, 10000.0f, 10000.0f);
        // The carpet has no building of its own (-1) and costs nothing, so clearing the inside is
        // its only effect on entities.
        ASSERT_TRUE(entWorldEdit::LayCarpet(1, square, 100.0f, qkString("motif"), -1, 0.0f, true, 0.0f));
        EXPECT_EQ(inside->IsRemoving(), row.m_Removed);
        // Removal first marks an entity and this call finishes it, so what one case removed is out
        // of the way for the next.
        m_Manager.ProcessDestructions();
    }
}

TEST_F(entPosingTest, ATreeTakesItsTurnFromTheCosmeticStreamAndIsNotPaid)
{
    Prototype("school")->m_EntityClassID = entCLASS_TREE;
    // In this mode the press places at once; no release follows below.
    m_Posing.StartPosing(entPOSING_ENTITY_AT_ONCE, false);
    m_Posing.SetPrototype(Prototype("school"));
    entPosing::OnMouseMoveNoShift(50, 40);
    ASSERT_TRUE(m_Posing.m_Valid);
    const uint32_t draws = entTestCity::s_FxDraws;
    const uint32_t simDraws = entTestCity::s_SimDraws;
    entPosing::OnDownLeft(50, 40);
    // One draw from the cosmetic stream for the tree's turn.
    EXPECT_EQ(entTestCity::s_FxDraws, draws + 1);
    ASSERT_EQ(m_Manager.GetList(entLIST_TREES).size(), 1u);
    // Trees are placed without charge, so the player's 1000 are untouched.
    EXPECT_EQ(entTestCity::s_Money[0], 1000.0f);
    (void)simDraws;
}

} // namespace

TEST_F(entPosingTest, TheLaneTestsRefuseALowTopAnOverlapAndACrossingPolygon)
{
    qkVector<entFootprintRect> lanes(1);
    lanes[0].InitAxisAligned(P2f(0.0f, 0.0f), 1000.0f, 1000.0f);
    entFootprintRect far, near;
    far.InitAxisAligned(P2f(5000.0f, 0.0f), 1000.0f, 1000.0f);
    // Its centre is only 200 from the lane's, so the two overlap; the far one, 5000 away, does not
    // touch it.
    near.InitAxisAligned(P2f(200.0f, 0.0f), 1000.0f, 1000.0f);
    EXPECT_EQ(entPosing::TestLanes(lanes, 1000.0f, 100.0f, far, 500.0f), entPOSINGERROR_NONE);
    EXPECT_EQ(entPosing::TestLanes(lanes, 1000.0f, 100.0f, near, 500.0f), entPOSINGERROR_NOROOM);
    // The same far rectangle that passed with 500. The footprints are clear of each other, so the
    // refusal comes from the height argument.
    EXPECT_EQ(entPosing::TestLanes(lanes, 1000.0f, 100.0f, far, 950.0f), entPOSINGERROR_NOROOM);

    const P2f away[4] = {{4000, 4000}, {6000, 4000}, {6000, 6000}, {4000, 6000}};
    // Surrounds the lane completely: no corner lies in the lane and no edges cross, so a test of
    // corners or edges alone would miss it. The crossing polygon below is the other hard case: its
    // corners are all outside, but its side at x = 300 cuts through the lane.
    const P2f around[4] = {{-3000, -3000}, {3000, -3000}, {3000, 3000}, {-3000, 3000}};
    const P2f crossing[4] = {{300, -2000}, {2000, -2000}, {2000, 2000}, {300, 2000}};
    EXPECT_EQ(entPosing::TestLaneCorners(lanes, 1000.0f, 100.0f, away, 4, 0.0f), entPOSINGERROR_NONE);
    EXPECT_EQ(entPosing::TestLaneCorners(lanes, 1000.0f, 100.0f, around, 4, 0.0f), entPOSINGERROR_NOROOM);
    EXPECT_EQ(entPosing::TestLaneCorners(lanes, 1000.0f, 100.0f, crossing, 4, 0.0f), entPOSINGERROR_NOROOM);
    EXPECT_EQ(entPosing::TestLaneCorners(lanes, 100.0f, 100.0f, away, 4, 50.0f), entPOSINGERROR_NOROOM);
}

TEST_F(entPosingTest, ARoadCrossesTheBorderOfTheGridCellNearestThePoint)
{
    // Runs along y = 3000, so each crossing expected below has that y, although the point asked
    // for lies at 3200 beside the road.
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(1000, 3000, 0), P3f(9000, 3000, 0)}, false, false, false);
    ASSERT_FALSE(m_Roads.GetSegments().empty());
    const float scale = m_Roads.GetGrid().m_Scale;
    bool tried = false;
    for (const srdMeshSegment* segment : m_Roads.GetSegments())
    {
        // The segment may run either way, so its ends are sorted before they are compared with the
        // border.
        const float x0 = std::min(segment->GetStart()->GetPosition().x, segment->GetEnd()->GetPosition().x);
        const float x1 = std::max(segment->GetStart()->GetPosition().x, segment->GetEnd()->GetPosition().x);
        // The point lies a quarter into its cell: the nearer border is the cell's low x side.
        const float px = std::floor(0.5f * (x0 + x1) / scale) * scale + 0.25f * scale;
        // Skips a segment that does not reach across the border in question; there would be no
        // crossing to find on it. The flag checked after the loop makes sure that not all were
        // skipped.
        if (!(x0 < px - 0.25f * scale && px - 0.25f * scale < x1))
            continue;
        P3f out;
        ASSERT_TRUE(entPosing::NearestCellBorderCrossing(*segment, P3f(px, 3200.0f, 0.0f), out));
        // With a grid size s and the point in cell n, the point is at (n + 0.25) * s and the near
        // border at n * s, a quarter of s lower.
        EXPECT_FLOAT_EQ(out.x, px - 0.25f * scale);
        EXPECT_FLOAT_EQ(out.y, 3000.0f);
        tried = true;
    }
    EXPECT_TRUE(tried);
}

TEST_F(entPosingTest, AHousingBlockIsFramedAlongTheRoadOnTheCursorsSide)
{
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(10000, 0, 0)}, false, false, false);
    ASSERT_FALSE(m_Roads.GetSegments().empty());
    const srdMeshSegment& segment = *m_Roads.GetSegments()[0];
    // The block starts at the road's outer edge, not at its axis, so this offset appears in every
    // expected corner.
    const float half = m_Roads.GetParameters().m_OuterHalfWidth;
    m_Posing.m_LotWidth = 500.0f;
    for (const float side : {1.0f, -1.0f})
    {
        // The press gives the start along the road and the cursor the end; the sign puts both on
        // one side of it. The press point's own distance of 3000 plays no part in the result.
        m_Posing.m_PressPoint = P2f(2000.0f, side * 3000.0f);
        m_Posing.m_Position = P3f(6000.0f, side * 4000.0f, 0.0f);
        m_Posing.FrameBlockOnRoad(segment);
        // Four corners and the first one again, which closes the outline.
        ASSERT_EQ(m_Posing.m_PointCount, 5u);
        ASSERT_EQ(m_Posing.m_Points.size(), 5u);
        // The cursor is 4000 from the axis, and the part up to the road's edge does not belong to
        // the block.
        const float depth = std::max(4000.0f - half, 500.0f);
        const P2f expected[5] = {{2000, side * half},
                                 {6000, side * half},
                                 {6000, side * (half + depth)},
                                 {2000, side * (half + depth)},
                                 {2000, side * half}};
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(m_Posing.m_Points[i].x, expected[i].x, 0.01f) << i;
            EXPECT_NEAR(m_Posing.m_Points[i].y, expected[i].y, 0.01f) << i;
        }
    }
}

TEST_F(entPosingTest, AHouseAWorkplaceAndARoadChainArePlacedOnTheirSitesClearedAndPaid)
{
    // The footprint rules alone: the buildings here lay no access road.
    m_Posing.SetRules(&m_FootprintRules);
    AddPrototype("oak")->m_EntityClassID = entCLASS_TREE;
    for (const char* name : {"house", "school"})
    {
        Prototype(name)->m_GabaritWidth = 2000.0f;
        Prototype(name)->m_GabaritHeight = 2000.0f;
    }
    // Within the house's footprint, which reaches 1000 to each side of (5000, 4000); the other
    // tree is clear of both sites and must survive.
    entBase* underHouse = Make(entCLASS_TREE, "oak", -1, 5300.0f, 4200.0f);
    entBase* beside = Make(entCLASS_TREE, "oak", -1, 9000.0f, 9000.0f);
    float paid = 0.0f;
    // The house, then the workplace: each where the mouse let go, its cells marked, what it covers gone.
    const struct
    {
        const char* m_Name;
        int32_t m_X;
        int32_t m_Y;
    } sites[] = {{"house", 50, 40}, {"school", 150, 40}};
    for (const auto& site : sites)
    {
        SCOPED_TRACE(site.m_Name);
        m_Posing.StartPosing(entPOSING_ENTITY, false);
        m_Posing.SetPrototype(Prototype(site.m_Name));
        entPosing::OnMouseMoveNoShift(site.m_X, site.m_Y);
        ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
        // Added up before the click, so the money can be compared with the sum of the previews
        // over the house, the workplace and the road.
        paid += m_Posing.m_Cost;
        const size_t before = m_Manager.GetList(entLIST_ALL).size();
        entPosing::OnDownLeft(site.m_X, site.m_Y);
        entPosing::OnUpLeft(site.m_X, site.m_Y);
        // The tree under the house is only marked for removal and still in the list, so the count
        // rises by exactly one.
        ASSERT_EQ(m_Manager.GetList(entLIST_ALL).size(), before + 1);
        const entBase* placed = m_Manager.GetList(entLIST_ALL).back();
        EXPECT_EQ(placed->GetPrototype(), Prototype(site.m_Name));
        EXPECT_EQ(placed->GetPlayerID(), 0);
        EXPECT_FLOAT_EQ(placed->GetPosition().x, float(site.m_X) * 100.0f);
        EXPECT_FLOAT_EQ(placed->GetPosition().y, float(site.m_Y) * 100.0f);
        // The cell is the position divided by the cell size and cut down: for the house 5000 / 800
        // = 6.25 gives 6 and 4000 / 800 gives 5. Marked cells are how later placements find the
        // site taken.
        const uint32_t i = uint32_t(float(site.m_X) * 100.0f / m_Field.GetCellSize());
        const uint32_t j = uint32_t(float(site.m_Y) * 100.0f / m_Field.GetCellSize());
        EXPECT_NE(m_Field.GetOccupationMap().At(i, j), 0u);
        EXPECT_EQ(entTestCity::s_Money[0], 1000.0f - paid);
        m_Posing.StopPosing(true, false, false);
    }
    EXPECT_TRUE(underHouse->IsRemoving());
    EXPECT_FALSE(beside->IsRemoving());

    // The road chain: two clicks lay it and it is paid as priced.
    m_Posing.StartPosing(entPOSING_ROAD, false);
    entPosing::OnMouseMoveNoShift(50, 100);
    entPosing::OnDownLeft(50, 100);
    entPosing::OnUpLeft(50, 100);
    entPosing::OnMouseMoveNoShift(150, 100);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    paid += m_Posing.m_Cost;
    // Makes sure the comparison of the money below is not met by a road that costs nothing.
    EXPECT_GT(m_Posing.m_Cost, 0.0f);
    entPosing::OnDownLeft(150, 100);
    EXPECT_FALSE(m_Roads.GetSegments().empty());
    EXPECT_EQ(entTestCity::s_Money[0], 1000.0f - paid);
}

TEST_F(entPosingTest, ARoadChainSnapsToTheNetworkAndContinuesFromItsLaidEnd)
{
    // A first road from (5000, 10000) to (15000, 10000).
    m_Posing.StartPosing(entPOSING_ROAD, false);
    entPosing::OnMouseMoveNoShift(50, 100);
    entPosing::OnDownLeft(50, 100);
    entPosing::OnUpLeft(50, 100);
    entPosing::OnMouseMoveNoShift(150, 100);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    ASSERT_FALSE(m_Posing.m_RoadPieces.empty());
    entPosing::OnDownLeft(150, 100);
    ASSERT_FALSE(m_Roads.GetSegments().empty());
    // The chain goes on from the laid end (snapped to the road grid), whose click record is now the first.
    ASSERT_EQ(m_Posing.m_Points.size(), 1u);
    // The laid end is moved to the road grid, so it may lie up to 1000 from the click.
    EXPECT_NEAR(m_Posing.m_Points[0].x, 15000.0f, 1000.0f);
    ASSERT_FALSE(m_Posing.m_Clicks.empty());
    EXPECT_TRUE(m_Posing.m_Clicks[0].m_Snapped);
    // The click record and the point list describe the same place; the next piece starts from
    // both, so they must not drift apart.
    EXPECT_FLOAT_EQ(m_Posing.m_Clicks[0].m_Position.x, m_Posing.m_Points[0].x);
    m_Posing.StopPosing(true, false, false);

    // A new chain started 300 units beside the road snaps onto it, with the segment in its click record.
    m_Posing.StartPosing(entPOSING_ROAD, false);
    entPosing::OnMouseMoveNoShift(100, 103);
    // The mouse is at y = 10300, and the road draws the position onto its own line at 10000.
    EXPECT_NEAR(m_Posing.m_Position.y, 10000.0f, 1.0f);
    ASSERT_FALSE(m_Posing.m_Clicks.empty());
    EXPECT_NE(m_Posing.m_Clicks[0].m_pSegment, nullptr);
    // Far from every road it snaps to the grid instead, and names no segment.
    entPosing::OnMouseMoveNoShift(100, 400);
    EXPECT_EQ(m_Posing.m_Clicks[0].m_pSegment, nullptr);
    m_Posing.StopPosing(true, false, false);
    // Stopping forgets the click records with the points.
    EXPECT_TRUE(m_Posing.m_Clicks.empty());
}

TEST_F(entPosingTest, ANewBuildingAndANewRoadSeedAutomaticCarpetsJustOutsideTheirSides)
{
    m_Posing.SetRules(&m_FootprintRules);
    entFillCarpetLinks();
    wdControllerBase sectors;
    // Keeps a pointer to the sectors, so it is declared after them and destroyed before them.
    scaCarpetManager carpets(&sectors);
    // A building of 2000 by 2000 at (3000, 3000): two seeds a side, 50 outside it.
    Prototype("villa")->m_GabaritWidth = 2000.0f;
    Prototype("villa")->m_GabaritHeight = 2000.0f;
    qmMatrix at(true);
    // Elements 12 and 13 of the matrix are the x and y of its translation.
    at[12] = 3000.0f;
    at[13] = 3000.0f;
    entPosingCommand command;
    command.Set(Prototype("villa")->m_InternalID, at, 1, 0u, nullptr, 0.0f);
    ASSERT_NE(m_Posing.ExecPlacementCommand(command), nullptr);
    // A reference to the manager's own list: clearing it further down empties the manager, so that
    // the road's seeds can be looked at alone.
    qkVector<scaCarpetSeed>& seeds = carpets.GetSeeds();
    ASSERT_EQ(seeds.size(), 8u);
    for (const scaCarpetSeed& seed : seeds)
    {
        const float dx = std::fabs(seed.m_X - 3000.0f), dy = std::fabs(seed.m_Y - 3000.0f);
        // The larger of the two distances is half the building plus 50, so 1050, on whichever side
        // the seed lies. The smaller one staying under 1000 means the seed is beside a side and
        // not out past a corner.
        EXPECT_NEAR(std::max(dx, dy), 1050.0f, 0.01f) << seed.m_X << ", " << seed.m_Y;
        EXPECT_LT(std::min(dx, dy), 1000.0f);
    }

    // A road laid from (5000, 10000) to (15000, 10000): seeds beside both long sides, none on the road.
    seeds.clear();
    m_Posing.StartPosing(entPOSING_ROAD, false);
    entPosing::OnMouseMoveNoShift(50, 100);
    entPosing::OnDownLeft(50, 100);
    entPosing::OnUpLeft(50, 100);
    entPosing::OnMouseMoveNoShift(150, 100);
    ASSERT_TRUE(m_Posing.m_Valid) << m_Posing.m_Error;
    entPosing::OnDownLeft(150, 100);
    ASSERT_FALSE(m_Roads.GetSegments().empty());
    ASSERT_FALSE(seeds.empty());
    // The same 50 as at the building, measured from the road's outer edge.
    const float beside = m_Roads.GetParameters().m_OuterHalfWidth + 50.0f;
    uint32_t above = 0;
    for (const scaCarpetSeed& seed : seeds)
    {
        EXPECT_NEAR(std::fabs(seed.m_Y - 10000.0f), beside, 1.0f) << seed.m_X << ", " << seed.m_Y;
        EXPECT_GT(seed.m_X, 5000.0f);
        EXPECT_LT(seed.m_X, 15000.0f);
        above += seed.m_Y > 10000.0f ? 1 : 0;
    }
    // Twice the seeds above the road must be all of them, which also rules out an odd number.
    EXPECT_EQ(2 * above, uint32_t(seeds.size())) << "as many on each side";
    // The manager is local to this test, so the links are cleared before it goes, and later
    // placements do not seed carpets through them.
    entClearCarpetLinks();
}
