// netaNetworkController: the network's application layer: it starts the utilities and the managers, ticks them
// each frame while a multiplayer game runs, and leaves the showing of messages to the game.
#pragma once

#include "netaNetworkParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class netgSessionManager;

// The functions through which the network calls the game; the network module installs them before the
// controller starts, and any entry may be empty.
struct netaNetworkCallbacks
{
    void (*m_StartGame)() = nullptr;
    void (*m_StartSim)() = nullptr;
    void (*m_GameStartHook)(int) = nullptr;
    // Appends the frame's check block to the bytes given.
    void (*m_BuildCheckBlock)(std::vector<uint8_t>& block) = nullptr;
    void (*m_SetMultiplayer)(bool) = nullptr;
    void (*m_ExecStream)(const void* bytes, uint32_t size) = nullptr;
    void (*m_OnStartNewFrame)() = nullptr;
    void (*m_SendCommands)(const void* bytes, uint32_t size) = nullptr;
    // The server's check of a received command: one whole record of a command the player may send (the host's
    // own player, fromHost, may send more kinds). Without it every command is queued.
    bool (*m_ParseCommand)(const uint8_t* bytes, uint32_t size, bool fromHost) = nullptr;
};
netaNetworkCallbacks& netaGetNetworkCallbacks();

class netaNetworkController
{
public:
    netaNetworkController();
    virtual ~netaNetworkController();
    netaNetworkController(const netaNetworkController&) = delete;
    netaNetworkController& operator=(const netaNetworkController&) = delete;

    // The controller, while one exists.
    static netaNetworkController* Get();
    // The program-wide multiplayer flag; while it is false Process does nothing.
    static bool IsMultiplayer();
    static void SetMultiplayer(bool on);

    // Installs the start-new-frame and send-commands callbacks, copies the parameters (publishing them), then
    // starts the utilities and the managers, each announced by its log line.
    virtual void Init(const netaNetworkParams& params);
    // Frees the utilities (flushing the statistics log), the managers, the chat list and the parameters.
    virtual void Shutdown();
    virtual void DisplayChatMessage(const char16_t* sender, const char16_t* message) = 0;
    virtual void DisplayMessage(const char* key, float seconds) = 0;
    virtual void DisplayConnectionError(int code) = 0;

    // Only while the multiplayer flag is set: the session manager's update, then the client frame step.
    void Process(int32_t frame);
    // The session's state becomes 1 (keep) or 0; frame states are reset.
    void ResetNetworkGame(bool keep);

    const netaNetworkParams* GetParams() const { return m_Params.get(); }
    // The published parameters: the version for the handshake and the player count.
    static const char* GetPublishedVersion();
    static uint32_t GetPublishedMaxPlayers();
    // 0 lobby, 1 a game is starting, 2 the simulation runs.
    int GetSessionState() const;
    // The session manager, from Init to Shutdown.
    netgSessionManager* GetSessionManager() const { return m_Session.get(); }
    // The clock of the sessions (milliseconds); tests give their own before Init.
    void SetClock(std::function<uint64_t()> clock) { m_Clock = std::move(clock); }
    // The statistics file's name; tests point it elsewhere before Init.
    void SetStatsPath(const char* path) { m_StatsPath = path; }

private:
    std::unique_ptr<netaNetworkParams> m_Params;
    std::unique_ptr<netgSessionManager> m_Session;
    std::function<uint64_t()> m_Clock;
    qkString m_StatsPath{"NetworkStats.txt"};
};
