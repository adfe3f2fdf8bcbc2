// The two-world check of the game commands: a game's command stream, recorded on one world and replayed on a
// second world made the same way, gives the same state after every command; a stream from another player's seat
// changes nothing of the first player's.
#include "appGameCommandsManager.h"
#include "entFootprintRect.h"
#include "entGameCommandPayloads.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entTestSupport.h"
#include "entWorldEditRecords.h"
#include "simStateHash.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"
#include "vhKeptHooks.h"

#include <functional>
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

} // namespace
