// Tests of the video module: the intro list from the global settings, its render loop on an injected clock with
// the skip keys, the end of a film that does not open or stops advancing, and the main menu's film afterwards.
#include "genModuleVideo.h"
#include "fwkGlobalSettings.h"
#include "pfHeadless.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qiInputDx8.h"
#include "qkClock.h"
#include "qkINI.h"
#include "qoWidgetAnimation.h"
#include "qvMovieBackbuffer.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhTempFolder.h"
#include "vhTestFilm.h"
#include "wdGameModeHooks.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// Stands still until a test moves it, which happens in the frame hook: LoadIntro runs its own loop
// and returns only when the films are over, so the hook is the test's one way in. There OnFrame
// advances this clock, sends keys, notes the film playing and can hold films back. The tests then
// judge LoadIntro by the films noted, the frames run or the time passed.
class StepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// One intro frame as the loop saw it: the frame's number and the film playing (its file's name).
struct Seen
{
    std::vector<std::string> m_Films;
};

class genModuleVideoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The null renderer and the headless window are chosen through the environment, so both
        // variables are set before any window or engine is created.
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        // Clears windows and classes an earlier test may have left, so that the class below can be
        // registered anew.
        pfWindowShutdown();
        pfWindowClass windowClass;
        windowClass.m_Proc = pfDefWindowProc;
        windowClass.m_ClassName = "VideoMain";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Main = pfCreateWindow(0, "VideoMain", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Main, nullptr);
        pfSetMainWindow(m_Main);
        // The main window exists and has the focus before the input object is created on top of
        // it.
        pfSetFocus(m_Main);
        m_Input = std::make_unique<qiInputDx8>(true, true, false);
        m_Engine = qgEngineDx::Create();
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The program's folder layout: the working folder bin, the films in ../Data/Video.
        ASSERT_TRUE(m_Temp.Make("genModuleVideo"));
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        std::filesystem::create_directories(m_Temp.Path() / "Data" / "Video");
        // The working folder belongs to the whole process, so the old one is remembered for
        // TearDown.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
        m_Module.Init();
        qvVideoEngine::Get()->SetClock(&m_Clock);
        // The hook is a static function and gets the fixture as its context. Clock, hook and input
        // are all in place before a test calls LoadIntro.
        m_Module.SetFrameHook(&genModuleVideoTest::OnFrame, this);
        m_Module.SetInput(m_Input.get());
    }
    void TearDown() override
    {
        // The module goes first, while the input, the engine and the window it works with still
        // exist; these follow in the reverse of their creation.
        m_Module.Shutdown();
        // The global settings point at a member of this fixture and must not outlive it.
        fwkSetGlobalSettings(nullptr);
        wdGetGameModeHooks().m_GetMainMenuVideo = nullptr;
        // Leaves the temporary folder before the fixture's members, and with them the folder, are
        // destroyed.
        std::filesystem::current_path(m_Previous);
        m_Input.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        unsetenv("VH_RENDER");
    }

    // A film of the frames under Data/Video.
    void Film(const char* name, int frames)
    {
        vhTestFilmOptions options;
        options.m_Frames = frames;
        ASSERT_TRUE(vhWriteTestFilm((m_Temp.Path() / "Data" / "Video" / name).string(), options));
    }
    void Settings(const char* text)
    {
        // Parsing does not stand for a clean start: a test that loads several texts calls Clear in
        // between.
        m_Settings.Parse(qkString(text), false);
        fwkSetGlobalSettings(&m_Settings);
    }

    // Each loop frame: 20 ms pass, the test's keys go down or up, the film playing is noted.
    static void OnFrame(void* context)
    {
        auto* test = static_cast<genModuleVideoTest*>(context);
        // Time passes only here, so a film's length in loop frames is fixed: 400 ms are 20 of
        // them.
        test->m_Clock.m_Now += 20;
        // The frame number is raised at the end of the hook, so the first call gets 0.
        if (test->m_Keys)
            test->m_Keys(test->m_Frame);
        const std::vector<qvMovie*>& movies = qvVideoEngine::Get()->GetMovies();
        std::string film = movies.empty() ? "" : std::filesystem::path(movies.front()->GetFile().c_str()).filename();
        // Only a change of film is noted, so a film of many frames is one entry. A frame without a
        // film would add an empty name.
        if (test->m_Films.empty() || test->m_Films.back() != film)
            test->m_Films.push_back(film);
        // Pausing the movies again on every frame keeps them from advancing while the clock runs
        // on.
        if (test->m_Stall)
            for (qvMovie* movie : movies)
                movie->m_Paused = 1;
        ++test->m_Frame;
    }

    pfWnd m_Main = nullptr;
    std::unique_ptr<qiInputDx8> m_Input;
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    std::filesystem::path m_Previous;
    qkINI m_Settings;
    // Declared before the module, so it is destroyed after it.
    StepClock m_Clock;
    genModuleVideo m_Module;
    std::function<void(int)> m_Keys;
    std::vector<std::string> m_Films;
    int m_Frame = 0;
    bool m_Stall = false;
};

TEST_F(genModuleVideoTest, TheIntroListEndsAtTheFirstMissingSectionOrFile)
{
    Film("one.bik", 5);
    Film("two.bik", 5);
    Film("three.bik", 5);
    struct Case
    {
        const char* m_Settings;
        std::vector<std::string> m_Films;
    };
    // In the third case section 1 is missing, so the list ends there and section 2 is not reached.
    // In the fourth the section exists but its file does not, with the same result.
    const Case s_Cases[] = {
        {"[VIDEO_SETTINGS]\nLoadIntro=0\n[VIDEO_INTRO0]\nVideo=one.bik\n", {}},
        {"[VIDEO_SETTINGS]\nLoadIntro=1\n", {}},
        {"[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=one.bik\n[VIDEO_INTRO2]\nVideo=three.bik\n",
         {"one.bik"}},
        {"[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=one.bik\n[VIDEO_INTRO1]\nVideo=missing.bik\n"
         "[VIDEO_INTRO2]\nVideo=three.bik\n",
         {"one.bik"}},
        {"[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=one.bik\n[VIDEO_INTRO1]\nVideo=two.bik\n",
         {"one.bik", "two.bik"}},
    };
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(c.m_Settings);
        // Without this the sections of the case before would still be there and could lengthen the
        // list.
        m_Settings.Clear();
        Settings(c.m_Settings);
        m_Films.clear();
        m_Module.LoadIntro();
        // An empty expected list is strict: it means the loop did not run even one frame, since
        // the hook would have noted at least an empty name.
        EXPECT_EQ(m_Films, c.m_Films);
        EXPECT_EQ(qvVideoEngine::Get()->GetMovieCount(), 0u) << "each film is closed after it";
    }
}

TEST_F(genModuleVideoTest, AFilmPlaysToItsEndUnlessAFreshKeyPressSkipsIt)
{
    Film("one.bik", 10); // 400 ms: frames at 0, 40 ... 360 ms
    Settings("[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=one.bik\n");
    struct Case
    {
        const char* m_What;
        int32_t m_Scancode;
        std::function<bool(int)> m_Down; // whether the key is down at the loop's frame (-1: before the film)
        int m_Frames;                    // the loop's frames
    };
    // 19 loop frames move the clock by 380 ms, past the last film frame at 360. A key pressed in
    // the hook of frame n ends the film after n + 1 frames: pressed at 3, 4 frames.
    const Case s_Cases[] = {
        {"no key", SDL_SCANCODE_SPACE, [](int) { return false; }, 19},
        {"space pressed at frame 3", SDL_SCANCODE_SPACE, [](int f) { return f == 3; }, 4},
        {"return pressed at frame 5", SDL_SCANCODE_RETURN, [](int f) { return f >= 5; }, 6},
        {"escape held from before, released at 6, pressed again at 8", SDL_SCANCODE_ESCAPE,
         [](int f) { return f < 6 || f >= 8; }, 9},
        {"another key", SDL_SCANCODE_A, [](int f) { return f == 2; }, 19},
    };
    for (const Case& c : s_Cases)
    {
        SCOPED_TRACE(c.m_What);
        bool down = c.m_Down(-1);
        if (down)
            pfHeadlessKey(c.m_Scancode, true);
        // Two updates let a key that is already down settle as held, so that it is not taken for a
        // fresh press when the film starts.
        m_Input->Update();
        m_Input->Update();
        m_Frame = 0;
        m_Keys = [&](int frame) {
            // The window gets an event only when the key's state changes, as with a real key press
            // and release.
            if (c.m_Down(frame) != down)
            {
                down = !down;
                pfHeadlessKey(c.m_Scancode, down);
            }
        };
        // The counter runs on over all films of the module, so each case looks at the difference.
        const uint32_t before = m_Module.GetIntroFrames();
        m_Module.LoadIntro();
        EXPECT_EQ(int(m_Module.GetIntroFrames() - before), c.m_Frames);
        // A skipped film ends with its key still down; it is let go and the input settled, or the
        // next case would start with a held key.
        if (down)
            pfHeadlessKey(c.m_Scancode, false);
        m_Input->Update();
        m_Input->Update();
        // The lambda refers to this iteration's variables and must not be called after they are
        // gone.
        m_Keys = nullptr;
    }
}

TEST_F(genModuleVideoTest, ADamagedIntroEndsWithoutAKey)
{
    Film("stall.bik", 10);
    std::ofstream(m_Temp.Path() / "Data" / "Video" / "broken.bik", std::ios::binary) << "not a film at all";
    Settings("[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=broken.bik\n[VIDEO_INTRO1]\nVideo=stall.bik\n");
    // The second film stops advancing: it ends 2 s after its length (400 ms) has passed.
    m_Stall = true;
    // Measured from here, the end is due after 400 + 2000 = 2400 ms. The clock moves in steps of
    // 20, so the upper bound below leaves two steps of room.
    const uint64_t start = m_Clock.m_Now;
    m_Module.LoadIntro();
    EXPECT_EQ(m_Films, std::vector<std::string>({"stall.bik"})) << "the film that did not open counts as finished";
    EXPECT_GT(m_Clock.m_Now - start, 2400u);
    EXPECT_LE(m_Clock.m_Now - start, 2440u);
}

TEST_F(genModuleVideoTest, AStalledFilmWithoutALengthEndsAfter10Seconds)
{
    vhTestFilmOptions options;
    options.m_Frames = 5;
    // Without a length there is nothing to add the 2 s to, so a fixed 10 s applies, again with two
    // clock steps of room.
    options.m_NoLength = true;
    ASSERT_TRUE(vhWriteTestFilm((m_Temp.Path() / "Data" / "Video" / "live.bik").string(), options));
    Settings("[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=live.bik\n");
    m_Stall = true;
    const uint64_t start = m_Clock.m_Now;
    m_Module.LoadIntro();
    EXPECT_EQ(m_Films, std::vector<std::string>({"live.bik"}));
    EXPECT_GT(m_Clock.m_Now - start, 10000u);
    EXPECT_LE(m_Clock.m_Now - start, 10040u);
}

TEST_F(genModuleVideoTest, AfterEachFilmTheMainMenusWidgetPlaysTheMenuFilm)
{
    // The menu film's path is in upper case. Where the file system tells case apart, this is a
    // second folder beside the Data/Video of the intro films.
    std::filesystem::create_directories(m_Temp.Path() / "DATA" / "VIDEO");
    vhTestFilmOptions options;
    ASSERT_TRUE(vhWriteTestFilm((m_Temp.Path() / "DATA" / "VIDEO" / "menu.BIK").string(), options));
    Film("one.bik", 3);
    Settings("[VIDEO_SETTINGS]\nLoadIntro=1\n[VIDEO_INTRO0]\nVideo=one.bik\n");
    // The hook is a lambda without captures, so it finds the widget through a static pointer.
    static qoWidgetAnimation* s_Menu = nullptr;
    qoWidgetAnimation menu;
    // The widget starts with its flag off, so being visible afterwards is the module's doing.
    menu.SetStateFlag(false);
    s_Menu = &menu;
    wdGetGameModeHooks().m_GetMainMenuVideo = []() -> qoWidget* { return s_Menu; };
    m_Module.LoadIntro();
    qvMovieTexture* film = menu.GetMovie();
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_EQ(film->m_Open, 1) << film->GetFile().c_str();
    EXPECT_EQ(film->m_Paused, 0);
    EXPECT_STREQ(menu.GetVideoFile().c_str(), "DATA/VIDEO/menu.BIK");
    EXPECT_EQ(qvVideoEngine::Get()->GetMovieCount(), 1u) << "only the menu's film stays";
    // The film is closed while its widget still exists. The hook stays set until TearDown, so the
    // pointer is cleared to keep it from handing out a destroyed widget.
    menu.CloseVideo();
    s_Menu = nullptr;
}

} // namespace
