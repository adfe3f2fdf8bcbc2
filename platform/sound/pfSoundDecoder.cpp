// pfSoundDecoder: FFmpeg's demuxer, decoder and resampler behind one pull of 16-bit frames.
#include "pfSoundDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace {

// Feeds container bytes from a memory image or a file handle through ReadSource and SeekSource
// into libavformat, decodes one audio stream and hands out interleaved 16-bit frames. Both open
// calls fill m_Source and then run Start, which builds the chain of IO context, demuxer, decoder
// and resampler; a failure on the way tears it all down through Close. Decode empties m_Pending
// and calls DecodeMore when it runs dry, and DecodeMore lets FitResampler follow a change of the
// stream's format. SeekMs rewinds to the start and leaves a count of frames to drop, which
// DecodeMore works off before it fills m_Pending again.
constexpr int IO_BUFFER = 16384;
// The highest rate of a frame the resampler is set up for (a stream that changes its rate is followed).
constexpr int MAX_FRAME_RATE = 384000;

// libavformat's read callback. It may give fewer bytes than asked for, and must answer AVERROR_EOF
// rather than 0 when nothing is left.
int ReadSource(void* opaque, uint8_t* buffer, int size)
{
    auto* view = static_cast<pfSoundDecoderSource*>(opaque);
    if (view->m_File != nullptr)
    {
        const size_t got = view->m_Files.m_Read(view->m_File, buffer, size_t(size));
        // m_At follows the file position, because SeekSource works out SEEK_CUR from it and never
        // asks the file where it stands.
        view->m_At += int64_t(got);
        return got == 0 ? AVERROR_EOF : int(got);
    }
    const int64_t left = int64_t(view->m_Size) - view->m_At;
    if (left <= 0)
        return AVERROR_EOF;
    const int n = int(std::min<int64_t>(left, size));
    std::memcpy(buffer, view->m_Image + view->m_At, size_t(n));
    view->m_At += n;
    return n;
}

// libavformat's seek callback: answers the new absolute position, or -1 when the move is refused.
// A target equal to the size is accepted, and a memory image then reads as ended.
int64_t SeekSource(void* opaque, int64_t offset, int whence)
{
    auto* view = static_cast<pfSoundDecoderSource*>(opaque);
    const int64_t size = view->m_File != nullptr ? view->m_Files.m_Size(view->m_File) : int64_t(view->m_Size);
    // AVSEEK_SIZE is a question, not a move: the size is returned and m_At stays as it is.
    if ((whence & AVSEEK_SIZE) != 0)
        return size;
    int64_t target = offset;
    // AVSEEK_FORCE is only a hint that may be mixed into whence, so it is masked off before the
    // comparison.
    switch (whence & ~AVSEEK_FORCE)
    {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target = view->m_At + offset;
        break;
    case SEEK_END:
        if (size < 0)
            return -1;
        // With a size of 1000 and an offset of -100 the target is 900.
        target = size + offset;
        break;
    default:
        return -1;
    }
    if (target < 0 || (size >= 0 && target > size))
        return -1;
    if (view->m_File != nullptr && !view->m_Files.m_Seek(view->m_File, target))
        return -1;
    // Set only after the file has really moved, so that a failed seek leaves m_At matching the
    // file.
    view->m_At = target;
    return target;
}

std::string AvText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

} // namespace

pfSoundDecoder::pfSoundDecoder()
{
    // FFmpeg's own notes (timestamps of trimmed samples and the like) stay off the error output: what matters
    // comes back as the decoder's error text.
    static const bool s_Quiet = [] {
        // The level is global to FFmpeg in the whole process, so the static initialiser sets it
        // once, with the first decoder made.
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)s_Quiet;
}

pfSoundDecoder::~pfSoundDecoder()
{
    Close();
}

// Takes down whatever part of the chain exists, so it serves a half-built decoder from Start as
// well as a complete one, and leaves the fields ready for another open. The order runs from the
// users to what they use: the demuxer goes before its IO context, and the IO context before the
// file it reads.
void pfSoundDecoder::Close()
{
    swr_free(&m_Resampler);
    av_packet_free(&m_Packet);
    av_frame_free(&m_Frame);
    avcodec_free_context(&m_Codec);
    if (m_Format != nullptr)
        avformat_close_input(&m_Format);
    if (m_IO != nullptr)
    {
        // The buffer is freed through the context and not through the pointer Start allocated,
        // since libavformat may have replaced it. With custom IO, avformat_close_input leaves both
        // the context and the buffer to the caller.
        av_freep(&m_IO->buffer);
        avio_context_free(&m_IO);
    }
    if (m_Source.m_File != nullptr)
        m_Source.m_Files.m_Close(m_Source.m_File);
    m_Source = pfSoundDecoderSource();
    m_Stream = -1;
    m_Channels = m_Rate = 0;
    m_DurationMs = -1;
    m_Pending.clear();
    m_PendingAt = 0;
    m_Drained = m_Ended = false;
    m_SkipFrames = 0;
    m_InRate = m_InFormat = m_InChannels = -1;
}

bool pfSoundDecoder::OpenMemory(const uint8_t* image, size_t size, std::string& error)
{
    Close();
    m_Source.m_Image = image;
    m_Source.m_Size = size;
    return Start(error);
}

bool pfSoundDecoder::OpenFile(const char* name, const pfSoundFileCallbacks& files, std::string& error)
{
    Close();
    void* file = files.m_Open != nullptr ? files.m_Open(name) : nullptr;
    if (file == nullptr)
    {
        error = std::string("cannot open \"") + name + "\"";
        return false;
    }
    // The handle is handed to m_Source before Start runs, so that a failure there closes it
    // through Close. The callbacks are kept beside it, and the file is closed by the same set that
    // opened it.
    m_Source.m_File = file;
    m_Source.m_Files = files;
    return Start(error);
}

// Builds the chain over the m_Source that the caller has filled in. On success the rate, channels
// and duration are known and the first Decode can run; on failure the decoder is closed and error
// says why.
bool pfSoundDecoder::Start(std::string& error)
{
    auto fail = [&](const std::string& why) {
        error = why;
        Close();
        return false;
    };
    // FFmpeg's own allocator is required here, because libavformat may free or reallocate the
    // buffer itself.
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER));
    if (buffer == nullptr)
        return fail("out of memory");
    // The context keeps the address of m_Source, so that member has to stay in place while the
    // decoder is open. The 0 makes the context read-only, hence no write callback.
    m_IO = avio_alloc_context(buffer, IO_BUFFER, 0, &m_Source, ReadSource, nullptr, SeekSource);
    m_Format = avformat_alloc_context();
    if (m_IO == nullptr || m_Format == nullptr)
    {
        // Without a context nothing owns the buffer, and Close could not reach it.
        if (m_IO == nullptr)
            av_free(buffer);
        return fail("out of memory");
    }
    m_Format->pb = m_IO;
    m_Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    int result = avformat_open_input(&m_Format, nullptr, nullptr, nullptr);
    if (result < 0)
    {
        m_Format = nullptr; // freed by avformat_open_input on failure
        return fail("unknown sound format (" + AvText(result) + ")");
    }
    result = avformat_find_stream_info(m_Format, nullptr);
    if (result < 0)
        return fail("no stream information (" + AvText(result) + ")");
    const AVCodec* codec = nullptr;
    m_Stream = av_find_best_stream(m_Format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_Stream < 0 || codec == nullptr)
        return fail("no audio stream");
    const AVStream* stream = m_Format->streams[m_Stream];
    m_Codec = avcodec_alloc_context3(codec);
    if (m_Codec == nullptr || avcodec_parameters_to_context(m_Codec, stream->codecpar) < 0)
        return fail("cannot set up the decoder");
    result = avcodec_open2(m_Codec, codec, nullptr);
    if (result < 0)
        return fail("cannot open the decoder (" + AvText(result) + ")");
    if (m_Codec->sample_rate <= 0 || m_Codec->ch_layout.nb_channels <= 0)
        return fail("stream without rate or channels");
    m_Rate = uint32_t(m_Codec->sample_rate);
    // Mono stays mono and everything wider becomes stereo: a 5.1 stream with 6 channels gives 2.
    m_Channels = m_Codec->ch_layout.nb_channels >= 2 ? 2 : 1;
    AVChannelLayout in = {};
    // A stream may give only a number of channels and no order; the usual layout for that number
    // then stands in, so that the resampler has something to mix from.
    if (m_Codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, m_Codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &m_Codec->ch_layout) < 0)
        return fail("bad channel layout");
    AVChannelLayout out = {};
    av_channel_layout_default(&out, int(m_Channels));
    // The output rate equals the decoder's rate, so at this point only the sample format and the
    // channels are converted.
    result = swr_alloc_set_opts2(&m_Resampler, &out, AV_SAMPLE_FMT_S16, int(m_Rate), &in, m_Codec->sample_fmt,
                                 m_Codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (result < 0 || swr_init(m_Resampler) < 0)
        return fail("cannot set up the resampler");
    // FitResampler compares each frame with these three to see whether the resampler still fits.
    m_InRate = m_Codec->sample_rate;
    m_InFormat = int(m_Codec->sample_fmt);
    m_InChannels = m_Codec->ch_layout.nb_channels;
    m_Frame = av_frame_alloc();
    m_Packet = av_packet_alloc();
    if (m_Frame == nullptr || m_Packet == nullptr)
        return fail("out of memory");
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    {
        // A start time after 0 is the encoder's delay (MP3), which the decoder drops: it is not heard.
        int64_t duration = stream->duration;
        if (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0 && stream->start_time < duration)
            duration -= stream->start_time;
        // With a time base of 1/44100, a duration of 441000 and a start time of 1105, 439895 ticks
        // remain, which is 9975 ms.
        m_DurationMs = av_rescale_q(duration, stream->time_base, AVRational{1, 1000});
    }
    else if (m_Format->duration != AV_NOPTS_VALUE && m_Format->duration > 0)
        m_DurationMs = av_rescale(m_Format->duration, 1000, AV_TIME_BASE);
    return true;
}

// Asks the decoder for a frame first and feeds it packets only when it reports EAGAIN. One packet
// may give no frame or several, so the loop goes round until samples are pending or the stream has
// ended.
bool pfSoundDecoder::DecodeMore()
{
    // Gives the frames of one more decoded frame into m_Pending; false at the end.
    while (!m_Ended)
    {
        int result = avcodec_receive_frame(m_Codec, m_Frame);
        if (result == 0)
        {
            // A stream may change its rate, format or channels from frame to frame (damaged or joined MP3
            // files do): the resampler is set up again for what this frame holds, never handed a frame it
            // was not told about.
            if (!FitResampler())
            {
                m_Error = "frame of an unusable layout";
                m_Ended = true;
                av_frame_unref(m_Frame);
                return false;
            }
            // An upper bound that counts samples still held inside the resampler; the true number
            // is what swr_convert returns.
            const int room = swr_get_out_samples(m_Resampler, m_Frame->nb_samples);
            if (room < 0)
            {
                m_Error = "resampler failure";
                m_Ended = true;
                return false;
            }
            std::vector<int16_t> converted(size_t(room) * m_Channels);
            uint8_t* target = reinterpret_cast<uint8_t*>(converted.data());
            const int got = swr_convert(m_Resampler, &target, room, const_cast<const uint8_t**>(m_Frame->extended_data),
                                        m_Frame->nb_samples);
            av_frame_unref(m_Frame);
            if (got < 0)
            {
                m_Error = "resampler failure";
                m_Ended = true;
                return false;
            }
            int64_t first = 0;
            if (m_SkipFrames > 0)
            {
                // With 1500 frames to skip and frames of 1152, the first is dropped whole, leaving
                // 348; the second loses its first 348 and gives 804.
                first = std::min<int64_t>(m_SkipFrames, got);
                m_SkipFrames -= first;
            }
            if (got > first)
            {
                m_Pending.assign(converted.begin() + first * m_Channels, converted.begin() + int64_t(got) * m_Channels);
                m_PendingAt = 0;
                return true;
            }
            continue;
        }
        if (result == AVERROR_EOF)
        {
            m_Ended = true;
            return false;
        }
        if (result != AVERROR(EAGAIN))
        {
            m_Error = "decoding failed (" + AvText(result) + ")";
            m_Ended = true;
            return false;
        }
        // After the drain there is no more input to give, so a decoder that still asks for some is
        // treated as finished.
        if (m_Drained)
        {
            m_Ended = true;
            return false;
        }
        // The decoder wants input: the next packet of the audio stream, or the drain at the end.
        while (true)
        {
            result = av_read_frame(m_Format, m_Packet);
            if (result < 0)
            {
                // A null packet puts the decoder into drain mode: it gives out the frames it still
                // holds and then reports AVERROR_EOF.
                avcodec_send_packet(m_Codec, nullptr);
                m_Drained = true;
                break;
            }
            if (m_Packet->stream_index != m_Stream)
            {
                // Each packet read holds a reference that must be dropped before m_Packet is used
                // again, also for packets of other streams.
                av_packet_unref(m_Packet);
                continue;
            }
            result = avcodec_send_packet(m_Codec, m_Packet);
            av_packet_unref(m_Packet);
            // A damaged packet is skipped, as players do; the stream goes on.
            if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA)
            {
                m_Error = "decoding failed (" + AvText(result) + ")";
                m_Ended = true;
                return false;
            }
            break;
        }
    }
    return false;
}

// Makes the resampler match the frame in m_Frame and returns at once when rate, format and channel
// count are unchanged. False means the frame cannot be converted, and DecodeMore then ends the
// stream.
bool pfSoundDecoder::FitResampler()
{
    const AVChannelLayout& layout = m_Frame->ch_layout;
    if (m_Frame->sample_rate <= 0 || layout.nb_channels <= 0 || m_Frame->format < 0 ||
        m_Frame->sample_rate > MAX_FRAME_RATE)
        return false;
    if (m_Frame->sample_rate == m_InRate && m_Frame->format == m_InFormat && layout.nb_channels == m_InChannels)
        return true;
    AVChannelLayout in = {};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&in, &layout) < 0)
        av_channel_layout_default(&in, layout.nb_channels);
    AVChannelLayout out = {};
    av_channel_layout_default(&out, int(m_Channels));
    swr_free(&m_Resampler);
    // The output side stays at m_Rate and m_Channels, so callers see one format throughout. In a
    // stream opened at 44100 Hz, a frame of 1152 samples at 22050 Hz comes out as about 2304.
    int result = swr_alloc_set_opts2(&m_Resampler, &out, AV_SAMPLE_FMT_S16, int(m_Rate), &in,
                                     AVSampleFormat(m_Frame->format), m_Frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (result < 0 || swr_init(m_Resampler) < 0)
    {
        swr_free(&m_Resampler);
        // No acceptable frame matches -1, so the next one, after a seek for instance, sets up a
        // new resampler.
        m_InRate = m_InFormat = m_InChannels = -1;
        return false;
    }
    m_InRate = m_Frame->sample_rate;
    m_InFormat = m_Frame->format;
    m_InChannels = layout.nb_channels;
    return true;
}

// Appends behind what out already holds and returns the number of frames, not samples. Fewer than
// maxFrames come back only when the stream ends or fails.
size_t pfSoundDecoder::Decode(std::vector<int16_t>& out, size_t maxFrames)
{
    if (m_Codec == nullptr)
        return 0;
    size_t given = 0;
    while (given < maxFrames)
    {
        if (m_PendingAt >= m_Pending.size() && !DecodeMore())
            break;
        // With 2304 stereo samples pending and 1000 frames wanted, 1000 frames are copied,
        // m_PendingAt becomes 2000 and 152 frames wait for the next call.
        const size_t frames = std::min(maxFrames - given, (m_Pending.size() - m_PendingAt) / m_Channels);
        out.insert(out.end(), m_Pending.begin() + int64_t(m_PendingAt),
                   m_Pending.begin() + int64_t(m_PendingAt + frames * m_Channels));
        m_PendingAt += frames * m_Channels;
        given += frames;
    }
    return given;
}

// The frames before the target are decoded and thrown away by the following Decode, so a far
// target costs more than a near one. A failed seek returns before the pending samples and flags
// are touched.
bool pfSoundDecoder::SeekMs(int64_t ms)
{
    if (m_Codec == nullptr)
        return false;
    // Back to the start of the file, then drop the frames before the target: exact for every format.
    if (av_seek_frame(m_Format, m_Stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0 &&
        avformat_seek_file(m_Format, -1, INT64_MIN, 0, 0, 0) < 0)
    {
        return false;
    }
    // The decoder still holds data from the old position, and after a drain it takes no packets
    // until it is flushed.
    avcodec_flush_buffers(m_Codec);
    // Starting the resampler afresh drops the samples it had buffered. It is null after a failed
    // FitResampler, and the next frame then builds it.
    if (m_Resampler != nullptr)
        swr_init(m_Resampler);
    m_Pending.clear();
    m_PendingAt = 0;
    m_Drained = m_Ended = false;
    m_Error.clear();
    // 1500 ms at 44100 Hz makes 66150 frames to drop; a negative time counts as 0.
    m_SkipFrames = std::max<int64_t>(0, ms) * int64_t(m_Rate) / 1000;
    return true;
}
