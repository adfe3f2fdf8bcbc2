// Tests of the LAN server browser: its pings and queries with their limits, retries and time-outs, the discovery
// datagrams and their reader, and a hosting machine that answers only pings of its identity and queries with
// the token it handed out.
#include "netgServerBrowser.h"
#include "netaNetworkController.h"
#include "netgGame.h"
#include "netgInfoPacket.h"
#include "netgSessionManager.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// One call the browser made to its send functions. Pings are stored with token 0, as they carry
// none.
struct Sent
{
    pfNetAddress m_To;
    uint64_t m_Nonce;
    uint32_t m_Token;
    bool m_Query;
};

// Drives the browser without a socket or a clock: what it sends lands in m_Sent, and the tests
// pass in the time and the answers themselves. m_Sent and m_NextNonce stand before m_Browser
// because its functions use them, so they are built first and destroyed last.
struct Browser : ::testing::Test
{
    std::vector<Sent> m_Sent;
    // Counting up gives each request for a nonce a different and repeatable value.
    uint64_t m_NextNonce = 100;
    netgServerBrowser m_Browser{[this](const pfNetAddress& to, uint64_t nonce) {
                                    m_Sent.push_back({to, nonce, 0, false});
                                },
                                [this](const pfNetAddress& to, uint64_t nonce, uint32_t token) {
                                    m_Sent.push_back({to, nonce, token, true});
                                },
                                [this] { return m_NextNonce++; }};

    // Each n gives a different address on the same port, so entries differ by address alone.
    static pfNetAddress Address(uint32_t n) { return pfNetAddress{0x0A000000u + n, 28999}; }
    size_t Count(bool queries) const
    {
        return size_t(std::count_if(m_Sent.begin(), m_Sent.end(), [&](const Sent& s) { return s.m_Query == queries; }));
    }
};

// Swallows what would be shown to the player, so the tests look at the session's state instead.
class BrowsingController : public netaNetworkController
{
public:
    void DisplayChatMessage(const char16_t*, const char16_t*) override {}
    void DisplayMessage(const char*, float) override {}
    void DisplayConnectionError(int) override {}
};

} // namespace

TEST_F(Browser, FifteenPingsAtMostAreInFlightAndNoQueryWhileOneIs)
{
    // Twenty servers against a limit of fifteen leave five waiting for a place.
    for (uint32_t i = 0; i < 20; ++i)
        m_Browser.AddServer(Address(i));
    m_Browser.Update(1000);
    EXPECT_EQ(Count(false), 15u);
    EXPECT_EQ(m_Browser.GetPingsInFlight(), 15);
    // Two answers free two places; the servers that answered wait with their queries while pings fly.
    m_Browser.OnPingAnswer(Address(0), m_Sent[0].m_Nonce, 7, 1010);
    m_Browser.OnPingAnswer(Address(1), m_Sent[1].m_Nonce, 8, 1020);
    // Sent at 1000 and answered at 1010, so the ping is 10 ms.
    EXPECT_EQ(m_Browser.GetEntries()[0].m_Ping, 10);
    EXPECT_EQ(m_Browser.GetEntries()[0].m_State, netgSessionInfo::QUERY_DUE);
    // Only 100 ms have passed and nothing has timed out: the two places set free are filled again,
    // which makes 15 + 2 = 17 pings.
    m_Browser.Update(1100);
    EXPECT_EQ(Count(false), 17u);
    EXPECT_EQ(Count(true), 0u);
    // An answer from another address, or with another nonce, changes no entry.
    m_Browser.OnPingAnswer(Address(5), m_Sent[0].m_Nonce, 9, 1110);
    EXPECT_EQ(m_Browser.GetEntries()[5].m_State, netgSessionInfo::PING_SENT);
    // The rest time out after 1500 ms, are pinged again, and after three pings are given up.
    uint64_t now = 1100;
    // Each step of 1600 ms is longer than the time-out, so every update finds the pings of the
    // step before expired. The first query ends the loop, since queries wait until no ping is in
    // flight; the 20 rounds only keep a broken browser from looping for ever.
    for (int round = 0; round < 20 && Count(true) == 0; ++round)
    {
        now += 1600;
        m_Browser.Update(now);
    }
    // Starts at 2 because servers 0 and 1 answered.
    for (size_t i = 2; i < 20; ++i)
    {
        SCOPED_TRACE(i);
        const netgSessionInfo& entry = m_Browser.GetEntries()[i];
        EXPECT_EQ(entry.m_State, netgSessionInfo::DONE);
        EXPECT_EQ(entry.m_Name, u"PingTimedOut");
        // A server given up gets the ping 999 and zero players, not the -1 that stands for a count
        // not yet known.
        EXPECT_EQ(entry.m_Ping, 999);
        EXPECT_EQ(entry.m_Players, 0);
        EXPECT_EQ(entry.m_MaxPlayers, 0);
    }
    EXPECT_EQ(m_Browser.GetPingsInFlight(), 0);
    // With no ping in flight the two servers that answered are queried with their tokens.
    ASSERT_EQ(Count(true), 2u);
    // Queries go out in the order of the entries, so the last one belongs to the second server,
    // which handed out token 8.
    EXPECT_EQ(m_Sent.back().m_Token, 8u);
}

TEST_F(Browser, ABroadcastAnswerMakesOneEntryThatIsQueriedThreeTimes)
{
    // A broadcast has one nonce, 42, for all who answer, and its time of sending, 500, is what
    // their pings are measured from.
    m_Browser.SetBroadcast(42, 500);
    m_Browser.OnPingAnswer(Address(1), 42, 5, 530);
    // The second answer from the same address adds no entry and leaves the ping at 530 - 500 = 30;
    // taken as new it would give 40.
    m_Browser.OnPingAnswer(Address(1), 42, 5, 540);
    ASSERT_EQ(m_Browser.GetEntries().size(), 1u);
    const netgSessionInfo& entry = m_Browser.GetEntries()[0];
    EXPECT_EQ(entry.m_Name, u"LAN Server");
    EXPECT_EQ(entry.m_Ping, 30);
    // The broadcast does not count as an attempt of this entry, so all three are left for its
    // queries. The player count stays -1 until a query is answered.
    EXPECT_EQ(entry.m_Attempts, 0);
    EXPECT_EQ(entry.m_Players, -1);
    // Updates come at 1000, 2600, 4200 and 5800. The first three each send a query, and the fourth
    // finds the last one expired and gives up.
    for (uint64_t now = 1000; now < 1000 + 4 * 1600; now += 1600)
        m_Browser.Update(now);
    EXPECT_EQ(Count(true), 3u);
    EXPECT_EQ(entry.m_Name, u"QueryTimedOut");
    EXPECT_EQ(entry.m_State, netgSessionInfo::DONE);
}

TEST_F(Browser, AServerThatNeededTwoPingsGetsOneQueryAndItsAnswerFillsTheEntry)
{
    m_Browser.AddServer(Address(3));
    m_Browser.Update(0);
    // The first ping, sent at 0, has passed its 1500 ms, so this update sends the second.
    m_Browser.Update(1600);
    ASSERT_EQ(Count(false), 2u);
    // Answers with the nonce of the second ping, the one now in flight.
    m_Browser.OnPingAnswer(Address(3), m_Sent[1].m_Nonce, 77, 1650);
    m_Browser.Update(1700);
    ASSERT_EQ(Count(true), 1u);
    EXPECT_EQ(m_Browser.GetQueriesInFlight(), 1);
    // The answer to the query is matched by the nonce of the ping: the query goes out under that
    // same nonce, to which the server's token is tied.
    m_Browser.OnQueryAnswer(Address(3), m_Sent[1].m_Nonce, u"Hall", "lobby", 2, 4, "1.00");
    const netgSessionInfo& entry = m_Browser.GetEntries()[0];
    EXPECT_EQ(entry.m_State, netgSessionInfo::DONE);
    EXPECT_EQ(entry.m_Name, u"Hall");
    EXPECT_EQ(entry.m_ServerText, "lobby");
    EXPECT_EQ(entry.m_Players, 2);
    EXPECT_EQ(entry.m_MaxPlayers, 4);
    EXPECT_EQ(entry.m_Version, "1.00");
    EXPECT_EQ(m_Browser.GetQueriesInFlight(), 0);
    EXPECT_TRUE(m_Browser.IsChanged());
}

TEST(netgInfoPacketTest, EachTypeReadsBackAndEveryBrokenDatagramIsRefused)
{
    // One packet of each type, with only the fields that type carries filled in. The others keep
    // their defaults and have to come back as such.
    std::vector<netgInfoPacket> packets(4);
    packets[0].m_Type = netgInfoPacket::PING;
    packets[0].m_Identity = "#Ostmarden#";
    packets[1].m_Type = netgInfoPacket::PING_ANSWER;
    packets[1].m_Token = 0xDEADBEEF;
    packets[2].m_Type = netgInfoPacket::QUERY;
    packets[2].m_Token = 5;
    packets[3].m_Type = netgInfoPacket::QUERY_ANSWER;
    packets[3].m_ServerName = u"Hall";
    packets[3].m_ServerText = "text";
    packets[3].m_Players = 3;
    packets[3].m_MaxPlayers = 4;
    packets[3].m_Version = "1.00";
    for (auto& packet : packets)
    {
        SCOPED_TRACE(int(packet.m_Type));
        // Eight different bytes, so a swapped or lost byte of the nonce shows.
        packet.m_Nonce = 0x0102030405060708ull;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(packet.Write(bytes));
        netgInfoPacket back;
        ASSERT_TRUE(netgInfoPacket::Read(bytes.data(), bytes.size(), back));
        EXPECT_EQ(back.m_Nonce, packet.m_Nonce);
        EXPECT_EQ(back.m_Identity, packet.m_Identity);
        EXPECT_EQ(back.m_Token, packet.m_Token);
        EXPECT_EQ(back.m_ServerName, packet.m_ServerName);
        EXPECT_EQ(back.m_ServerText, packet.m_ServerText);
        EXPECT_EQ(back.m_Version, packet.m_Version);
        // Every cut and one byte more are refused.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_FALSE(netgInfoPacket::Read(bytes.data(), cut, back)) << cut;
        bytes.push_back(0);
        EXPECT_FALSE(netgInfoPacket::Read(bytes.data(), bytes.size(), back));
    }
    struct Case
    {
        const char* m_Why;
        std::vector<uint8_t> m_Bytes;
    };
    // The layout is a two-byte tag, a type, eight bytes of nonce and then the fields of the type.
    // Only the first byte is wrong here; the next row has the right tag and a wrong type.
    std::vector<uint8_t> noTag = {0xFE, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    std::vector<uint8_t> unknownType = {0xFF, 0xFF, 12, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    // The identity claims 200 bytes where one is left, so the reader has to hold the length
    // against the end of the datagram before it takes the text.
    std::vector<uint8_t> identityPastEnd = {0xFF, 0xFF, 8, 0, 0, 0, 0, 0, 0, 0, 0, 200, 'a'};
    const Case cases[] = {{"no tag", noTag}, {"unknown type", unknownType}, {"identity past the end", identityPastEnd}};
    for (const Case& c : cases)
    {
        netgInfoPacket out;
        EXPECT_FALSE(netgInfoPacket::Read(c.m_Bytes.data(), c.m_Bytes.size(), out)) << c.m_Why;
    }
    // The writer refuses what the reader would.
    netgInfoPacket tooLong = packets[3];
    tooLong.m_ServerText = std::string(41, 'x');
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(tooLong.Write(bytes));
    // Goes back to the good packet first, or the long text would still be there and hide whether
    // the name is checked.
    tooLong = packets[3];
    tooLong.m_ServerName = std::u16string(41, u'x');
    EXPECT_FALSE(tooLong.Write(bytes));
}

TEST(netgInfoPacketTest, TheTokenDependsOnTheKeyTheAddressThePortAndTheNonce)
{
    uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Differs from the key in its last byte alone, so a token that used only part of the key would
    // be found out.
    uint8_t other[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};
    const uint32_t token = netgInfoPacket::Token(key, 0x7F000001, 5000, 99);
    // The same inputs have to give the same token. Each line after this changes a single input; as
    // all values are fixed, a chance match of two 32-bit tokens cannot come and go between runs.
    EXPECT_EQ(token, netgInfoPacket::Token(key, 0x7F000001, 5000, 99));
    EXPECT_NE(token, netgInfoPacket::Token(other, 0x7F000001, 5000, 99));
    EXPECT_NE(token, netgInfoPacket::Token(key, 0x7F000002, 5000, 99));
    EXPECT_NE(token, netgInfoPacket::Token(key, 0x7F000001, 5001, 99));
    EXPECT_NE(token, netgInfoPacket::Token(key, 0x7F000001, 5000, 100));
}

namespace {

// A hosting machine on the loopback address that browses for itself, and a raw UDP peer beside it.
struct Discovery : ::testing::Test
{
    vhTempFolder m_Folder;
    // The session's clock stands still unless a test moves it. Time really spent in Pump does not
    // count towards time-outs or the limit of answers per second.
    uint64_t m_Now = 5000;
    std::unique_ptr<BrowsingController> m_Controller;
    netgSessionManager* m_Session = nullptr;
    pfNetAddress m_Server;
    pfNetHost m_Raw;
    std::vector<netgInfoPacket> m_RawReceived;

    void SetUp() override
    {
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Test", nullptr});
        ASSERT_TRUE(m_Folder.Make("netbrowse"));
        m_Controller = std::make_unique<BrowsingController>();
        m_Controller->SetClock([this] { return m_Now; });
        m_Controller->SetStatsPath((m_Folder.Path() / "NetworkStats.txt").string().c_str());
        m_Controller->Init(netaNetworkParams());
        netaNetworkController::SetMultiplayer(true);
        m_Session = m_Controller->GetSessionManager();
        pfNetAddress bind;
        // Port 0 leaves the choice to the system, which is why the address to send to is built
        // below from the port the host reports.
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
        ASSERT_TRUE(m_Session->Host(bind));
        m_Session->GetServerGame()->m_ServerName = u"Ostmarden Hall";
        m_Session->GetServerGame()->m_ServerText = "lobby";
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", m_Session->GetServerGame()->GetHost().GetPort(), m_Server));
        ASSERT_TRUE(m_Raw.CreateClient());
        // Keeps only datagrams that can be read, so the size of m_RawReceived is the number of
        // well-formed answers.
        m_Raw.SetRawReceiver([this](const pfNetAddress&, const uint8_t* data, size_t size) {
            netgInfoPacket packet;
            if (netgInfoPacket::Read(data, size, packet))
                m_RawReceived.push_back(packet);
        });
    }
    void TearDown() override
    {
        m_Controller->Shutdown();
        m_Controller.reset();
    }

    // Runs both ends in this one thread until the condition holds or the rounds run out, and
    // returns the condition as it stands at the end. Given a condition that is always false it
    // simply lets time pass: 100 rounds are at least 20 ms, in which an unwanted answer could
    // arrive.
    bool Pump(const std::function<bool()>& done, int rounds = 3000)
    {
        for (int round = 0; round < rounds && !done(); ++round)
        {
            m_Controller->Process(0);
            pfNetEvent event;
            // The loop is empty on purpose: discovery datagrams reach the receiver set in SetUp
            // while Service runs, and the events themselves are not needed.
            while (m_Raw.Service(event, 0))
            {
            }
            usleep(200);
        }
        return done();
    }

    // A failed assertion here records the failure but returns only from this function, so the
    // calling test runs on.
    void RawSend(const netgInfoPacket& packet)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(packet.Write(bytes));
        ASSERT_TRUE(m_Raw.SendRaw(m_Server, bytes.data(), bytes.size()));
    }
};

} // namespace

TEST_F(Discovery, ABroadcastPingFindsTheServerAndItsQueryAnswerNamesIt)
{
    // The ping is aimed at the machine's own server, so one controller plays both the browser and
    // the host.
    m_Session->BroadcastPing(m_Server);
    // A reference, not a copy: the list is still filling while Pump runs the ping, its answer, the
    // query and its answer.
    const auto& entries = m_Session->GetBrowser().GetEntries();
    ASSERT_TRUE(Pump([&] { return !entries.empty() && entries[0].m_State == netgSessionInfo::DONE; }));
    EXPECT_EQ(entries[0].m_Name, u"Ostmarden Hall");
    EXPECT_EQ(entries[0].m_ServerText, "lobby");
    // Nobody has joined; hosting alone does not count as a player.
    EXPECT_EQ(entries[0].m_Players, 0);
    EXPECT_EQ(entries[0].m_MaxPlayers, 4);
    EXPECT_EQ(entries[0].m_Version, "1.00");
    EXPECT_EQ(entries[0].m_Address, m_Server);
}

TEST_F(Discovery, OnlyPingsOfTheIdentityAndQueriesWithTheirTokenAreAnswered)
{
    netgInfoPacket ping;
    ping.m_Type = netgInfoPacket::PING;
    ping.m_Nonce = 1234;
    ping.m_Identity = "#Elsewhere#";
    // The foreign ping goes first and has the same nonce as the good one, so the identity is all
    // that tells the two apart.
    RawSend(ping);
    ping.m_Identity = "#Ostmarden#";
    RawSend(ping);
    ASSERT_TRUE(Pump([&] { return !m_RawReceived.empty(); }));
    ASSERT_EQ(m_RawReceived.size(), 1u) << "a ping of another identity gets no answer";
    EXPECT_EQ(m_RawReceived[0].m_Type, netgInfoPacket::PING_ANSWER);
    EXPECT_EQ(m_RawReceived[0].m_Nonce, 1234u);

    netgInfoPacket query;
    query.m_Type = netgInfoPacket::QUERY;
    query.m_Nonce = 1234;
    // Three queries follow: a wrong token with the right nonce, the right token with another
    // nonce, and at last both right. The good one comes last, so its answer shows that the server
    // had the others before it.
    query.m_Token = m_RawReceived[0].m_Token + 1;
    RawSend(query);
    query.m_Nonce = 1235;
    query.m_Token = m_RawReceived[0].m_Token;
    RawSend(query);
    query.m_Nonce = 1234;
    RawSend(query);
    ASSERT_TRUE(Pump([&] { return m_RawReceived.size() >= 2; }));
    // Only the last query carried the token of its nonce; a little more time shows no other answer comes.
    Pump([] { return false; }, 100);
    ASSERT_EQ(m_RawReceived.size(), 2u);
    EXPECT_EQ(m_RawReceived[1].m_Type, netgInfoPacket::QUERY_ANSWER);
    EXPECT_EQ(m_RawReceived[1].m_ServerName, u"Ostmarden Hall");
}

TEST_F(Discovery, BrokenDatagramsAreCountedAndNothingIsHeardOutsideTheLobby)
{
    // Has the tag and a type but only one byte of the nonce, so it reaches the discovery reader
    // and is refused there.
    std::vector<uint8_t> junk = {0xFF, 0xFF, 8, 1};
    ASSERT_TRUE(m_Raw.SendRaw(m_Server, junk.data(), junk.size()));
    // 65,507 bytes is the largest payload of a UDP datagram over IPv4.
    std::vector<uint8_t> huge(65507, 0xFF);
    ASSERT_TRUE(m_Raw.SendRaw(m_Server, huge.data(), huge.size()));
    // The short one is read and refused; the one above the endpoint's buffer is refused by the socket layer.
    ASSERT_TRUE(Pump([&] { return m_Session->GetBadInfoPackets() >= 1; }));

    // Outside the lobby even a ping with the right identity gets no answer. No answer was received
    // earlier in this test, so an empty list is enough to show it.
    m_Session->SetState(netgSessionManager::STATE_GAME_STARTING);
    netgInfoPacket ping;
    ping.m_Type = netgInfoPacket::PING;
    ping.m_Identity = "#Ostmarden#";
    RawSend(ping);
    Pump([] { return false; }, 100);
    EXPECT_TRUE(m_RawReceived.empty());
    // The server still takes players.
    m_Session->SetState(netgSessionManager::STATE_LOBBY);
    ASSERT_TRUE(m_Session->Join(m_Server, u"Ada"));
    // The session object appears on the joining side once the join has gone through, so it serves
    // as the sign of success.
    ASSERT_TRUE(Pump([&] { return m_Session->GetSessionObject() != nullptr; }));
}

// 10,000 pings in one second of the clock from one address get ten answers; the next second gets answers again;
// each cut of a ping and of a query is dropped and counted; the session goes on and a player joins.
TEST_F(Discovery, AFloodOfPingsGetsTenAnswersASecondAndCutDatagramsAreDropped)
{
    netgInfoPacket ping;
    ping.m_Type = netgInfoPacket::PING;
    ping.m_Identity = "#Ostmarden#";
    for (int i = 0; i < 10000; ++i)
    {
        ping.m_Nonce = uint64_t(i);
        RawSend(ping);
        // A round after every hundred pings lets the server empty its socket; sent in one go, much
        // of the flood could be dropped by the system before the limit was ever tried.
        if (i % 100 == 99)
            Pump([] { return false; }, 1);
    }
    // First waits for the allowed number, then gives 200 more rounds for any answer too many, and
    // only then asks for the exact count.
    ASSERT_TRUE(Pump([&] { return m_RawReceived.size() >= netgSessionManager::MAX_ANSWERS_PER_SECOND; }));
    Pump([] { return false; }, 200);
    EXPECT_EQ(m_RawReceived.size(), size_t(netgSessionManager::MAX_ANSWERS_PER_SECOND));

    // Moves the clock into the next second, which frees the limit again. The flood used nonces 0
    // to 9999, so 77777 can only belong to the new ping.
    m_Now += 1000;
    ping.m_Nonce = 77777;
    RawSend(ping);
    ASSERT_TRUE(Pump([&] { return m_RawReceived.size() == netgSessionManager::MAX_ANSWERS_PER_SECOND + 1; }));
    EXPECT_EQ(m_RawReceived.back().m_Nonce, 77777u);

    // The query has the nonce and the token just handed out and would be answered if whole, so its
    // cuts can only fail for being short.
    netgInfoPacket query;
    query.m_Type = netgInfoPacket::QUERY;
    query.m_Nonce = 77777;
    query.m_Token = m_RawReceived.back().m_Token;
    // Only the increase is checked, so datagrams counted earlier do not matter.
    const uint32_t badBefore = m_Session->GetBadInfoPackets();
    uint32_t cuts = 0;
    for (const netgInfoPacket* packet : {&ping, &query})
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(packet->Write(bytes));
        // The cuts that keep the two-byte tag reach the discovery reader; shorter ones are not discovery.
        for (size_t length = 2; length < bytes.size(); ++length, ++cuts)
            ASSERT_TRUE(m_Raw.SendRaw(m_Server, bytes.data(), length));
        Pump([] { return false; }, 20);
    }
    ASSERT_TRUE(Pump([&] { return m_Session->GetBadInfoPackets() >= badBefore + cuts; }));
    // None of the cuts was answered: the count is still that of the flood and the one ping after
    // it.
    EXPECT_EQ(m_RawReceived.size(), size_t(netgSessionManager::MAX_ANSWERS_PER_SECOND + 1));
    ASSERT_TRUE(m_Session->Join(m_Server, u"Ada"));
    ASSERT_TRUE(Pump([&] { return m_Session->GetSessionObject() != nullptr; }));
}

// The browser's broadcast goes to the address and port of the parameters: the loopback address here.
TEST(DiscoverySettings, TheBroadcastPingGoesToTheParametersAddress)
{
    qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Test", nullptr});
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("netbroadcast"));
    uint64_t now = 5000;
    BrowsingController controller;
    controller.SetClock([&now] { return now; });
    controller.SetStatsPath((folder.Path() / "NetworkStats.txt").string().c_str());
    // A port the system has just handed out, free again, becomes the session's port.
    uint16_t port = 0;
    {
        // The inner block matters: the probe lets go of the port when it ends, before the session
        // binds the same one.
        pfNetHost probe;
        pfNetAddress any;
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, any));
        ASSERT_TRUE(probe.Create(any, 1));
        port = probe.GetPort();
    }
    // BroadcastPing without an argument takes its target from these two values, so the host below
    // has to listen on this very port to hear it.
    netaNetworkParams params;
    params.m_Port = port;
    params.m_BroadcastAddress = "127.0.0.1";
    controller.Init(params);
    netaNetworkController::SetMultiplayer(true);
    netgSessionManager* session = controller.GetSessionManager();
    pfNetAddress bind;
    ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", port, bind));
    ASSERT_TRUE(session->Host(bind));
    ASSERT_TRUE(session->BroadcastPing());
    const auto& entries = session->GetBrowser().GetEntries();
    // The test for an empty list comes first because there is no entry to look at until the ping
    // is answered. The clock stands still here as well, so the rounds are what limits the wait.
    for (int round = 0; round < 3000 && (entries.empty() || entries[0].m_State != netgSessionInfo::DONE); ++round)
    {
        controller.Process(0);
        usleep(200);
    }
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].m_State, netgSessionInfo::DONE);
    // The entry carries the port the ping was sent to, which shows that the answer came from the
    // session hosted above.
    EXPECT_EQ(entries[0].m_Address.m_Port, port);
    controller.Shutdown();
    // An address that is not dotted text sends nothing.
    netgSessionManager plain;
    params.m_BroadcastAddress = "everyone";
    plain.SetParams(params);
    EXPECT_FALSE(plain.BroadcastPing());
}
