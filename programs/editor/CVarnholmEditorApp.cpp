// CVarnholmEditorApp: the editor's start on the shared composition, its message loop with the 100 ms rule, and its idle
// step.
#include "CVarnholmEditorApp.h"

#include "CAboutDlg.h"
#include "CDataBuilderHooks.h"
#include "CDataBuilderWnd.h"
#include "CMainFrame.h"
#include "CRenderView.h"
#include "CSplash.h"
#include "CToolPalette.h"
#include "CVarnholmEditorDoc.h"
#include "CVarnholmEditorView.h"
#include "CustomizeGraphicsEditor.h"
#include "MotifCarpetEditor.h"
#include "cImpostorPalette.h"
#include "coRegister.h"
#include "fvComposition.h"
#include "fvEditorFrameWnd.h"
#include "fvGameOptions.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "fwkFrameWnd.h"
#include "genModuleScript.h"
#include "gmoGameModeController.h"
#include "pfAtomic.h"
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopGLCanvas.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "pfMessage.h"
#include "pfMessageBox.h"
#include "pfRegistry.h"
#include "pfWindow.h"
#include "pfWindowHost.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qseDesktopHost.h"
#include "qseMain.h"
#include "qxtpPropertyGrid.h"
#include "tbmTabManager.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

CVarnholmEditorApp* s_App = nullptr;
// 0: every idle call works; 50: one in fifty (while the script editor has the keyboard focus).
uint32_t s_IdleDivisor = 0;
// The idle steps a special editor took in place of the world's passes: the test settings' passes count them too,
// so that a test acts on the editor and ends while it runs.
uint32_t s_SpecialPasses = 0;
// The data folder beside the program folder.
const char* const kDataFolder = "../DATA";
// The game state of a game in progress.
const int kInGameState = 13;
// The loop's rule: while messages never stop coming, the world still gets an idle step this often.
const uint32_t kIdleEveryMs = 100;
// A modal dialog's result when confirmed.
const int kDialogOk = 1;

} // namespace

CVarnholmEditorApp::CVarnholmEditorApp()
{
    s_App = this;
    m_Sleep = [] { pfSleep(1); };
    m_Clock = [] { return pfDesktopApp::GetTickCount(); };
    m_Targets.m_DesktopIdle = [] {
        if (pfDesktopApp::IsStarted())
            pfDesktopApp::DispatchPending();
    };
    m_Targets.m_PendingRequests = [] { fwkFrameWnd::ProfileApplyRequests(); };
}

CVarnholmEditorApp::~CVarnholmEditorApp()
{
    delete m_MainFrame;
    delete m_View;
    delete m_Document;
    delete m_RenderView;
    if (qseMain::Get() != nullptr && &qseMain::Get()->GetHost() == m_ScriptEditorHost.get())
        qseMain::Destroy();
    if (m_ScriptEditorHost != nullptr)
        genModuleScript::SetEditorHost(nullptr);
    if (s_App == this)
        s_App = nullptr;
}

CVarnholmEditorApp* CVarnholmEditorApp::Get()
{
    return s_App;
}

void CVarnholmEditorApp::ScriptEditorFocusHook()
{
    s_IdleDivisor = 50;
}

void CVarnholmEditorApp::ScriptEditorBlurHook()
{
    s_IdleDivisor = 0;
}

void CVarnholmEditorApp::InstallScriptEditorFocusHooks()
{
    if (qseMain::s_FocusGained == nullptr)
        qseMain::s_FocusGained = ScriptEditorFocusHook;
    if (qseMain::s_FocusLost == nullptr)
        qseMain::s_FocusLost = ScriptEditorBlurHook;
}

uint32_t CVarnholmEditorApp::GetIdleDivisor()
{
    return s_IdleDivisor;
}

bool CVarnholmEditorApp::OnIdle(int32_t /*idleCount*/)
{
    ++m_IdleCalls;
    if (s_IdleDivisor != 0 && m_IdleCalls % s_IdleDivisor != 0)
        return false;
    if (m_Targets.m_UpdatePalettes)
        m_Targets.m_UpdatePalettes();
    if (m_Targets.m_DesktopIdle)
        m_Targets.m_DesktopIdle();
    if (m_Targets.m_IsMinimised && m_Targets.m_IsMinimised())
        return false;
    if (!m_Quitting)
    {
        if (m_Targets.m_CustomizeEditorActive && m_Targets.m_CustomizeEditorActive())
        {
            if (m_Targets.m_CustomizeEditorTick)
                m_Targets.m_CustomizeEditorTick();
        }
        else if (m_Targets.m_CarpetEditorVisible && m_Targets.m_CarpetEditorVisible())
        {
            if (m_Targets.m_CarpetEditorTick)
                m_Targets.m_CarpetEditorTick();
        }
        else
        {
            if (m_Targets.m_WorldTick)
                m_Targets.m_WorldTick();
            if (m_Targets.m_MeshViewVisible && m_Targets.m_MeshViewVisible() && m_Targets.m_MeshViewRender)
                m_Targets.m_MeshViewRender();
        }
    }
    if (m_Targets.m_PendingRequests)
        m_Targets.m_PendingRequests();
    if (m_Sleep)
        m_Sleep();
    return true;
}

bool CVarnholmEditorApp::HasMessage()
{
    pfMsg msg;
    return pfPeekMessage(msg, false);
}

bool CVarnholmEditorApp::IsIdleMessage(const pfMsg& msg)
{
    // A paint or a timer comes again and again by itself: it must not keep the idle calls going.
    return msg.m_Message != pfWM_PAINT && msg.m_Message != pfWM_TIMER;
}

bool CVarnholmEditorApp::PumpMessage()
{
    pfMsg msg;
    if (!pfPeekMessage(msg, true))
        return true;
    if (msg.m_Message == pfWM_QUIT)
    {
        m_LastWasQuit = true;
        return false;
    }
    m_LastWasQuit = false;
    // The render window's input takes the render view's routes; other windows' goes through the main frame.
    if (m_RenderView != nullptr && msg.m_Window == m_RenderView->GetWindow())
    {
        if (m_RenderView->PreTranslateMessage(msg))
            return true;
    }
    else if (m_MainFrame != nullptr && m_MainFrame->PreTranslateMessage(msg))
        return true;
    pfTranslateMessage(msg);
    pfDispatchMessage(msg);
    return true;
}

int CVarnholmEditorApp::Run()
{
    if (m_DataBuilt)
        return ExitInstance();
    bool idle = true;
    int32_t idleCount = 0;
    for (;;)
    {
        while (idle && !HasMessage())
        {
            if (m_LastWasQuit)
                m_Quitting = true;
            if (!OnIdle(idleCount++))
                idle = false;
        }
        uint32_t taken = m_Clock();
        do
        {
            pfMsg next;
            pfPeekMessage(next, false);
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(next))
            {
                idle = true;
                idleCount = 0;
                const uint32_t now = m_Clock();
                if (now - taken > kIdleEveryMs)
                {
                    taken = now;
                    OnIdle(0);
                }
            }
        } while (HasMessage());
    }
}

bool CVarnholmEditorApp::BuildDataFromCommandLine(const std::vector<std::string>& arguments)
{
    CDataBuilderHooks& hooks = GetDataBuilderHooks();
    for (const std::string& argument : arguments)
    {
        std::string lower = argument;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower.find("builddds") != std::string::npos)
        {
            // The data builder is a later part of the editor; until it fills its hooks the request is only told.
            if (!hooks.m_RunDataBuilder.IsFilled())
            {
                qkREPORT(wdMSG_WARNING, "[VarnholmEditor] the data builder is not part of this editor yet (%s)",
                         argument.c_str());
                continue;
            }
            if (hooks.m_RunDataBuilder() == kDialogOk)
            {
                pfMessageBox("DDS Build Process", "Done !", pfMessageBoxButtons::Ok, pfMessageBoxIcon::None);
                return true;
            }
        }
        else if (lower.find("demo_unused") != std::string::npos)
        {
            if (hooks.m_RunDemoUnusedPass.IsFilled())
                hooks.m_RunDemoUnusedPass();
            else
                qkREPORT(wdMSG_WARNING,
                         "[VarnholmEditor] the data builder's batch pass is not part of this editor yet (%s)",
                         argument.c_str());
        }
    }
    return false;
}

bool CVarnholmEditorApp::OnSaveMapAs()
{
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::current_path(ignored);
    // The save folder exists before the dialog opens.
    const std::filesystem::path saves = folder / "SAVE";
    std::filesystem::create_directories(saves, ignored);
    pfDesktopFileRequest request;
    request.m_Title = "File Save As Dialog";
    request.m_Filters.push_back({"Situations (*.vhs)", "*.vhs"});
    request.m_Folder = saves.string();
    request.m_FileName = "*.vhs";
    request.m_Save = true;
    request.m_OverwritePrompt = true;
    request.m_Owner = m_MainFrame != nullptr ? m_MainFrame->GetWindow() : nullptr;
    std::vector<std::string> paths;
    bool saved = false;
    if (pfDesktopFileDialog::Show(request, paths) && !paths.empty())
    {
        std::string path = paths.front();
        if (std::filesystem::path(path).extension().empty())
            path += ".vhs";
        if (fvWorldInstance* world = fvEditorFrameWnd::GetWorld())
            saved = fvSaveSituationFile(*world, path.c_str());
        else
            qkREPORT(wdMSG_ERROR, "[VarnholmEditor] there is no world to save to %s", path.c_str());
    }
    std::filesystem::current_path(folder, ignored);
    return saved;
}

bool CVarnholmEditorApp::ReadTestCommands(const char* setting)
{
    m_TestCommands.clear();
    if (setting == nullptr || *setting == 0)
        return true;
    // "pass,id" entries separated by ';': the command id runs after world frame pass.
    const char* at = setting;
    while (*at != 0)
    {
        char* end = nullptr;
        const long pass = std::strtol(at, &end, 10);
        if (end == at || *end != ',' || pass <= 0)
            break;
        at = end + 1;
        const long id = std::strtol(at, &end, 10);
        if (end == at || id <= 0 || (*end != 0 && *end != ';'))
            break;
        m_TestCommands.push_back({uint32_t(pass), uint32_t(id)});
        at = *end == ';' ? end + 1 : end;
    }
    if (*at == 0)
        return true;
    qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_COMMAND is not pass,id;pass,id...: %s", setting);
    m_TestCommands.clear();
    return false;
}

void CVarnholmEditorApp::RunTestCommands(uint32_t pass)
{
    for (const TestCommand& command : m_TestCommands)
        if (command.m_Pass == pass && m_MainFrame != nullptr)
            m_MainFrame->OnCommand(command.m_Id);
}

void CVarnholmEditorApp::LogWindows() const
{
    pfRect place;
    pfPoint at;
    pfWnd window = m_RenderView->GetWindow();
    if (window != nullptr && pfGetClientRect(window, place) && pfGetWindowPos(window, at))
        qkREPORT(wdMSG_INFO, "[VarnholmEditor] the render view at (%d, %d), %d x %d%s", int(at.m_X), int(at.m_Y),
                 int(place.m_Right), int(place.m_Bottom),
                 pfGetWindowHost(window) != nullptr ? ", on the desktop's GL canvas" : "");
    if (m_MainFrame == nullptr)
        return;
    const pfDesktopRect& frame = m_MainFrame->GetWindow()->GetRect();
    qkREPORT(wdMSG_INFO, "[VarnholmEditor] the main frame %s at (%d, %d), %d x %d",
             m_MainFrame->GetWindow()->IsMaximised() ? "maximised" : "shown", int(frame.m_X), int(frame.m_Y),
             int(frame.m_Width), int(frame.m_Height));
    const pfDesktopComboBox& combo = m_MainFrame->GetToolbox()->GetComboBox();
    const size_t count = combo.GetItemCount();
    if (count != 0)
        qkREPORT(wdMSG_INFO, "[VarnholmEditor] the toolbox's %d palettes, from %s to %s", int(count),
                 combo.GetItem(0).c_str(), combo.GetItem(count - 1).c_str());
}

bool CVarnholmEditorApp::CaptureRenderView(const char* file) const
{
    // The render view as the screen shows it: only a GL canvas of the desktop is on a screen.
    pfWnd window = m_RenderView != nullptr ? m_RenderView->GetWindow() : nullptr;
    auto* canvas = dynamic_cast<pfDesktopGLCanvas*>(window != nullptr ? pfGetWindowHost(window) : nullptr);
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (canvas != nullptr)
        pfDesktopApp::DispatchPending();
    if (canvas == nullptr || !pfDesktopCapture(*canvas, width, height, pixels))
    {
        qkREPORT(wdMSG_WARNING, "[VarnholmEditor] the render view is on no screen to capture into %s", file);
        return false;
    }
    // A 24-bit picture, rows from the bottom, each padded to four bytes.
    const uint32_t row = (uint32_t(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> bytes(54 + size_t(row) * size_t(height), 0);
    const auto put32 = [&bytes](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, uint32_t(row) * uint32_t(height));
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* out = &bytes[54 + size_t(row) * size_t(height - 1 - y)];
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            *out++ = uint8_t(pixel >> 16);
            *out++ = uint8_t(pixel >> 8);
            *out++ = uint8_t(pixel);
        }
    }
    FILE* out = std::fopen(pfDiskPath(file).c_str(), "wb");
    const bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr && std::fclose(out) != 0)
        return false;
    if (written)
        qkREPORT(wdMSG_INFO, "[VarnholmEditor] the render view's screen, %d x %d, captured into %s", int(width),
                 int(height), file);
    return written;
}

const char* CVarnholmEditorApp::GetProfileKey()
{
    return "Software\\QuellbrookGames\\VarnholmEditor";
}

void CVarnholmEditorApp::LoadStdProfileSettings(uint32_t recentFiles)
{
    m_RecentFiles.clear();
    const pfRegKey key((std::string(GetProfileKey()) + "\\Recent File List").c_str());
    for (uint32_t i = 1; i <= recentFiles; ++i)
    {
        char path[1024] = {};
        uint32_t size = sizeof(path) - 1;
        uint32_t type = pfREG_NONE;
        const std::string name = "File" + std::to_string(i);
        if (pfRegQueryUSValue(key, name.c_str(), &type, path, &size, false, nullptr, 0) == pfREG_OK &&
            type == pfREG_SZ && size > 0)
        {
            const std::string text(path, strnlen(path, size));
            if (!text.empty())
                m_RecentFiles.push_back(text);
        }
    }
}

void CVarnholmEditorApp::OnAppAbout()
{
    CAboutDlg about(m_MainFrame != nullptr ? m_MainFrame->GetWindow() : nullptr);
    about.DoModal();
}

void CVarnholmEditorApp::OnDataBuilder()
{
    CDataBuilderHooks& hooks = GetDataBuilderHooks();
    if (hooks.m_RunDataBuilder.IsFilled())
        hooks.m_RunDataBuilder();
}

void CVarnholmEditorApp::OnToggleScriptEditor()
{
    if (genModuleScript* scripts = genModuleScript::GetInstance())
        scripts->ShowEditor(!scripts->IsScriptEditorOpen());
}

void CVarnholmEditorApp::OnDebugCommand(uint32_t id)
{
    if (m_WorldFrame == nullptr || m_RenderView == nullptr)
        return;
    fwkFrameWnd::FrameWindowProc(m_RenderView->GetWindow(), pfWM_COMMAND, id, 0);
}

bool CVarnholmEditorApp::OnSaveMap()
{
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::current_path(ignored);
    const bool saved = OnSaveMapAs();
    std::filesystem::current_path(folder, ignored);
    return saved;
}

void CVarnholmEditorApp::FillWorldTargets()
{
    m_Targets.m_WorldTick = [this] {
        if (m_WorldFrame == nullptr)
            return;
        m_WorldFrame->UpdateAndRender();
        const uint32_t pass = fwkFrameWnd::GetIdlePasses() + s_SpecialPasses;
        RunTestCommands(pass);
        m_TestHooks.Run(pass, m_MainFrame, m_RenderView != nullptr ? m_RenderView->GetWindow() : nullptr);
        if (m_CapturePass != 0 && pass == m_CapturePass)
            CaptureRenderView(m_CaptureFile.c_str());
    };
    if (m_MainFrame != nullptr)
        m_MainFrame->FillIdleTargets(m_Targets);
    s_SpecialPasses = 0;
    const char* quitAfter = std::getenv("VH_QUIT_AFTER");
    const long quitPasses = quitAfter != nullptr ? std::strtol(quitAfter, nullptr, 10) : 0;
    // VH_SCREENSHOT's picture of a pass a special editor draws is the engine's back buffer of that editor's frame.
    const char* shot = std::getenv("VH_SCREENSHOT");
    char* shotFile = nullptr;
    const long shotPass = shot != nullptr ? std::strtol(shot, &shotFile, 10) : 0;
    const std::string shotName = shotFile != nullptr && *shotFile == ',' ? shotFile + 1 : "";
    for (std::function<void()>* tick : {&m_Targets.m_CustomizeEditorTick, &m_Targets.m_CarpetEditorTick})
        if (*tick)
            *tick = [this, quitPasses, shotPass, shotName, editor = *tick] {
                qgEngineDx* engine = qgEngineDx::Get();
                if (engine != nullptr && !shotName.empty() &&
                    fwkFrameWnd::GetIdlePasses() + s_SpecialPasses + 1 == uint32_t(shotPass))
                    engine->RequestScreenshot(shotName.c_str(), nullptr, 1);
                editor();
                const uint32_t pass = fwkFrameWnd::GetIdlePasses() + ++s_SpecialPasses;
                m_TestHooks.Run(pass, m_MainFrame, m_RenderView != nullptr ? m_RenderView->GetWindow() : nullptr);
                if (m_CapturePass != 0 && pass == m_CapturePass)
                    CaptureRenderView(m_CaptureFile.c_str());
                if (quitPasses > 0 && pass == uint32_t(quitPasses))
                    pfPostQuitMessage(0);
            };
}

bool CVarnholmEditorApp::InitInstance(int argc, char** argv)
{
    // The program runs in its own folder: every data path ("../data/...", "..\save") is relative to it.
    const std::string self = pfGetProgramFolder();
    if (self.empty() || !pfSetCurrentFolder(self.c_str()))
    {
        std::fprintf(stderr, "VarnholmEditor: cannot enter the program's own folder\n");
        return false;
    }
    fvEditorFrameWnd::InstallErrorLog();
    coRegister::RegisterClasses();
    m_LibraryStarted = true;
    fvCompositionSettings composition;
    composition.m_Program = "VarnholmEditor";
    composition.m_View = true;
    fvComposeWorld(composition);
    // The simulation, the sectors, the roads and the citizens behave as inside the editor.
    wdGetProgramHooks().m_IsWorldEditor = [] { return true; };
    if (!qkPathExists(qkString(kDataFolder), true))
    {
        std::fprintf(stderr, "VarnholmEditor: the data folder %s beside the program folder is missing\n", kDataFolder);
        return false;
    }
    if (!coRegister::StartLibrary())
    {
        std::fprintf(stderr, "VarnholmEditor: the library could not start\n");
        return false;
    }
    if (!pfDesktopApp::Start())
    {
        std::fprintf(stderr, "VarnholmEditor: the desktop could not start on the display\n");
        return false;
    }
    // The editor's own command line takes the game's options (a situation to open, the size); the rest is
    // only logged.
    fvGameOptions options;
    fvReadGameOptions(argc, argv, options);
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
    if (options.m_HasSituation)
    {
        fwkFrameWnd::SetSituationName(options.m_Situation.c_str());
        fwkFrameWnd::SetStartArchivePath(options.m_LevelArchive.c_str());
    }
    // As in the game, -ingame runs the city on the loaded map.
    if (options.m_InGame)
        gmoGameModeController::SetGameState(kInGameState);

    LoadStdProfileSettings(4);
    // The document, the main frame and the view, as the single-document shell makes them.
    m_Document = new CVarnholmEditorDoc();
    m_MainFrame = new CMainFrame();
    if (m_MainFrame->OnCreate() != 0)
    {
        std::fprintf(stderr, "VarnholmEditor: the main frame could not be created\n");
        return false;
    }
    m_View = new CVarnholmEditorView(*m_Document);
    m_View->OnCreate();
    m_MainFrame->ShowWindow(false);

    // The render view: the engine's device and the world frame run on its window, which on a display is the
    // desktop's GL canvas (the window layer's window hosted there), headless the layer's own.
    if (!pfDesktopApp::IsHeadless())
        pfSetWindowHostMaker(
            [](pfWnd window, const std::string& title, int32_t x, int32_t y, int32_t width,
               int32_t height) -> pfWindowHost* { return new pfDesktopGLCanvas(window, title, x, y, width, height); });
    m_RenderView = new CRenderView();
    // The impostor palette takes the view's mouse position and clicks while it is shown.
    if (auto* impostors = dynamic_cast<cImpostorPalette*>(m_MainFrame->GetMember(CMainFrame::IMPOSTOR)))
        impostors->Attach(m_RenderView->GetRoutes());
    if (auto* customize =
            dynamic_cast<CustomizeGraphicsEditor*>(m_MainFrame->GetMember(CMainFrame::CUSTOMIZATION_EDITOR)))
    {
        CRenderView::Routes& routes = m_RenderView->GetRoutes();
        routes.m_CustomizeActive = [customize] { return customize->IsActive(); };
        routes.m_CustomizeMouseMove = [customize](int32_t x, int32_t y, int32_t px, int32_t py) {
            customize->OnMouseMove(x, y, px, py);
        };
        routes.m_CustomizeWheel = [customize](int32_t delta, int32_t, int32_t) { customize->OnMouseWheel(delta); };
    }
    if (auto* carpets = dynamic_cast<MotifCarpetEditor*>(m_MainFrame->GetMember(CMainFrame::CARPET_PATTERN_EDITOR)))
        carpets->Attach(m_RenderView->GetRoutes());
    if (fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr) != 0)
    {
        std::fprintf(stderr, "VarnholmEditor: no 3-D device could be created\n");
        return false;
    }
    // The render view is a window of the desktop, which shows its own pointer over it: the overlay makes no
    // cursor of its own, which it would draw at the mouse in the view's picture.
    fwkFrameWnd::SetCustomCursor(false);
    m_RenderView->Attach(fwkFrameWnd::GetMainWindow());
    m_RenderView->Show(false);

    SplashThread(nullptr);

    tbmCreate();
    tbmShowWindow(0);

    // The script module makes the script editor's windows on the desktop, as top-level windows.
    m_ScriptEditorHost = std::make_unique<qseDesktopHost>();
    genModuleScript::SetEditorHost(m_ScriptEditorHost.get());
    // The world frame makes its debug menu in the main frame's bar.
    m_WorldFrame = qkNEW(0, fvEditorFrameWnd, m_MainFrame->GetDebugMenuBar());
    fwkFrameWnd::SetFrameObject(m_WorldFrame);
    if (fwkFrameWnd::Start(m_WorldFrame, 1) != 0)
    {
        std::fprintf(stderr, "VarnholmEditor: the world could not be created\n");
        m_WorldFrame = nullptr;
        return false;
    }
    if (pfWnd window = m_RenderView->GetWindow())
        pfSetWindowUserData(window, reinterpret_cast<intptr_t>(m_WorldFrame));
    CMainFrame::RegisterSimCommands();
    m_MainFrame->MirrorDebugMenu();
    // The data builder's dialog, for command 32802 and the command line; the control test setting's pass-0
    // entries act on it once it is shown.
    m_TestHooks.ReadControls(std::getenv("VH_EDITOR_CONTROL"));
    GetDataBuilderHooks().m_RunDataBuilder = [] {
        CVarnholmEditorApp* app = CVarnholmEditorApp::Get();
        CDataBuilderWnd dialog;
        static CDataBuilderWnd* s_Shown = nullptr;
        static bool s_Acted = false;
        s_Shown = &dialog;
        s_Acted = false;
        const pfDesktopApp::LoopHook previous = pfDesktopApp::SetLoopHook([] {
            CVarnholmEditorApp* self = CVarnholmEditorApp::Get();
            if (s_Acted || self == nullptr || s_Shown == nullptr || s_Shown->GetWindow() == nullptr)
                return;
            s_Acted = true;
            self->GetTestHooks().RunBeforeFrames(CDataBuilderWnd::IDD, *s_Shown->GetWindow());
        });
        const int32_t result = dialog.DoModal(
            app != nullptr && app->GetMainFrame() != nullptr ? app->GetMainFrame()->GetWindow() : nullptr);
        pfDesktopApp::SetLoopHook(previous);
        s_Shown = nullptr;
        return int(result);
    };
    // "demo_unused": the data builder made without its window runs its batch pass, and the editor starts.
    GetDataBuilderHooks().m_RunDemoUnusedPass = [] {
        CDataBuilderWnd builder;
        builder.RunBatchPass();
    };
    // The command line's data builder runs once the world and its loaders are there, before the main window
    // is shown. A finished build ends the program after its box: Run then only ends the instance.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    if (BuildDataFromCommandLine(arguments))
    {
        m_DataBuilt = true;
        CSplash::RequestClose();
        return true;
    }
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetBackgroundColor(0xFF000000u);
    CSplash::RequestClose();

    m_MainFrame->ShowMaximised();
    m_RenderView->Resize(0, 1024, 768);
    // The render view's template is a borderless pop-up: its window is the back buffer's size, without the
    // caption frame the framework gives a window of its own.
    m_RenderView->SetClientSize(1024, 768);
    m_RenderView->MoveTo(0, 48);
    m_RenderView->Show(true);
    m_RenderView->Focus();
    // Every property grid's settings set, owned by the property manager until shutdown.
    qxtpPropertyGrid::DeclareSettings();
    LogWindows();
    InstallScriptEditorFocusHooks();
    FillWorldTargets();
    fwkFrameWnd::ReadTestSettings();
    ReadTestCommands(std::getenv("VH_EDITOR_COMMAND"));
    m_TestHooks.ReadControls(std::getenv("VH_EDITOR_CONTROL"));
    m_TestHooks.ReadMouse(std::getenv("VH_EDITOR_MOUSE"));
    m_TestHooks.ReadSeed(std::getenv("VH_EDITOR_SEED"));
    if (std::getenv("VH_EDITOR_FRAME_MS") != nullptr)
        CEditorTestHooks::UseFrameClock(std::getenv("VH_EDITOR_FRAME_MS"));
    if (const char* capture = std::getenv("VH_EDITOR_CAPTURE"))
    {
        char* end = nullptr;
        const long pass = std::strtol(capture, &end, 10);
        if (pass > 0 && end != nullptr && *end == ',' && end[1] != 0)
        {
            m_CapturePass = uint32_t(pass);
            m_CaptureFile = end + 1;
        }
        else
            qkREPORT(wdMSG_WARNING, "[VarnholmEditor] VH_EDITOR_CAPTURE is not pass,file: %s", capture);
    }
    return true;
}

int CVarnholmEditorApp::ExitInstance()
{
    m_Quitting = true;
    GetDataBuilderHooks().m_RunDataBuilder = nullptr;
    if (m_WorldFrame != nullptr)
    {
        m_WorldFrame->Shutdown();
        fwkFrameWnd::SetActiveFrame(nullptr);
    }
    // The frame and its palettes, and the controllers window, go before the desktop ends: its end destroys the
    // windows left, and a window deleted after that would leave a view that is gone.
    delete CSplash::Get();
    delete m_MainFrame;
    m_MainFrame = nullptr;
    tbmDestroy();
    m_Targets = IdleTargets();
    std::fflush(stdout);
    // The library's stop deletes the world frame object, the render window and then the engine; the GL canvas
    // that showed the window goes after the engine, and the desktop ends last.
    if (m_LibraryStarted)
        coRegister::StopLibrary();
    m_LibraryStarted = false;
    m_WorldFrame = nullptr;
    // The script editor goes with the script module; its windows go before the desktop ends.
    if (qseMain::Get() != nullptr && &qseMain::Get()->GetHost() == m_ScriptEditorHost.get())
        qseMain::Destroy();
    genModuleScript::SetEditorHost(nullptr);
    m_ScriptEditorHost.reset();
    pfDesktopGLCanvas::DeleteDetached();
    pfSetWindowHostMaker(nullptr);
    if (pfDesktopApp::IsStarted())
        pfDesktopApp::Shutdown();
    return 0;
}
