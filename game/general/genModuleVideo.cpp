// genModuleVideo: the video engine's start and end, the intro list from DefaultGlobal.INI and its render loop.
#include "genModuleVideo.h"

#include "fwkGlobalSettings.h"
#include "pfMessage.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qiInputDx8.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qoWidgetAnimation.h"
#include "qsSoundEngine.h"
#include "qvMovieBackbuffer.h"
#include "qvVideoEngine.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"

#include <cstdio>

namespace {

// Runs the program's video engine from creation to deletion and plays the intro films in a
// blocking loop of its own. Init must come first, since LoadIntro gives up without an engine.
// LoadIntro opens the whole list of films, then PlayIntroList renders frame after frame until each
// one ends, is skipped or runs out of time. Each frame also serves window messages and input,
// which the skip test depends on.
constexpr const char* MENU_FILM = "DATA/VIDEO/menu.BIK";

} // namespace

// Does not touch the video engine; Shutdown has to be called to delete it.
genModuleVideo::~genModuleVideo() = default;

void genModuleVideo::Init()
{
    qvVideoEngine* engine = qvVideoEngine::Get();
    // An engine that already exists is reused and initialised again.
    if (engine == nullptr)
        engine = qkNEW(qkMEM_CAT_DEFAULT, qvVideoEngine);
    if (engine == nullptr)
        return;
    qsSoundEngine* sound = qsSoundEngine::Get();
    qkINI* settings = fwkGetGlobalSettings();
    // Sound counts as wanted when there are no settings at all.
    const bool useSound = settings == nullptr || settings->GetBool("SOUND", "use_sound", true);
    const bool on = sound != nullptr && useSound;
    engine->Init(on, on ? sound->GetDriver() : nullptr);
}

void genModuleVideo::LoadIntro()
{
    qkINI* settings = fwkGetGlobalSettings();
    qvVideoEngine* engine = qvVideoEngine::Get();
    if (settings == nullptr || engine == nullptr || !settings->GetBool("VIDEO_SETTINGS", "LoadIntro", false))
        return;
    std::vector<qvMovieBackbuffer*> intro;
    for (int32_t n = 0;; ++n)
    {
        char section[32];
        std::snprintf(section, sizeof(section), "VIDEO_INTRO%d", int(n));
        // Numbering must have no gap: with sections 0 and 2 only film 0 is played. A missing file
        // or a movie that cannot be opened ends the list in the same way, and the films found so
        // far still play.
        if (!settings->GetValue(section, "Video", ""))
            break;
        qkString path;
        path.Sprintf("../Data/Video/%s", settings->GetCurrentValue().c_str());
        if (!qkPathExists(path, false))
            break;
        qvMovieBackbuffer* movie = engine->OpenMovie(path);
        if (movie == nullptr)
            break;
        intro.push_back(movie);
    }
    const size_t films = intro.size();
    // The frame counter is never reset, so the report uses the difference.
    const uint32_t before = m_IntroFrames;
    PlayIntroList(intro);
    qkREPORT(wdMSG_INFO, "[VIDEO] intro of %u film%s played in %u frames", unsigned(films), films == 1 ? "" : "s",
             unsigned(m_IntroFrames - before));
}

void genModuleVideo::PlayIntroList(std::vector<qvMovieBackbuffer*>& list)
{
    qvVideoEngine* engine = qvVideoEngine::Get();
    if (engine == nullptr)
        return;
    for (qvMovieBackbuffer* movie : list)
    {
        // A movie the engine does not hold open is passed over, without the menu film either.
        if (!engine->IsOpen(movie))
            continue;
        movie->m_Paused = 0;
        const float length = movie->GetLength();
        // A film of 5000 ms is cut off after 7000 ms; one that reports no length gets 10000 ms.
        const uint64_t limit = length > 0.0f ? uint64_t(length) + LENGTH_MARGIN_MS : UNKNOWN_LENGTH_MS;
        const uint64_t start = engine->GetTime();
        // A film that did not open counts as finished: nothing would ever end it without a keyboard.
        while (movie->m_Open != 0)
        {
            // The frame comes before the tests because it updates the keys and the movie state
            // they read. An open film therefore shows at least one frame.
            RenderIntroFrame();
            if (movie->m_Finished != 0 || engine->GetTime() - start > limit || SkipKeyPressed())
                break;
        }
        ShowMenuFilm();
        engine->Close(movie);
    }
    // The movies have been closed, so the caller must not keep their pointers.
    list.clear();
}

bool genModuleVideo::ShowMenuFilm()
{
    auto* menu = dynamic_cast<qoWidgetAnimation*>(wdGetGameModeHooks().m_GetMainMenuVideo());
    // The cast also gives null when the widget is of another type.
    if (menu == nullptr)
        return false;
    menu->SetStateFlag(true);
    menu->OpenVideo(qkString(MENU_FILM), false);
    menu->PlayVideo();
    return true;
}

void genModuleVideo::RenderIntroFrame()
{
    ++m_IntroFrames;
    // Runs first, so that keys or time changed by the hook count in this same frame.
    if (m_FrameHook != nullptr)
        m_FrameHook(m_FrameContext);
    // The window's messages still flow during the intro (an SDL window that is not served stops answering).
    if (!pfWindowIsHeadless())
    {
        pfMsg msg;
        while (pfPeekMessage(msg, true))
        {
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
        }
    }
    // The input is updated once per frame, or SkipKeyPressed would not see a key go down.
    if (qiInputDx8* input = Input())
        input->Update();
    qvVideoEngine* video = qvVideoEngine::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
    {
        engine->ClearColor();
        engine->ClearZBuffer(1.0f);
        engine->BeginScene();
    }
    // The video engine is used without a test here; PlayIntroList has already checked it. Movies
    // are updated even without a graphics engine, and drawing must lie between BeginScene and
    // EndScene.
    video->UpdateAll();
    video->RenderAll();
    if (engine != nullptr)
    {
        engine->EndScene();
        engine->SwapBuffers();
    }
}

bool genModuleVideo::SkipKeyPressed() const
{
    const uint8_t* current = qiInputDx8::s_CurrentKeys;
    const uint8_t* previous = qiInputDx8::s_PreviousKeys;
    if (Input() == nullptr || current == nullptr || previous == nullptr)
        return false;
    // Only a change from up to down counts, so a key held since the previous film does not skip
    // the next one too.
    for (const uint8_t key : SKIP_KEYS)
        if (current[key] != 0 && previous[key] == 0)
            return true;
    return false;
}

void genModuleVideo::Shutdown()
{
    if (qvVideoEngine* engine = qvVideoEngine::Get())
    {
        // Movies are closed while their engine still exists.
        engine->CloseAll();
        qkDELETE(engine);
    }
}

qiInputDx8* genModuleVideo::Input() const
{
    return m_Input != nullptr ? m_Input : qiInputDx8::Get();
}

// The context is handed back untouched on every frame, so it must stay valid while the hook is
// set. A null hook turns the call off.
void genModuleVideo::SetFrameHook(FrameHook hook, void* context)
{
    m_FrameHook = hook;
    m_FrameContext = context;
}
