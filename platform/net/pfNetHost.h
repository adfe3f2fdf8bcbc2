// pfNetHost: one IPv4 UDP endpoint that connects to peers and carries their messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

// A connection to a remote host; owned by the host that made or accepted it, valid until its Disconnect or
// Timeout event has been handed out.
using pfNetPeer = _ENetPeer;

// An IPv4 address and port, host byte order.
struct pfNetAddress
{
    uint32_t m_Ip = 0;
    uint16_t m_Port = 0;
    bool operator==(const pfNetAddress&) const = default;
};

enum class pfNetEventType
{
    None,
    // A connection is established; m_Data is the data the connecting side passed to Connect.
    Connect,
    // The peer disconnected (or refused a connect) with the non-zero reason in m_Data.
    Disconnect,
    // The peer stopped answering, or this side's own disconnection completed.
    Timeout,
    // A message arrived in m_Bytes.
    Receive,
    // A message above the packet limit arrived and was dropped; m_Data is its size.
    Oversize,
};

struct pfNetEvent
{
    pfNetEventType m_Type = pfNetEventType::None;
    pfNetPeer* m_Peer = nullptr;
    uint32_t m_Data = 0;
    std::vector<uint8_t> m_Bytes;
};

class pfNetHost
{
public:
    // The largest message a host sends or accepts.
    static constexpr size_t MAX_PACKET = 8192;

    pfNetHost() = default;
    ~pfNetHost();
    pfNetHost(const pfNetHost&) = delete;
    pfNetHost& operator=(const pfNetHost&) = delete;

    // The IPv4 addresses of this machine's interfaces, each once, in the system's order; false when they cannot
    // be listed.
    static bool LookUpLocalAddresses(std::vector<uint32_t>& out);
    // The dotted text of an address.
    static void FormatAddress(uint32_t ip, char* out, size_t outSize);

    // Parses a dotted IPv4 text ("127.0.0.1"); false when it is not one.
    static bool ParseAddress(const char* text, uint16_t port, pfNetAddress& out);

    // Opens the endpoint on the address (port 0: a port the system chooses) for at most maxPeers connections;
    // bandwidths in bytes per second, 0 for no limit. false when the socket cannot be opened.
    bool Create(const pfNetAddress& bind, size_t maxPeers, uint32_t inBandwidth = 0, uint32_t outBandwidth = 0);
    // A host that only connects out: the system chooses its port.
    bool CreateClient(size_t maxPeers = 1);
    void Destroy();
    bool IsOpen() const { return m_Host != nullptr; }
    // The port the endpoint listens on (the system's choice when it was created with 0).
    uint16_t GetPort() const;

    // Starts a connection; data travels with the request. null when no connection slot is free.
    pfNetPeer* Connect(const pfNetAddress& to, uint32_t data);
    // Ends a connection after its queued messages, with the reason (non-zero) the other side receives.
    void Disconnect(pfNetPeer* peer, uint32_t reason);
    // Ends a connection at once, telling the peer the reason; no event follows for it here.
    void DisconnectNow(pfNetPeer* peer, uint32_t reason);
    // Queues a message; reliable messages arrive once and in order. false above MAX_PACKET or when the
    // message cannot be queued.
    bool Send(pfNetPeer* peer, const void* data, size_t size, bool reliable = true);
    // Sends queued messages now.
    void Flush();
    // Takes the next event, waiting at most timeoutMs for one; false when none came.
    bool Service(pfNetEvent& event, uint32_t timeoutMs);

    // Sends one raw UDP datagram from this host's socket; false when the system refused it.
    bool SendRaw(const pfNetAddress& to, const void* data, size_t size);
    // Raw datagrams that begin with RAW_TAG (two bytes 0xFF: a header ENet never accepts from a host without a
    // compressor) go to the receiver while the host is serviced, whole and unchecked; every other datagram
    // is ENet's.
    static constexpr uint8_t RAW_TAG = 0xFF;
    using RawReceiver = std::function<void(const pfNetAddress& from, const uint8_t* data, size_t size)>;
    void SetRawReceiver(RawReceiver receiver);

    static pfNetAddress GetAddress(const pfNetPeer* peer);
    // The mean round-trip time in milliseconds.
    static uint32_t GetRoundTripTime(const pfNetPeer* peer);
    // How often an idle connection pings, in milliseconds.
    static void SetPingInterval(pfNetPeer* peer, uint32_t ms);
    // A peer that answers none of its reliable messages for retries attempts of the period is timed out.
    static void SetTimeout(pfNetPeer* peer, uint32_t periodMs, uint32_t retries);
    // Bandwidth limits of the whole host, bytes per second, 0 for no limit.
    void SetBandwidth(uint32_t inBandwidth, uint32_t outBandwidth);

private:
    void Prepare();
    static int Intercept(_ENetHost* host, struct _ENetEvent* event);

    _ENetHost* m_Host = nullptr;
    RawReceiver m_RawReceiver;
};
