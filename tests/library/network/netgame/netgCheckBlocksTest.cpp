// Tests of the server's desynchronisation check: blocks of all clients compared frame by frame, the part that
// differs named, and blocks from peers that lie about their lengths.
#include "netaStatsLog.h"
#include "netaUtils.h"
#include "netbConnection.h"
#include "netgGameType.h"
#include "qgScreenMessages.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const kParts[] = {"MODULE/STANDING", "MODULE/ENTITY",  "MODULE/PLAYER",    "MODULE/SIMULATION",
                              "MODULE/LAYERMAP", "MODULE/CITOYEN", "MODULE/APPMANAGER"};

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Seven records (CRC, name count, name with its zero); the CRC of part i is base + i, or other for the part
// named.
std::vector<uint8_t> Block(uint32_t base, const char* differing = nullptr, uint32_t other = 0)
{
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < 7; ++i)
    {
        bool differs = differing != nullptr && std::strcmp(differing, kParts[i]) == 0;
        PutWord(out, differs ? other : base + i);
        uint32_t count = uint32_t(std::strlen(kParts[i]) + 1);
        PutWord(out, count);
        out.insert(out.end(), kParts[i], kParts[i] + count);
    }
    return out;
}

struct CheckBlocks : ::testing::Test
{
    vhTempFolder m_Folder;
    netbConnectionHost m_Host{"1.00", 4, [] { return uint64_t(0); }};
    netgGameType m_Server{m_Host, true};
    std::vector<std::unique_ptr<netbConnection>> m_Connections;
    std::unique_ptr<qgScreenMessages> m_Screen;

    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("netcheck"));
        netaUtils::Start(nullptr, (m_Folder.Path() / "NetworkStats.txt").string().c_str(), 1);
        m_Screen = std::make_unique<qgScreenMessages>();
    }
    void TearDown() override { netaUtils::Shutdown(); }

    // Players whose connections are not up: the table grows, and nothing is sent.
    void Players(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto connection = std::make_unique<netbConnection>();
            connection->m_PlayerName = qkUniString(i == 0 ? u"Ada" : i == 1 ? u"Bob" : u"Cy");
            m_Server.AddClient(*connection);
            m_Connections.push_back(std::move(connection));
        }
    }
    void Receive(const std::vector<uint8_t>& block, int32_t frame, int32_t sender = -1)
    {
        m_Server.CheckBlocks(block.data(), block.size(), frame, sender);
    }
    std::string Log() const { return netaUtils::GetStatsLog()->GetBuffer().c_str(); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    std::string LastScreenLine() const
    {
        uint32_t index =
            (m_Screen->GetWriteIndex() + qgScreenMessages::s_LineCount - 1) % qgScreenMessages::s_LineCount;
        return m_Screen->GetLine(index).c_str();
    }
};

} // namespace

TEST_F(CheckBlocks, IdenticalBlocksAreInStepAndTheCheckMovesOn)
{
    Players(2);
    Receive(Block(10), 0);
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 0) << "one block of two holds the check";
    Receive(Block(10), 0);
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (0)"));
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 1);
}

TEST_F(CheckBlocks, TheFirstDifferingPartIsNamedInTheLogAndOnScreen)
{
    for (const char* part : kParts)
    {
        SCOPED_TRACE(part);
        netgGameType server(m_Host, true);
        auto a = std::make_unique<netbConnection>();
        auto b = std::make_unique<netbConnection>();
        a->m_PlayerName = qkUniString(u"Ada");
        b->m_PlayerName = qkUniString(u"Bob");
        server.AddClient(*a);
        server.AddClient(*b);
        server.CheckBlocks(Block(10).data(), Block(10).size(), 0);
        std::vector<uint8_t> other = Block(10, part, 99);
        server.CheckBlocks(other.data(), other.size(), 0);
        EXPECT_TRUE(Logged(std::string("DESYNCHRO Simu! Frame = (0) Block = <") + part + ">"));
        EXPECT_EQ(LastScreenLine(), std::string("DESYNCHRO Simu! Block = <") + part + ">");
        EXPECT_EQ(server.GetNextFrameToCheck(), 1);
    }
}

TEST_F(CheckBlocks, ALaterFrameWaitsForTheFrameBeforeIt)
{
    Players(2);
    Receive(Block(20), 1);
    Receive(Block(20), 1);
    EXPECT_FALSE(Logged("Frame = (1)")) << "frame 1 is held while frame 0 is incomplete";
    Receive(Block(10), 0);
    EXPECT_FALSE(Logged("Frame = (0)"));
    Receive(Block(10), 0);
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (0)"));
    // The held blocks of frame 1 are compared at once: a check that fell behind would stay behind for good.
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (1)"));
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 2);
    Receive(Block(30), 2);
    EXPECT_FALSE(Logged("Frame = (2)"));
}

TEST_F(CheckBlocks, ABlockOfAFrameAlreadyCheckedIsRemovedUnchecked)
{
    Players(2);
    Receive(Block(10), 0);
    Receive(Block(10), 0);
    EXPECT_EQ(m_Server.GetCheckBlockCount(), 0u) << "compared blocks go once the next frame is looked for";
    Receive(Block(10, "MODULE/PLAYER", 1), 0);
    EXPECT_FALSE(Logged("DESYNCHRO"));
    EXPECT_EQ(m_Server.GetCheckBlockCount(), 0u);
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 1);
}

TEST_F(CheckBlocks, APrefixOfTheOtherBlockIsABadSizeOfUnknownCause)
{
    Players(2);
    std::vector<uint8_t> whole = Block(10);
    // The first three records only: a record boundary.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 3 * 8 + 16 + 14 + 14);
    ASSERT_EQ(cut.size(), 68u);
    Receive(whole, 0);
    Receive(cut, 0);
    const std::string log = Log();
    size_t bad = log.find("BAD Size!");
    size_t unknown = log.find("UNKNOWN DESYNCHRO! Frame = (0)");
    ASSERT_NE(bad, std::string::npos);
    ASSERT_NE(unknown, std::string::npos);
    EXPECT_LT(bad, unknown);
    EXPECT_EQ(LastScreenLine(), "UNKNOWN DESYNCHRO!");
}

TEST_F(CheckBlocks, NameCountsOfAPeerThatRunPastTheBlockStopTheWalk)
{
    Players(2);
    std::vector<uint8_t> lying = Block(10);
    // The first record claims a name of four gigabytes; the second block differs only past it.
    lying[4] = lying[5] = lying[6] = lying[7] = 0xFF;
    std::vector<uint8_t> other = lying;
    other.back() ^= 1;
    Receive(lying, 0);
    Receive(other, 0);
    EXPECT_TRUE(Logged("UNKNOWN DESYNCHRO! Frame = (0)"));
    // A differing CRC under a lying count is named by what the block holds, never read past its end.
    std::vector<uint8_t> bad = Block(11);
    bad[4] = bad[5] = bad[6] = bad[7] = 0xFF;
    Receive(bad, 1);
    Receive(Block(10), 1);
    EXPECT_TRUE(Logged("DESYNCHRO Simu! Frame = (1) Block = <>"));
}

TEST_F(CheckBlocks, ASessionOfOneClientComparesNothing)
{
    Players(1);
    Receive(Block(10), 0);
    Receive(Block(10, "MODULE/CITOYEN", 5), 0);
    EXPECT_FALSE(Logged("SYNCHRO"));
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 0);
}

TEST_F(CheckBlocks, BlocksFarAheadOrBeyondTheListAreNotKept)
{
    Players(2);
    Receive(Block(10), 0 + netgGameType::MAX_CHECK_AHEAD + 1);
    EXPECT_EQ(m_Server.GetCheckBlockCount(), 0u);
    for (size_t i = 0; i < netgGameType::MAX_LIST + 10; ++i)
        Receive(Block(10), 1 + int32_t(i % 60));
    EXPECT_EQ(m_Server.GetCheckBlockCount(), netgGameType::MAX_LIST);
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 0) << "frame 0 is still incomplete";
}

// A client speaks once a frame: its second block of a frame, one above 1,500 bytes or one far ahead is not kept,
// so that a hostile client cannot stand in for another nor fill the list.
TEST_F(CheckBlocks, TheServerKeepsOneBlockPerClientAndFrame)
{
    Players(2);
    const struct
    {
        const char* m_Case;
        std::vector<uint8_t> m_Block;
        int32_t m_Frame;
        int32_t m_Sender;
    } hostile[] = {
        {"a second block of the frame", Block(10), 0, 0},
        {"a block of 1,501 bytes", std::vector<uint8_t>(1501, 0), 1, 1},
        {"a block 100,000 frames ahead", Block(10), 100000, 1},
        {"a block of a frame before the first", Block(10), -5, 1},
    };
    Receive(Block(10), 0, 0);
    for (const auto& row : hostile)
    {
        SCOPED_TRACE(row.m_Case);
        m_Server.CheckBlocks(row.m_Block.data(), row.m_Block.size(), row.m_Frame, row.m_Sender);
        EXPECT_FALSE(Logged("SYNCHRO"));
        EXPECT_LE(m_Server.GetCheckBlockCount(), 1u);
    }
    // Bob's block completes frame 0; a third client's would be needed in a session of three.
    Receive(Block(10, "MODULE/CITOYEN", 7), 0, 1);
    EXPECT_TRUE(Logged("DESYNCHRO Simu! Frame = (0) Block = <MODULE/CITOYEN>"));
}

// With a check period of N (the session information's value 1) the check goes from one multiple of N to the
// next, starting at the first one from the game's first frame; blocks of the other frames are not kept.
TEST_F(CheckBlocks, TheCheckRunsEveryNFramesFromTheGamesFirstFrame)
{
    Players(2);
    netgSessionInformation information;
    information.m_Value1 = 5;
    m_Server.SetInformation(information);
    EXPECT_EQ(m_Server.GetCheckPeriod(), 5);
    m_Server.StartChecksAt(332);
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 335);
    Receive(Block(10), 333, 0);
    EXPECT_EQ(m_Server.GetCheckBlockCount(), 0u);
    Receive(Block(10), 335, 0);
    Receive(Block(10), 335, 1);
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (335)"));
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 340);
    // Value 0 checks every frame; the value never exceeds the 4 bits it travels in.
    information.m_Value1 = 0;
    m_Server.SetInformation(information);
    EXPECT_EQ(m_Server.GetCheckPeriod(), 1);
}

// When a client leaves, the ones after it move up a place: the block the one that left sent for a frame is not
// taken for its successor's, and the successor's own block completes the frame.
TEST_F(CheckBlocks, AClientThatLeavesTakesItsBlocksAndTheNextOneMovesUp)
{
    Players(3);
    Receive(Block(10), 0, 0);
    Receive(Block(10), 0, 1);
    m_Server.RemoveClient(*m_Connections[1]);
    EXPECT_EQ(m_Server.GetCheckBlockCount(), 1u) << "Bob's block goes with him";
    Receive(Block(10), 0, 1);
    EXPECT_FALSE(Logged("it sent one")) << Log();
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (0)")) << Log();
    // Cy, now second, sends the next frame's block in his new place, and it is compared with Ada's.
    Receive(Block(20), 1, 0);
    Receive(Block(20, "MODULE/PLAYER", 3), 1, 1);
    EXPECT_TRUE(Logged("DESYNCHRO Simu! Frame = (1) Block = <MODULE/PLAYER>"));
}

// A client that leaves before its blocks of the last frames arrived held their check; the frames the others
// completed are compared when it goes, a difference among them named.
TEST_F(CheckBlocks, TheFramesAClientThatLeavesHeldBackAreComparedWhenItGoes)
{
    Players(3);
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        Receive(Block(10 + frame), frame, 0);
        Receive(frame == 2 ? Block(12, "MODULE/CITOYEN", 7) : Block(10 + frame), frame, 2);
    }
    Receive(Block(10), 0, 1);
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (0)")) << Log();
    EXPECT_FALSE(Logged("Frame = (1)")) << "Bob's block of frame 1 holds the check";
    m_Server.RemoveClient(*m_Connections[1]);
    EXPECT_TRUE(Logged("SYNCHRO Simu OK Frame = (1)")) << Log();
    EXPECT_TRUE(Logged("DESYNCHRO Simu! Frame = (2) Block = <MODULE/CITOYEN>")) << Log();
    EXPECT_EQ(m_Server.GetNextFrameToCheck(), 3);
    EXPECT_EQ(m_Server.GetCheckBlockCount(), 0u);
}
