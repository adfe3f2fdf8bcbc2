// pfSoundDriver: the sound runtime's digital driver: samples, pan, 3-D placement, listener, ramp filter, streams.
#pragma once

#include "pfSoundTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The driver that the sound engine opens once. Three runtimes stand behind it, chosen by the setting VH_SOUND
// (openal, loopback or null): a real OpenAL device, OpenAL's loopback device that renders at each Advance
// into memory (measured, and written to the WAV file VH_SOUND_DUMP names), or the null runtime that records
// every call and lets each sample last its length on its own clock. When no device opens the driver runs null
// and says so in a message. Positions and distances are in the caller's units; velocities are per millisecond,
// as the callers give them, and the OpenAL runtimes turn them into OpenAL's per second. The listener's
// orientation is given as face and up vectors where up is the camera's up negated (the callers' convention);
// the OpenAL runtimes hand OpenAL the camera's up, so that a source on the camera's right sounds right.
// Everything runs on the caller's thread but the streams' decoding; nothing here reports through the error
// registry: messages wait until the caller takes them (TakeMessages).
class pfSoundDriver
{
public:
    struct Settings
    {
        uint32_t m_Rate = 22050;
        uint32_t m_Bits = 16;
        uint32_t m_Channels = 2;
    };

    // The driver of the mode VH_SOUND asks (openal when it is unset), or of the given mode; null only when not
    // even the null runtime can be made.
    static std::unique_ptr<pfSoundDriver> Open(const Settings& settings);
    static std::unique_ptr<pfSoundDriver> Open(const Settings& settings, pfSoundMode mode);
    static pfSoundMode ModeFromSetting(const char* value, bool& known);

    virtual ~pfSoundDriver();
    pfSoundDriver(const pfSoundDriver&) = delete;
    pfSoundDriver& operator=(const pfSoundDriver&) = delete;

    pfSoundMode GetMode() const { return m_Mode; }
    uint32_t GetRate() const { return m_Settings.m_Rate; }
    // The messages of the runtime and its threads since the last call, oldest first.
    std::vector<std::string> TakeMessages();

    // Files.
    void SetFileCallbacks(const pfSoundFileCallbacks& callbacks);
    const pfSoundFileCallbacks& GetFileCallbacks() const { return m_Files; }
    // The size of the named file in bytes, or -1 when it cannot be opened.
    int64_t FileSize(const char* name);
    // Reads the whole named file into buffer (at least FileSize bytes); false when it cannot.
    bool FileRead(const char* name, void* buffer, int64_t size);

    // The master volume level, 0 ... 1.
    void SetMasterVolume(float level);
    float GetMasterVolume() const { return m_Master; }

    // Samples. Every sample given by AllocateSample stays the caller's until ReleaseSample.
    pfSoundSample* AllocateSample();
    void ReleaseSample(pfSoundSample* sample);
    // Reads the image (RIFF/WAVE PCM, or any format FFmpeg reads); false, with a message, when it is refused:
    // then the sample holds no data and plays nothing.
    bool SetSampleFile(pfSoundSample* sample, const void* image, size_t size);
    void SetSampleLoopCount(pfSoundSample* sample, uint32_t count);
    void StartSample(pfSoundSample* sample);
    void StopSample(pfSoundSample* sample);   // pauses
    void ResumeSample(pfSoundSample* sample); // goes on where it paused
    void EndSample(pfSoundSample* sample);    // ends: status done
    int32_t SampleStatus(pfSoundSample* sample);
    // The position in bytes of the decoded data (frames x channels x bytes per sample).
    void SetSamplePosition(pfSoundSample* sample, uint32_t bytes);
    uint32_t GetSamplePosition(pfSoundSample* sample);
    void SetSamplePlaybackRate(pfSoundSample* sample, uint32_t hertz);
    uint32_t GetSamplePlaybackRate(pfSoundSample* sample);
    void SetSampleVolumePan(pfSoundSample* sample, float volume, float pan);
    void GetSampleVolumePan(pfSoundSample* sample, float& volume, float& pan);
    void SetSampleVolumeLevels(pfSoundSample* sample, float left, float right);
    void GetSampleVolumeLevels(pfSoundSample* sample, float& left, float& right);

    // 3-D placement of a sample (the first of these calls makes it a 3-D sample).
    void SetSample3DPosition(pfSoundSample* sample, float x, float y, float z);
    void GetSample3DPosition(pfSoundSample* sample, float& x, float& y, float& z);
    void SetSample3DVelocity(pfSoundSample* sample, float dxPerMs, float dyPerMs, float dzPerMs);
    void GetSample3DVelocity(pfSoundSample* sample, float& dxPerMs, float& dyPerMs, float& dzPerMs);
    void SetSample3DCone(pfSoundSample* sample, float inner, float outer, float outerVolume);
    void GetSample3DCone(pfSoundSample* sample, float& inner, float& outer, float& outerVolume);
    void SetSample3DOrientation(pfSoundSample* sample, const float face[3], const float up[3]);
    void GetSample3DOrientation(pfSoundSample* sample, float face[3], float up[3]);
    void SetSample3DDistances(pfSoundSample* sample, float maximum, float minimum, bool autoWetDry);
    void GetSample3DDistances(pfSoundSample* sample, float& maximum, float& minimum);

    // The processing filters: only the ramp filter exists (its id is 1; 0 is none).
    int32_t FindFilter(const char* name) const;
    bool SetSampleProcessor(pfSoundSample* sample, int32_t stage, int32_t filter);
    // "Ramp Time" (milliseconds) and "Ramp To" (a level 0 ... 1) of the ramp on stage 1.
    bool SetSampleStagePreference(pfSoundSample* sample, int32_t stage, const char* name, float value);

    // The listener.
    void SetListenerPosition(float x, float y, float z);
    void GetListenerPosition(float& x, float& y, float& z) const;
    void SetListenerVelocity(float dxPerMs, float dyPerMs, float dzPerMs);
    void GetListenerVelocity(float& dxPerMs, float& dyPerMs, float& dzPerMs) const;
    void SetListenerOrientation(const float face[3], const float up[3]);
    void GetListenerOrientation(float face[3], float up[3]) const;
    // Moves the listener by its velocity over the milliseconds.
    void UpdateListenerPosition(float ms);
    void SetDistanceFactor(float factor);
    float GetDistanceFactor() const { return m_DistanceFactor; }
    void SetRolloffFactor(float factor);
    float GetRolloffFactor() const { return m_RolloffFactor; }
    void SetDopplerFactor(float factor);
    float GetDopplerFactor() const { return m_DopplerFactor; }

    // Streams: a file opened through the file callbacks and decoded while it plays.
    pfSoundStream* OpenStream(const char* name);
    void CloseStream(pfSoundStream* stream);
    pfSoundSample* StreamSample(pfSoundStream* stream) const;
    void SetStreamLoopCount(pfSoundStream* stream, uint32_t count);
    void StartStream(pfSoundStream* stream);
    void PauseStream(pfSoundStream* stream, bool on);
    int32_t StreamStatus(pfSoundStream* stream);
    // The position in bytes of the decoded data.
    void SetStreamPosition(pfSoundStream* stream, uint32_t bytes);
    void SetStreamMsPosition(pfSoundStream* stream, int64_t ms);
    // The length and the position in milliseconds (length -1 when the file gives none).
    void StreamMsPosition(pfSoundStream* stream, int64_t& totalMs, int64_t& currentMs);
    // Keeps the stream's buffers filled (Advance does so too).
    void ServiceStream(pfSoundStream* stream);

    // Lets the runtime's time go on: ramps move, streams are serviced, the loopback device renders the
    // milliseconds, the null clock advances by them.
    void Advance(float ms);

    // What the loopback runtime rendered since capture was switched on: interleaved stereo floats. The other
    // runtimes capture nothing.
    void SetCapture(bool on);
    std::vector<float> TakeCaptured();

    // The null runtime's record of calls, one line each ("StartSample 3"), the most recent MAX_CALLS at most (the
    // older half goes when it is full); empty for the other runtimes.
    static constexpr size_t MAX_CALLS = 16384;
    const std::vector<std::string>& GetCalls() const { return m_Calls; }

protected:
    pfSoundDriver(pfSoundMode mode, const Settings& settings);
    void Message(const std::string& text);
    void Record(const char* call, const pfSoundSample* sample, const std::string& more = std::string());
    int32_t NumberOf(const pfSoundSample* sample) const;
    void ApplyRamp(pfSoundSample& sample, float ms);
    int64_t FramePositionOf(const pfSoundSample& sample, uint32_t bytes) const;

    // What each runtime does for the shared state above.
    virtual bool VoiceCreate(pfSoundSample& sample) = 0;
    virtual void VoiceDestroy(pfSoundSample& sample) = 0;
    virtual void VoiceLoad(pfSoundSample& sample) = 0;
    virtual void VoiceStart(pfSoundSample& sample) = 0;
    virtual void VoicePause(pfSoundSample& sample) = 0;
    virtual void VoiceResume(pfSoundSample& sample) = 0;
    virtual void VoiceEnd(pfSoundSample& sample) = 0;
    virtual int32_t VoiceStatus(pfSoundSample& sample) = 0;
    virtual void VoiceSetFrame(pfSoundSample& sample, int64_t frame) = 0;
    virtual int64_t VoiceGetFrame(pfSoundSample& sample) = 0;
    virtual void VoiceApply(pfSoundSample& sample) = 0;
    // Only the level changed (the default applies everything).
    virtual void VoiceApplyGain(pfSoundSample& sample) { VoiceApply(sample); }
    virtual void ListenerApply() = 0;
    virtual bool StreamOpen(pfSoundStream& stream, std::string& error) = 0;
    virtual void StreamClose(pfSoundStream& stream) = 0;
    virtual void StreamStart(pfSoundStream& stream) = 0;
    virtual void StreamPause(pfSoundStream& stream, bool on) = 0;
    virtual void StreamSetFrame(pfSoundStream& stream, int64_t frame) = 0;
    virtual int64_t StreamGetFrame(pfSoundStream& stream) = 0;
    virtual int32_t StreamStatusOf(pfSoundStream& stream) = 0;
    virtual void StreamService(pfSoundStream& stream) = 0;
    virtual void Render(float ms) = 0;

    pfSoundMode m_Mode;
    Settings m_Settings;
    pfSoundFileCallbacks m_Files;
    float m_Master = 1.0f;
    float m_ListenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_ListenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float m_ListenerFace[3] = {0.0f, 0.0f, 1.0f};
    float m_ListenerUp[3] = {0.0f, -1.0f, 0.0f};
    float m_DistanceFactor = 1.0f;
    float m_RolloffFactor = 1.0f;
    float m_DopplerFactor = 1.0f;
    std::vector<std::unique_ptr<pfSoundSample>> m_Samples;
    std::vector<std::unique_ptr<pfSoundStream>> m_Streams;
    std::vector<std::string> m_Calls;
    bool m_Recording = false;
    bool m_Capture = false;
    std::vector<float> m_Captured;

private:
    std::mutex m_MessageLock;
    std::vector<std::string> m_Messages;
};
