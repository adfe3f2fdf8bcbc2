// pfSoundStreamFeed: a stream's decoder on a thread of its own, filling a queue of decoded chunks ahead of play.
#pragma once

#include "pfSoundDecoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The thread decodes while fewer than the queue's chunks wait, and at the end of the file starts again from the
// beginning while loops remain (0 loops: endless). The player takes chunks on its own thread; each carries the
// frame of the track it starts at, so that the player can tell its position. The thread never reports: its
// error waits in the feed until the player takes it.
class pfSoundStreamFeed
{
public:
    static constexpr size_t CHUNK_FRAMES = 4096;
    static constexpr size_t QUEUE_CHUNKS = 6;

    struct Chunk
    {
        std::vector<int16_t> m_Frames;
        int64_t m_FirstFrame = 0;
    };

    pfSoundStreamFeed() = default;
    ~pfSoundStreamFeed();
    pfSoundStreamFeed(const pfSoundStreamFeed&) = delete;
    pfSoundStreamFeed& operator=(const pfSoundStreamFeed&) = delete;

    // Opens the file on the caller's thread; the decoder thread starts at the first Restart.
    bool Open(const char* name, const pfSoundFileCallbacks& files, std::string& error);

    uint32_t GetChannels() const { return m_Decoder.GetChannels(); }
    uint32_t GetRate() const { return m_Decoder.GetRate(); }
    int64_t GetDurationMs() const { return m_Decoder.GetDurationMs(); }

    // Drops what waits and decodes from the frame on, playing loops times in all (0: endless).
    void Restart(int64_t frame, uint32_t loops);
    // The next chunk, if one waits.
    bool Pop(Chunk& chunk);
    // Waits until count chunks wait or the decoding has ended (an offline renderer needs its data in time).
    void WaitFor(size_t count);
    // Whether the decoding has ended and every chunk was taken.
    bool IsDrained();
    // The decoder's failure, once; empty when there is none.
    std::string TakeError();

private:
    void Run();
    void StopThread();

    pfSoundDecoder m_Decoder;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<Chunk> m_Queue;
    int64_t m_SeekFrame = -1; // a restart the thread has still to carry out
    uint32_t m_Loops = 1;
    uint32_t m_LoopsDone = 0;
    int64_t m_NextFrame = 0;
    bool m_Ended = true;
    bool m_Quit = false;
    std::string m_Error;
};
