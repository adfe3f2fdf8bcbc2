// Tests of the game-command manager: the bytes of every command, the round trip of every payload, recording
// with and without a send callback, the local executions and the command-stream executor.
#include "appGameCommandsManager.h"
#include "appGameCommandsHooks.h"
#include "entBuilding.h"
#include "entGameCommandPayloads.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entPosingHooks.h"
#include "entPosingPieceList.h"
#include "entSimulationQueries.h"
#include "entTestSupport.h"
#include "entWorldEditRecords.h"
#include "genModuleChrono.h"
#include "simCitizenArrival.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simTransmitterAction.h"
#include "vhKeptHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// What the network layer was handed, one record per call.
std::vector<Bytes> s_Sent;

// Copies the bytes from the start of the buffer up to the stream's position, so a record stays
// readable here whatever happens to the stream after the callback returns. Bytes past that
// position are not part of the record.
void Capture(qkStreamBin& stream)
{
    s_Sent.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

// A citizen's identifier as the trace labels write it.
std::string ToHex(const simCitoyen* citizen)
{
    // Eight hexadecimal digits and the terminator fit in the 16 characters. The text has no 0x
    // prefix, so a caller that compares against a trace label adds it.
    char text[16];
    std::snprintf(text, sizeof text, "%x", citizen->GetGuid());
    return text;
}

// Little-endian bytes written by hand.
void Put32(Bytes& out, uint32_t value)
{
    // Shifting instead of copying memory makes the order independent of the host: 0x01020304 comes
    // out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void PutF(Bytes& out, float value)
{
    // The bit pattern is copied, not converted: 1.0f has the bits 0x3F800000 and so gives the
    // bytes 00 00 80 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}

// An entity whose repair costs what the test says.
class RepairableBuilding : public entBuilding
{
public:
    // The value decides how a repair order ends in the tests below: 0 starts without money, a
    // positive cost must be covered by the owner, and -1 means that no repair is offered.
    float GetRepairCost() const override { return m_RepairCost; }
    float m_RepairCost = 0.0f;
};

// Fixture for the tests below. The hooks it installs are lambdas without captures, so what they
// observe goes into static vectors. Those outlive a single test, which is why SetUp empties them
// before each one.
class appGameCommandsManagerTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        s_Sent.clear();
        s_Saved.clear();
        s_Events.clear();
        appGetGameCommandsHooks().m_SaveSituation = [](const char* name) {
            s_Saved.push_back(name);
            return true;
        };
        entSimulationHooks& sim = entGetSimulationHooks();
        // The prototype "school" has one gameplay action, event 7, at its first entry.
        sim.m_GetPrototypeEvent = [](const proPrototype* p, int32_t index) {
            // Only index 0 of "school" answers with an event; any other index or prototype gives
            // -1. Action 4 is looked up as index 0 and action 5 as index 1, so on a school action
            // 4 starts event 7 and action 5 starts nothing.
            return p != nullptr && p->GetName() == qkString("school") && index == 0 ? 7 : -1;
        };
        sim.m_EventExists = [](int32_t event) { return event == 7; };
        sim.m_StartEvent = [](entBase* e, int32_t event) { s_Events.push_back({e, event}); };
        // The colour is checked inside the hook, so each label shown during a test is covered
        // without the test asking for it.
        entGetInterfaceHooks().m_AddFloatingValue = [](entBase*, float value, uint32_t colour) {
            s_Labels.push_back(value);
            EXPECT_EQ(colour, 0xFFFFFFFFu);
        };
        s_Labels.clear();
    }

    // Runs an issue operation recorded with the callback and gives the record's bytes.
    template <class F> Bytes Recorded(F issue)
    {
        // Earlier records are dropped first, so the count below concerns this operation alone.
        // Recording is switched off again afterwards, but Capture stays installed as the send
        // callback.
        s_Sent.clear();
        m_Commands.SetRecording(true);
        m_Commands.SetSendCallback(Capture);
        issue();
        m_Commands.SetRecording(false);
        // One issued operation must reach the callback exactly once. If nothing arrived, an empty
        // vector is returned, so the caller's comparison fails instead of indexing an empty list.
        EXPECT_EQ(s_Sent.size(), 1u);
        return s_Sent.empty() ? Bytes() : s_Sent[0];
    }

    // Runs hand-written bytes through the same entry point as a received stream. The result counts
    // the records that were read whole: an order that is read but then refused still counts as 1,
    // while a record cut short, a filler or an unknown id adds nothing.
    uint32_t Exec(const Bytes& bytes)
    {
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        return m_Commands.ExecCommands(stream);
    }

    // Builds a "school" that belongs to the player, by hand because the class is the test's own.
    // The identifier is assigned before the entity is added, and the tests put it in their streams
    // through GetGuid. The tests never delete the entity themselves.
    RepairableBuilding* MakeRepairable(int32_t player, float cost)
    {
        RepairableBuilding* entity = qkNEW(qkMEM_CAT_DEFAULT, RepairableBuilding);
        entity->SetPlayerID(player);
        entity->SetPrototype(Prototype("school"), true);
        entity->CreateGraphicAndNotify(0);
        entity->m_RepairCost = cost;
        m_Manager.GetIdRegister()->AssignEntityId(entity);
        m_Manager.AddEntity(entity);
        return entity;
    }

    // Constructed together with the fixture, hence before SetUp replaces any hook, so the entries
    // it keeps are those from before the test.
    vhKeptHooks m_Kept;
    static inline std::vector<std::string> s_Saved;
    static inline std::vector<std::pair<entBase*, int32_t>> s_Events;
    static inline std::vector<float> s_Labels;
};

TEST_F(appGameCommandsManagerTest, EveryCommandStandsInTheStreamAsItsTableSays)
{
    qmMatrix transform(true);
    transform.SetTranslation(P3f(100.0f, 200.0f, 300.0f));
    // The null point list travels as a count of 0. The carpet identifier and flag are set
    // separately because Set does not take them.
    entPosingCommand place;
    place.Set(4, transform, 1, 0u, nullptr, 25.0f);
    place.m_CarpetId = 9;
    place.m_CarpetFlag = 1;
    place.m_State = 3; // never sent
    entPosingPieceList pieces;
    pieces.m_Items.push_back({P3f(1.0f, 2.0f, 3.0f), P3f(4.0f, 5.0f, 6.0f)});
    pieces.m_Words[0] = 7;
    pieces.m_Words[1] = 8;
    pieces.m_Words[2] = 9;
    pieces.m_Point = P3f(10.0f, 11.0f, 12.0f);
    entCommandWordsAndPoints seven;
    seven.m_Words[0] = 1;
    seven.m_Words[1] = 2;
    seven.m_Words[2] = 3;
    seven.m_First = P3f(0.5f, 1.5f, 2.5f);
    seven.m_Second = P3f(3.5f, 4.5f, 5.5f);
    entCommandWords six;
    // A negative word shows that the sign survives as two's complement: -1 must appear as FF FF FF
    // FF in the row of command 6.
    six.m_Words[0] = -1;
    six.m_Words[1] = 2;
    six.m_Words[2] = 3;

    // The transform as it travels: 16 floats in index order, 64 bytes.
    Bytes matrix;
    for (int i = 0; i < 16; ++i)
        PutF(matrix, transform[i]);
    // The operations run while the table is being filled; the comparison comes afterwards in one
    // loop, so a mismatch in one command is reported under its name and the others are still
    // compared.
    struct Row
    {
        const char* m_Case;
        Bytes m_Got;
        Bytes m_Expected;
    };
    std::vector<Row> rows;
    {
        Bytes e;
        Put32(e, 1);
        Put32(e, 2);
        rows.push_back({"1 speed", Recorded([&] { m_Commands.SetSpeed(2); }), e});
    }
    {
        Bytes e;
        Put32(e, 2);
        Put32(e, 5);
        Put32(e, 6);
        rows.push_back({"2 pair", Recorded([&] { m_Commands.SendPair(5, 6); }), e});
    }
    {
        // After the id come the prototype index, the matrix, the owner, a word, the point count,
        // the cost, the carpet and its flag: 4 + 64 + 4 + 4 + 4 + 4 + 4 + 4 = 92 bytes, which is
        // what EMPTY_SIZE has to equal.
        Bytes e;
        Put32(e, 3);
        Put32(e, 4);
        e.insert(e.end(), matrix.begin(), matrix.end());
        Put32(e, 1);
        Put32(e, 0);
        Put32(e, 0);
        PutF(e, 25.0f);
        Put32(e, 9);
        Put32(e, 1);
        rows.push_back({"3 placement, no point pair", Recorded([&] { m_Commands.Place(place); }), e});
        EXPECT_EQ(e.size(), 4u + entPosingCommand::EMPTY_SIZE);
    }
    {
        // The count comes first, then 24 bytes for each item, then the three words and the point,
        // which are present whatever the count. With one item that is 4 + 4 + 24 + 12 + 12 = 56
        // bytes including the id.
        Bytes e;
        Put32(e, 4);
        Put32(e, 1);
        for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
            PutF(e, f);
        Put32(e, 7);
        Put32(e, 8);
        Put32(e, 9);
        for (float f : {10.0f, 11.0f, 12.0f})
            PutF(e, f);
        rows.push_back({"4 piece list", Recorded([&] { m_Commands.SendPlacementRecord(pieces); }), e});
    }
    {
        // The payload is the same three-word type as in command 6, but its last word holds the
        // bits of a float: 17.5f is stored unconverted, not rounded to an integer.
        Bytes e;
        Put32(e, 5);
        Put32(e, 2);
        Put32(e, 1234);
        PutF(e, 17.5f);
        rows.push_back({"5 destroy",
                        Recorded([&] { m_Commands.DestroyEntity(entCommandWords::MakeDestroy(2, 1234, 17.5f)); }), e});
    }
    {
        Bytes e;
        Put32(e, 6);
        Put32(e, 0xFFFFFFFFu);
        Put32(e, 2);
        Put32(e, 3);
        rows.push_back({"6 three words", Recorded([&] { m_Commands.SendWords(six); }), e});
    }
    {
        Bytes e;
        Put32(e, 7);
        Put32(e, 1);
        Put32(e, 2);
        Put32(e, 3);
        for (float f : {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f})
            PutF(e, f);
        rows.push_back({"7 words and points", Recorded([&] { m_Commands.SendWordsAndPoints(seven); }), e});
    }
    {
        Bytes e;
        Put32(e, 8);
        Put32(e, 2);
        Put32(e, 1001);
        Put32(e, 3);
        rows.push_back(
            {"8 entity action, its player first", Recorded([&] { m_Commands.EntityAction(2, 1001, 3); }), e});
    }
    {
        // The length includes the terminator: "abc" is sent as 4, then 61 62 63 00. A reader that
        // took the length for the visible characters would start the next record one byte early.
        Bytes e;
        Put32(e, 9);
        Put32(e, 4);
        for (char c : std::string("abc"))
            e.push_back(uint8_t(c));
        e.push_back(0);
        rows.push_back({"9 save", Recorded([&] { m_Commands.SaveSituation(qkString("abc")); }), e});
    }
    {
        // The arguments 11 and 22 are sent as 22 and then 11, whereas SendPair keeps the order it
        // is given. Swapping one side alone would exchange the two values silently, since both are
        // plain words.
        Bytes e;
        Put32(e, 10);
        Put32(e, 22);
        Put32(e, 11);
        rows.push_back({"10 pair, second word first", Recorded([&] { m_Commands.SendReversedPair(11, 22); }), e});
    }
    {
        // The constructor takes target, culture, citizen, home and mode, but in the stream the
        // mode stands before the home, as a single byte. The payload is therefore 4 + 4 + 4 + 1 +
        // 4 = 17 bytes, and the home at its end is not aligned to four bytes.
        Bytes e;
        Put32(e, 11);
        Put32(e, 1500);
        Put32(e, 4);
        Put32(e, 1600);
        e.push_back(1);
        Put32(e, 1700);
        rows.push_back({"11 citizen move",
                        Recorded([&] { m_Commands.MoveCitizen(simCitizenArrival(1500, 4, 1600, 1700, 1)); }), e});
    }
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        EXPECT_EQ(row.m_Got, row.m_Expected);
    }
    // Recording, nothing ran here.
    EXPECT_TRUE(s_Saved.empty());
}

TEST_F(appGameCommandsManagerTest, EveryPayloadReadsBackWhatWasWrittenAndAShortOneChangesNothing)
{
    // Writes a payload, reads it back into the second object, then offers the same bytes less the
    // last one to a copy of that object. The short read must fail, and the copy is returned so the
    // caller can check that it still holds the values of the good read. The first argument is
    // taken by value, which lets a const payload be passed to the non-const Serialize.
    auto roundTrip = [](auto written, auto& read, uint32_t& size) {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(written.Serialize(out));
        size = out.GetLength();
        qkStreamBin in;
        in.CreateCopy(out.GetBuffer(), size);
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_TRUE(read.Serialize(in));
        qkStreamBin cut;
        cut.CreateCopy(out.GetBuffer(), size - 1);
        cut.SetMode(qkSTREAM_MODE_READ);
        auto untouched = read;
        EXPECT_FALSE(untouched.Serialize(cut));
        return untouched;
    };
    uint32_t size = 0;
    {
        // The values differ and one is negative, so neither an exchange of the two words nor a
        // lost sign could pass.
        entCommandPair a{3, -4}, b;
        const entCommandPair kept = roundTrip(a, b, size);
        EXPECT_EQ(size, 8u);
        EXPECT_EQ(b.m_A, 3);
        EXPECT_EQ(b.m_B, -4);
        EXPECT_EQ(kept.m_A, 3);
    }
    {
        const entCommandWords a = entCommandWords::MakeDestroy(1, 77, 12.5f);
        entCommandWords b;
        roundTrip(a, b, size);
        EXPECT_EQ(size, 12u);
        EXPECT_EQ(b.GetPlayer(), 1);
        EXPECT_EQ(b.GetEntity(), 77u);
        EXPECT_EQ(b.GetCost(), 12.5f);
    }
    {
        entCommandWordsAndPoints a, b;
        a.m_Words[2] = 5;
        a.m_Second = P3f(1.0f, 2.0f, 3.0f);
        roundTrip(a, b, size);
        // Three words and two points of three floats: 12 + 12 + 12.
        EXPECT_EQ(size, 36u);
        EXPECT_EQ(b.m_Words[2], 5);
        EXPECT_EQ(b.m_Second, P3f(1.0f, 2.0f, 3.0f));
    }
    {
        entCommandAction a{2, 1234, 6}, b;
        roundTrip(a, b, size);
        EXPECT_EQ(size, 12u);
        EXPECT_EQ(b.m_Player, 2);
        EXPECT_EQ(b.m_Entity, 1234u);
        EXPECT_EQ(b.m_Action, 6);
    }
    {
        simCitizenArrival a(1, 2, 3, 4, 5), b;
        roundTrip(a, b, size);
        // Four words and the single-byte mode. The five distinct values below would reveal any two
        // fields being exchanged.
        EXPECT_EQ(size, 17u);
        EXPECT_EQ(b.m_Target, 1u);
        EXPECT_EQ(b.m_Culture, 2);
        EXPECT_EQ(b.m_Citizen, 3u);
        EXPECT_EQ(b.m_Home, 4u);
        EXPECT_EQ(b.m_Mode, 5);
    }
    {
        entCarpetFieldRecord a, b;
        a.m_Player = 1;
        a.m_Polygon = {P2f(0.0f, 0.0f), P2f(10.0f, 0.0f), P2f(10.0f, 10.0f)};
        a.m_Height = 5.0f;
        a.m_Motif = qkString("grass");
        a.m_PrototypeIndex = 3;
        a.m_Rotation = 0.5f;
        a.m_RemoveInside = 1;
        a.m_Cost = 12.0f;
        a.m_CarpetId = 77;
        const entCarpetFieldRecord kept = roundTrip(a, b, size);
        // Player 4, point count 4, three points of two floats 24, height 4, text length 4, "grass"
        // with its terminator 6, and five four-byte fields 20: 66 bytes. The flag m_RemoveInside
        // takes four bytes too.
        EXPECT_EQ(size, 4u + 4u + 24u + 4u + 4u + 6u + 20u);
        EXPECT_EQ(b.m_Player, 1);
        ASSERT_EQ(b.m_Polygon.size(), 3u);
        EXPECT_EQ(b.m_Polygon[2], P2f(10.0f, 10.0f));
        EXPECT_EQ(std::string(b.m_Motif.c_str()), "grass");
        EXPECT_EQ(b.m_PrototypeIndex, 3);
        EXPECT_EQ(b.m_Rotation, 0.5f);
        EXPECT_EQ(b.m_RemoveInside, 1);
        EXPECT_EQ(b.m_Cost, 12.0f);
        EXPECT_EQ(b.m_CarpetId, 77u);
        // The failed read must not leave a half-filled or emptied polygon behind: the three points
        // of the good read are still there.
        EXPECT_EQ(kept.m_Polygon.size(), 3u);
    }
    {
        entHousingBlockRecord a, b;
        a.m_Player = 2;
        a.m_PrototypeIndex = 4;
        a.m_Roads.push_back({P3f(1.0f, 2.0f, 3.0f), P3f(4.0f, 5.0f, 6.0f)});
        a.m_RoadType = 1;
        a.m_Houses.assign(2, qmMatrix(true));
        a.m_Houses[1].SetTranslation(P3f(7.0f, 8.0f, 9.0f));
        a.m_Block.InitAxisAligned(P2f(100.0f, 200.0f), 30.0f, 40.0f);
        a.m_Cost = 99.0f;
        const entHousingBlockRecord kept = roundTrip(a, b, size);
        // Player 4, index 4, one road with its count 28, road type 4, house count 4, two matrices
        // 128, the block 32 and the cost 4: 208 bytes.
        EXPECT_EQ(size, 4u + 4u + 28u + 4u + 4u + 128u + 32u + 4u);
        EXPECT_EQ(b.m_Player, 2);
        ASSERT_EQ(b.m_Roads.size(), 1u);
        EXPECT_EQ(b.m_Roads[0].m_End, P3f(4.0f, 5.0f, 6.0f));
        ASSERT_EQ(b.m_Houses.size(), 2u);
        EXPECT_EQ(b.m_Houses[1].GetTranslation(), P3f(7.0f, 8.0f, 9.0f));
        EXPECT_EQ(b.m_Block.m_Origin, a.m_Block.m_Origin);
        EXPECT_EQ(b.m_Block.m_Depth, a.m_Block.m_Depth);
        EXPECT_EQ(b.m_Cost, 99.0f);
        EXPECT_EQ(kept.m_Houses.size(), 2u);
    }
    {
        entPosingPieceList a, b;
        a.m_Items.resize(2);
        a.m_Items[1].m_End = P3f(9.0f, 8.0f, 7.0f);
        a.m_Point = P3f(1.0f, 1.0f, 1.0f);
        const entPosingPieceList kept = roundTrip(a, b, size);
        // The count, two items of 24 bytes, then 24 bytes for the three words and the point: 76 in
        // total.
        EXPECT_EQ(size, 4u + 48u + 24u);
        ASSERT_EQ(b.m_Items.size(), 2u);
        EXPECT_EQ(b.m_Items[1].m_End, P3f(9.0f, 8.0f, 7.0f));
        EXPECT_EQ(kept.m_Items.size(), 2u);
    }
    {
        entPosingCommand a, b;
        qkVector<PosingRoadPiece> points(3);
        points[2].m_Start = P3f(4.0f, 5.0f, 6.0f);
        a.Set(2, qmMatrix(true), 1, 0u, &points, 10.0f);
        a.m_CarpetId = 42;
        a.m_CarpetFlag = 1;
        // Both get values other than 0 so that the zeros found in the read object prove they were
        // left out of the stream; with 0 here the checks below would pass either way.
        a.m_State = 5;
        a.m_Byte = 6;
        roundTrip(a, b, size);
        // Each point pair adds two points of three floats, 24 bytes, so three pairs give 92 + 72 =
        // 164.
        EXPECT_EQ(size, entPosingCommand::EMPTY_SIZE + 3u * 24u);
        ASSERT_EQ(b.m_Points.size(), 3u);
        EXPECT_EQ(b.m_Points[2].m_Start, P3f(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(b.m_CarpetId, 42u);
        EXPECT_EQ(b.m_CarpetFlag, 1);
        EXPECT_EQ(b.m_Cost, 10.0f);
        // The state word and the byte never travel.
        EXPECT_EQ(b.m_State, 0);
        EXPECT_EQ(b.m_Byte, 0);
        entPosingCommandParams params;
        params.m_PrototypeIndex = 8;
        params.m_Owner = 3;
        params.m_Points = &points;
        params.m_Cost = 2.0f;
        // The command already holds three points from the read. Finding three and not six
        // afterwards shows that Assign replaces the list instead of appending to it.
        b.Assign(params);
        EXPECT_EQ(b.m_PrototypeIndex, 8);
        EXPECT_EQ(b.m_Points.size(), 3u);
        // A null list means no points at all: it clears what an earlier call left, so a reused
        // command carries nothing over.
        b.Set(1, qmMatrix(true), 0, 0u, nullptr, 0.0f);
        EXPECT_TRUE(b.m_Points.empty());
    }
}

// A count read from the stream has to be compared with the bytes that remain before any memory is
// taken for it. Otherwise a few bytes could ask for billions of items.
TEST_F(appGameCommandsManagerTest, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsReserved)
{
    // An item takes 24 bytes. 0x0AAAAAAA times 24 is 0xFFFFFFF0, the largest multiple that still
    // fits in 32 bits, while 0xFFFFFFFF times 24 would wrap to 0xFFFFFFE8. A count of 1 is the
    // smallest that can ask for too much.
    for (uint32_t count : {1u, 61u, 0x0AAAAAAAu, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(count);
        Bytes e;
        Put32(e, 3);
        for (int i = 0; i < 20; ++i)
            Put32(e, i == 0 ? 0u : 0u);
        // The loop above has written more than is needed, so this cuts the record back to the id,
        // the prototype index, the 64 bytes of the matrix and two words. The count written next
        // then lands exactly where the reader expects it.
        e.resize(4 + 4 + 64 + 8);
        Put32(e, count);
        e.resize(e.size() + 12, 0); // the price, carpet and flag, and no pair at all
        // The entity count is taken before the run, since a placement accepted despite its bad
        // count could show up as a new entity.
        const uint32_t entities = m_Manager.GetCount();
        EXPECT_EQ(Exec(e), 0u);
        EXPECT_EQ(m_Manager.GetCount(), entities);
        Bytes list;
        Put32(list, 4);
        Put32(list, count);
        // 24 bytes follow the count. With a count of 1 they are enough for the one item, and it is
        // the words and the point after it that are missing; the larger counts ask for more than
        // is left.
        list.resize(list.size() + 24, 0);
        EXPECT_EQ(Exec(list), 0u);
    }
    // Four placements and three of the lists are refused for their count. The list with a count of
    // 1 has room for its item and may fail at a later step, hence at least 7 and not exactly 8.
    EXPECT_GE(CountReports("does not fit"), 7u);
}

// These operations are only ever recorded here, so without recording they must leave no trace,
// even though a callback is installed.
TEST_F(appGameCommandsManagerTest, WithRecordingOffThePairAndThePlacementRecordDoNothingAtAll)
{
    m_Commands.SetSendCallback(Capture);
    entPosingPieceList record;
    m_Commands.SendPair(1, 2);
    m_Commands.SendPlacementRecord(record);
    m_Commands.SendWords(entCommandWords());
    m_Commands.SendWordsAndPoints(entCommandWordsAndPoints());
    m_Commands.SendReversedPair(1, 2);
    EXPECT_TRUE(s_Sent.empty());
    // The stream's position and capacity show that nothing was written, which the empty list of
    // sent records alone could not tell.
    EXPECT_EQ(m_Commands.GetStream().Tell(), 0u);
    EXPECT_EQ(m_Commands.GetStream().GetCapacity(), appGameCommandsManager::STREAM_CAPACITY);
}

// Recording alone does not send anything: without a callback to hand the bytes to, an operation
// has to take effect on this machine, or it would be lost.
TEST_F(appGameCommandsManagerTest, WithRecordingOnButNoCallbackEveryOperationRunsHere)
{
    genModuleChrono chrono(nullptr);
    chrono.SetSpeed(1, true); // as the game's start does: the clock starts paused
    entBase* villa = Make(entCLASS_BUILDING, "villa", 1);
    RepairableBuilding* shop = MakeRepairable(1, 0.0f);
    m_Commands.SetRecording(true);
    m_Commands.SetSendCallback(nullptr);
    m_Commands.SetSpeed(3);
    EXPECT_EQ(chrono.GetSpeedMode(), 3);
    m_Commands.EntityAction(1, shop->GetGuid(), entORDER_CLOSE);
    EXPECT_FALSE(shop->IsOpened());
    m_Commands.SaveSituation(qkString("city one"));
    EXPECT_EQ(s_Saved, std::vector<std::string>{"city one"});
    m_Commands.DestroyEntity(entCommandWords::MakeDestroy(1, villa->GetGuid(), 0.0f));
    EXPECT_TRUE(villa->IsPendingDestruction());
    // The command carries a cost of 0, yet money is taken: the amount is worked out when the
    // building goes, and the 20 missing here is the same figure the next test finds in the label
    // and the budget.
    EXPECT_FLOAT_EQ(entTestCity::s_Money[1], 980.0f);
    EXPECT_TRUE(s_Sent.empty());
    // With the callback, the same operations go to the stream and nothing runs here.
    m_Commands.SetSendCallback(Capture);
    // The speed asked for differs from the current 3, so that a local execution would be visible
    // as a change.
    m_Commands.SetSpeed(1);
    m_Commands.SaveSituation(qkString("city two"));
    EXPECT_EQ(chrono.GetSpeedMode(), 3);
    EXPECT_EQ(s_Saved.size(), 1u);
    // One callback call for each operation; the two are not gathered into one record.
    EXPECT_EQ(s_Sent.size(), 2u);
    m_Commands.SetRecording(false);
}

// The identifier is resolved first: when it names nothing, the result is null and neither money
// nor budget is touched.
TEST_F(appGameCommandsManagerTest, ADestroyOfNoEntityChangesNothingAndTheLabelShowsOnTheActingMachineOnly)
{
    EXPECT_EQ(m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(0, 4242, 10.0f)), nullptr);
    EXPECT_FLOAT_EQ(entTestCity::s_Money[0], 1000.0f);
    EXPECT_TRUE(entTestCity::s_Budget.empty());
    entBase* mine = Make(entCLASS_BUILDING, "villa", 0);
    entBase* theirs = Make(entCLASS_BUILDING, "villa", 2);
    // The acting player is 2 and the machine's own player is 0. The destruction is carried out,
    // but no floating value appears on this machine.
    m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(2, theirs->GetGuid(), 0.0f));
    EXPECT_TRUE(s_Labels.empty()) << "player 2 acted; this machine is player 0's";
    m_Commands.DestroyEntityNow(entCommandWords::MakeDestroy(0, mine->GetGuid(), 0.0f));
    // The label shows 20 and not the 0 carried by the command. Comparing the whole vector also
    // shows that it appeared once.
    EXPECT_EQ(s_Labels, std::vector<float>{20.0f});
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_FLOAT_EQ((entTestCity::s_Budget[{0, appGameCommandsManager::BUDGET_DEMOLITION}]), 20.0f);
}

// Repairs are paid by the owner, player 3, while this machine plays player 0, so a charge to the
// wrong purse shows in one of the two balances.
TEST_F(appGameCommandsManagerTest, RepairsChargeTheOwnerOnTheStepClockAndActionsFourToEightNeedTheirEntry)
{
    entTestCity::s_StepTime = 5000;
    // The rows sit around the limits: 50 is refused with 49 in hand and leaves 10 out of 60, a
    // cost of 0 starts with no money at all, and -1 is refused although 100 is available.
    const struct
    {
        const char* m_Case;
        float m_Cost;
        float m_Money;
        int32_t m_Action;
        bool m_Started;
        float m_MoneyAfter;
    } rows[] = {
        {"a repair costing 0 always starts", 0.0f, 0.0f, entORDER_REPAIR, true, 0.0f},
        {"a repair above the owner's money is ignored", 50.0f, 49.0f, entORDER_REPAIR, false, 49.0f},
        {"a repair the owner can pay", 50.0f, 60.0f, entORDER_REPAIR, true, 10.0f},
        {"no repair offered", -1.0f, 100.0f, entORDER_REPAIR, false, 100.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        // A new building for each row, so a repair started by an earlier row cannot be mistaken
        // for this one's.
        RepairableBuilding* shop = MakeRepairable(3, row.m_Cost);
        entTestCity::s_Money[3] = row.m_Money;
        entTestCity::s_Money[0] = 1000.0f;
        m_Commands.EntityActionNow(3, shop->GetGuid(), row.m_Action);
        // A marker of -1 means that no repair is under way. When one starts, its start time is the
        // step time set above, 5000; a refused one leaves it at 0.
        EXPECT_EQ(shop->GetReconstructionMarker() != -1, row.m_Started);
        EXPECT_EQ(shop->GetReconstructionStart(), row.m_Started ? 5000u : 0u);
        EXPECT_FLOAT_EQ(entTestCity::s_Money[3], row.m_MoneyAfter);
        EXPECT_FLOAT_EQ(entTestCity::s_Money[0], 1000.0f) << "the owner pays, not this machine's player";
    }
    EXPECT_TRUE(s_Labels.empty()) << "the owner, player 3, is not this machine's player";

    // Action 4 is the prototype's gameplay action 0; a prototype without one does nothing.
    entBase* school = Make(entCLASS_BUILDING, "school", 1);
    entBase* villa = Make(entCLASS_BUILDING, "villa", 1);
    // Four ways to miss before the one that works: a prototype without an event, the school's
    // index 1, an identifier that names no entity, and an action beyond 8. None of them may start
    // an event.
    m_Commands.EntityActionNow(1, villa->GetGuid(), 4);
    m_Commands.EntityActionNow(1, school->GetGuid(), 5);
    m_Commands.EntityActionNow(1, 4321, 4);
    m_Commands.EntityActionNow(1, school->GetGuid(), 9);
    EXPECT_TRUE(s_Events.empty());
    m_Commands.EntityActionNow(1, school->GetGuid(), 4);
    ASSERT_EQ(s_Events.size(), 1u);
    EXPECT_EQ(s_Events[0].first, school);
    EXPECT_EQ(s_Events[0].second, 7);
}

// Command 8's orders 1 to 3 as the entity's orders read them: close shuts an open building, open reopens a closed
// one offering the action while its owner can pay the construction cost (never a repair), repair repairs.
TEST_F(appGameCommandsManagerTest, CloseOpenAndRepairDoWhatTheEntitysOrdersSay)
{
    entTestCity::s_StepTime = 5000;
    // The construction cost lies above 49 and is covered by 100. Opening only requires that money
    // to be at hand and takes none of it, so the balance stays at 100; the repair costs 30 and
    // leaves 70.
    const struct
    {
        const char* m_Case;
        bool m_Closed;
        bool m_Offers;
        bool m_Destroyed;
        float m_Money;
        int32_t m_Order;
        bool m_OpenedAfter;
        bool m_Repairing;
        float m_MoneyAfter;
    } rows[] = {
        {"close shuts an open building", false, true, false, 100.0f, entORDER_CLOSE, false, false, 100.0f},
        {"open reopens a closed building", true, true, false, 100.0f, entORDER_OPEN, true, false, 100.0f},
        {"open needs the construction cost at hand", true, true, false, 49.0f, entORDER_OPEN, false, false, 49.0f},
        {"open needs the prototype's action", true, false, false, 100.0f, entORDER_OPEN, false, false, 100.0f},
        {"open leaves an open building as it is", false, true, false, 100.0f, entORDER_OPEN, true, false, 100.0f},
        {"open does not raise a ruin", true, true, true, 100.0f, entORDER_OPEN, false, false, 100.0f},
        {"repair still repairs", false, true, false, 100.0f, entORDER_REPAIR, true, true, 70.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        // The prototype can still carry the action that an earlier row gave it, so each row brings
        // it to the state it needs. The pointer is set to null after the deletion because the next
        // row tests it again.
        proPrototype* school = Prototype("school");
        if (row.m_Offers && school->m_TransmitterAction == nullptr)
            school->m_TransmitterAction = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterAction);
        if (!row.m_Offers && school->m_TransmitterAction != nullptr)
        {
            qkDELETE(school->m_TransmitterAction);
            school->m_TransmitterAction = nullptr;
        }
        RepairableBuilding* shop = MakeRepairable(3, 30.0f);
        if (row.m_Destroyed)
        {
            // Taking the full hit points away is not enough by itself: the damage state is updated
            // next, and the assertion makes sure that the row really starts from a ruin.
            shop->AddHitPoints(-shop->GetMaxHitPoints(), false);
            shop->UpdateDamageState(true);
            ASSERT_TRUE(shop->IsDestroyed());
        }
        if (row.m_Closed)
            shop->Close();
        entTestCity::s_Money[3] = row.m_Money;
        Bytes stream;
        Put32(stream, 8);
        Put32(stream, 3);
        Put32(stream, shop->GetGuid());
        Put32(stream, uint32_t(row.m_Order));
        // The record counts as run even when the order changes nothing; the refusal shows only in
        // the building's state.
        EXPECT_EQ(Exec(stream), 1u);
        EXPECT_EQ(shop->IsOpened(), row.m_OpenedAfter);
        EXPECT_EQ(shop->GetReconstructionMarker() != -1, row.m_Repairing);
        EXPECT_FLOAT_EQ(entTestCity::s_Money[3], row.m_MoneyAfter);
    }
}

// Command 8 acts only for the player who owns the entity; an unknown entity or an order outside 1 to 8 is dropped
// with a line in the log.
TEST_F(appGameCommandsManagerTest, AnEntityActionOfAnotherPlayerOrOfNoEntityOrOrderIsDroppedWithALine)
{
    // Each row sends one complete record. The building belongs to player 1, and a null line marks
    // the single row that is carried out.
    const struct
    {
        const char* m_Case;
        int32_t m_Player;
        bool m_Known;
        int32_t m_Action;
        bool m_Closed;
        const char* m_Line;
    } rows[] = {
        {"the owner closes its building", 1, true, entORDER_CLOSE, true, nullptr},
        {"another player closes nothing", 0, true, entORDER_CLOSE, false, "does not own"},
        {"an unknown player closes nothing", 7, true, entORDER_CLOSE, false, "does not own"},
        {"no such entity", 1, false, entORDER_CLOSE, false, "no entity"},
        {"order 0 is not an action", 1, true, 0, false, "not one of 1 to 8"},
        {"order 9 is not an action", 1, true, 9, false, "not one of 1 to 8"},
        {"a negative order", 1, true, -3, false, "not one of 1 to 8"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        RepairableBuilding* shop = MakeRepairable(1, 10.0f);
        entTestCity::s_Money[1] = 1000.0f;
        // Reports add up over the rows, and "does not own" is expected by two of them, so only the
        // increase by one is meaningful. The repair attempt at the end of each row comes from a
        // non-owner as well, which is another reason to count afresh.
        const size_t reports = row.m_Line != nullptr ? CountReports(row.m_Line) : 0u;
        Bytes stream;
        Put32(stream, 8);
        Put32(stream, uint32_t(row.m_Player));
        Put32(stream, row.m_Known ? shop->GetGuid() : 98765u);
        Put32(stream, uint32_t(row.m_Action));
        EXPECT_EQ(Exec(stream), 1u);
        EXPECT_EQ(!shop->IsOpened(), row.m_Closed);
        if (row.m_Line != nullptr)
        {
            EXPECT_EQ(CountReports(row.m_Line), reports + 1u);
        }
        // Nor may another player repair and so spend the owner's money.
        m_Commands.EntityActionNow(row.m_Player == 1 ? 2 : row.m_Player, shop->GetGuid(), entORDER_REPAIR);
        EXPECT_FLOAT_EQ(entTestCity::s_Money[1], 1000.0f);
        EXPECT_EQ(shop->GetReconstructionMarker(), -1);
    }
}

TEST_F(appGameCommandsManagerTest, TheExecutorSkipsFillersRunsEachRecordAndStopsAtAnUnknownId)
{
    entBase* villa = Make(entCLASS_BUILDING, "villa", 1);
    RepairableBuilding* shop = MakeRepairable(1, 0.0f);
    // The stream holds 0 and 12, which are skipped without being counted, then commands 8, 10 and
    // 5, then the unknown id 15, then one more command 8. The expected result is 3: the records
    // before the unknown id.
    Bytes stream;
    Put32(stream, 0);
    Put32(stream, 12);
    Put32(stream, 8);
    Put32(stream, 1);
    Put32(stream, shop->GetGuid());
    Put32(stream, entORDER_CLOSE);
    Put32(stream, 10);
    Put32(stream, 1);
    Put32(stream, 2);
    Put32(stream, 5);
    Put32(stream, 1);
    Put32(stream, villa->GetGuid());
    PutF(stream, 0.0f);
    Put32(stream, 15);
    Put32(stream, 8);
    Put32(stream, 1);
    Put32(stream, shop->GetGuid());
    Put32(stream, entORDER_REPAIR);
    // Recording and the callback are both on before the run. If the executor did not suspend
    // recording, the operations it runs would be sent out again instead of taking effect.
    m_Commands.SetRecording(true);
    m_Commands.SetSendCallback(Capture);
    EXPECT_EQ(Exec(stream), 3u);
    // Recording was off while the stream ran, and is on again.
    EXPECT_TRUE(s_Sent.empty());
    EXPECT_TRUE(m_Commands.IsRecording());
    m_Commands.SetRecording(false);
    EXPECT_FALSE(shop->IsOpened());
    EXPECT_TRUE(villa->IsPendingDestruction());
    // An unknown id gives no length to skip by, so nothing behind it can be located. The repair
    // costs 0 and would have started if its record had been reached.
    EXPECT_EQ(shop->GetReconstructionMarker(), -1) << "the record after the unknown id is not run";
    EXPECT_EQ(CountReports("Unknown command: 15"), 1u);
    // A stream of a filler alone is an empty command set; a record cut short is dropped with a line.
    EXPECT_EQ(Exec(Bytes{0, 0, 0, 0}), 0u);
    // The id is whole, but only 2 of the 12 payload bytes follow it.
    EXPECT_EQ(Exec(Bytes{8, 0, 0, 0, 1, 0}), 0u);
    EXPECT_EQ(CountReports("short or bad"), 1u);
}

// Command 11 for a citizen of the town: a change of home leaves the job, takes the culture, leaves the shared home
// for the one named (or for the homeless list without one); the only occupant of a home stays, and the house takes
// its new culture; a citizen the town does not hold moves nobody.
TEST_F(appGameCommandsManagerTest, ACitizenMoveActsOnTheCitizenItNamesAndKeepsItsHouseWhenAlone)
{
    static std::map<const entBase*, qkVector<simCitoyen*>> s_Residents;
    static std::vector<std::string> s_Traces;
    static std::vector<const entBase*> s_Recomputed;
    s_Residents.clear();
    s_Traces.clear();
    s_Recomputed.clear();
    // The citizens' table exists before its entries are kept, so that they are put back at the end.
    simCitizenHooks& h = simGetCitizenHooks();
    const vhKeptHooks kept;
    simCity city;
    simCitoyenManager& citizens = *city.GetCitizens();
    // Indexing the map creates an empty list for a house not seen before, so the hook never
    // returns null, and the address stays valid when other houses are added.
    h.m_GetResidents = [](const entBase* house) -> const qkVector<simCitoyen*>* { return &s_Residents[house]; };
    // The list and the citizen's home are changed together, here and in the removal below. The
    // checks read both sides, so a hook that updated only one would make them disagree.
    h.m_AddResident = [](entBase* house, simCitoyen* citizen, bool) {
        s_Residents[house].push_back(citizen);
        citizen->SetHome(house);
    };
    h.m_RemoveResident = [](entBase* house, simCitoyen* citizen, bool) {
        qkVector<simCitoyen*>& list = s_Residents[house];
        list.erase(std::remove(list.begin(), list.end(), citizen), list.end());
        citizen->SetHome(nullptr);
    };
    h.m_GetHouseCapacity = [](const entBase*, int32_t) { return 4; };
    h.m_RecomputeHouseCulture = [](entBase* house) { s_Recomputed.push_back(house); };
    h.m_ShowTrace = [](entBase*, const char* text) { s_Traces.push_back(text); };
    entBase* first = Make(entCLASS_BUILDING, "villa");
    entBase* second = Make(entCLASS_BUILDING, "villa");
    // Registers a citizen the way a lookup needs it: an identifier from the register, the same
    // identifier on the citizen, then the town's list, and only then the home.
    auto resident = [&](entBase* home) {
        simCitoyen* citizen = citizens.CreateCitizen(0);
        uint32_t id = 0;
        m_Manager.GetIdRegister()->AssignCitizenId(citizen, id);
        citizen->SetGuid(id);
        citizens.AddCitizen(citizen);
        h.m_AddResident(home, citizen, false);
        return citizen;
    };
    // Two residents in the first house, so that the first one to move is not its only occupant and
    // may leave.
    simCitoyen* mover = resident(first);
    simCitoyen* stayer = resident(first);
    const uint32_t elsewhere = second->GetGuid();

    EXPECT_FALSE(m_Commands.MoveCitizenNow(simCitizenArrival(0, 2, 999999, elsewhere, 1))) << "nobody of that id";
    EXPECT_EQ(s_Residents[second].size(), 0u);

    ASSERT_TRUE(m_Commands.MoveCitizenNow(simCitizenArrival(0, 2, mover->GetGuid(), elsewhere, 1)));
    EXPECT_EQ(mover->GetHome(), second);
    EXPECT_EQ(mover->GetCulture(), 2);
    // The house keeps the other resident: only the citizen named by the command has moved.
    EXPECT_EQ(s_Residents[first], qkVector<simCitoyen*>{stayer});
    EXPECT_NE(std::find(s_Traces.begin(), s_Traces.end(), "-1 eCulture_ALLAM (culture) 0x" + ToHex(mover)),
              s_Traces.end());

    // Alone in its house, the citizen stays and the house changes its culture with it.
    ASSERT_TRUE(m_Commands.MoveCitizenNow(simCitizenArrival(0, 3, stayer->GetGuid(), elsewhere, 1)));
    EXPECT_EQ(stayer->GetHome(), first);
    EXPECT_EQ(stayer->GetCulture(), 3);
    // The exact match also shows that the earlier move, which took a citizen out of a shared
    // house, recomputed no house.
    EXPECT_EQ(s_Recomputed, std::vector<const entBase*>{first});

    // Without a home to go to it leaves for the homeless list of its new culture.
    resident(second);
    // The resident added just above gives the mover company, so it is not held back as an only
    // occupant. With a home of 0 the call returns false: the culture is still taken, and the
    // citizen is listed under 4, not under its former 2.
    EXPECT_FALSE(m_Commands.MoveCitizenNow(simCitizenArrival(0, 4, mover->GetGuid(), 0, 1)));
    EXPECT_EQ(mover->GetHome(), nullptr);
    EXPECT_EQ(citizens.GetHomeless(4), qkVector<simCitoyen*>{mover});
    EXPECT_TRUE(citizens.GetHomeless(2).empty());
    // Another mode without a workplace runs the homeless handling for it: no house has room here.
    h.m_HouseHasRoomFor = [](const entBase*, int32_t) { return false; };
    // The citizen is homeless already. The list must still hold it exactly once, so the handling
    // may not add it a second time.
    EXPECT_FALSE(m_Commands.MoveCitizenNow(simCitizenArrival(0, 4, mover->GetGuid(), 0, 0)));
    EXPECT_EQ(citizens.GetHomeless(4), qkVector<simCitoyen*>{mover});
}

// Command 11 moving a citizen of the town into another house never overfills it: a full house takes the citizen
// only when it evicts a resident for it, which a house of an unfriendly culture never does; a refused citizen goes
// to the homeless list of its culture.
TEST_F(appGameCommandsManagerTest, ACitizenMoveIntoAFullHouseNeedsAnEvictionAndOtherwiseLeavesTheCitizenHomeless)
{
    // What the hooks below report about a house. The default capacity of 0 stands for an entity
    // that is not a house, which is also what an entity missing from the map gets.
    struct House
    {
        int32_t m_Capacity = 0;
        int32_t m_Culture = -1;
        bool m_Evicts = false;
        qkVector<simCitoyen*> m_Residents;
    };
    static std::map<const entBase*, House> s_Houses;
    s_Houses.clear();
    simCitizenHooks& h = simGetCitizenHooks();
    const vhKeptHooks kept;
    simCity city;
    simCitoyenManager& citizens = *city.GetCitizens();
    // Suits (0) are friends of Preppy (1), not of LowLife (3).
    simCultureManager* cultures = simCultureManager::Get();
    std::unique_ptr<simCultureManager> own;
    if (cultures == nullptr)
    {
        own = std::make_unique<simCultureManager>();
        cultures = own.get();
    }
    // The manager may be one that others use too, so its own list is set aside here and put back
    // at the end.
    const qkVector<simCultureInfo*> before = cultures->infos;
    qkVector<simCultureInfo*> infos;
    // Each culture is made friendly to itself; the one further flag, set after the loop, makes
    // culture 0 friendly to 1. Culture 3 is thus unfriendly to the citizens of culture 0 moved
    // below.
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        infos.push_back(new simCultureInfo);
        infos.back()->friendlyFlags[c] = 1;
    }
    infos[0]->friendlyFlags[1] = 1;
    cultures->infos = infos;
    h.m_GetResidents = [](const entBase* house) -> const qkVector<simCitoyen*>* {
        return &s_Houses[house].m_Residents;
    };
    h.m_AddResident = [](entBase* house, simCitoyen* citizen, bool) {
        if (s_Houses[house].m_Capacity == 0)
            return; // not a house
        s_Houses[house].m_Residents.push_back(citizen);
        citizen->SetHome(house);
    };
    h.m_RemoveResident = [](entBase* house, simCitoyen* citizen, bool) {
        qkVector<simCitoyen*>& list = s_Houses[house].m_Residents;
        list.erase(std::remove(list.begin(), list.end(), citizen), list.end());
        citizen->SetHome(nullptr);
    };
    h.m_GetHouseCapacity = [](const entBase* house, int32_t) { return s_Houses[house].m_Capacity; };
    h.m_GetHouseCulture = [](const entBase* house) { return s_Houses[house].m_Culture; };
    // Names the longest-standing resident, and only for a house marked as evicting. This is why
    // the test later looks for the first of the residents it added.
    h.m_FindResidentToEvict = [](entBase* house, simCitoyen*, float) -> simCitoyen* {
        const House& at = s_Houses[house];
        return at.m_Evicts && !at.m_Residents.empty() ? at.m_Residents.front() : nullptr;
    };
    auto resident = [&](entBase* home, int32_t culture) {
        simCitoyen* citizen = citizens.CreateCitizen(culture);
        uint32_t id = 0;
        m_Manager.GetIdRegister()->AssignCitizenId(citizen, id);
        citizen->SetGuid(id);
        citizens.AddCitizen(citizen);
        h.m_AddResident(home, citizen, false);
        return citizen;
    };
    // The first row would evict but is unfriendly, so the citizen is refused. The second is
    // friendly and evicts: one leaves, one enters, and the count stays at 2. The last row is
    // unfriendly as well, but has a free place, and takes the citizen: 2 becomes 3.
    const struct
    {
        const char* m_Case;
        int32_t m_Capacity;
        int32_t m_Culture;
        int32_t m_Residents;
        bool m_Evicts;
        bool m_Moved;
        size_t m_ResidentsAfter;
    } rows[] = {
        {"a full house of an unfriendly culture", 2, 3, 2, true, false, 2},
        {"a full friendly house with a resident it evicts", 2, 1, 2, true, true, 2},
        {"a full friendly house that evicts nobody", 2, 1, 2, false, false, 2},
        {"an entity that is not a house", 0, -1, 0, false, false, 0},
        {"a house with room", 3, 3, 2, false, true, 3},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        entBase* old = Make(entCLASS_BUILDING, "villa");
        s_Houses[old] = House{4, 0, false, {}};
        simCitoyen* mover = resident(old, 0);
        resident(old, 0); // the mover is not the old home's only occupant
        entBase* target = Make(entCLASS_BUILDING, "villa");
        // The capacity has to be set before residents are added, because the hook ignores an
        // entity whose capacity is 0.
        s_Houses[target] = House{row.m_Capacity, row.m_Culture, row.m_Evicts, {}};
        qkVector<simCitoyen*> living;
        for (int32_t i = 0; i < row.m_Residents; ++i)
            living.push_back(resident(target, row.m_Culture));
        EXPECT_EQ(m_Commands.MoveCitizenNow(simCitizenArrival(0, 0, mover->GetGuid(), target->GetGuid(), 1)),
                  row.m_Moved);
        EXPECT_EQ(s_Houses[target].m_Residents.size(), row.m_ResidentsAfter);
        // The rule behind all the rows: whatever the outcome, a house never holds more residents
        // than its capacity.
        EXPECT_LE(int32_t(s_Houses[target].m_Residents.size()), std::max(row.m_Capacity, 0));
        EXPECT_EQ(mover->GetHome(), row.m_Moved ? target : nullptr);
        const qkVector<simCitoyen*>& homeless = citizens.GetHomeless(0);
        // Citizens refused in earlier rows remain on this list, so the test counts this one
        // citizen and not the length of the list. It must be there once, or not at all if it
        // moved.
        EXPECT_EQ(std::count(homeless.begin(), homeless.end(), mover), row.m_Moved ? 0 : 1);
        if (row.m_Moved && row.m_Evicts)
        {
            EXPECT_EQ(living[0]->GetHome(), nullptr) << "the evicted resident is homeless";
            // The evicted resident is listed under its own culture, 1 in that row, and not under
            // the culture of the citizen that took its place.
            const qkVector<simCitoyen*>& out = citizens.GetHomeless(row.m_Culture);
            EXPECT_EQ(std::count(out.begin(), out.end(), living[0]), 1);
        }
        else
        {
            for (simCitoyen* stays : living)
                EXPECT_EQ(stays->GetHome(), target);
        }
    }
    // The old list goes back before the records are deleted; in the other order the manager would
    // hold pointers to deleted records.
    cultures->infos = before;
    for (simCultureInfo* info : infos)
        delete info;
}

TEST_F(appGameCommandsManagerTest, ASaveRunsOnlyUnderAPlainName)
{
    // Refused are the empty name, names of dots, path separators of both kinds, a drive prefix and
    // a control character. Digits and spaces inside a name are allowed.
    const struct
    {
        const char* m_Name;
        bool m_Saved;
    } rows[] = {
        {"TESTNETWORK", true}, {"my city 2", true}, {"", false},    {".", false},      {"..", false},
        {"../x", false},       {"a\\b", false},     {"c:x", false}, {"/etc/x", false}, {"tab\there", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        s_Saved.clear();
        Bytes stream;
        Put32(stream, 9);
        const std::string name = row.m_Name;
        // The length counts the terminator, so the empty name is sent as a length of 1 and a
        // single zero byte: a well-formed record that has to be refused for its name and not for
        // its form.
        Put32(stream, uint32_t(name.size() + 1));
        stream.insert(stream.end(), name.begin(), name.end());
        stream.push_back(0);
        // A refused name still counts as a record that was run, because its bytes were read whole.
        // Only the absence of a call to the save hook tells the two cases apart.
        EXPECT_EQ(Exec(stream), 1u);
        EXPECT_EQ(s_Saved.size(), row.m_Saved ? 1u : 0u);
    }
    // The limit is 64 characters: 65 is refused and 64 accepted.
    EXPECT_FALSE(appGameCommandsManager::IsPlainSaveName(qkString(std::string(65, 'a').c_str())));
    EXPECT_TRUE(appGameCommandsManager::IsPlainSaveName(qkString(std::string(64, 'a').c_str())));
}

TEST_F(appGameCommandsManagerTest, TheFrameCounterIsFourBytes)
{
    m_Commands.SetFrameCounter(0x01020304u);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Commands.SerializeFrameCounter(out));
    ASSERT_EQ(out.GetLength(), 4u);
    // The lowest byte comes first: 0x01020304 starts with 4.
    EXPECT_EQ(out.GetBuffer()[0], 4);
    // The counter is put to 0 before the read, so the value found afterwards can only have come
    // from the stream.
    m_Commands.ResetFrameCounter();
    EXPECT_EQ(m_Commands.GetFrameCounter(), 0u);
    qkStreamBin in;
    in.CreateCopy(out.GetBuffer(), 4);
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Commands.SerializeFrameCounter(in));
    EXPECT_EQ(m_Commands.GetFrameCounter(), 0x01020304u);
    EXPECT_EQ(appGameCommandsManager::Get(), &m_Commands);
}

// Every machine of a network game counts frames from the same save: writing or reading a city block starts the
// counter again.
TEST_F(appGameCommandsManagerTest, ACityBlockWrittenOrReadStartsTheFrameCounterAgain)
{
    entFillSimulationQueries();
    simCity city;
    // A value other than 0 is needed before the write, and again before the read, or a counter
    // that was never reset would pass unnoticed.
    m_Commands.SetFrameCounter(41);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(city.Serialize(out));
    EXPECT_EQ(m_Commands.GetFrameCounter(), 0u);

    m_Commands.SetFrameCounter(12);
    qkStreamBin in;
    in.CreateCopy(out.GetBuffer(), out.GetLength());
    in.SetMode(qkSTREAM_MODE_READ);
    // The read goes into a second city, so the reset is seen to come from reading and not from
    // anything the first city still does.
    simCity loaded;
    EXPECT_TRUE(loaded.Serialize(in));
    EXPECT_EQ(m_Commands.GetFrameCounter(), 0u);
    entClearSimulationQueries();
}

} // namespace
