// Tests of sessions on the loopback address: a hosting machine with its own player and further clients, the
// session's table, the walk from the lobby to the running simulation, and the lock-step frames.
#include "../../core/qkStringTestReports.h"
#include "netaNetworkController.h"
#include "netaStatsLog.h"
#include "netaUtils.h"
#include "netbRpcRegistry.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "netgSimManager.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class TestController : public netaNetworkController
{
public:
    void DisplayChatMessage(const char16_t* sender, const char16_t* message) override
    {
        m_Chat.push_back(std::u16string(sender) + u":" + message);
    }
    void DisplayMessage(const char* key, float) override { m_Messages.push_back(key); }
    void DisplayConnectionError(int code) override
    {
        m_Errors.push_back(code);
        if (GetSessionManager() != nullptr)
            GetSessionManager()->RequestReset();
    }
    std::vector<std::u16string> m_Chat;
    std::vector<std::string> m_Messages;
    std::vector<int> m_Errors;
};

struct Seen
{
    int m_StartGames = 0;
    int m_StartSims = 0;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> m_Executed;
};
Seen* s_Seen = nullptr;
int32_t s_Frame = 0;

// A command record as the command manager writes it: its id, then one argument.
std::vector<uint8_t> Command(uint32_t id, uint32_t argument)
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : {id, argument})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

struct Sessions : ::testing::Test
{
    vhTempFolder m_Folder;
    uint64_t m_Now = 10000;
    Seen m_Seen;
    std::unique_ptr<TestController> m_Controller;
    netgSessionManager* m_Session = nullptr;
    pfNetAddress m_Address;
    std::vector<std::unique_ptr<netgClientGame>> m_Others;
    int m_OtherStartSims = 0;

    void SetUp() override
    {
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Test", nullptr});
        ASSERT_TRUE(m_Folder.Make("netsession"));
        s_Seen = &m_Seen;
        netaNetworkCallbacks& callbacks = netaGetNetworkCallbacks();
        callbacks = netaNetworkCallbacks();
        callbacks.m_StartGame = [] {
            ++s_Seen->m_StartGames;
            netaNetworkController::Get()->ResetNetworkGame(true);
        };
        callbacks.m_StartSim = [] { ++s_Seen->m_StartSims; };
        callbacks.m_ExecStream = [](const void* bytes, uint32_t size) {
            const uint8_t* data = static_cast<const uint8_t*>(bytes);
            s_Seen->m_Executed.push_back({s_Frame, std::vector<uint8_t>(data, data + size)});
        };
        m_Controller = std::make_unique<TestController>();
        m_Controller->SetClock([this] { return m_Now; });
        m_Controller->SetStatsPath((m_Folder.Path() / "NetworkStats.txt").string().c_str());
        netaNetworkParams params;
        m_Controller->Init(params);
        netaNetworkController::SetMultiplayer(true);
        m_Session = m_Controller->GetSessionManager();
        ASSERT_NE(m_Session, nullptr);
        pfNetAddress bind;
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
        ASSERT_TRUE(m_Session->Host(bind));
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", m_Session->GetServerGame()->GetHost().GetPort(), m_Address));
    }

    void TearDown() override
    {
        m_Others.clear();
        m_Controller->Shutdown();
        m_Controller.reset();
        netaGetNetworkCallbacks() = netaNetworkCallbacks();
        s_Seen = nullptr;
    }

    // Runs this machine's network (frame s_Frame) and the other clients until the condition holds; gives up
    // after a fixed count of short waits, so that a failing test ends by itself.
    bool Pump(const std::function<bool()>& done)
    {
        for (int round = 0; round < 3000 && !done(); ++round)
        {
            m_Controller->Process(s_Frame);
            for (auto& other : m_Others)
                other->Tick();
            usleep(200);
        }
        return done();
    }

    netgClientGame& Other(const char16_t* name)
    {
        m_Others.push_back(std::make_unique<netgClientGame>("1.00", 4, [this] { return m_Now; }));
        netgClientGame& client = *m_Others.back();
        EXPECT_TRUE(client.Connect(m_Address, name));
        return client;
    }

    static size_t TableSize(netgClientGame& client)
    {
        return client.GetGameType() != nullptr ? client.GetGameType()->GetClients().size() : 0;
    }

    netgGameType& Master() { return *m_Session->GetServerGame()->GetGameType(); }

    // The host's player Ada and the players given, every table complete.
    void JoinAll(std::initializer_list<const char16_t*> others)
    {
        ASSERT_TRUE(m_Session->Join(m_Address, u"Ada"));
        size_t count = 1 + others.size();
        ASSERT_TRUE(Pump([&] { return TableSize(*m_Session->GetClientGame()) == 1; }));
        for (const char16_t* name : others)
            Other(name);
        ASSERT_TRUE(Pump([&] {
            bool all = TableSize(*m_Session->GetClientGame()) == count;
            for (auto& other : m_Others)
                all = all && TableSize(*other) == count;
            return all;
        }));
    }

    // From the lobby to the running simulation: the host starts, every player says it is ready.
    void StartSimulation()
    {
        m_Session->RequestStart();
        ASSERT_TRUE(Pump([&] { return m_Seen.m_StartGames == 1; }));
        EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_GAME_STARTING);
        m_Session->GetClientGame()->GetHost().rpcReadyToStartSim(*m_Session->GetClientGame()->GetConnection(), true);
        for (auto& other : m_Others)
            other->GetHost().rpcReadyToStartSim(*other->GetConnection(), true);
        for (auto& other : m_Others)
            other->GetHost().Callbacks().m_StartSim = [this](netbConnection&) { ++m_OtherStartSims; };
        ASSERT_TRUE(Pump([&] { return m_Seen.m_StartSims >= 1 && m_OtherStartSims == int(m_Others.size()); }));
        EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_SIM_RUNNING);
        // The host's start of the simulation reaches each player once, however many updates it took to arrive.
        Rounds(50);
        EXPECT_EQ(m_Seen.m_StartSims, 1);
        EXPECT_EQ(m_OtherStartSims, int(m_Others.size()));
    }

    // What the statistics log wrote to its file and what it still holds.
    std::string Log() const
    {
        std::ifstream in(m_Folder.Path() / "NetworkStats.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str() + netaUtils::GetStatsLog()->GetBuffer().c_str();
    }

    void Rounds(int count)
    {
        for (int round = 0; round < count; ++round)
        {
            m_Controller->Process(s_Frame);
            for (auto& other : m_Others)
                other->Tick();
            usleep(200);
        }
    }
};

std::vector<std::u16string> Names(const netgGameType& object)
{
    std::vector<std::u16string> names;
    for (const auto& record : object.GetClients())
        names.push_back(record.m_Name.c_str());
    return names;
}

} // namespace

TEST_F(Sessions, EveryPlayerHoldsTheTableInJoinOrderWithItsOwnIndex)
{
    JoinAll({u"Bob", u"Cy"});
    const std::vector<std::u16string> expected = {u"Ada", u"Bob", u"Cy"};
    EXPECT_EQ(Names(Master()), expected);
    EXPECT_EQ(Names(*m_Session->GetSessionObject()), expected);
    EXPECT_EQ(m_Session->GetSessionObject()->GetOwner(), 0);
    for (size_t i = 0; i < m_Others.size(); ++i)
    {
        EXPECT_EQ(Names(*m_Others[i]->GetGameType()), expected);
        EXPECT_EQ(m_Others[i]->GetGameType()->GetOwner(), int32_t(i + 1));
    }
    // The seed of the session reached every player, and each join was announced and logged.
    for (const auto& record : m_Session->GetSessionObject()->GetClients())
        EXPECT_EQ(record.m_Seed, netaUtils::GetSessionSeed());
    EXPECT_NE(Log().find("Add <Cy> Owner = 0"), std::string::npos);
    EXPECT_GE(std::count(m_Controller->m_Messages.begin(), m_Controller->m_Messages.end(), "&PlayerJoin"), 3);
    // Each client said ready and then not ready when it took the session object.
    for (const auto& record : Master().GetClients())
        EXPECT_FALSE(record.m_ReadyToStartGame);
}

TEST_F(Sessions, WhenTheFirstPlayerLeavesEveryOwnerIndexDropsByOne)
{
    JoinAll({u"Bob", u"Cy"});
    m_Session->Leave();
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_LOBBY);
    ASSERT_TRUE(Pump([&] { return TableSize(*m_Others[0]) == 2 && TableSize(*m_Others[1]) == 2; }));
    EXPECT_EQ(m_Others[0]->GetGameType()->GetOwner(), 0);
    EXPECT_EQ(m_Others[1]->GetGameType()->GetOwner(), 1);
    EXPECT_EQ(Master().GetClients().size(), 2u);
    EXPECT_TRUE(m_Controller->m_Errors.empty()) << "a client that leaves by itself sees no error";
}

TEST_F(Sessions, ReadyStatesChatAndTheEndOfASimulationTravelThroughTheServer)
{
    JoinAll({u"Bob"});
    netgClientGame& bob = *m_Others[0];
    bob.GetHost().rpcReadyToStartGame(*bob.GetConnection(), true);
    ASSERT_TRUE(Pump([&] { return m_Session->GetSessionObject()->GetClients()[1].m_ReadyToStartGame; }));
    EXPECT_TRUE(Master().GetClients()[1].m_ReadyToStartGame);

    ASSERT_TRUE(bob.GetGameType()->c2sSendChat(u"hello"));
    ASSERT_TRUE(Pump([&] { return !m_Controller->m_Chat.empty(); }));
    EXPECT_EQ(m_Controller->m_Chat[0], u"Bob:hello");

    // Chat: a line above 256 units and lines beyond two a second are dropped; the next second, lines pass.
    m_Now += 1000;
    m_Controller->m_Chat.clear();
    ASSERT_TRUE(bob.GetGameType()->c2sSendChat(std::u16string(257, u'x')));
    for (int line = 0; line < 100; ++line)
        ASSERT_TRUE(bob.GetGameType()->c2sSendChat(u"spam"));
    // Bob's "not ready", on the same ordered channel, shows that the server has heard every line.
    bob.GetHost().rpcReadyToStartGame(*bob.GetConnection(), false);
    ASSERT_TRUE(Pump([&] { return !Master().GetClients()[1].m_ReadyToStartGame && m_Controller->m_Chat.size() >= 2; }));
    bob.GetHost().rpcReadyToStartGame(*bob.GetConnection(), true);
    ASSERT_TRUE(Pump([&] { return Master().GetClients()[1].m_ReadyToStartGame; }));
    m_Now += 1000;
    ASSERT_TRUE(bob.GetGameType()->c2sSendChat(std::u16string(256, u'y')));
    const std::u16string last = u"Bob:" + std::u16string(256, u'y');
    auto count = [&](const std::u16string& line) {
        return std::count(m_Controller->m_Chat.begin(), m_Controller->m_Chat.end(), line);
    };
    // Every line reaches this machine as often as the last one: two lines of spam for each copy of it.
    ASSERT_TRUE(Pump([&] { return count(last) >= 1 && count(u"Bob:spam") == 2 * count(last); }));
    EXPECT_EQ(count(u"Bob:" + std::u16string(257, u'x')), 0);

    // A player that names another when it says it is ready is not heard.
    netbRpcMessage forged;
    forged.m_Id = netbRpcRegistry::C2S_CLIENT_READY_TO_START_FRAME;
    forged.m_Args.resize(1);
    forged.m_Args[0].m_Bytes = netbMessage::NameBuffer(u"Ada");
    ASSERT_TRUE(bob.GetHost().Send(*bob.GetConnection(), forged));
    ASSERT_TRUE(bob.GetGameType()->c2sClientReadyToStartFrame());
    ASSERT_TRUE(Pump([&] { return Master().GetClients()[1].m_ReadyForFrame; }));
    EXPECT_FALSE(Master().GetClients()[0].m_ReadyForFrame);

    StartSimulation();
    // Only the host's own player ends the simulation: Bob's end is not relayed. His chat line, sent after it on
    // the same ordered channel, shows that the server has heard it.
    m_Controller->m_Chat.clear();
    ASSERT_TRUE(bob.GetGameType()->c2sSendEndSim(false));
    ASSERT_TRUE(bob.GetGameType()->c2sSendChat(u"after"));
    ASSERT_TRUE(Pump([&] { return !m_Controller->m_Chat.empty(); }));
    EXPECT_FALSE(m_Session->IsEndPending());
    ASSERT_TRUE(m_Session->GetClientGame()->GetGameType()->c2sSendEndSim(true));
    ASSERT_TRUE(Pump([&] { return m_Session->IsEndPending(); }));
    // A second end within the delay is ignored: its result is lost.
    m_Session->OnEndSimulation(false, 7.0f);
    m_Now += 7000;
    m_Controller->Process(s_Frame);
    EXPECT_EQ(Log().find("Cient EXEC END SIM"), std::string::npos) << "the delay has not passed yet";
    m_Now += 1;
    m_Controller->Process(s_Frame);
    EXPECT_NE(Log().find("Cient EXEC END SIM (Victory)"), std::string::npos);
    EXPECT_FALSE(m_Session->IsEndPending());
}

TEST_F(Sessions, NoPlayerJoinsOnceTheGameLeftTheLobby)
{
    JoinAll({u"Bob"});
    StartSimulation();
    EXPECT_EQ(m_Seen.m_StartGames, 1);
    netgClientGame& late = Other(u"Cy");
    int error = netbERROR_NONE;
    late.GetHost().Callbacks().m_ConnectionError = [&](int e) { error = e; };
    ASSERT_TRUE(Pump([&] { return error != netbERROR_NONE; }));
    EXPECT_EQ(error, netbERROR_SERVER_FULL);
    EXPECT_EQ(Master().GetClients().size(), 2u);
}

TEST_F(Sessions, ALostServerIsAConnectionErrorAndTheNextUpdateStartsAfresh)
{
    // Bob's machine is a client only: its own session manager is the one under test here.
    m_Session->DestroyEndpoints();
    m_Session->CreateGameClient();
    netgServerGame server("1.00", 4, [this] { return m_Now; });
    pfNetAddress bind;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
    ASSERT_TRUE(server.Open(bind));
    pfNetAddress address;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", server.GetHost().GetPort(), address));
    ASSERT_TRUE(m_Session->Join(address, u"Bob"));
    netgClientGame* before = m_Session->GetClientGame();
    auto pump = [&](const std::function<bool()>& done) {
        for (int round = 0; round < 3000 && !done(); ++round)
        {
            m_Controller->Process(0);
            server.Tick();
            usleep(200);
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return m_Session->GetSessionObject() != nullptr; }));
    m_Session->SetState(netgSessionManager::STATE_SIM_RUNNING);
    for (const auto& connection : server.GetHost().GetConnections())
        server.GetHost().GetNetHost().Disconnect(connection->m_Peer, netbREASON_CLOSED);
    ASSERT_TRUE(pump([&] { return !m_Controller->m_Errors.empty(); }));
    EXPECT_EQ(m_Controller->m_Errors[0], netbERROR_SERVER_LOST);
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_LOBBY);
    EXPECT_TRUE(m_Session->IsResetRequested());
    m_Controller->Process(0);
    EXPECT_FALSE(m_Session->IsResetRequested());
    EXPECT_NE(m_Session->GetClientGame(), nullptr);
    EXPECT_EQ(m_Session->GetSessionObject(), nullptr) << "a fresh client game holds no session";
    (void)before;
}

TEST_F(Sessions, AResetWithoutEndpointsMakesAFreshClientGameInTheLobby)
{
    m_Session->DestroyEndpoints();
    m_Session->SetState(netgSessionManager::STATE_SIM_RUNNING);
    m_Session->RequestReset();
    m_Controller->Process(0);
    EXPECT_NE(m_Session->GetClientGame(), nullptr);
    EXPECT_EQ(m_Session->GetServerGame(), nullptr);
    EXPECT_EQ(m_Session->GetState(), netgSessionManager::STATE_LOBBY);
}

TEST_F(Sessions, TheLocalAddressTextHoldsAtMostTwoDottedAddresses)
{
    std::u16string text = m_Session->GetLocalIP().c_str();
    size_t slashes = std::count(text.begin(), text.end(), u'/');
    EXPECT_LE(slashes, 1u);
    for (char16_t c : text)
        EXPECT_TRUE((c >= u'0' && c <= u'9') || c == u'.' || c == u'/');
}

TEST_F(Sessions, CommandsOfFrameFRunOnEveryMachineAtFramePlusTwoInTheOrderTheServerReceivedThem)
{
    JoinAll({u"Bob"});
    StartSimulation();
    netgClientGame& bob = *m_Others[0];
    const std::vector<uint8_t> bobName = bob.GetConnection()->m_NameBuffer;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> bobReceived;
    auto step = [&](int32_t frame) {
        s_Frame = frame;
        // Bob keeps up: a keep-alive in every frame.
        bob.GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), frame, bobName);
        bool ok = Pump([&] { return netgSimManager::GetCurrentFrame() == frame && netgSimManager::IsExecuted(); });
        for (auto& entry : bob.GetGameType()->GetReceivedDispatches())
            bobReceived.push_back({entry.m_Frame, entry.m_Bytes});
        bob.GetGameType()->GetReceivedDispatches().clear();
        return ok;
    };
    for (int32_t frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(step(frame)) << frame;
    // Frame 5: Ada issues a command, then Bob; Bob also tries to send a command in Ada's name.
    s_Frame = 5;
    m_Controller->Process(5);
    netaGetNetworkCallbacks().m_SendCommands(Command(3, 111).data(), 8);
    // Ada's command reaches the server before Bob's is sent, so that the order of arrival is known.
    ASSERT_TRUE(Pump([&] {
        const auto& pending = Master().GetPendingCommands();
        return std::any_of(pending.begin(), pending.end(), [](const auto& p) { return p.m_Bytes == Command(3, 111); });
    }));
    bob.GetGameType()->c2sSendCommand(Command(5, 333), 5, netbMessage::NameBuffer(u"Ada"));
    bob.GetGameType()->c2sSendCommand(Command(4, 222), 5, bobName);
    ASSERT_TRUE(Pump([&] {
        const auto& pending = Master().GetPendingCommands();
        return std::any_of(pending.begin(), pending.end(), [](const auto& p) { return p.m_Bytes == Command(4, 222); });
    }));
    ASSERT_TRUE(step(5));
    ASSERT_TRUE(step(6));
    const size_t before = m_Seen.m_Executed.size();
    ASSERT_TRUE(step(7));
    ASSERT_GT(m_Seen.m_Executed.size(), before);
    std::vector<uint8_t> expected = Command(3, 111);
    std::vector<uint8_t> bobs = Command(4, 222);
    std::vector<uint8_t> keepAlive(4, 0);
    // Frame 5's dispatch: Ada's, then Bob's command in arrival order (a keep-alive is not dispatched); the forged one
    // is not there.
    const auto& executed = m_Seen.m_Executed.back();
    EXPECT_EQ(executed.first, 7);
    std::vector<uint8_t> all = executed.second;
    auto contains = [&](const std::vector<uint8_t>& part) {
        return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
    };
    EXPECT_TRUE(contains(expected));
    EXPECT_TRUE(contains(bobs));
    EXPECT_FALSE(contains(Command(5, 333)));
    EXPECT_LT(std::search(all.begin(), all.end(), expected.begin(), expected.end()) - all.begin(),
              std::search(all.begin(), all.end(), bobs.begin(), bobs.end()) - all.begin());
    // Each command goes after its sender's player, the sender's place in the table from 1: Ada 1, Bob 2.
    std::vector<uint8_t> whole = {1};
    whole.insert(whole.end(), expected.begin(), expected.end());
    whole.push_back(2);
    whole.insert(whole.end(), bobs.begin(), bobs.end());
    EXPECT_EQ(all, whole);
    // Bob received the same dispatch of frame 5.
    bool bobHasIt = false;
    for (const auto& entry : bobReceived)
        bobHasIt = bobHasIt || (entry.first == 5 && entry.second == all);
    EXPECT_TRUE(bobHasIt);
    EXPECT_NE(Log().find("SEND Command 3 (5)"), std::string::npos);
    EXPECT_NE(Log().find("SERVER DISPATCH Commands (5)"), std::string::npos);
}

TEST_F(Sessions, ACommandForAFrameAlreadyDispatchedRunsInTheNextFrame)
{
    JoinAll({u"Bob"});
    StartSimulation();
    netgClientGame& bob = *m_Others[0];
    const std::vector<uint8_t> bobName = bob.GetConnection()->m_NameBuffer;
    for (int32_t frame = 0; frame <= 11; ++frame)
    {
        s_Frame = frame;
        bob.GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), frame, bobName);
        ASSERT_TRUE(Pump([&] { return Master().GetLastDispatchedFrame() == frame - 1; })) << frame;
    }
    // Frame 10 has been dispatched: a command sent for it runs with frame 11's.
    bob.GetGameType()->c2sSendCommand(Command(6, 1), 10, bobName);
    ASSERT_TRUE(Pump([&] {
        const auto& pending = Master().GetPendingCommands();
        return !pending.empty() && pending.back().m_Bytes == Command(6, 1);
    }));
    EXPECT_EQ(Master().GetPendingCommands().back().m_Frame, 11);
    EXPECT_NE(Log().find("SERVER RECV Command 6 too late from client n°1 (10), Exec in frame: 11"), std::string::npos);
}

TEST_F(Sessions, AClientThatSendsNothingHoldsTheDispatchBackAndAHugeCommandIsNotSent)
{
    JoinAll({u"Bob"});
    StartSimulation();
    for (int32_t frame = 0; frame <= 4; ++frame)
    {
        s_Frame = frame;
        Rounds(100);
    }
    // Bob's last frame is -1: frame 3 waits for him.
    EXPECT_LT(Master().GetLastDispatchedFrame(), 3);
    EXPECT_NE(Log().find("SERVER WAITING for client n°1"), std::string::npos);
    // Ada's own client sent its keep-alive every third frame.
    EXPECT_GE(netgSimManager::GetLastSentFrame(), 3);

    qkStringTestReports reports(qkERR_FAILED);
    std::vector<uint8_t> huge(1501, 1);
    netaGetNetworkCallbacks().m_SendCommands(huge.data(), uint32_t(huge.size()));
    EXPECT_EQ(Log().find("SEND Command 16843009"), std::string::npos);
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Huge command buffer! 1501 bytes");
}

TEST_F(Sessions, ADispatchOfAFramePassedIsDropped)
{
    JoinAll({});
    netgGameType& ada = *m_Session->GetSessionObject();
    ada.GetReceivedDispatches().push_back({std::vector<uint8_t>(4, 0), 7});
    ada.GetReceivedDispatches().push_back({Command(3, 1), 8});
    ada.GetReceivedDispatches().push_back({Command(3, 2), 9});
    EXPECT_TRUE(netgSimManager::ExecFrame(8));
    EXPECT_NE(Log().find("DROP Command (7)"), std::string::npos);
    ASSERT_EQ(m_Seen.m_Executed.size(), 1u);
    EXPECT_EQ(m_Seen.m_Executed[0].second, Command(3, 1));
    EXPECT_EQ(ada.GetReceivedDispatches().size(), 1u) << "later frames stay";
    EXPECT_TRUE(netgSimManager::ExecFrame(-1));
    EXPECT_FALSE(netgSimManager::ExecFrame(20));
    EXPECT_TRUE(netaNetworkController::IsMultiplayer()) << "the switch is back on after the frame";
}

TEST_F(Sessions, TheSessionInformationAndThePingsReachEveryClient)
{
    JoinAll({u"Bob"});
    netgGameType& bob = *m_Others[0]->GetGameType();
    int changed = 0;
    bob.m_OnInformationChanged = [&] { ++changed; };
    netgSessionInformation information;
    information.m_Value1 = 15;
    information.m_Value2 = 3;
    information.m_Value3 = -511;
    information.m_Value4 = 511;
    information.m_Text = u"Ostmarden";
    information.m_Text1 = "one";
    information.m_Text2 = "two";
    Master().SetInformation(information);
    ASSERT_TRUE(Pump([&] {
        return bob.GetInformation() == information && m_Session->GetSessionObject()->GetInformation() == information;
    }));
    EXPECT_EQ(changed, 1);
    // A second later in the lobby the server measures its players' pings and every client gets them.
    m_Now += 1001;
    m_Controller->Process(s_Frame);
    auto same = [&] {
        for (size_t i = 0; i < 2; ++i)
            if (bob.GetClients()[i].m_Ping != Master().GetClients()[i].m_Ping)
                return false;
        return true;
    };
    ASSERT_TRUE(Pump(same));
    for (const auto& record : Master().GetClients())
        EXPECT_LE(record.m_Ping, 999u);
    EXPECT_EQ(changed, 1) << "pings alone are no new information";
}

TEST(netgSessionUpdateTest, AnUpdateReadsBackAndEveryValueOutOfRangeIsRefused)
{
    netgSessionUpdate update;
    update.m_Flags = netgSessionUpdate::INFORMATION | netgSessionUpdate::PINGS;
    update.m_Information.m_Value1 = 7;
    update.m_Information.m_Value3 = -3;
    update.m_Information.m_Text = u"Hall";
    update.m_Information.m_Text1 = "a";
    update.m_Pings[0] = 999;
    update.m_Pings[1] = 12;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(update.Write(bytes));
    netgSessionUpdate back;
    ASSERT_TRUE(netgSessionUpdate::Read(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.m_Information, update.m_Information);
    EXPECT_EQ(back.m_Pings[0], 999);
    EXPECT_EQ(back.m_Pings[1], 12);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(netgSessionUpdate::Read(bytes.data(), cut, back)) << cut;
    // Each change of one byte of the layout that leaves its range.
    struct Case
    {
        const char* m_Why;
        size_t m_At;
        uint8_t m_Value;
    };
    const size_t text = 2 + 1 + 1 + 1 + 2 + 2;
    const Case cases[] = {
        {"an unknown flag", 2, 7},
        {"value 1 above 4 bits", 3, 16},
        {"value 2 above 2 bits", 4, 4},
        {"value 3 above 10 bits", 6, 2},
        {"an odd text", text, 9},
        {"a zero unit inside the text", text + 2, 0},
        {"no zero unit at the end", text + 10, 'x'},
        {"a ping above 999", bytes.size() - 7, 0x04},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> broken = bytes;
        broken[c.m_At] = c.m_Value;
        EXPECT_FALSE(netgSessionUpdate::Read(broken.data(), broken.size(), back)) << c.m_Why;
    }
    update.m_Pings[2] = 1000;
    EXPECT_FALSE(update.Write(bytes));
    update.m_Pings[2] = 0;
    update.m_Information.m_Value4 = 512;
    EXPECT_FALSE(update.Write(bytes));
}

TEST_F(Sessions, AFloodOfCommandsKeepsSixteenAPlayerAndFrameAndSixtyFourInAll)
{
    s_Frame = 0;
    JoinAll({u"Bob"});
    StartSimulation();
    netgClientGame& bob = *m_Others[0];
    const std::vector<uint8_t> bobName = bob.GetConnection()->m_NameBuffer;
    qkStringTestReports reports(qkERR_WARNING);
    // Every machine is at frame 0, and frame -1 is dispatched: the commands of frames 0 to 3 wait.
    bob.GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), 0, bobName);
    ASSERT_TRUE(Pump([&] { return Master().GetLastDispatchedFrame() == -1; }));
    // Seventeen commands for each of those frames: sixteen of each wait. The flood is spread over the injected
    // clock's seconds, so that the rate limit does not drop Bob first.
    const int32_t first = 0;
    uint32_t sent = 0;
    for (int32_t frame = first; frame < first + 4; ++frame)
    {
        for (int i = 0; i < 17; ++i)
            bob.GetGameType()->c2sSendCommand(Command(3, sent++), frame, bobName);
        ASSERT_TRUE(Pump([&] { return reports.Messages().size() >= size_t(frame - first + 1); })) << frame;
        m_Now += 1000;
    }
    const auto& pending = Master().GetPendingCommands();
    ASSERT_EQ(pending.size(), netgGameType::MAX_PENDING_COMMANDS);
    for (int32_t frame = first; frame < first + 4; ++frame)
        EXPECT_EQ(std::count_if(pending.begin(), pending.end(), [&](const auto& p) { return p.m_Frame == frame; }),
                  int32_t(netgGameType::MAX_COMMANDS_PER_FRAME))
            << frame;
    // The seventeenth of each frame is the one dropped.
    EXPECT_EQ(pending[15].m_Bytes, Command(3, 15));
    EXPECT_EQ(pending[16].m_Bytes, Command(3, 17));
    for (const auto& entry : pending)
        EXPECT_EQ(entry.m_Player, 1);
    // The list is full: a command of the hosting machine's own player waits no more.
    netaGetNetworkCallbacks().m_SendCommands(Command(3, 999).data(), 8);
    ASSERT_TRUE(Pump([&] { return reports.Messages().size() >= 5; }));
    EXPECT_EQ(Master().GetPendingCommands().size(), netgGameType::MAX_PENDING_COMMANDS);
    EXPECT_EQ(reports.Messages().back(),
              "netgGameType: a command of client 0 is dropped: 64 commands wait, 0 of its frame");
    EXPECT_NE(bob.GetConnection(), nullptr) << "an honest but busy client stays";
}

TEST_F(Sessions, ACommandForAFrameOutsideTheWindowIsDroppedAndSaysNothingOfTheSendersFrame)
{
    JoinAll({u"Bob"});
    StartSimulation();
    netgClientGame& bob = *m_Others[0];
    const std::vector<uint8_t> bobName = bob.GetConnection()->m_NameBuffer;
    for (int32_t frame = 0; frame <= 11; ++frame)
    {
        s_Frame = frame;
        bob.GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), frame, bobName);
        ASSERT_TRUE(Pump([&] { return Master().GetLastDispatchedFrame() == frame - 1; })) << frame;
    }
    // Frame 10 is the last dispatched, the hosting machine is at frame 11: frames 2 to 15 are taken.
    struct Case
    {
        uint32_t m_Frame;
        bool m_Taken;
    };
    const Case cases[] = {
        {uint32_t(-5), false}, {uint32_t(-1), false}, {1, false},          {2, true},           {15, true},
        {16, false},           {1000000, false},      {0x7FFFFFFF, false}, {0x80000000, false}, {11, true}};
    uint32_t argument = 0;
    for (const Case& c : cases)
        bob.GetGameType()->c2sSendCommand(Command(7, argument++), int32_t(c.m_Frame), bobName);
    // The last case is taken: once it waits, every earlier one has been heard.
    ASSERT_TRUE(Pump([&] {
        const auto& pending = Master().GetPendingCommands();
        return !pending.empty() && pending.back().m_Bytes == Command(7, argument - 1);
    }));
    std::vector<std::vector<uint8_t>> expected;
    argument = 0;
    for (const Case& c : cases)
    {
        if (c.m_Taken)
            expected.push_back(Command(7, argument));
        else
            EXPECT_NE(Log().find("SERVER DROP Command 7 from client n°1 (" + std::to_string(int32_t(c.m_Frame)) + ")"),
                      std::string::npos)
                << c.m_Frame;
        ++argument;
    }
    std::vector<std::vector<uint8_t>> taken;
    for (const auto& entry : Master().GetPendingCommands())
        taken.push_back(entry.m_Bytes);
    EXPECT_EQ(taken, expected);
    // A late one runs in the next frame; the dropped frames did not move Bob's frame on.
    EXPECT_EQ(Master().GetPendingCommands().front().m_Frame, 11);
    EXPECT_EQ(Master().GetClients()[1].m_LastFrame, 15);
}

// A status reset clears the sender's ready states; the server hears one a second per player and none once the
// game has left the lobby. Each reset is followed by a ready-to-start-game on the same ordered channel, so the
// server is known to have handled the reset once it shows that flag.
TEST_F(Sessions, AStatusResetIsHeardOnlyInTheLobbyAndOnceASecond)
{
    JoinAll({u"Bob"});
    netgClientGame& bob = *m_Others[0];
    auto resetThenMark = [&](bool mark) {
        bob.GetHost().rpcReadyToStartSim(*bob.GetConnection(), true);
        ASSERT_TRUE(Pump([&] { return Master().GetClients()[1].m_ReadyToStartSim; }));
        bob.GetHost().rpcResetStatus(*bob.GetConnection());
        bob.GetHost().rpcReadyToStartGame(*bob.GetConnection(), mark);
        ASSERT_TRUE(Pump([&] { return Master().GetClients()[1].m_ReadyToStartGame == mark; }));
    };
    const struct
    {
        const char* m_Name;
        uint64_t m_Advance; // milliseconds of the clock before the reset
        int m_State;
        bool m_Heard;
    } cases[] = {
        {"the first reset in the lobby", 0, netgSessionManager::STATE_LOBBY, true},
        {"a second one within the second", 999, netgSessionManager::STATE_LOBBY, false},
        {"one a second later", 1, netgSessionManager::STATE_LOBBY, true},
        {"one while the simulation runs", 5000, netgSessionManager::STATE_SIM_RUNNING, false},
        {"one while the game starts", 5000, netgSessionManager::STATE_GAME_STARTING, false},
        {"one back in the lobby", 5000, netgSessionManager::STATE_LOBBY, true},
    };
    bool mark = true;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        m_Now += row.m_Advance;
        m_Session->SetState(row.m_State);
        resetThenMark(mark);
        EXPECT_EQ(!Master().GetClients()[1].m_ReadyToStartSim, row.m_Heard);
        mark = !mark;
    }
    m_Session->SetState(netgSessionManager::STATE_LOBBY);
    EXPECT_EQ(Master().GetClients().size(), 2u) << "the resets dropped no one";
}

namespace {

// A call's bytes as a hostile client may send them: the id, then each argument as given (u16 counts before
// byte fields), without the writer's checks.
std::vector<uint8_t> RawCall(uint16_t id, std::initializer_list<std::vector<uint8_t>> fields)
{
    std::vector<uint8_t> bytes = {uint8_t(id), uint8_t(id >> 8)};
    for (const std::vector<uint8_t>& field : fields)
        bytes.insert(bytes.end(), field.begin(), field.end());
    return bytes;
}

std::vector<uint8_t> Counted(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out = {uint8_t(bytes.size()), uint8_t(bytes.size() >> 8)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace

// Names of 0, 33 and 1,000 units in a ready-for-frame and a command are dropped and counted; the client stays
// in the session, and nothing it named reached the table or the commands.
TEST_F(Sessions, NamesOfZeroThirtyThreeAndAThousandUnitsAreDropped)
{
    JoinAll({u"Bob"});
    netgClientGame& bob = *m_Others[0];
    netbConnection* atServer = Master().GetClients()[1].m_Connection;
    ASSERT_NE(atServer, nullptr);
    const uint32_t badBefore = atServer->m_BadMessages;
    bool mark = true;
    for (size_t units : {size_t(0), size_t(33), size_t(1000)})
    {
        SCOPED_TRACE(units);
        std::vector<uint8_t> name(units * 2, 'a');
        name.push_back(0);
        name.push_back(0);
        for (size_t i = 1; i < name.size() - 2; i += 2)
            name[i] = 0;
        bob.GetHost().SendRaw(*bob.GetConnection(),
                              RawCall(netbRpcRegistry::C2S_CLIENT_READY_TO_START_FRAME, {Counted(name)}));
        bob.GetHost().SendRaw(*bob.GetConnection(), RawCall(netbRpcRegistry::C2S_SEND_COMMAND,
                                                            {Counted(Command(3, 1)), {5, 0, 0, 0}, Counted(name)}));
        bob.GetHost().rpcReadyToStartGame(*bob.GetConnection(), mark);
        ASSERT_TRUE(Pump([&] { return Master().GetClients()[1].m_ReadyToStartGame == mark; }));
        mark = !mark;
    }
    EXPECT_EQ(atServer->m_BadMessages, badBefore + 6);
    EXPECT_EQ(Master().GetClients().size(), 2u);
    EXPECT_TRUE(Master().GetPendingCommands().empty());
    for (const auto& record : Master().GetClients())
        EXPECT_FALSE(record.m_ReadyForFrame);
}

// A client keeps at most 64 dispatches it has not run: a server that sends more cannot grow its list.
TEST_F(Sessions, AClientKeepsAtMostSixtyFourDispatches)
{
    JoinAll({u"Bob"});
    netgClientGame& bob = *m_Others[0];
    netbConnection* toBob = Master().GetClients()[1].m_Connection;
    for (int32_t frame = 1; frame <= 70; ++frame)
        m_Session->GetServerGame()->GetHost().SendRaw(
            *toBob, RawCall(netbRpcRegistry::S2C_DISPATCH_COMMANDS,
                            {Counted(Command(3, uint32_t(frame))),
                             {uint8_t(frame), uint8_t(frame >> 8), uint8_t(frame >> 16), uint8_t(frame >> 24)}}));
    // The server's chat line follows on the same ordered channel: once Bob has it, he has read every dispatch.
    m_Session->GetClientGame()->GetGameType()->c2sSendChat(u"done");
    ASSERT_TRUE(
        Pump([&] { return bob.GetGameType()->GetReceivedDispatches().size() >= 64 && !m_Controller->m_Chat.empty(); }));
    Rounds(50);
    ASSERT_EQ(bob.GetGameType()->GetReceivedDispatches().size(), netgGameType::MAX_RECEIVED_DISPATCHES);
    EXPECT_EQ(bob.GetGameType()->GetReceivedDispatches().front().m_Frame, 1);
    EXPECT_EQ(bob.GetGameType()->GetReceivedDispatches().back().m_Frame, 64);
}

// A client runs frame F − 2's dispatch in frame F: it takes none of a frame before that, nor a second one of a
// frame, which would run its commands twice.
TEST_F(Sessions, AClientTakesDispatchesFromItsFrameLessTwoOnAndEachFrameOnce)
{
    JoinAll({u"Bob"});
    netgClientGame& bob = *m_Others[0];
    netbConnection* toBob = Master().GetClients()[1].m_Connection;
    // The frame state is this process's: frame 10, as Bob's.
    netgSimManager::ResetFrames();
    netgSimManager::FrameStep(10);
    ASSERT_EQ(netgSimManager::GetCurrentFrame(), 10);
    for (int32_t frame : {5, 7, 8, 9, 9, 12})
        m_Session->GetServerGame()->GetHost().SendRaw(
            *toBob, RawCall(netbRpcRegistry::S2C_DISPATCH_COMMANDS,
                            {Counted(Command(3, uint32_t(frame))),
                             {uint8_t(frame), uint8_t(frame >> 8), uint8_t(frame >> 16), uint8_t(frame >> 24)}}));
    m_Session->GetClientGame()->GetGameType()->c2sSendChat(u"done");
    ASSERT_TRUE(Pump([&] { return !m_Controller->m_Chat.empty(); }));
    Rounds(50);
    std::vector<int32_t> frames;
    for (const auto& dispatch : bob.GetGameType()->GetReceivedDispatches())
        frames.push_back(dispatch.m_Frame);
    EXPECT_EQ(frames, (std::vector<int32_t>{8, 9, 12}));
    EXPECT_NE(Log().find("DROP Command (5)"), std::string::npos);
    netgSimManager::ResetFrames();
}

// The game runs a frame's dispatch just before its next step: the frame step leaves it to the simulation's
// question, which waits (answers no) while a client holds the dispatch back and runs it once it comes.
TEST_F(Sessions, AMachineWhoseDispatchIsHeldBackWaitsBeforeItsNextStep)
{
    JoinAll({u"Bob"});
    StartSimulation();
    netgClientGame& bob = *m_Others[0];
    const std::vector<uint8_t> bobName = bob.GetConnection()->m_NameBuffer;
    netgSimManager::SetExecutesBeforeStep(true);
    auto step = [&](int32_t frame, bool bobSpeaks) {
        s_Frame = frame;
        if (bobSpeaks)
            bob.GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), frame, bobName);
        return Pump(
            [&] { return netgSimManager::GetCurrentFrame() == frame && netgSimManager::ExecuteBeforeStep(frame); });
    };
    for (int32_t frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(step(frame, true)) << frame;
    // The frame step alone runs nothing: frame 5 waits for the simulation's question.
    s_Frame = 5;
    ASSERT_TRUE(Pump([&] { return netgSimManager::GetCurrentFrame() == 5; }));
    EXPECT_FALSE(netgSimManager::IsExecuted());
    EXPECT_FALSE(netgSimManager::ExecuteBeforeStep(4)) << "not the current frame";
    ASSERT_TRUE(Pump([&] { return netgSimManager::ExecuteBeforeStep(5); }));
    // Bob fell silent after frame 4: the hosting machine dispatches frame 8 (and so runs frame 7's) only once
    // he is at most 3 frames behind, so frame 9's wait holds its next step.
    for (int32_t frame = 6; frame < 9; ++frame)
        ASSERT_TRUE(step(frame, false)) << frame;
    s_Frame = 9;
    Rounds(50);
    EXPECT_FALSE(netgSimManager::ExecuteBeforeStep(9));
    EXPECT_NE(Log().find("SERVER WAITING for client n°1"), std::string::npos);
    // Bob speaks again: the dispatch goes out and the step may run.
    ASSERT_TRUE(step(9, true));
    netgSimManager::SetExecutesBeforeStep(false);
}
