// netgGame: a network endpoint of this machine (the client game, or the server game of a hosting machine) with
// its connections and its session object.
#include "netgGame.h"

#include "qkReportError.h"

#include <random>

namespace {
netgClientGame* s_ClientGame = nullptr;
}

netgGame::netgGame(bool isServer, const char* version, uint32_t maxClients, netbConnectionHost::Clock clock)
    : m_IsServer(isServer), m_Host(std::make_unique<netbConnectionHost>(version, maxClients, std::move(clock)))
{
    qkREPORT(qkERR_TRACE, "Created a %s...", isServer ? "server" : "client");
    m_Host->Callbacks().m_Call = [this](netbConnection& from, const netbRpcMessage& message) {
        if (m_GameType)
            m_GameType->OnCall(from, message);
    };
}

netgGame::~netgGame()
{
    qkREPORT(qkERR_TRACE, "Destroyed a %s...", m_IsServer ? "server" : "client");
    // The connections go first: their host tells each peer why.
    m_Host.reset();
}

void netgGame::Tick()
{
    m_Host->Process();
}

netgClientGame::netgClientGame(const char* version, uint32_t maxClients, netbConnectionHost::Clock clock)
    : netgGame(false, version, maxClients, std::move(clock))
{
    s_ClientGame = this;
    // The session object arrives with the connection: the client takes its copy, then tells the server it is
    // not ready yet (ready and then not ready, so that every player sees the change).
    m_Host->Callbacks().m_Established = [this](netbConnection& connection) {
        m_GameType = std::make_unique<netgGameType>(*m_Host, false);
        m_GameType->m_OnEndSim = m_OnEndSim;
        m_Host->rpcReadyToStartGame(connection, true);
        m_Host->rpcReadyToStartGame(connection, false);
    };
    m_Host->Callbacks().m_Terminated = [this](netbConnection&, uint32_t) { m_GameType.reset(); };
    m_Host->Callbacks().m_SessionUpdate = [this](netbConnection&, const std::vector<uint8_t>& bytes) {
        return m_GameType != nullptr && m_GameType->OnSessionUpdate(bytes);
    };
}

netgClientGame::~netgClientGame()
{
    if (s_ClientGame == this)
        s_ClientGame = nullptr;
}

netgClientGame* netgClientGame::Get()
{
    return s_ClientGame;
}

bool netgClientGame::Connect(const pfNetAddress& server, const char16_t* playerName)
{
    m_GameType.reset();
    return m_Host->Join(server, playerName);
}

void netgClientGame::Disconnect()
{
    m_Host->Leave();
    m_GameType.reset();
}

netbConnection* netgClientGame::GetConnection()
{
    netbConnection* connection = m_Host->GetServerConnection();
    return connection != nullptr && connection->m_State == netbConnection::State::Established ? connection : nullptr;
}

netgServerGame::netgServerGame(const char* version, uint32_t maxClients, netbConnectionHost::Clock clock)
    : netgGame(true, version, maxClients, clock), m_Clock(std::move(clock))
{
    m_GameType = std::make_unique<netgGameType>(*m_Host, true);
    std::random_device random;
    for (uint8_t& byte : m_TokenKey)
        byte = uint8_t(random());
    netbConnectionCallbacks& callbacks = m_Host->Callbacks();
    callbacks.m_Established = [this](netbConnection& connection) { m_GameType->AddClient(connection); };
    callbacks.m_Terminated = [this](netbConnection& connection, uint32_t) { m_GameType->RemoveClient(connection); };
    callbacks.m_ReadyToStartGame = [this](netbConnection& from, bool ready) {
        m_GameType->OnReadyToStartGame(from, ready);
    };
    callbacks.m_ReadyToStartSim = [this](netbConnection& from, bool ready) {
        m_GameType->OnReadyToStartSim(from, ready);
    };
    // A reset is heard only in the lobby: in a running game it would clear the ready states the frames rely on.
    callbacks.m_ResetStatus = [this](netbConnection& from) {
        if (m_InLobby)
            m_GameType->OnResetStatus(from, m_Clock());
    };
}

netgServerGame::~netgServerGame() = default;

bool netgServerGame::Open(const pfNetAddress& bind)
{
    return m_Host->Host(bind);
}

void netgServerGame::Tick()
{
    m_Host->Process();
    m_GameType->RefreshPings(m_Clock(), m_InLobby);
    m_GameType->SendUpdates();
}
