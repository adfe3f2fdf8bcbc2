// netSessionStarter: hosting or joining a session from a program's command line, and the walk of this machine's
// player from the lobby to the running simulation.
#include "netSessionStarter.h"

#include "netaNetworkController.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgSessionManager.h"
#include "pfNetHost.h"
#include "qkReportError.h"
#include "qkStreamHelpers.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The loopback address, which the hosting machine's own client joins.
constexpr uint32_t STARTER_LOOPBACK = 0x7F000001u;

// Works on UTF-16 units, not characters: a unit outside 0x20 to 0x7F becomes one '?', so a
// character stored as a surrogate pair gives two. Used for the log line in Begin; Join gets the
// name unchanged.
std::string NarrowName(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text)
        out += unit < 0x80 && unit >= 0x20 ? char(unit) : '?';
    return out;
}

// The callback is preferred because the module's version also switches the command manager's
// recording; the direct call sets the flag alone.
void TurnMultiplayerOn()
{
    if (netaGetNetworkCallbacks().m_SetMultiplayer != nullptr)
        netaGetNetworkCallbacks().m_SetMultiplayer(true);
    else
        netaNetworkController::SetMultiplayer(true);
}

} // namespace

netSessionStarter::netSessionStarter(const netSessionRequest& request) : m_Request(request) {}

// On failure ip is left as it was, but port may already hold the default, so callers must go by
// the result.
bool netSessionStarter::ParseServer(const std::string& text, uint16_t defaultPort, uint32_t& ip, uint16_t& port)
{
    std::string host = text;
    port = defaultPort;
    const size_t colon = text.find(':');
    if (colon != std::string::npos)
    {
        host = text.substr(0, colon);
        const std::string digits = text.substr(colon + 1);
        // The digit test turns away the signs and blanks that strtoul would accept, and a second
        // colon. Five digits at most keep the number within an unsigned long; 70000 passes here
        // and is stopped by the range check below.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long number = std::strtoul(digits.c_str(), nullptr, 10);
        if (number == 0 || number > 65535)
            return false;
        port = uint16_t(number);
    }
    pfNetAddress address;
    if (!pfNetHost::ParseAddress(host.c_str(), port, address))
        return false;
    ip = address.m_Ip;
    return true;
}

// When the file cannot be read, out is left untouched; otherwise it is reset first, so no earlier
// field survives.
bool netSessionStarter::DescribeSituationFile(const char* path, uint32_t checkPeriod, netgSessionInformation& out)
{
    std::ifstream file(path != nullptr ? path : "", std::ios::binary);
    if (!file)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string name = path;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name does not count. Only the
    // last extension goes: "maps/town.v2.dat" gives "town.v2", and a name whose only dot comes
    // first stays whole.
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    char crc[16];
    std::snprintf(crc, sizeof(crc), "%08X", qkCrc32(bytes.data(), uint32_t(bytes.size())));
    out = netgSessionInformation();
    out.m_Text1 = name.substr(0, netgSessionUpdate::MAX_TEXT_UNITS);
    out.m_Text2 = crc;
    // Limited before the narrowing: a period of 256 gives 15, where a bare cast to 8 bits would
    // give 0.
    out.m_Value1 = uint8_t(std::min<uint32_t>(checkPeriod, 15));
    return true;
}

// Both modes end in the same Join, since the hosting machine also plays as a client of its own
// server. Step calls this once; false puts the starter in Failed for good.
bool netSessionStarter::Begin(netgSessionManager& session)
{
    const netaNetworkParams* params = session.GetParams();
    const uint16_t defaultPort = uint16_t(params != nullptr ? params->m_Port : 28999);
    pfNetAddress server;
    if (m_Request.m_Mode == netSessionRequest::Mode::Host)
    {
        const uint16_t port = m_Request.m_HostPort != 0 ? uint16_t(m_Request.m_HostPort) : defaultPort;
        if (!session.Host(pfNetAddress{0, port}))
        {
            qkREPORT(wdMSG_WARNING, "Network: no session can be hosted on port %u", unsigned(port));
            return false;
        }
        // Filled before the Join below, so the situation is in place before this machine's own
        // client asks to connect. StepLobby compares these same texts.
        netgServerGame* game = session.GetServerGame();
        game->m_ServerName = m_Request.m_Name.substr(0, 32);
        game->m_ServerText = m_Request.m_Situation.m_Text1;
        game->GetGameType()->SetInformation(m_Request.m_Situation);
        server = pfNetAddress{STARTER_LOOPBACK, port};
        qkREPORT(wdMSG_INFO, "Network: hosting %s on port %u for %u players", m_Request.m_Situation.m_Text1.c_str(),
                 unsigned(port), unsigned(m_Request.m_Players));
    }
    else
    {
        uint32_t ip = 0;
        uint16_t port = 0;
        if (!ParseServer(m_Request.m_Server, defaultPort, ip, port))
        {
            qkREPORT(wdMSG_WARNING, "Network: the server address %s is not an IPv4 address with an optional port",
                     m_Request.m_Server.c_str());
            return false;
        }
        server = pfNetAddress{ip, port};
        qkREPORT(wdMSG_INFO, "Network: joining %s as %s", m_Request.m_Server.c_str(),
                 NarrowName(m_Request.m_Name).c_str());
    }
    if (!session.Join(server, m_Request.m_Name.c_str()))
    {
        qkREPORT(wdMSG_WARNING, "Network: the connection to the server cannot be opened");
        return false;
    }
    // Reached only once the session is open, so a failed request leaves the multiplayer flag
    // alone.
    TurnMultiplayerOn();
    return true;
}

// Two independent halves: the first answers for this machine's player, the second, which needs a
// server game, decides the start for everyone.
void netSessionStarter::StepLobby(netgSessionManager& session)
{
    netgGameType* object = session.GetSessionObject();
    // The owner index is negative until this player has its place in the table. The two flags let
    // the comparison be settled once, as ready or refused.
    if (object != nullptr && object->GetOwner() >= 0 && !m_ReadySent && !m_SituationRefused)
    {
        const netgSessionInformation& theirs = object->GetInformation();
        const netgSessionInformation& mine = m_Request.m_Situation;
        // The check period in value 1 is not compared, so a different one does not refuse the
        // session.
        if (theirs.m_Text1 != mine.m_Text1 || theirs.m_Text2 != mine.m_Text2)
        {
            m_SituationRefused = true;
            qkREPORT(wdMSG_WARNING, "Network: the server runs the situation %s (%s), this machine %s (%s): not ready",
                     theirs.m_Text1.c_str(), theirs.m_Text2.c_str(), mine.m_Text1.c_str(), mine.m_Text2.c_str());
        }
        else
        {
            m_ReadySent = true;
            session.SetReadyToStartGame(true);
        }
    }
    netgServerGame* server = session.GetServerGame();
    netgGameType* master = server != nullptr ? server->GetGameType() : nullptr;
    if (master == nullptr || m_StartAsked)
        return;
    const std::vector<netgClientRecord>& clients = master->GetClients();
    // The count is tested as well because all_of is true for an empty table. With 2 players asked,
    // one ready client waits; with three present, all three must be ready.
    if (clients.size() >= m_Request.m_Players &&
        std::all_of(clients.begin(), clients.end(), [](const netgClientRecord& r) { return r.m_ReadyToStartGame; }))
    {
        m_StartAsked = true;
        qkREPORT(wdMSG_INFO, "Network: %u players are ready, the game starts", unsigned(clients.size()));
        session.RequestStart();
    }
}

// The phase tests follow one another without else, so one call can pass through several phases.
void netSessionStarter::Step(netgSessionManager& session)
{
    if (m_Phase == Phase::Failed)
        return;
    if (m_Phase == Phase::Waiting)
    {
        if (m_Request.m_Mode == netSessionRequest::Mode::None || !Begin(session))
        {
            // Mode None stays in Waiting and never reaches Begin, so the starter idles without a
            // warning.
            m_Phase = m_Request.m_Mode == netSessionRequest::Mode::None ? Phase::Waiting : Phase::Failed;
            return;
        }
        m_Phase = Phase::Lobby;
    }
    // Read once, after Begin may have opened the session and before StepLobby; a state changed by
    // the start request is acted on at the next step.
    const int state = session.GetState();
    if (m_Phase == Phase::Lobby)
    {
        StepLobby(session);
        if (state != netgSessionManager::STATE_LOBBY)
            m_Phase = Phase::Starting;
    }
    if (m_Phase == Phase::Starting && !m_ReadyToStartSimSent)
    {
        netgClientGame* client = session.GetClientGame();
        // Without a connection the flag stays false, so the message is tried again at each step in
        // this phase.
        if (netbConnection* connection = client != nullptr ? client->GetConnection() : nullptr)
        {
            m_ReadyToStartSimSent = true;
            client->GetHost().rpcReadyToStartSim(*connection, true);
        }
    }
    if (m_Phase == Phase::Starting && state == netgSessionManager::STATE_SIM_RUNNING)
    {
        m_Phase = Phase::Running;
        netgGameType* object = session.GetSessionObject();
        // The table index counts from 0 and the log from 1: owner 0 is shown as player 1.
        qkREPORT(wdMSG_INFO, "Network: the simulation runs, player %d of %u",
                 object != nullptr ? int(object->GetOwner()) + 1 : 0,
                 object != nullptr ? unsigned(object->GetClients().size()) : 0u);
    }
    // The step that enters Running already counts as 1. The module compares this count for
    // equality with its quit setting, so it must rise by exactly one per step.
    if (m_Phase == Phase::Running)
        ++m_RunningSteps;
}
