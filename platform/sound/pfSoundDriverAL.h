// pfSoundDriverAL: the sound runtime on OpenAL Soft, on a real device or on its loopback device.
#pragma once

#include "pfSoundDriver.h"

#include <cstdio>
#include <memory>
#include <string>

// A source per sample, a buffer per sample image, a queue of buffers per stream filled from its decoder thread.
// On the loopback device nothing plays by itself: Advance renders its milliseconds in blocks of 5 ms, moving
// the ramps and feeding the streams between blocks (waiting for a stream's decoder, so that what is rendered
// never depends on how fast the thread runs); what is rendered is captured on request and written to the WAV
// file that VH_SOUND_DUMP names.
class pfSoundDriverAL : public pfSoundDriver
{
public:
    static std::unique_ptr<pfSoundDriverAL> Create(const Settings& settings, pfSoundMode mode, std::string& why);
    ~pfSoundDriverAL() override;

protected:
    bool VoiceCreate(pfSoundSample& sample) override;
    void VoiceDestroy(pfSoundSample& sample) override;
    void VoiceLoad(pfSoundSample& sample) override;
    void VoiceStart(pfSoundSample& sample) override;
    void VoicePause(pfSoundSample& sample) override;
    void VoiceResume(pfSoundSample& sample) override;
    void VoiceEnd(pfSoundSample& sample) override;
    int32_t VoiceStatus(pfSoundSample& sample) override;
    void VoiceSetFrame(pfSoundSample& sample, int64_t frame) override;
    int64_t VoiceGetFrame(pfSoundSample& sample) override;
    void VoiceApply(pfSoundSample& sample) override;
    void VoiceApplyGain(pfSoundSample& sample) override;
    void ListenerApply() override;
    bool StreamOpen(pfSoundStream& stream, std::string& error) override;
    void StreamClose(pfSoundStream& stream) override;
    void StreamStart(pfSoundStream& stream) override;
    void StreamPause(pfSoundStream& stream, bool on) override;
    void StreamSetFrame(pfSoundStream& stream, int64_t frame) override;
    int64_t StreamGetFrame(pfSoundStream& stream) override;
    int32_t StreamStatusOf(pfSoundStream& stream) override;
    void StreamService(pfSoundStream& stream) override;
    void Render(float ms) override;

private:
    pfSoundDriverAL(const Settings& settings, pfSoundMode mode);
    void MakeCurrent() const;
    void RestartStream(pfSoundStream& stream, int64_t frame, bool paused);
    void UnqueueAll(pfSoundStream& stream);
    void StepRamps(float ms);
    void OpenDump();
    void WriteDump(const float* frames, size_t count);
    void CloseDump();

    struct Device;
    std::unique_ptr<Device> m_Device;
    double m_FrameDebt = 0.0;
    std::vector<float> m_Block;
    FILE* m_Dump = nullptr;
    uint64_t m_DumpFrames = 0;
};
