// The network benchmark: a round trip through the message registry and the connections on the loopback address
// (p50 and p99 of 10,000), against a plain ENet echo of the same size; and messages written and read a second.
#include "netbConnection.h"
#include "netbMessage.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {
// Times one request and its answer over loopback, first through two connection hosts and then
// through bare ENet, and separately times the encoding and decoding of one message. Both network
// runs drive client and server from a single thread, so each waiting loop must service the two
// ends in turn or the answer never comes. Each trip's nanoseconds go into a vector that is sorted
// for the percentiles once the benchmark loop ends.
constexpr int ROUND_TRIPS = 10000;

// The steady clock never runs backwards, so the difference of two readings cannot wrap below zero
// as an unsigned number.
uint64_t NowNs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

void Percentiles(benchmark::State& state, std::vector<uint64_t>& times)
{
    // Sorts the caller's vector in place and needs at least one entry. With 10,000 times the
    // indexes read are 5,000 and 9,900; dividing by 1000.0 turns nanoseconds into microseconds.
    std::sort(times.begin(), times.end());
    state.counters["p50_us"] = times[times.size() / 2] / 1000.0;
    state.counters["p99_us"] = times[times.size() * 99 / 100] / 1000.0;
}

void BM_RegistryRoundTrip(benchmark::State& state)
{
    // Both hosts read this variable through the clock's reference, so it is declared before them
    // and outlives them.
    uint64_t fixedMs = 0;
    auto clock = [&fixedMs] { return fixedMs; };
    netbConnectionHost server("1.00", 4, clock);
    netbConnectionHost client("1.00", 4, clock);
    pfNetAddress bind, to;
    // Port 0 lets the system choose a free port, which is read back from the server before the
    // client joins.
    pfNetHost::ParseAddress("127.0.0.1", 0, bind);
    server.Host(bind);
    pfNetHost::ParseAddress("127.0.0.1", server.GetPort(), to);
    bool up = false;
    int frames = 0;
    // The callbacks are in place before Join, so the first events already find them. The server
    // answers each ready message with a new frame, and that frame closes the round trip.
    client.Callbacks().m_Established = [&](netbConnection&) { up = true; };
    client.Callbacks().m_StartNewFrame = [&](netbConnection&) { ++frames; };
    server.Callbacks().m_ReadyToStartGame = [&](netbConnection& c, bool) { server.rpcStartNewFrame(c); };
    client.Join(to, u"Bench");
    while (!up)
        server.Process(), client.Process();
    std::vector<uint64_t> times;
    for (auto _ : state)
    {
        times.clear();
        for (int i = 0; i < ROUND_TRIPS; ++i)
        {
            // The rate limit counts messages per second of the clock: the fixed clock steps a second each time.
            fixedMs += 1000;
            // The count is taken before sending, so the wait ends on the answer to this request
            // and not on an earlier frame.
            int before = frames;
            uint64_t start = NowNs();
            client.rpcReadyToStartGame(*client.GetServerConnection(), true);
            client.GetNetHost().Flush();
            while (frames == before)
            {
                server.Process();
                server.GetNetHost().Flush();
                client.Process();
            }
            times.push_back(NowNs() - start);
        }
    }
    Percentiles(state, times);
}
// One iteration is enough, as it already holds the 10,000 trips.
BENCHMARK(BM_RegistryRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peer: a plain ENet echo of three bytes each way.
void BM_EnetEchoRoundTrip(benchmark::State& state)
{
    enet_initialize();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 1, 0, 0);
    ENetAddress bound{};
    // The socket was bound to port 0, so the port to connect to has to be asked of the socket.
    enet_socket_get_address(server->socket, &bound);
    ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
    enet_address_set_host_ip(&bound, "127.0.0.1");
    ENetPeer* peer = enet_host_connect(client, &bound, 1, 0);
    ENetEvent event;
    bool up = false, serverUp = false;
    // Each side reports its own connect event, and the handshake needs packets both ways, so both
    // are polled without blocking until both are up.
    while (!up || !serverUp)
    {
        while (enet_host_service(server, &event, 0) > 0)
            serverUp = serverUp || event.type == ENET_EVENT_TYPE_CONNECT;
        while (enet_host_service(client, &event, 0) > 0)
            up = up || event.type == ENET_EVENT_TYPE_CONNECT;
    }
    const uint8_t bytes[3] = {1, 0, 1};
    std::vector<uint64_t> times;
    for (auto _ : state)
    {
        times.clear();
        for (int i = 0; i < ROUND_TRIPS; ++i)
        {
            uint64_t start = NowNs();
            // ENet copies the bytes into the packet, and a successful send hands the packet over
            // to ENet.
            enet_peer_send(peer, 0, enet_packet_create(bytes, 3, ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(client);
            bool back = false;
            while (!back)
            {
                while (enet_host_service(server, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        enet_peer_send(event.peer, 0, enet_packet_create(bytes, 2, ENET_PACKET_FLAG_RELIABLE));
                        // A received packet belongs to the receiver, who must destroy it.
                        enet_packet_destroy(event.packet);
                        enet_host_flush(server);
                    }
                while (enet_host_service(client, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        back = true;
                        enet_packet_destroy(event.packet);
                    }
            }
            times.push_back(NowNs() - start);
        }
    }
    Percentiles(state, times);
    enet_host_destroy(client);
    enet_host_destroy(server);
}
BENCHMARK(BM_EnetEchoRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

// A command sent by a client (a 64-byte buffer, a frame and a name) written and read back.
void BM_MessageWriteRead(benchmark::State& state)
{
    netbRpcMessage message;
    message.m_Id = netbRpcRegistry::C2S_SEND_COMMAND;
    message.m_Args.resize(3);
    message.m_Args[0].m_Bytes.assign(64, 0x11);
    message.m_Args[1].m_Word = 42;
    message.m_Args[2].m_Bytes = netbMessage::NameBuffer(u"Player");
    std::vector<uint8_t> bytes;
    netbRpcMessage back;
    for (auto _ : state)
    {
        netbMessage::Write(message, bytes);
        benchmark::DoNotOptimize(netbMessage::Read(bytes.data(), bytes.size(), false, back));
    }
    // One item is a write and a read together.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageWriteRead);
} // namespace

BENCHMARK_MAIN();
