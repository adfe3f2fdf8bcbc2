// fvEditorFrameWnd: the frame's Create, Update, Shutdown, frame messages, input and the error-log writer.
#include "fvEditorFrameWnd.h"

#include "coDebugMenu.h"
#include "dispDev.h"
#include "fvEditorFrameWndMenu.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "pfDebugOutput.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgScreenMessages.h"
#include "qkErrorManager.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qoDelayedScriptCalls.h"
#include "qoGraphicObject.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdOverlayHooks.h"
#include "wdSoundHooks.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

fvWorldInstance* s_World = nullptr;
void (*s_ToggleScriptEditor)() = nullptr;

int GameState()
{
    return wdGetGameModeHooks().m_GetGameState();
}

// Message 4: the loading screen is drawn until the game mode reaches state 2, then the game is entered.
// Without a game mode to ask, the state could never change: that is reported instead of waiting for ever.
void EnterGame()
{
    if (!wdGetGameModeHooks().m_GetGameState)
    {
        qkREPORT(wdMSG_ERROR, "[fvEditorFrameWnd] no game mode to wait for: the game is not entered");
        return;
    }
    int state = wdGetGameModeHooks().m_GetGameState();
    while (state != 2 && s_World != nullptr)
    {
        s_World->DrawLoadingStep();
        state = wdGetGameModeHooks().m_GetGameState();
    }
    // Without a world nothing is drawn and nothing waited for: the game is entered only in state 2.
    if (state != 2)
        return;
    wdGetGameModeHooks().m_EnterGame();
    wdGetGeneralHooks().m_ClockHookB();
}

} // namespace

namespace {

// The widget numbering of the 3-D view's buttons (0 left, 1 right, 2 middle) in the input-event module's
// (0 left, 2 right, 1 middle); -1 for any other button.
int ViewportButton(int button)
{
    switch (button)
    {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return -1;
    }
}

// The 3-D view's callbacks; the drawing one only on VIEWPORT.
void BindViewCallbacks(qoWidget* widget, bool draw)
{
    if (widget == nullptr)
        return;
    qoWidgetCallbacks* table = widget->CreateCallbackTable();
    if (draw)
    {
        table->m_OnDraw = fvEditorFrameWnd::RenderViewport;
        table->m_UserData = 0;
    }
    table->m_OnMouseMove = fvEditorFrameWnd::ViewportMouseMove;
    table->m_OnButtonDown = fvEditorFrameWnd::ViewportButtonDown;
    table->m_OnButtonUp = fvEditorFrameWnd::ViewportButtonUp;
    table->m_OnFocus = fvEditorFrameWnd::ViewportFocus;
    table->m_OnHighlight = nullptr;
    table->m_OnStateChange = fvEditorFrameWnd::ViewportKey;
}

} // namespace

fvEditorFrameWnd::fvEditorFrameWnd(pfMenu menuBar)
{
    m_DebugMenu = qkNEW(0, coDebugMenu, GetMainWindow(), menuBar);
}

fvEditorFrameWnd::~fvEditorFrameWnd()
{
    qkDELETE(m_DebugMenu);
    m_DebugMenu = nullptr;
}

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

    if (qoWidgetManager* widgets = qoWidgetManager::Get())
    {
        widgets->SetScreenSize(float(GetScreenWidth()), float(GetScreenHeight()), true);
        wdGetGameModeHooks().m_StartGameModeInterface();
        // The frame counts its buttons left, middle, right; the widgets left, right, middle.
        widgets->SetButtonMapping(0, 0);
        widgets->SetButtonMapping(1, 2);
        widgets->SetButtonMapping(2, 1);

        qoWidget* viewport = widgets->FindWidget("VIEWPORT");
        BindViewCallbacks(viewport, true);
        // Once the overlay defines the 3-D view, the overlay's drawing draws the world inside it.
        s_ViewportBound = viewport != nullptr;
        BindViewCallbacks(widgets->FindWidget("CAMERASCREEN"), false);
        // The 3-D view fills the screen.
        if (viewport != nullptr)
            viewport->SetSizeAndUpdate(float(GetScreenWidth()), float(GetScreenHeight()));
    }

    if (pfWnd window = GetMainWindow())
        pfSetClassIcon(window, pfLoadIcon(pfGetModuleInstance(), 10103));
    if (const char* start = GetStartArchivePath())
    {
        qkFileZipDir archive;
        if (archive.OpenZip(start, "rb"))
            s_World->ArchiveQueryA(archive);
    }
    // The situation the command line names is loaded once the world stands; a failed load is told and the
    // program goes on with the empty world.
    if (const char* situation = GetSituationName())
    {
        if (fvLoadSituationFile(*s_World, situation))
            qkREPORT(wdMSG_INFO, "[fvEditorFrameWnd] situation %s loaded", situation);
        else
            qkREPORT(wdMSG_ERROR, "[fvEditorFrameWnd] the situation %s could not be loaded", situation);
    }
    // Textures are sampled one mip-map level sharper than the device would choose: the level-of-detail bias
    // (sampler state 8, a float), which the state cache never puts back.
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        const float bias = -1.0f;
        uint32_t bits = 0;
        std::memcpy(&bits, &bias, 4);
        for (uint32_t stage = 0; stage < qgStateImage::Stages; ++stage)
            engine->GetDispDev().SetSamplerState(stage, 8, bits);
    }
    return 0;
}

void fvEditorFrameWnd::Update()
{
    const bool justLoaded = fvWorldInstance::IsSituationJustLoaded();
    if (GameState() == 2)
    {
        wdGetGameModeHooks().m_UpdateGameModeScreen();
        return;
    }
    if (s_World == nullptr)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
        engine->CheckDevice();
    if (engine != nullptr && !engine->IsDeviceReady())
    {
        if (s_SoundOn)
            wdGetSoundHooks().m_SetSoundPlay(false);
        s_SoundOn = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    if (!s_SoundOn)
    {
        wdGetSoundHooks().m_SetSoundPlay(true);
        s_SoundOn = true;
    }
    s_World->Process();
    if (engine != nullptr)
    {
        engine->ClearColor();
        engine->ClearZBuffer(1.0f);
    }
    s_World->PrepareRenderAll();
    if (s_DrawsViewItself && !s_ViewportBound && engine != nullptr && !wdGetGameModeHooks().m_IsLoadingScreenShown())
    {
        engine->BeginScene();
        RenderViewport(nullptr);
        engine->EndScene();
    }
    s_World->DrawLoadingPicture();
    // While the loading screen stands, each frame shows it again; the message lines go over the picture in
    // every frame. A screen over the opaque loading backdrop (the save screen) is a modal screen, not a load: it
    // hides the world itself and the picture would hide it.
    if (engine != nullptr)
    {
        qoWidget* backdrop = wdGetGameModeHooks().m_GetLoadingWidget();
        const qoGraphicObject* look = backdrop != nullptr ? backdrop->GetTextureState(0) : nullptr;
        const bool modal =
            backdrop != nullptr && backdrop->IsVisible() && look != nullptr && (look->GetBackColor() >> 24) == 0xFFu;
        const bool loading = !modal && wdGetGameModeHooks().m_IsLoadingScreenShown();
        qgScreenMessages* messages = qgScreenMessages::Get();
        if (loading || messages != nullptr)
        {
            engine->BeginScene();
            if (loading)
                fwkFrameWnd::DrawLoadingScreen();
            if (messages != nullptr)
                messages->Draw();
            engine->EndScene();
        }
    }
    if (engine != nullptr)
        engine->DrawStatistics();
    ++m_ProcessedFrames;
    {
        qkPROBASE_SCOPE("SwapBuffers");
        if (const qoWidgetManager* widgets = qoWidgetManager::Get())
            wdGetOverlayHooks().m_SetCursorPosition(float(widgets->GetMouseState().m_X),
                                                    float(widgets->GetMouseState().m_Y));
        if (!justLoaded && engine != nullptr)
        {
            engine->SwapBuffers();
            ++m_PresentedFrames;
        }
    }
    s_World->EndFrame();
}

int fvEditorFrameWnd::Shutdown()
{
    s_ViewportBound = false;
    // The overlay script layer goes first: the delayed script calls with their remaining entries.
    qoDelayedScriptCalls::Destroy();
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
        EnterGame();
        return;
    default:
        if (s_World != nullptr)
            s_World->OnFrameMessage(id, type, int(data));
        else
            qkREPORT(wdMSG_WARNING, "[fvEditorFrameWnd] unhandled message %u (0x%08x)", unsigned(id), unsigned(id));
    }
}

void fvEditorFrameWnd::OnChar(int code)
{
    s_CharPending = true;
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        widgets->OnChar(uint16_t(code));
}

void fvEditorFrameWnd::OnKey(int code, bool down)
{
    s_CharPending = false;
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (down)
    {
        if (widgets != nullptr)
            widgets->OnKeyDown(code);
        return;
    }
    if (widgets != nullptr)
        widgets->OnKeyUp(code);
    wdGetGeneralHooks().m_EventKeyUp(code);
}

void fvEditorFrameWnd::OnMouseMove(int x, int y)
{
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        widgets->OnMouseMove(x, y);
    wdGetOverlayHooks().m_StoreMousePosition(x, y);
}

void fvEditorFrameWnd::OnMouseButton(int button, bool down)
{
    bool goesThrough = true;
    const bool known = button >= 0 && button < 3;
    if (wdGetOverlayHooks().m_HasModalWidgets())
    {
        const void* under = nullptr;
        goesThrough = wdGetOverlayHooks().m_ModalClickGoesThrough(under);
        // A release over the widget of the press always ends that click, and so does the release of any
        // press that went through: the widgets never see a press without its release, whose loss would hold
        // their highlight for good, nor a release without its press.
        if (!down && ((under != nullptr && under == s_LastWidget) || (known && s_PressWentThrough[button])))
            goesThrough = true;
        s_LastWidget = under;
    }
    if (known)
        s_PressWentThrough[button] = down && goesThrough;
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (!goesThrough || widgets == nullptr)
        return;
    if (down)
        widgets->OnButtonDown(button);
    else
        widgets->OnButtonUp(button);
}

void fvEditorFrameWnd::OnDoubleClick(int button)
{
    if (wdGetOverlayHooks().m_HasModalWidgets())
        return;
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        widgets->OnDoubleClick(button);
}

void fvEditorFrameWnd::OnWheel(int delta)
{
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        widgets->OnMouseWheel(delta);
}

void fvEditorFrameWnd::OnMouseEnter()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsWindowed())
        wdGetGeneralHooks().m_ShowSystemCursor(false);
    wdGetGeneralHooks().m_EventCursorUpdate();
}

void fvEditorFrameWnd::OnMouseLeave()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsWindowed())
        wdGetGeneralHooks().m_ShowSystemCursor(true);
    wdGetGeneralHooks().m_EventCursorUpdate();
}

void fvEditorFrameWnd::RenderViewport(qoWidget* widget)
{
    if (s_World == nullptr)
        return;
    // The VIEWPORT widget draws the world when the program shows its view, and not under the loading picture.
    if (widget != nullptr && (!s_DrawsViewItself || wdGetGameModeHooks().m_IsLoadingScreenShown()))
        return;
    // The main menu's film covers the whole screen under the widgets (the overlay draws it before them): the
    // world's view, drawn among the widgets, would in turn cover the film.
    const wdGameModeHooks& hooks = wdGetGameModeHooks();
    if (const qoWidget* film = hooks.m_GetMainMenuVideo.IsFilled() ? hooks.m_GetMainMenuVideo() : nullptr;
        film != nullptr && film->IsVisibleInTree())
        return;
    qkPROBASE_SCOPE("ms_pWorldInstance RenderScene");
    s_World->RenderScene();
}

bool fvEditorFrameWnd::ViewportButtonDown(qoWidget*, int32_t button, const qoMouseState* state)
{
    const int moduleButton = ViewportButton(button);
    if (moduleButton < 0)
        return false;
    // The second press of a left double click goes to the module's double-click entry instead.
    if (moduleButton == 0 && state != nullptr && state->m_DoubleClick[0] != 0)
    {
        wdGetGeneralHooks().m_EventDoubleClick(moduleButton);
        return false;
    }
    wdGetGeneralHooks().m_EventButton(moduleButton, true);
    return false;
}

bool fvEditorFrameWnd::ViewportButtonUp(qoWidget*, int32_t button, const qoMouseState*)
{
    const int moduleButton = ViewportButton(button);
    if (moduleButton >= 0)
        wdGetGeneralHooks().m_EventButton(moduleButton, false);
    return false;
}

void fvEditorFrameWnd::ViewportFocus(qoWidget*, bool focus)
{
    wdGetGeneralHooks().m_EventFocus(focus);
}

void fvEditorFrameWnd::ViewportKey(qoWidget*, int32_t type, intptr_t code, intptr_t, intptr_t, intptr_t)
{
    // A key that the frame already delivered as a character does not reach the module a second time.
    if (s_CharPending || (type != 10 && type != 11))
        return;
    wdGetGeneralHooks().m_EventKey(uint16_t(code), type == 10);
}

void fvEditorFrameWnd::ViewportMouseMove(qoWidget* widget, const qoMouseState* state)
{
    if (state == nullptr)
        return;
    // The focused view that the pointer moves over is the active view (held buttons repeat, the screen's
    // borders scroll), also when it took the focus before its callbacks were there to tell of it.
    if (widget != nullptr && widget->IsFocused())
        wdGetGeneralHooks().m_EventFocus(true);
    wdGetGeneralHooks().m_EventMousePosition(state->m_X, state->m_Y);
    if (state->m_Wheel != 0)
        wdGetGeneralHooks().m_EventWheel(state->m_Wheel);
}

void fvEditorFrameWnd::OnCommand(int command, bool accelerator)
{
    fvEditorFrameWndMenu::OnCommand(*this, command, accelerator);
}

bool fvEditorFrameWnd::OfferToDebugMenu(int command)
{
    return coDebugMenu::HandleCommand(uint32_t(command), false);
}

bool fvEditorFrameWnd::LogToErrorFile(const qkErrorInfo& info)
{
    const char* name = info.m_Name != nullptr ? info.m_Name : "";
    const char* file = info.m_File != nullptr ? info.m_File : "";
    // The whole record goes out under the error manager's lock, so that two threads' lines do not mix.
    qkErrorManager* manager = qkErrorManager::Get();
    if (manager != nullptr)
        manager->GetLock().Enter();
    char line[1024];
    std::snprintf(line, sizeof line, "(%d) : [%s] -> %s\n", int(info.m_Line), name, info.m_Message);
    pfDebugOutput(file);
    pfDebugOutput(line);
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
    if (manager != nullptr)
        manager->GetLock().Leave();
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
