// Tests of the desynchronisation check block: its records in order, each part's CRC, and a block built on a
// diverging machine named by the server's comparison.
#include "netCheckBlock.h"
#include "appGameCommandsManager.h"
#include "netNetworkModule.h"
#include "netaNetworkController.h"
#include "netaStatsLog.h"
#include "netaUtils.h"
#include "netbConnection.h"
#include "netgGameType.h"
#include "qkStreamHelpers.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies four bytes in the machine's own byte order. memcpy is needed because names of varying
// length leave records unaligned: the second record starts at 24, the third at 46. Nothing is
// checked against the size here; the caller must ensure that at + 4 lies within the bytes.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The CRCs of the block's records, checking the names on the way.
std::vector<uint32_t> Crcs(const std::vector<uint8_t>& block)
{
    std::vector<uint32_t> crcs;
    // A record is a CRC word, a count word, then the name with its closing zero. "MODULE/STANDING"
    // has 15 characters, so its count is 16 and the next record starts at 0 + 8 + 16 = 24.
    size_t at = 0;
    for (uint32_t part = 0; part < netCheckBlock::PART_COUNT; ++part)
    {
        // The EXPECT only notes a failure and runs on, so the break below is what stops WordAt
        // from reading past a short block. The result then holds fewer than PART_COUNT CRCs.
        EXPECT_LE(at + 8, block.size());
        if (at + 8 > block.size())
            break;
        crcs.push_back(WordAt(block, at));
        uint32_t count = WordAt(block, at + 4);
        EXPECT_EQ(count, std::strlen(netCheckBlock::GetPartName(part)) + 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + at + 8)), netCheckBlock::GetPartName(part));
        at += 8 + count;
    }
    // The last record must end exactly at the block's end, so stray trailing bytes fail as well.
    EXPECT_EQ(at, block.size());
    return crcs;
}

} // namespace

TEST(netCheckBlockTest, EightNamedRecordsEachTheCrcOfItsPartTheLastTheStateHash)
{
    const char* expected[] = {"MODULE/STANDING", "MODULE/ENTITY",  "MODULE/PLAYER",     "MODULE/SIMULATION",
                              "MODULE/LAYERMAP", "MODULE/CITOYEN", "MODULE/APPMANAGER", "MODULE/STATEHASH"};
    for (uint32_t part = 0; part < netCheckBlock::PART_COUNT; ++part)
        EXPECT_STREQ(netCheckBlock::GetPartName(part), expected[part]);

    // Nothing of the simulation exists: every part but the command manager writes nothing, so its CRC is 0.
    appGameCommandsManager commands;
    // Four different bytes, so that the CRC below also fixes their order: the lowest byte, 4,
    // comes first.
    commands.SetFrameCounter(0x01020304);
    std::vector<uint8_t> block;
    netCheckBlock::BuildCheckBlock(block);
    std::vector<uint32_t> crcs = Crcs(block);
    // An ASSERT, since Crcs may return a shorter list and the lines below index up to 7.
    ASSERT_EQ(crcs.size(), 8u);
    for (uint32_t part = 0; part < 6; ++part)
        EXPECT_EQ(crcs[part], 0u) << expected[part];
    const uint8_t counter[4] = {4, 3, 2, 1};
    EXPECT_EQ(crcs[6], qkCrc32(counter, 4));
    EXPECT_EQ(crcs[7], 0u) << "no city, no state hash";
    // By the layout Crcs checks, the eight records take 64 bytes of words and 128 of names with
    // their zeros, 192 in all.
    EXPECT_LE(block.size(), 1500u);
}

// A part of the state hash that no other record covers: two machines differing only there are told apart by the
// state hash's record.
TEST(netCheckBlockTest, AMachineWhoseStateHashAloneDivergesIsNamedByTheServer)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("netcheckhash"));
    netaUtils::Start(nullptr, (folder.Path() / "NetworkStats.txt").string().c_str(), 1);
    // Static, so that the lambda can read it without a capture. It is read each time the hash is
    // computed, so one city can play both machines.
    static uint32_t s_Extra = 0;
    simCity city;
    ASSERT_TRUE(city.RegisterStateHashPart(1000, [](const simCity&, simStateHash& hash) { hash.AddValue(s_Extra); }));
    std::vector<uint8_t> here;
    netCheckBlock::BuildCheckBlock(here);
    // The last record's word is the state hash itself, not a CRC taken over it.
    EXPECT_EQ(Crcs(here)[netCheckBlock::STATE_HASH_PART], city.ComputeStateHash());
    s_Extra = 1;
    std::vector<uint8_t> there;
    netCheckBlock::BuildCheckBlock(there);
    std::vector<uint32_t> a = Crcs(here), b = Crcs(there);
    for (uint32_t part = 0; part < netCheckBlock::STATE_HASH_PART; ++part)
        EXPECT_EQ(a[part], b[part]) << netCheckBlock::GetPartName(part);
    EXPECT_NE(a[netCheckBlock::STATE_HASH_PART], b[netCheckBlock::STATE_HASH_PART]);

    netbConnectionHost host("1.00", 4, [] { return uint64_t(0); });
    netgGameType server(host, true);
    netbConnection ada, bob;
    ada.m_PlayerName = qkUniString(u"Ada");
    bob.m_PlayerName = qkUniString(u"Bob");
    server.AddClient(ada);
    server.AddClient(bob);
    // The last argument is the frame, as the log lines show. Frame 0 receives two differing blocks
    // and frame 1 two equal ones, one for each of the two clients, so both outcomes are logged.
    server.CheckBlocks(here.data(), here.size(), 0);
    server.CheckBlocks(there.data(), there.size(), 0);
    server.CheckBlocks(there.data(), there.size(), 1);
    server.CheckBlocks(there.data(), there.size(), 1);
    std::string log = netaUtils::GetStatsLog()->GetBuffer().c_str();
    EXPECT_NE(log.find("DESYNCHRO Simu! Frame = (0) Block = <MODULE/STATEHASH>"), std::string::npos) << log;
    EXPECT_NE(log.find("SYNCHRO Simu OK Frame = (1)"), std::string::npos) << log;
    netaUtils::Shutdown();
}

// Each of the seven records also covers its parts of the state hash: a machine whose layers alone diverge (a
// record that held nothing before) is named by the layers' record, one whose citizens' part diverges by the
// citizens' record; a part no record lists changes the state hash alone.
TEST(netCheckBlockTest, EachRecordCoversItsPartsOfTheStateHash)
{
    static uint32_t s_Value = 0;
    // Each row pairs a part of the state hash with the index of the record that must cover it; -1
    // matches no index, so all seven records must then stay equal.
    const struct
    {
        uint32_t m_Part;
        int32_t m_Record;
    } rows[] = {
        {simCity::HASH_LAYERS, 4}, {simCity::HASH_CITIZENS, 5}, {simCity::HASH_MONEY, 2},
        {simCity::HASH_HOUSES, 0}, {simCity::HASH_RANDOM, 3},   {1001, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Part);
        simCity city;
        // The id is freed before it is registered again, so that the test's function supplies this
        // part and s_Value alone decides its content.
        city.UnregisterStateHashPart(row.m_Part);
        ASSERT_TRUE(
            city.RegisterStateHashPart(row.m_Part, [](const simCity&, simStateHash& hash) { hash.AddValue(s_Value); }));
        // The static still holds 1 from the row before; without this reset both blocks would be
        // built from the same value.
        s_Value = 0;
        std::vector<uint8_t> here;
        netCheckBlock::BuildCheckBlock(here);
        s_Value = 1;
        std::vector<uint8_t> there;
        netCheckBlock::BuildCheckBlock(there);
        const std::vector<uint32_t> a = Crcs(here), b = Crcs(there);
        ASSERT_EQ(a.size(), netCheckBlock::PART_COUNT);
        // Checks both directions: the listed record must differ and the others must not. For
        // HASH_MONEY record 2 changes, while 0, 1 and 3 to 6 stay equal.
        for (int32_t record = 0; record < int32_t(netCheckBlock::STATE_HASH_PART); ++record)
            EXPECT_EQ(a[size_t(record)] != b[size_t(record)], record == row.m_Record)
                << netCheckBlock::GetPartName(uint32_t(record));
        EXPECT_NE(a[netCheckBlock::STATE_HASH_PART], b[netCheckBlock::STATE_HASH_PART]);
    }
}

TEST(netCheckBlockTest, AMachineWhosePlayersDivergeIsNamedByTheServer)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("netcheckblock"));
    netaUtils::Start(nullptr, (folder.Path() / "NetworkStats.txt").string().c_str(), 1);
    wdControllerBase controller;
    simPlayerManager players(&controller);
    // BuildCheckBlock receives only its output vector, so it finds these players without being
    // handed them; the manager must be alive at each build.
    players.CreatePlayers(2);
    ASSERT_NE(players.GetPlayer(1), nullptr);
    players.GetPlayer(1)->SetMoney(1000.0f);
    std::vector<uint8_t> here;
    netCheckBlock::BuildCheckBlock(here);
    std::vector<uint8_t> same;
    netCheckBlock::BuildCheckBlock(same);
    // Blocks of different machines are compared with each other, so anything in them that varied
    // between two builds of one state would look like a divergence.
    EXPECT_EQ(here, same) << "the block depends on the state only";
    players.GetPlayer(1)->SetMoney(1001.0f);
    std::vector<uint8_t> there;
    netCheckBlock::BuildCheckBlock(there);
    // Index 2 is MODULE/PLAYER, the name the server's log line must give below.
    EXPECT_NE(Crcs(here)[2], Crcs(there)[2]);

    netbConnectionHost host("1.00", 4, [] { return uint64_t(0); });
    netgGameType server(host, true);
    netbConnection ada, bob;
    ada.m_PlayerName = qkUniString(u"Ada");
    bob.m_PlayerName = qkUniString(u"Bob");
    server.AddClient(ada);
    server.AddClient(bob);
    server.CheckBlocks(here.data(), here.size(), 0);
    server.CheckBlocks(there.data(), there.size(), 0);
    std::string log = netaUtils::GetStatsLog()->GetBuffer().c_str();
    EXPECT_NE(log.find("DESYNCHRO Simu! Frame = (0) Block = <MODULE/PLAYER>"), std::string::npos) << log;
    netaUtils::Shutdown();
}

TEST(netCheckBlockTest, TheNetworkModuleInstallsTheBuilder)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("netcheckmodule"));
    // Declared before the module, which is given its address, so that it is destroyed after it.
    wdControllerBase controller;
    auto module = std::make_unique<netNetworkModule>(&controller);
    module->Ignite("");
    // Set before StartNetwork, so that the statistics go to the temporary folder from the start.
    module->SetStatsPath((folder.Path() / "NetworkStats.txt").string().c_str());
    module->StartNetwork();
    EXPECT_EQ(netaGetNetworkCallbacks().m_BuildCheckBlock, &netCheckBlock::BuildCheckBlock);
    module->Shutdown();
    module.reset();
    // The callback table outlives the module, so the builder's pointer must be gone from it. The
    // check follows both Shutdown and the destructor and does not tell which of them clears it.
    EXPECT_EQ(netaGetNetworkCallbacks().m_BuildCheckBlock, nullptr);
}
