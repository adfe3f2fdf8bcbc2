// The session benchmark: four players joining a server game on the loopback address (the hello, the session's
// update and the table to each) against four bare ENet connects; and the LAN browser's update over 1,000 known
// servers against a plain scan of 1,000 records.
#include "netgGame.h"
#include "netgGameType.h"
#include "netgServerBrowser.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void BM_SessionJoinFour(benchmark::State& state)
{
    uint64_t nowMs = 1000;
    auto clock = [&nowMs] { return nowMs; };
    const char16_t* names[] = {u"Ada", u"Bob", u"Cyd", u"Dee"};
    for (auto _ : state)
    {
        netgServerGame server("1.00", 4, clock);
        pfNetAddress bind, to;
        pfNetHost::ParseAddress("127.0.0.1", 0, bind);
        server.Open(bind);
        pfNetHost::ParseAddress("127.0.0.1", server.GetHost().GetPort(), to);
        std::vector<std::unique_ptr<netgClientGame>> clients;
        for (const char16_t* name : names)
        {
            clients.push_back(std::make_unique<netgClientGame>("1.00", 4, clock));
            clients.back()->Connect(to, name);
        }
        // Every player holds the whole table with its own record.
        auto done = [&] {
            for (auto& client : clients)
            {
                netgGameType* session = client->GetGameType();
                if (session == nullptr || session->GetOwner() < 0 || session->GetClients().size() != 4)
                    return false;
            }
            return true;
        };
        while (!done())
        {
            server.Tick();
            for (auto& client : clients)
                client->Tick();
        }
    }
}
BENCHMARK(BM_SessionJoinFour)->Iterations(20)->Unit(benchmark::kMillisecond);

// The peer: a server host and four client hosts connect through ENet alone.
void BM_EnetConnectFour(benchmark::State& state)
{
    enet_initialize();
    for (auto _ : state)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        ENetHost* server = enet_host_create(&address, 4, 1, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(server->socket, &bound);
        enet_address_set_host_ip(&bound, "127.0.0.1");
        std::array<ENetHost*, 4> clients{};
        for (ENetHost*& client : clients)
        {
            client = enet_host_create(nullptr, 1, 1, 0, 0);
            enet_host_connect(client, &bound, 1, 0);
        }
        int serverUp = 0, clientsUp = 0;
        ENetEvent event;
        while (serverUp < 4 || clientsUp < 4)
        {
            while (enet_host_service(server, &event, 0) > 0)
                serverUp += event.type == ENET_EVENT_TYPE_CONNECT ? 1 : 0;
            for (ENetHost* client : clients)
                while (enet_host_service(client, &event, 0) > 0)
                    clientsUp += event.type == ENET_EVENT_TYPE_CONNECT ? 1 : 0;
        }
        for (ENetHost* client : clients)
            enet_host_destroy(client);
        enet_host_destroy(server);
    }
}
BENCHMARK(BM_EnetConnectFour)->Iterations(20)->Unit(benchmark::kMillisecond);

// The browser's update over 1,000 servers added (the list keeps 1,024 at most), the clock moving past the
// requests' time-out each time, so that pings are sent again, given up and queried.
void BM_BrowserUpdateThousand(benchmark::State& state)
{
    uint64_t sent = 0;
    uint64_t nonce = 0;
    netgServerBrowser browser([&sent](const pfNetAddress&, uint64_t) { ++sent; },
                              [&sent](const pfNetAddress&, uint64_t, uint32_t) { ++sent; },
                              [&nonce] { return ++nonce; });
    for (uint32_t i = 0; i < 1000; ++i)
        browser.AddServer(pfNetAddress{0x0A000000u + i, 28999});
    uint64_t nowMs = 0;
    for (auto _ : state)
    {
        nowMs += 200;
        browser.Update(nowMs);
        // Half the servers that were pinged answer, so that entries move on to their queries.
        if (nowMs % 1000 == 0)
            for (const netgSessionInfo& entry : browser.GetEntries())
                if (entry.m_State == netgSessionInfo::PING_SENT && (entry.m_Address.m_Ip & 1) == 0)
                    browser.OnPingAnswer(entry.m_Address, entry.m_Nonce, 1, nowMs);
    }
    state.counters["entries"] = double(browser.GetEntries().size());
    state.counters["sent"] = double(sent);
}
BENCHMARK(BM_BrowserUpdateThousand);

// The peer: a scan of 1,000 records that checks each one's time-out and counts those in flight.
void BM_PlainScanThousand(benchmark::State& state)
{
    struct Record
    {
        uint64_t m_SentAt = 0;
        int m_State = 0;
        int m_Attempts = 0;
    };
    std::vector<Record> records(1000);
    uint64_t nowMs = 0;
    for (auto _ : state)
    {
        nowMs += 200;
        int inFlight = 0;
        for (Record& record : records)
        {
            if (record.m_State == 1 && nowMs - record.m_SentAt > 1500)
            {
                record.m_State = ++record.m_Attempts >= 3 ? 2 : 0;
            }
            if (record.m_State == 0 && inFlight < 15)
            {
                record.m_State = 1;
                record.m_SentAt = nowMs;
            }
            inFlight += record.m_State == 1 ? 1 : 0;
        }
        benchmark::DoNotOptimize(inFlight);
    }
}
BENCHMARK(BM_PlainScanThousand);

} // namespace

BENCHMARK_MAIN();
