// qsSoundWaveSample: the runtime calls of 2-D and 3-D samples.
#include "qsSoundWaveSample.h"

#include "pfSoundDriver.h"
#include "qkReportError.h"
#include "qsSoundDatabaseElement.h"

#include <cmath>

// Drives one runtime sample for sounds played from an image in memory, with a pan added for 2-D
// sounds. CreateHandle allocates the sample, AttachData gives it the entry's image, and Play
// starts it; the sample stays null when allocation fails, and the other calls then do nothing.
// Release lets the base class stop the sound first, while the sample still exists, then returns
// the sample to the driver and clears the pointer so that it is not returned twice.
void qsSoundWaveSample::Release()
{
    qsSoundWave::Release();
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->ReleaseSample(m_Sample);
    m_Sample = nullptr;
}

// Without a driver or sample the status is free, which counts as neither playing nor paused, so
// the base Update reports such a sound as ended.
int32_t qsSoundWaveSample::GetStatus()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    return driver != nullptr && m_Sample != nullptr ? driver->SampleStatus(m_Sample) : int32_t(pfSOUND_FREE);
}

bool qsSoundWaveSample::IsStopped()
{
    return GetStatus() == pfSOUND_STOPPED;
}

bool qsSoundWaveSample::IsPlaying()
{
    return GetStatus() == pfSOUND_PLAYING;
}

bool qsSoundWaveSample::Play()
{
    // Update starts the sound itself once the delay is over, so an early call is accepted without
    // effect.
    if (m_StartDelayCounter != -1)
        return true;
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Sample == nullptr)
        return true;
    driver->SetSampleLoopCount(m_Sample, m_Settings.m_Loop != 0 ? 0 : 1);
    driver->StartSample(m_Sample);
    return true;
}

// Uses StopSample where Stop uses EndSample: the stopped status is what IsStopped looks for, and
// it keeps a paused sound from being reported as ended.
void qsSoundWaveSample::Pause()
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->StopSample(m_Sample);
}

void qsSoundWaveSample::Stop()
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->EndSample(m_Sample);
}

void qsSoundWaveSample::Resume()
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->ResumeSample(m_Sample);
}

void qsSoundWaveSample::SetPosition(uint32_t position)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSamplePosition(m_Sample, position);
}

void qsSoundWaveSample::SetPlaybackRate(uint32_t hertz)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSamplePlaybackRate(m_Sample, hertz);
}

bool qsSoundWaveSample::CreateHandle()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    m_Sample = driver != nullptr ? driver->AllocateSample() : nullptr;
    return m_Sample != nullptr;
}

// Needs the entry's image, which Prepare loads beforehand; without one the sample stays empty. A
// file the runtime rejects is only reported, as the caller gets no result.
void qsSoundWaveSample::AttachData()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Sample == nullptr || m_Entry == nullptr || m_Entry->GetImage() == nullptr)
        return;
    if (!driver->SetSampleFile(m_Sample, m_Entry->GetImage(), size_t(m_Entry->GetImageSize())))
    {
        // The runtime says why in its messages; the file is named here, once per attempt.
        for (const std::string& message : driver->TakeMessages())
            qkREPORT(qkERR_WARNING, "qsSoundWave::AttachData () : %s : %s", m_Entry->GetFileName().c_str(),
                     message.c_str());
    }
}

void qsSoundWaveSample::SetVolumeLevel(float level)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSampleVolumeLevels(m_Sample, level, level);
}

int32_t qsSoundWave2D::GetPan()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Sample == nullptr)
        return 0;
    float volume = 0.0f;
    float pan = 0.0f;
    driver->GetSampleVolumePan(m_Sample, volume, pan);
    // Maps the runtime's 0 to 1 onto -10000 to 10000: 0.5 is the centre at 0, and 0.75 gives 5000.
    return int32_t(std::trunc(pan * 20000.0f)) - 10000;
}

void qsSoundWave2D::SetPan(int32_t pan)
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Sample == nullptr)
        return;
    float volume = 0.0f;
    float current = 0.0f;
    // The runtime sets volume and pan in one call, so the current volume is read first and handed
    // back unchanged.
    driver->GetSampleVolumePan(m_Sample, volume, current);
    // The inverse of GetPan, without a clamp: 5000 becomes 0.75, and a pan outside -10000 to 10000
    // leaves the 0 to 1 range.
    driver->SetSampleVolumePan(m_Sample, volume, float(pan + 10000) / 20000.0f);
}
