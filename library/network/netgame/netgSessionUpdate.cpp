// netgSessionUpdate: the server's update of the session object to its clients: the session's information block
// and the players' pings, with its reader that checks every byte.
#include "netgSessionUpdate.h"

#include "netbConnection.h"

namespace {
// Cursor over bytes it does not own, so the buffer must outlive it. Each read checks the bytes
// left before it touches them and returns false when too few remain. m_At never passes m_Size,
// which keeps the unsigned m_Size - m_At from wrapping.
class UpdateReader
{
public:
    UpdateReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool U8(uint8_t& v)
    {
        if (m_Size - m_At < 1)
            return false;
        v = m_Data[m_At++];
        return true;
    }
    bool U16(uint16_t& v)
    {
        if (m_Size - m_At < 2)
            return false;
        // Low byte first: the bytes FE FF give 0xFFFE.
        v = uint16_t(m_Data[m_At] | m_Data[m_At + 1] << 8);
        m_At += 2;
        return true;
    }
    bool Text(std::string& text)
    {
        uint8_t count;
        // U8 must run first, so that the bytes left are counted after the count byte.
        if (!U8(count) || m_Size - m_At < count)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Data + m_At), count);
        m_At += count;
        return true;
    }
    bool AtEnd() const { return m_At == m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

void PutUpdateU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

bool InTenBitsRange(int16_t v)
{
    // -512 would fit in ten signed bits but is refused too.
    return v >= -511 && v <= 511;
}
} // namespace

bool netgSessionUpdate::Read(const uint8_t* data, size_t size, netgSessionUpdate& out)
{
    UpdateReader in(data, size);
    // Clears what an earlier read left, so a block whose flag is not set reads as defaults. After
    // a false return, out may hold the fields read so far.
    out = netgSessionUpdate();
    uint16_t tag;
    // An unknown flag bit fails the read.
    if (!in.U16(tag) || tag != netbConnectionHost::SESSION_UPDATE_TAG || !in.U8(out.m_Flags) ||
        (out.m_Flags & ~(INFORMATION | PINGS)) != 0)
        return false;
    if (out.m_Flags & INFORMATION)
    {
        netgSessionInformation& info = out.m_Information;
        uint16_t v3, v4, bytes;
        if (!in.U8(info.m_Value1) || info.m_Value1 > 15 || !in.U8(info.m_Value2) || info.m_Value2 > 3 || !in.U16(v3) ||
            !in.U16(v4) || !in.U16(bytes))
            return false;
        info.m_Value3 = int16_t(v3);
        info.m_Value4 = int16_t(v4);
        if (!InTenBitsRange(info.m_Value3) || !InTenBitsRange(info.m_Value4))
            return false;
        // The text: its units, then one zero unit that ends it.
        if (bytes < 2 || bytes % 2 != 0 || bytes > 2 * (MAX_TEXT_UNITS + 1))
            return false;
        for (uint16_t i = 0; i < bytes / 2; ++i)
        {
            uint16_t unit;
            if (!in.U16(unit))
                return false;
            bool last = i + 1 == bytes / 2;
            // A zero unit must stand at the end and nowhere before it: with 6 bytes, units 0 and 1
            // are nonzero and unit 2 is zero.
            if ((unit == 0) != last)
                return false;
            if (!last)
                info.m_Text.push_back(char16_t(unit));
        }
        // Text 2 comes before text 1, as Write puts them.
        if (!in.Text(info.m_Text2) || !in.Text(info.m_Text1))
            return false;
    }
    if (out.m_Flags & PINGS)
        for (uint16_t& ping : out.m_Pings)
            if (!in.U16(ping) || ping > MAX_PING)
                return false;
    // Bytes left over after the flagged blocks fail the read.
    return in.AtEnd();
}

// Replaces the contents of out. On false it may already hold the tag, the flags and more, so the
// caller must not send it.
bool netgSessionUpdate::Write(std::vector<uint8_t>& out) const
{
    out.clear();
    PutUpdateU16(out, netbConnectionHost::SESSION_UPDATE_TAG);
    out.push_back(m_Flags);
    if (m_Flags & INFORMATION)
    {
        const netgSessionInformation& info = m_Information;
        // A zero inside m_Text would end it early for Read, and the other two texts have one-byte
        // counts, hence 255.
        if (info.m_Value1 > 15 || info.m_Value2 > 3 || !InTenBitsRange(info.m_Value3) ||
            !InTenBitsRange(info.m_Value4) || info.m_Text.size() > MAX_TEXT_UNITS ||
            info.m_Text.find(u'\0') != std::u16string::npos || info.m_Text1.size() > 255 || info.m_Text2.size() > 255)
            return false;
        out.push_back(info.m_Value1);
        out.push_back(info.m_Value2);
        PutUpdateU16(out, uint16_t(info.m_Value3));
        PutUpdateU16(out, uint16_t(info.m_Value4));
        PutUpdateU16(out, uint16_t(2 * (info.m_Text.size() + 1)));
        for (char16_t unit : info.m_Text)
            PutUpdateU16(out, uint16_t(unit));
        PutUpdateU16(out, 0);
        out.push_back(uint8_t(info.m_Text2.size()));
        out.insert(out.end(), info.m_Text2.begin(), info.m_Text2.end());
        out.push_back(uint8_t(info.m_Text1.size()));
        out.insert(out.end(), info.m_Text1.begin(), info.m_Text1.end());
    }
    if (m_Flags & PINGS)
        for (uint16_t ping : m_Pings)
        {
            if (ping > MAX_PING)
                return false;
            PutUpdateU16(out, ping);
        }
    return true;
}
