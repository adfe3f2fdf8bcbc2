// fwkFrameWnd: the static start-up and shutdown, display modes, the loading screen and frame messages.
#include "fwkFrameWnd.h"

#include "cVirtualTable.h"
#include "fvEditorFrameWndMenu.h"
#include "fvWin32Manager.h"
#include "fwkGlobalSettings.h"
#include "pfDiskPath.h"
#include "pfDisplayMode.h"
#include "pfFile.h"
#include "pfMenu.h"
#include "pfMessage.h"
#include "pfPerformanceCounter.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgProfilerDisplay.h"
#include "qgStats.h"
#include "qiInputDx8.h"
#include "qiKeyTranslator.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkInstruction.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkUniDesc.h"
#include "qoWidgetManager.h"
#include "shdBank.h"
#include "shdCompositeLoader.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"
#include "wdRenderHooks.h"

#include <cstdlib>
#include <deque>
#include <string>

namespace {

// One static instance of this holds what the start-up, the window procedure and the message loop
// share, so the values outlive any single frame object. StaticShutdown frees and clears the
// pointers it owns, while the requested and current modes keep their last values for a later
// start-up in the same process.
struct FrameState
{
    pfWnd m_MainWindow = nullptr;
    uint32_t m_Style = pfWS_OVERLAPPEDWINDOW;
    pfAccelTable m_Accelerators = nullptr;
    // The requested mode is what the start-up works from; the current mode is what ChangeMode last
    // achieved or SetCurrentMode recorded. They can differ: after a windowed start-up the request
    // is 1024 x 768, while the current mode stays as it was until one of those two calls.
    fwkDisplaySettings m_Requested{640, 480, 32, false, false, false};
    fwkDisplaySettings m_Current{640, 480, 32, false, false, false};
    bool m_NT = false;
    bool m_Ignited = false;
    // True from the first mouse move in the window until the leave message. ChangeMode clears it,
    // so that the next move reports an entry again.
    bool m_MouseInside = false;
    bool m_QuitRequested = false;
    bool m_HardwareCursor = true;
    bool m_CustomCursor = false;
    qkINI* m_GlobalSettings = nullptr;
    fvWin32Manager* m_Manager = nullptr;
    // The flag beside the text keeps "none given" (null) apart from an empty text; the situation
    // name below works the same way.
    qkString m_StartArchive;
    bool m_HasStartArchive = false;
    qkString m_Situation;
    bool m_HasSituation = false;
    // While the frame creates its world a request to show the window waits, and is carried out afterwards.
    bool m_Creating = false;
    bool m_ShowPending = false;
    // Counted up before the pass's work, so the first pass after ReadTestSettings is number 1.
    uint32_t m_IdlePasses = 0;
    // The test settings of the main loop (VH_QUIT_AFTER, VH_SCREENSHOT).
    long m_QuitPasses = 0;
    // Zero means that no picture is wanted.
    long m_ShotPass = 0;
    std::string m_ShotFile;
    bool m_OwnsWindow = false;
    // Made by StaticIgnite, or by the first queued message if there is none yet, and freed by
    // StaticShutdown.
    std::deque<fwkFrameMessage>* m_Messages = nullptr;
    // Not owned: the receiver of messages sent at once. The frame object further down is a
    // separate pointer, and that one is deleted by DestroyFrameObject.
    fwkFrameWnd* m_ActiveFrame = nullptr;
    int m_Percent = 0;
    // Stops counting at 2; it only serves to set the base times of the progress report.
    int m_ProgressCalls = 0;
    double m_FirstTime = 0.0;
    double m_PreviousTime = 0.0;
    bool m_Profiling = false;
    bool m_ProfileStartPending = false;
    bool m_ProfileStopPending = false;
    // Owned here, although the engine is given the same pointer. The engine has to drop it, or be
    // destroyed, before the picture is deleted.
    qgImageClass* m_LoadingPicture = nullptr;
    fwkFrameWnd* m_FrameObject = nullptr;
    // These three flags record which hooks really started something, so that StaticShutdown stops
    // only that.
    bool m_SoundStarted = false;
    bool m_VideoStarted = false;
    bool m_OptionsIgnited = false;
};

FrameState s_Frame;

// The performance counter in seconds. Its zero point is arbitrary, so only differences between two
// calls mean anything; a frequency that can't be read counts as 1 to avoid a division by zero.
double Seconds()
{
    uint64_t count = 0;
    uint64_t frequency = 1;
    pfQueryPerformanceCounter(&count);
    if (!pfQueryPerformanceFrequency(&frequency) || frequency == 0)
        frequency = 1;
    return double(count) / double(frequency);
}

// Appends a loader made with qkNEW to the shader bank's list; the counted reference frees it through the
// memory manager when the bank lets it go. Null when there is no loader or no bank (a reference that cannot be
// made has already freed it).
shdLoader* AddShaderLoader(shdLoader* made)
{
    if (made == nullptr)
        return nullptr;
    const boost::shared_ptr<shdLoader> loader = qkAdoptShared(made);
    shdBank* bank = shdBank::GetEngineBank();
    if (bank == nullptr)
        return nullptr;
    bank->AddLoader(loader);
    // The raw pointer is borrowed: it is good only while the bank keeps its own reference, since
    // the local one ends here.
    return loader.get();
}

// Packs alpha into the highest byte although it is the last parameter: (255, 255, 0, 128) gives
// 0x80FFFF00. Nothing is masked, so a part above 255 would spill into its neighbour.
uint32_t ColourBytes(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The colour and alpha bits of an adapter format class.
int ColourBitsOf(uint32_t format)
{
    // An unlisted class counts as 0 bits. FallbackMode then doesn't reject such a mode, it just
    // measures it as far from the current one.
    switch (format)
    {
    case 1:
        return 15;
    case 2:
    case 3:
        return 16;
    case 4:
        return 32;
    case 5:
    case 6:
    case 7:
        return 24;
    default:
        return 0;
    }
}

// Kept apart from the colour bits so that FallbackMode can weigh the two separately: classes 5 and
// 6 both have 24 colour bits, but 8 and 0 alpha bits.
int AlphaBitsOf(uint32_t format)
{
    switch (format)
    {
    case 1:
        return 1;
    case 5:
        return 8;
    case 7:
        return 4;
    default:
        return 0;
    }
}

int Distance(int a, int b)
{
    return a > b ? a - b : b - a;
}

} // namespace

fwkFrameWnd::fwkFrameWnd() = default;

// Takes the frame out of the shared state, so that PostFrameMessage and GetFrameObject can't reach
// it after its destruction.
fwkFrameWnd::~fwkFrameWnd()
{
    if (s_Frame.m_ActiveFrame == this)
        s_Frame.m_ActiveFrame = nullptr;
    if (s_Frame.m_FrameObject == this)
        s_Frame.m_FrameObject = nullptr;
}

fwkFrameWnd* fwkFrameWnd::GetFrameObject()
{
    return s_Frame.m_FrameObject;
}

// Only the pointer is replaced; a frame held before is not deleted. The frame must be one that
// qkDELETE can free, because DestroyFrameObject does so.
void fwkFrameWnd::SetFrameObject(fwkFrameWnd* frame)
{
    s_Frame.m_FrameObject = frame;
}

void fwkFrameWnd::DestroyFrameObject()
{
    fwkFrameWnd* frame = s_Frame.m_FrameObject;
    // Cleared before the deletion, so that code run by the frame's destructor already finds no
    // frame object.
    s_Frame.m_FrameObject = nullptr;
    qkDELETE(frame);
}

void fwkFrameWnd::ShutdownModule()
{
    // A start-up that returned early leaves its manager, window, message stack and engine in place without
    // being ignited; the static shutdown takes down exactly what exists.
    if (s_Frame.m_Ignited || s_Frame.m_Manager != nullptr || s_Frame.m_Messages != nullptr ||
        s_Frame.m_GlobalSettings != nullptr || s_Frame.m_LoadingPicture != nullptr || qgEngineDx::Get() != nullptr)
        StaticShutdown();
    SetStartArchivePath(nullptr);
    SetSituationName(nullptr);
}

// Gives true on every path. Only a request to show is held back during creation: a request to hide
// is carried out at once and doesn't cancel a show that is already waiting.
bool fwkFrameWnd::Show(bool show)
{
    if (show && s_Frame.m_Creating)
    {
        s_Frame.m_ShowPending = true;
        return true;
    }
    if (s_Frame.m_MainWindow != nullptr)
        pfShowWindow(s_Frame.m_MainWindow, show ? pfSW_SHOW : pfSW_HIDE);
    return true;
}

void fwkFrameWnd::LoadLoadingPicture(qgEngineDx& engine)
{
    // The bare name is the fallback. An entry in the virtual table replaces it, and the result is
    // then translated into a path on the disk.
    qkString picture = "CID.bmp";
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* found = table->Find("CID.bmp"))
            picture = *found;
    qkString disk;
    TranslateDataPath(picture, disk);
    // The picture may lie in a mounted archive or on the disk; a missing or damaged one leaves the loading
    // screen blank and the start goes on.
    if (!qkFileExists(disk, false))
    {
        qkREPORT(wdMSG_WARNING, "[fwkFrameWnd] no loading picture %s", pfDisplayPath(disk.c_str()).c_str());
        return;
    }
    // The picture is scaled to the requested mode, because DrawLoadingScreen draws it from the top
    // left without giving a size. StaticIgnite therefore calls this only after it has settled that
    // size.
    qgImageClass* image = qkNEW(0, qgImageClass);
    if (image != nullptr && image->Load(disk.c_str()) &&
        image->Resize(s_Frame.m_Requested.m_Width, s_Frame.m_Requested.m_Height))
    {
        engine.SetLoadingPicture(image);
        s_Frame.m_LoadingPicture = image;
        return;
    }
    qkREPORT(wdMSG_WARNING, "[fwkFrameWnd] the loading picture %s could not be loaded",
             pfDisplayPath(disk.c_str()).c_str());
    qkDELETE(image);
}

// The debug font "Data/Fonte/debug.fnt", found in the data folder by its name as the loading picture is; null
// when it cannot be read (the font has reported why), and then the debug texts are not drawn.
qgFontDx* fwkFrameWnd::LoadDebugFont()
{
    // The table is searched by the bare file name, while the fallback carries its folder. Unlike
    // the picture's path, this one goes to the font without a call of TranslateDataPath.
    qkString font = "Data/Fonte/debug.fnt";
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* found = table->Find("debug.fnt"))
            font = *found;
    return qgFontDx::Create(font.c_str(), 256, 1, 3);
}

const qgImageClass* fwkFrameWnd::GetLoadingPicture()
{
    return s_Frame.m_LoadingPicture;
}

// Brings the program up in the order window, input, engine, device, settings, shader loaders,
// sound, options, video and loading picture. Gives 0, or 4 when no device could be started;
// nothing is undone in that case, and ShutdownModule takes down what was made. With a window
// passed in, none is created.
int fwkFrameWnd::StaticIgnite(pfInstance instance, pfInstance, int showCommand, const char* commandLine, pfWnd window)
{
    s_Frame.m_Manager = new fvWin32Manager();
    // Set before the size is computed, because the border that the style asks for decides how much
    // larger the window is than its picture.
    if (s_Frame.m_Requested.m_FullScreen)
        s_Frame.m_Style = pfWS_POPUP | pfWS_VISIBLE;
    qkREPORT(wdMSG_INFO, "[STATIC IGNITE] Start");
    s_Frame.m_Messages = new std::deque<fwkFrameMessage>();
    // The window layer speaks wide text, as the NT platform does.
    s_Frame.m_NT = true;

    fvEditorFrameWndMenu::RegisterResources();
    pfRect rect{0, 0, int32_t(s_Frame.m_Requested.m_Width), int32_t(s_Frame.m_Requested.m_Height)};
    // Grows the rectangle from the wanted client area to the whole window. Left and top can become
    // negative, so the size is taken as the difference of the edges.
    pfAdjustWindowRect(rect, s_Frame.m_Style, true);
    const int32_t width = rect.m_Right - rect.m_Left;
    const int32_t height = rect.m_Bottom - rect.m_Top;

    qoWin32ManagerParams params;
    params.m_Instance = instance;
    params.m_ShowCommand = showCommand;
    params.m_CommandLine = commandLine;
    params.m_IconResource = 10103;
    params.m_SmallIconResource = 10103;
    params.m_CursorResource = pfIDC_ARROW;
    params.m_Background = pfGetBlackBrush();
    params.m_MenuResource = 102;
    params.m_ClassStyle = pfCS_DBLCLKS;
    params.m_Style = s_Frame.m_Style;
    params.m_Title = "Varnholm";
    params.m_WideTitle = qkToWideString(qkString("Varnholm"));
    // An eighth of the spare room goes to the left and the top: a 1040 pixel wide window on a 1920
    // pixel screen starts at 880 >> 3 = 110.
    params.m_X = (pfGetScreenWidth() - width) >> 3;
    params.m_Y = (pfGetScreenHeight() - height) >> 3;
    params.m_Width = width;
    params.m_Height = height;
    params.m_WindowProc = FrameWindowProc;

    if (window == nullptr)
    {
        if (s_Frame.m_Manager->Create(params))
            window = s_Frame.m_Manager->GetMainWindow();
        // Reached only when the window was not passed in, so a foreign window is never marked as
        // owned and StaticShutdown leaves it alone.
        s_Frame.m_OwnsWindow = window != nullptr;
    }
    s_Frame.m_MainWindow = window;
    // The window stays hidden through the start-up until Show is called, which ChangeMode does
    // unless its settings ask to keep it hidden.
    if (window != nullptr)
        pfShowWindow(window, pfSW_HIDE);
    s_Frame.m_Accelerators = pfLoadAccelerators(instance, 104);

    qkREPORT(wdMSG_INFO, "initializing inputs...");
    // The instruction table has to exist before the input objects and before start.ini, whose
    // lines are executed through it.
    if (qkInstruction::Get() == nullptr)
        InitDecodeInstruction();
    qkUniDesc::Init();
    // The key translator comes first, so that its instruction "qiKeyLoad" is there for start.ini.
    if (qiKeyTranslator::Get() == nullptr)
        qiKeyTranslator::Create();
    if (qiInputDx8::Get() == nullptr)
        qiInputDx8::Create(true, true, false);
    qkREPORT(wdMSG_INFO, "initializing inputs... OK");

    qgEngineDx* engine = qgEngineDx::Create();
    engine->Init();
    // Filled once the engine exists; StaticShutdown empties the hooks again before it destroys the
    // engine.
    wdFillRenderHooks();
    engine->SetGenerateDDS(false);

    // Runs after the engine's Init but before the device is created. A missing file, or a folder
    // of that name, is passed over without a report.
    pfFileInfo info;
    if (pfGetFileInfo("../data/start.ini", &info) && !info.m_IsFolder)
        qkInstruction::Get()->ExecuteFile("../data/start.ini");

    // FallbackMode is tried only when the first attempt fails. At this point the settings, the
    // sound and the video have not been started.
    if (!CreateDevice() && !FallbackMode())
        return 4;

    engine->RequestProfilerStart();
    engine->ApplyProfilerRequests();
    qgProfilerDisplay::Init();
    // Owned by the frame state; fwkSetGlobalSettings only publishes the pointer, and
    // StaticShutdown withdraws it before the deletion.
    s_Frame.m_GlobalSettings = new qkINI();
    s_Frame.m_GlobalSettings->LoadWithResolver("../Data/DefaultGlobal.INI", TranslateDataPath, false);
    fwkSetGlobalSettings(s_Frame.m_GlobalSettings);

    // The shader bank's loaders, in the order the bank tries them.
    AddShaderLoader(wdGetProgramHooks().m_CreateTerrainTextureLoader());
    AddShaderLoader(qkNEW(0, shdCompositeLoader));
    // The set-up is skipped when the hook made no loader or there is no bank, as AddShaderLoader
    // gives null for both.
    if (shdLoader* shaders = AddShaderLoader(wdGetProgramHooks().m_CreateShaderSetLoader()))
        wdGetProgramHooks().m_SetUpShaderSetLoader(*shaders, 2.0f, true);

    // Without a sound engine that starts, the program runs silent.
    const fwkSoundSettings sound;
    s_Frame.m_SoundStarted = wdGetProgramHooks().m_StartSoundEngine(sound);

    wdGetProgramHooks().m_IgniteGraphicsOptions();
    // Remembers whether there was a hook at all, so that the shutdown calls its counterpart only
    // after a real start.
    s_Frame.m_OptionsIgnited = wdGetProgramHooks().m_IgniteGraphicsOptions.IsFilled();
    if (wdGetProgramHooks().m_StartVideo)
    {
        wdGetProgramHooks().m_StartVideo();
        s_Frame.m_VideoStarted = true;
        if (s_Frame.m_Requested.m_FullScreen)
            wdGetProgramHooks().m_PlayIntroVideos();
    }

    if (s_Frame.m_Requested.m_FullScreen)
    {
        // Local copies go to the hook, so an answer of false leaves the requested size untouched
        // whatever was written into them.
        uint32_t width = s_Frame.m_Requested.m_Width;
        uint32_t height = s_Frame.m_Requested.m_Height;
        if (wdGetProgramHooks().m_GetGraphicsResolution(width, height))
        {
            s_Frame.m_Requested.m_Width = width;
            s_Frame.m_Requested.m_Height = height;
        }
        // Only the requested size changes here: the frame's first ChangeMode then finds it differs from the
        // current mode and changes the device's resolution to it.
    }
    else
    {
        // A windowed start asks for 1024 x 768 whatever SetRequestedMode was given, which is also
        // the size CreateDevice starts the device with. The window was created earlier from the
        // older size.
        s_Frame.m_Requested.m_Width = 1024;
        s_Frame.m_Requested.m_Height = 768;
    }

    // Must follow the choice of size above, since the picture is scaled to the requested width and
    // height.
    LoadLoadingPicture(*engine);
    qkREPORT(wdMSG_INFO, "[STATIC IGNITE] End");

    qkINI mouse;
    mouse.Load("..\\data\\system\\mouse.ini", false, false);
    // Without the file or the entry the hardware cursor stays on, through the default of true.
    s_Frame.m_HardwareCursor = mouse.GetBool("MOUSE", "Hardware", true);
    s_Frame.m_CustomCursor = true;
    // Set last: until now IsIgnited gives false and the window procedure doesn't ask the overlay
    // for a cursor.
    s_Frame.m_Ignited = true;
    return 0;
}

// The device starts at a fixed 1024 x 768, not at the requested size; ChangeMode brings it to
// another size later.
bool fwkFrameWnd::CreateDevice()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qkREPORT(wdMSG_INFO, "create 3D device... ");
    engine->SetWindowRect(0, 0, 1024, 768);
    engine->SetFullScreenSize(1024, 768);
    engine->SetDevice3D(-1, "HAL", "HW", 32, 0, 24);
    if (s_Frame.m_Requested.m_FullScreen)
        engine->SetWindowed(false);
    return StartDevice();
}

// The second half of both CreateDevice and FallbackMode, which differ only in how they set the
// engine up beforehand. The answer of Begin3D decides the result.
bool fwkFrameWnd::StartDevice()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qkREPORT(wdMSG_INFO, "Start 3D ...");
    if (!engine->InitDirect3D())
    {
        qkREPORT(wdMSG_INFO, "create 3D device... FAILED");
        qkREPORT(wdMSG_ERROR, "g_pEngine->InitDirect3D() failed");
    }
    // The engine is given the address of a local copy, so nothing it writes there can change the
    // stored main window.
    void* window = s_Frame.m_MainWindow;
    if (!engine->Begin3D(&window))
    {
        qkREPORT(wdMSG_INFO, "create 3D device... FAILED");
        qkREPORT(wdMSG_ERROR, "g_pEngine->Begin3D(0x%08x) failed (error::%d)",
                 unsigned(reinterpret_cast<uintptr_t>(s_Frame.m_MainWindow)), engine->GetLastError());
        return false;
    }
    qkREPORT(wdMSG_INFO, "create 3D device... OK (%s device)", engine->GetRenderSystemName());
    engine->SetDebugFont(LoadDebugFont());
    // The statistics show the memory and the textures, not the allocator's table.
    engine->GetStats()->SetFlag(32, false);
    engine->GetStats()->SetFlag(512, true);
    engine->GetStats()->SetFlag(8, true);
    wdGetProgramHooks().m_CreateSystemInfo();
    return true;
}

// Picks the listed mode nearest to the current one, applies it and tries the device once more.
// False when the engine lists no modes or when this second start fails too.
bool fwkFrameWnd::FallbackMode()
{
    qgEngineDx* engine = qgEngineDx::Get();
    const qgDisplayModeDx current = engine->GetCurrentMode();
    const bool fullScreen = !engine->IsWindowed();
    const qgDisplayModeDx* best = nullptr;
    int bestRefresh = 0, bestColour = 0, bestAlpha = 0, bestWidth = 0, bestAspect = 0;
    // Held in a named vector because "best" points into it until the mode is applied.
    const std::vector<qgDisplayModeDx> modes = engine->GetModeList();
    for (const qgDisplayModeDx& mode : modes)
    {
        const int refresh = Distance(int(mode.m_RefreshRate), int(current.m_RefreshRate));
        const int colour = Distance(ColourBitsOf(mode.m_Format), ColourBitsOf(current.m_Format));
        const int alpha = Distance(AlphaBitsOf(mode.m_Format), AlphaBitsOf(current.m_Format));
        const int widthDistance = Distance(int(mode.m_Width), int(current.m_Width));
        // The aspect ratio in thousandths, in whole numbers: 1280 x 1024 gives 1250 and 1024 x 768
        // gives 1333, a distance of 83. A height of zero gives distance 0 instead of a division by
        // zero.
        const int aspect =
            mode.m_Height == 0 || current.m_Height == 0
                ? 0
                : Distance(int(mode.m_Width * 1000 / mode.m_Height), int(current.m_Width * 1000 / current.m_Height));
        // A mode wins only if it is no worse in every measure, and a tie goes to the later one.
        // Full screen from 1024 x 768, with equal refresh rate and format: 640 x 480 is taken
        // first (width distance 384), 800 x 600 replaces it (224), and 1280 x 720 loses (256). In
        // a window the width and the aspect don't count.
        const bool better = best == nullptr || (refresh <= bestRefresh && colour <= bestColour && alpha <= bestAlpha &&
                                                (!fullScreen || (widthDistance <= bestWidth && aspect <= bestAspect)));
        if (better)
        {
            best = &mode;
            bestRefresh = refresh;
            bestColour = colour;
            bestAlpha = alpha;
            bestWidth = widthDistance;
            bestAspect = aspect;
        }
    }
    if (best == nullptr)
        return false;
    engine->ApplyMode(*best, fullScreen);
    return StartDevice();
}

// Moves the window first and then asks the engine for the new size. The current mode is updated
// only if the engine agrees, so after a failure GetScreenWidth and GetScreenHeight still give the
// old size. Without an engine a real change gives false.
bool fwkFrameWnd::ChangeMode(const fwkDisplaySettings& settings)
{
    fwkDisplaySettings& current = s_Frame.m_Current;
    // m_KeepHidden is left out of the comparison, because it decides only whether the window is
    // shown and is no part of the mode.
    if (settings.m_Width == current.m_Width && settings.m_Height == current.m_Height &&
        settings.m_Depth == current.m_Depth && settings.m_FullScreen == current.m_FullScreen)
    {
        // The mode stands; only the window is shown.
        if (!settings.m_KeepHidden)
            Show(true);
        return true;
    }
    if (!settings.m_KeepHidden)
        Show(true);
    qkREPORT(wdMSG_INFO, "change resolution to %s %ux%u... ", settings.m_FullScreen ? "fullscreen" : "window",
             settings.m_Width, settings.m_Height);

    qgEngineDx* engine = qgEngineDx::Get();
    pfWnd window = s_Frame.m_MainWindow;
    // Read before the window is moved, as the failure branch needs the former size.
    pfRect old{0, 0, 0, 0};
    if (window != nullptr)
        pfGetClientRect(window, old);
    pfRect rect{0, 0, int32_t(settings.m_Width), int32_t(settings.m_Height)};
    // A missing engine counts as windowed. In full screen the window goes to 0, 0; otherwise it is
    // centred, so a 1040 pixel wide one on a 1920 pixel screen starts at 440.
    const bool windowed = engine == nullptr || engine->IsWindowed();
    pfAdjustWindowRect(rect, s_Frame.m_Style, windowed && !settings.m_KeepHidden);
    const int32_t width = rect.m_Right - rect.m_Left;
    const int32_t height = rect.m_Bottom - rect.m_Top;
    int32_t x = 0, y = 0;
    if (windowed)
    {
        x = (pfGetScreenWidth() - width) / 2;
        y = (pfGetScreenHeight() - height) / 2;
    }
    if (window != nullptr)
        pfMoveWindow(window, x, y, width, height, true);

    bool result = true;
    // The pixel format and the refresh rate are taken over from the running mode, so only the size
    // is changed on the device.
    const qgDisplayModeDx mode = engine != nullptr ? engine->GetCurrentMode() : qgDisplayModeDx{};
    if (engine != nullptr &&
        engine->ChangeResolution(settings.m_Width, settings.m_Height, mode.m_Format, mode.m_RefreshRate))
    {
        current = settings;
        // A mode change tells the widgets the size without forcing their layout.
        if (qoWidgetManager* widgets = qoWidgetManager::Get())
            widgets->SetScreenSize(float(settings.m_Width), float(settings.m_Height), false);
        qkREPORT(wdMSG_INFO, "change resolution ... OK");
    }
    else
    {
        if (window != nullptr)
            pfMoveWindow(window, x, y, old.m_Right - old.m_Left, old.m_Bottom - old.m_Top, true);
        qkREPORT(wdMSG_INFO, "change resolution ... FAILED");
        result = false;
    }
    // The window has moved under the mouse, so the next move has to start the leave tracking and
    // report the entry anew.
    s_Frame.m_MouseInside = false;
    if (!settings.m_KeepHidden)
        Show(true);
    return result;
}

// Only draws, so it has to be called between BeginScene and EndScene, as ShowLoadingProgress does.
void fwkFrameWnd::DrawLoadingScreen()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->HasLoadingPicture())
        return;
    // The picture fills the screen from its top left; the bar lies 50 pixels above the bottom, centred, its
    // dim 200-pixel track under the bright part that grows 2 pixels a percent.
    engine->DrawLoadingPicture(0, 0);
    // At 1024 x 768 the bar starts at 412, 718, and at 35 percent its bright part is 70 pixels
    // wide. The percentage isn't limited here: 100 just fills the track, and a larger value would
    // run past it.
    const int32_t x = GetScreenWidth() / 2 - 100;
    const int32_t y = GetScreenHeight() - 50;
    engine->DrawRect(x, y, 200, 8, ColourBytes(255, 255, 0, 128), 0.04f);
    engine->DrawRect(x, y, 2 * s_Frame.m_Percent, 8, ColourBytes(255, 255, 128, 255), 0.03f);
}

int fwkFrameWnd::GetLoadingPercent()
{
    return s_Frame.m_Percent;
}

namespace {
// A single listener, kept outside the frame state, so StaticShutdown doesn't remove it; null
// switches it off.
fwkFrameWnd::LoadingListener s_LoadingListener = nullptr;
} // namespace

void fwkFrameWnd::SetLoadingListener(LoadingListener listener)
{
    s_LoadingListener = listener;
}

// Draws and presents a whole picture of its own, from clearing to the buffer swap, so it must not
// be called while another scene is open. The listener hears of the progress first, even when there
// is no engine or picture to draw with.
void fwkFrameWnd::ShowLoadingProgress(int percent)
{
    if (s_LoadingListener != nullptr)
        s_LoadingListener(percent);
    const double now = Seconds();
    // The second call sets the previous time again, so the first two report a delta of 0. Calls at
    // 10.0, 10.5 and 12.0 seconds report deltas of 0, 0 and 1.5, and global times of 0, 0.5 and
    // 2.0.
    if (s_Frame.m_ProgressCalls < 2)
    {
        if (s_Frame.m_ProgressCalls == 0)
            s_Frame.m_FirstTime = now;
        s_Frame.m_PreviousTime = now;
        ++s_Frame.m_ProgressCalls;
    }
    // Stored before the early return, so GetLoadingPercent is right even when nothing is drawn.
    s_Frame.m_Percent = percent;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->HasLoadingPicture())
        return;
    // The system cursor stays hidden during loading; Start shows it again once the frame has been
    // created.
    wdGetGeneralHooks().m_ShowSystemCursor(false);
    engine->ClearColor();
    engine->ClearZBuffer(1.0f);
    engine->BeginScene();
    DrawLoadingScreen();
    engine->EndScene();
    engine->SwapBuffers();
    qkREPORT(wdMSG_INFO, "Percent Screen = %d%% Time delta:%f   Global:%f ", percent, now - s_Frame.m_PreviousTime,
             now - s_Frame.m_FirstTime);
    s_Frame.m_PreviousTime = now;
}

// Type 1 calls the active frame at once, and type 0 queues the message for the next idle pass.
// Gives 0 when sent or queued, -1 for another type and 6 when type 1 finds no active frame.
int fwkFrameWnd::PostFrameMessage(int id, int type, const char* text)
{
    if (type >= 2 || type < 0)
    {
        qkREPORT(wdMSG_ERROR, "[fwkFrameWnd] invalid message type (type: 0x%08x)", unsigned(type));
        return -1;
    }
    // The text is handed over uncopied here, so a null stays null and the frame may use the
    // address only as long as the caller keeps the text alive.
    if (type == 1)
    {
        if (s_Frame.m_ActiveFrame == nullptr)
        {
            qkREPORT(wdMSG_WARNING, "[fwkFrameWnd] no active frame to send ASYNC message to (ID: 0x%08x)",
                     unsigned(id));
            return 6;
        }
        // The frame is given the text's address as its data, as a window message would carry it.
        s_Frame.m_ActiveFrame->OnMessage(id, 1, reinterpret_cast<intptr_t>(text));
        return 0;
    }
    if (s_Frame.m_Messages == nullptr)
        s_Frame.m_Messages = new std::deque<fwkFrameMessage>();
    // The queue stores its own copy of the text, so the caller may free it straight away; null
    // becomes an empty text.
    fwkFrameMessage message;
    message.m_Id = id;
    message.m_Type = type;
    message.m_Text = text != nullptr ? text : "";
    s_Frame.m_Messages->push_back(message);
    return 0;
}

// Drops the waiting messages without delivering them; the queue itself stays for further use.
void fwkFrameWnd::FlushFrameMessages()
{
    if (s_Frame.m_Messages == nullptr || s_Frame.m_Messages->empty())
        return;
    const int count = int(s_Frame.m_Messages->size());
    qkREPORT(wdMSG_INFO, "[fwkFrameWnd] flushing %d message%sfrom stack", count, count == 1 ? " " : "s ");
    s_Frame.m_Messages->clear();
}

// Takes the oldest message first. With nothing waiting it gives false and leaves the argument as
// it was.
bool fwkFrameWnd::PopFrameMessage(fwkFrameMessage& message)
{
    if (s_Frame.m_Messages == nullptr || s_Frame.m_Messages->empty())
        return false;
    message = s_Frame.m_Messages->front();
    s_Frame.m_Messages->pop_front();
    return true;
}

uint32_t fwkFrameWnd::GetFrameMessageCount()
{
    return s_Frame.m_Messages != nullptr ? uint32_t(s_Frame.m_Messages->size()) : 0;
}

// Stops video, sound, options and input first, then the messages and the window, and the engine
// near the end. Each pointer or flag is cleared after its step, so that a later start-up begins
// from an empty state.
int fwkFrameWnd::StaticShutdown()
{
    qkREPORT(wdMSG_INFO, "[STATIC SHUTDOWN] Start");
    if (s_Frame.m_VideoStarted)
        wdGetProgramHooks().m_StopVideo();
    s_Frame.m_VideoStarted = false;
    if (s_Frame.m_SoundStarted)
        wdGetProgramHooks().m_StopSoundEngine();
    s_Frame.m_SoundStarted = false;
    // The graphics options go while the tables they fill still exist (not at the program's exit).
    if (s_Frame.m_OptionsIgnited)
        wdGetProgramHooks().m_StopGraphicsOptions();
    s_Frame.m_OptionsIgnited = false;
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        // Asked for and applied at once, because no further frame will come to carry out a waiting
        // request.
        engine->RequestProfilerStop();
        engine->ApplyProfilerRequests();
    }
    qkREPORT(wdMSG_INFO, "shuting down the input library...");
    qiInputDx8::ReleaseDevices();

    if (s_Frame.m_Messages != nullptr)
    {
        const size_t count = s_Frame.m_Messages->size();
        if (count != 0)
        {
            qkREPORT(wdMSG_WARNING, "[fwkFrameWnd] message stack is not empty (%d message%s)", int(count),
                     count == 1 ? " left" : "s left");
            FlushFrameMessages();
        }
        delete s_Frame.m_Messages;
        s_Frame.m_Messages = nullptr;
    }
    pfWnd window = s_Frame.m_MainWindow;
    // The window may already be gone. If it still exists its frame pointer is removed, so that
    // messages arriving during the shutdown go to the window manager's procedure and not to a
    // frame that may no longer exist.
    if (window != nullptr && pfIsWindow(window))
        pfSetWindowUserData(window, 0);
    s_Frame.m_MainWindow = nullptr;
    if (s_Frame.m_Accelerators != nullptr)
        pfDestroyAcceleratorTable(s_Frame.m_Accelerators);
    s_Frame.m_Accelerators = nullptr;
    if (s_Frame.m_Manager != nullptr)
    {
        s_Frame.m_Manager->DeleteAll();
        // The main window the start-up made goes with it; a window the editor gave stays the editor's.
        if (s_Frame.m_OwnsWindow && window != nullptr && pfIsWindow(window))
            pfDestroyWindow(window);
        s_Frame.m_OwnsWindow = false;
        delete s_Frame.m_Manager;
        s_Frame.m_Manager = nullptr;
        // A later start-up in the same process registers the class again.
        pfUnregisterClass(qoWin32Manager::GetMainClassName());
    }

    qkREPORT(wdMSG_INFO, "shuting down the graphics engine...");
    qgProfilerDisplay::Shutdown();
    wdEmptyRenderHooks();
    qgEngineDx::Destroy();
    // Deleted only after the engine, which may still hold the pointer when Start never got as far
    // as releasing the picture.
    qkDELETE(s_Frame.m_LoadingPicture);
    s_Frame.m_LoadingPicture = nullptr;
    // Withdrawn only if the published settings are still these; settings put there by other code
    // stay. This comes before the deletion so that no reader is left with a dead pointer.
    if (fwkGetGlobalSettings() == s_Frame.m_GlobalSettings)
        fwkSetGlobalSettings(nullptr);
    delete s_Frame.m_GlobalSettings;
    s_Frame.m_GlobalSettings = nullptr;
    s_Frame.m_Ignited = false;
    // The next start-up then measures its loading times from its own first call.
    s_Frame.m_ProgressCalls = 0;
    qkREPORT(wdMSG_INFO, "[STATIC SHUTDOWN] End");
    return 0;
}

// Finds the frame through the window's user data, which Start sets and a close or the shutdown
// clears, and turns window messages into calls of the frame's handlers.
intptr_t fwkFrameWnd::FrameWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    fwkFrameWnd* frame = reinterpret_cast<fwkFrameWnd*>(pfGetWindowUserData(window));
    // Messages that come before Start or after a close have no frame, so the window manager's
    // procedure deals with them.
    if (frame == nullptr)
    {
        if (qoWin32Manager::Get() != nullptr)
            return qoWin32Manager::MainWindowProcW(window, message, wparam, lparam);
        return -1;
    }
    if (pfMenu menu = pfGetMenu(window))
        for (uint32_t item : {40022u, 40023u, 40012u, 40025u})
            pfEnableMenuItem(menu, item, pfMF_GRAYED);

    // The cast to 16 bits keeps the sign: a low word of 0xFFF6 is -10, not 65526. Positions left
    // of or above the client area need this. The values mean something only for the mouse messages
    // below.
    const int16_t x = int16_t(lparam & 0xFFFF);
    const int16_t y = int16_t((lparam >> 16) & 0xFFFF);
    switch (message)
    {
    case pfWM_CLOSE:
        s_Frame.m_QuitRequested = true;
        // Further messages no longer reach the frame once the close is accepted. The window itself
        // isn't destroyed here: the posted quit ends MessageLoop, and StaticShutdown destroys the
        // window if the start-up made it.
        pfSetWindowUserData(window, 0);
        pfPostQuitMessage(0);
        return 0;
    case pfWM_SETCURSOR:
        // The overlay's cursor object answers once the frame is up; until then the message is left alone.
        if (s_Frame.m_Ignited && wdGetOverlayHooks().m_CursorOnSetCursor())
            return 1;
        return 0;
    // Answered here, so the default handling of Alt with a character, which would look for a menu
    // entry, doesn't take place.
    case pfWM_ACTIVATE:
    case pfWM_SYSCHAR:
        return 0;
    case pfWM_KEYDOWN:
    case pfWM_KEYUP:
        frame->OnKey(int(wparam), message == pfWM_KEYDOWN);
        return 0;
    // Returning 0 for the IME character also keeps the default procedure from turning it into a
    // second WM_CHAR.
    case pfWM_CHAR:
    case pfWM_IME_CHAR:
        frame->OnChar(int(wparam));
        return 0;
    case pfWM_COMMAND: {
        const uint32_t notification = uint32_t((wparam >> 16) & 0xFFFF);
        const uint32_t id = uint32_t(wparam & 0xFFFF);
        // The high word is 0 for a menu entry and 1 for an accelerator. Other notifications come
        // from controls; they are reported and passed on to the window manager.
        if (notification == 0 || notification == 1)
        {
            frame->OnCommand(int(wparam), notification == 1);
            return 0;
        }
        qkREPORT(wdMSG_WARNING, "[fwkFrameWnd] unhandled WM_COMMAND (%d::%d)", int(notification), int(id));
        return qoWin32Manager::Get() != nullptr ? qoWin32Manager::MainWindowProcW(window, message, wparam, lparam) : 0;
    }
    case pfWM_MOUSEMOVE:
        // In full screen, once the start-up is done, the entry isn't tracked and moves go straight
        // to the frame.
        if (!s_Frame.m_Ignited || !s_Frame.m_Requested.m_FullScreen)
        {
            if (!s_Frame.m_MouseInside)
            {
                // Windows reports a leave only once per request, so the tracking is asked for
                // again at each entry.
                pfTrackMouseLeave(window);
                s_Frame.m_MouseInside = true;
                frame->OnMouseEnter();
                pfBringWindowToTop(window);
            }
        }
        frame->OnMouseMove(x, y);
        return 0;
    case pfWM_LBUTTONDOWN:
    case pfWM_LBUTTONUP:
        // The frame's button numbers are 0 for left, 1 for middle and 2 for right, in the double
        // clicks as well.
        frame->OnMouseButton(0, message == pfWM_LBUTTONDOWN);
        return 0;
    case pfWM_RBUTTONDOWN:
    case pfWM_RBUTTONUP:
        frame->OnMouseButton(2, message == pfWM_RBUTTONDOWN);
        return 0;
    case pfWM_MBUTTONDOWN:
    case pfWM_MBUTTONUP:
        frame->OnMouseButton(1, message == pfWM_MBUTTONDOWN);
        return 0;
    case pfWM_LBUTTONDBLCLK:
        frame->OnDoubleClick(0);
        return 0;
    case pfWM_RBUTTONDBLCLK:
        frame->OnDoubleClick(2);
        return 0;
    case pfWM_MBUTTONDBLCLK:
        frame->OnDoubleClick(1);
        return 0;
    case pfWM_MOUSEWHEEL:
        // The high word is signed, with 120 for one notch: 0xFF88 becomes -120, a turn towards the
        // user.
        frame->OnWheel(int16_t((wparam >> 16) & 0xFFFF));
        return 0;
    case pfWM_MOUSELEAVE:
        s_Frame.m_MouseInside = false;
        frame->OnMouseLeave();
        return 0;
    default:
        return qoWin32Manager::Get() != nullptr ? qoWin32Manager::MainWindowProcW(window, message, wparam, lparam)
                                                : pfDefWindowProc(window, message, wparam, lparam);
    }
}

// A deferred request waits for ProfileApplyRequests, which UpdateAndRender calls once a pass, so
// that profiling doesn't begin in the middle of a frame.
void fwkFrameWnd::ProfileRequestStart(bool deferred)
{
    if (deferred)
        s_Frame.m_ProfileStartPending = true;
    else
        s_Frame.m_Profiling = true;
}

void fwkFrameWnd::ProfileRequestStop(bool deferred)
{
    if (deferred)
        s_Frame.m_ProfileStopPending = true;
    else
        s_Frame.m_Profiling = false;
}

void fwkFrameWnd::ProfileApplyRequests()
{
    if (s_Frame.m_ProfileStartPending)
        s_Frame.m_Profiling = true;
    // Tested after the start, so a stop wins when both are waiting.
    if (s_Frame.m_ProfileStopPending)
        s_Frame.m_Profiling = false;
    s_Frame.m_ProfileStartPending = false;
    s_Frame.m_ProfileStopPending = false;
}

bool fwkFrameWnd::IsProfiling()
{
    return s_Frame.m_Profiling;
}

fwkFrameWnd* fwkFrameWnd::GetActiveFrame()
{
    return s_Frame.m_ActiveFrame;
}

void fwkFrameWnd::SetActiveFrame(fwkFrameWnd* frame)
{
    s_Frame.m_ActiveFrame = frame;
}

// Only records the wish for StaticIgnite and its helpers; neither the window nor the device
// changes.
void fwkFrameWnd::SetRequestedMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen)
{
    s_Frame.m_Requested.m_Width = width;
    s_Frame.m_Requested.m_Height = height;
    s_Frame.m_Requested.m_Depth = depth;
    s_Frame.m_Requested.m_FullScreen = fullScreen;
}

// Records the mode without changing the device. ChangeMode compares with these values, so a wrong
// record would make it skip a change that is needed.
void fwkFrameWnd::SetCurrentMode(uint32_t width, uint32_t height, uint32_t depth, bool fullScreen)
{
    s_Frame.m_Current.m_Width = width;
    s_Frame.m_Current.m_Height = height;
    s_Frame.m_Current.m_Depth = depth;
    s_Frame.m_Current.m_FullScreen = fullScreen;
}

// Answers from the requested mode, not from the current one.
bool fwkFrameWnd::IsFullScreen()
{
    return s_Frame.m_Requested.m_FullScreen;
}

uint32_t fwkFrameWnd::GetRequestedWidth()
{
    return s_Frame.m_Requested.m_Width;
}

uint32_t fwkFrameWnd::GetRequestedHeight()
{
    return s_Frame.m_Requested.m_Height;
}

uint32_t fwkFrameWnd::GetRequestedDepth()
{
    return s_Frame.m_Requested.m_Depth;
}

// The size in force, signed so that layout code can subtract from it. The GetRequested methods
// give the wish instead.
int32_t fwkFrameWnd::GetScreenWidth()
{
    return int32_t(s_Frame.m_Current.m_Width);
}

int32_t fwkFrameWnd::GetScreenHeight()
{
    return int32_t(s_Frame.m_Current.m_Height);
}

pfWnd fwkFrameWnd::GetMainWindow()
{
    return s_Frame.m_MainWindow;
}

bool fwkFrameWnd::IsIgnited()
{
    return s_Frame.m_Ignited;
}

// Set by the close message for others to ask about; MessageLoop itself ends on WM_QUIT and doesn't
// read the flag.
bool fwkFrameWnd::IsQuitRequested()
{
    return s_Frame.m_QuitRequested;
}

void fwkFrameWnd::SetQuitRequested(bool quit)
{
    s_Frame.m_QuitRequested = quit;
}

bool fwkFrameWnd::IsHardwareCursor()
{
    return s_Frame.m_HardwareCursor;
}

void fwkFrameWnd::SetHardwareCursor(bool on)
{
    s_Frame.m_HardwareCursor = on;
}

bool fwkFrameWnd::IsCustomCursor()
{
    return s_Frame.m_CustomCursor;
}

void fwkFrameWnd::SetCustomCursor(bool on)
{
    s_Frame.m_CustomCursor = on;
}

int fwkFrameWnd::GetLastPercent()
{
    return s_Frame.m_Percent;
}

// Null when no path was set. The pointer leads into the stored text, so it holds only until the
// next SetStartArchivePath.
const char* fwkFrameWnd::GetStartArchivePath()
{
    return s_Frame.m_HasStartArchive ? s_Frame.m_StartArchive.c_str() : nullptr;
}

void fwkFrameWnd::SetStartArchivePath(const char* path)
{
    s_Frame.m_HasStartArchive = path != nullptr;
    s_Frame.m_StartArchive = path != nullptr ? path : "";
}

const char* fwkFrameWnd::GetSituationName()
{
    return s_Frame.m_HasSituation ? s_Frame.m_Situation.c_str() : nullptr;
}

void fwkFrameWnd::SetSituationName(const char* name)
{
    s_Frame.m_HasSituation = name != nullptr;
    s_Frame.m_Situation = name != nullptr ? name : "";
}

// Runs one frame from its creation to its Shutdown. Any failure of Start becomes 1, and the frame
// object is not deleted here.
int fwkFrameWnd::Run(fwkFrameWnd* frame)
{
    if (Start(frame, 0) != 0)
        return 1;
    frame->MessageLoop();
    frame->Shutdown();
    // Cleared after the frame's Shutdown, so messages of type 1 sent during it still arrive.
    s_Frame.m_ActiveFrame = nullptr;
    s_Frame.m_Creating = false;
    return 0;
}

// Creates the frame and makes it the active one; gives 0 or the error of Create. Messages left in
// the queue from before are dropped first, so the new frame sees only its own.
int fwkFrameWnd::Start(fwkFrameWnd* frame, int value)
{
    FlushFrameMessages();
    // Set before Create, so that window messages arriving during the creation already reach this
    // frame.
    if (s_Frame.m_MainWindow != nullptr)
        pfSetWindowUserData(s_Frame.m_MainWindow, reinterpret_cast<intptr_t>(frame));
    s_Frame.m_Creating = true;
    s_Frame.m_ShowPending = false;
    const int created = frame->Create(value);
    s_Frame.m_Creating = false;
    if (created != 0)
    {
        qkREPORT(wdMSG_ERROR, "[fwkFrameWnd] the frame could not be created (%d)", created);
        s_Frame.m_ShowPending = false;
        return created;
    }
    // Carries out the show that Show held back, and draws the full bar while the loading picture
    // still exists.
    if (s_Frame.m_ShowPending)
    {
        s_Frame.m_ShowPending = false;
        frame->Show(true);
        ShowLoadingProgress(100);
    }
    // Set only after a successful creation; during Create, Start has not yet made this frame the
    // receiver of type 1 messages.
    s_Frame.m_ActiveFrame = frame;
    if (s_Frame.m_LoadingPicture != nullptr)
    {
        // The engine has to let go of the picture before it is deleted on the next line.
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->SetLoadingPicture(nullptr);
        qkDELETE(s_Frame.m_LoadingPicture);
        s_Frame.m_LoadingPicture = nullptr;
    }
    wdGetGeneralHooks().m_ShowSystemCursor(true);
    return 0;
}

uint32_t fwkFrameWnd::GetIdlePasses()
{
    return s_Frame.m_IdlePasses;
}

void fwkFrameWnd::ReadTestSettings()
{
    // The test settings: close after so many idle passes, and the picture of one pass.
    const char* quitAfter = std::getenv("VH_QUIT_AFTER");
    // A text that doesn't start with a number gives 0, which means no automatic close.
    s_Frame.m_QuitPasses = quitAfter != nullptr ? std::strtol(quitAfter, nullptr, 10) : 0;
    s_Frame.m_ShotPass = 0;
    s_Frame.m_ShotFile.clear();
    if (const char* shot = std::getenv("VH_SCREENSHOT"))
    {
        char* end = nullptr;
        s_Frame.m_ShotPass = std::strtol(shot, &end, 10);
        // "120,shot.jpg" asks for a picture of pass 120 in the file shot.jpg. "120" and "120,"
        // have no file name, so they are reported and no picture is taken.
        if (end != nullptr && *end == ',' && end[1] != 0)
            s_Frame.m_ShotFile = end + 1;
        else
        {
            qkREPORT(wdMSG_WARNING, "[fwkFrameWnd] VH_SCREENSHOT is not pass,file: %s", shot);
            s_Frame.m_ShotPass = 0;
        }
    }
    s_Frame.m_IdlePasses = 0;
}

// One idle pass: queued messages, input, profiler requests, then the frame's Update. With
// VH_QUIT_AFTER at 100, pass 100 runs in full and posts the close, and a further call returns at
// once.
void fwkFrameWnd::UpdateAndRender()
{
    // Once the last pass a test asked for has run, the close it posted is on its way: an idle step reached
    // before the close is handled runs no further pass.
    if (s_Frame.m_QuitPasses > 0 && s_Frame.m_IdlePasses >= uint32_t(s_Frame.m_QuitPasses))
        return;
    // Frame messages posted since the last pass go first, in order.
    fwkFrameMessage message;
    // Runs until the queue is empty, so a message that a handler posts is still delivered in this
    // pass. The text belongs to the local message and is valid only during the call.
    while (PopFrameMessage(message))
        OnMessage(message.m_Id, message.m_Type, reinterpret_cast<intptr_t>(message.m_Text.c_str()));
    if (qiInputDx8* input = qiInputDx8::Get())
        input->Update();
    // The profiler's frame step is the world's, at the end of each frame it draws (once a frame, not twice).
    ProfileApplyRequests();
    const uint32_t pass = ++s_Frame.m_IdlePasses;
    // Requested before Update, so that the engine knows of it when this pass is drawn.
    if (s_Frame.m_ShotPass > 0 && pass == uint32_t(s_Frame.m_ShotPass))
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->RequestScreenshot(s_Frame.m_ShotFile.c_str(), nullptr, 1);
    {
        qkPROBASE_SCOPE("MainLoop");
        Update();
    }
    if (s_Frame.m_QuitPasses > 0 && pass == uint32_t(s_Frame.m_QuitPasses))
    {
        // With a window the test ends through the ordinary close message, so the same steps run as
        // when a user closes it. Without one only the quit message can end the loop.
        if (s_Frame.m_MainWindow != nullptr && pfIsWindow(s_Frame.m_MainWindow))
            pfPostMessage(s_Frame.m_MainWindow, pfWM_CLOSE, 0, 0);
        else
            pfPostQuitMessage(0);
    }
}

// Handles waiting messages one after another and runs an idle pass only when none is left, so
// input is dealt with before the next picture. Returns on WM_QUIT.
void fwkFrameWnd::MessageLoop()
{
    ReadTestSettings();
    pfMsg msg;
    for (;;)
    {
        if (pfPeekMessage(msg, true))
        {
            if (msg.m_Message == pfWM_QUIT)
                break;
            // A key that was an accelerator has already become a command; translating it as well
            // would also deliver it as a typed key.
            if (s_Frame.m_Accelerators != nullptr &&
                pfTranslateAccelerator(s_Frame.m_MainWindow, s_Frame.m_Accelerators, msg))
                continue;
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
            continue;
        }
        // The queue is empty: one idle pass.
        UpdateAndRender();
    }
}
