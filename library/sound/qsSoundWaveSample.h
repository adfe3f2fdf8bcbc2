// qsSoundWaveSample: the operations that 2-D and 3-D samples share, on one runtime sample holding a file image.
#pragma once

#include "qsSoundWave.h"

// A whole file in memory, played by a runtime sample that the sound allocates for itself.
class qsSoundWaveSample : public qsSoundWave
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
    void AttachData() override;
    void SetVolumeLevel(float level) override;
};

// An interface sound, with pan.
class qsSoundWave2D : public qsSoundWaveSample
{
public:
    int32_t GetPan() override;
    void SetPan(int32_t pan) override;
};

// A sound placed in the world; its priority and level follow its distance to the listener.
class qsSoundWave3D : public qsSoundWaveSample
{
};
