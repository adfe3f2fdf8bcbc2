// qsSoundStream: a sound played from disk as a stream (music), decoded by the runtime while it plays.
#pragma once

#include "qsSoundWave.h"

// Opened by the entry's file name; the runtime's stream brings its own sample, on which the shared operations
// work. A stream ended by Stop counts as ended, so that the database frees it and its stream slot.
class qsSoundStream : public qsSoundWave
{
public:
    void Release() override;
    bool IsStopped() override;
    bool IsPlaying() override;
    int32_t GetStatus() override;
    bool Play() override;
    void Pause() override;
    void Stop() override;
    void Resume() override;
    void SetPosition(uint32_t position) override;
    void SetPlaybackRate(uint32_t hertz) override;
    bool CreateHandle() override;
    void AttachData() override {}
    void SetVolumeLevel(float level) override;
    // Keeps the runtime's buffers filled.
    void Service();
    bool WasStopped() const { return m_Stopped; }

private:
    bool m_Stopped = false;
};
