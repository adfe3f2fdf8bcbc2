// netgInfoPacket: the discovery datagrams through which clients find servers before any connection exists:
// ping, ping answer, query and query answer, with their reader that checks every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Layout: two tag bytes 0xFF, the type, then the fields of the type, little-endian; a text is a u8 count and
// its characters. A datagram is read only when its length is exactly that of its fields.
struct netgInfoPacket
{
    enum Type : uint8_t
    {
        PING = 8,
        PING_ANSWER = 9,
        QUERY = 10,
        QUERY_ANSWER = 11,
    };
    static constexpr uint32_t MAX_IDENTITY = 255;
    static constexpr uint32_t MAX_TEXT = 40;
    static constexpr uint32_t NAME_UNITS = 40;

    uint8_t m_Type = PING;
    uint64_t m_Nonce = 0;
    // Ping: the session identity.
    std::string m_Identity;
    // Ping answer and query: the token the server computed for the sender.
    uint32_t m_Token = 0;
    // Query answer: the server's name (40 UTF-16 units, zero-padded), its text, its players and the version.
    std::u16string m_ServerName;
    std::string m_ServerText;
    uint32_t m_Players = 0;
    uint32_t m_MaxPlayers = 0;
    std::string m_Version;

    // false when the bytes are not one whole packet of a known type within its limits.
    static bool Read(const uint8_t* data, size_t size, netgInfoPacket& out);
    // false when a field is above its limit.
    bool Write(std::vector<uint8_t>& out) const;
    // The token a server hands to the sender of a ping: a keyed hash (SipHash-2-4) of the sender's address and
    // the nonce, so that only a machine that received the answer can query.
    static uint32_t Token(const uint8_t key[16], uint32_t ip, uint16_t port, uint64_t nonce);
};
