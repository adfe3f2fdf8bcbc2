// pfSoundTypes: the sound runtime's status values, modes, file callbacks and its opaque sample and stream handles.
#pragma once

#include <cstddef>
#include <cstdint>

struct pfSoundSample;
struct pfSoundStream;

// The status of a sample or a stream, as the runtime reports it.
enum pfSoundStatus : int32_t
{
    pfSOUND_FREE = 1,                 // allocated, no data given
    pfSOUND_DONE = 2,                 // played out, ended, or never started
    pfSOUND_PLAYING = 4,              // playing
    pfSOUND_STOPPED = 8,              // paused, can be resumed
    pfSOUND_PLAYING_BUT_RELEASED = 16 // playing a sample whose handle was released (never kept by this runtime)
};

// Which runtime plays: a real OpenAL device, OpenAL's loopback device rendered at each update, or the null
// runtime that records every call and lets each sample last its length on its own clock.
enum class pfSoundMode
{
    OpenAL,
    Loopback,
    Null
};

// How the runtime reads the files it is given by name (sample images and streams). Open gives a handle or
// null; Read gives the bytes read; Seek sets the absolute position and gives false when it cannot; Size gives
// the length in bytes, or -1. The default callbacks open the name through the platform's disk path.
struct pfSoundFileCallbacks
{
    void* (*m_Open)(const char* name) = nullptr;
    size_t (*m_Read)(void* handle, void* buffer, size_t bytes) = nullptr;
    bool (*m_Seek)(void* handle, int64_t position) = nullptr;
    int64_t (*m_Size)(void* handle) = nullptr;
    void (*m_Close)(void* handle) = nullptr;
};

// The one processing filter the runtime offers: it ramps a sample's level to "Ramp To" over "Ramp Time"
// milliseconds.
constexpr const char* pfSOUND_RAMP_FILTER = "Volume Ramp Filter";
