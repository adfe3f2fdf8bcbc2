// cCameraRideKey: one key of a camera ride: the eye, the look-at point, the field of view and its time.
#pragma once

#include "P3f.h"
#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A key of a ride, named "Cam%d" by its ride; its time counts milliseconds from the ride's start. It is read
// from and applied to the camera module's current camera.
class cCameraRideKey
{
public:
    // The camera's default field of view (60 degrees), which a key of the first file version takes.
    static constexpr float DEFAULT_FOV = 1.0471976f;
    // The longest name a file may hold.
    static constexpr uint32_t MAX_NAME = 255;

    // The current camera's eye, look-at point and field of view; name and time untouched. False, changing
    // nothing, without a current camera.
    bool CaptureCamera();
    // The current camera's eye and look-at point at once, the key's field of view its goal (the camera eases
    // towards it). False without a current camera.
    bool ApplyToCamera() const;
    // a x (1 - f) + b x f for the eye, the look-at point and the field of view; no name, time 0.
    static cCameraRideKey Lerp(const cCameraRideKey& a, const cCameraRideKey& b, float f);

    // The key's tagged record (version 1; a record of version 0 has no field of view). Reading refuses, with
    // a report and false, a name not ended by its zero or longer than 255 characters and a value that is not
    // finite, leaving the key as it was.
    bool Serialize(qkStreamIO& stream);

    bool operator==(const cCameraRideKey& other) const;

    qkString m_Name;
    P3f m_Position{0.0f, 0.0f, 0.0f};
    P3f m_Target{0.0f, 0.0f, 0.0f};
    float m_Fov = DEFAULT_FOV;
    int64_t m_Time = 0;
};

// A name of the ride file: u32 count (length + 1), the characters and a zero. Reading refuses a count of 0 or
// above 256, one the stream cannot hold, or a name whose last byte is not its only zero.
bool cReadRideName(qkStreamIO& stream, qkString& name);
bool cWriteRideName(qkStreamIO& stream, const qkString& name);
