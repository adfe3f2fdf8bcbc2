// netgGameType: the session object: the players of a session with their ready states, and the game-level calls
// that carry joins, chat, the end of a simulation, the frames' commands and the check blocks.
#pragma once

#include "netgSessionUpdate.h"
#include "qkUniString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class netbConnection;
class netbConnectionHost;
struct netbRpcMessage;

// One player of the session, in join order.
struct netgClientRecord
{
    qkUniString m_Name;
    // The name as it travels: UTF-16 with its zero unit.
    std::vector<uint8_t> m_NameBuffer;
    // The server's connection to the player; null on clients.
    netbConnection* m_Connection = nullptr;
    // Milliseconds, at most 999.
    uint32_t m_Ping = 0;
    bool m_ReadyToStartGame = false;
    bool m_ReadyToStartSim = false;
    bool m_ReadyForFrame = false;
    uint32_t m_Seed = 0;
    // The last frame for which the server received commands from the player.
    int32_t m_LastFrame = -1;
    // The server's chat limit: the second (of the injected clock) of the player's last lines, and their count.
    uint64_t m_ChatSecond = 0;
    uint32_t m_ChatLines = 0;
    // The server's reset limit: the time of the player's last reset heard.
    bool m_ResetDone = false;
    uint64_t m_LastReset = 0;
};

// A byte buffer with the frame it belongs to.
struct netgFrameBuffer
{
    std::vector<uint8_t> m_Bytes;
    int32_t m_Frame = 0;
    // The server's pending commands: the index of the player who sent it.
    int32_t m_Player = -1;
};

// The server's master object or a client's copy of it, sending through the endpoint's connections. The server
// trusts nothing a client names: a call naming another player than its sender is ignored.
class netgGameType
{
public:
    static constexpr uint32_t MAX_BUFFER = 1500;
    // The most check blocks the server holds, and how far ahead of the next frame to check a block may be: what
    // peers send cannot grow them without end.
    static constexpr size_t MAX_LIST = 1024;
    static constexpr int32_t MAX_CHECK_AHEAD = 64;
    // The check runs every N frames, N from the session information's value 1 (1 to 15; 0 is taken as 1).
    static constexpr int32_t MAX_CHECK_PERIOD = 15;
    // The server's pending commands: at most this many in all, this many per player and frame; a command's frame
    // is at least the last dispatched one less the first, at most the hosting machine's frame plus the second.
    static constexpr size_t MAX_PENDING_COMMANDS = 64;
    static constexpr size_t MAX_COMMANDS_PER_FRAME = 16;
    static constexpr int32_t MAX_FRAMES_BEHIND = 8;
    static constexpr int32_t MAX_FRAMES_AHEAD = 4;
    // The most dispatches a client keeps before it runs them.
    static constexpr size_t MAX_RECEIVED_DISPATCHES = 64;
    // The delay of an end of simulation before it is carried out, in seconds.
    static constexpr float END_SIM_DELAY = 7.0f;
    // A chat line the server relays: at most this many UTF-16 units, and this many lines a second per player.
    static constexpr size_t MAX_CHAT_UNITS = 256;
    static constexpr uint32_t MAX_CHAT_PER_SECOND = 2;

    netgGameType(netbConnectionHost& host, bool isServer);

    bool IsServer() const { return m_IsServer; }
    const std::vector<netgClientRecord>& GetClients() const { return m_Clients; }
    // The local player's index in the table, -1 before its own record arrived.
    int32_t GetOwner() const { return m_Owner; }
    const qkUniString& GetMyName() const { return m_MyName; }
    // The index of the record of that name (letter case ignored), -1 when absent.
    int32_t FindClient(const qkUniString& name) const;
    int32_t FindClient(const netbConnection& connection) const;

    // Server: a client's connection is established: its record is added and told to every other client, then
    // the new client receives the whole table, its own record last and marked as its own.
    void AddClient(netbConnection& connection);
    // Server: a client's connection ended.
    void RemoveClient(netbConnection& connection);
    // Server: at most once a second in the lobby, each record's ping from its connection's round-trip time.
    void RefreshPings(uint64_t nowMs, bool inLobby);

    // Server bodies of the connection's calls.
    void OnReadyToStartGame(netbConnection& from, bool ready);
    void OnReadyToStartSim(netbConnection& from, bool ready);
    // Heard at most once a second per player (milliseconds of the injected clock); the server game hears it only in
    // the lobby.
    void OnResetStatus(netbConnection& from, uint64_t nowMs);
    // Every call of the session object, read whole by the connection.
    void OnCall(netbConnection& from, const netbRpcMessage& message);

    // Server: the host starts the game: every client's ready-to-start-game flag is cleared.
    void ClearReadyToStartGame();
    bool AllReadyToStartSim() const;

    // Lock-step, server: frame A's commands to every client; false while a client is more than 3 frames behind.
    bool Dispatch(int32_t frame);
    int32_t GetLastDispatchedFrame() const { return m_LastDispatchedFrame; }
    const std::vector<netgFrameBuffer>& GetPendingCommands() const { return m_PendingCommands; }
    // Lock-step, client: the dispatches received and not yet executed.
    std::vector<netgFrameBuffer>& GetReceivedDispatches() { return m_ReceivedDispatches; }

    // Desynchronisation check, server: a client's check block for a frame; the server keeps one block per
    // client (its index; -1: a block of no known client, each one kept) and frame, at most 64 frames ahead of
    // the next to check, for the check period's frames only.
    void CheckBlocks(const uint8_t* block, size_t size, int32_t frame, int32_t sender = -1);
    // The frames between two checks, from the session information.
    int32_t GetCheckPeriod() const;
    // The game's first frame: the check starts at the first of the period's frames from there.
    void StartChecksAt(int32_t frame);
    int32_t GetNextFrameToCheck() const { return m_NextFrameToCheck; }
    void SetNextFrameToCheck(int32_t frame) { m_NextFrameToCheck = frame; }
    size_t GetCheckBlockCount() const { return m_CheckBlocks.size(); }

    // The session's information: the server's changes reach every client with the next update.
    const netgSessionInformation& GetInformation() const { return m_Information; }
    void SetInformation(const netgSessionInformation& information);
    // Server: the information and the pings that changed, to every client.
    void SendUpdates();
    // Client: an update from the server; false when it is not read whole.
    bool OnSessionUpdate(const std::vector<uint8_t>& bytes);
    // Client: called after new information arrived; none is installed by the game.
    std::function<void()> m_OnInformationChanged;

    // Client calls to the server.
    bool c2sSendCommand(const std::vector<uint8_t>& commands, int32_t frame, const std::vector<uint8_t>& name);
    bool c2sSendSimuInfos(const std::vector<uint8_t>& block, int32_t frame);
    bool c2sSendChat(const std::u16string& message);
    bool c2sSendEndSim(bool success);
    bool c2sClientReadyToStartFrame();

    // Client: what the session manager does with a received end of simulation.
    std::function<void(bool success)> m_OnEndSim;

private:
    void SendToAll(const netbRpcMessage& message);
    bool SendToServer(const netbRpcMessage& message);
    void OnSendCommand(netbConnection& from, const netbRpcMessage& message);
    void OnAddClient(const netbRpcMessage& message);
    void OnRemoveClient(const netbRpcMessage& message);
    bool WriteUpdate(uint8_t flags, std::vector<uint8_t>& out) const;
    // The check: the frames that hold a block of every client, in order; one of them, false when it is not whole.
    void CompareCompleteFrames();
    bool CompareNextFrame();
    netgClientRecord* FindRecord(const std::vector<uint8_t>& nameBuffer);

    netbConnectionHost& m_Host;
    bool m_IsServer;
    qkUniString m_MyName;
    int32_t m_Owner = -1;
    int32_t m_LastDispatchedFrame = 0;
    int32_t m_NextFrameToCheck = 0;
    uint64_t m_LastPingRefresh = 0;
    netgSessionInformation m_Information;
    uint8_t m_UpdateMask = 0;
    std::vector<netgClientRecord> m_Clients;
    std::vector<netgFrameBuffer> m_PendingCommands;
    std::vector<netgFrameBuffer> m_ReceivedDispatches;
    std::vector<netgFrameBuffer> m_CheckBlocks;
};

// The name of a UTF-16 buffer: its units up to the first zero unit.
qkUniString netgNameOf(const std::vector<uint8_t>& buffer);
// The printable form of a name buffer for log lines.
std::string netgPrintableName(const std::vector<uint8_t>& buffer);
