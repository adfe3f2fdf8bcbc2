// vhTestFilm: writes small films of a known picture pattern (lossless FFV1, PCM tone) through FFmpeg's libraries.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdint>
#include <string>

// The film's options: size, rate (num / den frames a second), frame count, an alpha plane, a tone.
struct vhTestFilmOptions
{
    int m_Width = 64;
    int m_Height = 48;
    int m_RateNum = 25;
    int m_RateDen = 1;
    int m_Frames = 10;
    bool m_Alpha = false;
    bool m_Sound = false;
    // Passed to FFmpeg by name, so this picks the muxer and the ending of the path does not.
    const char* m_Container = "matroska";
    // Written as a live Matroska stream: no duration and no frame count in the container.
    bool m_NoLength = false;
};

// The pixel (0xAARRGGBB) the pattern puts at (x, y) of frame n (from 1): blue is x, green y, red the frame
// times 5, alpha (x + y) with an alpha plane, else opaque. A copy of the decoded frame must give exactly this.
inline uint32_t vhTestFilmPixel(int x, int y, int frame, bool alpha)
{
    // Each channel keeps its low eight bits, so values wrap: frame 52 gives red 260 & 0xFF = 4.
    // With alpha, x = 10, y = 20 and frame 3 give 0x1E0F140A.
    const uint32_t a = alpha ? uint32_t((x + y) & 0xFF) : 0xFFu;
    return (a << 24) | (uint32_t((frame * 5) & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t(x & 0xFF);
}

// Writes the film to the path; false when FFmpeg refuses something.
inline bool vhWriteTestFilm(const std::string& path, const vhTestFilmOptions& options)
{
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, options.m_Container, path.c_str()) < 0)
        return false;
    // From here on a failure only clears this flag. The later steps test it and the function runs
    // to its end, where everything is freed.
    bool ok = true;
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVStream* videoStream = avformat_new_stream(format, nullptr);
    AVCodecContext* video = avcodec_alloc_context3(videoCodec);
    video->width = options.m_Width;
    video->height = options.m_Height;
    // One tick is one frame (1/25 second by default), so a frame's pts below is just its index
    // from 0.
    video->time_base = AVRational{options.m_RateDen, options.m_RateNum};
    video->framerate = AVRational{options.m_RateNum, options.m_RateDen};
    // Both formats store blue first, so on a little-endian machine a 0xAARRGGBB word can be
    // written as one pixel. BGR0 ignores the top byte.
    video->pix_fmt = options.m_Alpha ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR0;
    video->thread_count = 1;
    // Some containers keep the codec's setup data in their own header. The encoder must know this
    // before avcodec_open2.
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = ok && avcodec_open2(video, videoCodec, nullptr) >= 0;
    // Copied after the open, because opening the encoder fills in its setup data.
    ok = ok && avcodec_parameters_from_context(videoStream->codecpar, video) >= 0;
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;

    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    if (ok && options.m_Sound)
    {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        audioStream = avformat_new_stream(format, nullptr);
        audio = avcodec_alloc_context3(audioCodec);
        audio->sample_rate = 11025;
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->time_base = AVRational{1, 11025};
        ok = avcodec_open2(audio, audioCodec, nullptr) >= 0 &&
             avcodec_parameters_from_context(audioStream->codecpar, audio) >= 0;
        audioStream->time_base = audio->time_base;
    }
    // Formats with AVFMT_NOFILE do their own output and get no file here. The close at the end
    // tests the same flag.
    ok = ok &&
         ((format->oformat->flags & AVFMT_NOFILE) != 0 || avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0);
    AVDictionary* muxing = nullptr;
    if (options.m_NoLength)
        av_dict_set(&muxing, "live", "1", 0);
    ok = ok && avformat_write_header(format, &muxing) >= 0;
    av_dict_free(&muxing);

    AVPacket* packet = av_packet_alloc();
    // An encoder may hand out no packet or several for one frame, so this reads until it has none
    // left. The single packet can be reused because av_interleaved_write_frame takes over its
    // content and leaves it blank.
    auto drain = [&](AVCodecContext* codec, AVStream* stream) {
        while (avcodec_receive_packet(codec, packet) >= 0)
        {
            // The muxer may change a stream's time base when it writes the header. With Matroska's
            // milliseconds, pts 3 at 25 frames a second becomes 120.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ok = av_interleaved_write_frame(format, packet) >= 0 && ok;
        }
    };
    AVFrame* frame = av_frame_alloc();
    for (int n = 1; ok && n <= options.m_Frames; ++n)
    {
        // Set anew for every frame, since av_frame_unref below clears these fields along with the
        // buffer.
        frame->format = video->pix_fmt;
        frame->width = options.m_Width;
        frame->height = options.m_Height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int y = 0; ok && y < options.m_Height; ++y)
        {
            // Rows are found through linesize, which may be larger than four bytes a pixel because
            // of alignment.
            auto* row = reinterpret_cast<uint32_t*>(frame->data[0] + size_t(y) * size_t(frame->linesize[0]));
            for (int x = 0; x < options.m_Width; ++x)
                row[x] = vhTestFilmPixel(x, y, n, options.m_Alpha);
        }
        frame->pts = n - 1;
        ok = ok && avcodec_send_frame(video, frame) >= 0;
        av_frame_unref(frame);
        drain(video, videoStream);
        if (audio != nullptr)
        {
            // The tone's samples of this frame's time.
            const int64_t first = av_rescale(n - 1, int64_t(11025) * options.m_RateDen, options.m_RateNum);
            const int64_t last = av_rescale(n, int64_t(11025) * options.m_RateDen, options.m_RateNum);
            frame->format = AV_SAMPLE_FMT_S16;
            frame->sample_rate = 11025;
            av_channel_layout_default(&frame->ch_layout, 1);
            frame->nb_samples = int(last - first);
            if (frame->nb_samples > 0 && av_frame_get_buffer(frame, 0) >= 0)
            {
                auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
                // The phase comes from the sample's place in the whole film, so the sine runs on
                // without a jump between frames.
                for (int i = 0; i < frame->nb_samples; ++i)
                    samples[i] = int16_t(8000.0 * std::sin(2.0 * M_PI * 440.0 * double(first + i) / 11025.0));
                frame->pts = first;
                ok = avcodec_send_frame(audio, frame) >= 0 && ok;
                drain(audio, audioStream);
            }
            av_frame_unref(frame);
        }
    }
    // A null frame tells the encoder that the input has ended, and the drain then collects what it
    // still held. This has to come before the trailer.
    avcodec_send_frame(video, nullptr);
    drain(video, videoStream);
    if (audio != nullptr)
    {
        avcodec_send_frame(audio, nullptr);
        drain(audio, audioStream);
    }
    ok = ok && av_write_trailer(format) >= 0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if ((format->oformat->flags & AVFMT_NOFILE) == 0)
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}
