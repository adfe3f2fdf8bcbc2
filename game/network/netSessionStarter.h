// netSessionStarter: hosting or joining a session from a program's command line, and the walk of this machine's
// player from the lobby to the running simulation.
#pragma once

#include "netgSessionUpdate.h"

#include <cstdint>
#include <string>

class netgSessionManager;

// What the command line asks: host a session for so many players, or join a server, as a named player.
struct netSessionRequest
{
    enum class Mode
    {
        None,
        Host,
        Join,
    };
    Mode m_Mode = Mode::None;
    // Join: the server's dotted address with an optional ":port" (the parameters' port otherwise).
    std::string m_Server;
    // Host: the port to open; 0 takes the parameters' port.
    uint32_t m_HostPort = 0;
    // The player's name (1 to 32 units; the connection refuses others).
    std::u16string m_Name{u"Player"};
    // Host: the game starts once this many players (the host's own among them) are ready.
    uint32_t m_Players = 2;
    // What this machine runs: text 1 the situation's plain name, text 2 its check (the CRC-32 of its file in
    // hexadecimal), value 1 the check period. The host sends its own; a client whose situation differs stays
    // not ready.
    netgSessionInformation m_Situation;
};

// Made by the network module when a request is given; stepped by the module before each network update.
class netSessionStarter
{
public:
    enum class Phase
    {
        Waiting,  // nothing done yet
        Failed,   // the server could not be opened or the address not read
        Lobby,    // connected or connecting, waiting in the lobby
        Starting, // the game starts: ready to start the simulation said
        Running,  // the simulation runs
    };

    explicit netSessionStarter(const netSessionRequest& request);

    // One step: hosts or joins at the first, says ready once the server's situation matches, asks the start on
    // the hosting machine once the expected players are ready, says ready to start the simulation once the
    // game starts.
    void Step(netgSessionManager& session);
    Phase GetPhase() const { return m_Phase; }
    const netSessionRequest& GetRequest() const { return m_Request; }
    // Whether the server's situation was found to differ from this machine's.
    bool IsSituationRefused() const { return m_SituationRefused; }
    // The steps since the simulation started (0 before).
    uint32_t GetRunningSteps() const { return m_RunningSteps; }

    // The information a situation file gives: its plain name (no folder, no extension) and the CRC-32 of its
    // bytes in hexadecimal; false when the file cannot be read.
    static bool DescribeSituationFile(const char* path, uint32_t checkPeriod, netgSessionInformation& out);
    // The request's server text read as an address: "a.b.c.d" or "a.b.c.d:port".
    static bool ParseServer(const std::string& text, uint16_t defaultPort, uint32_t& ip, uint16_t& port);

private:
    bool Begin(netgSessionManager& session);
    void StepLobby(netgSessionManager& session);

    netSessionRequest m_Request;
    Phase m_Phase = Phase::Waiting;
    bool m_ReadySent = false;
    bool m_StartAsked = false;
    bool m_ReadyToStartSimSent = false;
    bool m_SituationRefused = false;
    uint32_t m_RunningSteps = 0;
};
