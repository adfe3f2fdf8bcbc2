// simScriptObjectif: one scripted objective of the city and its entries.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <vector>

class qkStreamIO;

// One condition of an objective: the script function that judges it, a text and a figure the script attached,
// and the result (4 pending, 2 succeeded, 1 failed).
class simObjectifEntry
{
public:
    static constexpr int32_t RESULT_PENDING = 4;

    simObjectifEntry() = default;
    virtual ~simObjectifEntry() = default;
    simObjectifEntry(const simObjectifEntry&) = delete;
    simObjectifEntry& operator=(const simObjectifEntry&) = delete;

    // The entry's tagged block (version 0). False on a block cut short or damaged; a result stored as 3 reads as 4.
    bool Serialize(qkStreamIO& stream);

    int32_t m_Number = -1;
    int32_t m_Value = -1;
    qkString m_FunctionName;
    qkString m_Text;
    // The index of the judging script function, -1 when there is none (not saved).
    int32_t m_FunctionId = -1;
    int32_t m_Reserved = 0;
    uint8_t m_Recorded = 0;
    int32_t m_Result = RESULT_PENDING;
};

// One objective: four entries made at construction (a loaded block gives it the stored ones), a reserved word and
// its number 0 to 2, which the objective manager sets.
class simScriptObjectif
{
public:
    static constexpr uint32_t ENTRY_COUNT = 4;
    static constexpr uint32_t BLOCK_VERSION = 0;

    simScriptObjectif();
    virtual ~simScriptObjectif();
    simScriptObjectif(const simScriptObjectif&) = delete;
    simScriptObjectif& operator=(const simScriptObjectif&) = delete;

    // Records an entry: its number, value, function name and text; the function is looked up by name and the
    // entry marked recorded. False, changing nothing, for an entry the objective does not have.
    bool Set(int32_t entry, int32_t value, const qkString& functionName, const qkString& text);
    // Every entry's function looked up again from its name.
    void RelinkFunctions();
    // A "Function Not Found" box for every entry whose name is set and names no script function; their number.
    uint32_t ReportMissingFunctions() const;
    // The objective's block: u32 version (0), then the entries (u32 count, blocks), the reserved word and the
    // number. Reading refuses, changing nothing, a block cut short or holding more than four entries.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetEntryCount() const { return uint32_t(m_Entries.size()); }
    simObjectifEntry* GetEntry(uint32_t index) const { return index < m_Entries.size() ? m_Entries[index] : nullptr; }

    int32_t m_Reserved = 4;
    int32_t m_Number = -1;

private:
    void DeleteEntries();

    // A standard vector: the entries stay visible to the leak checker while a city lives to the end of a process.
    std::vector<simObjectifEntry*> m_Entries;
};
