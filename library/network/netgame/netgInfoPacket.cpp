// netgInfoPacket: the discovery datagrams through which clients find servers before any connection exists:
// ping, ping answer, query and query answer, with their reader that checks every byte.
#include "netgInfoPacket.h"

#include "pfNetHost.h"

namespace {

// Reads little-endian fields and texts; once a read runs past the end every later one fails too.
class InfoReader
{
public:
    InfoReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        // A failed read returns before v is written, so a caller must not use v after false.
        if (!Bytes(b, 4))
            return false;
        // The first byte is the lowest: 78 56 34 12 reads as 0x12345678. Each byte is widened to
        // uint32_t before its shift, because a byte promoted to int could overflow when shifted by
        // 24.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool U64(uint64_t& v)
    {
        uint32_t low, high;
        if (!U32(low) || !U32(high))
            return false;
        v = uint64_t(high) << 32 | low;
        return true;
    }
    bool Text(std::string& text, uint32_t limit)
    {
        uint8_t count;
        // The room is tested as a remainder. m_At never passes m_Size, so the subtraction cannot
        // wrap. A count of 41 with a limit of 40 fails here even when the bytes are present.
        if (!U8(count) || count > limit || m_Size - m_At < count)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Data + m_At), count);
        m_At += count;
        return true;
    }
    bool Bytes(uint8_t* out, size_t count)
    {
        if (m_Size - m_At < count)
            return false;
        for (size_t i = 0; i < count; ++i)
            out[i] = m_Data[m_At + i];
        m_At += count;
        return true;
    }
    // Read ends with this test, so a datagram with even one byte after its last field is refused.
    bool AtEnd() const { return m_At == m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    PutU32(out, uint32_t(v));
    PutU32(out, uint32_t(v >> 32));
}

// The limit must stay at or below 255, since the length travels in one byte. On false nothing has
// been appended by this call.
bool PutText(std::vector<uint8_t>& out, const std::string& text, uint32_t limit)
{
    if (text.size() > limit)
        return false;
    out.push_back(uint8_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

// bits must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined for a
// 64-bit value.
uint64_t Rotate(uint64_t v, int bits)
{
    return (v << bits) | (v >> (64 - bits));
}

// Mixes the four state words in place. The statements depend on each other's results, so their
// order and rotation counts are part of the hash.
void SipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3)
{
    v0 += v1;
    v1 = Rotate(v1, 13) ^ v0;
    v0 = Rotate(v0, 32);
    v2 += v3;
    v3 = Rotate(v3, 16) ^ v2;
    v0 += v3;
    v3 = Rotate(v3, 21) ^ v0;
    v2 += v1;
    v1 = Rotate(v1, 17) ^ v2;
    v2 = Rotate(v2, 32);
}

// Runs from the last byte to the first, so p[0] ends up lowest whatever the byte order of the
// machine.
uint64_t Load64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

// A packet that fails on its tag leaves out untouched; a later failure leaves it reset and partly
// filled, so out counts only when the result is true.
bool netgInfoPacket::Read(const uint8_t* data, size_t size, netgInfoPacket& out)
{
    InfoReader in(data, size);
    uint8_t tag[2];
    if (!in.Bytes(tag, 2) || tag[0] != pfNetHost::RAW_TAG || tag[1] != pfNetHost::RAW_TAG)
        return false;
    // Resetting first keeps a reused object from carrying fields of an earlier packet into a type
    // that does not send them.
    out = netgInfoPacket();
    if (!in.U8(out.m_Type) || !in.U64(out.m_Nonce))
        return false;
    switch (out.m_Type)
    {
    case PING:
        if (!in.Text(out.m_Identity, MAX_IDENTITY))
            return false;
        break;
    case PING_ANSWER:
    case QUERY:
        if (!in.U32(out.m_Token))
            return false;
        break;
    case QUERY_ANSWER: {
        // The name has a fixed size on the wire, 80 bytes for 40 units, so all of it is consumed
        // even when the name is short; the text after it would otherwise be read from the wrong
        // place.
        uint8_t name[2 * NAME_UNITS];
        if (!in.Bytes(name, sizeof(name)))
            return false;
        // The name is the units up to the first zero unit.
        for (uint32_t i = 0; i < NAME_UNITS; ++i)
        {
            char16_t unit = char16_t(name[2 * i] | name[2 * i + 1] << 8);
            if (unit == 0)
                break;
            out.m_ServerName.push_back(unit);
        }
        if (!in.Text(out.m_ServerText, MAX_TEXT) || !in.U32(out.m_Players) || !in.U32(out.m_MaxPlayers) ||
            !in.Text(out.m_Version, MAX_TEXT))
            return false;
        break;
    }
    default:
        return false;
    }
    return in.AtEnd();
}

// The field order of each type must match Read. When the result is false, out can hold the
// beginning of a packet and must not be sent.
bool netgInfoPacket::Write(std::vector<uint8_t>& out) const
{
    out.clear();
    out.push_back(pfNetHost::RAW_TAG);
    out.push_back(pfNetHost::RAW_TAG);
    out.push_back(m_Type);
    PutU64(out, m_Nonce);
    switch (m_Type)
    {
    case PING:
        return PutText(out, m_Identity, MAX_IDENTITY);
    case PING_ANSWER:
    case QUERY:
        PutU32(out, m_Token);
        return true;
    case QUERY_ANSWER:
        if (m_ServerName.size() > NAME_UNITS)
            return false;
        // Short names are filled with zero units. A name of exactly 40 units has no zero unit at
        // all, and Read then stops at its own unit count.
        for (uint32_t i = 0; i < NAME_UNITS; ++i)
        {
            char16_t unit = i < m_ServerName.size() ? m_ServerName[i] : 0;
            out.push_back(uint8_t(unit & 0xFF));
            out.push_back(uint8_t(unit >> 8));
        }
        if (!PutText(out, m_ServerText, MAX_TEXT))
            return false;
        PutU32(out, m_Players);
        PutU32(out, m_MaxPlayers);
        return PutText(out, m_Version, MAX_TEXT);
    default:
        return false;
    }
}

// Nothing is remembered per sender: the same key, address, port and nonce give the same token
// again, so the server can recompute it when the query arrives.
uint32_t netgInfoPacket::Token(const uint8_t key[16], uint32_t ip, uint16_t port, uint64_t nonce)
{
    uint64_t k0 = Load64(key), k1 = Load64(key + 8);
    uint64_t v0 = 0x736f6d6570736575ull ^ k0, v1 = 0x646f72616e646f6dull ^ k1;
    uint64_t v2 = 0x6c7967656e657261ull ^ k0, v3 = 0x7465646279746573ull ^ k1;
    // Two words of message (address and port, then the nonce) and the closing word with the length 16.
    const uint64_t words[3] = {uint64_t(ip) << 16 | port, nonce, uint64_t(16) << 56};
    for (uint64_t m : words)
    {
        v3 ^= m;
        SipRound(v0, v1, v2, v3);
        SipRound(v0, v1, v2, v3);
        v0 ^= m;
    }
    v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i)
        SipRound(v0, v1, v2, v3);
    uint64_t hash = v0 ^ v1 ^ v2 ^ v3;
    // The upper half is folded onto the lower one because the packet's token field has only 32
    // bits.
    return uint32_t(hash ^ (hash >> 32));
}
