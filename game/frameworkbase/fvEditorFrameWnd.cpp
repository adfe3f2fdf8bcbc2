// fvEditorFrameWnd: the frame's Create, Update, Shutdown, frame messages, input and the error-log writer.
#include "fvEditorFrameWnd.h"

#include "fvEditorFrameWndMenu.h"
#include "fvWorldInstance.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkFileZipDir.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"
#include "wdWorldHooks.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

fvWorldInstance* s_World = nullptr;
void (*s_ToggleScriptEditor)() = nullptr;

int GameState()
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    return hooks.m_GetGameState != nullptr ? hooks.m_GetGameState() : 0;
}

} // namespace

fvEditorFrameWnd::fvEditorFrameWnd(int) {}

fvEditorFrameWnd::~fvEditorFrameWnd() = default;

fvWorldInstance* fvEditorFrameWnd::GetWorld()
{
    return s_World;
}

void (*fvEditorFrameWnd::GetToggleScriptEditor())()
{
    return s_ToggleScriptEditor;
}

void fvEditorFrameWnd::SetToggleScriptEditor(void (*toggle)())
{
    s_ToggleScriptEditor = toggle;
}

int fvEditorFrameWnd::Create(int)
{
    fwkDisplaySettings settings;
    settings.m_Width = GetRequestedWidth();
    settings.m_Height = GetRequestedHeight();
    settings.m_Depth = GetRequestedDepth();
    settings.m_FullScreen = IsFullScreen();
    settings.m_KeepHidden = false;
    ChangeMode(settings);
    if (pfWnd window = GetMainWindow())
        pfSetWindowUserData(window, reinterpret_cast<intptr_t>(this));

    s_World = new fvWorldInstance();
    ShowLoadingProgress(15);
    s_World->Ignite();
    s_World->PostIgnite();

    if (pfWnd window = GetMainWindow())
        pfSetClassIcon(window, pfLoadIcon(pfGetModuleInstance(), 10103));
    if (const char* start = GetStartArchivePath())
    {
        qkFileZipDir archive;
        if (archive.OpenZip(start, "rb"))
            s_World->ArchiveQueryA(archive);
    }
    return 0;
}

void fvEditorFrameWnd::Update()
{
    const bool justLoaded = fvWorldInstance::IsSituationJustLoaded();
    if (GameState() == 2 || s_World == nullptr)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    const wdWorldHooks& hooks = wdGetWorldHooks();
    if (engine != nullptr && !engine->CheckDevice())
    {
        if (s_SoundOn && hooks.m_SetSoundPlay != nullptr)
            hooks.m_SetSoundPlay(false);
        s_SoundOn = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    if (!s_SoundOn)
    {
        if (hooks.m_SetSoundPlay != nullptr)
            hooks.m_SetSoundPlay(true);
        s_SoundOn = true;
    }
    s_World->Process();
    if (engine != nullptr)
    {
        engine->ClearColor();
        engine->ClearZBuffer(1.0f);
    }
    s_World->PrepareRenderAll();
    s_World->DrawLoadingPicture();
    ++m_ProcessedFrames;
    {
        qkPROBASE_SCOPE("SwapBuffers");
        if (!justLoaded && engine != nullptr)
        {
            engine->SwapBuffers();
            ++m_PresentedFrames;
        }
    }
}

int fvEditorFrameWnd::Shutdown()
{
    if (s_World != nullptr)
    {
        s_World->Shutdown();
        delete s_World;
        s_World = nullptr;
    }
    return 0;
}

void fvEditorFrameWnd::OnMessage(int id, int type, intptr_t data)
{
    switch (id)
    {
    case 1:
    case 2:
        if (pfWnd window = GetMainWindow())
            pfSetWindowUserData(window, 0);
        SetQuitRequested(true);
        pfPostQuitMessage(0);
        return;
    case 3:
        return;
    case 4:
        while (s_World != nullptr && GameState() != 2)
            s_World->DrawLoadingStep();
        return;
    default:
        if (s_World != nullptr)
            s_World->OnFrameMessage(id, type, int(data));
        else
            qkREPORT(wdMSG_WARNING, "[fvEditorFrameWnd] unhandled message %u (0x%08x)", unsigned(id), unsigned(id));
    }
}

void fvEditorFrameWnd::OnChar(int)
{
    s_CharPending = true;
}

void fvEditorFrameWnd::OnKey(int, bool)
{
    s_CharPending = false;
}

void fvEditorFrameWnd::OnCommand(int command, bool accelerator)
{
    fvEditorFrameWndMenu::OnCommand(*this, command, accelerator);
}

bool fvEditorFrameWnd::OfferToDebugMenu(int)
{
    // The debug menu registry adds its own commands when it exists; none is registered yet.
    return false;
}

bool fvEditorFrameWnd::LogToErrorFile(const qkErrorInfo& info)
{
    const char* name = info.m_Name != nullptr ? info.m_Name : "";
    const char* file = info.m_File != nullptr ? info.m_File : "";
    char line[1024];
    std::snprintf(line, sizeof line, "(%d) : [%s] -> %s\n", int(info.m_Line), name, info.m_Message);
    qkErrorDebugOutput(file, info.m_Line, name, info.m_Message);
    const char* slash = std::strrchr(file, '/');
    const char* back = std::strrchr(file, '\\');
    const char* base = slash > back ? slash + 1 : (back != nullptr ? back + 1 : file);
    qkErrorLogWrite(qkERROR_LOG_NAME, base, info.m_Line, name, info.m_Message);
    const char* prefix = "";
    if (info.m_Code == wdMSG_ERROR)
        prefix = "$$ error: ";
    else if (info.m_Code == wdMSG_WARNING)
        prefix = "$$ warning: ";
    else if (info.m_Code == wdMSG_TODO)
        prefix = "$$ todo: ";
    std::printf("%s%s\n", prefix, info.m_Message);
    std::fflush(stdout);
    return true;
}

void fvEditorFrameWnd::InstallErrorLog()
{
    static const struct
    {
        uint32_t m_Code;
        const char* m_Name;
    } s_Levels[] = {{wdMSG_INFO, "bt"}, {wdMSG_ERROR, "b$E"}, {wdMSG_WARNING, "b$W"}, {wdMSG_TODO, "b$t"}};
    for (const auto& level : s_Levels)
    {
        qkErrorEntry entry;
        entry.m_Code = level.m_Code;
        entry.m_Name = level.m_Name;
        entry.m_Handler = LogToErrorFile;
        qkErrorManager::Get()->SetHandler(entry);
    }
}
