// qsSoundWave: the shared operations of every sound: start-up from its entry, volumes, fades and the update.
#include "qsSoundWave.h"

#include "pfSoundDriver.h"
#include "qkReportError.h"
#include "qsSound3DParams.h"
#include "qsSoundDatabaseElement.h"

#include <algorithm>
#include <cmath>

namespace {

// Holds what all kinds of sound share: taking settings from a database entry, computing the level,
// delayed starts, fades, 3-D values and stream times. Init copies the settings and has the derived
// class create its runtime handle, Prepare loads and attaches the data, and Update then moves
// delay and fade forward until its result says that the sound is over. Runtime calls go through
// the one driver pointer kept here, which is fetched anew for each operation and tested for null.
pfSoundDriver* s_Driver = nullptr;

} // namespace

pfSoundDriver* qsGetSoundDriver()
{
    return s_Driver;
}

void qsSetSoundDriver(pfSoundDriver* driver)
{
    s_Driver = driver;
}

qsSoundWave::qsSoundWave() = default;

// Gives nothing back to the entry or the runtime, so Release has to be called before a sound is
// deleted.
qsSoundWave::~qsSoundWave() = default;

void qsSoundWave::Release()
{
    // Derived classes call this before they drop their sample or stream, so the virtual IsPlaying
    // and Stop still reach a live handle. Clearing m_Entry keeps a second Release from returning
    // the entry's reference twice.
    if (m_Entry != nullptr && IsPlaying())
        Stop();
    if (m_Entry != nullptr)
        m_Entry->Release();
    m_Entry = nullptr;
    m_Ready = 0;
}

// Answers for kinds of sound that have no pan, such as streams: the call is reported, and the 0
// returned equals the centre position of a 2-D sound.
int32_t qsSoundWave::GetPan()
{
    qkREPORT(uint32_t(-2), "qsSoundWave::GetPan   Invalid method called");
    return 0;
}

void qsSoundWave::SetPan(int32_t)
{
    qkREPORT(uint32_t(-2), "qsSoundWave::SetPan   Invalid method called");
}

// The entry must not be null. When CreateHandle fails the result is false, but the reference taken
// on the entry is held until Release.
bool qsSoundWave::Init(qsSoundDatabaseElement* entry)
{
    m_Entry = entry;
    entry->AddRef();
    // A copy, so volume changes on this sound leave the entry and its other sounds alone.
    m_Settings = entry->GetSettings();
    m_EffectivePriority = m_Settings.m_Priority;
    m_FadeElapsed = m_FadeDuration = -1;
    m_FadeStart = m_FadeTarget = 255;
    m_StartDelay = m_Settings.m_StartDelay;
    // -1 means no delay, while 0 or more arms the counter. A delay of 0 therefore still waits for
    // the first Update, which then starts the sound.
    m_StartDelayCounter = m_StartDelay == -1 ? -1 : 0;
    m_Ready = CreateHandle() ? 1 : 0;
    return m_Ready != 0;
}

void qsSoundWave::Prepare()
{
    if (m_Entry != nullptr && !m_Entry->IsReady())
        m_Entry->Load();
    AttachData();
}

void qsSoundWave::SetVolume(uint8_t percent)
{
    // The percentage goes through a signed byte and GetVolume reverses that: 200 is stored as -56
    // and read back as 200.
    m_Settings.m_Volume = int32_t(int8_t(percent));
    // Two percentages multiplied and scaled to 1: category 80 with volume 50 gives 0.4.
    SetVolumeLevel(float(m_CategoryVolume) * float(GetVolume()) * 0.0001f);
}

void qsSoundWave::SetCategoryVolume(uint8_t percent)
{
    m_CategoryVolume = percent;
    SetVolumeLevel(float(m_CategoryVolume) * float(GetVolume()) * 0.0001f);
}

// The factor is not stored, so a later SetVolume or SetCategoryVolume sets a level without it
// until this is called again.
void qsSoundWave::SetDistanceVolume(float factor)
{
    SetVolumeLevel(float(m_CategoryVolume) * float(GetVolume()) * factor * 0.0001f);
}

// Starts the ramp on the runtime and a separate count here, which Update uses to finish. GetVolume
// keeps its old value until then, and a new call during a fade restarts the count. A duration of 0
// ends at the next Update.
void qsSoundWave::FadeTo(int32_t durationMs, uint8_t target, uint8_t stopAtEnd)
{
    m_FadeStart = GetVolume();
    m_FadeDuration = durationMs;
    m_FadeElapsed = 0;
    m_FadeTarget = target;
    m_FadeStop = stopAtEnd;
    pfSoundDriver* driver = qsGetSoundDriver();
    const int32_t filter = driver != nullptr ? driver->FindFilter("Volume Ramp Filter") : 0;
    // Without the filter or a sample the update still ends the fade on time, in one step.
    if (filter == 0 || m_Sample == nullptr)
        return;
    // The filter has to sit in stage 1 before its preferences are set there.
    driver->SetSampleProcessor(m_Sample, 1, filter);
    driver->SetSampleStagePreference(m_Sample, 1, "Ramp Time", float(durationMs));
    driver->SetSampleStagePreference(m_Sample, 1, "Ramp To",
                                     float(m_CategoryVolume) * float(GetVolume()) * float(target) * 0.000001f);
}

bool qsSoundWave::Update(float seconds)
{
    const int32_t ms = int32_t(seconds * 1000.0f);
    if (m_StartDelayCounter != -1)
    {
        m_StartDelayCounter += ms;
        if (m_StartDelayCounter >= m_StartDelay)
        {
            // Must be cleared before Play, which returns without starting anything while the
            // counter is not -1.
            m_StartDelayCounter = -1;
            Play();
        }
    }
    OnFrame(seconds * 1000.0f);
    if (m_FadeElapsed != -1)
    {
        m_FadeElapsed += ms;
        // With 16 ms frames, a fade of 1000 ms ends on the 63rd update, at 1008 ms. The target
        // then becomes the sound's own volume, and only a stop flag of exactly 1 also stops it.
        if (m_FadeElapsed >= m_FadeDuration)
        {
            const uint8_t target = m_FadeTarget;
            const uint8_t stop = m_FadeStop;
            SetVolume(target);
            m_FadeElapsed = m_FadeDuration = -1;
            m_FadeStart = m_FadeTarget = 255;
            if (stop == 1)
                Stop();
        }
    }
    if (IsPlaying())
        return false;
    // A sound whose start still waits is not over: the runtime reports a sample that never started as done.
    if (m_StartDelayCounter != -1)
        return false;
    // IsStopped means paused here, so a paused sound is kept, and a sound that is neither playing,
    // waiting nor paused is reported as ended.
    return !IsStopped();
}

void qsSoundWave::GetVolumeLevels(float& left, float& right) const
{
    left = right = 0.0f;
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->GetSampleVolumeLevels(m_Sample, left, right);
}

// Without a driver or sample the record is left as the caller filled it. Velocities are turned
// from per millisecond into per second, and Set3DParams does the reverse.
void qsSoundWave::Get3DParams(qsSound3DParams& params) const
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Sample == nullptr)
        return;
    driver->GetSample3DPosition(m_Sample, params.m_Position[0], params.m_Position[1], params.m_Position[2]);
    driver->GetSample3DVelocity(m_Sample, params.m_Velocity[0], params.m_Velocity[1], params.m_Velocity[2]);
    for (float& v : params.m_Velocity)
        v *= 1000.0f;
    driver->GetSample3DCone(m_Sample, params.m_InsideConeAngle, params.m_OutsideConeAngle, params.m_ConeOutsideVolume);
    driver->GetSample3DOrientation(m_Sample, params.m_Face, params.m_Up);
    driver->GetSample3DDistances(m_Sample, params.m_MaxDistance, params.m_MinDistance);
}

void qsSoundWave::Set3DParams(const qsSound3DParams& params)
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Sample == nullptr)
        return;
    driver->SetSample3DPosition(m_Sample, params.m_Position[0], params.m_Position[1], params.m_Position[2]);
    driver->SetSample3DVelocity(m_Sample, params.m_Velocity[0] * 0.001f, params.m_Velocity[1] * 0.001f,
                                params.m_Velocity[2] * 0.001f);
    driver->SetSample3DCone(m_Sample, params.m_InsideConeAngle, params.m_OutsideConeAngle, params.m_ConeOutsideVolume);
    driver->SetSample3DOrientation(m_Sample, params.m_Face, params.m_Up);
    driver->SetSample3DDistances(m_Sample, params.m_MaxDistance, params.m_MinDistance, true);
}

void qsSoundWave::SetPosition3D(float x, float y, float z)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSample3DPosition(m_Sample, x, y, z);
}

void qsSoundWave::GetPosition3D(float& x, float& y, float& z) const
{
    x = y = z = 0.0f;
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->GetSample3DPosition(m_Sample, x, y, z);
}

void qsSoundWave::SetDistances(float minimum, float maximum)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSample3DDistances(m_Sample, maximum, minimum, true);
}

void qsSoundWave::GetDistances(float& minimum, float& maximum) const
{
    minimum = maximum = 0.0f;
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->GetSample3DDistances(m_Sample, maximum, minimum);
}

// Lowers the priority of a sound beyond its maximum distance by 0.625 per unit. With priority 100,
// maximum 50 and distance 130, the 80 units beyond cost 50 and leave 50. The result stays within 0
// to 100, and the priority in the settings is untouched, so the loss does not build up.
void qsSoundWave::UpdatePriority(const float listener[3])
{
    float position[3];
    float minimum = 0.0f;
    float maximum = 0.0f;
    GetPosition3D(position[0], position[1], position[2]);
    GetDistances(minimum, maximum);
    const float dx = listener[0] - position[0];
    const float dy = listener[1] - position[1];
    const float dz = listener[2] - position[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    int32_t p = m_Settings.m_Priority;
    if (!(d < maximum))
        p = p - int32_t((d - maximum) * 0.625f);
    m_EffectivePriority = std::clamp(p, 0, 100);
}

int32_t qsSoundWave::GetStreamPosition() const
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Stream == nullptr)
        return 0;
    int64_t total = 0;
    int64_t current = 0;
    driver->StreamMsPosition(m_Stream, total, current);
    return int32_t(current);
}

int32_t qsSoundWave::GetStreamRemaining() const
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Stream == nullptr)
        return 0;
    int64_t total = 0;
    int64_t current = 0;
    driver->StreamMsPosition(m_Stream, total, current);
    // Held at zero in case the reported position lies past the total.
    return int32_t(std::max<int64_t>(0, total - current));
}

void qsSoundWave::SetStreamMsPosition(int32_t ms)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Stream != nullptr)
        driver->SetStreamMsPosition(m_Stream, ms);
}
