// cCameraRide: a named, key-framed camera path played by interpolating between its keys, and the ride file.
#pragma once

#include "cCameraRideKey.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A ride: its keys in playback order (by ascending time after every edit of a time), the counter that names the
// next key "Cam%d", and the start and duration of its last playback, in milliseconds.
class cCameraRide
{
public:
    // The ride file's limits: rides in a file, keys in a ride.
    static constexpr uint32_t MAX_RIDES = 1000;
    static constexpr uint32_t MAX_KEYS = 10000;

    // A key captured from the current camera, named with the key counter, timed at the last key's time + 1000
    // (0 for the first) and appended; the counter grows. False, adding nothing, without a current camera.
    bool AddKeyFromCamera();
    // The key at that index goes, the others keep their order; an index past the end removes nothing.
    void RemoveKey(uint32_t index);
    // The keys by ascending time, equal times keeping their order.
    void SortKeys();
    // One playback step at that real time (ms): the camera on the segment the time falls in, or on the last
    // key when the ride is over (false then; a ride without keys ends at once).
    bool Update(int64_t now);

    // The ride's tagged record (version 0). Reading refuses, with a report, a key count the bytes left cannot
    // hold or above 10,000, a damaged name or key; the ride is then as it was.
    bool Serialize(qkStreamIO& stream);

    bool operator==(const cCameraRide& other) const;

    uint32_t m_KeyCounter = 0;
    int64_t m_StartTime = 0;
    int64_t m_Duration = 0;
    qkString m_Name;
    qkVector<cCameraRideKey> m_Keys;
};

// The ride file's content (u32 ride counter, u32 ride count, the rides): reading keeps the rides read up to the
// first that fails (a count above 1,000 or above what the bytes left can hold reads none) and is false then.
bool cReadRides(qkStreamIO& stream, uint32_t& rideCounter, qkVector<cCameraRide>& rides);
bool cWriteRides(qkStreamIO& stream, uint32_t rideCounter, const qkVector<cCameraRide>& rides);
// The file ("../SaveRide/MyRide.dat" by the palette): loading a missing file gives no ride and counter 0;
// saving makes the folder, writes through a temporary file and a rename, and reports a failure.
bool cLoadRideFile(const char* path, uint32_t& rideCounter, qkVector<cCameraRide>& rides);
bool cSaveRideFile(const char* path, uint32_t rideCounter, const qkVector<cCameraRide>& rides);
