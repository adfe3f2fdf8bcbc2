// netbMessage: a remote call as it travels, its reader that checks every byte from a peer, and its writer.
#pragma once

#include "netbRpcRegistry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The outcome of reading a message; every outcome but Ok drops the message.
enum class netbReadResult : uint8_t
{
    Ok,
    // No call has the id (or the id names a class).
    UnknownId,
    // The call may not travel this way.
    WrongDirection,
    // The bytes end inside an argument.
    Short,
    // Bytes are left after the last argument.
    Long,
    // A buffer above 1,500 bytes.
    BufferTooLong,
    // UTF-16 text of an odd count of bytes.
    OddText,
    // A flag other than 0 or 1.
    BadBool,
    // A name empty, above 32 units, unterminated or with a control character.
    BadName,
    // The hello's version text above 40 characters.
    BadVersion,
    COUNT
};

const char* netbReadResultName(netbReadResult result);

struct netbArgValue
{
    uint32_t m_Word = 0;
    std::vector<uint8_t> m_Bytes;
};

// A call: its id and its arguments in the registry's order. Layout: u16 id, then each argument: a flag one
// byte, a word 4 bytes little-endian, a buffer a u16 count and its bytes.
struct netbRpcMessage
{
    uint16_t m_Id = 0;
    std::vector<netbArgValue> m_Args;
};

// Per outcome, how many messages were read so.
struct netbReadCounts
{
    std::array<uint32_t, static_cast<size_t>(netbReadResult::COUNT)> m_Count{};
    uint32_t Dropped() const;
    void Add(netbReadResult result) { ++m_Count[static_cast<size_t>(result)]; }
};

// The first message of a connection, client to server: tag 0xFFFF, u8 count and the version text, u16 count
// and the name (UTF-16 little-endian with its zero unit), u32 signature of the registry.
struct netbHello
{
    static constexpr uint16_t TAG = 0xFFFF;
    static constexpr uint32_t MAX_VERSION = 40;
    std::vector<char> m_Version;
    std::vector<uint8_t> m_Name;
    uint32_t m_Signature = 0;
};

namespace netbMessage {
// Reads a call that arrived at the server (fromServer false) or at a client (true).
netbReadResult Read(const uint8_t* data, size_t size, bool fromServer, netbRpcMessage& out);
// Writes a call; false when its arguments would not be read back (the same rules as Read).
bool Write(const netbRpcMessage& message, std::vector<uint8_t>& out);
netbReadResult ReadHello(const uint8_t* data, size_t size, netbHello& out);
void WriteHello(const netbHello& hello, std::vector<uint8_t>& out);
// The check of a name buffer: 1 to 32 units, then one zero unit ending the buffer, no control character.
bool IsValidName(const uint8_t* bytes, size_t size);
// The name buffer of a text (its units then a zero unit).
std::vector<uint8_t> NameBuffer(const char16_t* text);
// The printable form of a name for a log line: non-printing units as \uXXXX, at most 32 units.
void EscapeName(const uint8_t* bytes, size_t size, char* out, size_t outSize);
} // namespace netbMessage
