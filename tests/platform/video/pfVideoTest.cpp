// Tests of the video runtime: the sample film against ffmpeg's pictures, the four copy layouts, clipping, the
// film clock (injected), pause, the end before the count, refused films, preload and the film's sound stream.
#include "pfVideo.h"
#include "pfSoundDriver.h"
#include "vhTempFolder.h"
#include "vhTestFilm.h"
#include "vhTestPath.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The film time in milliseconds. It moves only when a test changes it, so what is due never
// depends on how fast the test runs.
uint64_t s_Now = 0;

uint64_t TestClock(void*)
{
    return s_Now;
}

// A picture file decoded by FFmpeg into 0xAARRGGBB rows.
bool ReadPicture(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return false;
    bool ok = avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0;
    const AVCodec* codec = ok ? avcodec_find_decoder(format->streams[0]->codecpar->codec_id) : nullptr;
    AVCodecContext* context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    // Each step runs only if the one before succeeded, and a missing decoder shows up here as a
    // null context. No step returns early, so the cleanup at the end is reached either way.
    ok = context != nullptr && avcodec_parameters_to_context(context, format->streams[0]->codecpar) >= 0 &&
         avcodec_open2(context, codec, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ok = ok && av_read_frame(format, packet) >= 0 && avcodec_send_packet(context, packet) >= 0 &&
         avcodec_receive_frame(context, frame) >= 0;
    if (ok)
    {
        width = frame->width;
        height = frame->height;
        pixels.assign(size_t(width) * size_t(height), 0);
        // The size stays the same, so the scaler only converts the format. BGRA bytes read as a
        // little-endian number are 0xAARRGGBB.
        SwsContext* scaler = sws_getContext(width, height, AVPixelFormat(frame->format), width, height, AV_PIX_FMT_BGRA,
                                            SWS_POINT, nullptr, nullptr, nullptr);
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        ok = scaler != nullptr && sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides) > 0;
        sws_freeContext(scaler);
        // Makes each pixel opaque, since the copy of a film opened without alpha has 0xFF there
        // and the two are compared whole.
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
    }
    // These calls accept pointers to null, so the cleanup needs no record of how far the decoding
    // got.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return ok;
}

// Each test gets a clock at 1000, a message list emptied of earlier tests' entries and a temporary
// folder of its own.
class pfVideoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 1000;
        pfVideoSetClock(TestClock, nullptr);
        pfVideoTakeMessages();
        ASSERT_TRUE(m_Folder.Make("pfVideoTest"));
    }
    void TearDown() override
    {
        // The clock and the sound system are set for the whole runtime, so they are taken back
        // here and do not reach into the next test.
        pfVideoSetClock(nullptr, nullptr);
        pfVideoSetSoundSystem(nullptr);
    }

    std::string Film(const vhTestFilmOptions& options, const char* name = "film.mkv")
    {
        const std::string path = m_Folder.Path().string() + "/" + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
        // functions that return void.
        EXPECT_TRUE(vhWriteTestFilm(path, options));
        return path;
    }

    // Steps the film as the engine's update does: one frame decoded whenever one is due.
    static bool Step(pfVideo* video)
    {
        // Anything but 0 means that no frame is due yet; the film is left as it is and the caller
        // learns that nothing was decoded.
        if (pfVideoWait(video) != 0)
            return false;
        pfVideoDoFrame(video);
        // Compared after decoding, since DoFrame may lower Frames when the pictures run out. On
        // the last frame the film does not move on, so FrameNum stays equal to Frames, which is
        // how the loops in the tests recognise the end.
        if (video->FrameNum != video->Frames)
            pfVideoNextFrame(video);
        return true;
    }

    // Copies the whole current picture into a buffer of exactly the film's size, with no gap
    // between rows: 320 pixels give a pitch of 1280 bytes.
    static std::vector<uint32_t> Copy32(pfVideo* video)
    {
        std::vector<uint32_t> pixels(size_t(video->Width) * video->Height, 0);
        EXPECT_TRUE(pfVideoCopyToBuffer(video, pixels.data(), int32_t(video->Width * 4), video->Width, video->Height, 0,
                                        0, pfVIDEO_COPY_32 | pfVIDEO_COPY_ALL));
        return pixels;
    }

    vhTempFolder m_Folder;
};

TEST_F(pfVideoTest, TheSampleFilmsFramesEqualFfmpegsPictures)
{
    const std::string data = vhTestPath("VH_DATA_DIR");
    const std::string fixtures = vhTestPath("VH_FIXTURES_DIR");
    // The names as the game gives them: the disk path is found without regard to case.
    pfVideo* video = pfVideoOpen((data + "/Video/INTRO01.BIK").c_str(), 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Width, 320u);
    EXPECT_EQ(video->Height, 240u);
    EXPECT_EQ(video->Frames, 50u);
    // The rate is a fraction, so only the quotient is compared, not its two parts.
    EXPECT_EQ(video->FrameRate / video->FrameRateDiv, 25u);
    // The first and the last frame; frames count from 1. Goto only chooses the frame, and the
    // DoFrame after it decodes the picture that is copied.
    for (const uint32_t frame : {1u, 50u})
    {
        SCOPED_TRACE(frame);
        pfVideoGoto(video, frame, 0);
        pfVideoDoFrame(video);
        int width = 0;
        int height = 0;
        std::vector<uint32_t> expected;
        const std::string picture =
            fixtures + (frame == 1 ? "/video/intro01_frame01.png" : "/video/intro01_frame50.png");
        ASSERT_TRUE(ReadPicture(picture, width, height, expected));
        ASSERT_EQ(width, 320);
        ASSERT_EQ(height, 240);
        // Compared inside EXPECT_TRUE so that a failure does not try to print two lists of 76800
        // pixels.
        EXPECT_TRUE(Copy32(video) == expected);
    }
    pfVideoClose(video);
}

TEST_F(pfVideoTest, EachCopyModePacksThePicture)
{
    // A copy mode, whether the film is opened with alpha, and the function that packs a 0xAARRGGBB
    // pixel as that mode should. Packing keeps the top bits of each channel: in 565, red 0xFF,
    // green 0x40 and blue 0x20 become 31, 16 and 4, together 0xFA04.
    struct Case
    {
        uint32_t m_Mode;
        bool m_Alpha;
        uint32_t (*m_Pack)(uint32_t);
    };
    static const Case s_Cases[] = {
        {pfVIDEO_COPY_32, false, [](uint32_t p) { return p; }},
        {pfVIDEO_COPY_32, true, [](uint32_t p) { return p; }},
        {pfVIDEO_COPY_4444, true,
         [](uint32_t p) {
             // The top four bits of each channel: 0x80FF4020 becomes 0x8F42.
             return ((p >> 28) << 12) | (((p >> 20) & 0xF) << 8) | (((p >> 12) & 0xF) << 4) | ((p >> 4) & 0xF);
         }},
        {pfVIDEO_COPY_565, false,
         [](uint32_t p) { return (((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F); }},
        {pfVIDEO_COPY_1555, true,
         [](uint32_t p) {
             // Alpha keeps a single bit, so 0x80 and above count as opaque: 0x80FF4020 becomes
             // 0xFD04.
             return ((p >> 31) << 15) | (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F);
         }},
    };
    vhTestFilmOptions options;
    // One film with alpha serves all the cases. Opened without pfVIDEO_ALPHA, it must report no
    // alpha and give opaque pixels.
    options.m_Alpha = true;
    const std::string path = Film(options);
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.m_Mode << " alpha " << c.m_Alpha);
        pfVideo* video = pfVideoOpen(path.c_str(), c.m_Alpha ? pfVIDEO_ALPHA : 0);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->HasAlpha, c.m_Alpha);
        pfVideoGoto(video, 3, 0);
        pfVideoDoFrame(video);
        const uint32_t bytes = c.m_Mode == pfVIDEO_COPY_32 ? 4 : 2;
        std::vector<uint8_t> surface(size_t(64) * 48 * bytes);
        ASSERT_TRUE(pfVideoCopyToBuffer(video, surface.data(), int32_t(64 * bytes), 64, 48, 0, 0, c.m_Mode));
        // The first and the last pixel of the 64 by 48 picture and two from within, so a wrong
        // pitch or a shifted row shows.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{17, 5}, std::pair{63, 47}, std::pair{40, 30}})
        {
            const uint32_t source = vhTestFilmPixel(x, y, 3, true) | (c.m_Alpha ? 0u : 0xFF000000u);
            uint32_t got = 0;
            // Only the pixel's own 2 or 4 bytes are copied into a zeroed number, so on a
            // little-endian machine a 16-bit pixel compares directly with the packed value.
            std::memcpy(&got, surface.data() + (size_t(y) * 64 + size_t(x)) * bytes, bytes);
            EXPECT_EQ(got, c.m_Pack(source)) << x << ", " << y;
        }
        // Mode 0 names none of the layouts, and the copy has to refuse it.
        EXPECT_FALSE(pfVideoCopyToBuffer(video, surface.data(), 64 * 4, 64, 48, 0, 0, 0)) << "an unknown mode";
        pfVideoClose(video);
    }
}

// Copies one decoded picture of 64 by 48 to several places on a surface of 32 by 32 and checks
// each pixel in and around the surface.
TEST_F(pfVideoTest, CopiesAreClippedToTheSurface)
{
    struct Case
    {
        int32_t m_X;
        int32_t m_Y;
    };
    // In turn: the film covers the whole surface, only its top left 12 by 12 pixels show, it lies
    // wholly to the left, wholly below, wholly outside on both axes, and a single pixel shows in
    // the last corner.
    static const Case s_Cases[] = {{-10, -5}, {20, 20}, {-70, 0}, {0, 40}, {-100, -100}, {31, 31}};
    const std::string path = Film(vhTestFilmOptions());
    pfVideo* video = pfVideoOpen(path.c_str(), 0);
    ASSERT_NE(video, nullptr);
    pfVideoDoFrame(video);
    constexpr uint32_t SIDE = 32;
    constexpr uint32_t GUARD = 0xDEADBEEF;
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_X << ", " << c.m_Y);
        // The surface lies inside a larger block whose rows past the surface's width and height are guards.
        constexpr uint32_t PITCH = SIDE + 8;
        // A block of 40 by 40 pixels, which leaves 8 guard columns to the right of the surface and
        // 8 guard rows below it.
        std::vector<uint32_t> block(size_t(PITCH) * (SIDE + 8), GUARD);
        // The copy reports success even when no pixel of the film falls on the surface.
        ASSERT_TRUE(
            pfVideoCopyToBuffer(video, block.data(), int32_t(PITCH * 4), SIDE, SIDE, c.m_X, c.m_Y, pfVIDEO_COPY_32));
        for (uint32_t y = 0; y < SIDE + 8; ++y)
            for (uint32_t x = 0; x < PITCH; ++x)
            {
                const uint32_t got = block[size_t(y) * PITCH + x];
                // From surface to film coordinates: with the film at x = -10, surface column 0
                // shows film column 10.
                const int32_t fx = int32_t(x) - c.m_X;
                const int32_t fy = int32_t(y) - c.m_Y;
                const bool inFilm = fx >= 0 && fy >= 0 && fx < 64 && fy < 48;
                // Guards are expected inside the surface too wherever the film does not reach, so
                // the copy must not clear the rest.
                if (x >= SIDE || y >= SIDE || !inFilm)
                    ASSERT_EQ(got, GUARD) << x << ", " << y;
                else
                    ASSERT_EQ(got, vhTestFilmPixel(fx, fy, 1, false)) << x << ", " << y;
            }
    }
    pfVideoClose(video);
}

TEST_F(pfVideoTest, AFilmOf25FramesASecondIsDue25TimesIn60DisplayFrames)
{
    vhTestFilmOptions options;
    // More frames than one second needs, so the film cannot end during the test.
    options.m_Frames = 40;
    pfVideo* video = pfVideoOpen(Film(options).c_str(), 0);
    ASSERT_NE(video, nullptr);
    int decoded = 0;
    const uint64_t start = s_Now;
    for (int display = 0; display < 60; ++display)
    {
        // Worked out from the start each time, because adding a rounded 16 ms would lag behind.
        // The display times run 0, 16, 33 up to 983, and the frames are due at 0, 40, 80 up to
        // 960, which makes 25. Frame 26 would be due at 1000, so it is current but not decoded.
        s_Now = start + uint64_t(display) * 1000 / 60;
        decoded += Step(video) ? 1 : 0;
    }
    EXPECT_EQ(decoded, 25);
    EXPECT_EQ(video->FrameNum, 26u);
    pfVideoClose(video);
}

TEST_F(pfVideoTest, APausedFilmsClockStops)
{
    pfVideo* video = pfVideoOpen(Film(vhTestFilmOptions()).c_str(), 0);
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(Step(video)); // frame 1 at once
    EXPECT_FALSE(Step(video)) << "frame 2 is due 40 ms later";
    pfVideoPause(video, true);
    // Five seconds would make many frames due if the clock ran on. While paused, nothing is due,
    // and afterwards frame 2 still needs its full 40 ms.
    s_Now += 5000;
    EXPECT_EQ(pfVideoWait(video), 1);
    pfVideoPause(video, false);
    EXPECT_FALSE(Step(video)) << "the pause did not count";
    s_Now += 40;
    EXPECT_TRUE(Step(video));
    // Frame 2 has just been decoded and Step has moved on to frame 3.
    EXPECT_EQ(video->FrameNum, 3u);
    pfVideoClose(video);
}

TEST_F(pfVideoTest, PicturesThatEndBeforeTheCountMakeTheCurrentFrameTheLast)
{
    vhTestFilmOptions options;
    options.m_Frames = 20;
    options.m_Width = 160;
    options.m_Height = 120;
    const std::string path = Film(options);
    // The header keeps its duration (20 frames), the second half of the pictures is cut away.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    pfVideo* video = pfVideoOpen(path.c_str(), 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Frames, 20u);
    uint32_t last = 0;
    // The limit of 40 rounds ends the test even if the film never notices its end. Each round adds
    // 40 ms, one frame's time, so the next frame is due.
    for (int i = 0; i < 40 && video->FrameNum != video->Frames; ++i)
    {
        s_Now += 40;
        Step(video);
        last = video->FrameNum;
    }
    // When no further picture can be decoded, the runtime lowers Frames to the current frame. That
    // is why last, noted after each step, must agree with it.
    EXPECT_LT(video->Frames, 20u);
    EXPECT_EQ(video->Frames, last);
    EXPECT_EQ(pfVideoWait(video), 1) << "the last frame is not due again";
    const std::vector<uint32_t> pixels = Copy32(video);
    // The red of the first pixel tells the frame number times 5: frame 9 would give 45, which is
    // 0x2D in the red byte.
    EXPECT_EQ(pixels[0] & 0x00FF0000u, uint32_t((video->Frames * 5) & 0xFF) << 16)
        << "the last whole picture is the last frame";
    // Back to the first frame, which decodes again.
    pfVideoGoto(video, 1, 0);
    // Going back makes the film due at once, although it had come to its end.
    EXPECT_EQ(pfVideoWait(video), 0);
    pfVideoDoFrame(video);
    EXPECT_EQ(Copy32(video)[0], vhTestFilmPixel(0, 0, 1, false));
    pfVideoClose(video);
}

TEST_F(pfVideoTest, AFilmWithoutALengthCountsItsFramesToItsEnd)
{
    vhTestFilmOptions options;
    options.m_Frames = 7;
    options.m_NoLength = true;
    pfVideo* video = pfVideoOpen(Film(options).c_str(), 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Frames, 0u) << "the container tells no length";
    // While the length is unknown Frames is 0, which no FrameNum equals, so the loop goes on until
    // the runtime reaches the end and sets Frames to the 7 it counted.
    for (int i = 0; i < 20 && video->FrameNum != video->Frames; ++i)
    {
        s_Now += 40;
        Step(video);
    }
    EXPECT_EQ(video->Frames, 7u);
    EXPECT_EQ(Copy32(video)[0], vhTestFilmPixel(0, 0, 7, false));
    pfVideoClose(video);
}

// A case with no bytes has a film written from its options; otherwise the bytes themselves become
// the file.
TEST_F(pfVideoTest, FilmsThatCannotPlayAreRefused)
{
    struct Case
    {
        const char* m_What;
        vhTestFilmOptions m_Options;
        std::vector<uint8_t> m_Bytes;
    };
    vhTestFilmOptions wide;
    // One more than the largest side allowed. The height of 2 and the single frame keep the file
    // small.
    wide.m_Width = 4097;
    wide.m_Height = 2;
    wide.m_Frames = 1;
    const std::vector<uint8_t> playlist = {'#', 'E', 'X', 'T', 'M', '3', 'U', '\n', 'a', '.', 't', 's', '\n'};
    const std::vector<uint8_t> noise(4096, 0x5A);
    const Case s_Cases[] = {
        {"a side above 4096", wide, {}},
        {"a playlist, which would open further names", vhTestFilmOptions(), playlist},
        {"bytes of no container", vhTestFilmOptions(), noise},
    };
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(c.m_What);
        std::string path;
        if (c.m_Bytes.empty())
            path = Film(c.m_Options);
        else
        {
            path = m_Folder.Path().string() + "/bytes.bik";
            // The stream is a temporary, so it is closed at the end of this statement and the
            // bytes are in the file before it is opened as a film.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.m_Bytes.data()), std::streamsize(c.m_Bytes.size()));
        }
        EXPECT_EQ(pfVideoOpen(path.c_str(), 0), nullptr);
        // The same file has to be refused when it is read into memory first, not only when it is
        // streamed.
        EXPECT_EQ(pfVideoOpen(path.c_str(), pfVIDEO_PRELOAD), nullptr);
        const std::vector<std::string> messages = pfVideoTakeMessages();
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().find("cannot open film"), std::string::npos) << messages.front();
    }
    EXPECT_EQ(pfVideoOpen((m_Folder.Path().string() + "/none.bik").c_str(), 0), nullptr);
    EXPECT_EQ(pfVideoOpenMemory(nullptr, 0, 0), nullptr);
}

TEST_F(pfVideoTest, APreloadedFilmDecodesAsAStreamedOne)
{
    vhTestFilmOptions options;
    options.m_Container = "avi";
    const std::string path = Film(options, "film.avi");
    pfVideo* streamed = pfVideoOpen(path.c_str(), 0);
    pfVideo* preloaded = pfVideoOpen(path.c_str(), pfVIDEO_PRELOAD);
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_EQ(preloaded->Frames, 10u);
    for (uint32_t frame = 1; frame <= 10; ++frame)
    {
        pfVideoGoto(streamed, frame, 0);
        pfVideoGoto(preloaded, frame, 0);
        pfVideoDoFrame(streamed);
        pfVideoDoFrame(preloaded);
        EXPECT_TRUE(Copy32(streamed) == Copy32(preloaded)) << frame;
        // Also compared with the pixel the film was written from, since two equal but wrong
        // pictures would pass the check above.
        EXPECT_EQ(Copy32(preloaded)[5], vhTestFilmPixel(5, 0, int(frame), false)) << frame;
    }
    pfVideoClose(streamed);
    pfVideoClose(preloaded);
}

TEST_F(pfVideoTest, TheFilmsSoundPlaysAsAStreamThatPausesWithIt)
{
    // The null mode serves because the test listens to nothing: it reads the driver's list of
    // calls.
    std::unique_ptr<pfSoundDriver> driver = pfSoundDriver::Open(pfSoundDriver::Settings(), pfSoundMode::Null);
    ASSERT_NE(driver, nullptr);
    pfVideoSetSoundSystem(driver.get());
    vhTestFilmOptions options;
    options.m_Sound = true;
    pfVideo* video = pfVideoOpen(Film(options).c_str(), 0);
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->HasSound);
    pfVideo* silent = pfVideoOpen(Film(vhTestFilmOptions(), "silent.mkv").c_str(), 0);
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->HasSound);
    // Counts the calls whose text begins with "StartStream"; rfind with position 0 looks at the
    // beginning only.
    const auto streams = [&] {
        size_t count = 0;
        for (const std::string& call : driver->GetCalls())
            count += call.rfind("StartStream", 0) == 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(streams(), 0u) << "the sound starts with the first frame";
    Step(video);
    EXPECT_EQ(streams(), 1u);
    pfVideoPause(video, true);
    pfVideoPause(video, false);
    // Both films are closed and the runtime lets go of the driver before the driver is destroyed
    // at the end of the test.
    pfVideoClose(video);
    pfVideoClose(silent);
    pfVideoSetSoundSystem(nullptr);
}

TEST_F(pfVideoTest, TheRuntimesMemoryGoesThroughItsCallbacks)
{
    // Static, so that the lambdas below can use the counters without capturing them; only a lambda
    // without captures converts to a plain function pointer.
    static size_t s_Live = 0;
    static size_t s_Total = 0;
    pfVideoSetMemory(
        [](size_t bytes) {
            ++s_Live;
            ++s_Total;
            return std::malloc(bytes);
        },
        [](void* block) {
            --s_Live;
            std::free(block);
        });
    // Opened after the callbacks are set, and closed before they are taken back, so each block is
    // freed by the pair that allocated it.
    pfVideo* video = pfVideoOpen(Film(vhTestFilmOptions()).c_str(), pfVIDEO_PRELOAD);
    ASSERT_NE(video, nullptr);
    EXPECT_GE(s_Live, 3u) << "the record, the picture and the preloaded file";
    pfVideoClose(video);
    // Closing must hand back each block, while the total shows that the callbacks were really
    // used.
    EXPECT_EQ(s_Live, 0u);
    EXPECT_GE(s_Total, 3u);
    pfVideoSetMemory(nullptr, nullptr);
}

} // namespace
