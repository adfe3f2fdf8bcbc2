// sgLodInstance: reading, sorting and writing the levels of a LOD file.
#include "sgLodInstance.h"

#include "qkFile.h"
#include "qkReportError.h"
#include "qkString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

// Moves levels between a stream and two parallel vectors, where one index names one level. The
// layout is version, count, then a name and a distance for each level. Load wraps Read in opening
// and closing the file; Write puts the levels out in their present order. A failed Read can still
// leave levels behind, so its result tells whether the set is whole.
constexpr uint32_t s_Version = 100;

} // namespace

bool sgLodInstance::Load(const qkString& path)
{
    qkFile file;
    // A failed open returns before Read clears anything, so earlier levels stay.
    if (!file.Open(path.c_str(), "rb"))
    {
        qkREPORT(qkERR_FAILED, "failed to open file <%s>", path.c_str());
        return false;
    }
    file.SetMode(qkSTREAM_MODE_READ);
    const bool read = Read(file);
    file.Close();
    return read;
}

bool sgLodInstance::Read(qkStreamIO& stream)
{
    m_Distances.clear();
    m_Names.clear();
    uint32_t version = 0, count = 0;
    if (stream.Serialize32(&version) != 1 || stream.Serialize32(&count) != 1)
        return false;
    // The list is sized from the count before any entry is read: a count the bytes left cannot hold is refused.
    if (count > stream.GetRemaining() / SMALLEST_ENTRY)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "sgLodInstance: %u levels cannot fit in the %u bytes left", count,
                 stream.GetRemaining());
        return false;
    }
    struct Entry
    {
        qkString m_Name;
        // Entries the stream ended before keep this distance and an empty name, and so sort last:
        // a count of 4 that breaks off in the third gives two levels read, then two nameless ones.
        float m_Distance = std::numeric_limits<float>::max();
    };
    qkVector<Entry> entries(count);
    bool whole = true;
    for (uint32_t i = 0; i < count && whole; ++i)
    {
        qkString name;
        float distance = 0.0f;
        if (!name.Serialize(stream) || stream.Serialize32(&distance) != 1)
            whole = false;
        else if (!std::isfinite(distance))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "sgLodInstance: level %u has a distance that is not a number", i);
            // Drops this entry and those after it, keeping the ones already read; a NaN must not
            // reach the sort, whose comparison needs a consistent order.
            entries.resize(i);
            whole = false;
        }
        else
        {
            entries[i].m_Name = name;
            entries[i].m_Distance = distance;
        }
    }
    // Stable, so levels of equal distance keep their file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.m_Distance < b.m_Distance; });
    m_Distances.reserve(entries.size());
    m_Names.reserve(entries.size());
    for (const Entry& entry : entries)
        AddLevel(entry.m_Name, entry.m_Distance);
    return whole;
}

bool sgLodInstance::Write(qkStreamIO& stream) const
{
    uint32_t version = s_Version, count = GetNbLevels();
    if (stream.Serialize32(&version) != 1 || stream.Serialize32(&count) != 1)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Serialize is also the reading call and takes writable data, so this const method hands
        // it copies.
        qkString name = m_Names[i];
        float distance = m_Distances[i];
        if (!name.Serialize(stream) || stream.Serialize32(&distance) != 1)
            return false;
    }
    return true;
}

void sgLodInstance::AddLevel(const qkString& name, float distance)
{
    m_Names.push_back(name);
    m_Distances.push_back(distance);
}
