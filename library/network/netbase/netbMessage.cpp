// netbMessage: a remote call as it travels, its reader that checks every byte from a peer, and its writer.
#include "netbMessage.h"

#include <cstdio>

namespace {
// Turns call and hello messages into bytes and back, treating every byte read as unchecked input.
// A call's layout comes from its netbRpcRegistry entry: Read and Write walk that entry's argument
// types in the same order and pass each value through CheckArg, so both sides apply one set of
// rules. The hello has a fixed layout and its own reader and writer. Reading stops at the first
// failure and reports it as a netbReadResult. No state is kept between calls.
constexpr uint32_t MAX_NAME_UNITS = 32;

// Walks forward over borrowed bytes; the input must outlive the cursor and the pointers Take hands
// out.
class Cursor
{
public:
    Cursor(const uint8_t* data, size_t size) : m_Data(data), m_Left(size) {}
    bool Take(size_t count, const uint8_t*& bytes)
    {
        // Comparing with what is left, before moving the pointer, keeps a huge count from
        // overflowing. A failed Take changes neither the cursor nor the caller's pointer.
        if (count > m_Left)
            return false;
        bytes = m_Data;
        m_Data += count;
        m_Left -= count;
        return true;
    }
    bool U8(uint32_t& v)
    {
        const uint8_t* b = nullptr;
        if (!Take(1, b))
            return false;
        v = b[0];
        return true;
    }
    bool U16(uint32_t& v)
    {
        const uint8_t* b = nullptr;
        if (!Take(2, b))
            return false;
        v = b[0] | (b[1] << 8);
        return true;
    }
    bool U32(uint32_t& v)
    {
        const uint8_t* b = nullptr;
        if (!Take(4, b))
            return false;
        // The top byte is cast first because shifting it as an int could reach the sign bit. Bytes
        // 78 56 34 12 give 0x12345678.
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    size_t Left() const { return m_Left; }

private:
    const uint8_t* m_Data;
    size_t m_Left;
};

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Joining single bytes avoids any need for alignment and any dependence on the host's byte order.
// There is no bounds check: the caller must keep 2 * i + 1 below the size.
uint32_t Unit(const uint8_t* bytes, size_t i)
{
    return bytes[2 * i] | (bytes[2 * i + 1] << 8);
}

// The checks of one argument's value, shared by the reader and the writer.
netbReadResult CheckArg(netbArgType type, const netbArgValue& value)
{
    switch (type)
    {
    case netbArgType::Bool:
        return value.m_Word <= 1 ? netbReadResult::Ok : netbReadResult::BadBool;
    case netbArgType::U32:
    case netbArgType::S32:
        return netbReadResult::Ok;
    case netbArgType::Buffer:
        return value.m_Bytes.size() <= netbMAX_BUFFER ? netbReadResult::Ok : netbReadResult::BufferTooLong;
    case netbArgType::UniText:
        if (value.m_Bytes.size() > netbMAX_BUFFER)
            return netbReadResult::BufferTooLong;
        // An empty text passes, and its characters are not examined as a name's are.
        return value.m_Bytes.size() % 2 == 0 ? netbReadResult::Ok : netbReadResult::OddText;
    case netbArgType::UniName:
        if (value.m_Bytes.size() > netbMAX_BUFFER)
            return netbReadResult::BufferTooLong;
        if (value.m_Bytes.size() % 2 != 0)
            return netbReadResult::OddText;
        return netbMessage::IsValidName(value.m_Bytes.data(), value.m_Bytes.size()) ? netbReadResult::Ok
                                                                                    : netbReadResult::BadName;
    }
    // Reached only by a value outside the enum, as the switch covers the listed types.
    return netbReadResult::UnknownId;
}

bool IsBuffer(netbArgType type)
{
    return type == netbArgType::Buffer || type == netbArgType::UniText || type == netbArgType::UniName;
}
} // namespace

const char* netbReadResultName(netbReadResult result)
{
    // The order must match netbReadResult, because the value is the index; a new outcome needs its
    // name at the same position.
    static const char* const s_Names[] = {"ok",       "unknown id",      "wrong direction", "short",
                                          "long",     "buffer too long", "odd text",        "bad flag",
                                          "bad name", "bad version"};
    size_t i = static_cast<size_t>(result);
    return i < sizeof(s_Names) / sizeof(s_Names[0]) ? s_Names[i] : "?";
}

uint32_t netbReadCounts::Dropped() const
{
    uint32_t total = 0;
    // Starts at 1 to skip Ok, which must therefore stay the first outcome.
    for (size_t i = 1; i < m_Count.size(); ++i)
        total += m_Count[i];
    return total;
}

bool netbMessage::IsValidName(const uint8_t* bytes, size_t size)
{
    // The size counts the zero unit, so one character is 4 bytes and 32 are 66. An empty name is 2
    // bytes and fails here.
    if (bytes == nullptr || size % 2 != 0 || size < 4 || size > 2 * (MAX_NAME_UNITS + 1))
        return false;
    size_t units = size / 2;
    if (Unit(bytes, units - 1) != 0)
        return false;
    for (size_t i = 0; i + 1 < units; ++i)
    {
        uint32_t u = Unit(bytes, i);
        // Refuses the C0 and C1 controls, delete, and the Unicode line and paragraph separators.
        // Zero falls under the first test, so a name cannot hold an early terminator.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

// A null or empty text gives just the zero unit, which IsValidName refuses. Length is not limited
// here.
std::vector<uint8_t> netbMessage::NameBuffer(const char16_t* text)
{
    std::vector<uint8_t> out;
    for (const char16_t* c = text; c != nullptr && *c != 0; ++c)
        PutU16(out, *c);
    PutU16(out, 0);
    return out;
}

// Accepts names that failed the check: an odd last byte is ignored, and a missing terminator is
// covered by the size and unit limits.
void netbMessage::EscapeName(const uint8_t* bytes, size_t size, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return;
    size_t at = 0;
    out[0] = 0;
    for (size_t i = 0; i < size / 2 && i < MAX_NAME_UNITS; ++i)
    {
        uint32_t u = Unit(bytes, i);
        if (u == 0)
            break;
        char piece[16];
        if (u >= 0x20 && u < 0x7F && u != '\\')
            std::snprintf(piece, sizeof(piece), "%c", static_cast<char>(u));
        else
            std::snprintf(piece, sizeof(piece), "\\u%04X", u);
        size_t len = std::char_traits<char>::length(piece);
        // Stops before a piece that would not fit whole, so an escape is never cut. With 32
        // escaped units of 6 characters, the full result needs 193 bytes.
        if (at + len + 1 > outSize)
            break;
        // Copies the piece's terminator as well; the next piece overwrites it, so the output is
        // terminated after every step.
        for (size_t k = 0; k <= len; ++k)
            out[at + k] = piece[k];
        at += len;
    }
}

// For id 1, the bytes 01 00 01 read as Ok, 01 00 02 as BadBool, and 01 00 01 00 as Long. After a
// failure, out may hold the arguments read so far and must not be used.
netbReadResult netbMessage::Read(const uint8_t* data, size_t size, bool fromServer, netbRpcMessage& out)
{
    out = netbRpcMessage{};
    Cursor in(data, size);
    uint32_t id = 0;
    if (data == nullptr || !in.U16(id))
        return netbReadResult::Short;
    const netbRpcInfo* info = netbRpcRegistry::Find(id);
    if (info == nullptr || !info->m_IsCall)
        return netbReadResult::UnknownId;
    if ((info->m_Direction == netbRpcDirection::ClientToServer && fromServer) ||
        (info->m_Direction == netbRpcDirection::ServerToClient && !fromServer))
        return netbReadResult::WrongDirection;
    out.m_Id = static_cast<uint16_t>(id);
    // The number of arguments comes from the registry, never from the peer.
    out.m_Args.resize(info->m_ArgCount);
    for (uint32_t a = 0; a < info->m_ArgCount; ++a)
    {
        netbArgType type = info->m_Args[a];
        netbArgValue& value = out.m_Args[a];
        if (type == netbArgType::Bool)
        {
            if (!in.U8(value.m_Word))
                return netbReadResult::Short;
        }
        else if (IsBuffer(type))
        {
            uint32_t count = 0;
            if (!in.U16(count))
                return netbReadResult::Short;
            // Tested before Take, so an oversized count is reported as such even when the bytes
            // are missing too, and nothing is allocated for it.
            if (count > netbMAX_BUFFER)
                return netbReadResult::BufferTooLong;
            const uint8_t* bytes = nullptr;
            if (!in.Take(count, bytes))
                return netbReadResult::Short;
            value.m_Bytes.assign(bytes, bytes + count);
        }
        else if (!in.U32(value.m_Word))
            return netbReadResult::Short;
        netbReadResult check = CheckArg(type, value);
        if (check != netbReadResult::Ok)
            return check;
    }
    return in.Left() == 0 ? netbReadResult::Ok : netbReadResult::Long;
}

// Direction is not checked here; the receiving Read does that. On failure out is left empty, even
// when earlier arguments were already written.
bool netbMessage::Write(const netbRpcMessage& message, std::vector<uint8_t>& out)
{
    out.clear();
    const netbRpcInfo* info = netbRpcRegistry::Find(message.m_Id);
    if (info == nullptr || !info->m_IsCall || message.m_Args.size() != info->m_ArgCount)
        return false;
    PutU16(out, message.m_Id);
    for (uint32_t a = 0; a < info->m_ArgCount; ++a)
    {
        netbArgType type = info->m_Args[a];
        const netbArgValue& value = message.m_Args[a];
        if (CheckArg(type, value) != netbReadResult::Ok)
        {
            out.clear();
            return false;
        }
        // CheckArg has limited the word to 0 or 1, so narrowing it to one byte loses nothing.
        if (type == netbArgType::Bool)
            out.push_back(static_cast<uint8_t>(value.m_Word));
        else if (IsBuffer(type))
        {
            PutU16(out, static_cast<uint32_t>(value.m_Bytes.size()));
            out.insert(out.end(), value.m_Bytes.begin(), value.m_Bytes.end());
        }
        else
            PutU32(out, value.m_Word);
    }
    return true;
}

netbReadResult netbMessage::ReadHello(const uint8_t* data, size_t size, netbHello& out)
{
    out = netbHello{};
    Cursor in(data, size);
    uint32_t tag = 0;
    if (data == nullptr || !in.U16(tag))
        return netbReadResult::Short;
    if (tag != netbHello::TAG)
        return netbReadResult::UnknownId;
    uint32_t count = 0;
    const uint8_t* bytes = nullptr;
    if (!in.U8(count))
        return netbReadResult::Short;
    // The version's characters are not checked, and no terminator is added, so m_Version must be
    // used with its size.
    if (count > netbHello::MAX_VERSION)
        return netbReadResult::BadVersion;
    if (!in.Take(count, bytes))
        return netbReadResult::Short;
    out.m_Version.assign(bytes, bytes + count);
    if (!in.U16(count))
        return netbReadResult::Short;
    if (count > netbMAX_BUFFER)
        return netbReadResult::BufferTooLong;
    if (!in.Take(count, bytes))
        return netbReadResult::Short;
    out.m_Name.assign(bytes, bytes + count);
    if (count % 2 != 0)
        return netbReadResult::OddText;
    // Still points at the name, since U32 reads through a pointer of its own. An empty name
    // arrives here and is refused as BadName.
    if (!IsValidName(bytes, count))
        return netbReadResult::BadName;
    if (!in.U32(out.m_Signature))
        return netbReadResult::Short;
    return in.Left() == 0 ? netbReadResult::Ok : netbReadResult::Long;
}

void netbMessage::WriteHello(const netbHello& hello, std::vector<uint8_t>& out)
{
    out.clear();
    PutU16(out, netbHello::TAG);
    // A longer version is cut to the limit, so the count fits its byte and ReadHello accepts it.
    // The name is written unchecked.
    size_t version = hello.m_Version.size() < netbHello::MAX_VERSION ? hello.m_Version.size() : netbHello::MAX_VERSION;
    out.push_back(static_cast<uint8_t>(version));
    out.insert(out.end(), hello.m_Version.begin(), hello.m_Version.begin() + static_cast<ptrdiff_t>(version));
    PutU16(out, static_cast<uint32_t>(hello.m_Name.size()));
    out.insert(out.end(), hello.m_Name.begin(), hello.m_Name.end());
    PutU32(out, hello.m_Signature);
}
