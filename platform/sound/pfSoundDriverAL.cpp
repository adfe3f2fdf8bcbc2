// pfSoundDriverAL: OpenAL Soft's device or loopback device behind the runtime's calls.
#include "pfSoundDriverAL.h"

#include "pfDiskPath.h"
#include "pfSoundSample.h"
#include "pfSoundStreamFeed.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Holds the two OpenAL handles behind the driver. Create fills them one after the other and the
// destructor tests each on its own, so a driver that got only as far as the device still closes
// it.
struct pfSoundDriverAL::Device
{
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
};

namespace {

// The longest stretch the loopback device renders in one go. Ramps and stream refills happen
// between blocks, so this is also their time step there: at 22050 Hz a block is 110 frames.
constexpr float BLOCK_MS = 5.0f;
// More sources than the engine's 200 sounds and 32 streams ever need.
constexpr ALCint SOURCES = 256;

// Picks the OpenAL format of interleaved PCM. Anything but 2 channels counts as mono and anything
// but 8 bits as 16, so callers must pass data already in one of these four layouts.
ALenum FormatOf(uint32_t channels, uint32_t bits)
{
    if (channels == 2)
        return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

// Writes the low byte first whatever the host's byte order, as WAV fields need.
void WriteU32(FILE* file, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

void WriteU16(FILE* file, uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

} // namespace

// Opens the device, then the context, then sets the state that needs a current context. On failure
// it returns null with the reason in why, and the destructor of the local driver releases whatever
// was already opened.
std::unique_ptr<pfSoundDriverAL> pfSoundDriverAL::Create(const Settings& settings, pfSoundMode mode, std::string& why)
{
    std::unique_ptr<pfSoundDriverAL> driver(new pfSoundDriverAL(settings, mode));
    Device& device = *driver->m_Device;
    if (mode == pfSoundMode::Loopback)
    {
        device.m_Device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device.m_Device == nullptr)
        {
            why = "OpenAL's loopback device does not open";
            return nullptr;
        }
        // Asked before the context is made, because the attributes below demand this very format
        // and Render later fetches stereo floats into a block sized for them.
        if (alcIsRenderFormatSupportedSOFT(device.m_Device, ALCsizei(settings.m_Rate), ALC_STEREO_SOFT,
                                           ALC_FLOAT_SOFT) == ALC_FALSE)
        {
            why = "the loopback device does not render stereo floats at " + std::to_string(settings.m_Rate) + " Hz";
            return nullptr;
        }
        // Pairs of name and value, ended by the single 0. HRTF is turned off so that the output is
        // plain stereo panning.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     ALCint(settings.m_Rate),
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_MONO_SOURCES,
                                     SOURCES,
                                     ALC_STEREO_SOURCES,
                                     SOURCES,
                                     0};
        device.m_Context = alcCreateContext(device.m_Device, attributes);
    }
    else
    {
        device.m_Device = alcOpenDevice(nullptr);
        if (device.m_Device == nullptr)
        {
            why = "no OpenAL device opens";
            return nullptr;
        }
        const ALCint attributes[] = {
            ALC_FREQUENCY, ALCint(settings.m_Rate), ALC_MONO_SOURCES, SOURCES, ALC_STEREO_SOURCES, SOURCES, 0};
        device.m_Context = alcCreateContext(device.m_Device, attributes);
    }
    if (device.m_Context == nullptr)
    {
        why = "no OpenAL context";
        return nullptr;
    }
    // Every al call acts on the current context, so this has to come before the distance model and
    // the listener are set.
    driver->MakeCurrent();
    // The engine computes its own distance volume; the runtime's roll-off comes on top, as the listener's
    // roll-off factor asks.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    driver->ListenerApply();
    // The dump opens last: a Create that fails leaves no file behind.
    if (mode == pfSoundMode::Loopback)
        driver->OpenDump();
    return driver;
}

pfSoundDriverAL::pfSoundDriverAL(const Settings& settings, pfSoundMode mode)
    : pfSoundDriver(mode, settings), m_Device(std::make_unique<Device>())
{
}

// Tears down in the order of dependence: streams, samples, context, device. It is done here and
// not left to the base destructor, where virtual calls no longer reach this class's Voice and
// Stream methods.
pfSoundDriverAL::~pfSoundDriverAL()
{
    if (m_Device->m_Context != nullptr)
    {
        MakeCurrent();
        // The loop ends only because CloseStream takes the stream out of m_Streams.
        while (!m_Streams.empty())
            CloseStream(m_Streams.back().get());
        for (auto& sample : m_Samples)
            if (sample != nullptr)
                VoiceDestroy(*sample);
        m_Samples.clear();
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_Device->m_Context);
    }
    // Outside the context's test, so that a device whose context was never made is closed too.
    if (m_Device->m_Device != nullptr)
        alcCloseDevice(m_Device->m_Device);
    CloseDump();
}

// The current context is shared by the whole process, so methods here call this before they touch
// OpenAL. The comparison spares a switch when the context is current already.
void pfSoundDriverAL::MakeCurrent() const
{
    if (alcGetCurrentContext() != m_Device->m_Context)
        alcMakeContextCurrent(m_Device->m_Context);
}

bool pfSoundDriverAL::VoiceCreate(pfSoundSample& sample)
{
    MakeCurrent();
    // Clears an error left by an earlier call; otherwise the check below would blame alGenSources
    // for it.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
    {
        Message("no OpenAL source left");
        return false;
    }
    sample.m_Source = source;
    return true;
}

// Frees the source and the buffer. Both names are set to 0, so a second call does nothing.
void pfSoundDriverAL::VoiceDestroy(pfSoundSample& sample)
{
    MakeCurrent();
    if (sample.m_Source != 0)
    {
        alSourceStop(sample.m_Source);
        // OpenAL refuses to delete a buffer that is still attached to a source, so it is detached
        // first.
        alSourcei(sample.m_Source, AL_BUFFER, 0);
        ALuint source = sample.m_Source;
        alDeleteSources(1, &source);
        sample.m_Source = 0;
    }
    if (sample.m_Buffer != 0)
    {
        ALuint buffer = sample.m_Buffer;
        alDeleteBuffers(1, &buffer);
        sample.m_Buffer = 0;
    }
}

// Replaces the sample's buffer with the data now in m_Pcm. A sample without data ends with buffer
// 0 and has nothing to play.
void pfSoundDriverAL::VoiceLoad(pfSoundSample& sample)
{
    MakeCurrent();
    alSourceStop(sample.m_Source);
    alSourcei(sample.m_Source, AL_BUFFER, 0);
    if (sample.m_Buffer != 0)
    {
        ALuint buffer = sample.m_Buffer;
        alDeleteBuffers(1, &buffer);
        sample.m_Buffer = 0;
    }
    // A start position kept for the old data means nothing in the new.
    sample.m_StartFrame = 0;
    if (!sample.m_HasData)
        return;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(sample.m_Pcm.m_Channels, sample.m_Pcm.m_Bits), sample.m_Pcm.m_Data.data(),
                 ALsizei(sample.m_Pcm.m_Data.size()), ALsizei(sample.m_Pcm.m_Rate));
    if (alGetError() != AL_NO_ERROR)
    {
        // After a refusal the sample is marked as empty, so that m_HasData never promises a buffer
        // that does not exist.
        alDeleteBuffers(1, &buffer);
        sample.m_HasData = false;
        Message("OpenAL refused the sample's data");
        return;
    }
    sample.m_Buffer = buffer;
}

// Starts from the beginning, or from the frame VoiceSetFrame kept while the source was idle. The
// loop count decides how the buffer is attached: 0 loops for ever, 1 plays once, and more are
// queued passes.
void pfSoundDriverAL::VoiceStart(pfSoundSample& sample)
{
    MakeCurrent();
    const ALuint source = sample.m_Source;
    alSourceStop(source);
    // A source holds either one static buffer or a queue. Clearing it lets a sample change from
    // one kind to the other between starts.
    alSourcei(source, AL_BUFFER, 0);
    if (sample.m_LoopCount <= 1)
    {
        alSourcei(source, AL_BUFFER, ALint(sample.m_Buffer));
        alSourcei(source, AL_LOOPING, sample.m_LoopCount == 0 ? AL_TRUE : AL_FALSE);
    }
    else
    {
        // A count of passes: the buffer queued that many times (at most 256).
        alSourcei(source, AL_LOOPING, AL_FALSE);
        // A count of 3 queues the same buffer three times. Looping stays off, since it would
        // repeat the whole queue without end.
        const uint32_t passes = std::min<uint32_t>(sample.m_LoopCount, 256);
        std::vector<ALuint> buffers(passes, sample.m_Buffer);
        alSourceQueueBuffers(source, ALsizei(passes), buffers.data());
    }
    // Gain, pitch and place are set before playing, so the first frames are not heard with old
    // values.
    VoiceApply(sample);
    alSourcePlay(source);
    if (sample.m_StartFrame > 0)
        alSourcei(source, AL_SAMPLE_OFFSET, ALint(sample.m_StartFrame));
    // The kept position serves one start; the next plain start begins at frame 0.
    sample.m_StartFrame = 0;
}

void pfSoundDriverAL::VoicePause(pfSoundSample& sample)
{
    MakeCurrent();
    ALint state = 0;
    alGetSourcei(sample.m_Source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourcePause(sample.m_Source);
}

// Plays only a paused source: alSourcePlay would rewind one that is playing and restart one that
// has ended.
void pfSoundDriverAL::VoiceResume(pfSoundSample& sample)
{
    MakeCurrent();
    ALint state = 0;
    alGetSourcei(sample.m_Source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED)
        alSourcePlay(sample.m_Source);
}

void pfSoundDriverAL::VoiceEnd(pfSoundSample& sample)
{
    MakeCurrent();
    alSourceStop(sample.m_Source);
    sample.m_StartFrame = 0;
}

// Maps OpenAL's states: paused is stopped, while ended and never started both read as done.
int32_t pfSoundDriverAL::VoiceStatus(pfSoundSample& sample)
{
    MakeCurrent();
    ALint state = 0;
    alGetSourcei(sample.m_Source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return pfSOUND_PLAYING;
    return state == AL_PAUSED ? pfSOUND_STOPPED : pfSOUND_DONE;
}

// A playing or paused source jumps at once. In any other state the frame is kept in m_StartFrame
// for the next VoiceStart.
void pfSoundDriverAL::VoiceSetFrame(pfSoundSample& sample, int64_t frame)
{
    MakeCurrent();
    ALint state = 0;
    alGetSourcei(sample.m_Source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED)
        alSourcei(sample.m_Source, AL_SAMPLE_OFFSET, ALint(frame));
    else
        sample.m_StartFrame = frame;
}

// The offset runs across all queued passes, so the remainder gives the place within the data: with
// 1000 frames queued three times, offset 2300 is frame 300. An empty sample gives 0 and avoids the
// division.
int64_t pfSoundDriverAL::VoiceGetFrame(pfSoundSample& sample)
{
    MakeCurrent();
    ALint offset = 0;
    alGetSourcei(sample.m_Source, AL_SAMPLE_OFFSET, &offset);
    const int64_t frames = int64_t(sample.m_Pcm.GetFrameCount());
    return frames == 0 ? 0 : int64_t(offset) % frames;
}

void pfSoundDriverAL::VoiceApplyGain(pfSoundSample& sample)
{
    // A 2-D sample's channel levels also decide its place: only a 3-D sample takes the short way.
    if (!sample.m_Is3D)
    {
        VoiceApply(sample);
        return;
    }
    MakeCurrent();
    // Must stay the same formula as in VoiceApply, or the level would jump between the two. Volume
    // 0.8 with levels 1 and 0.5 gives 0.8 x 0.75 = 0.6.
    alSourcef(sample.m_Source, AL_GAIN, sample.m_Volume * 0.5f * (sample.GetLevel(0) + sample.GetLevel(1)));
}

// Hands the sample's whole state to its source. It may run at any time, before a start or while
// playing, as it neither starts nor stops anything.
void pfSoundDriverAL::VoiceApply(pfSoundSample& sample)
{
    MakeCurrent();
    const ALuint source = sample.m_Source;
    const float level = 0.5f * (sample.GetLevel(0) + sample.GetLevel(1));
    alSourcef(source, AL_GAIN, sample.m_Volume * level);
    // A stream's sample takes its native rate from the stream, not from m_Pcm.
    const uint32_t rate = sample.m_Stream != nullptr ? sample.m_Stream->m_Rate : sample.m_Pcm.m_Rate;
    // Pitch is the asked rate over the native one: 44100 on 22050 Hz data gives 2. If either is 0
    // the sample plays at its own speed.
    alSourcef(source, AL_PITCH, rate == 0 || sample.m_PlaybackRate == 0 ? 1.0f : float(sample.m_PlaybackRate) / rate);
    if (!sample.m_Is3D)
    {
        // A 2-D sample sits on a half circle in front of the listener: pan 0 left, 0.5 ahead, 1 right. Differing
        // channel levels move it towards the louder side.
        float pan = sample.m_Pan;
        // With pan 0.5, levels 1 left and 0 right give 0.5 - 0.5 = 0, fully left; levels 0.5 and 1
        // give about 0.67. When both levels are 0 the pan stays, which avoids dividing by zero.
        const float sum = sample.GetLevel(0) + sample.GetLevel(1);
        if (sum > 0.0f)
            pan = std::clamp(pan + 0.5f * (sample.GetLevel(1) - sample.GetLevel(0)) / sum, 0.0f, 1.0f);
        // Pan 1 becomes a quarter turn and the position (1, 0, 0); pan 0.5 becomes (0, 0, -1),
        // straight ahead for a source relative to the listener.
        const float angle = (pan - 0.5f) * float(M_PI);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        // Without roll-off only the gain sets the loudness, and the zero direction below keeps any
        // cone from applying.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        return;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, sample.m_Position[0], sample.m_Position[1], sample.m_Position[2]);
    // Per millisecond as given, per second for OpenAL.
    alSource3f(source, AL_VELOCITY, sample.m_Velocity[0] * 1000.0f, sample.m_Velocity[1] * 1000.0f,
               sample.m_Velocity[2] * 1000.0f);
    // The floor keeps the reference distance above 0; with 0 and a source right on the listener,
    // the inverse model would compute 0/0.
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(sample.m_MinDistance, 1.0e-6f));
    // Never below the minimum, so the clamped model gets a valid range.
    alSourcef(source, AL_MAX_DISTANCE, std::max(sample.m_MaxDistance, sample.m_MinDistance));
    // Roll-off is set per source, so a changed factor reaches a sample only when VoiceApply runs
    // for it.
    alSourcef(source, AL_ROLLOFF_FACTOR, m_RolloffFactor);
    // Two full circles mean no cone; the direction is then zero, which makes the source sound
    // equally in all directions.
    const bool cone = sample.m_ConeInner < 360.0f || sample.m_ConeOuter < 360.0f;
    alSource3f(source, AL_DIRECTION, cone ? sample.m_Face[0] : 0.0f, cone ? sample.m_Face[1] : 0.0f,
               cone ? sample.m_Face[2] : 0.0f);
    alSourcef(source, AL_CONE_INNER_ANGLE, sample.m_ConeInner);
    alSourcef(source, AL_CONE_OUTER_ANGLE, sample.m_ConeOuter);
    alSourcef(source, AL_CONE_OUTER_GAIN, sample.m_ConeOuterVolume);
}

void pfSoundDriverAL::ListenerApply()
{
    MakeCurrent();
    alListenerf(AL_GAIN, m_Master);
    alListener3f(AL_POSITION, m_ListenerPosition[0], m_ListenerPosition[1], m_ListenerPosition[2]);
    alListener3f(AL_VELOCITY, m_ListenerVelocity[0] * 1000.0f, m_ListenerVelocity[1] * 1000.0f,
                 m_ListenerVelocity[2] * 1000.0f);
    // The callers hand the camera's up negated; OpenAL gets the camera's up, which puts the camera's right on
    // OpenAL's right.
    const ALfloat orientation[6] = {m_ListenerFace[0], m_ListenerFace[1], m_ListenerFace[2],
                                    -m_ListenerUp[0],  -m_ListenerUp[1],  -m_ListenerUp[2]};
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(m_DopplerFactor);
    // The distance factor is the size of a unit in metres, which sets the speed of sound in units.
    alSpeedOfSound(343.3f / m_DistanceFactor);
}

// Opens the feed and takes the format from it, then makes one OpenAL buffer for each chunk of the
// queue. Nothing plays yet: RestartStream sets the feed going.
bool pfSoundDriverAL::StreamOpen(pfSoundStream& stream, std::string& error)
{
    stream.m_Feed = std::make_unique<pfSoundStreamFeed>();
    if (!stream.m_Feed->Open(stream.m_Name.c_str(), m_Files, error))
    {
        stream.m_Feed.reset();
        return false;
    }
    stream.m_Channels = stream.m_Feed->GetChannels();
    stream.m_Rate = stream.m_Feed->GetRate();
    stream.m_DurationMs = stream.m_Feed->GetDurationMs();
    MakeCurrent();
    stream.m_Buffers.resize(pfSoundStreamFeed::QUEUE_CHUNKS);
    alGenBuffers(ALsizei(stream.m_Buffers.size()), stream.m_Buffers.data());
    // m_Buffers keeps all names for deletion, while m_FreeBuffers lists those not queued on the
    // source.
    stream.m_FreeBuffers = stream.m_Buffers;
    return true;
}

// Empties the source's queue and makes every buffer free again. The stream must have its sample.
void pfSoundDriverAL::UnqueueAll(pfSoundStream& stream)
{
    const ALuint source = stream.m_Sample->m_Source;
    // Only processed buffers can be unqueued, and stopping the source marks all of them as
    // processed.
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    std::vector<ALuint> buffers(size_t(std::max(queued, 0)));
    if (!buffers.empty())
        alSourceUnqueueBuffers(source, queued, buffers.data());
    alSourcei(source, AL_BUFFER, 0);
    stream.m_FreeBuffers = stream.m_Buffers;
    stream.m_QueuedFirst.clear();
    stream.m_QueuedFrames.clear();
}

// Buffers still queued cannot be deleted, so the queue is emptied first. The source belongs to the
// sample and stays.
void pfSoundDriverAL::StreamClose(pfSoundStream& stream)
{
    MakeCurrent();
    if (stream.m_Sample != nullptr)
        UnqueueAll(stream);
    if (!stream.m_Buffers.empty())
        alDeleteBuffers(ALsizei(stream.m_Buffers.size()), stream.m_Buffers.data());
    stream.m_Buffers.clear();
    stream.m_FreeBuffers.clear();
    stream.m_Feed.reset();
}

// Used for starts and for jumps while started. m_Finished is cleared before StreamService, which
// would otherwise return at once; for the same reason m_Started must already be true. m_LastFrame
// is set so that the position reads as the new frame until a chunk is queued.
void pfSoundDriverAL::RestartStream(pfSoundStream& stream, int64_t frame, bool paused)
{
    MakeCurrent();
    UnqueueAll(stream);
    stream.m_Finished = false;
    stream.m_Paused = paused;
    stream.m_LastFrame = frame;
    stream.m_Feed->Restart(frame, stream.m_LoopCount);
    StreamService(stream);
}

void pfSoundDriverAL::StreamStart(pfSoundStream& stream)
{
    RestartStream(stream, stream.m_StartFrame, false);
}

// Acts on the source only. m_Paused must agree with it, since StreamService plays any source that
// is not playing while that flag is false. With an empty queue, resuming is left to StreamService,
// which plays once a chunk arrives.
void pfSoundDriverAL::StreamPause(pfSoundStream& stream, bool on)
{
    MakeCurrent();
    const ALuint source = stream.m_Sample->m_Source;
    if (on)
        alSourcePause(source);
    else if (!stream.m_QueuedFirst.empty())
        alSourcePlay(source);
}

// Before the start the frame is only remembered; afterwards the stream restarts there and a paused
// one stays paused.
void pfSoundDriverAL::StreamSetFrame(pfSoundStream& stream, int64_t frame)
{
    if (!stream.m_Started)
    {
        stream.m_StartFrame = frame;
        return;
    }
    RestartStream(stream, frame, stream.m_Paused);
}

// Finds the chunk that holds the source's offset and adds the rest to that chunk's first frame.
// With two chunks of 4096 frames starting at 4096 and 8192, offset 5000 leaves 904 in the second:
// frame 9096. Using each chunk's own first frame keeps the result right across a loop.
int64_t pfSoundDriverAL::StreamGetFrame(pfSoundStream& stream)
{
    MakeCurrent();
    if (stream.m_QueuedFirst.empty())
        return stream.m_LastFrame;
    ALint offset = 0;
    alGetSourcei(stream.m_Sample->m_Source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the first buffer still queued, processed or not.
    int64_t left = offset;
    for (size_t i = 0; i < stream.m_QueuedFirst.size(); ++i)
    {
        if (left < stream.m_QueuedFrames[i] || i + 1 == stream.m_QueuedFirst.size())
            return stream.m_QueuedFirst[i] + std::min<int64_t>(left, stream.m_QueuedFrames[i]);
        left -= stream.m_QueuedFrames[i];
    }
    return stream.m_LastFrame;
}

// Read from the flags and not from the source, so a stream that ran dry while the decoder is late
// still counts as playing.
int32_t pfSoundDriverAL::StreamStatusOf(pfSoundStream& stream)
{
    if (stream.m_Finished)
        return pfSOUND_DONE;
    return stream.m_Paused ? pfSOUND_STOPPED : pfSOUND_PLAYING;
}

// Takes played buffers back, refills them from the feed, and starts the source if it should be
// playing. It has to be called often enough that the queue does not run out.
void pfSoundDriverAL::StreamService(pfSoundStream& stream)
{
    if (!stream.m_Started || stream.m_Finished || stream.m_Feed == nullptr)
        return;
    MakeCurrent();
    const std::string error = stream.m_Feed->TakeError();
    if (!error.empty())
        Message("stream \"" + stream.m_Name + "\": " + error);
    const ALuint source = stream.m_Sample->m_Source;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // m_QueuedFirst and m_QueuedFrames mirror the source's queue entry by entry, so all three lose
    // their front together. The end of the removed chunk becomes the position reported while the
    // queue is empty.
    while (processed-- > 0 && !stream.m_QueuedFirst.empty())
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        stream.m_LastFrame = stream.m_QueuedFirst.front() + stream.m_QueuedFrames.front();
        stream.m_QueuedFirst.erase(stream.m_QueuedFirst.begin());
        stream.m_QueuedFrames.erase(stream.m_QueuedFrames.begin());
        stream.m_FreeBuffers.push_back(buffer);
    }
    // The loopback device renders offline: it waits for the decoder rather than play a gap.
    if (m_Mode == pfSoundMode::Loopback && !stream.m_FreeBuffers.empty())
        stream.m_Feed->WaitFor(stream.m_FreeBuffers.size());
    pfSoundStreamFeed::Chunk chunk;
    while (!stream.m_FreeBuffers.empty() && stream.m_Feed->Pop(chunk))
    {
        const ALuint buffer = stream.m_FreeBuffers.back();
        stream.m_FreeBuffers.pop_back();
        alBufferData(buffer, FormatOf(stream.m_Channels, 16), chunk.m_Frames.data(),
                     ALsizei(chunk.m_Frames.size() * sizeof(int16_t)), ALsizei(stream.m_Rate));
        alSourceQueueBuffers(source, 1, &buffer);
        stream.m_QueuedFirst.push_back(chunk.m_FirstFrame);
        // The chunk's size counts single values: 8192 of them in stereo are 4096 frames.
        stream.m_QueuedFrames.push_back(int64_t(chunk.m_Frames.size() / std::max<uint32_t>(1, stream.m_Channels)));
        // Waits for the next chunk before the loop tries Pop again, so the free buffers are filled
        // as far as the decoder can supply them.
        if (m_Mode == pfSoundMode::Loopback && !stream.m_FreeBuffers.empty())
            stream.m_Feed->WaitFor(1);
    }
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (stream.m_QueuedFirst.empty())
    {
        // The end is declared only when the queue has played out and the feed has nothing more. An
        // empty queue with a feed not yet drained is just a late decoder, and the next call tries
        // again.
        if (stream.m_Feed->IsDrained())
            stream.m_Finished = true;
        return;
    }
    // Started, or run dry while the decoder was late: play on.
    if (!stream.m_Paused && state != AL_PLAYING)
        alSourcePlay(source);
}

// Moves the running ramps on by ms and hands the new levels to the sources; empty slots are
// skipped.
void pfSoundDriverAL::StepRamps(float ms)
{
    for (auto& sample : m_Samples)
    {
        if (sample == nullptr || !sample->m_RampRunning)
            continue;
        ApplyRamp(*sample, ms);
        VoiceApply(*sample);
    }
}

// A real device plays by its own clock, so only ramps and streams need care. The loopback device
// makes sound only here, in short blocks.
void pfSoundDriverAL::Render(float ms)
{
    MakeCurrent();
    if (m_Mode != pfSoundMode::Loopback)
    {
        StepRamps(ms);
        for (auto& stream : m_Streams)
            StreamService(*stream);
        return;
    }
    // Carries the fraction of a frame over to the next call, so that no time is lost: 16 ms at
    // 22050 Hz is 352.8 frames, rendered as 110, 110, 110 and 22, with 0.8 kept.
    m_FrameDebt += double(ms) * m_Settings.m_Rate / 1000.0;
    // At least one frame, or the loop would never reduce the debt at very low rates.
    const size_t blockFrames = std::max<size_t>(1, size_t(m_Settings.m_Rate * BLOCK_MS / 1000.0f));
    while (m_FrameDebt >= 1.0)
    {
        const size_t frames = std::min(blockFrames, size_t(m_FrameDebt));
        m_FrameDebt -= double(frames);
        // Ramps advance by the time of the frames actually rendered and so stay in step with the
        // sound.
        StepRamps(float(frames) * 1000.0f / float(m_Settings.m_Rate));
        // Serviced before the block is rendered, so that its sound is already queued.
        for (auto& stream : m_Streams)
            StreamService(*stream);
        m_Block.resize(frames * 2);
        alcRenderSamplesSOFT(m_Device->m_Device, m_Block.data(), ALCsizei(frames));
        if (m_Capture)
            m_Captured.insert(m_Captured.end(), m_Block.begin(), m_Block.end());
        if (m_Dump != nullptr)
            WriteDump(m_Block.data(), frames);
    }
}

// Starts the WAV file if the setting names one. When it cannot be opened, m_Dump stays null and
// rendering goes on without it.
void pfSoundDriverAL::OpenDump()
{
    const char* name = std::getenv("VH_SOUND_DUMP");
    if (name == nullptr || *name == '\0')
        return;
    const std::string path = pfDiskPath(name);
    m_Dump = std::fopen(path.c_str(), "wb");
    if (m_Dump == nullptr)
    {
        Message(std::string("VH_SOUND_DUMP: cannot write ") + name);
        return;
    }
    // The sizes are written when the file is closed.
    std::fwrite("RIFF\0\0\0\0WAVEfmt ", 1, 16, m_Dump);
    // The format part: 16 bytes long, PCM, 2 channels, the rate, bytes per second, 4 bytes per
    // frame, 16 bits. At 22050 Hz that is 88200 bytes per second. Together with the data heading
    // the header takes 44 bytes.
    WriteU32(m_Dump, 16);
    WriteU16(m_Dump, 1);
    WriteU16(m_Dump, 2);
    WriteU32(m_Dump, m_Settings.m_Rate);
    WriteU32(m_Dump, m_Settings.m_Rate * 4);
    WriteU16(m_Dump, 4);
    WriteU16(m_Dump, 16);
    std::fwrite("data\0\0\0\0", 1, 8, m_Dump);
}

// Converts interleaved stereo floats to 16 bits. The clamp comes first because mixed sound may
// exceed 1, which would not fit: 1.0 becomes 32767 and -1.0 becomes -32767.
void pfSoundDriverAL::WriteDump(const float* frames, size_t count)
{
    std::vector<int16_t> pcm(count * 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::lrint(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f));
    std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), m_Dump);
    m_DumpFrames += count;
}

void pfSoundDriverAL::CloseDump()
{
    if (m_Dump == nullptr)
        return;
    // The size fields have 32 bits and the first also counts 36 header bytes, so the data size is
    // capped to leave room for them. One second at 22050 Hz gives 88200 and 88236.
    const uint32_t bytes = uint32_t(std::min<uint64_t>(m_DumpFrames * 4, 0xFFFFFFFFu - 36));
    // Offsets 4 and 40 are the two size fields that OpenDump left at zero.
    std::fseek(m_Dump, 4, SEEK_SET);
    WriteU32(m_Dump, 36 + bytes);
    std::fseek(m_Dump, 40, SEEK_SET);
    WriteU32(m_Dump, bytes);
    std::fclose(m_Dump);
    m_Dump = nullptr;
}
