// Tests of the command line's hosting and joining: the server address and the situation's description, and on
// 127.0.0.1 a hosting machine's player and another walked from the lobby to the running simulation, a client
// whose situation differs kept not ready, and a port already taken.
#include "netSessionStarter.h"
#include "netaNetworkController.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "pfNetHost.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Drives netSessionStarter through its static helpers and through its Step. The session tests run
// on loopback in one process: a controller supplies the session manager that stands for this
// machine, and bare netgClientGame objects stand for other players. Pump moves everything forward
// by stepping the starter, the controller and the other clients in turn until a condition holds.
// Results are read from the starter's phase and from the server's own client records, so a test
// sees what the server has received and not just what a client has sent.
TEST(netSessionStarterTest, TheServerTextIsADottedAddressWithAnOptionalPort)
{
    const struct
    {
        const char* m_Text;
        bool m_Read;
        uint32_t m_Ip;
        uint16_t m_Port;
    } cases[] = {
        {"127.0.0.1", true, 0x7F000001u, 28999},
        {"10.1.2.3:4000", true, 0x0A010203u, 4000},
        {"10.1.2.3:65535", true, 0x0A010203u, 65535},
        {"10.1.2.3:65536", false, 0, 0},
        {"10.1.2.3:0", false, 0, 0},
        {"10.1.2.3:", false, 0, 0},
        {"10.1.2.3:80x", false, 0, 0},
        {"10.1.2.3:-80", false, 0, 0},
        {":80", false, 0, 0},
        {"server.example:80", false, 0, 0},
        {"", false, 0, 0},
        {"10.1.2:80", false, 0, 0},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Text);
        uint32_t ip = 0;
        uint16_t port = 0;
        ASSERT_EQ(netSessionStarter::ParseServer(row.m_Text, 28999, ip, port), row.m_Read);
        // For a refused text just the return value is checked, so the zeros in those rows are
        // fillers and promise nothing about the outputs.
        if (row.m_Read)
        {
            EXPECT_EQ(ip, row.m_Ip);
            EXPECT_EQ(port, row.m_Port);
        }
    }
}

TEST(netSessionStarterTest, ASituationFileIsDescribedByItsPlainNameAndTheCrcOfItsBytes)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("netstarter"));
    const std::string path = (folder.Path() / "River.Town.vhs").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is described.
    std::ofstream(path, std::ios::binary) << "123456789";
    netgSessionInformation information;
    ASSERT_TRUE(netSessionStarter::DescribeSituationFile(path.c_str(), 1, information));
    // Just the last extension is cut off: the dot inside River.Town stays.
    EXPECT_EQ(information.m_Text1, "River.Town");
    // CBF43926 is the well-known CRC-32 check value of the text 123456789, written as eight
    // upper-case hex digits.
    EXPECT_EQ(information.m_Text2, "CBF43926");
    EXPECT_EQ(information.m_Value1, 1);
    // A check period beyond the block's four bits is its largest.
    ASSERT_TRUE(netSessionStarter::DescribeSituationFile(path.c_str(), 99, information));
    // The period is clamped, not masked: 99 gives 15, where keeping its low four bits would give
    // 3.
    EXPECT_EQ(information.m_Value1, 15);
    EXPECT_FALSE(
        netSessionStarter::DescribeSituationFile((folder.Path() / "none.vhs").string().c_str(), 1, information));
}

class TestController : public netaNetworkController
{
public:
    void DisplayChatMessage(const char16_t*, const char16_t*) override {}
    void DisplayMessage(const char*, float) override {}
    // A connection error asks the session manager for a reset and shows nothing, so a test can go
    // on without a user interface.
    void DisplayConnectionError(int) override
    {
        if (GetSessionManager() != nullptr)
            GetSessionManager()->RequestReset();
    }
};

// Fills the same three fields as DescribeSituationFile, with the period fixed at 1. Two situations
// of the same name therefore differ in their CRC text alone.
netgSessionInformation Situation(const char* name, const char* crc)
{
    netgSessionInformation information;
    information.m_Text1 = name;
    information.m_Text2 = crc;
    information.m_Value1 = 1;
    return information;
}

// This machine's network on a test clock, and further client games of other players in the same process.
class netSessionStarterSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Test", nullptr});
        ASSERT_TRUE(m_Folder.Make("netstarter"));
        // The callbacks are global to the process, so they start from their defaults here and are
        // put back in TearDown; otherwise one test's start callback would reach into the next.
        netaGetNetworkCallbacks() = netaNetworkCallbacks();
        netaGetNetworkCallbacks().m_StartGame = [] { netaNetworkController::Get()->ResetNetworkGame(true); };
        m_Controller = std::make_unique<TestController>();
        // The clock reads m_Now through this fixture, so the controller must be gone before the
        // fixture is. TearDown sees to that.
        m_Controller->SetClock([this] { return m_Now; });
        m_Controller->SetStatsPath((m_Folder.Path() / "NetworkStats.txt").string().c_str());
        m_Controller->Init(netaNetworkParams());
        m_Session = m_Controller->GetSessionManager();
    }
    // The other clients and the starter go first, while the controller and its session manager
    // still exist. The callbacks are cleared last, because m_StartGame calls into the controller.
    void TearDown() override
    {
        m_Others.clear();
        m_Starter.reset();
        m_Controller->Shutdown();
        m_Controller.reset();
        netaGetNetworkCallbacks() = netaNetworkCallbacks();
    }

    // The starter's step and this machine's network, then the other clients, until the condition holds; a
    // fixed count of short waits bounds it.
    bool Pump(const std::function<bool()>& done)
    {
        // The condition is tested before each round, so one that already holds costs no step. One
        // that never holds runs all 3000 rounds, at least 0.6 seconds of waiting, which the tests
        // use to show that something does not happen.
        for (int round = 0; round < 3000 && !done(); ++round)
        {
            if (m_Starter != nullptr)
                m_Starter->Step(*m_Session);
            m_Controller->Process(0);
            for (auto& other : m_Others)
                other->Tick();
            usleep(200);
        }
        return done();
    }
    // The port the server really has, needed because the tests host on port 0. Call it only while
    // a server game exists, since the pointer is not checked.
    uint16_t ServerPort() { return m_Session->GetServerGame()->GetHost().GetPort(); }
    netgClientGame& Other(const char16_t* name)
    {
        // Each client is held by its own pointer, so the reference returned below stays valid when
        // the vector grows.
        m_Others.push_back(std::make_unique<netgClientGame>("1.00", 4, [this] { return m_Now; }));
        pfNetAddress server{0x7F000001u, ServerPort()};
        // This checks just that the attempt began; the caller must pump before the player is in
        // the session. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(m_Others.back()->Connect(server, name));
        return *m_Others.back();
    }
    // Looks the player up in the server's game type and gives null when there is no such record.
    // The result points into the server's list, so the tests ask again each time and do not keep
    // it across a Pump.
    const netgClientRecord* Master(const char16_t* name)
    {
        netgGameType* master = m_Session->GetServerGame()->GetGameType();
        const int32_t index = master->FindClient(qkUniString(name));
        return index >= 0 ? &master->GetClients()[size_t(index)] : nullptr;
    }

    vhTempFolder m_Folder;
    uint64_t m_Now = 10000;
    std::unique_ptr<TestController> m_Controller;
    netgSessionManager* m_Session = nullptr;
    std::unique_ptr<netSessionStarter> m_Starter;
    std::vector<std::unique_ptr<netgClientGame>> m_Others;
};

TEST_F(netSessionStarterSession, TheHostStartsOnceTheExpectedPlayersAreReadyAndBothReachTheRunningSimulation)
{
    netSessionRequest request;
    request.m_Mode = netSessionRequest::Mode::Host;
    request.m_HostPort = 0;
    request.m_Name = u"Ada";
    request.m_Players = 2;
    request.m_Situation = Situation("sample", "0A0B0C0D");
    // Port 0 takes the parameters' port: the test opens a port of the system's choice itself first.
    ASSERT_TRUE(m_Session->Host(pfNetAddress{0x7F000001u, 0}));
    request.m_HostPort = ServerPort();
    // The trial server must let go of its port before the starter hosts on the same number.
    m_Session->DestroyEndpoints();
    m_Session->CreateGameClient();
    m_Starter = std::make_unique<netSessionStarter>(request);
    m_Starter->Step(*m_Session);
    ASSERT_EQ(m_Starter->GetPhase(), netSessionStarter::Phase::Lobby);
    EXPECT_TRUE(netaNetworkController::IsMultiplayer());
    EXPECT_EQ(m_Session->GetServerGame()->GetGameType()->GetInformation(), request.m_Situation);

    // The host's own player says ready once the session's situation has arrived: the same as its own.
    ASSERT_TRUE(Pump([&] { return Master(u"Ada") != nullptr && Master(u"Ada")->m_ReadyToStartGame; }));
    EXPECT_FALSE(m_Starter->IsSituationRefused());
    // Alone it does not start the game.
    ASSERT_TRUE(Pump([] { return false; }) == false);
    // One of the two expected players is ready, and a whole bounded Pump was not enough to leave
    // the lobby.
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_LOBBY);

    // Bob joins and reads the same situation; once he says ready, the host starts the game.
    netgClientGame& bob = Other(u"Bob");
    // Bob has no starter, so nothing says ready on his behalf: the test sends both of his ready
    // messages itself. His connection and game type are tested for null before his information is
    // read.
    ASSERT_TRUE(Pump([&] {
        return bob.GetConnection() != nullptr && bob.GetGameType() != nullptr && bob.GetGameType()->GetOwner() == 1;
    }));
    EXPECT_EQ(bob.GetGameType()->GetInformation(), request.m_Situation);
    // Two players are present but one is ready: joining alone does not start the game.
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_LOBBY);
    bob.GetHost().rpcReadyToStartGame(*bob.GetConnection(), true);
    ASSERT_TRUE(Pump([&] { return m_Session->GetState() == netgSessionManager::STATE_GAME_STARTING; }));
    // The host's own player says ready to start the simulation; the simulation waits for Bob's.
    ASSERT_TRUE(Pump([&] { return Master(u"Ada")->m_ReadyToStartSim; }));
    EXPECT_EQ(m_Starter->GetPhase(), netSessionStarter::Phase::Starting);
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_GAME_STARTING);
    bob.GetHost().rpcReadyToStartSim(*bob.GetConnection(), true);
    ASSERT_TRUE(Pump([&] { return m_Starter->GetPhase() == netSessionStarter::Phase::Running; }));
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_SIM_RUNNING);
    // Pump may already have made some running steps, so the count is compared with itself: one
    // more Step adds exactly one.
    const uint32_t steps = m_Starter->GetRunningSteps();
    m_Starter->Step(*m_Session);
    EXPECT_EQ(m_Starter->GetRunningSteps(), steps + 1);
}

TEST_F(netSessionStarterSession, AClientWhoseSituationDiffersStaysNotReady)
{
    // The same session manager hosts and then joins its own server. Hosting is done directly, so
    // the starter under test has only the joining part.
    ASSERT_TRUE(m_Session->Host(pfNetAddress{0x7F000001u, 0}));
    m_Session->GetServerGame()->GetGameType()->SetInformation(Situation("sample", "0A0B0C0D"));
    // The CRCs differ in their last digit alone. The refused one comes first, so the second round
    // also shows that a refusal does not carry over to a new starter.
    for (const char* crc : {"0A0B0C0E", "0A0B0C0D"})
    {
        SCOPED_TRACE(crc);
        netSessionRequest request;
        request.m_Mode = netSessionRequest::Mode::Join;
        request.m_Server = "127.0.0.1:" + std::to_string(ServerPort());
        request.m_Name = u"Cyd";
        request.m_Situation = Situation("sample", crc);
        m_Starter = std::make_unique<netSessionStarter>(request);
        const bool same = std::string(crc) == "0A0B0C0D";
        // Either outcome ends the wait, so a wrong one is caught by the check below and does not
        // use up the rounds.
        ASSERT_TRUE(Pump([&] {
            return m_Starter->IsSituationRefused() || (Master(u"Cyd") != nullptr && Master(u"Cyd")->m_ReadyToStartGame);
        }));
        EXPECT_EQ(m_Starter->IsSituationRefused(), !same);
        // A refused client is still in the session: its record exists and just lacks the ready
        // flag.
        ASSERT_NE(Master(u"Cyd"), nullptr);
        // Some more rounds: the refused client never says ready.
        Pump([] { return false; });
        EXPECT_EQ(Master(u"Cyd")->m_ReadyToStartGame, same);
        m_Session->Leave();
        // The record must be gone before the next round, or that round would find the old Cyd
        // under the same name.
        ASSERT_TRUE(Pump([&] { return Master(u"Cyd") == nullptr; }));
    }
}

TEST_F(netSessionStarterSession, AHostWhosePortIsTakenAndAnUnreadableServerFail)
{
    ASSERT_TRUE(m_Session->Host(pfNetAddress{0x7F000001u, 0}));
    netSessionRequest host;
    host.m_Mode = netSessionRequest::Mode::Host;
    host.m_HostPort = ServerPort();
    // A second manager stands for another process that tries to host on the port the first one
    // holds. A single Step must report the failure and leave no server game behind.
    netgSessionManager second;
    second.SetParams(netaNetworkParams());
    netSessionStarter taken(host);
    taken.Step(second);
    EXPECT_EQ(taken.GetPhase(), netSessionStarter::Phase::Failed);
    EXPECT_EQ(second.GetServerGame(), nullptr);

    netSessionRequest join;
    join.m_Mode = netSessionRequest::Mode::Join;
    // A host name is not looked up, as in the address table above, so the join fails in its first
    // Step.
    join.m_Server = "server.example";
    netSessionStarter unreadable(join);
    unreadable.Step(*m_Session);
    EXPECT_EQ(unreadable.GetPhase(), netSessionStarter::Phase::Failed);
    // No request: nothing is done.
    netSessionStarter none{netSessionRequest()};
    none.Step(*m_Session);
    EXPECT_EQ(none.GetPhase(), netSessionStarter::Phase::Waiting);
}

} // namespace
