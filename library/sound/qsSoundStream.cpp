// qsSoundStream: the runtime calls of a stream.
#include "qsSoundStream.h"

#include "pfSoundDriver.h"
#include "qkReportError.h"
#include "qsSoundDatabaseElement.h"

// Plays a sound through a runtime stream opened by file name, with the shared volume, fade and
// delay logic left to qsSoundWave. CreateHandle opens the stream and borrows its sample, Play
// starts it, and Release closes it. The base Release runs first because it may call Stop, which
// still needs the open stream. The sample belongs to the stream, so it is only forgotten here, not
// released separately.
void qsSoundStream::Release()
{
    qsSoundWave::Release();
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Stream != nullptr)
        driver->CloseStream(m_Stream);
    m_Stream = nullptr;
    m_Sample = nullptr;
}

int32_t qsSoundStream::GetStatus()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    return driver != nullptr && m_Stream != nullptr ? driver->StreamStatus(m_Stream) : int32_t(pfSOUND_FREE);
}

bool qsSoundStream::IsStopped()
{
    // Stopped by Stop, the stream is over: only a pause keeps it.
    return !m_Stopped && GetStatus() == pfSOUND_STOPPED;
}

bool qsSoundStream::IsPlaying()
{
    return GetStatus() == pfSOUND_PLAYING;
}

bool qsSoundStream::Play()
{
    // A pending start delay swallows the call; the base Update clears the counter and calls Play
    // again when the delay has run out.
    if (m_StartDelayCounter != -1)
        return true;
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Stream == nullptr)
        return true;
    m_Stopped = false;
    // A looping entry passes a count of 0, any other a count of 1 for a single pass.
    driver->SetStreamLoopCount(m_Stream, m_Settings.m_Loop != 0 ? 0 : 1);
    driver->StartStream(m_Stream);
    return true;
}

void qsSoundStream::Pause()
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Stream != nullptr)
        driver->PauseStream(m_Stream, true);
}

// The runtime is only paused and rewound, which by status alone would look like a pause. The flag
// makes IsStopped answer false, so the base Update reports the sound as ended; Play and Resume
// clear it again.
void qsSoundStream::Stop()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Stream == nullptr)
        return;
    driver->PauseStream(m_Stream, true);
    driver->SetStreamPosition(m_Stream, 0);
    m_Stopped = true;
}

void qsSoundStream::Resume()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    if (driver == nullptr || m_Stream == nullptr)
        return;
    m_Stopped = false;
    driver->PauseStream(m_Stream, false);
}

void qsSoundStream::SetPosition(uint32_t position)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Stream != nullptr)
        driver->SetStreamPosition(m_Stream, position);
}

void qsSoundStream::SetPlaybackRate(uint32_t hertz)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSamplePlaybackRate(m_Sample, hertz);
}

bool qsSoundStream::CreateHandle()
{
    pfSoundDriver* driver = qsGetSoundDriver();
    // Init sets the entry before it calls this method, since the file name comes from there.
    if (driver == nullptr || m_Entry == nullptr)
        return false;
    m_Stream = driver->OpenStream(m_Entry->GetFileName().c_str());
    for (const std::string& message : driver->TakeMessages())
        qkREPORT(qkERR_WARNING, "qsSoundStream::CreateHandle () : %s", message.c_str());
    m_Sample = driver->StreamSample(m_Stream);
    return m_Stream != nullptr;
}

void qsSoundStream::SetVolumeLevel(float level)
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Sample != nullptr)
        driver->SetSampleVolumeLevels(m_Sample, level, level);
}

void qsSoundStream::Service()
{
    if (pfSoundDriver* driver = qsGetSoundDriver(); driver != nullptr && m_Stream != nullptr)
        driver->ServiceStream(m_Stream);
}
