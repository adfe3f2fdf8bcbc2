// netgServerBrowser: the LAN server browser: servers found by pings, asked for their name, players and version
// by queries, each kept as a session entry.
#include "netgServerBrowser.h"

#include <algorithm>

netgServerBrowser::netgServerBrowser(SendPing ping, SendQuery query, Random random)
    : m_SendPing(std::move(ping)), m_SendQuery(std::move(query)), m_Random(std::move(random))
{
}

void netgServerBrowser::AddServer(const pfNetAddress& address)
{
    // A full list drops the server silently. Otherwise the entry starts in PING_DUE, its default
    // state, and the next Update with a free slot pings it.
    if (m_Entries.size() >= MAX_ENTRIES)
        return;
    netgSessionInfo entry;
    entry.m_Address = address;
    m_Entries.push_back(entry);
}

void netgServerBrowser::SetBroadcast(uint64_t nonce, uint64_t nowMs)
{
    m_BroadcastNonce = nonce;
    m_BroadcastTime = nowMs;
    m_Broadcasting = true;
}

// Time-outs are handled first so that the slots they free can be used in the same call. The two
// counters must equal the number of entries in PING_SENT and QUERY_SENT, so each change into or
// out of those states adjusts its counter.
void netgServerBrowser::Update(uint64_t nowMs)
{
    for (auto& entry : m_Entries)
    {
        // The comparison is strict: a ping sent at 1000 is still waiting at 2500 and times out
        // from 2501. The times are unsigned, so nowMs must not lie before the request.
        if (entry.m_State == netgSessionInfo::PING_SENT && nowMs - entry.m_RequestTime > REQUEST_TIMEOUT_MS)
        {
            entry.m_State = netgSessionInfo::PING_DUE;
            --m_PingsInFlight;
        }
        else if (entry.m_State == netgSessionInfo::QUERY_SENT && nowMs - entry.m_RequestTime > REQUEST_TIMEOUT_MS)
        {
            entry.m_State = netgSessionInfo::QUERY_DUE;
            --m_QueriesInFlight;
        }
    }
    if (m_PingsInFlight < MAX_PINGS_IN_FLIGHT)
        for (auto& entry : m_Entries)
        {
            if (m_PingsInFlight >= MAX_PINGS_IN_FLIGHT)
                break;
            if (entry.m_State != netgSessionInfo::PING_DUE)
                continue;
            // Counted before sending: attempts 1, 2 and 3 send a ping, and the fourth visit gives
            // the entry up. It holds no slot at that point, so the counter stays as it is.
            if (++entry.m_Attempts > MAX_ATTEMPTS)
            {
                entry.m_Name = u"PingTimedOut";
                entry.m_Ping = 999;
                entry.m_Players = entry.m_MaxPlayers = 0;
                entry.m_State = netgSessionInfo::DONE;
                m_Changed = true;
                continue;
            }
            entry.m_State = netgSessionInfo::PING_SENT;
            entry.m_RequestTime = nowMs;
            // Each ping gets a new nonce, so a late answer to a ping that timed out no longer
            // matches the entry.
            entry.m_Nonce = m_Random();
            m_SendPing(entry.m_Address, entry.m_Nonce);
            ++m_PingsInFlight;
        }
    // Queries wait until no ping is out. A ping sent by the loop above already holds them back in
    // this call.
    if (m_PingsInFlight == 0 && m_QueriesInFlight < MAX_QUERIES_IN_FLIGHT)
        for (auto& entry : m_Entries)
        {
            if (m_QueriesInFlight >= MAX_QUERIES_IN_FLIGHT)
                break;
            if (entry.m_State != netgSessionInfo::QUERY_DUE)
                continue;
            // The count goes on from the pings. An added server that answered its first ping has
            // two queries left, while one found by broadcast starts at zero and has three.
            if (++entry.m_Attempts > MAX_ATTEMPTS)
            {
                entry.m_Name = u"QueryTimedOut";
                entry.m_Players = entry.m_MaxPlayers = 0;
                entry.m_State = netgSessionInfo::DONE;
                m_Changed = true;
                continue;
            }
            entry.m_State = netgSessionInfo::QUERY_SENT;
            entry.m_RequestTime = nowMs;
            // A repeated query carries the nonce and token of the answered ping; the server checks
            // the token against that nonce, so neither may change between attempts.
            m_SendQuery(entry.m_Address, entry.m_Nonce, entry.m_Token);
            ++m_QueriesInFlight;
        }
}

void netgServerBrowser::OnPingAnswer(const pfNetAddress& from, uint64_t nonce, uint32_t token, uint64_t nowMs)
{
    if (m_Broadcasting && nonce == m_BroadcastNonce)
    {
        // Every server answering the broadcast returns the same nonce, so the address tells them
        // apart and a repeated answer adds no second entry.
        bool known = std::any_of(m_Entries.begin(), m_Entries.end(),
                                 [&](const netgSessionInfo& e) { return e.m_Nonce == nonce && e.m_Address == from; });
        if (known || m_Entries.size() >= MAX_ENTRIES)
            return;
        netgSessionInfo entry;
        entry.m_Name = u"LAN Server";
        // There is no request time per server here, so the delay is measured from the broadcast
        // and capped to fit the signed field.
        entry.m_Ping = int32_t(std::min<uint64_t>(nowMs - m_BroadcastTime, INT32_MAX));
        entry.m_Token = token;
        entry.m_Nonce = nonce;
        entry.m_Address = from;
        entry.m_State = netgSessionInfo::QUERY_DUE;
        m_Entries.push_back(entry);
        return;
    }
    // Requiring PING_SENT makes a repeated answer harmless to the counter: the first one moves the
    // entry on, and the second finds no match.
    for (auto& entry : m_Entries)
        if (entry.m_Nonce == nonce && entry.m_Address == from && entry.m_State == netgSessionInfo::PING_SENT)
        {
            entry.m_Ping = int32_t(std::min<uint64_t>(nowMs - entry.m_RequestTime, INT32_MAX));
            entry.m_State = netgSessionInfo::QUERY_DUE;
            entry.m_Token = token;
            --m_PingsInFlight;
            break;
        }
    m_Changed = true;
}

void netgServerBrowser::OnQueryAnswer(const pfNetAddress& from, uint64_t nonce, const std::u16string& name,
                                      const std::string& text, uint32_t players, uint32_t maxPlayers,
                                      const std::string& version)
{
    // The nonce is still the one from the ping stage. Only an entry waiting for its query answer
    // is filled in, so its slot is released once.
    for (auto& entry : m_Entries)
        if (entry.m_Nonce == nonce && entry.m_Address == from && entry.m_State == netgSessionInfo::QUERY_SENT)
        {
            // Capped before the conversion: 4294967295 becomes 2147483647 instead of -1, which
            // stands for a count not yet known.
            entry.m_Players = int32_t(std::min<uint32_t>(players, INT32_MAX));
            entry.m_MaxPlayers = int32_t(std::min<uint32_t>(maxPlayers, INT32_MAX));
            entry.m_Name = name;
            entry.m_ServerText = text;
            entry.m_Version = version;
            entry.m_State = netgSessionInfo::DONE;
            --m_QueriesInFlight;
        }
    m_Changed = true;
}
