// netgSessionUpdate: the server's update of the session object to its clients: the session's information block
// and the players' pings, with its reader that checks every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The session's information: replicated to every client, set by no operation of the game yet.
struct netgSessionInformation
{
    // 4 bits, 2 bits, and two signed values of 10 bits (-511 to 511).
    uint8_t m_Value1 = 0;
    uint8_t m_Value2 = 0;
    int16_t m_Value3 = 0;
    int16_t m_Value4 = 0;
    std::u16string m_Text;
    std::string m_Text1;
    std::string m_Text2;
    bool operator==(const netgSessionInformation&) const = default;
};

// Layout: u16 tag 0xFFFE, u8 flags (1: the information follows, 2: the pings follow); the information: u8
// value 1, u8 value 2, i16 value 3, i16 value 4, u16 count and the text (UTF-16 with its zero unit), u8 count
// and text 2, u8 count and text 1; the pings: one u16 of at most 999 per player slot (4), in table order.
struct netgSessionUpdate
{
    enum : uint8_t
    {
        INFORMATION = 1,
        PINGS = 2,
    };
    static constexpr uint32_t SLOTS = 4;
    static constexpr uint32_t MAX_TEXT_UNITS = 255;
    static constexpr uint32_t MAX_PING = 999;

    uint8_t m_Flags = 0;
    netgSessionInformation m_Information;
    uint16_t m_Pings[SLOTS] = {};

    // false when the bytes are not one whole update within its limits.
    static bool Read(const uint8_t* data, size_t size, netgSessionUpdate& out);
    // false when a value is outside its range.
    bool Write(std::vector<uint8_t>& out) const;
};
