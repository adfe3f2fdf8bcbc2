// The lock-step benchmark on the loopback address: a command's way from a client to every machine (sent, queued
// by the server, dispatched with the frame, received by the four clients), a whole lock-step frame of four
// clients (each one's keep-alive and check block, the dispatch to all), and the peer: a plain ENet echo of the
// same bytes from one client to the server and back to four.
#include "netgGame.h"
#include "netgGameType.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A server game and four joined clients on 127.0.0.1.
struct Session
{
    std::unique_ptr<netgServerGame> m_Server;
    std::vector<std::unique_ptr<netgClientGame>> m_Clients;

    Session()
    {
        // The sessions' clock is the real one: the connections' time-outs run on it.
        auto clock = [] {
            return uint64_t(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
        };
        m_Server = std::make_unique<netgServerGame>("1.00", 4, clock);
        pfNetAddress bind, to;
        pfNetHost::ParseAddress("127.0.0.1", 0, bind);
        m_Server->Open(bind);
        pfNetHost::ParseAddress("127.0.0.1", m_Server->GetHost().GetPort(), to);
        for (const char16_t* name : {u"Ada", u"Bob", u"Cyd", u"Dee"})
        {
            m_Clients.push_back(std::make_unique<netgClientGame>("1.00", 4, clock));
            m_Clients.back()->Connect(to, name);
        }
        while (!Joined())
            Tick();
    }
    bool Joined() const
    {
        for (const auto& client : m_Clients)
        {
            netgGameType* session = client->GetGameType();
            if (session == nullptr || session->GetOwner() < 0 || session->GetClients().size() != 4)
                return false;
        }
        return m_Server->GetGameType() != nullptr && m_Server->GetGameType()->GetClients().size() == 4;
    }
    void Tick()
    {
        m_Server->Tick();
        for (auto& client : m_Clients)
            client->Tick();
    }
    netgGameType& Master() { return *m_Server->GetGameType(); }
    // Every client holds a dispatch of the frame.
    bool AllHave(int32_t frame)
    {
        for (auto& client : m_Clients)
        {
            auto& received = client->GetGameType()->GetReceivedDispatches();
            if (std::none_of(received.begin(), received.end(), [&](const auto& d) { return d.m_Frame == frame; }))
                return false;
        }
        return true;
    }
    void ClearDispatches()
    {
        for (auto& client : m_Clients)
            client->GetGameType()->GetReceivedDispatches().clear();
    }
};

// The server drops a client that sends more than 200 messages a second: the frames are paced below that (the
// pause is not in the times measured).
void Pace()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

const std::vector<uint8_t> kSpeed = {1, 0, 0, 0, 2, 0, 0, 0};

// One command from Bob: sent, queued, dispatched with its frame and received by all four clients. The time a
// command takes from issue to run adds the steps it waits for (it runs before step F + 3, 400 to 600 ms of
// 200 ms steps) to this; the counters give the way's p50 and p99 in microseconds.
void BM_LockstepCommandToEveryMachine(benchmark::State& state)
{
    Session session;
    int32_t frame = 1;
    std::vector<double> times;
    for (auto _ : state)
    {
        netgClientGame& bob = *session.m_Clients[1];
        const auto start = Clock::now();
        bob.GetGameType()->c2sSendCommand(kSpeed, frame, bob.GetConnection()->m_NameBuffer);
        // Every player says its frame, as their keep-alives do, so that the dispatch does not wait.
        for (auto& client : session.m_Clients)
            client->GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), frame,
                                                  client->GetConnection()->m_NameBuffer);
        while (session.Master().GetPendingCommands().empty())
            session.Tick();
        session.Master().Dispatch(frame);
        while (!session.AllHave(frame))
            session.Tick();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        session.ClearDispatches();
        ++frame;
        Pace();
    }
    state.counters["p50_us"] = Percentile(times, 0.5);
    state.counters["p99_us"] = Percentile(times, 0.99);
}
BENCHMARK(BM_LockstepCommandToEveryMachine)->Iterations(200)->Unit(benchmark::kMicrosecond);

// One lock-step frame of four clients: each sends its keep-alive and its check block (eight records, 200
// bytes), the server compares the blocks and dispatches the frame to all; the share of a 200 ms step.
void BM_LockstepFrameFourClients(benchmark::State& state)
{
    Session session;
    int32_t frame = 1;
    std::vector<uint8_t> block(200, 7);
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (auto& client : session.m_Clients)
        {
            client->GetGameType()->c2sSendCommand(std::vector<uint8_t>(4, 0), frame,
                                                  client->GetConnection()->m_NameBuffer);
            client->GetGameType()->c2sSendSimuInfos(block, frame);
        }
        while (session.Master().GetClients()[3].m_LastFrame < frame ||
               session.Master().GetClients()[0].m_LastFrame < frame)
            session.Tick();
        session.Master().Dispatch(frame);
        while (!session.AllHave(frame))
            session.Tick();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        session.ClearDispatches();
        ++frame;
        Pace();
    }
    state.counters["share_of_200ms_step_p50"] = Percentile(times, 0.5) / 200000.0;
    state.counters["p99_us"] = Percentile(times, 0.99);
}
BENCHMARK(BM_LockstepFrameFourClients)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The peer: one client's 8 bytes to an ENet server, which sends them back to four clients, reliably.
void BM_EnetEchoToFour(benchmark::State& state)
{
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 1, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    enet_address_set_host_ip(&bound, "127.0.0.1");
    std::array<ENetHost*, 4> clients{};
    std::array<ENetPeer*, 4> toServer{};
    std::vector<ENetPeer*> peers;
    for (size_t i = 0; i < clients.size(); ++i)
    {
        clients[i] = enet_host_create(nullptr, 1, 1, 0, 0);
        toServer[i] = enet_host_connect(clients[i], &bound, 1, 0);
    }
    ENetEvent event;
    int up = 0;
    while (up < 8)
    {
        while (enet_host_service(server, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_CONNECT)
            {
                peers.push_back(event.peer);
                ++up;
            }
        for (ENetHost* client : clients)
            while (enet_host_service(client, &event, 0) > 0)
                up += event.type == ENET_EVENT_TYPE_CONNECT ? 1 : 0;
    }
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        enet_peer_send(toServer[1], 0, enet_packet_create(kSpeed.data(), kSpeed.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(clients[1]);
        int received = 0;
        while (received < 4)
        {
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    for (ENetPeer* peer : peers)
                        enet_peer_send(peer, 0,
                                       enet_packet_create(event.packet->data, event.packet->dataLength,
                                                          ENET_PACKET_FLAG_RELIABLE));
                    enet_packet_destroy(event.packet);
                    enet_host_flush(server);
                }
            for (ENetHost* client : clients)
                while (enet_host_service(client, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        ++received;
                        enet_packet_destroy(event.packet);
                    }
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        Pace();
    }
    state.counters["p50_us"] = Percentile(times, 0.5);
    state.counters["p99_us"] = Percentile(times, 0.99);
    for (ENetHost* client : clients)
        enet_host_destroy(client);
    enet_host_destroy(server);
}
BENCHMARK(BM_EnetEchoToFour)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
