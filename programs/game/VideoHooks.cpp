// VideoHooks: the video module made, initialised, asked for the intro and destroyed for the frame.
#include "VideoHooks.h"

#include "genModuleVideo.h"
#include "qoWidgetManager.h"
#include "wdGameModeHooks.h"
#include "wdProgramHooks.h"

#include <memory>

namespace {

// The module's sole owner, empty before the start hook and after the stop hook.
std::unique_ptr<genModuleVideo> s_Video;

} // namespace

genModuleVideo* GetVideoModule()
{
    return s_Video.get();
}

void FillVideoHooks()
{
    wdProgramHooks& program = wdGetProgramHooks();
    program.m_StartVideo = [] {
        // A repeated start keeps the existing module but runs Init on it again.
        if (s_Video == nullptr)
            s_Video = std::make_unique<genModuleVideo>();
        s_Video->Init();
    };
    program.m_PlayIntroVideos = [] {
        if (s_Video != nullptr)
            s_Video->LoadIntro();
    };
    program.m_StopVideo = [] {
        if (s_Video != nullptr)
            s_Video->Shutdown();
        // Destroyed only after Shutdown; pointers taken from GetVideoModule dangle from here, and
        // a second stop does nothing.
        s_Video.reset();
    };
    wdGetGameModeHooks().m_GetMainMenuVideo = []() -> qoWidget* {
        // Looked up afresh on each call, so no widget pointer is held here.
        qoWidgetManager* widgets = qoWidgetManager::Get();
        return widgets != nullptr ? widgets->FindWidget(qkString("ANIMATION_VIDEOMENU")) : nullptr;
    };
}
