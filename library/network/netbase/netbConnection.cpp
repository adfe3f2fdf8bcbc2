// netbConnection: one connection between a client and the server, its handshake, limits and six calls.
#include "netbConnection.h"

#include "qkReportError.h"

#include <algorithm>
#include <cstring>

namespace {
// The server's answer to an accepted hello.
constexpr uint8_t s_Welcome[2] = {0xFE, 0xFF};

// Joins byte pairs into UTF-16 units, low byte first, so 0x41 0x00 becomes "A". It stops at a zero
// unit or at the end of the buffer, and a lone last byte is ignored.
qkUniString NameOf(const std::vector<uint8_t>& buffer)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < buffer.size(); i += 2)
    {
        char16_t unit = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return qkUniString(text.c_str());
}

// Translates only the reasons JudgeHello can refuse with. Any other reason gives netbERROR_NONE,
// for which OnEnded makes no error callback.
int ErrorOfRefusal(uint32_t reason)
{
    switch (reason)
    {
    case netbREASON_NAME_ALREADY_USED:
        return netbERROR_NAME_ALREADY_USED;
    case netbREASON_WRONG_VERSION:
        return netbERROR_WRONG_VERSION;
    case netbREASON_SERVER_FULL:
        return netbERROR_SERVER_FULL;
    default:
        return netbERROR_NONE;
    }
}
} // namespace

// The keys also serve as the text Drop logs when a hello is refused. An unlisted reason gives an
// empty string, not null.
const char* netbRefusalKey(uint32_t reason)
{
    switch (reason)
    {
    case netbREASON_WRONG_VERSION:
        return "&WrongVersion";
    case netbREASON_SERVER_FULL:
        return "&ServerFull";
    case netbREASON_NAME_ALREADY_USED:
        return "&NameAlreadyUsed";
    default:
        return "";
    }
}

// The signature is read once here. A client puts it in its hello and a server compares it with the
// one received, so both ends must have the same set of calls registered.
netbConnectionHost::netbConnectionHost(const char* version, uint32_t maxClients, Clock clock)
    : m_Signature(netbRpcRegistry::GetSignature()), m_MaxClients(maxClients), m_Clock(std::move(clock))
{
    SetVersion(version);
}

// Ends the connections without going through Drop, so no Terminated callback runs while the object
// is being destroyed.
netbConnectionHost::~netbConnectionHost()
{
    for (auto& connection : m_Connections)
        m_Host.DisconnectNow(connection->m_Peer, netbREASON_CLOSED);
    m_Host.Flush();
}

void netbConnectionHost::SetVersion(const char* version)
{
    // The version is stored without a terminator and cut to MAX_VERSION bytes. Both ends cut
    // alike, so versions that differ only past that length compare equal.
    m_Version.assign(version, version + std::min<size_t>(std::strlen(version), netbHello::MAX_VERSION));
}

bool netbConnectionHost::Host(const pfNetAddress& bind)
{
    m_IsServer = true;
    // Room for the clients and for the connections still in their handshake.
    size_t peers = m_MaxClients + 4 * netbConnectionHost::MAX_PENDING_PER_ADDRESS;
    // The limits for the whole endpoint grow with the client count: four clients give four times
    // BANDWIDTH each way.
    if (!m_Host.Create(bind, peers, BANDWIDTH * m_MaxClients, BANDWIDTH * m_MaxClients))
        return false;
    InstallInfoReceiver();
    return true;
}

void netbConnectionHost::InstallInfoReceiver()
{
    // The lambda holds this object's address and looks up m_InfoPacket for each packet, so the
    // callback may be set or changed after the endpoint is open. The receiver is installed anew
    // for each endpoint created.
    m_Host.SetRawReceiver([this](const pfNetAddress& from, const uint8_t* data, size_t size) {
        if (m_Callbacks.m_InfoPacket)
            m_Callbacks.m_InfoPacket(from, data, size);
    });
}

bool netbConnectionHost::OpenClient()
{
    m_IsServer = false;
    // An endpoint already open is reused as it is, which lets discovery and a following Join share
    // one.
    if (m_Host.IsOpen())
        return true;
    if (!m_Host.CreateClient(1))
        return false;
    m_Host.SetBandwidth(BANDWIDTH, BANDWIDTH);
    InstallInfoReceiver();
    return true;
}

// Needs an open endpoint but no connection, so it works before any handshake.
bool netbConnectionHost::SendInfo(const pfNetAddress& to, const std::vector<uint8_t>& bytes)
{
    return m_Host.IsOpen() && m_Host.SendRaw(to, bytes.data(), bytes.size());
}

bool netbConnectionHost::Join(const pfNetAddress& server, const char16_t* playerName)
{
    // Leave sets this to silence the callbacks; a new attempt must have its errors reported again.
    m_Leaving = false;
    // An endpoint opened for discovery and never connected is kept; any other attempt starts on a new endpoint
    // and forgets the connections of the one it replaces.
    if (!m_Connections.empty() || !m_Host.IsOpen())
    {
        // The records hold peers that belong to the endpoint, so they are dropped before it is
        // destroyed.
        m_Connections.clear();
        m_Host.Destroy();
    }
    if (!OpenClient())
        return false;
    netbHello hello;
    hello.m_Version = m_Version;
    hello.m_Name = netbMessage::NameBuffer(playerName);
    hello.m_Signature = m_Signature;
    // The hello is only prepared here. OnConnect sends it when the transport reports the
    // connection, so Join returning true means the attempt began, not that the server accepted.
    netbMessage::WriteHello(hello, m_PendingHello);
    pfNetPeer* peer = m_Host.Connect(server, 0);
    if (peer == nullptr)
        return false;
    auto connection = std::make_unique<netbConnection>();
    connection->m_Peer = peer;
    connection->m_PlayerName = qkUniString(playerName);
    connection->m_NameBuffer = hello.m_Name;
    m_Connections.push_back(std::move(connection));
    return true;
}

// The records stay in the list, marked closed, until Process receives the end of each one and
// OnEnded removes it. Since they are no longer established, no Terminated callback follows.
void netbConnectionHost::Leave()
{
    m_Leaving = true;
    for (auto& connection : m_Connections)
    {
        m_Host.Disconnect(connection->m_Peer, netbREASON_CLOSED);
        connection->m_State = netbConnection::State::Closed;
    }
}

// Pending connections are not counted: they take no player's place until their hello is accepted.
uint32_t netbConnectionHost::GetClientCount() const
{
    return static_cast<uint32_t>(std::count_if(m_Connections.begin(), m_Connections.end(), [](const auto& c) {
        return c->m_State == netbConnection::State::Established;
    }));
}

// A client's only connection is the first in the list. It is returned even while the handshake is
// still under way, so the caller must look at its state; a server gets null.
netbConnection* netbConnectionHost::GetServerConnection()
{
    return !m_IsServer && !m_Connections.empty() ? m_Connections.front().get() : nullptr;
}

netbConnection* netbConnectionHost::Find(pfNetPeer* peer)
{
    for (auto& connection : m_Connections)
        if (connection->m_Peer == peer)
            return connection.get();
    return nullptr;
}

// Frees the connection, so references and pointers to it end here.
void netbConnectionHost::Remove(pfNetPeer* peer)
{
    m_Connections.erase(
        std::remove_if(m_Connections.begin(), m_Connections.end(), [peer](const auto& c) { return c->m_Peer == peer; }),
        m_Connections.end());
}

// Closes a connection but leaves it in the list, so callers may drop while they walk it or hold a
// reference. OnEnded removes it later. The check for Closed makes a second drop do nothing, so
// Terminated is called at most once.
void netbConnectionHost::Drop(netbConnection& connection, uint32_t reason, const char* why)
{
    if (connection.m_State == netbConnection::State::Closed)
        return;
    char name[200];
    netbMessage::EscapeName(connection.m_NameBuffer.data(), connection.m_NameBuffer.size(), name, sizeof(name));
    qkREPORT(qkERR_WARNING, "netbConnection: peer <%s> is dropped: %s", name, why);
    // Read before the state is overwritten: a peer still in its handshake was never announced
    // through Established, so its end is not announced either.
    bool wasClient = connection.m_State == netbConnection::State::Established;
    connection.m_State = netbConnection::State::Closed;
    m_Host.Disconnect(connection.m_Peer, reason);
    if (wasClient && m_Callbacks.m_Terminated)
        m_Callbacks.m_Terminated(connection, reason);
}

// Handles the waiting network events first, then the hello deadlines, then the held hellos. All
// callbacks except those made directly by Drop's outside callers start from this call.
void netbConnectionHost::Process()
{
    pfNetEvent event;
    while (m_Host.Service(event, 0))
    {
        switch (event.m_Type)
        {
        case pfNetEventType::Connect:
            OnConnect(event.m_Peer);
            break;
        case pfNetEventType::Receive:
        case pfNetEventType::Oversize:
            // Events for a peer without a record, such as one refused in OnConnect, are ignored.
            if (netbConnection* connection = Find(event.m_Peer))
            {
                if (event.m_Type == pfNetEventType::Oversize)
                    Bad(*connection, netbReadResult::Long);
                else
                    OnReceive(*connection, event.m_Bytes);
            }
            break;
        case pfNetEventType::Disconnect:
        case pfNetEventType::Timeout:
            OnEnded(event.m_Peer, event.m_Type == pfNetEventType::Timeout, event.m_Data);
            break;
        case pfNetEventType::None:
            break;
        }
    }
    uint64_t now = m_Clock();
    // A connection whose hello is held is still pending, so it too is dropped when the first
    // player does not arrive before its deadline.
    for (auto& connection : m_Connections)
        if (connection->m_State == netbConnection::State::Pending && now >= connection->m_HelloDeadline)
            Drop(*connection, netbREASON_DROPPED, "no hello in time");
    // The hellos held for the first player are heard again once it is there (in the order they came).
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        netbConnection& connection = *m_Connections[i];
        if (connection.m_State == netbConnection::State::Pending && !connection.m_HeldHello.empty() &&
            !WaitsForFirstPlayer(connection.m_PlayerName))
        {
            // A copy is needed because OnHello clears or reassigns m_HeldHello while it works with
            // the bytes it was given. The hello is judged afresh, so a name or place taken in the
            // meantime now refuses it.
            const std::vector<uint8_t> hello = connection.m_HeldHello;
            OnHello(connection, hello);
        }
    }
}

void netbConnectionHost::OnConnect(pfNetPeer* peer)
{
    if (!m_IsServer)
    {
        // The client's handshake starts here; its state stays Connecting until the server's
        // welcome arrives.
        if (Find(peer) != nullptr)
            m_Host.Send(peer, m_PendingHello.data(), m_PendingHello.size());
        return;
    }
    uint32_t address = pfNetHost::GetAddress(peer).m_Ip;
    // Counts only unfinished handshakes from the same IP, so several players behind one address
    // can join as long as their hellos are answered.
    uint32_t pending =
        static_cast<uint32_t>(std::count_if(m_Connections.begin(), m_Connections.end(), [&](const auto& c) {
            return c->m_Address == address && c->m_State == netbConnection::State::Pending;
        }));
    if (pending >= MAX_PENDING_PER_ADDRESS)
    {
        // The peer is refused before it gets a record, so only the host-wide counter notes it.
        m_Dropped.Add(netbReadResult::UnknownId);
        m_Host.DisconnectNow(peer, netbREASON_DROPPED);
        return;
    }
    auto connection = std::make_unique<netbConnection>();
    connection->m_Peer = peer;
    connection->m_State = netbConnection::State::Pending;
    connection->m_Address = address;
    connection->m_HelloDeadline = m_Clock() + HELLO_DELAY_MS;
    connection->m_RateWindowStart = m_Clock();
    m_Connections.push_back(std::move(connection));
}

void netbConnectionHost::OnReceive(netbConnection& connection, const std::vector<uint8_t>& bytes)
{
    if (connection.m_State == netbConnection::State::Closed)
        return;
    uint64_t now = m_Clock();
    // Messages are counted in windows, not over a sliding second. With a window begun at 5000 ms,
    // a message at 5999 still adds to its count and one at 6000 opens the next.
    if (now - connection.m_RateWindowStart >= 1000)
    {
        connection.m_RateWindowStart = now;
        connection.m_RateCount = 0;
    }
    if (++connection.m_RateCount > MAX_MESSAGES_PER_SECOND)
    {
        // The text repeats the limit in figures, so it must change together with
        // MAX_MESSAGES_PER_SECOND.
        Drop(connection, netbREASON_DROPPED, "more than 200 messages a second");
        return;
    }
    if (m_IsServer && connection.m_State == netbConnection::State::Pending)
    {
        // Tested here as well as in Process, because a late hello can be read before that check
        // runs.
        if (now >= connection.m_HelloDeadline)
            Drop(connection, netbREASON_DROPPED, "no hello in time");
        else
            OnHello(connection, bytes);
        return;
    }
    if (!m_IsServer && connection.m_State == netbConnection::State::Connecting)
    {
        // Before it is established, a client accepts exactly the two welcome bytes. Anything else
        // counts as a bad message.
        if (bytes.size() == sizeof(s_Welcome) && std::memcmp(bytes.data(), s_Welcome, sizeof(s_Welcome)) == 0)
            Establish(connection);
        else
            Bad(connection, netbReadResult::UnknownId);
        return;
    }
    // The session update is recognised by its tag, low byte first, and must be taken out before
    // netbMessage::Read, which handles calls. With no callback, or one that returns false, it
    // counts as bad.
    if (!m_IsServer && bytes.size() >= 2 && bytes[0] == (SESSION_UPDATE_TAG & 0xFF) &&
        bytes[1] == (SESSION_UPDATE_TAG >> 8))
    {
        if (!m_Callbacks.m_SessionUpdate || !m_Callbacks.m_SessionUpdate(connection, bytes))
            Bad(connection, netbReadResult::UnknownId);
        return;
    }
    netbRpcMessage message;
    netbReadResult result = netbMessage::Read(bytes.data(), bytes.size(), !m_IsServer, message);
    if (result != netbReadResult::Ok)
    {
        Bad(connection, result);
        return;
    }
    // Good messages are counted per connection only; bad ones also go into the host's total.
    connection.m_Counts.Add(result);
    OnCall(connection, message);
}

// Bad messages add up over the whole life of the connection and a good one does not lower the
// count. The one that reaches MAX_BAD_MESSAGES drops the peer, so callers must expect the
// connection to be closed on return.
void netbConnectionHost::Bad(netbConnection& connection, netbReadResult result)
{
    connection.m_Counts.Add(result);
    m_Dropped.Add(result);
    if (++connection.m_BadMessages >= MAX_BAD_MESSAGES)
        Drop(connection, netbREASON_DROPPED, "16 bad messages");
}

// Accepts, holds or refuses a pending peer. A malformed hello drops it at once instead of going
// through Bad's allowance.
void netbConnectionHost::OnHello(netbConnection& connection, const std::vector<uint8_t>& bytes)
{
    netbHello hello;
    netbReadResult result = netbMessage::ReadHello(bytes.data(), bytes.size(), hello);
    if (result != netbReadResult::Ok)
    {
        m_Dropped.Add(result);
        Drop(connection, netbREASON_DROPPED, netbReadResultName(result));
        return;
    }
    // Stored before the judgement so that Drop can log the name of a refused peer.
    connection.m_NameBuffer = hello.m_Name;
    qkUniString name;
    uint32_t refusal = JudgeHello(hello, name);
    if (refusal != 0)
    {
        Drop(connection, refusal, netbRefusalKey(refusal));
        return;
    }
    connection.m_PlayerName = name;
    // The hosting machine's own player comes first in every machine's table: another one waits for it.
    if (WaitsForFirstPlayer(name))
    {
        // The connection stays pending and gets no answer; Process passes these bytes in again
        // when the first player is established.
        connection.m_HeldHello = bytes;
        return;
    }
    connection.m_HeldHello.clear();
    // The welcome must leave before Establish, whose callback may send at once: a client still
    // waiting for the welcome would count anything else as bad.
    m_Host.Send(connection.m_Peer, s_Welcome, sizeof(s_Welcome));
    Establish(connection);
}

bool netbConnectionHost::WaitsForFirstPlayer(const qkUniString& name) const
{
    // Nobody waits when no first player is set, and the first player never waits for itself.
    if (!m_IsServer || m_FirstPlayer.IsEmpty() || name == m_FirstPlayer)
        return false;
    for (const auto& other : m_Connections)
        if (other->m_State == netbConnection::State::Established && other->m_PlayerName == m_FirstPlayer)
            return false;
    return true;
}

// Returns 0 to accept, otherwise the refusal reason. The version is checked first, so a peer that
// could not take part is told so even when the server is full. A closed lobby is reported as a
// full server. The name is written only when both tests pass.
uint32_t netbConnectionHost::JudgeHello(const netbHello& hello, qkUniString& name) const
{
    if (hello.m_Version != m_Version || hello.m_Signature != m_Signature)
        return netbREASON_WRONG_VERSION;
    if (GetClientCount() >= m_MaxClients || !m_LobbyOpen)
        return netbREASON_SERVER_FULL;
    name = NameOf(hello.m_Name);
    // Only established players hold a name. Two pending peers may carry the same one, and the
    // first to be established keeps it.
    for (const auto& other : m_Connections)
        if (other->m_State == netbConnection::State::Established && other->m_PlayerName == name)
            return netbREASON_NAME_ALREADY_USED;
    return 0;
}

// Used by both ends: the server after sending its welcome, the client on receiving it. The state
// is set before the callback so that calls sent from inside it pass Send's check.
void netbConnectionHost::Establish(netbConnection& connection)
{
    connection.m_State = netbConnection::State::Established;
    pfNetHost::SetTimeout(connection.m_Peer, 3000, 5);
    if (m_Callbacks.m_Established)
        m_Callbacks.m_Established(connection);
}

void netbConnectionHost::OnCall(netbConnection& connection, const netbRpcMessage& message)
{
    const auto& args = message.m_Args;
    switch (message.m_Id)
    {
    case netbRpcRegistry::RPC_READY_TO_START_GAME:
        if (m_Callbacks.m_ReadyToStartGame)
            m_Callbacks.m_ReadyToStartGame(connection, args[0].m_Word != 0);
        return;
    case netbRpcRegistry::RPC_READY_TO_START_SIM:
        if (m_Callbacks.m_ReadyToStartSim)
            m_Callbacks.m_ReadyToStartSim(connection, args[0].m_Word != 0);
        return;
    case netbRpcRegistry::RPC_RESET_STATUS:
        if (m_Callbacks.m_ResetStatus)
            m_Callbacks.m_ResetStatus(connection);
        return;
    case netbRpcRegistry::RPC_START_GAME:
    case netbRpcRegistry::RPC_START_SIM:
    case netbRpcRegistry::RPC_START_NEW_FRAME:
        // Sent by the server only: a client that sends them is not heard.
        if (m_IsServer)
        {
            Bad(connection, netbReadResult::WrongDirection);
            return;
        }
        if (message.m_Id == netbRpcRegistry::RPC_START_GAME)
        {
            // A client uses these larger limits from the start of the game until RPC_START_SIM
            // puts back the ones Establish set.
            pfNetHost::SetTimeout(connection.m_Peer, 5000, 10);
            if (m_Callbacks.m_StartGame)
                m_Callbacks.m_StartGame(connection);
        }
        else if (message.m_Id == netbRpcRegistry::RPC_START_SIM)
        {
            pfNetHost::SetTimeout(connection.m_Peer, 3000, 5);
            if (m_Callbacks.m_StartSim)
                m_Callbacks.m_StartSim(connection);
        }
        else if (m_Callbacks.m_StartNewFrame)
            m_Callbacks.m_StartNewFrame(connection);
        return;
    default:
        // Every other call that was read correctly is passed on whole, for either direction.
        if (m_Callbacks.m_Call)
            m_Callbacks.m_Call(connection, message);
    }
}

// The last step for every recorded connection, whichever side ended it. One already marked Closed
// by Drop or Leave is removed without a Terminated callback. The callbacks run before Remove,
// while the connection they receive still exists.
void netbConnectionHost::OnEnded(pfNetPeer* peer, bool timedOut, uint32_t reason)
{
    netbConnection* connection = Find(peer);
    if (connection == nullptr)
        return;
    bool wasEstablished = connection->m_State == netbConnection::State::Established;
    bool wasConnecting = connection->m_State == netbConnection::State::Connecting;
    if (m_IsServer)
    {
        // The server passes 0 for a timeout, since no reason came from the peer.
        if (wasEstablished && m_Callbacks.m_Terminated)
            m_Callbacks.m_Terminated(*connection, timedOut ? 0 : reason);
    }
    else if (!m_Leaving)
    {
        int error = netbERROR_NONE;
        // The state at the end decides the error. A connecting client that times out gets
        // netbERROR_SERVER_LOST, and one that was refused gets the error for the reason. For an
        // established client a timeout gives netbERROR_TIMED_OUT and a disconnect
        // netbERROR_SERVER_LOST.
        if (wasConnecting)
            error = timedOut ? netbERROR_SERVER_LOST : ErrorOfRefusal(reason);
        else if (wasEstablished)
            error = timedOut ? netbERROR_TIMED_OUT : netbERROR_SERVER_LOST;
        if (wasEstablished && m_Callbacks.m_Terminated)
            m_Callbacks.m_Terminated(*connection, reason);
        if (error != netbERROR_NONE && m_Callbacks.m_ConnectionError)
            m_Callbacks.m_ConnectionError(error);
    }
    Remove(peer);
}

// Returns false, sending nothing, when the connection is not established or the message cannot be
// written.
bool netbConnectionHost::Send(netbConnection& connection, const netbRpcMessage& message)
{
    std::vector<uint8_t> bytes;
    if (connection.m_State != netbConnection::State::Established || !netbMessage::Write(message, bytes))
        return false;
    return m_Host.Send(connection.m_Peer, bytes.data(), bytes.size());
}

// Sends bytes already laid out, without Send's check of the state; the caller must know that the
// peer can take them.
bool netbConnectionHost::SendRaw(netbConnection& connection, const std::vector<uint8_t>& bytes)
{
    return m_Host.Send(connection.m_Peer, bytes.data(), bytes.size());
}

namespace {
netbRpcMessage Call(uint16_t id)
{
    netbRpcMessage message;
    message.m_Id = id;
    return message;
}

// The flag travels as one word, 1 or 0, and OnCall takes any non-zero word as true.
netbRpcMessage CallWithFlag(uint16_t id, bool value)
{
    netbRpcMessage message = Call(id);
    message.m_Args.resize(1);
    message.m_Args[0].m_Word = value ? 1 : 0;
    return message;
}
} // namespace

bool netbConnectionHost::rpcReadyToStartGame(netbConnection& connection, bool ready)
{
    return Send(connection, CallWithFlag(netbRpcRegistry::RPC_READY_TO_START_GAME, ready));
}

// For the server only, like rpcStartSim and rpcStartNewFrame: a server that receives one of these
// counts it as a bad message.
bool netbConnectionHost::rpcStartGame(netbConnection& connection)
{
    return Send(connection, Call(netbRpcRegistry::RPC_START_GAME));
}

bool netbConnectionHost::rpcReadyToStartSim(netbConnection& connection, bool ready)
{
    return Send(connection, CallWithFlag(netbRpcRegistry::RPC_READY_TO_START_SIM, ready));
}

bool netbConnectionHost::rpcStartSim(netbConnection& connection)
{
    return Send(connection, Call(netbRpcRegistry::RPC_START_SIM));
}

bool netbConnectionHost::rpcStartNewFrame(netbConnection& connection)
{
    return Send(connection, Call(netbRpcRegistry::RPC_START_NEW_FRAME));
}

// Carries no argument, and OnCall accepts it on either end.
bool netbConnectionHost::rpcResetStatus(netbConnection& connection)
{
    return Send(connection, Call(netbRpcRegistry::RPC_RESET_STATUS));
}
