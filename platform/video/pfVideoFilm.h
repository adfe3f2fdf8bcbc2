// pfVideoFilm: one film's demuxer, picture decoder and colour converter behind the runtime's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

// Sends FFmpeg's log to the runtime's message queue (once), errors only.
void pfVideoInstallLog();

// The container is read through libavformat from memory or from a file, recognised by its content among the
// film containers only (a playlist or a concatenation list, which would open further names, is refused); the
// best video stream is decoded picture by picture and converted to 32-bit 0xAARRGGBB rows on demand. It
// trusts nothing of the file: sides, rate and counts are checked once, in Open.
class pfVideoFilm
{
public:
    pfVideoFilm() = default;
    ~pfVideoFilm();
    pfVideoFilm(const pfVideoFilm&) = delete;
    pfVideoFilm& operator=(const pfVideoFilm&) = delete;

    // The memory stays the caller's; a preloaded file's memory is the film's (freed through the runtime).
    bool OpenMemory(const uint8_t* data, size_t size, bool ownsData, std::string& error);
    bool OpenFile(std::FILE* file, std::string& error);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetRate() const { return m_Rate; }
    uint32_t GetRateDiv() const { return m_RateDiv; }
    // The container's frame count, else duration x rate; 0 when it tells neither.
    uint32_t GetFrameCount() const { return m_FrameCount; }
    bool HasAlpha() const { return m_HasAlpha; }
    bool HasAudio() const { return m_HasAudio; }

    // Decodes the next picture; false at the end of the pictures (or on an error), the last picture staying.
    bool DecodeNext();
    // Back to before the first picture; false when the container cannot seek.
    bool Restart();
    // The pictures decoded since the start (the number of the picture held), 0 before the first.
    uint32_t GetDecoded() const { return m_Decoded; }
    // The held picture as rows of 0xAARRGGBB (Width x Height, alpha 0xFF unless keepAlpha), null without one.
    const uint32_t* GetPixels(bool keepAlpha);

private:
    bool Start(std::string& error);
    void Close();

    struct Source
    {
        const uint8_t* m_Data = nullptr;
        size_t m_Size = 0;
        int64_t m_At = 0;
        std::FILE* m_File = nullptr;
        int64_t m_FileSize = -1;
    };
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    Source m_Source;
    bool m_OwnsData = false;
    AVFormatContext* m_Format = nullptr;
    AVIOContext* m_IO = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVFrame* m_Frame = nullptr;
    AVFrame* m_Held = nullptr;
    AVPacket* m_Packet = nullptr;
    SwsContext* m_Scaler = nullptr;
    int m_Stream = -1;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Rate = 0;
    uint32_t m_RateDiv = 1;
    uint32_t m_FrameCount = 0;
    uint32_t m_Decoded = 0;
    bool m_HasAlpha = false;
    bool m_HasAudio = false;
    bool m_Flushing = false;
    bool m_Ended = false;
    // The converted picture, valid while m_Converted.
    uint32_t* m_Pixels = nullptr;
    bool m_Converted = false;
    bool m_ConvertedAlpha = false;
};
