// pfVideoFilm: FFmpeg's demuxer, decoder and libswscale behind a pull of one picture at a time.
#include "pfVideoFilm.h"

#include "pfVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace {

// Turns a film in memory or in a file into one held picture at a time. Both Open calls fill
// m_Source and enter Start, which builds the chain: Read and Seek feed the demuxer, its packets
// feed the decoder, and DecodeNext moves each decoded frame into m_Held. Colour conversion waits
// for GetPixels, which keeps its result in m_Pixels until another picture or alpha mode is wanted.
// Close tears the chain down but leaves m_Source alone, so Restart can run Start again on the same
// source.
constexpr int IO_BUFFER = 32768;
// The film containers: a probe that recognises anything else (a playlist, a concatenation list, a picture
// sequence) is refused, as those open further names of their own.
constexpr const char* FILM_CONTAINERS = "matroska,avi,nut,mov";
// The most frames a film may claim (some 4 days at 30 frames a second): a larger count is a damaged header.
constexpr int64_t MAX_FRAMES = 10000000;

std::string AvText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

} // namespace

// The chain goes first because its I/O context points into m_Source. The file is closed here even
// when opening failed, so a caller must not close it after OpenFile.
pfVideoFilm::~pfVideoFilm()
{
    Close();
    if (m_OwnsData)
        pfVideoFree(const_cast<uint8_t*>(m_Source.m_Data));
    if (m_Source.m_File != nullptr)
        std::fclose(m_Source.m_File);
}

// Copes with a half-built chain, since Start calls it on any failure: the FFmpeg free functions
// used here accept null and most of them reset the pointer they are given. Size, rate and frame
// count keep their values.
void pfVideoFilm::Close()
{
    sws_freeContext(m_Scaler);
    m_Scaler = nullptr;
    av_packet_free(&m_Packet);
    av_frame_free(&m_Frame);
    av_frame_free(&m_Held);
    avcodec_free_context(&m_Codec);
    // The demuxer is closed before its I/O context, which it still refers to; with
    // AVFMT_FLAG_CUSTOM_IO it leaves that context for the block below.
    if (m_Format != nullptr)
        avformat_close_input(&m_Format);
    if (m_IO != nullptr)
    {
        // Freed through the context, because libavformat may have replaced the buffer that Start
        // allocated.
        av_freep(&m_IO->buffer);
        avio_context_free(&m_IO);
    }
    pfVideoFree(m_Pixels);
    m_Pixels = nullptr;
    m_Converted = false;
    m_Stream = -1;
    m_Decoded = 0;
    m_Flushing = m_Ended = false;
}

int pfVideoFilm::Read(void* opaque, uint8_t* buffer, int size)
{
    auto* source = static_cast<Source*>(opaque);
    if (source->m_File != nullptr)
    {
        const size_t got = std::fread(buffer, 1, size_t(size), source->m_File);
        source->m_At += int64_t(got);
        // libavformat expects AVERROR_EOF rather than 0 at the end; a failed fread that yields no
        // bytes ends the film the same way.
        return got == 0 ? AVERROR_EOF : int(got);
    }
    const int64_t left = int64_t(source->m_Size) - source->m_At;
    if (left <= 0)
        return AVERROR_EOF;
    // The last read is short: 100000 bytes arrive as three blocks of 32768 and one of 1696.
    const int n = int(std::min<int64_t>(left, size));
    std::memcpy(buffer, source->m_Data + source->m_At, size_t(n));
    source->m_At += n;
    return n;
}

int64_t pfVideoFilm::Seek(void* opaque, int64_t offset, int whence)
{
    auto* source = static_cast<Source*>(opaque);
    const int64_t size = source->m_File != nullptr ? source->m_FileSize : int64_t(source->m_Size);
    // A size query must not move the position, so it is answered before whence is interpreted. The
    // answer is -1 for a file whose size could not be measured.
    if ((whence & AVSEEK_SIZE) != 0)
        return size;
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE)
    {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target = source->m_At + offset;
        break;
    case SEEK_END:
        if (size < 0)
            return -1;
        target = size + offset;
        break;
    default:
        return -1;
    }
    // A target equal to the size is allowed, and the next Read then reports the end. With an
    // unknown size only the lower bound is checked.
    if (target < 0 || (size >= 0 && target > size))
        return -1;
    if (source->m_File != nullptr && fseeko(source->m_File, off_t(target), SEEK_SET) != 0)
        return -1;
    // Updated only after fseeko succeeded, so m_At keeps matching the file's real position for
    // later SEEK_CUR requests.
    source->m_At = target;
    return target;
}

// Nothing is copied: Read takes bytes from data on demand, so memory the caller keeps must outlive
// the film. With ownsData the destructor frees it, even when Start fails.
bool pfVideoFilm::OpenMemory(const uint8_t* data, size_t size, bool ownsData, std::string& error)
{
    m_Source = Source();
    m_Source.m_Data = data;
    m_Source.m_Size = size;
    m_OwnsData = ownsData;
    return Start(error);
}

bool pfVideoFilm::OpenFile(std::FILE* file, std::string& error)
{
    m_Source = Source();
    m_Source.m_File = file;
    // m_FileSize stays -1 when the file cannot seek to its end, which Seek treats as unknown.
    if (fseeko(file, 0, SEEK_END) == 0)
        m_Source.m_FileSize = int64_t(ftello(file));
    fseeko(file, 0, SEEK_SET);
    return Start(error);
}

// Expects the members as Close leaves them, since it overwrites the pointers without freeing what
// they held.
bool pfVideoFilm::Start(std::string& error)
{
    pfVideoInstallLog();
    auto fail = [&](const std::string& why) {
        error = why;
        Close();
        return false;
    };
    // Restart comes here with the source read to some later point, so both the tracked and the
    // real position go back to the first byte.
    m_Source.m_At = 0;
    if (m_Source.m_File != nullptr)
        fseeko(m_Source.m_File, 0, SEEK_SET);
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER));
    if (buffer == nullptr)
        return fail("out of memory");
    m_IO = avio_alloc_context(buffer, IO_BUFFER, 0, &m_Source, Read, nullptr, Seek);
    m_Format = avformat_alloc_context();
    if (m_IO == nullptr || m_Format == nullptr)
    {
        // Once the context exists it owns the buffer and Close frees both; without it the buffer
        // has to be freed here.
        if (m_IO == nullptr)
            av_free(buffer);
        return fail("out of memory");
    }
    m_Format->pb = m_IO;
    m_Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", FILM_CONTAINERS, 0);
    int result = avformat_open_input(&m_Format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
    {
        m_Format = nullptr; // freed by avformat_open_input on failure
        return fail("not a film (" + AvText(result) + ")");
    }
    result = avformat_find_stream_info(m_Format, nullptr);
    if (result < 0)
        return fail("no stream information (" + AvText(result) + ")");
    const AVCodec* codec = nullptr;
    m_Stream = av_find_best_stream(m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_Stream < 0 || codec == nullptr)
        return fail("no video stream");
    m_HasAudio = av_find_best_stream(m_Format, AVMEDIA_TYPE_AUDIO, -1, m_Stream, nullptr, 0) >= 0;
    const AVStream* stream = m_Format->streams[m_Stream];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > int(pfVIDEO_MAX_SIDE) ||
        parameters->height > int(pfVIDEO_MAX_SIDE))
        return fail("film size " + std::to_string(parameters->width) + " x " + std::to_string(parameters->height) +
                    " refused");
    m_Width = uint32_t(parameters->width);
    m_Height = uint32_t(parameters->height);
    // The average rate is preferred and r_frame_rate stands in when it is unset. The rate stays a
    // fraction, so 30000/1001 is kept exactly.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000.0)
        return fail("film without a frame rate");
    m_Rate = uint32_t(rate.num);
    m_RateDiv = uint32_t(rate.den);
    int64_t frames = stream->nb_frames;
    if (frames <= 0)
    {
        int64_t duration = -1;
        if (stream->duration > 0)
            duration = av_rescale_q(stream->duration, stream->time_base, AVRational{1, AV_TIME_BASE});
        else if (m_Format->duration > 0)
            duration = m_Format->duration;
        // Both duration sources are in AV_TIME_BASE units (microseconds) by now. Ten seconds at
        // 30000/1001 is 299.7, which rounds to 300 frames.
        frames =
            duration > 0 ? av_rescale_rnd(duration, rate.num, int64_t(rate.den) * AV_TIME_BASE, AV_ROUND_NEAR_INF) : 0;
    }
    m_FrameCount = uint32_t(std::clamp<int64_t>(frames, 0, MAX_FRAMES));
    // An unknown pixel format has no descriptor and counts as having no alpha.
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(parameters->format));
    m_HasAlpha = format != nullptr && (format->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;

    m_Codec = avcodec_alloc_context3(codec);
    if (m_Codec == nullptr || avcodec_parameters_to_context(m_Codec, parameters) < 0)
        return fail("cannot set up the decoder");
    m_Codec->thread_count = 1;
    // The header's size was checked above; this makes the decoder itself refuse larger pictures
    // that turn up inside the stream.
    m_Codec->max_pixels = int64_t(pfVIDEO_MAX_SIDE) * pfVIDEO_MAX_SIDE;
    result = avcodec_open2(m_Codec, codec, nullptr);
    if (result < 0)
        return fail("cannot open the decoder (" + AvText(result) + ")");
    m_Frame = av_frame_alloc();
    m_Held = av_frame_alloc();
    m_Packet = av_packet_alloc();
    m_Pixels = static_cast<uint32_t*>(pfVideoAlloc(size_t(m_Width) * m_Height * 4));
    if (m_Frame == nullptr || m_Held == nullptr || m_Packet == nullptr || m_Pixels == nullptr)
        return fail("out of memory");
    return true;
}

bool pfVideoFilm::DecodeNext()
{
    if (m_Codec == nullptr || m_Ended)
        return false;
    for (;;)
    {
        // Asked before any packet is read, as one packet can yield several pictures and the
        // decoder may still hold some.
        const int received = avcodec_receive_frame(m_Codec, m_Frame);
        if (received >= 0)
        {
            // A picture of another size than the stream's, or beyond the limit, is dropped.
            if (m_Frame->width <= 0 || m_Frame->height <= 0 || m_Frame->width > int(pfVIDEO_MAX_SIDE) ||
                m_Frame->height > int(pfVIDEO_MAX_SIDE))
            {
                av_frame_unref(m_Frame);
                continue;
            }
            // av_frame_move_ref overwrites its target without releasing it, so the old picture's
            // buffers would leak without this.
            av_frame_unref(m_Held);
            av_frame_move_ref(m_Held, m_Frame);
            ++m_Decoded;
            m_Converted = false;
            return true;
        }
        // While flushing no further packet can help, so any error ends the film; otherwise the
        // loop would never finish.
        if (received == AVERROR_EOF || (m_Flushing && received != 0))
        {
            m_Ended = true;
            return false;
        }
        // The decoder wants more (or refused a damaged picture): the next packet of the stream.
        const int read = av_read_frame(m_Format, m_Packet);
        if (read < 0)
        {
            // A null packet starts draining, so pictures the decoder delayed still come out. Any
            // read error is handled as the end of the stream.
            avcodec_send_packet(m_Codec, nullptr);
            m_Flushing = true;
            continue;
        }
        if (m_Packet->stream_index == m_Stream)
            avcodec_send_packet(m_Codec, m_Packet);
        av_packet_unref(m_Packet);
    }
}

bool pfVideoFilm::Restart()
{
    if (m_Codec == nullptr)
        return false;
    const AVStream* stream = m_Format->streams[m_Stream];
    // Streams need not begin at timestamp 0, so the seek aims at the stream's own start when it is
    // known.
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (av_seek_frame(m_Format, m_Stream, start, AVSEEK_FLAG_BACKWARD) < 0)
    {
        // A container that cannot seek is opened again from its first byte.
        Close();
        std::string error;
        if (!Start(error))
        {
            pfVideoMessage("film cannot start again: " + error);
            return false;
        }
        return true;
    }
    // Besides dropping old pictures, this lifts the decoder's end-of-stream state, without which
    // it would accept no more packets after draining.
    avcodec_flush_buffers(m_Codec);
    // With the count at 0 GetPixels returns null until the next DecodeNext, although m_Held still
    // has the old frame.
    m_Decoded = 0;
    m_Flushing = m_Ended = false;
    return true;
}

const uint32_t* pfVideoFilm::GetPixels(bool keepAlpha)
{
    if (m_Held == nullptr || m_Decoded == 0 || m_Held->data[0] == nullptr)
        return nullptr;
    // The alpha mode is part of the check because forcing alpha to 0xFF destroys the original
    // values, so the other mode needs a new conversion.
    if (m_Converted && m_ConvertedAlpha == keepAlpha)
        return m_Pixels;
    // The target is always the size m_Pixels was allocated for, so a picture whose size differs
    // from the header's is scaled to fit. The context is reused while size and format stay the
    // same.
    m_Scaler = sws_getCachedContext(m_Scaler, m_Held->width, m_Held->height, AVPixelFormat(m_Held->format),
                                    int(m_Width), int(m_Height), AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (m_Scaler == nullptr)
        return nullptr;
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(m_Pixels), nullptr, nullptr, nullptr};
    int strides[4] = {int(m_Width * 4), 0, 0, 0};
    if (sws_scale(m_Scaler, m_Held->data, m_Held->linesize, 0, m_Held->height, planes, strides) <= 0)
        return nullptr;
    if (!keepAlpha)
    {
        const size_t count = size_t(m_Width) * m_Height;
        for (size_t i = 0; i < count; ++i)
            m_Pixels[i] |= 0xFF000000u;
    }
    m_Converted = true;
    m_ConvertedAlpha = keepAlpha;
    return m_Pixels;
}
