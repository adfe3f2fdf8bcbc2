// Tests of the network host on the loopback address: connections, messages, reasons, limits and raw datagrams.
#include "pfNetHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Services both hosts until the condition holds; gives up after a fixed number of short waits, so that a test
// that fails ends by itself without asserting on elapsed time.
bool Pump(pfNetHost& a, pfNetHost& b, const std::function<bool()>& done,
          const std::function<void(pfNetEvent&, bool)>& on)
{
    for (int round = 0; round < 4000 && !done(); ++round)
    {
        pfNetEvent event;
        while (a.Service(event, 0))
            on(event, true);
        while (b.Service(event, 1))
            on(event, false);
    }
    return done();
}

struct NetPair : ::testing::Test
{
    pfNetHost m_Server;
    pfNetHost m_Client;
    pfNetPeer* m_ServerSide = nullptr;
    pfNetPeer* m_ClientSide = nullptr;
    pfNetAddress m_ServerAddress;

    void SetUp() override
    {
        pfNetAddress bind;
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 0, bind));
        ASSERT_TRUE(m_Server.Create(bind, 4));
        ASSERT_NE(m_Server.GetPort(), 0);
        ASSERT_TRUE(m_Client.CreateClient());
        ASSERT_TRUE(pfNetHost::ParseAddress("127.0.0.1", m_Server.GetPort(), m_ServerAddress));
    }

    void ConnectBoth(uint32_t data)
    {
        m_ClientSide = m_Client.Connect(m_ServerAddress, data);
        ASSERT_NE(m_ClientSide, nullptr);
        bool clientUp = false;
        uint32_t seen = 0;
        ASSERT_TRUE(Pump(
            m_Server, m_Client, [&] { return clientUp && m_ServerSide != nullptr; },
            [&](pfNetEvent& e, bool server) {
                if (e.m_Type != pfNetEventType::Connect)
                    return;
                if (server)
                {
                    m_ServerSide = e.m_Peer;
                    seen = e.m_Data;
                }
                else
                    clientUp = true;
            }));
        EXPECT_EQ(seen, data);
    }
};
} // namespace

TEST(pfNetHostAddressTest, ParsesDottedTextOnly)
{
    pfNetAddress a;
    EXPECT_TRUE(pfNetHost::ParseAddress("127.0.0.1", 28999, a));
    EXPECT_EQ(a.m_Ip, 0x7F000001u);
    EXPECT_EQ(a.m_Port, 28999);
    EXPECT_FALSE(pfNetHost::ParseAddress("localhost", 1, a));
    EXPECT_FALSE(pfNetHost::ParseAddress("1.2.3", 1, a));
    EXPECT_FALSE(pfNetHost::ParseAddress(nullptr, 1, a));
}

TEST_F(NetPair, ReliableMessagesArriveInOrderBothWays)
{
    ConnectBoth(7);
    EXPECT_EQ(pfNetHost::GetAddress(m_ServerSide).m_Ip, 0x7F000001u);
    for (uint8_t i = 0; i < 50; ++i)
    {
        uint8_t bytes[3] = {i, static_cast<uint8_t>(i + 1), 0xFF};
        ASSERT_TRUE(m_Client.Send(m_ClientSide, bytes, sizeof(bytes)));
        ASSERT_TRUE(m_Server.Send(m_ServerSide, bytes, 1));
    }
    std::vector<uint8_t> atServer, atClient;
    ASSERT_TRUE(Pump(
        m_Server, m_Client, [&] { return atServer.size() == 150 && atClient.size() == 50; },
        [&](pfNetEvent& e, bool server) {
            if (e.m_Type == pfNetEventType::Receive)
                (server ? atServer : atClient)
                    .insert((server ? atServer : atClient).end(), e.m_Bytes.begin(), e.m_Bytes.end());
        }));
    for (uint8_t i = 0; i < 50; ++i)
    {
        EXPECT_EQ(atServer[i * 3], i);
        EXPECT_EQ(atClient[i], i);
    }
    EXPECT_GT(pfNetHost::GetRoundTripTime(m_ClientSide), 0u);
}

TEST_F(NetPair, AMessageOfTheLimitTravelsAndOneAboveIsRefused)
{
    ConnectBoth(1);
    std::vector<uint8_t> big(pfNetHost::MAX_PACKET, 0x5A);
    EXPECT_FALSE(m_Client.Send(m_ClientSide, big.data(), big.size() + 1));
    ASSERT_TRUE(m_Client.Send(m_ClientSide, big.data(), big.size()));
    size_t got = 0;
    ASSERT_TRUE(Pump(
        m_Server, m_Client, [&] { return got != 0; },
        [&](pfNetEvent& e, bool server) {
            if (server && e.m_Type == pfNetEventType::Receive)
                got = e.m_Bytes.size();
        }));
    EXPECT_EQ(got, pfNetHost::MAX_PACKET);
}

TEST_F(NetPair, TheServersReasonReachesTheClient)
{
    ConnectBoth(1);
    m_Server.Disconnect(m_ServerSide, 3);
    uint32_t reason = 0;
    bool serverDone = false;
    ASSERT_TRUE(Pump(
        m_Server, m_Client, [&] { return reason != 0 && serverDone; },
        [&](pfNetEvent& e, bool server) {
            if (!server && e.m_Type == pfNetEventType::Disconnect)
                reason = e.m_Data;
            if (server && e.m_Type == pfNetEventType::Timeout)
                serverDone = true;
        }));
    EXPECT_EQ(reason, 3u);
}

TEST_F(NetPair, ARefusedConnectEndsWithTheReason)
{
    m_ClientSide = m_Client.Connect(m_ServerAddress, 1);
    uint32_t reason = 0;
    ASSERT_TRUE(Pump(
        m_Server, m_Client, [&] { return reason != 0; },
        [&](pfNetEvent& e, bool server) {
            if (server && e.m_Type == pfNetEventType::Connect)
                m_Server.Disconnect(e.m_Peer, 9);
            if (!server && e.m_Type == pfNetEventType::Disconnect)
                reason = e.m_Data;
        }));
    EXPECT_EQ(reason, 9u);
}

TEST_F(NetPair, RawDatagramsOfZeroAndTheLargestSizeLeaveTheServerServing)
{
    pfNetHost raw;
    ASSERT_TRUE(raw.CreateClient());
    std::vector<uint8_t> junk(65507, 0xA5);
    EXPECT_TRUE(raw.SendRaw(m_ServerAddress, junk.data(), 0));
    EXPECT_TRUE(raw.SendRaw(m_ServerAddress, junk.data(), junk.size()));
    ConnectBoth(2);
    uint8_t one = 1;
    ASSERT_TRUE(m_Client.Send(m_ClientSide, &one, 1));
    bool got = false;
    ASSERT_TRUE(Pump(
        m_Server, m_Client, [&] { return got; },
        [&](pfNetEvent& e, bool server) { got = got || (server && e.m_Type == pfNetEventType::Receive); }));
}
