// cCameraRide: a named, key-framed camera path played by interpolating between its keys, and the ride file.
#include "cCameraRide.h"

#include "pfFile.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkStreamIO.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Keeps a ride's keys, plays them and moves whole lists of rides to and from a file. Playback is
// driven from outside: the caller sets m_StartTime and then calls Update with the current time
// until it gives false. Update finds the two keys around that time and applies their blend to the
// current camera. On disk each ride is a tagged record containing the tagged records of its keys,
// and reading and writing share one Serialize. Files are read into memory before parsing and built
// in memory before saving, so a failed write of the records never reaches the file.
constexpr uint32_t RIDE_VERSION = 0;
// The smallest records: a key of version 0 (header, tags, time, an empty name, six floats) and a ride (header,
// tags, counter, two times, an empty name, a key count).
constexpr uint32_t MIN_KEY_BYTES = 4 + 2 + 8 + 5 + 24 + 2;
// An empty name takes 5 bytes, its count and its zero. The sum is 37, so with 100 bytes left a
// count of 3 rides (111 bytes) is refused before any is read.
constexpr uint32_t MIN_RIDE_BYTES = 4 + 2 + 4 + 8 + 8 + 5 + 4 + 2;

} // namespace

bool cCameraRide::AddKeyFromCamera()
{
    cCameraRideKey key;
    // The capture comes first, so a failure uses up no number of the counter.
    if (!key.CaptureCamera())
        return false;
    key.m_Name.Sprintf("Cam%u", m_KeyCounter);
    // A last key at 2500 puts the new one at 3500. The last key has the greatest time as long as
    // the keys are sorted, so appending keeps the order.
    key.m_Time = m_Keys.empty() ? 0 : m_Keys.back().m_Time + 1000;
    m_Keys.push_back(key);
    ++m_KeyCounter;
    return true;
}

void cCameraRide::RemoveKey(uint32_t index)
{
    // The index is unsigned, so a negative number cast to it becomes huge and is ignored as well.
    if (index < m_Keys.size())
        m_Keys.erase(m_Keys.begin() + index);
}

void cCameraRide::SortKeys()
{
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const cCameraRideKey& a, const cCameraRideKey& b) { return a.m_Time < b.m_Time; });
}

// Works out the camera from the time alone and keeps no position between steps, so late or skipped
// passes do not slow the ride. The keys must be sorted by time.
bool cCameraRide::Update(int64_t now)
{
    if (m_Keys.empty())
        return false;
    // Taken again on each step, so a key edited during playback counts at once.
    m_Duration = m_Keys.back().m_Time;
    if (now < m_StartTime + m_Duration && m_Keys.size() >= 2)
    {
        // Walks to the last segment that has begun; the bound i + 2 keeps i + 1 a valid key. With
        // keys at 0, 1000 and 3000, a start of 5000 and now 6500, i stops at 1 and f is (1500 -
        // 1000) / 2000 = 0.25.
        size_t i = 0;
        while (i + 2 < m_Keys.size() && !(now < m_StartTime + m_Keys[i + 1].m_Time))
            ++i;
        const cCameraRideKey& a = m_Keys[i];
        const cCameraRideKey& b = m_Keys[i + 1];
        const double span = double(b.m_Time - a.m_Time);
        // Two keys of one time have no segment between them: the later one stands.
        const float f = span != 0.0 ? float(double(now - m_StartTime - a.m_Time) / span) : 1.0f;
        cCameraRideKey::Lerp(a, b, f).ApplyToCamera();
        return true;
    }
    // Reached at or after the end and for a ride of a single key. The camera is put exactly on the
    // last key, even if the last step fell well before it.
    m_Keys.back().ApplyToCamera();
    return false;
}

bool cCameraRide::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, RIDE_VERSION);
    // CheckSectionTag is still called for a refused version; "&& false" then makes the result
    // false whatever it says.
    if (reading && tag.GetVersion() != RIDE_VERSION)
        return tag.CheckSectionTag() && false;
    // Both directions go through local copies. A read hands them to the members only at the very
    // end, which is what keeps the ride whole when it fails.
    uint32_t keyCounter = m_KeyCounter;
    int64_t times[2] = {m_StartTime, m_Duration};
    qkString name = m_Name;
    uint32_t count = uint32_t(m_Keys.size());
    bool ok = stream.Serialize32(&keyCounter) == 1 && stream.Serialize(times, 8, 2) == 2;
    ok = ok && (reading ? cReadRideName(stream, name) : cWriteRideName(stream, name));
    ok = ok && stream.Serialize32(&count) == 1;
    // Tested before the reserve below, so a damaged count cannot ask for a huge block: 10 keys
    // need at least 450 remaining bytes.
    if (ok && reading && (count > MAX_KEYS || uint64_t(count) * MIN_KEY_BYTES > stream.GetRemaining()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[cCameraRide] the ride %s holds %u keys, more than it may or can", name.c_str(),
                 count);
        ok = false;
    }
    qkVector<cCameraRideKey> keys;
    if (reading)
    {
        keys.reserve(ok ? count : 0);
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            cCameraRideKey key;
            ok = key.Serialize(stream);
            keys.push_back(key);
        }
    }
    else
        for (cCameraRideKey& key : m_Keys)
            ok = key.Serialize(stream) && ok;
    // CheckSectionTag stands first so that it runs even after a failure; behind ok it would be
    // skipped.
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (!reading || !ok)
        return ok;
    m_KeyCounter = keyCounter;
    m_StartTime = times[0];
    m_Duration = times[1];
    m_Name = name;
    m_Keys = std::move(keys);
    return true;
}

// The start time and duration count too, so playing a ride can make it differ from an earlier
// copy.
bool cCameraRide::operator==(const cCameraRide& other) const
{
    return m_KeyCounter == other.m_KeyCounter && m_StartTime == other.m_StartTime && m_Duration == other.m_Duration &&
           std::strcmp(m_Name.c_str(), other.m_Name.c_str()) == 0 && m_Keys == other.m_Keys;
}

bool cReadRides(qkStreamIO& stream, uint32_t& rideCounter, qkVector<cCameraRide>& rides)
{
    rides.clear();
    rideCounter = 0;
    uint32_t counter = 0;
    uint32_t count = 0;
    if (stream.Serialize32(&counter) != 1 || stream.Serialize32(&count) != 1)
        return false;
    // Set before the count is judged, so the counter survives a refused count and new names go on
    // from it.
    rideCounter = counter;
    if (count > cCameraRide::MAX_RIDES || uint64_t(count) * MIN_RIDE_BYTES > stream.GetRemaining())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[cCameraRide] the file holds %u rides, more than it may or can", count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        cCameraRide ride;
        if (!ride.Serialize(stream))
            return false;
        rides.push_back(std::move(ride));
    }
    return true;
}

// Serialize serves reading as well and is not const, hence the copy of each ride. A ride that
// fails does not stop the others, but the result stays false.
bool cWriteRides(qkStreamIO& stream, uint32_t rideCounter, const qkVector<cCameraRide>& rides)
{
    uint32_t count = uint32_t(rides.size());
    bool ok = stream.Serialize32(&rideCounter) == 1 && stream.Serialize32(&count) == 1;
    for (const cCameraRide& ride : rides)
        ok = cCameraRide(ride).Serialize(stream) && ok;
    return ok;
}

bool cLoadRideFile(const char* path, uint32_t& rideCounter, qkVector<cCameraRide>& rides)
{
    rides.clear();
    rideCounter = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return true;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    qkStreamBin stream;
    if (!bytes.empty() && !stream.CreateCopy(bytes.data(), uint32_t(bytes.size())))
        return false;
    stream.SetMode(qkSTREAM_MODE_READ);
    return cReadRides(stream, rideCounter, rides);
}

bool cSaveRideFile(const char* path, uint32_t rideCounter, const qkVector<cCameraRide>& rides)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    bool ok = cWriteRides(stream, rideCounter, rides);
    // A failure to make the folder is not judged here; the replacing of the file decides the
    // result.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    ok = ok &&
         pfReplaceFile(path, reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()) == pfREPLACE_DONE;
    if (!ok)
        qkREPORT(wdMSG_WARNING, "[cCameraRide] the rides could not be saved to %s", path);
    return ok;
}
