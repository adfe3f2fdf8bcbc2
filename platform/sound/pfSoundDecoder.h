// pfSoundDecoder: decodes the first audio stream of a file or a memory image to 16-bit samples through FFmpeg.
#pragma once

#include "pfSoundTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// The source a decoder's IO context reads: a memory image or a file of the callbacks.
struct pfSoundDecoderSource
{
    const uint8_t* m_Image = nullptr;
    size_t m_Size = 0;
    int64_t m_At = 0;
    void* m_File = nullptr;
    pfSoundFileCallbacks m_Files;
};

// One open decoder: the container is read through libavformat from memory or through the runtime's file
// callbacks, the first audio stream decoded by libavcodec and converted by libswresample to interleaved signed
// 16-bit samples of one or two channels (more are mixed down to two) at the stream's own rate. It belongs to
// one thread at a time; it reports nothing itself: a failure is kept in its error text.
class pfSoundDecoder
{
public:
    pfSoundDecoder();
    ~pfSoundDecoder();
    pfSoundDecoder(const pfSoundDecoder&) = delete;
    pfSoundDecoder& operator=(const pfSoundDecoder&) = delete;

    // The image must stay alive while the decoder is open.
    bool OpenMemory(const uint8_t* image, size_t size, std::string& error);
    // Opens the named file through the callbacks; the decoder closes it.
    bool OpenFile(const char* name, const pfSoundFileCallbacks& files, std::string& error);
    void Close();

    uint32_t GetChannels() const { return m_Channels; }
    uint32_t GetRate() const { return m_Rate; }
    // The length the container gives, in milliseconds; -1 when it gives none.
    int64_t GetDurationMs() const { return m_DurationMs; }
    const std::string& GetError() const { return m_Error; }

    // Appends up to maxFrames frames to out; 0 at the end of the stream or on an error (see GetError).
    size_t Decode(std::vector<int16_t>& out, size_t maxFrames);
    // Moves to the frame that lies ms milliseconds into the sound; the next Decode starts there.
    bool SeekMs(int64_t ms);

private:
    bool Start(std::string& error);
    bool DecodeMore();
    bool FitResampler();

    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVIOContext* m_IO = nullptr;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    SwrContext* m_Resampler = nullptr;
    int m_Stream = -1;
    // What the resampler was set up to take.
    int m_InRate = -1;
    int m_InFormat = -1;
    int m_InChannels = -1;
    uint32_t m_Channels = 0;
    uint32_t m_Rate = 0;
    int64_t m_DurationMs = -1;
    // Frames still to drop after a seek, so that the next frame given is the one asked for.
    int64_t m_SkipFrames = 0;
    bool m_Drained = false;
    bool m_Ended = false;
    std::string m_Error;
    std::vector<int16_t> m_Pending;
    size_t m_PendingAt = 0;

    pfSoundDecoderSource m_Source;
};
