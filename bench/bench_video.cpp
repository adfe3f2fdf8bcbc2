// Benchmark of a film frame: a 640 x 480 film at 25 frames a second decoded, converted and uploaded by a texture
// movie of the video engine on the GL device (llvmpipe without a GPU), against FFmpeg decoding the same film
// alone plus a plain texture upload of each picture through EGL (the peer).
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhBenchGL.h"
#include "vhTestFilm.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int s_Width = 640;
constexpr int s_Height = 480;
constexpr int s_Frames = 50;

// The film, written once per process into a folder of its own.
const std::string& FilmPath()
{
    static const std::string s_Path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("bench_video." + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        vhTestFilmOptions options;
        options.m_Width = s_Width;
        options.m_Height = s_Height;
        options.m_Frames = s_Frames;
        const std::string path = (folder / "film.bik").string();
        vhWriteTestFilm(path, options);
        return path;
    }();
    return s_Path;
}

void RemoveFilm()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("bench_video." + std::to_string(getpid())),
                                ignored);
}

// The movies' clock, moved by a film frame at every iteration, so that every iteration has a frame due.
class FilmClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

void BM_MovieTextureGL(benchmark::State& state)
{
    setenv("VH_RENDER", "gl", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetWindowRect(0, 0, 1024, 768);
    if (!engine->InitDirect3D() || !engine->Begin3D(nullptr) || std::string(engine->GetRenderSystemName()) != "gl")
    {
        state.SkipWithError("no GL device");
        qgEngineDx::Destroy();
        return;
    }
    {
        FilmClock clock;
        qvVideoEngine video;
        video.Init(false, nullptr);
        video.SetClock(&clock);
        qvMovieTexture* movie = video.OpenMovieTexture(qkString(FilmPath().c_str()), P2f(0, 0),
                                                       P2f(float(s_Width), float(s_Height)), 0.5f, false, false);
        if (movie == nullptr || movie->m_Open == 0 || movie->GetTexture() == nullptr)
        {
            state.SkipWithError("the film did not open");
            qgEngineDx::Destroy();
            return;
        }
        movie->m_Loop = 1;
        movie->m_Paused = 0;
        int64_t copies = 0;
        for (auto _ : state)
        {
            clock.m_Now += 40;
            video.UpdateAll();
            copies += movie->CopyFrame() ? 1 : 0;
            engine->GetDevice().Finish();
        }
        state.counters["copies"] = double(copies);
    }
    qgEngineDx::Destroy();
    pfWindowShutdown();
}
BENCHMARK(BM_MovieTextureGL)->Unit(benchmark::kMillisecond);

// The peer: libavformat and libavcodec decode the film (pictures as the encoder gave them, no conversion) and
// each picture goes to a GL texture of its size with glTexSubImage2D.
void BM_PlainDecodeAndUpload(benchmark::State& state)
{
    vhBenchGL gl;
    if (!gl.Start(1024, 768))
    {
        state.SkipWithError("no GL context");
        return;
    }
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, FilmPath().c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
    {
        state.SkipWithError("the film did not open");
        return;
    }
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s_Width, s_Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state)
    {
        bool got = false;
        while (!got)
        {
            if (avcodec_receive_frame(context, frame) >= 0)
            {
                got = true;
                break;
            }
            if (av_read_frame(format, packet) < 0)
            {
                // The film starts again, as a looping movie does.
                av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(context);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->linesize[0] / 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s_Width, s_Height, GL_BGRA, GL_UNSIGNED_BYTE, frame->data[0]);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glFinish();
        av_frame_unref(frame);
    }
    glDeleteTextures(1, &texture);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
}
BENCHMARK(BM_PlainDecodeAndUpload)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveFilm();
    return 0;
}
