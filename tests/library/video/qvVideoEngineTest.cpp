// Tests of the video engine on the null device: back-buffer and texture movies, loop, pause and end, the
// frames copied on an injected clock, the centred copy, films that do not open, the format table.
#include "qvVideoEngine.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfVideo.h"
#include "pfWindowSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkClock.h"
#include "qvMovieBackbuffer.h"
#include "qvMovieTexture.h"
#include "qvVideoFormat.h"
#include "vhTempFolder.h"
#include "vhTestFilm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The application clock as the test sets it.
class TestClock : public qkClock
{
public:
    // Time stands still until a test changes m_Now, so which frames are due depends on the numbers
    // in the test and not on the speed of the machine.
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 5000;
};

// Each test writes its own film into a temporary folder, opens it as a back-buffer or texture
// movie, and steps the clock by hand. Frame then runs update and drawing once, after which the
// movie's fields and the pixels can be read.
class qvVideoEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both variables are in place before the engine is created and started below.
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Temp.Make("qvVideoEngine"));
        m_Video.Init(true, nullptr);
        // Set before a movie is opened, so every film is timed by the test's clock from its start.
        m_Video.SetClock(&m_Clock);
    }
    void TearDown() override
    {
        // Movies are closed while the engine still exists, because texture movies hold a texture
        // of it.
        m_Video.CloseAll();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        unsetenv("VH_RENDER");
    }

    // Writes a film and returns its path. Calls with the default name overwrite the same file, so
    // a loop closes its movie before it writes the next film. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    qkString Film(const vhTestFilmOptions& options, const char* name = "film.bik")
    {
        const std::string path = (m_Temp.Path() / name).string();
        EXPECT_TRUE(vhWriteTestFilm(path, options));
        return qkString(path.c_str());
    }

    // One display frame of dt milliseconds: the clock moves, then the engine's update and drawing.
    void Frame(uint64_t ms)
    {
        // The clock moves first, so the update sees the new time and sets m_FrameDue before the
        // drawing uses it. A step of 0 still updates and draws.
        m_Clock.m_Now += ms;
        m_Video.UpdateAll();
        m_Video.RenderAll();
    }

    // Reads one pixel of a 32-bit back buffer. Rows are Pitch bytes apart, which may be more than
    // the width times 4: with a pitch of 4096, pixel (3, 2) is at 2 * 4096 + 3 * 4 = 8204. The
    // value is copied out before the unlock, after which the pointer must not be used.
    uint32_t BackBufferPixel(int32_t x, int32_t y)
    {
        pfRenderSurface* surface = m_Engine->GetDevice().GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                  size_t(y) * locked.Pitch + size_t(x) * 4);
        surface->UnlockRect();
        return pixel;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    TestClock m_Clock;
    // Declared after the clock whose address it is given, so it is destroyed before it.
    qvVideoEngine m_Video;
};

TEST_F(qvVideoEngineTest, ALoopingMovieNeverFinishesAndAnotherKeepsItsLastFrame)
{
    vhTestFilmOptions options;
    options.m_Frames = 5;
    const qkString path = Film(options);
    for (const bool loop : {true, false})
    {
        SCOPED_TRACE(loop ? "loop" : "once");
        qvMovieBackbuffer* movie = m_Video.OpenMovie(path);
        ASSERT_NE(movie, nullptr);
        ASSERT_EQ(movie->m_Open, 1);
        // Five frames of 40 ms each.
        EXPECT_FLOAT_EQ(movie->GetLength(), 200.0f);
        movie->m_Loop = loop ? 1 : 0;
        movie->m_Paused = 0;
        int decoded = 0;
        // 60 steps of 20 ms are 1200 ms, or 30 frame times. The looping film of 5 frames runs
        // through six times, while the other stops after its 5.
        for (int frame = 0; frame < 60; ++frame)
        {
            Frame(20);
            // The flag is 1 in a step that brought a new frame and 0 otherwise, so the sum counts
            // frames.
            decoded += movie->m_FrameDue;
        }
        if (loop)
        {
            EXPECT_EQ(movie->m_Finished, 0);
            EXPECT_EQ(decoded, 30) << "a frame each 40 ms over 1.2 s";
        }
        else
        {
            EXPECT_EQ(movie->m_Finished, 1);
            EXPECT_EQ(decoded, 5);
            EXPECT_EQ(movie->GetFrame(), 5u);
            // The last frame stays in the back buffer at every draw.
            EXPECT_EQ(BackBufferPixel(movie->GetX(), movie->GetY()), vhTestFilmPixel(0, 0, 5, false));
            movie->Rewind();
            EXPECT_EQ(movie->m_Finished, 0);
            // No time passes, yet the first frame is shown again: after a rewind it is due at
            // once.
            Frame(0);
            EXPECT_EQ(BackBufferPixel(movie->GetX(), movie->GetY()), vhTestFilmPixel(0, 0, 1, false));
        }
        // The pointer is not used after this; the next pass opens a movie of its own, and the
        // count after the loop confirms that both are gone.
        m_Video.Close(movie);
    }
    EXPECT_EQ(m_Video.GetMovieCount(), 0u);
}

// Pausing stops the frames but not the drawing. The back-buffer movie has to copy its frame again,
// since others may have drawn over it, while the texture movie keeps its picture in the texture.
TEST_F(qvVideoEngineTest, APausedMovieDoesNotAdvanceButABackBufferMovieCopiesAgain)
{
    const qkString path = Film(vhTestFilmOptions());
    qvMovieBackbuffer* screen = m_Video.OpenMovie(path);
    qvMovieTexture* texture = m_Video.OpenMovieTexture(path, P2f(10, 10), P2f(74, 58), 0.5f, false, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetTexture(), nullptr);
    screen->m_Paused = 0;
    texture->m_Paused = 0;
    Frame(0);
    // The number has already moved on to 2 while the picture on screen is still frame 1, as the
    // pixel check further down shows.
    EXPECT_EQ(screen->GetFrame(), 2u);
    // The flags are read by the update: the pause takes hold at once here.
    screen->m_Paused = 1;
    texture->m_Paused = 1;
    m_Video.UpdateAll();
    // Someone else draws over the back buffer; the paused movie copies its frame again at the next draw.
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF123456u, 1.0f, 0);
    // Emptied here so that the quads counted below come from the ten frames that follow.
    m_Engine->ClearDrawList();
    // One second passes, in which an unpaused film would have moved on by 25 frames.
    for (int frame = 0; frame < 10; ++frame)
        Frame(100);
    EXPECT_EQ(screen->GetFrame(), 2u);
    EXPECT_EQ(texture->GetFrame(), 2u);
    EXPECT_EQ(screen->m_FrameDue, 0);
    EXPECT_FALSE(texture->CopyFrame()) << "a paused texture movie copies nothing";
    EXPECT_EQ(BackBufferPixel(screen->GetX(), screen->GetY()), vhTestFilmPixel(0, 0, 1, false));
    size_t quads = 0;
    for (const qgDrawRecord& record : m_Engine->GetDrawList())
        quads += record.m_Kind == qgDrawRecord::Kind_TexturedQuad ? 1 : 0;
    EXPECT_EQ(quads, 10u) << "the texture is drawn at every frame all the same";
    // The pause did not count: the next frame is due 40 ms after unpausing.
    screen->m_Paused = 0;
    // This update notices the end of the pause at the current time, and the 40 ms count from here:
    // 39 are too few, and one more makes the frame due.
    Frame(0);
    EXPECT_EQ(screen->m_FrameDue, 0);
    Frame(39);
    EXPECT_EQ(screen->m_FrameDue, 0);
    Frame(1);
    EXPECT_EQ(screen->m_FrameDue, 1);
}

TEST_F(qvVideoEngineTest, ATextureMovieOf25FramesASecondIsCopied25TimesIn60DisplayFrames)
{
    vhTestFilmOptions options;
    // Longer than the 25 frames expected, so the film does not reach its end during the test.
    options.m_Frames = 40;
    qvMovieTexture* movie = m_Video.OpenMovieTexture(Film(options), P2f(0, 0), P2f(64, 48), 0.1f, false, false);
    ASSERT_NE(movie, nullptr);
    movie->m_Paused = 0;
    int copies = 0;
    const uint64_t start = m_Clock.m_Now;
    for (int display = 0; display < 60; ++display)
    {
        // Computed from the start each time so that rounding does not add up. The last step is at
        // 59 * 1000 / 60 = 983 ms, which covers the frames due at 0, 40 and so on to 960: 25 of
        // them. Adding 16 ms per step would end at 944 and give 24.
        m_Clock.m_Now = start + uint64_t(display) * 1000 / 60;
        m_Video.UpdateAll();
        copies += movie->CopyFrame() ? 1 : 0;
    }
    EXPECT_EQ(copies, 25);
    // What the texture holds is the last frame copied.
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc{};
    ASSERT_TRUE(movie->GetTexture()->LockSurface(0, bits, pitch, desc));
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Format, uint32_t(pfD3DFMT_X8R8G8B8)) << "the back buffer's format without alpha";
    // Index 3 is the fourth pixel of the first row, so the pitch is not needed. The top byte
    // carries no alpha in this format and is filled in before comparing.
    EXPECT_EQ(static_cast<const uint32_t*>(bits)[3] | 0xFF000000u, vhTestFilmPixel(3, 0, 25, false));
    movie->GetTexture()->UnlockSurface();
}

TEST_F(qvVideoEngineTest, AMovieIsCentredInTheBackBufferAndClippedToIt)
{
    pfD3DSURFACE_DESC desc{};
    m_Engine->GetDevice().GetBackBuffer(0, 0)->GetDesc(desc);
    struct Case
    {
        int m_Width;
        int m_Height;
    };
    // One film that fits, one that is larger than the back buffer by an odd amount in both
    // directions, and one with odd sides.
    const Case s_Cases[] = {{640, 480}, {int(desc.Width) + 31, int(desc.Height) + 17}, {33, 21}};
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Width << " x " << c.m_Height);
        vhTestFilmOptions options;
        options.m_Width = c.m_Width;
        options.m_Height = c.m_Height;
        options.m_Frames = 1;
        qvMovieBackbuffer* movie = m_Video.OpenMovie(Film(options));
        ASSERT_NE(movie, nullptr);
        const int32_t dx = int32_t(desc.Width) - c.m_Width;
        const int32_t dy = int32_t(desc.Height) - c.m_Height;
        // Half the difference, rounded down for negative values too. A film 31 pixels too wide
        // starts at -((31 + 1) / 2) = -16, where plain integer division of -31 by 2 would give
        // -15.
        EXPECT_EQ(movie->GetX(), dx >= 0 ? dx / 2 : -((-dx + 1) / 2));
        EXPECT_EQ(movie->GetY(), dy >= 0 ? dy / 2 : -((-dy + 1) / 2));
        // Fixed numbers for the usual size, as a check on the formula above: (1024 - 640) / 2 =
        // 192, and (768 - 480) / 2 = 144.
        if (desc.Width == 1024 && c.m_Width == 640)
        {
            EXPECT_EQ(movie->GetX(), 192);
            EXPECT_EQ(movie->GetY(), 144);
        }
        // Cleared to a known colour, so a pixel the movie did not cover can be told from one it
        // did.
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        movie->m_Paused = 0;
        Frame(0);
        // The first visible pixel. For a film starting at -16 this is column 0 of the screen,
        // which must show column 16 of the film.
        const int32_t x = std::max(0, movie->GetX());
        const int32_t y = std::max(0, movie->GetY());
        EXPECT_EQ(BackBufferPixel(x, y), vhTestFilmPixel(x - movie->GetX(), y - movie->GetY(), 1, false));
        // The bottom right corner may change only if the film reaches the right edge: 192 + 640 =
        // 832 stays short of 1024, while -16 + 1055 = 1039 passes it.
        EXPECT_EQ(BackBufferPixel(int32_t(desc.Width) - 1, int32_t(desc.Height) - 1) != 0xFF000000u,
                  movie->GetX() + c.m_Width >= int32_t(desc.Width));
        m_Video.Close(movie);
    }
}

// Callers get an object even when the file is missing, so they can set its flags and run frames as
// usual. Such a movie has m_Open at 0, no length and no texture.
TEST_F(qvVideoEngineTest, AFileThatDoesNotOpenStillGivesAMovieThatNeverFinishes)
{
    qvMovieBackbuffer* screen = m_Video.OpenMovie(qkString((m_Temp.Path() / "missing.bik").string().c_str()));
    qvMovieTexture* texture =
        m_Video.OpenMovieTexture(qkString("DATA/VIDEO/NONE.BIK"), P2f(0, 0), P2f(10, 10), 0.0f, true, true);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(m_Video.GetMovieCount(), 2u);
    EXPECT_EQ(screen->m_Open, 0);
    EXPECT_EQ(texture->GetTexture(), nullptr);
    EXPECT_EQ(screen->GetLength(), 0.0f);
    screen->m_Paused = 0;
    texture->m_Paused = 0;
    m_Engine->ClearDrawList();
    for (int frame = 0; frame < 20; ++frame)
        Frame(100);
    // Two seconds have passed without the movie finishing, so code that waits for m_Finished has
    // to look at m_Open as well.
    EXPECT_EQ(screen->m_Finished, 0);
    EXPECT_EQ(screen->m_FrameDue, 0);
    EXPECT_TRUE(m_Engine->GetDrawList().empty()) << "nothing is drawn";
    // Unlike a missing file, an empty name gives no movie at all.
    EXPECT_EQ(m_Video.OpenMovie(qkString()), nullptr) << "an empty name";
    m_Video.CloseAll();
    EXPECT_EQ(m_Video.GetMovieCount(), 0u);
}

// Each row gives a surface format, its copy mode for the back buffer and for a texture, and the
// texture type without and with alpha.
TEST_F(qvVideoEngineTest, TheFormatTableGivesCopyModesAndTextureFormats)
{
    struct Case
    {
        uint32_t m_Format;
        uint32_t m_BackBufferMode;
        uint32_t m_TextureMode;
        uint32_t m_TextureType;
        uint32_t m_TextureTypeAlpha;
    };
    // Asking for alpha changes the type in the X8R8G8B8 row alone, from 11 to 10. X4R4G4B4 is the
    // one row whose two copy modes differ: 7 for the back buffer and 0 for a texture.
    static const Case s_Cases[] = {
        {pfD3DFMT_A8R8G8B8, 5, 5, 10, 10}, {pfD3DFMT_X8R8G8B8, 5, 5, 11, 10}, {pfD3DFMT_R5G6B5, 10, 10, 4, 4},
        {pfD3DFMT_X1R5G5B5, 11, 11, 7, 7}, {pfD3DFMT_A1R5G5B5, 11, 11, 5, 5}, {pfD3DFMT_A4R4G4B4, 7, 7, 7, 7},
        {pfD3DFMT_X4R4G4B4, 7, 0, 10, 10}, {pfD3DFMT_R16F, 0, 0, 10, 10},
    };
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(c.m_Format);
        EXPECT_EQ(qvCopyModeOf(c.m_Format, true), c.m_BackBufferMode);
        EXPECT_EQ(qvCopyModeOf(c.m_Format, false), c.m_TextureMode);
        EXPECT_EQ(qvTextureColorTypeOf(c.m_Format, false), c.m_TextureType);
        EXPECT_EQ(qvTextureColorTypeOf(c.m_Format, true), c.m_TextureTypeAlpha);
    }
}

// The film does carry sound, so its absence from the opened movie comes from the engine's setting
// and not from the file.
TEST_F(qvVideoEngineTest, WithSoundOffMoviesPlaySilently)
{
    vhTestFilmOptions options;
    options.m_Sound = true;
    const qkString path = Film(options);
    // Runs over the Init(true) of SetUp. The setting is read through a static call, and the next
    // test's SetUp turns it on again.
    m_Video.Init(false, nullptr);
    qvMovieBackbuffer* movie = m_Video.OpenMovie(path);
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->GetHandle()->HasSound);
    EXPECT_FALSE(qvVideoEngine::IsMovieSoundOn());
}

} // namespace
