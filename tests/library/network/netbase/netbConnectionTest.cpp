// Tests of the connections on the loopback address: the handshake's refusals, the calls, and hostile peers.
#include "netbConnection.h"

#include "qkErrorManager.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

namespace {
struct Client
{
    explicit Client(uint64_t& now, const char* version = "1.00") : m_Host(version, 4, [&now] { return now; })
    {
        m_Host.Callbacks().m_ConnectionError = [this](int e) { m_Error = e; };
        m_Host.Callbacks().m_Established = [this](netbConnection&) { m_Up = true; };
        m_Host.Callbacks().m_StartGame = [this](netbConnection&) { ++m_StartGames; };
        m_Host.Callbacks().m_StartSim = [this](netbConnection&) { ++m_StartSims; };
        m_Host.Callbacks().m_StartNewFrame = [this](netbConnection&) { ++m_NewFrames; };
    }
    netbConnectionHost m_Host;
    int m_Error = netbERROR_NONE;
    bool m_Up = false;
    int m_StartGames = 0;
    int m_StartSims = 0;
    int m_NewFrames = 0;
};

// A peer on raw ENet that speaks whatever the test sends.
struct RawPeer
{
    pfNetHost m_Host;
    pfNetPeer* m_Peer = nullptr;
    bool m_Up = false;
    uint32_t m_Reason = 0;
    bool m_Ended = false;
    void Service()
    {
        pfNetEvent e;
        while (m_Host.Service(e, 0))
        {
            if (e.m_Type == pfNetEventType::Connect)
                m_Up = true;
            if (e.m_Type == pfNetEventType::Disconnect || e.m_Type == pfNetEventType::Timeout)
            {
                m_Ended = true;
                m_Reason = e.m_Data;
            }
        }
    }
};

struct NetConnections : ::testing::Test
{
    uint64_t m_Now = 1000;
    netbConnectionHost m_Server{"1.00", 4, [this] { return m_Now; }};
    pfNetAddress m_Address;
    std::vector<std::unique_ptr<Client>> m_Clients;
    std::vector<std::unique_ptr<RawPeer>> m_Raw;
    int m_ServerStartGameReady = -1;
    int m_Terminated = 0;

    void SetUp() override
    {
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Test", nullptr});
        pfNetAddress bind;
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
        ASSERT_TRUE(m_Server.Host(bind));
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", m_Server.GetPort(), m_Address));
        m_Server.Callbacks().m_ReadyToStartGame = [this](netbConnection&, bool ready) {
            m_ServerStartGameReady = ready;
        };
        m_Server.Callbacks().m_Terminated = [this](netbConnection&, uint32_t) { ++m_Terminated; };
    }

    // Services every side until the condition holds; gives up after a fixed count of short waits, so that a
    // failing test ends by itself and nothing asserts on elapsed time.
    bool Pump(const std::function<bool()>& done)
    {
        for (int round = 0; round < 3000 && !done(); ++round)
        {
            m_Server.Process();
            for (auto& c : m_Clients)
                c->m_Host.Process();
            for (auto& r : m_Raw)
                r->Service();
            usleep(200);
        }
        return done();
    }

    Client& Join(const char16_t* name, const char* version = "1.00")
    {
        m_Clients.push_back(std::make_unique<Client>(m_Now, version));
        Client& c = *m_Clients.back();
        EXPECT_TRUE(c.m_Host.Join(m_Address, name));
        return c;
    }

    bool JoinedOrRefused(Client& c)
    {
        return Pump([&] { return c.m_Up || c.m_Error != netbERROR_NONE; });
    }

    RawPeer& Raw()
    {
        m_Raw.push_back(std::make_unique<RawPeer>());
        RawPeer& r = *m_Raw.back();
        EXPECT_TRUE(r.m_Host.CreateClient());
        r.m_Peer = r.m_Host.Connect(m_Address, 0);
        EXPECT_TRUE(Pump([&] { return r.m_Up; }));
        return r;
    }

    void RawHello(RawPeer& r, const char16_t* name)
    {
        netbHello hello;
        hello.m_Version = {'1', '.', '0', '0'};
        hello.m_Name = netbMessage::NameBuffer(name);
        hello.m_Signature = netbRpcRegistry::GetSignature();
        std::vector<uint8_t> bytes;
        netbMessage::WriteHello(hello, bytes);
        r.m_Host.Send(r.m_Peer, bytes.data(), bytes.size());
        ASSERT_TRUE(Pump([&] { return m_Server.GetClientCount() == CountUp() + 1; }));
    }

    uint32_t CountUp() const
    {
        uint32_t n = 0;
        for (auto& c : m_Clients)
            n += c->m_Up ? 1 : 0;
        return n;
    }

    // An honest client still joins and its call reaches the server.
    void HonestClientGoesOn(const char16_t* name)
    {
        Client& c = Join(name);
        ASSERT_TRUE(JoinedOrRefused(c));
        ASSERT_TRUE(c.m_Up) << c.m_Error;
        m_ServerStartGameReady = -1;
        ASSERT_TRUE(c.m_Host.rpcReadyToStartGame(*c.m_Host.GetServerConnection(), true));
        ASSERT_TRUE(Pump([&] { return m_ServerStartGameReady == 1; }));
    }
};
} // namespace

TEST_F(NetConnections, AClientJoinsAndTheSixCallsTravelTheirWay)
{
    Client& c = Join(u"Ada");
    ASSERT_TRUE(JoinedOrRefused(c));
    ASSERT_TRUE(c.m_Up);
    ASSERT_EQ(m_Server.GetClientCount(), 1u);
    netbConnection& atServer = *m_Server.GetConnections().front();
    EXPECT_TRUE(atServer.m_PlayerName == qkUniString(u"Ada"));

    bool simReady = false, reset = false;
    m_Server.Callbacks().m_ReadyToStartSim = [&](netbConnection&, bool ready) { simReady = ready; };
    m_Server.Callbacks().m_ResetStatus = [&](netbConnection&) { reset = true; };
    netbConnection& toServer = *c.m_Host.GetServerConnection();
    EXPECT_TRUE(c.m_Host.rpcReadyToStartGame(toServer, true));
    EXPECT_TRUE(c.m_Host.rpcReadyToStartSim(toServer, true));
    EXPECT_TRUE(c.m_Host.rpcResetStatus(toServer));
    EXPECT_TRUE(m_Server.rpcStartGame(atServer));
    EXPECT_TRUE(m_Server.rpcStartSim(atServer));
    EXPECT_TRUE(m_Server.rpcStartNewFrame(atServer));
    ASSERT_TRUE(Pump([&] { return m_ServerStartGameReady == 1 && simReady && reset && c.m_NewFrames == 1; }));
    EXPECT_EQ(c.m_StartGames, 1);
    EXPECT_EQ(c.m_StartSims, 1);

    // A start sent by a client is not heard.
    std::vector<uint8_t> start = {netbRpcRegistry::RPC_START_GAME, 0};
    c.m_Host.SendRaw(toServer, start);
    c.m_Host.rpcReadyToStartGame(toServer, false);
    ASSERT_TRUE(Pump([&] { return m_ServerStartGameReady == 0; }));
    EXPECT_EQ(m_Server.GetDropCounts().m_Count[size_t(netbReadResult::WrongDirection)], 1u);
}

TEST_F(NetConnections, RefusalsReachTheClientAsTheirErrors)
{
    Client& ada = Join(u"Ada");
    ASSERT_TRUE(JoinedOrRefused(ada));
    struct Case
    {
        const char* what;
        const char16_t* name;
        const char* version;
        uint32_t signature;
        int error;
    };
    const Case cases[] = {
        {"a version one character short", u"Bob", "1.0", 0, netbERROR_WRONG_VERSION},
        {"a version of another digit", u"Bob", "1.01", 0, netbERROR_WRONG_VERSION},
        {"another registry", u"Bob", "1.00", 0x1234u, netbERROR_WRONG_VERSION},
        {"a name differing in case", u"aDA", "1.00", 0, netbERROR_NAME_ALREADY_USED},
        {"the wrong version before the used name", u"Ada", "1.0", 0, netbERROR_WRONG_VERSION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Clients.push_back(std::make_unique<Client>(m_Now, c.version));
        Client& other = *m_Clients.back();
        if (c.signature != 0)
            other.m_Host.SetSignature(c.signature);
        ASSERT_TRUE(other.m_Host.Join(m_Address, c.name));
        ASSERT_TRUE(JoinedOrRefused(other));
        EXPECT_EQ(other.m_Error, c.error);
        EXPECT_FALSE(other.m_Up);
    }
    EXPECT_EQ(m_Server.GetClientCount(), 1u);
    // The client refused for its name tries again on the same host under a free name, and joins.
    Client& again = *m_Clients[4];
    again.m_Error = netbERROR_NONE;
    ASSERT_TRUE(again.m_Host.Join(m_Address, u"Zed"));
    ASSERT_TRUE(JoinedOrRefused(again));
    EXPECT_TRUE(again.m_Up);
    EXPECT_EQ(m_Server.GetClientCount(), 2u);
    EXPECT_STREQ(netbRefusalKey(netbREASON_WRONG_VERSION), "&WrongVersion");
    EXPECT_STREQ(netbRefusalKey(netbREASON_SERVER_FULL), "&ServerFull");
    EXPECT_STREQ(netbRefusalKey(netbREASON_NAME_ALREADY_USED), "&NameAlreadyUsed");
}

TEST_F(NetConnections, AFifthClientAndALateOneAreRefusedAsFull)
{
    const char16_t* names[] = {u"A", u"B", u"C", u"D"};
    for (const char16_t* name : names)
    {
        Client& c = Join(name);
        ASSERT_TRUE(JoinedOrRefused(c));
        ASSERT_TRUE(c.m_Up);
    }
    Client& fifth = Join(u"E");
    ASSERT_TRUE(JoinedOrRefused(fifth));
    EXPECT_EQ(fifth.m_Error, netbERROR_SERVER_FULL);

    // One leaves by itself: no error on its side, and the server sees it go.
    Client& first = *m_Clients.front();
    first.m_Host.Leave();
    ASSERT_TRUE(Pump([&] { return m_Server.GetClientCount() == 3; }));
    EXPECT_EQ(first.m_Error, netbERROR_NONE);
    EXPECT_EQ(m_Terminated, 1);

    // Past the lobby no one joins, even with a free seat.
    m_Server.SetLobbyOpen(false);
    Client& late = Join(u"F");
    ASSERT_TRUE(JoinedOrRefused(late));
    EXPECT_EQ(late.m_Error, netbERROR_SERVER_FULL);
}

TEST_F(NetConnections, AHelloLateOrAbsentDropsThePeerAtFiveSeconds)
{
    RawPeer& silent = Raw();
    RawPeer& late = Raw();
    ASSERT_TRUE(Pump([&] { return m_Server.GetConnections().size() == 2; }));
    m_Now += netbConnectionHost::HELLO_DELAY_MS - 1;
    for (int i = 0; i < 50; ++i)
        Pump([] { return true; }), m_Server.Process(), silent.Service(), usleep(200);
    EXPECT_FALSE(silent.m_Ended);
    // The late hello arrives at the deadline: it is not heard.
    m_Now += 1;
    netbHello hello;
    hello.m_Version = {'1', '.', '0', '0'};
    hello.m_Name = netbMessage::NameBuffer(u"Late");
    hello.m_Signature = netbRpcRegistry::GetSignature();
    std::vector<uint8_t> bytes;
    netbMessage::WriteHello(hello, bytes);
    late.m_Host.Send(late.m_Peer, bytes.data(), bytes.size());
    late.m_Host.Flush();
    ASSERT_TRUE(Pump([&] { return silent.m_Ended && late.m_Ended; }));
    EXPECT_EQ(late.m_Reason, netbREASON_DROPPED);
    EXPECT_EQ(silent.m_Reason, netbREASON_DROPPED);
    EXPECT_EQ(m_Server.GetClientCount(), 0u);
    HonestClientGoesOn(u"Ada");
}

TEST_F(NetConnections, HostilePeersAreDroppedAndAnHonestClientGoesOn)
{
    // Sixteen bad messages, each of another fault.
    RawPeer& bad = Raw();
    RawHello(bad, u"Mallory");
    std::vector<std::vector<uint8_t>> faults = {
        {0x63, 0},                                                           // unknown id
        {netbRpcRegistry::RPC_READY_TO_START_GAME, 0},                       // cut
        {netbRpcRegistry::RPC_READY_TO_START_GAME, 0, 1, 0},                 // lengthened
        {netbRpcRegistry::RPC_READY_TO_START_GAME, 0, 2},                    // flag of 2
        {netbRpcRegistry::C2S_SEND_CHAT, 0, 1, 0, 'x'},                      // odd text
        {netbRpcRegistry::C2S_CLIENT_READY_TO_START_FRAME, 0, 2, 0, 'a', 0}, // unterminated
        {netbRpcRegistry::S2C_SEND_END_SIM, 0, 1},                           // wrong way
    };
    std::vector<uint8_t> big = {netbRpcRegistry::C2S_SEND_COMMAND, 0, 0xDD, 0x05};
    big.resize(big.size() + 1501 + 8, 0);
    faults.push_back(big);
    for (int i = 0; i < 16; ++i)
        bad.m_Host.Send(bad.m_Peer, faults[i % faults.size()].data(), faults[i % faults.size()].size());
    ASSERT_TRUE(Pump([&] { return bad.m_Ended; }));
    EXPECT_EQ(bad.m_Reason, netbREASON_DROPPED);
    EXPECT_GE(m_Server.GetDropCounts().Dropped(), 16u);

    // 10,000 good messages within one second of the clock.
    RawPeer& flood = Raw();
    RawHello(flood, u"Flood");
    std::vector<uint8_t> ready = {netbRpcRegistry::RPC_READY_TO_START_GAME, 0, 1};
    for (int i = 0; i < 10000 && !flood.m_Ended; ++i)
    {
        flood.m_Host.Send(flood.m_Peer, ready.data(), ready.size(), false);
        if (i % 100 == 0)
            Pump([] { return true; }), m_Server.Process(), flood.Service();
    }
    ASSERT_TRUE(Pump([&] { return flood.m_Ended; }));
    EXPECT_EQ(flood.m_Reason, netbREASON_DROPPED);

    // Raw datagrams of 0 and 65,507 bytes, and 20,000 seeded random packets on the server's socket.
    pfNetHost noise;
    ASSERT_TRUE(noise.CreateClient());
    std::vector<uint8_t> junk(65507, 0x5C);
    noise.SendRaw(m_Address, junk.data(), 0);
    noise.SendRaw(m_Address, junk.data(), junk.size());
    std::mt19937 random(157);
    for (int i = 0; i < 20000; ++i)
    {
        std::vector<uint8_t> packet(random() % 64);
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random());
        noise.SendRaw(m_Address, packet.data(), packet.size());
        if (i % 500 == 0)
            m_Server.Process();
    }
    m_Server.Process();
    HonestClientGoesOn(u"Ada");
}

TEST_F(NetConnections, AHundredSocketsConnectingLeaveRoomForAnHonestClient)
{
    for (int i = 0; i < 100; ++i)
    {
        m_Raw.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(m_Raw.back()->m_Host.CreateClient());
        m_Raw.back()->m_Peer = m_Raw.back()->m_Host.Connect(m_Address, 0);
    }
    Pump([&] {
        size_t settled = 0;
        for (auto& r : m_Raw)
            settled += (r->m_Up || r->m_Ended) ? 1 : 0;
        return settled == m_Raw.size();
    });
    size_t pending = 0;
    for (auto& c : m_Server.GetConnections())
        pending += c->m_State == netbConnection::State::Pending ? 1 : 0;
    EXPECT_LE(pending, netbConnectionHost::MAX_PENDING_PER_ADDRESS);
    // Their handshakes run out; then an honest client joins.
    m_Now += netbConnectionHost::HELLO_DELAY_MS;
    ASSERT_TRUE(Pump([&] { return m_Server.GetConnections().empty(); }));
    HonestClientGoesOn(u"Ada");
}

// The hosting machine's own player is the first of the table even when another client's hello comes first: the
// other one waits until the first player is established, then joins behind it.
TEST_F(NetConnections, AClientThatComesBeforeTheFirstPlayerWaitsForIt)
{
    std::vector<std::string> order;
    m_Server.Callbacks().m_Established = [&order](netbConnection& connection) {
        order.push_back(qkToNarrow(connection.m_PlayerName).c_str());
    };
    m_Server.SetFirstPlayer(qkUniString(u"Ada"));
    Client& bob = Join(u"Bob");
    ASSERT_TRUE(Pump([&] {
        return std::any_of(m_Server.GetConnections().begin(), m_Server.GetConnections().end(),
                           [](const auto& c) { return !c->m_HeldHello.empty(); });
    }));
    // A while of servicing every side: Bob is still held.
    EXPECT_FALSE(Pump([&] { return bob.m_Up; }));
    EXPECT_FALSE(bob.m_Up);
    EXPECT_EQ(m_Server.GetClientCount(), 0u);
    Client& ada = Join(u"Ada");
    ASSERT_TRUE(Pump([&] { return ada.m_Up && bob.m_Up; }));
    EXPECT_EQ(order, (std::vector<std::string>{"Ada", "Bob"}));
}
