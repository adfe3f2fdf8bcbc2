// pfSoundDriverNull: the null sound runtime, which records every call and plays each sample on its own clock.
#pragma once

#include "pfSoundDriver.h"

// Nothing is heard: a started sample lasts its length (times its loops) of the milliseconds Advance gives,
// a stream the length its file gives; statuses, positions and levels behave as on a device. Every call is
// recorded (GetCalls), so that tests without a sound card see what the engine asked.
class pfSoundDriverNull : public pfSoundDriver
{
public:
    explicit pfSoundDriverNull(const Settings& settings);
    ~pfSoundDriverNull() override;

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
    static void Play(pfSoundSample& sample, double lengthMs, double ms, uint32_t loops);
};
