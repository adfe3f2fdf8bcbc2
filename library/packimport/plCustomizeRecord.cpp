// plCustomizeRecord: the strict reader and the writer of the custom-graphics records.
#include "plCustomizeRecord.h"

#include <cctype>
#include <cstring>

namespace {

// Converts custom-graphics data between bytes and records. Reader moves one cursor through the
// caller's buffer, and its first failing check stops the parse and supplies the error text; the
// Put functions append the same layout to a vector. The codec's read functions parse into local
// objects and hand them over only after the last byte is accounted for.
constexpr uint32_t kSectionHeader = 0x80000000u; // version 0 with the tag flag
constexpr uint16_t kSectionTag = 0xBEBE;
constexpr uint16_t kCheckpoint = 0xEDED;
// The least bytes of a named record: a one-byte name with its length and an empty record.
constexpr size_t kMinNamedRecord = 4 + 1 + 4 + 2 + 4 + 2;

// A cursor over bytes it does not own, so the buffer must outlive it. m_At never passes m_Size,
// because each advance is checked against Left() first; without that, Left() would wrap to a huge
// number.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Left() const { return m_Size - m_At; }
    bool U8(uint8_t& out) { return Bytes(&out, 1); }
    bool U16(uint16_t& out)
    {
        uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        // The low byte comes first whatever the machine: 34 12 reads as 0x1234.
        out = uint16_t(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint32_t& out)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        out = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }
    bool Fail(const char* reason)
    {
        // The first reason wins. The position is where the cursor stands, which can lie behind the
        // faulty field: a wrong tag at the very start is reported at byte 6.
        if (m_Error.empty())
            m_Error = std::string(reason) + " at byte " + std::to_string(m_At);
        return false;
    }
    // A name: u32 n, then n bytes that hold a zero; the name is the text before it, lower-cased.
    bool Name(std::string& out)
    {
        uint32_t n = 0;
        if (!U32(n))
            return Fail("name length cut");
        // The length counts the closing zero, so an empty name has length 1 and 0 is refused.
        if (n == 0 || n > Left())
            return Fail("name length past the end");
        const char* text = reinterpret_cast<const char*>(m_Data + m_At);
        const void* zero = std::memchr(text, 0, n);
        if (zero == nullptr)
            return Fail("name without its end inside its length");
        out.assign(text, static_cast<const char*>(zero));
        for (char& c : out)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The whole length is skipped, not just the text: with n = 8 and "ab" before the zero, the
        // name is "ab" and the cursor moves 8 bytes. PutName would write it back with length 3.
        m_At += n;
        return true;
    }
    bool SectionStart()
    {
        uint32_t header = 0;
        uint16_t tag = 0;
        if (!U32(header) || !U16(tag))
            return Fail("section cut");
        // A header without the high bit counts as a bad tag; 0x80000001 with the right tag gets
        // through to the version test.
        if ((header & 0x80000000u) == 0 || tag != kSectionTag)
            return Fail("invalid tag");
        if (header != kSectionHeader)
            return Fail("wrong version");
        return true;
    }
    bool SectionEnd()
    {
        uint16_t checkpoint = 0;
        if (!U16(checkpoint) || checkpoint != kCheckpoint)
            return Fail("invalid checkpoint");
        return true;
    }
    bool List(std::vector<uint32_t>& out)
    {
        uint32_t count = 0;
        if (!U32(count))
            return Fail("list count cut");
        // Dividing avoids the overflow of count * 4, which for 0x40000000 would wrap to 0 in 32
        // bits. It also bounds the resize and guarantees the bytes for the unchecked U32 calls
        // below.
        if (count > Left() / 4)
            return Fail("list count past the end");
        out.resize(count);
        for (uint32_t& value : out)
            U32(value);
        return true;
    }
    bool Element(plCustomizeElement& out)
    {
        if (!SectionStart())
            return false;
        for (uint32_t& value : out.m_Values)
            if (!U32(value))
                return Fail("element cut");
        // The chain follows the byte order of the layout and stops at the first failure.
        return Name(out.m_Name) && List(out.m_First) && List(out.m_Second) && SectionEnd();
    }
    bool Record(plCustomizeRecord& out)
    {
        if (!SectionStart())
            return false;
        uint32_t count = 0;
        if (!U32(count))
            return Fail("slot count cut");
        // Each slot takes at least its flag byte, so more slots than bytes left cannot be valid.
        if (count > plCustomizeRecord::s_MaxSlots || count > Left())
            return Fail("slot count refused");
        out.m_Slots.assign(count, std::nullopt);
        for (auto& slot : out.m_Slots)
        {
            uint8_t present = 0;
            if (!U8(present))
                return Fail("slot cut");
            if (present > 1)
                return Fail("slot flag neither 0 nor 1");
            // The element is built in its slot and filled there; flag 0 leaves the slot empty.
            if (present == 1 && !Element(slot.emplace()))
                return false;
        }
        return SectionEnd();
    }
    const std::string& Error() const { return m_Error; }

private:
    bool Bytes(void* out, size_t count)
    {
        // The test precedes the copy, so a failed read consumes nothing.
        if (count > Left())
            return false;
        std::memcpy(out, m_Data + m_At, count);
        m_At += count;
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
    std::string m_Error;
};

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}
void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    // The closing zero is counted: "ab" is written as length 3, then a, b and 0.
    PutU32(out, uint32_t(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}
void PutList(std::vector<uint8_t>& out, const std::vector<uint32_t>& list)
{
    PutU32(out, uint32_t(list.size()));
    for (const uint32_t value : list)
        PutU32(out, value);
}
void PutRecord(std::vector<uint8_t>& out, const plCustomizeRecord& record)
{
    PutU32(out, kSectionHeader);
    PutU16(out, kSectionTag);
    PutU32(out, uint32_t(record.m_Slots.size()));
    for (const auto& slot : record.m_Slots)
    {
        // An empty slot is this single byte, with no section after it.
        out.push_back(slot.has_value() ? 1 : 0);
        if (!slot.has_value())
            continue;
        PutU32(out, kSectionHeader);
        PutU16(out, kSectionTag);
        for (const uint32_t value : slot->m_Values)
            PutU32(out, value);
        PutName(out, slot->m_Name);
        PutList(out, slot->m_First);
        PutList(out, slot->m_Second);
        PutU16(out, kCheckpoint);
    }
    PutU16(out, kCheckpoint);
}

} // namespace

bool plCustomizeCodec::ReadFile(const uint8_t* data, size_t size, plCustomizeRecords& out, std::string& error)
{
    Reader reader(data, size);
    plCustomizeRecords records;
    uint32_t count = 0;
    // Fail returns false, so one expression both records the reason and clears ok.
    bool ok = reader.U32(count) || reader.Fail("record count cut");
    // The smallest named record takes 17 bytes, so 100 bytes left allow a count of at most 5.
    if (ok && count > reader.Left() / kMinNamedRecord)
        ok = reader.Fail("record count past the end");
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        std::string name;
        plCustomizeRecord record;
        ok = reader.Name(name) && reader.Record(record);
        // Names arrive lower-cased, so "A" and "a" share one entry, and the map can end up smaller
        // than count.
        if (ok)
            records[name] = std::move(record);
    }
    if (ok && reader.Left() != 0)
        ok = reader.Fail("bytes after the last record");
    if (!ok)
    {
        error = reader.Error();
        return false;
    }
    // Reached only on success: a failed read leaves out as it was, a good one replaces all its
    // former contents.
    out.swap(records);
    return true;
}

bool plCustomizeCodec::ReadPackRecord(const uint8_t* data, size_t size, std::string& name, plCustomizeRecord& out,
                                      std::string& error)
{
    Reader reader(data, size);
    std::string readName;
    plCustomizeRecord record;
    bool ok = reader.Name(readName) && reader.Record(record);
    if (ok && reader.Left() != 0)
        ok = reader.Fail("bytes after the record");
    if (!ok)
    {
        error = reader.Error();
        return false;
    }
    name.swap(readName);
    out = std::move(record);
    return true;
}

std::vector<uint8_t> plCustomizeCodec::WriteFile(const plCustomizeRecords& records)
{
    std::vector<uint8_t> out;
    // The map's size is the exact number of names that follow, as its keys are unique.
    PutU32(out, uint32_t(records.size()));
    for (const auto& [name, record] : records)
    {
        PutName(out, name);
        PutRecord(out, record);
    }
    return out;
}

void plCustomizeCodec::WritePackRecord(const std::string& name, const plCustomizeRecord& record,
                                       std::vector<uint8_t>& out)
{
    PutName(out, name);
    PutRecord(out, record);
}
