// netbConnection: one connection between a client and the server, its handshake, limits and six calls.
#pragma once

#include "netbMessage.h"
#include "pfNetHost.h"
#include "qkUniString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Why a connection ended, as the disconnect reason the peer receives (never 0).
enum netbReason : uint32_t
{
    netbREASON_CLOSED = 1,
    netbREASON_WRONG_VERSION,
    netbREASON_SERVER_FULL,
    netbREASON_NAME_ALREADY_USED,
    // Bad messages, a flood, a late or broken hello, too many pending handshakes of one address.
    netbREASON_DROPPED,
    netbREASON_COUNT
};

// The refusal key of a reason ("&WrongVersion", "&ServerFull", "&NameAlreadyUsed"), else "".
const char* netbRefusalKey(uint32_t reason);

// The connection errors the client shows: 0 server lost, 1 name used, 2 timed out, 3 wrong version, 4 full.
enum netbConnectionError : int
{
    netbERROR_NONE = -1,
    netbERROR_SERVER_LOST = 0,
    netbERROR_NAME_ALREADY_USED = 1,
    netbERROR_TIMED_OUT = 2,
    netbERROR_WRONG_VERSION = 3,
    netbERROR_SERVER_FULL = 4,
};

class netbConnection
{
public:
    enum class State
    {
        Connecting,
        // The server waits for the client's hello.
        Pending,
        Established,
        Closed,
    };

    pfNetPeer* m_Peer = nullptr;
    State m_State = State::Connecting;
    // The player's name and its buffer (UTF-16, zero unit last) as the hello carried it.
    qkUniString m_PlayerName;
    std::vector<uint8_t> m_NameBuffer;
    uint32_t m_Address = 0;
    uint64_t m_HelloDeadline = 0;
    // Server: a hello read whole and held until the first player is established (empty: none held).
    std::vector<uint8_t> m_HeldHello;
    uint32_t m_BadMessages = 0;
    uint64_t m_RateWindowStart = 0;
    uint32_t m_RateCount = 0;
    netbReadCounts m_Counts;
};

// What the game does with the calls and the events of the connections; any entry may be empty.
struct netbConnectionCallbacks
{
    std::function<void(netbConnection&)> m_Established;
    std::function<void(netbConnection&, uint32_t reason)> m_Terminated;
    // A connect attempt or an established connection of the client ended with a connection error.
    std::function<void(int error)> m_ConnectionError;
    std::function<void(netbConnection&, bool)> m_ReadyToStartGame;
    std::function<void(netbConnection&)> m_StartGame;
    std::function<void(netbConnection&, bool)> m_ReadyToStartSim;
    std::function<void(netbConnection&)> m_StartSim;
    std::function<void(netbConnection&)> m_StartNewFrame;
    std::function<void(netbConnection&)> m_ResetStatus;
    // Every other call that was read whole.
    std::function<void(netbConnection&, const netbRpcMessage&)> m_Call;
    // A client's update of the session object (a message tagged 0xFFFE, unchecked): false when it is not read
    // whole, which counts as a bad message.
    std::function<bool(netbConnection&, const std::vector<uint8_t>&)> m_SessionUpdate;
    // A discovery datagram (it begins with the raw tag), unchecked.
    std::function<void(const pfNetAddress&, const uint8_t*, size_t)> m_InfoPacket;
};

// The server's or the client's side of all its connections over one network host. Time comes from the clock
// given (milliseconds), so that the hello's delay and the rate limit do not depend on the machine's speed.
class netbConnectionHost
{
public:
    static constexpr uint32_t HELLO_DELAY_MS = 5000;
    static constexpr uint32_t MAX_BAD_MESSAGES = 16;
    static constexpr uint32_t MAX_MESSAGES_PER_SECOND = 200;
    static constexpr uint32_t MAX_PENDING_PER_ADDRESS = 8;
    static constexpr uint32_t BANDWIDTH = 5000;

    using Clock = std::function<uint64_t()>;

    netbConnectionHost(const char* version, uint32_t maxClients, Clock clock);
    ~netbConnectionHost();
    // The injected clock's time in milliseconds.
    uint64_t Now() const { return m_Clock ? m_Clock() : 0; }

    // Opens the server on the IPv4 address and port (0: the system's choice).
    bool Host(const pfNetAddress& bind);
    // Opens the client's endpoint without connecting (a port the system chooses), for discovery datagrams.
    bool OpenClient();
    // Sends a discovery datagram from the endpoint.
    bool SendInfo(const pfNetAddress& to, const std::vector<uint8_t>& bytes);
    // Connects to a server as the player; the hello goes when the network connection is up.
    bool Join(const pfNetAddress& server, const char16_t* playerName);
    // The client's own disconnection: no connection error follows.
    void Leave();
    // Services the host: every event waiting, then the hello delays.
    void Process();

    bool IsServer() const { return m_IsServer; }
    uint16_t GetPort() const { return m_Host.GetPort(); }
    // The server accepts no new client once the game left the lobby.
    void SetLobbyOpen(bool open) { m_LobbyOpen = open; }
    // Server: the player that must be the first of the table (the hosting machine's own); until a connection of
    // that name is established, every other hello waits (still within its hello delay). Empty: none.
    void SetFirstPlayer(const qkUniString& name) { m_FirstPlayer = name; }
    // Established connections (the client's one connection to the server, or the server's clients).
    uint32_t GetClientCount() const;
    netbConnection* GetServerConnection();
    const std::vector<std::unique_ptr<netbConnection>>& GetConnections() const { return m_Connections; }
    netbConnectionCallbacks& Callbacks() { return m_Callbacks; }
    const netbReadCounts& GetDropCounts() const { return m_Dropped; }
    pfNetHost& GetNetHost() { return m_Host; }
    // The version this side speaks; tests set another.
    void SetVersion(const char* version);
    void SetSignature(uint32_t signature) { m_Signature = signature; }

    // The server's answer to a hello read whole: 0 to accept (name then holds the player's name), else the
    // refusal reason. The version and the registry are looked at before the seats and the name.
    uint32_t JudgeHello(const netbHello& hello, qkUniString& name) const;

    // Sends a call on the connection; false when its arguments are refused or the connection is not up.
    bool Send(netbConnection& connection, const netbRpcMessage& message);
    // The tag of the server's updates of the session object.
    static constexpr uint16_t SESSION_UPDATE_TAG = 0xFFFE;
    bool SendRaw(netbConnection& connection, const std::vector<uint8_t>& bytes);
    // The six calls of a connection.
    bool rpcReadyToStartGame(netbConnection& connection, bool ready);
    bool rpcStartGame(netbConnection& connection);
    bool rpcReadyToStartSim(netbConnection& connection, bool ready);
    bool rpcStartSim(netbConnection& connection);
    bool rpcStartNewFrame(netbConnection& connection);
    bool rpcResetStatus(netbConnection& connection);

private:
    netbConnection* Find(pfNetPeer* peer);
    void Remove(pfNetPeer* peer);
    void Drop(netbConnection& connection, uint32_t reason, const char* why);
    void OnConnect(pfNetPeer* peer);
    void OnReceive(netbConnection& connection, const std::vector<uint8_t>& bytes);
    void OnHello(netbConnection& connection, const std::vector<uint8_t>& bytes);
    // Whether another player's hello waits for the first player.
    bool WaitsForFirstPlayer(const qkUniString& name) const;
    void OnCall(netbConnection& connection, const netbRpcMessage& message);
    void OnEnded(pfNetPeer* peer, bool timedOut, uint32_t reason);
    void Establish(netbConnection& connection);
    void Bad(netbConnection& connection, netbReadResult result);
    void InstallInfoReceiver();

    pfNetHost m_Host;
    std::vector<std::unique_ptr<netbConnection>> m_Connections;
    netbConnectionCallbacks m_Callbacks;
    netbReadCounts m_Dropped;
    std::vector<char> m_Version;
    uint32_t m_Signature;
    uint32_t m_MaxClients;
    Clock m_Clock;
    std::vector<uint8_t> m_PendingHello;
    bool m_IsServer = false;
    bool m_LobbyOpen = true;
    bool m_Leaving = false;
    qkUniString m_FirstPlayer;
};
