// Tests of the game-command stream: the executor's cases as hand-written bytes, the bytes of every world edit kind
// of command 13, the refusal of a command too large for the stream, and the reading of a cut or bad edit.
#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "entGameCommandPayloads.h"
#include "entTestSupport.h"
#include "entWorldEditCommand.h"
#include "genModuleChrono.h"
#include "vhKeptHooks.h"

#include <cstring>
#include <string>
#include <vector>

// Its own namespace: the test build joins this file with its neighbours, which have byte writers of the same names.
namespace appStreamTest {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> s_StreamSent;
std::vector<std::string> s_NetworkLog;

void CaptureStream(qkStreamBin& stream)
{
    s_StreamSent.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

// Little-endian bytes written by hand.
void Put8(Bytes& out, uint8_t value)
{
    out.push_back(value);
}
void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void PutF(Bytes& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}
void PutP(Bytes& out, std::initializer_list<float> values)
{
    for (float v : values)
        PutF(out, v);
}
void PutS(Bytes& out, const char* text)
{
    const uint32_t n = uint32_t(std::strlen(text)) + 1;
    Put32(out, n);
    out.insert(out.end(), text, text + n);
}

class appGameCommandsStreamTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        s_StreamSent.clear();
        s_NetworkLog.clear();
        appGetGameCommandsHooks().m_LogNetwork = [](const char* line) { s_NetworkLog.push_back(line); };
    }

    Bytes Recorded(const entWorldEditCommand& edit)
    {
        s_StreamSent.clear();
        m_Commands.SetSendCallback(CaptureStream);
        m_Commands.SetRecording(true);
        m_Commands.WorldEdit(edit);
        m_Commands.SetRecording(false);
        EXPECT_EQ(s_StreamSent.size(), 1u);
        return s_StreamSent.empty() ? Bytes() : s_StreamSent[0];
    }

    uint32_t Exec(const Bytes& bytes)
    {
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        return m_Commands.ExecCommands(stream);
    }

    vhKeptHooks m_Kept;
};

// The executor's cases, each stream written by hand.
TEST_F(appGameCommandsStreamTest, TheExecutorsCasesAsHandWrittenBytes)
{
    genModuleChrono chrono(nullptr);
    chrono.SetSpeed(1, true); // as the game's start does: the clock starts paused
    // A stream of the single value 0 runs and logs nothing.
    EXPECT_EQ(Exec(Bytes{0, 0, 0, 0}), 0u);
    EXPECT_TRUE(s_NetworkLog.empty());

    // 1, 2, 0, 12, 1, 0: speed 2, then speed 0, each logged once.
    Bytes speeds;
    for (uint32_t word : {1u, 2u, 0u, 12u, 1u, 0u})
        Put32(speeds, word);
    chrono.SetSpeed(1, true);
    EXPECT_EQ(Exec(speeds), 2u);
    EXPECT_EQ(chrono.GetSpeedMode(), 0);
    EXPECT_EQ(s_NetworkLog, (std::vector<std::string>{"EXEC Command 1", "EXEC Command 1"}));

    // Command 4 with two 24-byte items: 4 + 48 + 12 + 12 bytes of arguments skipped, then the speed set.
    Bytes four;
    Put32(four, 4);
    Put32(four, 2);
    for (int i = 0; i < 12 + 3 + 3; ++i)
        PutF(four, float(i));
    Put32(four, 1);
    Put32(four, 3);
    ASSERT_EQ(four.size(), 4u + 4 + 48 + 12 + 12 + 8);
    EXPECT_EQ(Exec(four), 2u);
    EXPECT_EQ(chrono.GetSpeedMode(), 3);

    // An id above 13 in the middle stops the stream: the later speed is not set.
    Bytes unknown;
    for (uint32_t word : {1u, 2u, 14u, 1u, 1u})
        Put32(unknown, word);
    EXPECT_EQ(Exec(unknown), 1u);
    EXPECT_EQ(chrono.GetSpeedMode(), 2);
    EXPECT_EQ(CountReports("Unknown command: 14"), 1u);

    // A building demolished twice in one frame: the second command finds nothing and charges nothing.
    entBase* villa = Make(entCLASS_BUILDING, "villa", 1);
    Bytes twice;
    for (int i = 0; i < 2; ++i)
    {
        Put32(twice, 5);
        Put32(twice, 1);
        Put32(twice, villa->GetGuid());
        PutF(twice, 20.0f);
    }
    const float before = entTestCity::s_Money[1];
    EXPECT_EQ(Exec(twice), 2u);
    m_Manager.ProcessDestructions();
    EXPECT_EQ(entTestCity::s_Money[1], before - 20.0f) << "charged once";

    // With recording on, an operation writes its id and arguments at the start of the stream: one command.
    m_Commands.SetSendCallback(CaptureStream);
    m_Commands.SetRecording(true);
    m_Commands.SetSpeed(1);
    m_Commands.SetSpeed(3);
    m_Commands.SetRecording(false);
    ASSERT_EQ(s_StreamSent.size(), 2u);
    EXPECT_EQ(s_StreamSent[1], (Bytes{1, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(m_Commands.GetStream().Tell(), 8u);
}

// Every edit kind of command 13 stands in the stream as its hand table says: id 13, the kind, then the edit's
// parameters in the order its function takes them; and each reads back into the same bytes.
TEST_F(appGameCommandsStreamTest, EveryWorldEditKindStandsInTheStreamAsItsTableSays)
{
    const int32_t villa = Prototype("villa")->m_InternalID;
    const qkVector<PosingRoadPiece> chain{{P3f(1, 2, 3), P3f(4, 5, 6)}};
    srdRoadSubPiece deck;
    deck.m_Start = P3f(1, 2, 3);
    deck.m_End = P3f(7, 8, 9);
    deck.m_Profile.push_back({5.0f, 6.0f});
    deck.m_Flags = 3;
    entFootprintRect rect;
    rect.InitAxisAligned(P2f(10, 20), 4, 6);
    qkVector<qmMatrix> houses(1, qmMatrix(true));
    tcBrushStroke stroke;
    stroke.m_Player = 1;
    stroke.m_BrushId = 4;
    stroke.m_Footprint.m_Size = 2.0f;
    stroke.m_Amount = 0.5f;
    stroke.m_Mask.m_On = true;
    stroke.m_Mask.m_Outline = {P2f(1, 1), P2f(2, 2)};
    stroke.m_Seed = 77;
    stroke.m_Click = true;
    stroke.m_Trees.push_back({villa, P2f(3, 4), 0.25f});

    auto head = [](uint32_t kind, int32_t player) {
        Bytes b;
        Put32(b, 13);
        Put32(b, kind);
        Put32(b, uint32_t(player));
        return b;
    };
    struct Row
    {
        const char* m_Case;
        entWorldEditCommand m_Edit;
        Bytes m_Expected;
    };
    std::vector<Row> rows;
    {
        Bytes e = head(entEDIT_LAY_ROAD_CHAIN, 1);
        Put32(e, 1);
        PutP(e, {1, 2, 3, 4, 5, 6});
        Put32(e, 2);
        Put8(e, 1);
        Put8(e, 0);
        Put8(e, 1);
        PutF(e, 30.0f);
        rows.push_back({"road chain", entWorldEditCommand::LayRoadChain(1, chain, 2, true, false, true, 30.0f), e});
    }
    {
        Bytes e = head(entEDIT_LAY_BRIDGE, 1);
        Put32(e, uint32_t(villa));
        Put32(e, 2);
        PutP(e, {1, 2, 3, 7, 8, 9});
        Put32(e, 1);
        PutP(e, {5, 6});
        Put32(e, 3);
        PutF(e, 40.0f);
        rows.push_back({"bridge", entWorldEditCommand::LayBridge(1, villa, 2, deck, 40.0f), e});
    }
    {
        Bytes e = head(entEDIT_RETYPE_ROAD_SEGMENT, 1);
        Put32(e, 77);
        Put32(e, 2);
        PutF(e, 5.0f);
        rows.push_back({"retype", entWorldEditCommand::RetypeRoadSegment(1, 77, 2, 5.0f), e});
    }
    {
        Bytes e = head(entEDIT_REMOVE_ROAD_SEGMENT, 1);
        Put32(e, 77);
        PutF(e, 5.0f);
        rows.push_back({"remove segment", entWorldEditCommand::RemoveRoadSegment(1, 77, 5.0f), e});
    }
    {
        Bytes e = head(entEDIT_LAY_CARPET, 1);
        Put32(e, 3);
        PutP(e, {0, 0, 10, 0, 10, 10});
        PutF(e, 100.0f);
        PutS(e, "motif");
        Put32(e, uint32_t(villa));
        PutF(e, 0.5f);
        Put32(e, 1);
        PutF(e, 12.0f);
        Put32(e, 9);
        rows.push_back({"carpet",
                        entWorldEditCommand::LayCarpet(1, {P2f(0, 0), P2f(10, 0), P2f(10, 10)}, 100.0f,
                                                       qkString("motif"), villa, 0.5f, true, 12.0f, 9),
                        e});
    }
    {
        Bytes e = head(entEDIT_TRADE_DISTRICT, 1);
        PutS(e, "D7");
        Put8(e, 1);
        PutF(e, 300.0f);
        rows.push_back({"district", entWorldEditCommand::TradeDistrict(1, "D7", true, 300.0f), e});
    }
    {
        Bytes e = head(entEDIT_LAY_BORDER, 1);
        PutP(e, {1, 2, 3, 4, 5, 6});
        rows.push_back({"border", entWorldEditCommand::LayBorder(1, P3f(1, 2, 3), P3f(4, 5, 6)), e});
    }
    {
        Bytes e = head(entEDIT_PLANT_TREE, 1);
        Put32(e, uint32_t(villa));
        PutP(e, {1, 2, 3, 0.75f});
        rows.push_back({"tree", entWorldEditCommand::PlantTree(1, villa, P3f(1, 2, 3), 0.75f), e});
    }
    {
        Bytes e = head(entEDIT_FLATTEN_TERRAIN, 1);
        PutP(e, {rect.m_Origin.x, rect.m_Origin.y, rect.m_U.x, rect.m_U.y, rect.m_V.x, rect.m_V.y, 4, 6});
        PutP(e, {600, 0.3f, -1, 0});
        rows.push_back({"flatten", entWorldEditCommand::FlattenTerrain(1, rect, 600, 0.3f, -1, 0), e});
    }
    {
        Bytes e = head(entEDIT_BUILD_HOUSING_BLOCK, 1);
        Put32(e, uint32_t(villa));
        Put32(e, 1);
        PutP(e, {1, 2, 3, 4, 5, 6});
        Put32(e, 2);
        Put32(e, 1);
        for (int i = 0; i < 16; ++i)
            PutF(e, houses[0][i]);
        PutP(e, {rect.m_Origin.x, rect.m_Origin.y, rect.m_U.x, rect.m_U.y, rect.m_V.x, rect.m_V.y, 4, 6});
        PutF(e, 90.0f);
        rows.push_back(
            {"housing block", entWorldEditCommand::BuildHousingBlock(1, villa, chain, 2, houses, rect, 90.0f), e});
    }
    {
        Bytes e = head(entEDIT_REMOVE_COVERED_ENTITIES, 1);
        PutP(e, {1, 2, 3, 4, 5, 6, 250});
        rows.push_back({"covered", entWorldEditCommand::RemoveCoveredEntities(1, chain[0], 250.0f), e});
    }
    for (const auto& [kind, name] :
         {std::pair{entEDIT_DEMOLISH_ROAD_SEGMENT, "demolish segment"},
          std::pair{entEDIT_DEMOLISH_CARPET, "demolish carpet"}, std::pair{entEDIT_REMOVE_ENTITY, "remove entity"}})
    {
        Bytes e = head(kind, 1);
        Put32(e, 55);
        entWorldEditCommand edit = kind == entEDIT_DEMOLISH_ROAD_SEGMENT
                                       ? entWorldEditCommand::DemolishRoadSegment(1, 55)
                                   : kind == entEDIT_DEMOLISH_CARPET ? entWorldEditCommand::DemolishCarpet(1, 55)
                                                                     : entWorldEditCommand::RemoveEntity(1, 55);
        rows.push_back({name, edit, e});
    }
    {
        // The stroke names its player itself, first of its fields.
        Bytes e;
        Put32(e, 13);
        Put32(e, entEDIT_APPLY_BRUSH_STROKE);
        Put32(e, 1);
        Put32(e, 4);
        PutP(e, {0, 0, 0, 0, 0, 0, 2});
        Put32(e, 0);
        Put32(e, 0);
        Put32(e, uint32_t(-1));
        Put32(e, uint32_t(-1));
        PutP(e, {0, 0, 0.5f, 0});
        Put8(e, 1);
        Put8(e, 0);
        Put8(e, 0);
        Put32(e, 2);
        PutP(e, {1, 1, 2, 2, 0, 0, 0, 0});
        Put32(e, 0);
        Put32(e, 0);
        Put32(e, 0);
        Put32(e, 77);
        Put8(e, 1);
        Put8(e, 0);
        Put32(e, 1);
        Put32(e, uint32_t(villa));
        PutP(e, {3, 4, 0.25f});
        rows.push_back({"brush stroke", entWorldEditCommand::ApplyBrushStroke(stroke), e});
    }
    {
        Bytes e = head(entEDIT_TAKE_LOAN, 1);
        PutF(e, 5000.0f);
        rows.push_back({"loan", entWorldEditCommand::TakeLoan(1, 5000.0f), e});
    }
    {
        // The name as its wide string: a byte count of two per character and the end, then the characters.
        Bytes e = head(entEDIT_RENAME_CITY, 1);
        Put32(e, 8);
        for (char16_t c : {u'O', u'd', u'a', u'\0'})
        {
            e.push_back(uint8_t(c));
            e.push_back(uint8_t(c >> 8));
        }
        rows.push_back({"rename", entWorldEditCommand::RenameCity(1, qkUniString(u"Oda")), e});
    }
    {
        // The building's identifier, the order and the target house's identifier.
        Bytes e = head(entEDIT_ORDER_HELICOPTER, 1);
        Put32(e, 55);
        Put32(e, 3);
        Put32(e, 66);
        rows.push_back({"helicopter", entWorldEditCommand::OrderHelicopter(1, 55, 3, 66), e});
    }
    ASSERT_EQ(rows.size(), size_t(entEDIT_LAST));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        const Bytes got = Recorded(row.m_Edit);
        EXPECT_EQ(got, row.m_Expected);
        // Read back after its id, the edit writes the same bytes again.
        qkStreamBin in;
        in.CreateCopy(got.data() + 4, uint32_t(got.size() - 4));
        in.SetMode(qkSTREAM_MODE_READ);
        entWorldEditCommand read;
        ASSERT_TRUE(read.Serialize(in));
        EXPECT_EQ(in.Tell(), got.size() - 4);
        EXPECT_EQ(Recorded(read), got);
    }
}

// A cut edit, a list longer than the bytes left, a float that is no finite number, a prototype outside the table
// or an unknown kind: the read fails and leaves the edit as it was.
TEST_F(appGameCommandsStreamTest, ABadEditIsRefusedWholeAndLeavesTheRecordAsItWas)
{
    const Bytes good =
        Recorded(entWorldEditCommand::PlantTree(1, Prototype("villa")->m_InternalID, P3f(1, 2, 3), 0.5f));
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b(good.begin() + 4, good.end());
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    const uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F};
    struct Row
    {
        const char* m_Case;
        Bytes m_Bytes;
        const char* m_Why;
    } rows[] = {
        {"cut", Bytes(good.begin() + 4, good.end() - 1), "ends early"},
        {"kind 0", patched(0, {0, 0, 0, 0}), "kind is unknown"},
        {"kind 19", patched(0, {19, 0, 0, 0}), "kind is unknown"},
        {"prototype 999", patched(8, {0xE7, 0x03, 0, 0}), "outside the table"},
        {"not a number", patched(16, {nan[0], nan[1], nan[2], nan[3]}), "not a finite number"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        qkStreamBin in;
        in.CreateCopy(row.m_Bytes.data(), uint32_t(row.m_Bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        entWorldEditCommand read = entWorldEditCommand::RemoveEntity(3, 42);
        const size_t reported = CountReports(row.m_Why);
        EXPECT_FALSE(read.Serialize(in));
        EXPECT_EQ(read.m_Kind, uint32_t(entEDIT_REMOVE_ENTITY));
        EXPECT_EQ(read.m_Serial, 42u);
        EXPECT_EQ(CountReports(row.m_Why), reported + 1);
    }
    // A polygon whose count exceeds the bytes left is refused before anything is reserved.
    Bytes huge;
    Put32(huge, entEDIT_LAY_CARPET);
    Put32(huge, 1);
    Put32(huge, 0x10000000u);
    qkStreamBin in;
    in.CreateCopy(huge.data(), uint32_t(huge.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    entWorldEditCommand read;
    EXPECT_FALSE(read.Serialize(in));
    EXPECT_EQ(CountReports("longer than the bytes left"), 1u);
}

// A command larger than the stream's 1,500 bytes is refused at issue: nothing is sent, nothing runs.
TEST_F(appGameCommandsStreamTest, ACommandOverFifteenHundredBytesIsRefusedAtIssue)
{
    qkVector<PosingRoadPiece> chain(70, PosingRoadPiece{P3f(0, 0, 0), P3f(100, 0, 0)});
    s_StreamSent.clear();
    m_Commands.SetSendCallback(CaptureStream);
    m_Commands.SetRecording(true);
    EXPECT_FALSE(m_Commands.WorldEdit(entWorldEditCommand::LayRoadChain(0, chain, 0, false, false, false, 0.0f)));
    EXPECT_TRUE(s_StreamSent.empty());
    EXPECT_EQ(CountReports("Huge command buffer! 1707 bytes"), 1u);
    // One that fits goes.
    chain.resize(60);
    m_Commands.WorldEdit(entWorldEditCommand::LayRoadChain(0, chain, 0, false, false, false, 0.0f));
    m_Commands.SetRecording(false);
    ASSERT_EQ(s_StreamSent.size(), 1u);
    EXPECT_EQ(s_StreamSent[0].size(), 4u + 4 + 4 + 4 + 60 * 24 + 4 + 3 + 4);
}

} // namespace
} // namespace appStreamTest
