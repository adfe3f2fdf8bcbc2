// The two-world check of the game commands: a game's command stream, recorded on one world and replayed on a
// second world made the same way, gives the same state after every command; a stream from another player's seat
// changes nothing of the first player's.
#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "entFootprintRect.h"
#include "entGameCommandPayloads.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entTestSupport.h"
#include "entWorldEdit.h"
#include "entWorldEditCommand.h"
#include "entWorldEditRecords.h"
#include "simCitizenArrival.h"
#include "simStateHash.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"
#include "vhKeptHooks.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using TwoWorldRecord = std::vector<uint8_t>;
std::vector<TwoWorldRecord> s_TwoWorldRecords;

void CaptureRecord(qkStreamBin& stream)
{
    s_TwoWorldRecords.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

class appGameCommandsTwoWorldsTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        m_Terrain.m_Field = &m_Field;
        m_Terrain.m_WaterLevel = 50;
        m_Terrain.m_NotifyRegions = false;
        m_Posing.SetTerrain(&m_Terrain);
        for (const char* name : {"villa", "school"})
            Prototype(name)->m_EntityClassID = entCLASS_BUILDING;
        Prototype("house")->m_EntityClassID = entCLASS_STANDING;
        Prototype("house")->m_GabaritWidth = 1000.0f;
        Prototype("house")->m_GabaritHeight = 1000.0f;
        Prototype("house")->m_ConstructionCost = 10.0f;
    }
    void TearDown() override
    {
        m_Roads.DestroyAll(false);
        entWorldTest::TearDown();
    }

    // A world as a new game makes it: no entity, no road, flat ground, every player's money at 1000.
    void NewWorld()
    {
        m_Manager.Reset();
        m_Roads.DestroyAll(false);
        m_Field.SetGeometry(800.0f, 1.0f);
        m_Field.Reset(64, 64, 100.0f);
        entTestCity::Install();
    }

    // The state of the world: its entities as the city's state hash walks them, its roads, its ground and the
    // money of every player; with a player, only what that player owns and its money.
    uint32_t Hash(int32_t player = -2) const
    {
        simStateHash hash;
        if (player == -2)
            m_Manager.AddToHash(hash);
        for (const entBase* entity : m_Manager.GetList(entLIST_ALL))
            if (player == -2 || entity->GetPlayerID() == player)
            {
                hash.AddValue(entity->GetGuid());
                hash.AddValue(entity->GetPlayerID());
                hash.AddValue(entity->IsRemoving());
                hash.AddValue(entity->IsOpened());
                hash.AddValue(entity->GetReconstructionMarker());
                const P3f p = entity->GetPosition();
                hash.AddValue(p.x);
                hash.AddValue(p.y);
                hash.AddValue(p.z);
            }
        for (const srdMeshSegment* segment : m_Roads.GetSegments())
        {
            hash.AddValue(segment->GetStart()->GetPosition());
            hash.AddValue(segment->GetEnd()->GetPosition());
        }
        const qmArray2<uint16_t>& heights = m_Field.GetHeights();
        hash.Add(heights.GetData(), sizeof(uint16_t) * heights.GetWidth() * heights.GetHeight());
        for (const auto& [who, money] : entTestCity::s_Money)
            if (player == -2 || who == player)
            {
                hash.AddValue(who);
                hash.AddValue(money);
            }
        return hash.GetValue();
    }

    // Issues one command with recording on (as a network game does), then runs what was sent here, as the
    // network's echo; the state after it.
    uint32_t IssueAndRun(const std::function<void()>& issue)
    {
        s_TwoWorldRecords.clear();
        m_Commands.SetSendCallback(CaptureRecord);
        m_Commands.SetRecording(true);
        issue();
        m_Commands.SetRecording(false);
        EXPECT_EQ(s_TwoWorldRecords.size(), 1u);
        if (!s_TwoWorldRecords.empty())
        {
            m_Stream.push_back(s_TwoWorldRecords[0]);
            Run(s_TwoWorldRecords[0]);
        }
        return Hash();
    }

    // The sent record of one issue, nothing run.
    TwoWorldRecord Issued(const std::function<void()>& issue)
    {
        s_TwoWorldRecords.clear();
        m_Commands.SetSendCallback(CaptureRecord);
        m_Commands.SetRecording(true);
        issue();
        m_Commands.SetRecording(false);
        EXPECT_EQ(s_TwoWorldRecords.size(), 1u);
        return s_TwoWorldRecords.empty() ? TwoWorldRecord() : s_TwoWorldRecords[0];
    }

    uint32_t Dispatch(const TwoWorldRecord& stream, int32_t host)
    {
        qkStreamBin in;
        in.CreateCopy(stream.data(), uint32_t(stream.size()));
        return m_Commands.ExecDispatch(in, host);
    }

    // A road along x at that y, laid here; its segment's serial identifier.
    uint32_t Road(float y)
    {
        EXPECT_TRUE(
            entWorldEdit::LayRoadChain(0, {{P3f(8000, y, 100), P3f(20000, y, 100)}}, 0, false, false, false, 0.0f));
        return m_Roads.GetSegments().empty() ? 0u : m_Roads.GetSegments().back()->m_nSerial;
    }

    uint32_t Run(const TwoWorldRecord& record)
    {
        qkStreamBin stream;
        stream.CreateCopy(record.data(), uint32_t(record.size()));
        return m_Commands.ExecCommands(stream);
    }

    entBase* FindByPrototype(const char* name, int32_t player) const
    {
        for (entBase* entity : m_Manager.GetList(entLIST_ALL))
            if (entity->GetPrototype() == m_Buildings.FindByName(name) && entity->GetPlayerID() == player &&
                !entity->IsRemoving())
                return entity;
        return nullptr;
    }

    vhKeptHooks m_Hooks;
    tcHeightField m_Field;
    entFootprintRect::Terrain m_Terrain;
    srdRoadManager m_Roads;
    entPosing m_Posing;
    std::vector<TwoWorldRecord> m_Stream;
};

TEST_F(appGameCommandsTwoWorldsTest, AGamesStreamReplayedOnASecondWorldGivesTheSameStateAtEveryStep)
{
    NewWorld();
    const uint32_t start = Hash();
    std::vector<uint32_t> states;
    // Roads and houses: a housing block of two houses along its road.
    entHousingBlockRecord block;
    block.m_Player = 0;
    block.m_PrototypeIndex = Prototype("house")->m_InternalID;
    block.m_Roads.push_back({P3f(8000, 12000, 100), P3f(20000, 12000, 100)});
    block.m_Houses.assign(2, qmMatrix(true));
    block.m_Houses[0].SetTranslation(P3f(10000, 14000, 100));
    block.m_Houses[1].SetTranslation(P3f(14000, 14000, 100));
    block.m_Block.InitAxisAligned(P2f(14000, 13000), 14000, 4000);
    block.m_Cost = 0.0f;
    states.push_back(IssueAndRun([&] { m_Commands.BuildHousingBlock(block); }));
    EXPECT_FALSE(m_Roads.GetSegments().empty());
    // A school placed at a price of 0: it is paid its real price all the same.
    qmMatrix at(true);
    at.SetTranslation(P3f(30000, 30000, 100));
    entPosingCommand school;
    school.Set(Prototype("school")->m_InternalID, at, 0, 0u, nullptr, 0.0f);
    const float price = m_Posing.PriceCommand(school, *Prototype("school"));
    EXPECT_GE(price, 50.0f);
    const float before = entTestCity::s_Money[0];
    states.push_back(IssueAndRun([&] { m_Commands.Place(school); }));
    EXPECT_EQ(entTestCity::s_Money[0], before - price);
    entBase* built = FindByPrototype("school", 0);
    ASSERT_NE(built, nullptr);
    // A carpet field with a villa on it.
    entCarpetFieldRecord field;
    field.m_Player = 0;
    field.m_Polygon = {P2f(40000, 8000), P2f(44000, 8000), P2f(44000, 12000), P2f(40000, 12000)};
    field.m_Height = 100.0f;
    field.m_Motif = qkString("motif");
    field.m_PrototypeIndex = Prototype("villa")->m_InternalID;
    states.push_back(IssueAndRun([&] { m_Commands.LayCarpetField(field); }));
    // The school closed and then repaired, a house demolished.
    states.push_back(IssueAndRun([&] { m_Commands.EntityAction(0, built->GetGuid(), entORDER_CLOSE); }));
    states.push_back(IssueAndRun([&] { m_Commands.EntityAction(0, built->GetGuid(), entORDER_REPAIR); }));
    entBase* house = FindByPrototype("house", 0);
    ASSERT_NE(house, nullptr);
    states.push_back(
        IssueAndRun([&] { m_Commands.DestroyEntity(entCommandWords::MakeDestroy(0, house->GetGuid(), 20.0f)); }));
    // Every step changed the world but the repair of a school that has no damage.
    for (size_t i = 0; i < states.size(); ++i)
        if (i != 4)
        {
            EXPECT_NE(states[i], i == 0 ? start : states[i - 1]) << "step " << i;
        }

    // The second world, made the same way, replays the stream record by record.
    const std::vector<TwoWorldRecord> stream = m_Stream;
    NewWorld();
    EXPECT_EQ(Hash(), start);
    ASSERT_EQ(stream.size(), states.size());
    for (size_t i = 0; i < stream.size(); ++i)
    {
        EXPECT_EQ(Run(stream[i]), 1u) << "step " << i;
        EXPECT_EQ(Hash(), states[i]) << "step " << i;
    }
}

TEST_F(appGameCommandsTwoWorldsTest, AStreamFromAnotherPlayersSeatChangesNothingOfTheFirstPlayers)
{
    NewWorld();
    entHousingBlockRecord block;
    block.m_Player = 0;
    block.m_PrototypeIndex = Prototype("house")->m_InternalID;
    block.m_Houses.assign(1, qmMatrix(true));
    block.m_Houses[0].SetTranslation(P3f(10000, 14000, 100));
    block.m_Block.InitAxisAligned(P2f(10000, 14000), 3000, 3000);
    IssueAndRun([&] { m_Commands.BuildHousingBlock(block); });
    entBase* house = FindByPrototype("house", 0);
    ASSERT_NE(house, nullptr);
    const uint32_t first = Hash(0);

    // Player 1's seat: it demolishes, closes and repairs player 0's house, clears a carpet field over it and a
    // housing block over it, each as the stream carries them.
    const uint32_t guid = house->GetGuid();
    IssueAndRun([&] { m_Commands.DestroyEntity(entCommandWords::MakeDestroy(1, guid, 0.0f)); });
    IssueAndRun([&] { m_Commands.EntityAction(1, guid, entORDER_CLOSE); });
    IssueAndRun([&] { m_Commands.EntityAction(1, guid, entORDER_REPAIR); });
    entCarpetFieldRecord field;
    field.m_Player = 1;
    field.m_Polygon = {P2f(8000, 12000), P2f(12000, 12000), P2f(12000, 16000), P2f(8000, 16000)};
    field.m_Height = 100.0f;
    field.m_RemoveInside = 1;
    IssueAndRun([&] { m_Commands.LayCarpetField(field); });
    entHousingBlockRecord over = block;
    over.m_Player = 1;
    over.m_Houses.clear();
    IssueAndRun([&] { m_Commands.BuildHousingBlock(over); });
    m_Manager.ProcessDestructions();
    EXPECT_EQ(Hash(0), first) << "player 0's house and money are as they were";
    EXPECT_EQ(FindByPrototype("house", 0), house);
    EXPECT_LT(entTestCity::s_Money[1], 1000.0f) << "player 1 paid for its own carpet";
}

// Each world edit kind, issued while recording, changes nothing until its command runs; decoded and run on a
// second world made the same way, it leaves the state the same edit leaves when run at once.
TEST_F(appGameCommandsTwoWorldsTest, EveryEditKindThroughTheStreamLeavesTheStateOfTheEditRunAtOnce)
{
    const int32_t house = Prototype("house")->m_InternalID;
    const int32_t villa = Prototype("villa")->m_InternalID;
    Prototype("villa")->m_EntityClassID = entCLASS_TREE;
    entFootprintRect rect;
    rect.InitAxisAligned(P2f(30000, 30000), 4000, 4000);
    qkVector<qmMatrix> houses(1, qmMatrix(true));
    houses[0].SetTranslation(P3f(10000, 14000, 100));
    entFootprintRect block;
    block.InitAxisAligned(P2f(10000, 14000), 3000, 3000);
    // Each row: what the world holds before the edit (made alike both times), then the edit.
    struct Row
    {
        const char* m_Case;
        std::function<entWorldEditCommand()> m_Make;
    };
    const Row rows[] = {
        {"road chain",
         [&] {
             return entWorldEditCommand::LayRoadChain(0, {{P3f(8000, 12000, 100), P3f(20000, 12000, 100)}}, 0, false,
                                                      false, false, 25.0f);
         }},
        {"retype segment",
         [&] {
             const srdMeshSegment* segment = m_Roads.FindSegmentBySerial(Road(12000));
             return entWorldEditCommand::RetypeRoadSegment(0, Road(12000), 1,
                                                           segment != nullptr ? segment->GetConversionPrice(1) : 0.0f);
         }},
        {"remove segment", [&] { return entWorldEditCommand::RemoveRoadSegment(0, Road(12000), 5.0f); }},
        {"demolish segment", [&] { return entWorldEditCommand::DemolishRoadSegment(0, Road(12000)); }},
        {"carpet field",
         [&] {
             return entWorldEditCommand::LayCarpet(
                 0, {P2f(40000, 8000), P2f(44000, 8000), P2f(44000, 12000), P2f(40000, 12000)}, 100.0f,
                 qkString("motif"), Prototype("school")->m_InternalID, 0.0f, false, 0.0f, 0);
         }},
        {"tree", [&] { return entWorldEditCommand::PlantTree(0, villa, P3f(5000, 5000, 0), 0.5f); }},
        {"flatten", [&] { return entWorldEditCommand::FlattenTerrain(0, rect, 600.0f, 0.3f, 3000.0f, 10.0f); }},
        {"housing block", [&] { return entWorldEditCommand::BuildHousingBlock(0, house, {}, 0, houses, block, 0.0f); }},
        {"covered entities",
         [&] {
             entWorldEdit::PlantTree(0, villa, P3f(14000, 12000, 0), 0.0f);
             return entWorldEditCommand::RemoveCoveredEntities(
                 0, PosingRoadPiece{P3f(8000, 12000, 100), P3f(20000, 12000, 100)}, 500.0f);
         }},
        {"remove entity",
         [&] {
             entWorldEdit::PlantTree(0, villa, P3f(14000, 12000, 0), 0.0f);
             return entWorldEditCommand::RemoveEntity(0, m_Manager.GetList(entLIST_ALL).back()->GetGuid());
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        NewWorld();
        const entWorldEditCommand atOnce = row.m_Make();
        const uint32_t before = Hash();
        EXPECT_TRUE(atOnce.Run());
        m_Manager.ProcessDestructions();
        const uint32_t direct = Hash();
        EXPECT_NE(direct, before) << "the edit changes the world";

        NewWorld();
        const entWorldEditCommand edit = row.m_Make();
        EXPECT_EQ(Hash(), before);
        const TwoWorldRecord record = Issued([&] { edit.Issue(); });
        EXPECT_EQ(Hash(), before) << "nothing changes until the command runs";
        ASSERT_GE(record.size(), 8u);
        EXPECT_EQ(record[0], uint8_t(appGameCommandsManager::CMD_WORLD_EDIT));
        EXPECT_EQ(Run(record), 1u);
        m_Manager.ProcessDestructions();
        EXPECT_EQ(Hash(), direct);
    }
}

// A stream cut at any offset runs the commands it holds whole and nothing of the one it cuts: the state is the
// one after those whole commands.
TEST_F(appGameCommandsTwoWorldsTest, AStreamCutAtEveryOffsetRunsNothingHalfRead)
{
    NewWorld();
    std::vector<TwoWorldRecord> records;
    qmMatrix at(true);
    at.SetTranslation(P3f(30000, 30000, 100));
    entPosingCommand school;
    school.Set(Prototype("school")->m_InternalID, at, 0, 0u, nullptr, 0.0f);
    records.push_back(Issued([&] { m_Commands.Place(school); }));
    records.push_back(Issued([&] {
        entWorldEditCommand::LayRoadChain(0, {{P3f(8000, 12000, 100), P3f(20000, 12000, 100)}}, 0, false, false, false,
                                          25.0f)
            .Issue();
    }));
    records.push_back(Issued([&] {
        entWorldEditCommand::PlantTree(0, Prototype("villa")->m_InternalID, P3f(5000, 5000, 0), 0.5f).Issue();
    }));
    entFootprintRect rect;
    rect.InitAxisAligned(P2f(30000, 30000), 4000, 4000);
    records.push_back(
        Issued([&] { entWorldEditCommand::FlattenTerrain(0, rect, 600.0f, 0.3f, 3000.0f, 10.0f).Issue(); }));
    // The states after 0, 1, 2, ... whole commands, and where each command ends.
    TwoWorldRecord stream;
    std::vector<size_t> ends;
    std::vector<uint32_t> states{Hash()};
    for (const TwoWorldRecord& record : records)
    {
        stream.insert(stream.end(), record.begin(), record.end());
        ends.push_back(stream.size());
        Run(record);
        states.push_back(Hash());
    }
    for (size_t cut = 0; cut <= stream.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        NewWorld();
        const uint32_t whole = uint32_t(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= cut; }));
        EXPECT_EQ(Run(TwoWorldRecord(stream.begin(), stream.begin() + long(cut))), whole);
        ASSERT_EQ(Hash(), states[whole]);
    }
}

// The network executor reads each command after its sender's player and runs it only when that sender may send
// it: a command naming another player, one on another's building, a save or a citizen move from a client, and
// anything from a sender that is no player are dropped alike everywhere; the rest runs.
TEST_F(appGameCommandsTwoWorldsTest, TheSenderTableDropsWhatASenderMayNotSendAndRunsTheRest)
{
    NewWorld();
    std::vector<std::string> saved;
    static std::vector<std::string>* s_Saved = nullptr;
    s_Saved = &saved;
    appGetGameCommandsHooks().m_SaveSituation = [](const char* name) {
        s_Saved->push_back(name);
        return true;
    };
    const int32_t host = 0;
    entBase* hostsSchool = nullptr;
    entBase* clientsSchool = nullptr;
    for (int32_t player : {0, 1})
    {
        qmMatrix at(true);
        at.SetTranslation(P3f(20000.0f + 10000.0f * float(player), 30000, 100));
        entPosingCommand school;
        school.Set(Prototype("school")->m_InternalID, at, player, 0u, nullptr, 0.0f);
        (player == 0 ? hostsSchool : clientsSchool) = m_Commands.Place(school);
    }
    ASSERT_NE(hostsSchool, nullptr);
    ASSERT_NE(clientsSchool, nullptr);
    const uint32_t segment = Road(12000);
    const uint32_t start = Hash();
    const float clientsMoney = entTestCity::s_Money[1];

    struct Row
    {
        const char* m_Case;
        uint8_t m_Sender;
        TwoWorldRecord m_Record;
        bool m_Runs;
    };
    qmMatrix far(true);
    far.SetTranslation(P3f(50000, 50000, 100));
    entPosingCommand forOther;
    forOther.Set(Prototype("villa")->m_InternalID, far, 0, 0u, nullptr, 0.0f);
    simCitizenArrival arrival;
    const Row rows[] = {
        {"2's command 5 naming player 1", 2,
         Issued([&] { m_Commands.DestroyEntity(entCommandWords::MakeDestroy(1, clientsSchool->GetGuid(), 0.0f)); }),
         false},
        {"8 on another's building", 1,
         Issued([&] { m_Commands.EntityAction(1, hostsSchool->GetGuid(), entORDER_CLOSE); }), false},
        {"8 naming another player", 1,
         Issued([&] { m_Commands.EntityAction(0, hostsSchool->GetGuid(), entORDER_CLOSE); }), false},
        {"3 placing for another player", 1, Issued([&] { m_Commands.Place(forOther); }), false},
        {"13 naming another player", 1, Issued([&] { entWorldEditCommand::DemolishRoadSegment(0, segment).Issue(); }),
         false},
        {"9 from a client", 1, Issued([&] { m_Commands.SaveSituation(qkString("TESTNETWORK")); }), false},
        {"11 from a client", 1, Issued([&] { m_Commands.MoveCitizen(arrival); }), false},
        {"a sender that is no player", 7, Issued([&] { m_Commands.SetSpeed(0); }), false},
        {"9 from the host", 0, Issued([&] { m_Commands.SaveSituation(qkString("TESTNETWORK")); }), true},
        {"8 on its own building", 1,
         Issued([&] { m_Commands.EntityAction(1, clientsSchool->GetGuid(), entORDER_CLOSE); }), true},
        {"13 on its own side", 1, Issued([&] { entWorldEditCommand::DemolishRoadSegment(1, segment).Issue(); }), true},
    };
    // Each dropped row alone changes nothing; the whole table as one stream runs exactly the allowed rows.
    TwoWorldRecord whole;
    uint32_t allowed = 0;
    for (const Row& row : rows)
    {
        TwoWorldRecord entry{row.m_Sender};
        entry.insert(entry.end(), row.m_Record.begin(), row.m_Record.end());
        whole.insert(whole.end(), entry.begin(), entry.end());
        allowed += row.m_Runs ? 1 : 0;
        if (!row.m_Runs)
        {
            SCOPED_TRACE(row.m_Case);
            EXPECT_EQ(Dispatch(entry, host), 0u);
            m_Manager.ProcessDestructions();
            EXPECT_EQ(Hash(), start);
            EXPECT_TRUE(saved.empty());
        }
    }
    EXPECT_GE(CountReports("is dropped"), 7u);
    EXPECT_EQ(Dispatch(whole, host), allowed);
    m_Manager.ProcessDestructions();
    EXPECT_EQ(saved, std::vector<std::string>{"TESTNETWORK"});
    EXPECT_FALSE(clientsSchool->IsOpened()) << "the client closed its own school";
    EXPECT_TRUE(hostsSchool->IsOpened()) << "but not the host's";
    EXPECT_TRUE(m_Roads.GetSegments().empty()) << "the client's demolition of the free segment ran";
    EXPECT_LE(entTestCity::s_Money[1], clientsMoney);
}

} // namespace
