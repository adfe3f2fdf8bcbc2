// qoTexturePageFile: reading and writing the texture pages' definition file.
#include "qoTexturePageFile.h"

#include "qkStreamIO.h"

#include <algorithm>
#include <cmath>

namespace {

// Loads and stores the list of page names and frame records, refusing on load a file that does not
// match what the caller expects. Read goes through the fields in the order Write puts them: magic,
// version, hash, name count, names, record count, records. Both therefore have to change together,
// along with the version number. Small helpers report a short read as false, and Read turns that
// into a reason for the caller.
bool ReadU32(qkStreamIO& stream, uint32_t& value)
{
    return stream.Read(&value, 4, 1) == 1;
}

bool ReadU64(qkStreamIO& stream, uint64_t& value)
{
    return stream.Read(&value, 8, 1) == 1;
}

uint32_t BytesLeft(qkStreamIO& stream)
{
    // The comparison keeps the unsigned subtraction from wrapping: a position at or past the end
    // gives 0, not a huge count.
    const uint32_t length = stream.GetLength(), position = stream.Tell();
    return position < length ? length - position : 0;
}

bool InUnit(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

// The shortest a page name can be: its count, one character and the zero.
constexpr uint32_t s_SmallestName = 6;
// A record is stored as a 4-byte page index and four 4-byte floats, 4 + 4 * 4 = 20 bytes. It has
// to follow the fields Write puts out for each record.
constexpr uint32_t s_RecordBytes = 20;

} // namespace

qkString qoTexturePageFile::PageName(const qkString& base, uint32_t page, bool compressed)
{
    qkString name;
    name.Sprintf("%s%u_%s.dds", base.c_str(), page, compressed ? "_dxt3" : "_32bpp");
    return name;
}

bool qoTexturePageFile::Read(qkStreamIO& stream, uint64_t hash, const qkString& base, uint32_t expectedRecords,
                             qkString& reason)
{
    m_Names.clear();
    m_Records.clear();
    // Each refusal goes through here, so that names and records read before the bad field do not
    // stay in the lists. On success the reason is left as the caller passed it.
    auto refuse = [this, &reason](const char* why) {
        m_Names.clear();
        m_Records.clear();
        reason = why;
        return false;
    };
    stream.SetMode(qkSTREAM_MODE_READ);
    uint32_t magic = 0, version = 0, count = 0;
    uint64_t stored = 0;
    if (!ReadU32(stream, magic) || !ReadU32(stream, version) || !ReadU64(stream, stored))
        return refuse("the file is shorter than its header");
    if (magic != s_Magic)
        return refuse("the file does not begin with the page file's magic");
    if (version != s_Version)
        return refuse("the file is of another version");
    if (stored != hash)
        return refuse("the file was made from other overlay graphics");
    if (!ReadU32(stream, count))
        return refuse("the file ends before its page names");
    if (count % 2 != 0 || count / s_SmallestName > BytesLeft(stream))
        return refuse("the page name count does not fit the file");
    m_Names.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        qkString name;
        if (!name.Serialize(stream))
            return refuse("a page name is cut short");
        // Names come in pairs, so entry 5 has to be the compressed name of page 2 (5 / 2 = 2,
        // remainder 1).
        if (!(name == PageName(base, i / 2, (i % 2) != 0)))
            return refuse("a page name is not the name of its page");
        m_Names.push_back(name);
    }
    // Signed, because it is compared with a page index that may be -1.
    const int32_t pages = int32_t(count / 2);
    uint32_t records = 0;
    if (!ReadU32(stream, records))
        return refuse("the file ends before its frame records");
    if (records != expectedRecords)
        return refuse("the record count is not the frame count");
    // The product is taken in 64 bits: 214748365 records would need 4294967300 bytes, which wraps
    // to 4 in 32 bits. Asking for equality also refuses bytes left over after the last record.
    if (uint64_t(records) * s_RecordBytes != BytesLeft(stream))
        return refuse("the record count does not fit the file");
    m_Records.reserve(records);
    for (uint32_t i = 0; i < records; ++i)
    {
        Record record;
        float values[4];
        if (stream.Read(&record.m_Page, 4, 1) != 1 || stream.Read(values, 4, 4) != 4)
            return refuse("a frame record is cut short");
        // With four names there are two pages, so -1, 0 and 1 pass and 2 is refused.
        if (record.m_Page < -1 || record.m_Page >= pages)
            return refuse("a frame record names a page outside the pages");
        for (float value : values)
            if (!InUnit(value))
                return refuse("a frame rectangle is not finite or leaves the page");
        std::copy(values, values + 4, record.m_Rect);
        m_Records.push_back(record);
    }
    return true;
}

// Stores the lists as they stand, without the checks that Read makes. Once a write fails, the flag
// short-circuits every later one, so nothing more is put into the stream.
bool qoTexturePageFile::Write(qkStreamIO& stream, uint64_t hash) const
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    uint32_t magic = s_Magic, version = s_Version, count = uint32_t(m_Names.size());
    bool good = stream.Write(&magic, 4, 1) == 1 && stream.Write(&version, 4, 1) == 1 &&
                stream.Write(&hash, 8, 1) == 1 && stream.Write(&count, 4, 1) == 1;
    for (const qkString& name : m_Names)
        good = good && const_cast<qkString&>(name).Serialize(stream);
    uint32_t records = uint32_t(m_Records.size());
    good = good && stream.Write(&records, 4, 1) == 1;
    for (const Record& record : m_Records)
    {
        good = good && stream.Write(&record.m_Page, 4, 1) == 1 && stream.Write(record.m_Rect, 4, 4) == 4;
    }
    return good;
}
