// cCameraRideKey: one key of a camera ride: the eye, the look-at point, the field of view and its time.
#include "cCameraRideKey.h"

#include "genCameraEx.h"
#include "genCameraModule.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Holds one camera pose with its time, takes it from and gives it to the current camera, blends
// two of them and stores them in the ride file. Capture and apply both look up the camera at the
// moment of the call, so no key holds on to a camera. Reading goes through locals that are checked
// as a whole before the members change. The two name functions here serve the ride's own record
// too, so keys and rides share one name format.
constexpr uint32_t KEY_VERSION = 1;

bool Finite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The three floats pass through an array, and the point is set only when all three were
// transferred.
bool SerializePoint(qkStreamIO& stream, P3f& point)
{
    float values[3] = {point.x, point.y, point.z};
    if (stream.Serialize(values, 4, 3) != 3)
        return false;
    point = P3f(values[0], values[1], values[2]);
    return true;
}

// Null both without a module and without a current camera, so callers have one case to test.
genCameraEx* CurrentCamera()
{
    genCameraModule* module = genCameraModule::Get();
    return module != nullptr ? module->GetCurrentCamera() : nullptr;
}

} // namespace

bool cReadRideName(qkStreamIO& stream, qkString& name)
{
    uint32_t count = 0;
    if (stream.Serialize32(&count) != 1)
        return false;
    // All bounds are tested before the buffer is made. A count of 0 is refused because even an
    // empty name has its zero and so a count of 1.
    if (count == 0 || count > cCameraRideKey::MAX_NAME + 1 || count > stream.GetRemaining())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[cCameraRide] a name of %u bytes cannot be read", count);
        return false;
    }
    std::vector<char> bytes(count);
    if (stream.Read(bytes.data(), 1, count) != count)
        return false;
    // Each byte must be zero exactly when it is the last. For "Cam" the count is 4 and only byte 3
    // may be zero; one at byte 1 would silently shorten the name. This also lets the string below
    // be built from the bare pointer without running past the buffer.
    for (uint32_t i = 0; i < count; ++i)
        if ((bytes[i] == 0) != (i + 1 == count))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[cCameraRide] a name is not ended by its zero");
            return false;
        }
    name = qkString(bytes.data());
    return true;
}

bool cWriteRideName(qkStreamIO& stream, const qkString& name)
{
    // The zero is counted and written too: "Cam0" gives a count of 5 and five bytes.
    uint32_t count = name.GetLength() + 1;
    return stream.Serialize32(&count) == 1 && stream.Write(name.c_str(), 1, count) == count;
}

bool cCameraRideKey::CaptureCamera()
{
    const genCameraEx* camera = CurrentCamera();
    if (camera == nullptr)
        return false;
    m_Position = camera->GetPosition();
    m_Target = camera->GetTarget();
    m_Fov = camera->GetFov();
    return true;
}

bool cCameraRideKey::ApplyToCamera() const
{
    genCameraEx* camera = CurrentCamera();
    if (camera == nullptr)
        return false;
    camera->SetPosition(m_Position, true);
    camera->SetTarget(m_Target, true);
    camera->SetGoalFov(m_Fov);
    return true;
}

// f is not clamped here. At 0 the result is a's pose and at 1 it is b's; with f = 0.25, fields of
// view of 1.0 and 2.0 give 0.75 + 0.5 = 1.25.
cCameraRideKey cCameraRideKey::Lerp(const cCameraRideKey& a, const cCameraRideKey& b, float f)
{
    cCameraRideKey key;
    const float g = 1.0f - f;
    key.m_Position = P3f(a.m_Position.x * g + b.m_Position.x * f, a.m_Position.y * g + b.m_Position.y * f,
                         a.m_Position.z * g + b.m_Position.z * f);
    key.m_Target = P3f(a.m_Target.x * g + b.m_Target.x * f, a.m_Target.y * g + b.m_Target.y * f,
                       a.m_Target.z * g + b.m_Target.z * f);
    key.m_Fov = a.m_Fov * g + b.m_Fov * f;
    return key;
}

bool cCameraRideKey::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, KEY_VERSION);
    const uint32_t version = tag.GetVersion();
    // Older versions are read, newer ones refused, since their layout is not known here.
    if (reading && version > KEY_VERSION)
        return tag.CheckSectionTag() && false;
    // Preset for a record of version 0, where the read of the field of view is skipped and this
    // value stays.
    float fov = reading ? DEFAULT_FOV : m_Fov;
    int64_t time = m_Time;
    qkString name = m_Name;
    P3f position = m_Position, target = m_Target;
    bool ok = version < 1 || stream.Serialize(&fov, 4, 1) == 1;
    ok = ok && stream.Serialize(&time, 8, 1) == 1;
    ok = ok && (reading ? cReadRideName(stream, name) : cWriteRideName(stream, name));
    ok = ok && SerializePoint(stream, position) && SerializePoint(stream, target);
    // The section check runs first so that an earlier failure cannot skip it.
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (!reading || !ok)
        return ok;
    // A single NaN or infinity would spread through Lerp into every blended pose of its segment,
    // so the whole key is refused.
    if (!std::isfinite(fov) || !Finite(position) || !Finite(target))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[cCameraRide] the key %s holds a value that is not finite", name.c_str());
        return false;
    }
    m_Fov = fov;
    m_Time = time;
    m_Name = name;
    m_Position = position;
    m_Target = target;
    return true;
}

// Floats are compared exactly, without a tolerance, so a key holding a NaN is not even equal to
// itself.
bool cCameraRideKey::operator==(const cCameraRideKey& other) const
{
    return std::strcmp(m_Name.c_str(), other.m_Name.c_str()) == 0 && m_Position.x == other.m_Position.x &&
           m_Position.y == other.m_Position.y && m_Position.z == other.m_Position.z && m_Target.x == other.m_Target.x &&
           m_Target.y == other.m_Target.y && m_Target.z == other.m_Target.z && m_Fov == other.m_Fov &&
           m_Time == other.m_Time;
}
