// pfVideo: the video runtime's calls: films opened, timed, decoded a frame at a time and copied into surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class pfSoundDriver;
class pfVideoFilm;

// Open flags: read the whole file into memory first; keep the film's alpha plane in the copies.
constexpr uint32_t pfVIDEO_PRELOAD = 0x2000;
constexpr uint32_t pfVIDEO_ALPHA = 0x100000;

// Copy modes of pfVideoCopyToBuffer (the low bits of its flags): 32-bit 0xAARRGGBB, 16-bit 4-4-4-4, 16-bit
// 5-6-5, 16-bit 1-5-5-5. The flag pfVIDEO_COPY_ALL is accepted and changes nothing: every copy writes the
// whole picture.
constexpr uint32_t pfVIDEO_COPY_32 = 5;
constexpr uint32_t pfVIDEO_COPY_4444 = 7;
constexpr uint32_t pfVIDEO_COPY_565 = 10;
constexpr uint32_t pfVIDEO_COPY_1555 = 11;
constexpr uint32_t pfVIDEO_COPY_ALL = 0x80000000u;

// The largest film side, and the most a preload reads: a larger file streams from the disk.
constexpr uint32_t pfVIDEO_MAX_SIDE = 4096;
constexpr int64_t pfVIDEO_MAX_PRELOAD = int64_t(256) << 20;

// An open film. Frames are numbered from 1; FrameNum is the frame that the next DoFrame decodes (and that
// Wait times), Frames the frame count: the container's, else its duration times the rate, and a film whose
// pictures end before that count takes its current frame as the count. FrameRate / FrameRateDiv is the rate
// in frames a second. The fields are the runtime's: callers read them.
struct pfVideo
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Frames = 0;
    uint32_t FrameNum = 1;
    uint32_t FrameRate = 0;
    uint32_t FrameRateDiv = 1;
    bool HasAlpha = false; // opened with the alpha flag and the film carries alpha
    bool HasSound = false; // a sound stream plays beside the pictures
    pfVideoFilm* Film = nullptr;
};

// Memory of the runtime's own records and buffers (the films' records, pictures and preloaded files): the
// two callbacks allocate and free raw blocks; unset, the system heap serves. FFmpeg's own allocations stay
// with FFmpeg.
using pfVideoAllocFn = void* (*)(size_t bytes);
using pfVideoFreeFn = void (*)(void* block);
void pfVideoSetMemory(pfVideoAllocFn alloc, pfVideoFreeFn free);
void* pfVideoAlloc(size_t bytes);
void pfVideoFree(void* block);

// The sound driver on which the films' sound streams play (null: films are silent).
void pfVideoSetSoundSystem(pfSoundDriver* driver);
pfSoundDriver* pfVideoGetSoundSystem();

// The clock the films are timed by, in milliseconds (null: the system's steady clock).
using pfVideoClockFn = uint64_t (*)(void* context);
void pfVideoSetClock(pfVideoClockFn clock, void* context);
uint64_t pfVideoNow();

// Messages of the runtime and of FFmpeg's log since the last call, oldest first; FFmpeg may log on its own
// threads, the caller reports them on its.
std::vector<std::string> pfVideoTakeMessages();
void pfVideoMessage(const std::string& text);

// Opens a film by name (through the platform's disk path) or from memory (which must outlive the film); the
// container is recognised by its content. Null, with a message, when it cannot: no file, no video stream, a
// rate of 0, a side of 0 or above pfVIDEO_MAX_SIDE. The film starts its clock at once.
pfVideo* pfVideoOpen(const char* name, uint32_t flags);
pfVideo* pfVideoOpenMemory(const void* data, size_t size, uint32_t flags);
void pfVideoClose(pfVideo* video);

// 0 when the current frame is due by the film's clock and not decoded yet; non-zero while it must wait.
int32_t pfVideoWait(pfVideo* video);
// Decodes the current frame (the last picture stays when the film's pictures end early).
int32_t pfVideoDoFrame(pfVideo* video);
// Makes the next frame current (nothing past the last).
void pfVideoNextFrame(pfVideo* video);
// Makes the frame current (1 ... Frames) and restarts the film's clock there; the flags are not used.
void pfVideoGoto(pfVideo* video, uint32_t frame, uint32_t flags);
// A paused film's clock stops, and so does its sound.
void pfVideoPause(pfVideo* video, bool on);
void pfVideoSetSoundOnOff(pfVideo* video, bool on);

// Copies the last decoded picture into a surface of width x height pixels (pitch bytes a row) with its
// top-left corner at (x, y), clipped to the surface. False when there is nothing to copy or the mode is
// unknown.
bool pfVideoCopyToBuffer(pfVideo* video, void* bits, int32_t pitch, uint32_t width, uint32_t height, int32_t x,
                         int32_t y, uint32_t flags);
