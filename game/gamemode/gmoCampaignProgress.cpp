// gmoCampaignProgress: the campaign's progression, which missions are unlocked and marked, kept in proc.sec.
#include "gmoCampaignProgress.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkReportError.h"

#include <fstream>
#include <iterator>

namespace {

// The largest file the progression can come from: the word, the count and 256 entries.
constexpr size_t s_MaxFileBytes = 8 + gmoCampaignProgress::MAX_ENTRIES * gmoCampaignProgress::ENTRY_BYTES;

// Puts the value together byte by byte, lowest first, so neither the machine's byte order nor the
// alignment of the address matters; entries of 10 bytes leave most fields unaligned. Bytes 01 02
// 00 00 give 513. The caller must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The counterpart of ReadU32: 513 goes out as 01 02 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

} // namespace

void gmoCampaignProgress::Init(const std::vector<ListEntry>& list)
{
    pfFileInfo info;
    // An existing file is kept even when Load then refuses it; the list matters only when there is
    // none.
    if (!pfGetFileInfo(m_Path.c_str(), &info))
    {
        m_Entries.clear();
        for (const ListEntry& row : list)
        {
            Entry entry;
            entry.m_MissionId = row.m_MissionId;
            entry.m_SubMissionId = row.m_SubMissionId;
            entry.m_Unlocked = row.m_MissionId < 4;
            // Mission 1 starts unlocked and marked, so IsAvailable is false for it; mission 2
            // starts unlocked and unmarked, so available; mission 4 starts locked. Every
            // sub-mission of a mission gets the same flags.
            entry.m_Marked = row.m_MissionId < 4 && row.m_MissionId == 1;
            m_Entries.push_back(entry);
        }
        Save();
    }
    Load();
}

bool gmoCampaignProgress::Read(const uint8_t* data, size_t size)
{
    // The size test must come before the count is checked, as size - 8 is unsigned and would wrap
    // around for a shorter input.
    if (data == nullptr || size < 8)
        return false;
    const uint32_t word = ReadU32(data);
    const uint32_t count = ReadU32(data + 4);
    // A count of 3 needs 30 bytes after the header, so 38 in all; bytes beyond the counted entries
    // are ignored.
    if (count > MAX_ENTRIES || size_t(count) * ENTRY_BYTES > size - 8)
        return false;
    // Entries are gathered in a local vector and swapped in at the end, so a refused input changes
    // neither the word nor the entries.
    std::vector<Entry> entries;
    entries.reserve(count);
    const uint8_t* at = data + 8;
    for (uint32_t i = 0; i < count; ++i, at += ENTRY_BYTES)
    {
        Entry entry;
        entry.m_MissionId = int32_t(ReadU32(at));
        entry.m_SubMissionId = int32_t(ReadU32(at + 4));
        entry.m_Unlocked = at[8] != 0;
        entry.m_Marked = at[9] != 0;
        entries.push_back(entry);
    }
    m_Word = word;
    m_Entries.swap(entries);
    return true;
}

bool gmoCampaignProgress::Load()
{
    std::ifstream file(pfDiskPath(m_Path.c_str()), std::ios::binary);
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    // Caps the read at 2569 bytes (8 + 256 * 10 + 1), however long the file is.
    bytes.resize(s_MaxFileBytes + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than the buffer ends the read early; gcount gives the bytes that really came,
    // and Read needs that true length for its checks.
    bytes.resize(size_t(file.gcount()));
    if (Read(bytes.data(), bytes.size()))
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "The campaign progression %s cannot be read; the missions stay as they are",
             m_Path.c_str());
    return false;
}

// Field order and widths must match Read: 4 + 4 + 1 + 1 bytes make up ENTRY_BYTES.
std::vector<uint8_t> gmoCampaignProgress::Write() const
{
    std::vector<uint8_t> out;
    PutU32(out, m_Word);
    PutU32(out, uint32_t(m_Entries.size()));
    for (const Entry& entry : m_Entries)
    {
        PutU32(out, uint32_t(entry.m_MissionId));
        PutU32(out, uint32_t(entry.m_SubMissionId));
        out.push_back(entry.m_Unlocked ? 1 : 0);
        out.push_back(entry.m_Marked ? 1 : 0);
    }
    return out;
}

bool gmoCampaignProgress::Save() const
{
    pfFileInfo info;
    if (pfGetFileInfo(m_Path.c_str(), &info) && info.m_IsReadOnly)
        pfSetReadOnly(m_Path.c_str(), false);
    const std::vector<uint8_t> bytes = Write();
    if (pfReplaceFile(m_Path.c_str(), reinterpret_cast<const char*>(bytes.data()), bytes.size()) == pfREPLACE_DONE)
        return true;
    qkREPORT(qkERR_FILE_WRITE, "The campaign progression %s could not be written", m_Path.c_str());
    return false;
}

void gmoCampaignProgress::UnlockAll()
{
    for (Entry& entry : m_Entries)
    {
        entry.m_Unlocked = true;
        entry.m_Marked = false;
    }
    // front() on an empty vector is undefined, hence the test.
    if (!m_Entries.empty())
        m_Entries.front().m_Marked = true;
    Save();
}

// The first match wins if a pair occurs twice. The pointer goes into m_Entries and holds only
// until Init or Read replaces them.
const gmoCampaignProgress::Entry* gmoCampaignProgress::FindEntry(int32_t missionId, int32_t subMissionId) const
{
    for (const Entry& entry : m_Entries)
        if (entry.m_MissionId == missionId && entry.m_SubMissionId == subMissionId)
            return &entry;
    return nullptr;
}

// A pair without an entry counts as locked.
bool gmoCampaignProgress::IsUnlocked(int32_t missionId, int32_t subMissionId) const
{
    const Entry* entry = FindEntry(missionId, subMissionId);
    return entry != nullptr && entry->m_Unlocked;
}

bool gmoCampaignProgress::IsMarked(int32_t missionId, int32_t subMissionId) const
{
    const Entry* entry = FindEntry(missionId, subMissionId);
    return entry != nullptr && entry->m_Marked;
}

bool gmoCampaignProgress::IsAvailable(int32_t missionId, int32_t subMissionId) const
{
    const Entry* entry = FindEntry(missionId, subMissionId);
    return entry != nullptr && entry->m_Unlocked && !entry->m_Marked;
}
