// netgServerBrowser: the LAN server browser: servers found by pings, asked for their name, players and version
// by queries, each kept as a session entry.
#pragma once

#include "pfNetHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the browser knows of one server.
struct netgSessionInfo
{
    enum State : int32_t
    {
        PING_DUE = 0,
        PING_SENT = 1,
        QUERY_DUE = 2,
        QUERY_SENT = 3,
        DONE = 4,
    };
    // "LAN Server" when found, then the name of its query answer, or "PingTimedOut" / "QueryTimedOut".
    std::u16string m_Name;
    std::string m_ServerText;
    // -1 until known, 0 after a time-out.
    int32_t m_Players = -1;
    int32_t m_MaxPlayers = -1;
    // Milliseconds; 999 after a ping time-out.
    int32_t m_Ping = 0;
    int32_t m_State = PING_DUE;
    uint32_t m_Token = 0;
    uint64_t m_RequestTime = 0;
    // Pings and queries sent, one count for both.
    int32_t m_Attempts = 0;
    uint64_t m_Nonce = 0;
    pfNetAddress m_Address;
    std::string m_Version;
};

// Owned by the session manager, updated by it while no simulation runs. Requests time out after 1500 ms and
// are sent again; an entry is given up after three.
class netgServerBrowser
{
public:
    static constexpr uint64_t REQUEST_TIMEOUT_MS = 1500;
    static constexpr int32_t MAX_PINGS_IN_FLIGHT = 15;
    static constexpr int32_t MAX_QUERIES_IN_FLIGHT = 10;
    static constexpr int32_t MAX_ATTEMPTS = 3;
    // At most this many servers are listed, so that a flood of answers cannot grow the list without end.
    static constexpr size_t MAX_ENTRIES = 1024;

    using SendPing = std::function<void(const pfNetAddress&, uint64_t nonce)>;
    using SendQuery = std::function<void(const pfNetAddress&, uint64_t nonce, uint32_t token)>;
    using Random = std::function<uint64_t()>;

    netgServerBrowser(SendPing ping, SendQuery query, Random random);

    // A known server, to be pinged.
    void AddServer(const pfNetAddress& address);
    // A front end's broadcast ping: its nonce and time mark the answers that come back.
    void SetBroadcast(uint64_t nonce, uint64_t nowMs);
    void Update(uint64_t nowMs);
    void OnPingAnswer(const pfNetAddress& from, uint64_t nonce, uint32_t token, uint64_t nowMs);
    void OnQueryAnswer(const pfNetAddress& from, uint64_t nonce, const std::u16string& name, const std::string& text,
                       uint32_t players, uint32_t maxPlayers, const std::string& version);

    const std::vector<netgSessionInfo>& GetEntries() const { return m_Entries; }
    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }
    int32_t GetPingsInFlight() const { return m_PingsInFlight; }
    int32_t GetQueriesInFlight() const { return m_QueriesInFlight; }

private:
    SendPing m_SendPing;
    SendQuery m_SendQuery;
    Random m_Random;
    std::vector<netgSessionInfo> m_Entries;
    bool m_Changed = false;
    int32_t m_PingsInFlight = 0;
    int32_t m_QueriesInFlight = 0;
    uint64_t m_BroadcastTime = 0;
    uint64_t m_BroadcastNonce = 0;
    bool m_Broadcasting = false;
};
