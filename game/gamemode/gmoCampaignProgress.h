// gmoCampaignProgress: the campaign's progression, which missions are unlocked and marked, kept in proc.sec.
#pragma once

#include "qkString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The progression of the campaign board: a word (1 at first) and one entry per mission and sub-mission with its
// unlocked and marked flags, kept in "proc.sec" (little-endian: the word, the count, then 10 bytes an entry:
// MissionID, SubMissionID, unlocked, marked). The file is read field by field and taken only when it holds every
// entry it counts, at most 256; it is written whole or not at all.
class gmoCampaignProgress
{
public:
    static constexpr uint32_t MAX_ENTRIES = 256;
    static constexpr uint32_t ENTRY_BYTES = 10;

    struct Entry
    {
        int32_t m_MissionId = 0;
        int32_t m_SubMissionId = 0;
        bool m_Unlocked = false;
        bool m_Marked = false;
    };
    // A row of the campaign's progression list (campaign.ini).
    struct ListEntry
    {
        int32_t m_MissionId = 0;
        int32_t m_SubMissionId = 0;
        qkString m_FileName;
    };

    // The file it keeps ("proc.sec" in the current folder unless told otherwise).
    explicit gmoCampaignProgress(const char* path = "proc.sec") : m_Path(path) {}

    // Without the file: the list's pairs, missions below 4 unlocked and mission 1 marked, saved. Then loaded.
    void Init(const std::vector<ListEntry>& list);
    // Reads the file; a file that is missing, cut short, counting more than 256 entries or more than it holds
    // leaves the entries as they are (the last two told through the error registry). True when read.
    bool Load();
    // The bytes of a file, read into the progression when sound (the fuzz target's way in); false otherwise.
    bool Read(const uint8_t* data, size_t size);
    // The file's bytes of the progression.
    std::vector<uint8_t> Write() const;
    // Writes the file whole (its read-only attribute cleared first); false when it could not be.
    bool Save() const;
    // Every entry unlocked and unmarked, the first one marked; saved.
    void UnlockAll();
    bool IsUnlocked(int32_t missionId, int32_t subMissionId) const;
    bool IsMarked(int32_t missionId, int32_t subMissionId) const;
    // Unlocked and not marked.
    bool IsAvailable(int32_t missionId, int32_t subMissionId) const;

    uint32_t GetWord() const { return m_Word; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    const qkString& GetPath() const { return m_Path; }

private:
    const Entry* FindEntry(int32_t missionId, int32_t subMissionId) const;

    qkString m_Path;
    uint32_t m_Word = 1;
    std::vector<Entry> m_Entries;
};
