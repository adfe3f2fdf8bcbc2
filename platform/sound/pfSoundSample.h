// pfSoundSample: the state of one sample of the sound runtime (a whole sound in memory, or a stream's voice).
#pragma once

#include "pfSoundPcm.h"
#include "pfSoundTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class pfSoundStreamFeed;

// What the runtime keeps of a sample: its data, its play settings, its 2-D volume and pan, its channel levels,
// its 3-D placement (velocities per millisecond, as callers give them), the ramp filter of its first stage,
// and the handles of the runtime that plays it.
struct pfSoundSample
{
    pfSoundPcm m_Pcm;
    bool m_HasData = false;
    uint32_t m_LoopCount = 1; // 0: endless
    float m_Volume = 1.0f;    // of the volume and pan pair
    float m_Pan = 0.5f;       // 0 left ... 1 right
    float m_Levels[2] = {1.0f, 1.0f};
    uint32_t m_PlaybackRate = 0; // Hz; 0: the data's own

    bool m_Is3D = false; // set by the first 3-D call
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Velocity[3] = {0.0f, 0.0f, 0.0f};
    float m_ConeInner = 360.0f;
    float m_ConeOuter = 360.0f;
    float m_ConeOuterVolume = 1.0f;
    float m_Face[3] = {0.0f, 0.0f, 1.0f};
    float m_Up[3] = {0.0f, 1.0f, 0.0f};
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 1.0e9f;
    bool m_Auto3DWetDry = true;

    // The ramp filter on stage 1: while it runs, it sets the sample's level itself.
    bool m_RampAttached = false;
    bool m_RampRunning = false;
    float m_RampTimeMs = 0.0f;
    float m_RampElapsedMs = 0.0f;
    float m_RampFrom = 1.0f;
    float m_RampTo = 1.0f;
    float m_RampValue = 1.0f;

    // The stream whose voice this sample is, or null.
    pfSoundStream* m_Stream = nullptr;

    // Where the next start begins (a position set while the sample does not play), in frames.
    int64_t m_StartFrame = 0;
    // OpenAL's source and buffer (the OpenAL runtimes).
    uint32_t m_Source = 0;
    uint32_t m_Buffer = 0;
    // The null runtime's clock: milliseconds played of the current pass, loops still to play, status.
    double m_PlayedMs = 0.0;
    uint32_t m_PassesLeft = 0;
    int32_t m_NullStatus = 1;

    // The level the sample sounds at in each channel before pan and 3-D: its levels, or the running ramp's value.
    float GetLevel(int channel) const { return m_RampRunning ? m_RampValue : m_Levels[channel]; }
};

// A stream: a file decoded while it plays, through its own sample.
struct pfSoundStream
{
    std::string m_Name;
    pfSoundSample* m_Sample = nullptr;
    uint32_t m_Channels = 0;
    uint32_t m_Rate = 0;
    int64_t m_DurationMs = -1;
    uint32_t m_LoopCount = 1;
    bool m_Started = false;
    bool m_Paused = false;
    bool m_Finished = false;
    int64_t m_StartFrame = 0; // where play starts or goes on (a set position)
    // OpenAL runtimes: the decoder thread, the queued buffers and the track frame each begins at.
    std::unique_ptr<pfSoundStreamFeed> m_Feed;
    std::vector<uint32_t> m_Buffers;
    std::vector<uint32_t> m_FreeBuffers;
    std::vector<int64_t> m_QueuedFirst;
    std::vector<int64_t> m_QueuedFrames;
    int64_t m_LastFrame = 0;
};
