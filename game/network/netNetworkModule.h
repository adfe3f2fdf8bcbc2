// netNetworkModule: the general controller's network module, which owns the network controller and the
// game-command manager and ticks the network every frame.
#pragma once

#include "qkString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class appGameCommandsManager;
class netNetworkController;
class netSessionStarter;
struct netSessionRequest;

// One instance, made by the general controller for its network entry. The network itself exists from
// StartNetwork (the game mode's start-up) to the module's destruction; before that Process does nothing. It
// fills the command manager's network log and the citizens' local network player while it is ignited.
class netNetworkModule : public wdModuleBase
{
public:
    explicit netNetworkModule(wdControllerBase* controller);
    // The controller's Shutdown, then the controller and the command manager are deleted.
    ~netNetworkModule() override;

    // The module, while one exists.
    static netNetworkModule* Get();
    // The general controller's creator of its network entry.
    static wdModuleBase* Create(wdControllerBase* controller);

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override {}
    // The controller's Process with the city's simulation tick counter as the frame number.
    void Process() override;
    // Nothing is saved or linked: the base's Serialize writes no block for the module.
    const char* GetName() override { return "netNetworkModule"; }

    // Once: the controller (the global one), the callbacks, the command manager and the controller's Init with
    // the start parameters. The three texts are not used.
    void StartNetwork(const char* a = "", const char* b = "", const char* c = "");
    // The local player's index in the session object's client table; -1 without a client endpoint or a session
    // object.
    int32_t GetOwnerIndex() const;
    // The host's player in the session object's client table: the hosting machine's own player joins first, so
    // it is index 0 on every machine; -1 without a session object or players.
    int32_t GetHostPlayerIndex() const;
    // Whether the session manager holds a server endpoint.
    bool IsHost() const;
    // The program-wide multiplayer flag.
    static bool IsMultiplayer();
    // The player a dispatch names for the commands of the host's own player (the first of the table).
    static constexpr int32_t HOST_COMMAND_PLAYER = 1;

    // What the program's command line asks (host or join), given before the network starts: StartNetwork makes
    // the starter that walks this machine's player to the running simulation.
    static void SetSessionRequest(const netSessionRequest& request);
    netSessionStarter* GetSessionStarter() const { return m_Starter.get(); }
    // The loading screen's refresh: while the multiplayer switch is on, the network's Process with frame 0,
    // then one line per player of the session, green when ready to start the simulation, else red.
    static void RefreshNetworkPlayers();
    // The lines the refresh draws: each player's name and its colour.
    struct PlayerLine
    {
        std::string m_Text;
        uint32_t m_Colour = 0;
    };
    std::vector<PlayerLine> GetPlayerLines() const;
    static constexpr uint32_t READY_COLOUR = 0xFF40FF40u;
    static constexpr uint32_t NOT_READY_COLOUR = 0xFFFF4040u;

    netNetworkController* GetNetworkController() const { return m_Network.get(); }
    appGameCommandsManager* GetCommandManager() const { return m_Commands.get(); }
    // The test setting VH_HASH_LOG=file: from StartNetwork on, each Process that finds the city at a new tick
    // appends "<tick> <state hash in hexadecimal>" to the file (emptied at the start).
    void SetHashLogPath(const char* path);
    // The statistics file's name, given to the controller by StartNetwork; tests point it elsewhere.
    void SetStatsPath(const char* path) { m_StatsPath = path; }

private:
    std::unique_ptr<netNetworkController> m_Network;
    std::unique_ptr<appGameCommandsManager> m_Commands;
    std::unique_ptr<netSessionStarter> m_Starter;
    // The test setting VH_QUIT_AFTER_SIM: the program closes after so many network steps of a running
    // simulation (0: never).
    uint32_t m_QuitAfterSim = 0;
    std::FILE* m_HashLog = nullptr;
    bool m_HashLogged = false;
    uint32_t m_LastHashTick = 0;
    qkString m_StatsPath{"NetworkStats.txt"};
};
