// netgSessionManager: this machine's network endpoints, the session's state from the lobby to the running
// simulation, the local address text and the delayed end of a simulation.
#pragma once

#include "netaNetworkParams.h"
#include "netbConnection.h"
#include "netgServerBrowser.h"
#include "qkUniString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class netgClientGame;
class netgGame;
class netgServerGame;
class netgGameType;
struct netgClientRecord;

// One instance, made by the network controller's Init and updated by its Process while the multiplayer flag is
// set. Time comes from the clock given (milliseconds), so that its waits do not depend on the machine.
class netgSessionManager
{
public:
    using Clock = netbConnectionHost::Clock;

    enum State : int
    {
        STATE_LOBBY = 0,
        STATE_GAME_STARTING = 1,
        STATE_SIM_RUNNING = 2,
    };

    // The delay of a received end of simulation, in seconds.
    static constexpr float END_SIM_DELAY = 7.0f;

    explicit netgSessionManager(Clock clock = nullptr);
    ~netgSessionManager();
    netgSessionManager(const netgSessionManager&) = delete;
    netgSessionManager& operator=(const netgSessionManager&) = delete;

    static netgSessionManager* Get();

    // Keeps the parameters, makes the client game and the local address text.
    void SetParams(const netaNetworkParams& params);
    void CreateGameClient();
    // The first two IPv4 addresses of this machine's interfaces, joined by "/"; empty when they cannot be listed.
    void SetLocalIP();
    const qkUniString& GetLocalIP() const { return m_LocalIP; }
    void DestroyEndpoints();

    // A front end hosts a session: the server game on the address (the parameters' port, or 0 for the
    // system's choice in tests).
    bool Host(const pfNetAddress& bind);
    // A front end joins a server as the player.
    bool Join(const pfNetAddress& server, const char16_t* playerName);
    // The client leaves its server by itself: no error, and the session is back in the lobby.
    void Leave();
    // On the hosting machine, the next update starts the game.
    void RequestStart() { m_StartRequested = true; }
    // The next update rebuilds the client game (a connection error asks for it).
    void RequestReset() { m_ResetRequested = true; }
    bool IsResetRequested() const { return m_ResetRequested; }
    void SetSkipEnd(bool skip) { m_SkipEnd = skip; }

    // The LAN browser: a front end adds known servers, or pings an address (the network's broadcast address) with
    // a fresh broadcast nonce; answers become entries.
    netgServerBrowser& GetBrowser() { return m_Browser; }
    void BroadcastPing(const pfNetAddress& to);
    // The same to the parameters' broadcast address and port; false when the address is not dotted text.
    bool BroadcastPing();
    // A hosting machine answers at most this many discovery datagrams a second per sending address.
    static constexpr uint32_t MAX_ANSWERS_PER_SECOND = 10;
    // The most sending addresses counted within a second; a further address gets no answer that second.
    static constexpr size_t MAX_COUNTED_ADDRESSES = 4096;
    // A discovery datagram that reached one of the endpoints; only heard in the lobby.
    void HandleInfoPacket(netgGame& endpoint, const pfNetAddress& from, const uint8_t* data, size_t size);
    uint32_t GetBadInfoPackets() const { return m_BadInfoPackets; }

    netgClientGame* GetClientGame() { return m_ClientGame.get(); }
    netgServerGame* GetServerGame() { return m_ServerGame.get(); }
    // The session object of the client game, or null.
    netgGameType* GetSessionObject();
    const std::vector<netgClientRecord>* GetSessionClients();
    bool IsHosting() const { return m_ServerGame != nullptr; }

    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    const netaNetworkParams* GetParams() const { return m_Params.get(); }
    uint64_t Now() const { return m_Clock(); }

    // Clears the skip-end flag and tells the server whether this client is ready to start the game.
    void SetReadyToStartGame(bool ready);
    // A received end of simulation, carried out after the delay; a second one within the delay is ignored.
    void OnEndSimulation(bool success, float delaySeconds);
    bool IsEndPending() const { return m_EndPending; }
    void ClearPendingEnd() { m_EndPending = false; }

    // Every frame while the multiplayer flag is set.
    void Update();

private:
    void BindClient();
    void EndSimulation();
    void SetServerTimeouts(uint32_t periodMs, uint32_t retries);
    void SendPing(const pfNetAddress& to, uint64_t nonce);
    void SendQuery(const pfNetAddress& to, uint64_t nonce, uint32_t token);
    // Counts an answer to the address; false when it had its answers this second.
    bool MayAnswer(uint32_t ip);

    Clock m_Clock;
    std::unique_ptr<netaNetworkParams> m_Params;
    std::unique_ptr<netgClientGame> m_ClientGame;
    std::unique_ptr<netgServerGame> m_ServerGame;
    netgServerBrowser m_Browser;
    uint32_t m_BadInfoPackets = 0;
    uint64_t m_AnswerSecond = 0;
    std::unordered_map<uint32_t, uint32_t> m_AnswersThisSecond;
    qkUniString m_LocalIP;
    bool m_LocalIPLookedUp = false;
    int m_State = STATE_LOBBY;
    bool m_StartRequested = false;
    bool m_StartSimSent = false;
    bool m_ResetRequested = false;
    bool m_SkipEnd = false;
    bool m_EndPending = false;
    bool m_EndSuccess = false;
    float m_EndDelay = 0.0f;
    uint64_t m_EndTime = 0;
    uint64_t m_LastWaitingNotice = 0;
};
