// pfNetHost: one IPv4 UDP endpoint that connects to peers and carries their messages.
#include "pfNetHost.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {
// ENet's start-up is global; it is made once and lives as long as the process.
bool StartEnet()
{
    static std::once_flag s_Once;
    static bool s_Ok = false;
    std::call_once(s_Once, [] { s_Ok = enet_initialize() == 0; });
    return s_Ok;
}

// The host being serviced on this thread, whose raw receiver the intercept calls.
thread_local pfNetHost* s_Servicing = nullptr;

// ENet keeps the address in network byte order but the port in host order, so only m_Ip is
// converted.
ENetAddress ToEnet(const pfNetAddress& address)
{
    ENetAddress out{};
    out.host = htonl(address.m_Ip);
    out.port = address.m_Port;
    return out;
}
} // namespace

pfNetHost::~pfNetHost()
{
    Destroy();
}

bool pfNetHost::LookUpLocalAddresses(std::vector<uint32_t>& out)
{
    // The interfaces' own addresses, in the order the system lists them: no name is looked up, so no resolver
    // traffic leaves the machine.
    out.clear();
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        if (std::find(out.begin(), out.end(), ip) == out.end())
            out.push_back(ip);
    }
    freeifaddrs(interfaces);
    return true;
}

void pfNetHost::FormatAddress(uint32_t ip, char* out, size_t outSize)
{
    // 0x7F000001 gives 127.0.0.1. The longest text needs 16 bytes with its terminator, and
    // snprintf cuts it to fit a smaller buffer.
    std::snprintf(out, outSize, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
}

bool pfNetHost::ParseAddress(const char* text, uint16_t port, pfNetAddress& out)
{
    in_addr parsed{};
    if (text == nullptr || inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    out.m_Ip = ntohl(parsed.s_addr);
    out.m_Port = port;
    return true;
}

bool pfNetHost::Create(const pfNetAddress& bind, size_t maxPeers, uint32_t inBandwidth, uint32_t outBandwidth)
{
    // An endpoint that is already open is closed first, and stays closed if the rest fails.
    // m_RawReceiver is kept and serves the new host.
    Destroy();
    if (!StartEnet() || maxPeers == 0)
        return false;
    ENetAddress address = ToEnet(bind);
    m_Host = enet_host_create(&address, maxPeers, 1, inBandwidth, outBandwidth);
    if (m_Host == nullptr)
        return false;
    Prepare();
    return true;
}

bool pfNetHost::CreateClient(size_t maxPeers)
{
    Destroy();
    if (!StartEnet() || maxPeers == 0)
        return false;
    m_Host = enet_host_create(nullptr, maxPeers, 1, 0, 0);
    if (m_Host == nullptr)
        return false;
    Prepare();
    // A client looks for servers with datagrams to the network's broadcast address.
    enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_BROADCAST, 1);
    return true;
}

void pfNetHost::Prepare()
{
    // A peer cannot make this host gather a message above the limit from its fragments.
    m_Host->maximumPacketSize = MAX_PACKET;
    // Limits the data a peer may have waiting to be delivered: 64 x 8192 = 524288 bytes.
    m_Host->maximumWaitingData = 64 * MAX_PACKET;
    m_Host->intercept = &pfNetHost::Intercept;
}

void pfNetHost::SetRawReceiver(RawReceiver receiver)
{
    m_RawReceiver = std::move(receiver);
}

int pfNetHost::Intercept(_ENetHost* host, ENetEvent*)
{
    // The length is tested first because the two tag bytes are read next. Returning 0 hands the
    // datagram back to ENet.
    if (host->receivedDataLength < 2 || host->receivedData[0] != RAW_TAG || host->receivedData[1] != RAW_TAG)
        return 0;
    pfNetHost* self = s_Servicing;
    if (self != nullptr && self->m_Host == host && self->m_RawReceiver)
    {
        pfNetAddress from;
        from.m_Ip = ntohl(host->receivedAddress.host);
        from.m_Port = host->receivedAddress.port;
        // The bytes lie in ENet's receive buffer, which a later datagram overwrites, so the
        // receiver must copy what it keeps.
        self->m_RawReceiver(from, host->receivedData, host->receivedDataLength);
    }
    // ENet would drop it anyway; taken here, it reaches no peer.
    return 1;
}

// Also frees the peers, so pfNetPeer pointers from this host are invalid afterwards. ENet does not
// tell the other sides; they learn of it only if disconnected beforehand.
void pfNetHost::Destroy()
{
    if (m_Host != nullptr)
        enet_host_destroy(m_Host);
    m_Host = nullptr;
}

uint16_t pfNetHost::GetPort() const
{
    if (m_Host == nullptr)
        return 0;
    ENetAddress address{};
    if (enet_socket_get_address(m_Host->socket, &address) != 0)
        return 0;
    return address.port;
}

pfNetPeer* pfNetHost::Connect(const pfNetAddress& to, uint32_t data)
{
    if (m_Host == nullptr)
        return nullptr;
    ENetAddress address = ToEnet(to);
    // The peer is returned before the other side has answered; Send refuses it until Service has
    // seen the connection made.
    return enet_host_connect(m_Host, &address, 1, data);
}

// The peer stays valid until Service hands out its last event, yet Send already refuses it,
// because its state is no longer connected. A zero reason would reach a pfNetHost on the other
// side as Timeout.
void pfNetHost::Disconnect(pfNetPeer* peer, uint32_t reason)
{
    if (peer != nullptr)
        enet_peer_disconnect_later(peer, reason);
}

void pfNetHost::DisconnectNow(pfNetPeer* peer, uint32_t reason)
{
    if (peer != nullptr)
        enet_peer_disconnect_now(peer, reason);
}

bool pfNetHost::Send(pfNetPeer* peer, const void* data, size_t size, bool reliable)
{
    if (peer == nullptr || size > MAX_PACKET || peer->state != ENET_PEER_STATE_CONNECTED)
        return false;
    // ENet copies the data into the packet, so the caller may reuse its buffer. The packet waits
    // until Flush or the next Service.
    ENetPacket* packet = enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet == nullptr)
        return false;
    if (enet_peer_send(peer, 0, packet) != 0)
    {
        // ENet takes the packet over only when queueing succeeds; after a failure it still belongs
        // to this method.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void pfNetHost::Flush()
{
    if (m_Host != nullptr)
        enet_host_flush(m_Host);
}

bool pfNetHost::Service(pfNetEvent& event, uint32_t timeoutMs)
{
    event = pfNetEvent{};
    if (m_Host == nullptr)
        return false;
    ENetEvent raw{};
    // The previous host is saved and put back, so that a raw receiver may service another host
    // from within its call without the outer one losing its place.
    pfNetHost* outer = s_Servicing;
    s_Servicing = this;
    int serviced = enet_host_service(m_Host, &raw, timeoutMs);
    s_Servicing = outer;
    if (serviced <= 0)
        return false;
    event.m_Peer = raw.peer;
    event.m_Data = raw.data;
    switch (raw.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        event.m_Type = pfNetEventType::Connect;
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        // ENet reports a time-out as a disconnection without reason, as it does the end of this side's own
        // disconnection: every reason a peer sends is non-zero.
        event.m_Type = raw.data != 0 ? pfNetEventType::Disconnect : pfNetEventType::Timeout;
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (raw.packet->dataLength > MAX_PACKET)
        {
            event.m_Type = pfNetEventType::Oversize;
            event.m_Data = static_cast<uint32_t>(raw.packet->dataLength);
        }
        else
        {
            event.m_Type = pfNetEventType::Receive;
            event.m_Bytes.assign(raw.packet->data, raw.packet->data + raw.packet->dataLength);
        }
        // The received packet belongs to this side, so it is freed here, after its bytes have been
        // copied or its size noted.
        enet_packet_destroy(raw.packet);
        break;
    default:
        return false;
    }
    return true;
}

// The data goes out as given: the caller puts the two RAW_TAG bytes in front if a pfNetHost is to
// pass it to its raw receiver.
bool pfNetHost::SendRaw(const pfNetAddress& to, const void* data, size_t size)
{
    if (m_Host == nullptr)
        return false;
    ENetAddress address = ToEnet(to);
    ENetBuffer buffer{};
    buffer.data = const_cast<void*>(data);
    buffer.dataLength = size;
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) >= 0;
}

pfNetAddress pfNetHost::GetAddress(const pfNetPeer* peer)
{
    pfNetAddress out;
    if (peer != nullptr)
    {
        out.m_Ip = ntohl(peer->address.host);
        out.m_Port = peer->address.port;
    }
    return out;
}

uint32_t pfNetHost::GetRoundTripTime(const pfNetPeer* peer)
{
    return peer != nullptr ? peer->roundTripTime : 0;
}

void pfNetHost::SetPingInterval(pfNetPeer* peer, uint32_t ms)
{
    if (peer != nullptr)
        enet_peer_ping_interval(peer, ms);
}

void pfNetHost::SetTimeout(pfNetPeer* peer, uint32_t periodMs, uint32_t retries)
{
    // Minimum and maximum wait are equal, so elapsed time decides: 500 ms and 10 retries allow
    // 5000 ms without an acknowledgement. ENet takes 0 as a request for its own defaults.
    if (peer != nullptr)
        enet_peer_timeout(peer, retries, periodMs * retries, periodMs * retries);
}

// A closed host ignores the limits and does not store them; a later Create sets its own.
void pfNetHost::SetBandwidth(uint32_t inBandwidth, uint32_t outBandwidth)
{
    if (m_Host != nullptr)
        enet_host_bandwidth_limit(m_Host, inBandwidth, outBandwidth);
}
