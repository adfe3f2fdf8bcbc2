// netgSessionManager: this machine's network endpoints, the session's state from the lobby to the running
// simulation, the local address text and the delayed end of a simulation.
#include "netgSessionManager.h"

#include "netaNetworkController.h"
#include "netaUtils.h"
#include "netgGame.h"
#include "netgGameType.h"
#include "netgInfoPacket.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkReportError.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {
// The manager constructed last; Get returns null when that one has been destroyed.
netgSessionManager* s_Session = nullptr;

uint64_t ApplicationMilliseconds()
{
    qkClock* clock = qkGlobals::GetClock();
    // Without a clock the time stays at 0, so differences between times are 0 and no delay runs
    // out.
    return clock != nullptr ? clock->GetTime() : 0;
}

// Gives an empty text for a connection without a peer. The port is appended behind the dotted
// address within the space left: 15 characters, a colon, 5 digits and the zero need 22 of the 32
// bytes.
std::string AddressText(const netbConnection& connection)
{
    char text[32] = "";
    if (connection.m_Peer != nullptr)
    {
        pfNetAddress address = pfNetHost::GetAddress(connection.m_Peer);
        pfNetHost::FormatAddress(address.m_Ip, text, sizeof(text));
        std::snprintf(text + std::strlen(text), sizeof(text) - std::strlen(text), ":%u", address.m_Port);
    }
    return text;
}

std::string AddressText(const pfNetAddress& address)
{
    char text[32];
    pfNetHost::FormatAddress(address.m_Ip, text, sizeof(text));
    return std::string(text) + ":" + std::to_string(address.m_Port);
}

uint64_t RandomNonce()
{
    static std::random_device s_Random;
    // One draw of the device gives 32 bits, so two are joined to fill the nonce.
    return uint64_t(s_Random()) << 32 | s_Random();
}
} // namespace

// An empty clock is replaced by the application's. The browser's functions capture this, so the
// manager has to stay at its address for its whole life; they run later, from the browser's
// Update, not during construction.
netgSessionManager::netgSessionManager(Clock clock)
    : m_Clock(clock ? std::move(clock) : Clock(ApplicationMilliseconds)),
      m_Browser([this](const pfNetAddress& to, uint64_t nonce) { SendPing(to, nonce); },
                [this](const pfNetAddress& to, uint64_t nonce, uint32_t token) { SendQuery(to, nonce, token); },
                RandomNonce)
{
    s_Session = this;
}

netgSessionManager::~netgSessionManager()
{
    // The endpoints hold callbacks that use the browser and the state of this object, so they are
    // destroyed here, before any member is.
    DestroyEndpoints();
    // If another manager was constructed in the meantime, it stays the current one.
    if (s_Session == this)
        s_Session = nullptr;
}

netgSessionManager* netgSessionManager::Get()
{
    return s_Session;
}

void netgSessionManager::SetParams(const netaNetworkParams& params)
{
    // Stored before the client is created, because CreateGameClient takes the version and player
    // count from here. Calling this again replaces the client game, and with it the previous
    // client's endpoint.
    m_Params = std::make_unique<netaNetworkParams>(params);
    CreateGameClient();
    SetLocalIP();
}

void netgSessionManager::CreateGameClient()
{
    qkREPORT(qkERR_TRACE, "SessionManager::CreateGameClient");
    const char* version = m_Params ? m_Params->m_Version.c_str() : "";
    uint32_t players = m_Params ? m_Params->m_MaxPlayers : 4;
    // The callbacks belong to the host inside the game object, so a new game starts without this
    // manager's handlers; BindClient has to follow each creation, and does so before the endpoint
    // is opened.
    m_ClientGame = std::make_unique<netgClientGame>(version, players, m_Clock);
    BindClient();
    // The client's endpoint is open from the start: the browser's pings leave from it.
    m_ClientGame->GetHost().OpenClient();
}

void netgSessionManager::SetLocalIP()
{
    qkREPORT(qkERR_TRACE, "SessionManager::SetLocalIP");
    // The interfaces are listed once; a failed listing leaves the text empty.
    if (m_LocalIPLookedUp)
        return;
    // Set before the lookup, so a failure is not tried again by a later SetParams.
    m_LocalIPLookedUp = true;
    std::vector<uint32_t> addresses;
    if (!pfNetHost::LookUpLocalAddresses(addresses))
        return;
    std::string text;
    // At most two addresses are shown, joined by a slash; a single one stands alone, and further
    // ones are left out.
    for (size_t i = 0; i < addresses.size() && i < 2; ++i)
    {
        char dotted[20];
        pfNetHost::FormatAddress(addresses[i], dotted, sizeof(dotted));
        if (i > 0)
            text += '/';
        text += dotted;
    }
    // Widening character by character is enough, since the text holds only digits, dots and
    // slashes.
    std::u16string wide(text.begin(), text.end());
    m_LocalIP = qkUniString(wide.c_str());
}

// Pointers obtained from GetSessionObject or GetSessionClients are invalid after this. Update
// creates a new client game straight after it.
void netgSessionManager::DestroyEndpoints()
{
    m_ClientGame.reset();
    m_ServerGame.reset();
}

// A server game that fails to open is dropped again, so elsewhere a non-null m_ServerGame means
// that this machine hosts. An earlier server game is replaced in either case.
bool netgSessionManager::Host(const pfNetAddress& bind)
{
    const char* version = m_Params ? m_Params->m_Version.c_str() : "";
    uint32_t players = m_Params ? m_Params->m_MaxPlayers : 4;
    m_ServerGame = std::make_unique<netgServerGame>(version, players, m_Clock);
    if (!m_ServerGame->Open(bind))
    {
        m_ServerGame.reset();
        return false;
    }
    // Installed only after the open succeeded. The callback lives in the server game's own host,
    // so m_ServerGame is there whenever it runs.
    m_ServerGame->GetHost().Callbacks().m_InfoPacket = [this](const pfNetAddress& from, const uint8_t* data,
                                                              size_t size) {
        HandleInfoPacket(*m_ServerGame, from, data, size);
    };
    return true;
}

void netgSessionManager::SendPing(const pfNetAddress& to, uint64_t nonce)
{
    qkREPORT(qkERR_TRACE, "\npinging server %s...", AddressText(to).c_str());
    netgInfoPacket ping;
    ping.m_Type = netgInfoPacket::PING;
    ping.m_Nonce = nonce;
    ping.m_Identity = m_Params ? m_Params->m_Identity.c_str() : "";
    std::vector<uint8_t> bytes;
    // An identity above its limit makes Write fail and nothing is sent. The browser is not told:
    // it counts the ping as in flight until its time-out.
    if (m_ClientGame && ping.Write(bytes))
        m_ClientGame->GetHost().SendInfo(to, bytes);
}

void netgSessionManager::SendQuery(const pfNetAddress& to, uint64_t nonce, uint32_t token)
{
    qkREPORT(qkERR_TRACE, "\nquerying server %s...", AddressText(to).c_str());
    netgInfoPacket query;
    query.m_Type = netgInfoPacket::QUERY;
    query.m_Nonce = nonce;
    // The token goes back exactly as the ping answer brought it; the server compares it with its
    // own computation for this sender and nonce.
    query.m_Token = token;
    std::vector<uint8_t> bytes;
    if (m_ClientGame && query.Write(bytes))
        m_ClientGame->GetHost().SendInfo(to, bytes);
}

void netgSessionManager::BroadcastPing(const pfNetAddress& to)
{
    uint64_t nonce = RandomNonce();
    // The nonce is registered before the ping leaves, since OnPingAnswer recognises the answers by
    // it. A second broadcast replaces it, and answers to the first are then no longer added as new
    // servers.
    m_Browser.SetBroadcast(nonce, m_Clock());
    SendPing(to, nonce);
}

// False only means that the address text could not be parsed; true does not tell whether the ping
// was sent or any server answered.
bool netgSessionManager::BroadcastPing()
{
    pfNetAddress to;
    const char* text = m_Params ? m_Params->m_BroadcastAddress.c_str() : "255.255.255.255";
    if (!pfNetHost::ParseAddress(text, uint16_t(m_Params ? m_Params->m_Port : 28999), to))
        return false;
    BroadcastPing(to);
    return true;
}

// Limits the answers to one IP address within a second. Ping answers and query answers share the
// count, and so do different ports of the same address.
bool netgSessionManager::MayAnswer(uint32_t ip)
{
    const uint64_t second = m_Clock() / 1000;
    // The window is the whole second of the clock, not a sliding one: 1999 ms belongs to second 1,
    // 2000 ms to second 2, where the counts start again from nothing.
    if (second != m_AnswerSecond)
    {
        m_AnswerSecond = second;
        m_AnswersThisSecond.clear();
    }
    auto found = m_AnswersThisSecond.find(ip);
    if (found == m_AnswersThisSecond.end())
    {
        // Keeps the table bounded within a second. When it is full, new addresses get no answer
        // until the next second, while those already counted go on up to their own limit.
        if (m_AnswersThisSecond.size() >= MAX_COUNTED_ADDRESSES)
            return false;
        found = m_AnswersThisSecond.emplace(ip, 0).first;
    }
    if (found->second >= MAX_ANSWERS_PER_SECOND)
        return false;
    ++found->second;
    return true;
}

// Shared by both endpoints: the server one answers pings and queries, the client one passes
// answers to the browser. A packet that reaches the wrong kind of endpoint is logged and has no
// other effect.
void netgSessionManager::HandleInfoPacket(netgGame& endpoint, const pfNetAddress& from, const uint8_t* data,
                                          size_t size)
{
    // Outside the lobby discovery packets are dropped unread, so they do not count as bad packets
    // either.
    if (m_State != STATE_LOBBY)
        return;
    netgInfoPacket packet;
    if (!netgInfoPacket::Read(data, size, packet))
    {
        ++m_BadInfoPackets;
        return;
    }
    const std::string address = AddressText(from);
    // The cast relies on IsServer being true for a netgServerGame only; for the client endpoint
    // the pointer is null, and the cases below use that as their test.
    netgServerGame* server = endpoint.IsServer() ? static_cast<netgServerGame*>(&endpoint) : nullptr;
    std::vector<uint8_t> answer;
    switch (packet.m_Type)
    {
    case netgInfoPacket::PING:
        qkREPORT(qkERR_TRACE, "\nGot ping packet from %s", address.c_str());
        // MayAnswer comes last because it counts as it tests: a ping with another identity must
        // not use up the address's allowance.
        if (server != nullptr && server->m_AnswersPings && m_Params &&
            packet.m_Identity == m_Params->m_Identity.c_str() && MayAnswer(from.m_Ip))
        {
            netgInfoPacket pong;
            pong.m_Type = netgInfoPacket::PING_ANSWER;
            pong.m_Nonce = packet.m_Nonce;
            // The token is computed from the address the datagram came from and is not stored; the
            // QUERY case repeats the computation.
            pong.m_Token = netgInfoPacket::Token(server->GetTokenKey(), from.m_Ip, from.m_Port, packet.m_Nonce);
            if (pong.Write(answer))
                server->GetHost().SendInfo(from, answer);
        }
        break;
    case netgInfoPacket::PING_ANSWER:
        qkREPORT(qkERR_TRACE, "\nGot ping response from %s", address.c_str());
        if (server == nullptr)
            m_Browser.OnPingAnswer(from, packet.m_Nonce, packet.m_Token, m_Clock());
        break;
    case netgInfoPacket::QUERY:
        qkREPORT(qkERR_TRACE, "\nGot query from %s", address.c_str());
        // A query matches only when it comes from the same address and port and carries the same
        // nonce as the ping. A wrong token ends the test before MayAnswer counts it.
        if (server != nullptr && server->m_AnswersPings &&
            packet.m_Token == netgInfoPacket::Token(server->GetTokenKey(), from.m_Ip, from.m_Port, packet.m_Nonce) &&
            MayAnswer(from.m_Ip))
        {
            netgInfoPacket reply;
            reply.m_Type = netgInfoPacket::QUERY_ANSWER;
            reply.m_Nonce = packet.m_Nonce;
            // Name and text are cut to their limits, because Write refuses a longer one and the
            // query would then get no answer.
            reply.m_ServerName = server->m_ServerName.substr(0, netgInfoPacket::NAME_UNITS);
            reply.m_ServerText = server->m_ServerText.substr(0, netgInfoPacket::MAX_TEXT);
            reply.m_Players = server->GetClientCount();
            reply.m_MaxPlayers = m_Params ? m_Params->m_MaxPlayers : 0;
            reply.m_Version = m_Params ? m_Params->m_Version.c_str() : "";
            if (reply.Write(answer))
                server->GetHost().SendInfo(from, answer);
        }
        break;
    case netgInfoPacket::QUERY_ANSWER:
        qkREPORT(qkERR_TRACE, "\nGot query response from %s", address.c_str());
        // Only the client's endpoint sends pings and queries, so answers that reach the server's
        // are not given to the browser.
        if (server == nullptr)
            m_Browser.OnQueryAnswer(from, packet.m_Nonce, packet.m_ServerName, packet.m_ServerText, packet.m_Players,
                                    packet.m_MaxPlayers, packet.m_Version);
        break;
    default:
        break;
    }
}

bool netgSessionManager::Join(const pfNetAddress& server, const char16_t* playerName)
{
    if (!m_ClientGame)
        CreateGameClient();
    // The hosting machine's own player is the first of the session: its server welcomes no other before it.
    if (m_ServerGame)
        m_ServerGame->GetHost().SetFirstPlayer(qkUniString(playerName));
    return m_ClientGame->Connect(server, playerName);
}

// Only the client's connection is ended; a server game on this machine stays. Back in the lobby
// state, Update resumes the browser and discovery packets are read again.
void netgSessionManager::Leave()
{
    if (m_ClientGame)
        m_ClientGame->Disconnect();
    m_State = STATE_LOBBY;
}

// Connects the client game's events to this manager. On a hosting machine too, the change to
// STATE_SIM_RUNNING comes from here, when its own client hears the server's call.
void netgSessionManager::BindClient()
{
    netbConnectionCallbacks& callbacks = m_ClientGame->GetHost().Callbacks();
    callbacks.m_StartGame = [this](netbConnection& connection) {
        qkREPORT(qkERR_TRACE, "%s - Client received START GAME", AddressText(connection).c_str());
        // The state changes before the game's functions are called, so they already see the new
        // one. The hook gets 1 before the game starts, and 0 after the simulation has started.
        // Each function pointer may be null.
        m_State = STATE_GAME_STARTING;
        const netaNetworkCallbacks& game = netaGetNetworkCallbacks();
        if (game.m_GameStartHook != nullptr)
            game.m_GameStartHook(1);
        if (game.m_StartGame != nullptr)
            game.m_StartGame();
    };
    callbacks.m_StartSim = [this](netbConnection& connection) {
        qkREPORT(qkERR_TRACE, "%s (%s) - Client received START SIM", netgPrintableName(connection.m_NameBuffer).c_str(),
                 AddressText(connection).c_str());
        m_State = STATE_SIM_RUNNING;
        const netaNetworkCallbacks& game = netaGetNetworkCallbacks();
        if (game.m_StartSim != nullptr)
            game.m_StartSim();
        if (game.m_GameStartHook != nullptr)
            game.m_GameStartHook(0);
    };
    callbacks.m_StartNewFrame = [](netbConnection&) {
        if (netaGetNetworkCallbacks().m_OnStartNewFrame != nullptr)
            netaGetNetworkCallbacks().m_OnStartNewFrame();
    };
    callbacks.m_ConnectionError = [this](int error) {
        // These two errors mean that an existing session is gone. Any other error is still
        // reported below but leaves the state as it is.
        bool lost = error == netbERROR_SERVER_LOST || error == netbERROR_TIMED_OUT;
        // A hosting machine's own client outlives nothing it could show: the server ends the session.
        if (lost && m_ServerGame != nullptr)
            return;
        if (lost)
            m_State = STATE_LOBBY;
        // The controller shows the error if there is one; without it a reset is requested instead.
        if (netaNetworkController* controller = netaUtils::GetController())
            controller->DisplayConnectionError(error);
        else
            RequestReset();
    };
    // The end is only recorded when it arrives; Update carries it out once the delay has passed.
    m_ClientGame->m_OnEndSim = [this](bool success) { OnEndSimulation(success, END_SIM_DELAY); };
    callbacks.m_InfoPacket = [this](const pfNetAddress& from, const uint8_t* data, size_t size) {
        HandleInfoPacket(*m_ClientGame, from, data, size);
    };
}

netgGameType* netgSessionManager::GetSessionObject()
{
    return m_ClientGame ? m_ClientGame->GetGameType() : nullptr;
}

// Null without a session object. The pointer leads into that object, so it must be fetched again
// after a reset rather than kept.
const std::vector<netgClientRecord>* netgSessionManager::GetSessionClients()
{
    netgGameType* session = GetSessionObject();
    return session != nullptr ? &session->GetClients() : nullptr;
}

void netgSessionManager::SetReadyToStartGame(bool ready)
{
    // Cleared even when there is no client or connection, so an end skipped in an earlier game
    // does not make the next one skipped.
    m_SkipEnd = false;
    if (m_ClientGame == nullptr)
        return;
    if (netbConnection* server = m_ClientGame->GetConnection())
        m_ClientGame->GetHost().rpcReadyToStartGame(*server, ready);
}

void netgSessionManager::OnEndSimulation(bool success, float delaySeconds)
{
    // The first end counts: while it is pending, further ones change neither its result nor its
    // time, so repeated messages cannot push it back.
    if (m_EndPending)
        return;
    m_EndPending = true;
    m_EndTime = m_Clock();
    m_EndSuccess = success;
    m_EndDelay = delaySeconds;
    netaUtils::AddLineFormat("Cient RECV END SIM and DELAY it (bSuccess = %d)", success ? 1 : 0);
}

void netgSessionManager::EndSimulation()
{
    if (m_SkipEnd)
        netaUtils::AddLineFormat("Cient RECV END SIM and SKIP it");
    else
        netaUtils::AddLineFormat("Cient EXEC END SIM (%s)", m_EndSuccess ? "Victory" : "Defeat");
}

// Needs a server game; Update calls it only when the master object exists. It reaches the
// connections established at that moment, and one without a peer has no transport to set limits
// on.
void netgSessionManager::SetServerTimeouts(uint32_t periodMs, uint32_t retries)
{
    for (const auto& connection : m_ServerGame->GetHost().GetConnections())
        if (connection->m_State == netbConnection::State::Established && connection->m_Peer != nullptr)
            pfNetHost::SetTimeout(connection->m_Peer, periodMs, retries);
}

void netgSessionManager::Update()
{
    // Done before anything else, so the rest of this call works with the new client game. The
    // server game is destroyed as well and not created again: after a reset the machine no longer
    // hosts.
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        DestroyEndpoints();
        CreateGameClient();
        m_State = STATE_LOBBY;
    }
    if (m_State != STATE_SIM_RUNNING)
        m_Browser.Update(m_Clock());
    // The client goes first: its callbacks can change m_State, and the server is then told the
    // lobby status that results.
    if (m_ClientGame)
        m_ClientGame->Tick();
    if (m_ServerGame)
    {
        m_ServerGame->SetInLobby(m_State == STATE_LOBBY);
        m_ServerGame->Tick();
    }
    uint64_t now = m_Clock();
    netgGameType* master = m_ServerGame ? m_ServerGame->GetGameType() : nullptr;
    switch (m_State)
    {
    case STATE_LOBBY:
        // Without a master object the request stays set and is looked at again in the next update.
        if (master != nullptr && m_StartRequested)
        {
            m_State = STATE_GAME_STARTING;
            m_StartRequested = false;
            // Cleared for every new game; otherwise the flag of the previous one would keep this
            // game's simulation from being started.
            m_StartSimSent = false;
            // No player joins once the game has left the lobby.
            m_ServerGame->GetHost().SetLobbyOpen(false);
            // These limits hold while the game starts; they are replaced when the simulation start
            // is sent.
            SetServerTimeouts(5000, 10);
            for (const auto& record : master->GetClients())
                if (record.m_Connection != nullptr)
                    m_ServerGame->GetHost().rpcStartGame(*record.m_Connection);
            master->ClearReadyToStartGame();
        }
        break;
    case STATE_GAME_STARTING:
        // Repeats the notice while waiting: after one at 10000 ms the next comes in the first
        // update past 12000.
        if (now - m_LastWaitingNotice > 2000)
        {
            m_LastWaitingNotice = now;
            if (netaNetworkController* controller = netaUtils::GetController())
                controller->DisplayMessage("&WaitingPlayers", 1.5f);
        }
        // Repeated on each update in this state, so an end left over from an earlier game cannot
        // end the simulation about to start.
        m_EndPending = false;
        // Sent once a game: a client that received it already runs its simulation, and each further one would
        // start it again (its frame message and its time-outs).
        if (master != nullptr && !m_StartSimSent && master->AllReadyToStartSim())
        {
            m_StartSimSent = true;
            SetServerTimeouts(3000, 5);
            for (const auto& record : master->GetClients())
                if (record.m_Connection != nullptr)
                    m_ServerGame->GetHost().rpcStartSim(*record.m_Connection);
        }
        break;
    case STATE_SIM_RUNNING:
        // With a delay of 7 seconds, an end heard at 10000 ms is carried out in the first update
        // after 17000. The flag is then cleared, so it happens once and a later end can be
        // recorded.
        if (m_EndPending && double(now - m_EndTime) > double(m_EndDelay) * 1000.0)
        {
            EndSimulation();
            m_EndPending = false;
        }
        break;
    default:
        break;
    }
}
