// genModuleVideo: the video module, which owns the program's video engine and plays the intro films.
#pragma once

#include <cstdint>
#include <vector>

class qiInputDx8;
class qvMovieBackbuffer;

// A plain object of the frame's static start-up (not one of the general controller's modules): Init makes the
// video engine, LoadIntro plays the intro films of DefaultGlobal.INI in a render loop of its own before the world
// exists, and Shutdown closes every movie and deletes the engine. After each film the main menu screen's
// background video widget, when the game-mode interface has one, shows the menu film.
class genModuleVideo
{
public:
    // The skip keys (keyboard scan codes): space, return, escape.
    static constexpr uint8_t SKIP_KEYS[3] = {57, 28, 1};
    // How long after its length a film is ended all the same, and how long a film of unknown length plays.
    static constexpr uint64_t LENGTH_MARGIN_MS = 2000;
    static constexpr uint64_t UNKNOWN_LENGTH_MS = 10000;

    genModuleVideo() = default;
    virtual ~genModuleVideo();
    genModuleVideo(const genModuleVideo&) = delete;
    genModuleVideo& operator=(const genModuleVideo&) = delete;

    // Creates the video engine (the program-wide one) and initialises it: movie sound on when the sound engine
    // exists and [SOUND] use_sound is on, with the sound engine's driver.
    void Init();
    // Plays the intro films when [VIDEO_SETTINGS] LoadIntro is on: VIDEO_INTRO0, VIDEO_INTRO1 ... up to the
    // first section without a Video key, or whose file does not exist.
    void LoadIntro();
    // Plays each film in turn until it finishes (a film that does not open counts as finished), a skip key goes
    // down that was up, or its length plus LENGTH_MARGIN_MS has passed (UNKNOWN_LENGTH_MS without a length);
    // each film is closed after it.
    void PlayIntroList(std::vector<qvMovieBackbuffer*>& list);
    // When the main menu screen has its background video widget: shows it, opens "DATA/VIDEO/menu.BIK" in it
    // without resizing it and plays it; false without the widget.
    bool ShowMenuFilm();
    void Shutdown();

    // Called at the start of every frame of the intro loop (tests move their clock and keys there).
    using FrameHook = void (*)(void* context);
    void SetFrameHook(FrameHook hook, void* context);
    // The input whose keys skip a film (null: the program's input object).
    void SetInput(qiInputDx8* input) { m_Input = input; }
    // The frames the intro loop rendered since the module was made.
    uint32_t GetIntroFrames() const { return m_IntroFrames; }

private:
    void RenderIntroFrame();
    bool SkipKeyPressed() const;

    qiInputDx8* Input() const;

    qiInputDx8* m_Input = nullptr;
    FrameHook m_FrameHook = nullptr;
    void* m_FrameContext = nullptr;
    uint32_t m_IntroFrames = 0;
};
