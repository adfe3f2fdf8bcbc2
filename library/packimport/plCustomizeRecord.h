// plCustomizeRecord: a customization record of the custom-graphics file, read whole and checked, written back.
#pragma once

#include "qkString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One slot's element: three values, the dummy's name (lower case) and two lists, carried unchanged.
struct plCustomizeElement
{
    uint32_t m_Values[3] = {0, 0, 0};
    std::string m_Name;
    std::vector<uint32_t> m_First;
    std::vector<uint32_t> m_Second;

    bool operator==(const plCustomizeElement&) const = default;
};

// The template of one graphic name: its slots, each empty or holding an element. The layout is the game's
// (tagged sections of version 0, u32 counts, names as u32 length with their zero); reading checks every tag,
// version and count against the bytes left, names ending inside their count and at most s_MaxSlots slots, and
// fails on the first fault with nothing kept.
struct plCustomizeRecord
{
    static constexpr uint32_t s_MaxSlots = 200;

    std::vector<std::optional<plCustomizeElement>> m_Slots;

    bool operator==(const plCustomizeRecord&) const = default;
};

// The records of a custom-graphics file by lower-case name, in name order.
using plCustomizeRecords = std::map<std::string, plCustomizeRecord>;

// Reading and writing the file and a pack's record file.
class plCustomizeCodec
{
public:
    // The whole custom-graphics file (a count, then names and records, nothing after); a name that occurs
    // twice keeps its last record. False (with the reason in error) when any part fails.
    static bool ReadFile(const uint8_t* data, size_t size, plCustomizeRecords& out, std::string& error);
    // A pack's record file: one name and one record, nothing after.
    static bool ReadPackRecord(const uint8_t* data, size_t size, std::string& name, plCustomizeRecord& out,
                               std::string& error);
    // The file's bytes: the count, then every record with its name, in name order.
    static std::vector<uint8_t> WriteFile(const plCustomizeRecords& records);
    static void WritePackRecord(const std::string& name, const plCustomizeRecord& record, std::vector<uint8_t>& out);
};
