// pfSoundDriverNull: the null runtime's clock of samples and streams.
#include "pfSoundDriverNull.h"

#include "pfSoundDecoder.h"
#include "pfSoundSample.h"

// Keeps time for samples and streams without a device: position in milliseconds, status and passes
// left are stored in the pfSoundSample, and Render moves them on by the time it is given. Callers
// deal in frames, which are turned into milliseconds on the way in and back on the way out. A
// stream has no clock of its own but runs on that of its m_Sample, and Render carries the end of
// play over into m_Finished.
pfSoundDriverNull::pfSoundDriverNull(const Settings& settings) : pfSoundDriver(pfSoundMode::Null, settings)
{
    m_Recording = true;
}

pfSoundDriverNull::~pfSoundDriverNull()
{
    // The loop relies on CloseStream taking the stream out of m_Streams. Streams are closed here
    // because virtual calls made from the base destructor no longer reach this class's overrides.
    while (!m_Streams.empty())
        CloseStream(m_Streams.back().get());
}

bool pfSoundDriverNull::VoiceCreate(pfSoundSample& sample)
{
    sample.m_NullStatus = pfSOUND_FREE;
    return true;
}

void pfSoundDriverNull::VoiceDestroy(pfSoundSample&) {}

void pfSoundDriverNull::VoiceLoad(pfSoundSample& sample)
{
    sample.m_PlayedMs = 0.0;
    sample.m_StartFrame = 0;
    sample.m_NullStatus = sample.m_HasData ? pfSOUND_DONE : pfSOUND_FREE;
}

void pfSoundDriverNull::VoiceStart(pfSoundSample& sample)
{
    // A start frame set beforehand becomes the first position, so frame 22050 at 44100 Hz starts
    // at 500 ms. It is then cleared, so that the next start begins at 0.
    sample.m_PlayedMs = sample.m_Pcm.m_Rate == 0 ? 0.0 : double(sample.m_StartFrame) * 1000.0 / sample.m_Pcm.m_Rate;
    sample.m_StartFrame = 0;
    sample.m_PassesLeft = sample.m_LoopCount;
    sample.m_NullStatus = pfSOUND_PLAYING;
}

void pfSoundDriverNull::VoicePause(pfSoundSample& sample)
{
    if (sample.m_NullStatus == pfSOUND_PLAYING)
        sample.m_NullStatus = pfSOUND_STOPPED;
}

void pfSoundDriverNull::VoiceResume(pfSoundSample& sample)
{
    if (sample.m_NullStatus == pfSOUND_STOPPED)
        sample.m_NullStatus = pfSOUND_PLAYING;
}

void pfSoundDriverNull::VoiceEnd(pfSoundSample& sample)
{
    if (sample.m_HasData)
        sample.m_NullStatus = pfSOUND_DONE;
    sample.m_PlayedMs = 0.0;
}

int32_t pfSoundDriverNull::VoiceStatus(pfSoundSample& sample)
{
    return sample.m_NullStatus;
}

void pfSoundDriverNull::VoiceSetFrame(pfSoundSample& sample, int64_t frame)
{
    // Only a playing or paused sample has a position to move; otherwise the frame waits in
    // m_StartFrame for the next VoiceStart.
    if (sample.m_NullStatus == pfSOUND_PLAYING || sample.m_NullStatus == pfSOUND_STOPPED)
        sample.m_PlayedMs = sample.m_Pcm.m_Rate == 0 ? 0.0 : double(frame) * 1000.0 / sample.m_Pcm.m_Rate;
    else
        sample.m_StartFrame = frame;
}

int64_t pfSoundDriverNull::VoiceGetFrame(pfSoundSample& sample)
{
    return int64_t(sample.m_PlayedMs * sample.m_Pcm.m_Rate / 1000.0);
}

void pfSoundDriverNull::VoiceApply(pfSoundSample&) {}

void pfSoundDriverNull::ListenerApply() {}

bool pfSoundDriverNull::StreamOpen(pfSoundStream& stream, std::string& error)
{
    // The file is opened and its length read, as a player would; nothing is decoded.
    pfSoundDecoder decoder;
    if (!decoder.OpenFile(stream.m_Name.c_str(), m_Files, error))
        return false;
    stream.m_Channels = decoder.GetChannels();
    stream.m_Rate = decoder.GetRate();
    stream.m_DurationMs = decoder.GetDurationMs();
    if (stream.m_DurationMs < 0)
    {
        // Without a length in the container the frames are counted.
        std::vector<int16_t> frames;
        int64_t count = 0;
        while (size_t got = decoder.Decode(frames, 65536))
        {
            count += int64_t(got);
            frames.clear();
        }
        // 66150 frames at 44100 Hz give 1500 ms; the lower bound of 1 keeps a rate of 0 from
        // dividing by zero.
        stream.m_DurationMs = count * 1000 / std::max<uint32_t>(1, stream.m_Rate);
    }
    return true;
}

void pfSoundDriverNull::StreamClose(pfSoundStream&) {}

void pfSoundDriverNull::StreamStart(pfSoundStream& stream)
{
    pfSoundSample& sample = *stream.m_Sample;
    sample.m_PlayedMs = 0.0;
    sample.m_PassesLeft = stream.m_LoopCount;
    sample.m_NullStatus = pfSOUND_PLAYING;
}

void pfSoundDriverNull::StreamPause(pfSoundStream& stream, bool on)
{
    // A finished stream ignores pause and resume; StreamSetFrame is what brings it back.
    if (!stream.m_Finished)
        stream.m_Sample->m_NullStatus = on ? pfSOUND_STOPPED : pfSOUND_PLAYING;
}

void pfSoundDriverNull::StreamSetFrame(pfSoundStream& stream, int64_t frame)
{
    stream.m_Sample->m_PlayedMs = stream.m_Rate == 0 ? 0.0 : double(frame) * 1000.0 / stream.m_Rate;
    if (stream.m_Finished && stream.m_Started)
    {
        // A set position brings a played-out stream back, paused.
        stream.m_Finished = false;
        stream.m_Paused = true;
        stream.m_Sample->m_NullStatus = pfSOUND_STOPPED;
    }
}

int64_t pfSoundDriverNull::StreamGetFrame(pfSoundStream& stream)
{
    return int64_t(stream.m_Sample->m_PlayedMs * stream.m_Rate / 1000.0);
}

int32_t pfSoundDriverNull::StreamStatusOf(pfSoundStream& stream)
{
    return stream.m_Finished ? int32_t(pfSOUND_DONE) : stream.m_Sample->m_NullStatus;
}

void pfSoundDriverNull::StreamService(pfSoundStream&) {}

void pfSoundDriverNull::Play(pfSoundSample& sample, double lengthMs, double ms, uint32_t loops)
{
    (void)loops;
    if (sample.m_NullStatus != pfSOUND_PLAYING)
        return;
    sample.m_PlayedMs += ms;
    // One step may span several passes: with a length of 100 ms, a step of 250 ms from 0 wraps
    // twice and leaves 50 ms, if enough passes remain.
    while (sample.m_PlayedMs >= lengthMs)
    {
        // A count of 0 on entry means endless looping and is never decremented. The length test
        // comes first, since subtracting a length of 0 would never end the loop.
        if (lengthMs <= 0.0 || (sample.m_PassesLeft != 0 && --sample.m_PassesLeft == 0))
        {
            sample.m_NullStatus = pfSOUND_DONE;
            sample.m_PlayedMs = 0.0;
            return;
        }
        sample.m_PlayedMs -= lengthMs;
    }
}

void pfSoundDriverNull::Render(float ms)
{
    for (auto& sample : m_Samples)
    {
        if (sample == nullptr)
            continue;
        // Ramps move for paused and finished samples too, as this comes before any look at the
        // status.
        ApplyRamp(*sample, ms);
        if (sample->m_Stream != nullptr)
        {
            pfSoundStream& stream = *sample->m_Stream;
            Play(*sample, double(stream.m_DurationMs), double(ms), stream.m_LoopCount);
            if (stream.m_Started && sample->m_NullStatus == pfSOUND_DONE)
                stream.m_Finished = true;
            continue;
        }
        // The step is scaled by the playback rate: an image of 22050 Hz played at 44100 Hz uses up
        // 20 ms of its length in 10 ms. Streams above take the step unscaled.
        const double rate = sample->m_Pcm.m_Rate == 0 ? 1.0 : double(sample->m_PlaybackRate) / sample->m_Pcm.m_Rate;
        Play(*sample, double(sample->m_Pcm.GetFrameCount()) * 1000.0 / std::max<uint32_t>(1, sample->m_Pcm.m_Rate),
             double(ms) * rate, sample->m_LoopCount);
    }
}
