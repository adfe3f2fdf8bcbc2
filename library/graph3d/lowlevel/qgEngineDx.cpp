// qgEngineDx: the engine's construction, errors, instructions, frames, transforms, listeners and queries.
#include "qgEngineDx.h"
#include "qgBufferEpoch.h"

#include "dispDev.h"
#include "motActorMotionBank.h"
#include "pfDirect3D.h"
#include "pfMessageBox.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgColorType.h"
#include "qgDrawRecord.h"
#include "qgEngineBank.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qgImageClass.h"
#include "qgParticleDraw.h"
#include "qgQuadRenderer.h"
#include "qgRenderTargetDx.h"
#include "qgShadowMapCtrl.h"
#include "qgShape3D.h"
#include "qgStats.h"
#include "qgTextureBank.h"
#include "qgTextureCtrl.h"
#include "qgVBCtrl.h"
#include "qkClock.h"
#include "qkErrorManager.h"
#include "qkGlobals.h"
#include "qkInstruction.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkProbaseScope.h"
#include "qkVString.h"

#include <cstdio>
#include <cstring>

namespace {

// The one engine of the program. The constructor stores it and the destructor clears it, and the
// instruction handlers, the profiler counter and the error handler reach the engine through it, so
// each of them has to cope with null.
qgEngineDx* s_Engine = nullptr;

// The engine's error codes and their names; all but "Trace" go to the engine's handler.
struct EngineCode
{
    uint32_t m_Code;
    const char* m_Name;
};
const EngineCode s_EngineCodes[] = {
    {0x80000100, "Graph Error"},          {0x80000101, "Bad version"},
    {0x80000102, "Enum device error"},    {0x80000103, "Mode error"},
    {0x80000104, "Window error"},         {0x80000105, "Init3D error"},
    {0x80000106, "Switch to REF"},        {0x80000107, "Font draw error"},
    {0x80000108, "Font init error"},      {0x80000109, "Font build error"},
    {0x8000010A, "Font open file"},       {0x8000010B, "State open file"},
    {0x8000010C, "Device lost error"},    {0x80000120, "Max open file"},
    {0x80000121, "Max parsing error"},    {0x80000140, "Image error"},
    {0x80000141, "Image read error"},     {0x80000142, "Image write error"},
    {0x80000143, "Image open error"},     {0x80000144, "Trace"},
    {0x80000145, "Shader parsing error"},
};

// The integers of one parameter word, separated by commas or blanks ("255,0,0"); at most max of them.
uint32_t ReadInts(const qkString& word, int32_t* values, uint32_t max)
{
    // The word is const, so the commas are turned into blanks in a copy: "255,0,0" is parsed as
    // "255 0 0" and gives 3.
    qkString text = word;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] == ',')
            text[i] = ' ';
    uint32_t count = 0;
    uint32_t position = 0;
    // The limit is tested before the parse, so nothing is written past values[max - 1]. The loop
    // ends at the first failed parse, and callers compare the returned count with the number they
    // need.
    while (count < max && text.qkParseNextInt(values[count], position))
        ++count;
    return count;
}

// A word counts as true only when an integer other than 0 is read from it; a word that yields no
// integer is false.
bool ReadBool(const qkString& word)
{
    int32_t value = 0;
    return ReadInts(word, &value, 1) == 1 && value != 0;
}

qgEngineDx* Engine()
{
    return qgEngineDx::Get();
}

void BkColorInstruction(const qkVString& words)
{
    // Alpha starts at 255, so three numbers give an opaque colour and a fourth replaces the alpha.
    // With fewer than three the background stays as it was.
    int32_t c[4] = {0, 0, 0, 255};
    if (Engine() == nullptr || ReadInts(words[1], c, 4) < 3)
        return;
    // Clamping to 0..255 comes before the conversion to unsigned and the shifts, so that a value
    // out of range cannot spill into the neighbouring channels: 300 becomes 255 and -5 becomes 0.
    // "255,128,0" packs to 0xFFFF8000.
    auto byte = [](int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    Engine()->SetBackgroundColor((byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]));
}

void FrameRateInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->ShowFrameRate(ReadBool(words[1]));
}

void MemoryInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->ShowMemory(ReadBool(words[1]));
}

void AllocInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->ShowAlloc(ReadBool(words[1]));
}

void NodesInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->ShowNodes(ReadBool(words[1]));
}

void WindowNameInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->SetWindowTitle(words[1].c_str());
}

// All four numbers are needed; a shorter list leaves the configured rectangle untouched.
// SetWindowRect stores them in the configuration and does not itself move a window.
void WindowInstruction(const qkVString& words)
{
    int32_t v[4] = {0, 0, 0, 0};
    if (Engine() != nullptr && ReadInts(words[1], v, 4) == 4)
        Engine()->SetWindowRect(v[0], v[1], v[2], v[3]);
}

void FullScreenInstruction(const qkVString& words)
{
    if (Engine() == nullptr)
        return;
    // A copy of the configuration is changed and written back whole, so the settings this
    // instruction does not name keep their values.
    qgDeviceConfigDx config = Engine()->GetDeviceConfig();
    // The parameter asks for full screen while the field holds the opposite: "1" sets m_Windowed
    // to false.
    config.m_Windowed = !ReadBool(words[1]);
    if (words.size() > 2)
    {
        qkString second = words[2];
        // The second word is compared in upper case, so "novsync" and "NoVSync" both match. It can
        // only switch m_VSync off; without it, or with another word, the configured value stays.
        second.MakeUpper();
        if (std::strcmp(second.c_str(), "NOVSYNC") == 0)
            config.m_VSync = false;
    }
    Engine()->SetDeviceConfig(config);
}

void FullScreenSizeInstruction(const qkVString& words)
{
    int32_t v[2] = {0, 0};
    if (Engine() != nullptr && ReadInts(words[1], v, 2) == 2)
        Engine()->SetFullScreenSize(v[0], v[1]);
}

void Set3DInstruction(const qkVString& words)
{
    if (Engine() == nullptr)
        return;
    // "AdapterNumber,DeviceType,VertexProcessing,Depth": the texts are words between the commas.
    qkVString parts;
    parts.Split(words[1], 0, ',');
    // These defaults stand for the parts that are left out: a parameter of "2" alone asks for
    // adapter 2, empty device and vertex processing texts, and a depth of 16.
    int32_t adapter = 0;
    int32_t depth = 16;
    if (!parts.empty())
        ReadInts(parts[0], &adapter, 1);
    if (parts.size() > 3)
        ReadInts(parts[3], &depth, 1);
    // The two zeros are the colour depth and the stencil bits, which the instruction has no
    // parameters for.
    Engine()->SetDevice3D(adapter, parts.size() > 1 ? parts[1].c_str() : "", parts.size() > 2 ? parts[2].c_str() : "",
                          0, 0, depth);
}

void DebugDrawInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->SetDebugDraw(ReadBool(words[1]));
}

void StatsInstruction(const qkVString& words)
{
    if (Engine() != nullptr)
        Engine()->SetStatsDisplay(ReadBool(words[1]));
}

// The size is fixed at InstructionCount + 1, so a new instruction needs InstructionCount raised
// too; the last row is the end marker, with no handler. The handlers read words[1] without testing
// the size, and each named row carries the count 1 for it. qgFullScreen, the only one to look at
// words[2], carries 1 and 2.
const qkInstructionDesc s_Instructions[qgEngineDx::InstructionCount + 1] = {
    {"qgBkColor", BkColorInstruction, 1, 1, "qgBkColor Red,Green,Blue"},
    {"qgFPS", FrameRateInstruction, 1, 1, "(same as qgFrameRate) : qgFPS Boolean"},
    {"qgFR", FrameRateInstruction, 1, 1, "(same as qgFrameRate) : qgFR Boolean"},
    {"qgFrameRate", FrameRateInstruction, 1, 1, "qgFrameRate Boolean"},
    {"qgMemory", MemoryInstruction, 1, 1, "qgMemory Boolean"},
    {"qgAlloc", AllocInstruction, 1, 1, "qgAlloc Boolean"},
    {"qgNodes", NodesInstruction, 1, 1, "qgNodes Boolean"},
    {"qgWindowName", WindowNameInstruction, 1, 1, "qkWindowName Name_without_space"},
    {"qgWindow", WindowInstruction, 1, 1, "qgWindow X,Y,Width,Height"},
    {"qgFullScreen", FullScreenInstruction, 1, 2, "qgFullScreen Boolean,novsync"},
    {"qgFullScreenSize", FullScreenSizeInstruction, 1, 1, "qgFullScreenSize Width,Height"},
    {"qgSet3D", Set3DInstruction, 1, 1, "qgSet3D AdapterNumber,DeviceType,VertexProcessing,Depth"},
    {"qgDebugDraw", DebugDrawInstruction, 1, 1, "Turn on/off immediate mode (qgDebugDraw Boolean)"},
    {"qgStats", StatsInstruction, 1, 1, "qgStats Boolean"},
    {"qgEndOfList", nullptr, 0, -1, ""},
};

} // namespace

// Construction leaves an engine that already answers state calls and queries: the helpers are
// made, then the detached null device, then the statistics' queries. Starting a real device is
// left to Begin3D, and registering the instructions to Init.
qgEngineDx::qgEngineDx() : m_Adapters(new qgAdapterRecordDx[MaxAdapters])
{
    m_Listeners.reserve(8);
    // Stored before any helper is made, so that code run by their constructors already finds the
    // engine through Get. Create relies on this line as well, since it does not keep the result of
    // new.
    s_Engine = this;
    qkProbase::SetCounter(&ReadPrimitiveCounter);
    if (qkMem* mem = qkMem::Get())
    {
        mem->SetCategory(22, "Graph", 256, 64, 0);
        mem->SetCategory(23, "Graph meshes", 0, 64, 64);
        mem->SetCategory(24, "Graph fonts", 0, 64, 64);
        mem->SetCategory(25, "Graph images", 0, 64, 64);
    }
    qkGlobals::InitClock();
    m_Stats = qkNEW(qkMEM_CAT_DEFAULT, qgStats);
    RegisterErrorCodes();
    m_QuadRenderer = qkNEW(qkMEM_CAT_DEFAULT, qgQuadRenderer);
    m_Shape3D = qkNEW(qkMEM_CAT_DEFAULT, qgShape3D);
    m_TextureBank = qkNEW(qkMEM_CAT_DEFAULT, qgTextureBank);
    m_VBCtrl = std::make_unique<qgVBCtrl>();
    m_FontManager = std::make_unique<qgFontManager>();
    MakeDetachedDevice();
    // This waits for MakeDetachedDevice, because before that call m_Device is null.
    m_Stats->MakeQueries();
}

// Teardown runs from the users of the device down to the device itself: End3D first, then the
// drawers and statistics, the font and buffer managers, the state cache, and the detached device
// last.
qgEngineDx::~qgEngineDx()
{
    if (s_Engine == this)
        End3D();
    // The loaders go before the drawers, as they were added after them.
    qkDELETE(m_TextureBank);
    qkDELETE(m_Shape3D);
    qkDELETE(m_QuadRenderer);
    qkDELETE(m_DebugFont);
    qkDELETE(m_Stats);
    // The fonts still alive let go of their pages and buffers while the banks are there.
    m_FontManager.reset();
    m_VBCtrl.reset();
    // The state cache was made over the device, so it goes before the detached device is deleted.
    m_DispDev.reset();
    m_Device = nullptr;
    delete m_Detached;
    m_Listeners.clear();
    if (s_Engine == this)
    {
        // The profiler holds a pointer to ReadPrimitiveCounter, which is withdrawn together with
        // the engine it reads. An engine that is no longer the current one leaves both alone.
        qkProbase::SetCounter(nullptr);
        s_Engine = nullptr;
    }
}

uint32_t qgEngineDx::ReadPrimitiveCounter()
{
    return s_Engine != nullptr ? s_Engine->m_PrimitivesDrawn : 0;
}

void qgEngineDx::MakeDetachedDevice()
{
    // The engine answers its state operations before (and without) a started device through a null device
    // of its own, which a started device replaces.
    std::unique_ptr<pfDirect3D> system = pfCreateNullDirect3D(pfDefaultNullMachine());
    pfD3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    parameters.Windowed = true;
    system->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_SOFTWARE_VERTEXPROCESSING, parameters, m_Detached);
    m_Device = m_Detached;
    // The capabilities are taken from the null device, so that GetCaps, the texture limits and the
    // pixel-shader version have values before Begin3D.
    m_Device->GetDeviceCaps(m_Caps);
    m_PixelShaderVersion = m_Caps.PixelShaderVersion;
    MakeDispDev();
}

void qgEngineDx::MakeDispDev()
{
    // The new cache is made before the old one goes, so that the current one is never none.
    const uint32_t stages = m_Device == m_Detached ? 8u : m_TrackedStages;
    std::unique_ptr<dispDev> next = std::make_unique<dispDev>(*m_Device, stages);
    m_DispDev = std::move(next);
}

qgEngineDx* qgEngineDx::Get()
{
    return s_Engine;
}

qgEngineDx* qgEngineDx::Create()
{
    // The result of new is not needed here: the constructor stores the object in s_Engine, which
    // is then returned.
    if (s_Engine == nullptr)
        new qgEngineDx();
    return s_Engine;
}

void qgEngineDx::Destroy()
{
    delete s_Engine;
    s_Engine = nullptr;
}

// Puts the clear and start viewports back to their defaults and registers the instruction table.
// Without an instruction registry that step is skipped, and the result is true either way.
bool qgEngineDx::Init()
{
    m_ClearViewPort = qgViewPortDx();
    m_StartViewPort = qgViewPortDx();
    if (qkInstruction* instructions = qkInstruction::Get())
        instructions->RegisterTable(s_Instructions);
    return true;
}

void qgEngineDx::UseNullMachine(const pfNullMachine& machine)
{
    // The engine keeps its own copy, so the caller's machine need not outlive the call.
    // GetNullControl answers from this copy and gives null when no machine was handed over.
    m_NullMachine = std::make_unique<pfNullMachine>(machine);
}

pfNullControl* qgEngineDx::GetNullControl() const
{
    return m_NullMachine ? m_NullMachine->m_Control.get() : nullptr;
}

const char* qgEngineDx::GetRenderSystemName() const
{
    return m_Direct3D ? m_Direct3D->GetName() : "";
}

const qkInstructionDesc* qgEngineDx::GetInstructionTable()
{
    return s_Instructions;
}

// A clock given through SetClock goes before the application's. With neither, the time stays 0, so
// the one-second tests in UpdateFrameRate and EndScene do not pass: the rate is not recomputed and
// the text cache is not swept.
uint64_t qgEngineDx::Now()
{
    qkClock* clock = m_Clock != nullptr ? m_Clock : qkGlobals::GetClock();
    return clock != nullptr ? clock->GetTime() : 0;
}

// A code without a text of its own gets the generic sentence. The closing line about the program's
// exit is added for an exitFlag of exactly 1, not for other nonzero values.
qkString qgEngineDx::GetErrorText(uint32_t code, int32_t exitFlag)
{
    qkString text;
    switch (code)
    {
    case ERR_WINDOW:
        text = "Unable to create the main window.";
        break;
    case ERR_INIT3D:
        text = "Unable to create the Direct3D device.";
        break;
    case MSG_NO_DIRECT3D:
        text = "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
               "installed on your system.";
        break;
    case MSG_NO_DEVICE:
        text = "Could not find any compatible Direct3D\ndevices.";
        break;
    case MSG_NO_WINDOWED:
        text = "This program cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
               "desktop settings to a\n16- or 32-bit display mode and re-run this\nprogram.";
        break;
    case MSG_NO_HARDWARE:
        text = "No hardware-accelerated Direct3D devices were found.\nCheck if your videocard driver is up to date and "
               "supports DirectX 9.0 \n.";
        break;
    default:
        text = "Generic application error.\n";
        break;
    }
    if (exitFlag == 1)
        text.Append("\n\nThis program will now exit.");
    return text;
}

// A static handler, so that it fits the error registry and works without an engine. It writes the
// error to the log and the debug output under the registry's lock, then shows a box: one with the
// failed expression for an assertion, otherwise one titled with the window title. It returns true
// on both paths.
bool qgEngineDx::OnEngineError(const qkErrorInfo& info)
{
    char name[512];
    if (info.m_Name != nullptr)
        std::snprintf(name, sizeof name, "%s", info.m_Name);
    else
        std::snprintf(name, sizeof name, "%x", info.m_Code);
    // Without a name the code is printed in hexadecimal, so 0x80000104 appears as "80000104".
    // snprintf cuts a longer name to the buffer and still ends it with a zero.
    if (qkErrorManager* manager = qkErrorManager::Get())
    {
        qkCriticalSection& lock = manager->GetLock();
        lock.Enter();
        qkErrorLogWrite(qkERROR_LOG_NAME, qkFileNameOfPath(info.m_File), info.m_Line, name, info.m_Message);
        qkErrorDebugOutput(info.m_File, info.m_Line, name, info.m_Message);
        lock.Leave();
    }
    // The box is shown outside the registry's lock, so that a handler run meanwhile cannot wait on it.
    if (info.m_Expression != nullptr)
    {
        char caption[600];
        std::snprintf(caption, sizeof caption, "Assertion failed : %s", info.m_Expression);
        pfMessageBox(caption, info.m_Message, pfMessageBoxButtons::RetryCancel, pfMessageBoxIcon::Information);
    }
    else
    {
        const char* caption = s_Engine != nullptr ? s_Engine->m_WindowTitle.c_str() : "Engine";
        pfMessageBox(caption, info.m_Message, pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error);
    }
    return true;
}

// Called once, from the constructor, so the error manager has to exist before the engine is made;
// otherwise no handler is registered. ERR_TRACE gets the trace handler, and the other codes in the
// table get OnEngineError.
void qgEngineDx::RegisterErrorCodes()
{
    qkErrorManager* manager = qkErrorManager::Get();
    if (manager == nullptr)
        return;
    for (const EngineCode& code : s_EngineCodes)
        manager->SetHandler({code.m_Code, code.m_Name, code.m_Code == ERR_TRACE ? qkTraceHandler : OnEngineError});
}

// Switching a category on also turns the overlay on, or its figures would not be seen. Switching
// one off leaves the overlay as it is, because other categories may still be shown;
// SetStatsDisplay turns it off.
void qgEngineDx::SwitchStats(uint32_t category, bool on)
{
    if (m_Stats != nullptr)
        m_Stats->SetFlag(category, on);
    if (on)
        m_StatsDisplay = true;
}

void qgEngineDx::SetWindowRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_Config.m_WindowX = x;
    m_Config.m_WindowY = y;
    m_Config.m_WindowWidth = width;
    m_Config.m_WindowHeight = height;
}

bool qgEngineDx::DrawStatistics()
{
    // EndScene draws the overlay itself; the frame's requests for it are counted here.
    if (!m_StatsDisplay || m_DebugFont == nullptr)
        return false;
    ++m_Counters.m_StatisticsDraws;
    return true;
}

void qgEngineDx::SetFullScreenSize(int32_t width, int32_t height)
{
    m_Config.m_FullScreenWidth = width;
    m_Config.m_FullScreenHeight = height;
}

void qgEngineDx::SetActivationCallbacks(void (*activate)(), void (*deactivate)())
{
    m_OnActivate = activate;
    m_OnDeactivate = deactivate;
}

// Asks the device for its state and keeps the answer in m_DeviceReady. Nothing is tested before a
// device is started and active, and the flag then keeps its last value.
void qgEngineDx::CheckDevice()
{
    if (!m_DeviceActive || !IsStarted())
        return;
    const pfHRESULT result = m_Device->TestCooperativeLevel();
    if (result == pfD3D_OK)
    {
        m_DeviceReady = true;
        return;
    }
    m_DeviceReady = false;
    // pfD3DERR_DEVICENOTRESET means that the device can be reset now; while it is merely lost
    // there is nothing to do but ask again later. A windowed back buffer follows the desktop's
    // format, which may have changed meanwhile, so the desktop mode is read again before the
    // reset. This method sets m_DeviceReady back to true only when a later test returns pfD3D_OK.
    if (result == pfD3DERR_DEVICENOTRESET && m_ActualWindowed)
    {
        qgAdapterRecordDx& adapter = m_Adapters[uint32_t(m_ChosenAdapter)];
        m_Direct3D->GetAdapterDisplayMode(uint32_t(m_ChosenAdapter), adapter.m_DesktopMode);
        m_PresentParameters.BackBufferFormat = adapter.m_DesktopMode.Format;
        ResetDevice();
    }
}

void qgEngineDx::ApplyViewPort(const qgViewPortDx& viewport)
{
    m_Device->SetViewport(
        {viewport.m_X, viewport.m_Y, viewport.m_Width, viewport.m_Height, viewport.m_MinZ, viewport.m_MaxZ});
}

// Clear is limited to the current viewport, so the right one has to be set before each clear. The
// viewport and target used are kept for GetLastClearViewPort and GetLastClearTarget. For the back
// buffer the clear viewport stays set afterwards, so a caller that draws into a smaller area sets
// its own after clearing.
const qgViewPortDx& qgEngineDx::ApplyClearViewPort()
{
    // The back buffer is cleared whole through the clear viewport; a render target in use is cleared in the
    // viewport it set, and so is the detached device of an engine that was never started.
    m_LastClearTarget = m_CurrentTarget;
    if (m_CurrentTarget != nullptr || !IsStarted())
        m_LastClearViewPort = GetDeviceViewPort();
    else
    {
        m_LastClearViewPort = m_ClearViewPort;
        ApplyViewPort(m_ClearViewPort);
    }
    return m_LastClearViewPort;
}

void qgEngineDx::ClearColor()
{
    ++m_Counters.m_ColourClears;
    m_LastClearColor = m_BackgroundColor;
    ApplyClearViewPort();
    // Only the target flag is passed, so the depth of 1.0 and the stencil of 0 are placeholders
    // and those buffers keep their contents. ClearZBuffer does the reverse, and its colour of 0 is
    // not used.
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, m_BackgroundColor, 1.0f, 0);
}

void qgEngineDx::ClearZBuffer(float z)
{
    ++m_Counters.m_DepthClears;
    ApplyClearViewPort();
    m_Device->Clear(0, nullptr, pfD3DCLEAR_ZBUFFER, 0, z, 0);
}

// Opens the frame's drawing. The flush, when asked for, waits for earlier commands before the
// scene starts. m_DeviceInScene tells whether the device's own scene is open, while m_InScene is
// the engine's answer to IsInScene.
void qgEngineDx::BeginScene(bool flush)
{
    if (flush)
        FlushPipeline();
    qkProbaseScope scope("qgEngineDx::BeginScene()");
    // The device scene is begun at most once, however often the frame asks.
    if (!m_DeviceInScene)
    {
        m_Device->BeginScene();
        m_DeviceInScene = true;
        ++m_Counters.m_Scenes;
    }
    m_FontManager->BeginFrame();
    if (m_ParticleDraw != nullptr)
        m_ParticleDraw->BeginFrame();
    // Counts the calls of this method, including those that find the device's scene already open.
    // UpdateFrameRate divides by this count and sets it back to 0.
    ++m_Frames;
    m_InScene = true;
}

// Closes the scene in a fixed order: the frame rate first, so that the overlay drawn next can show
// the new value, then the overlay while the device still accepts draws, then the device's scene,
// and the housekeeping last.
void qgEngineDx::EndScene()
{
    qkProbaseScope scope("qgEngineDx::EndScene()");
    UpdateFrameRate();
    // The statistics overlay goes into the scene before the device ends it.
    if (m_StatsDisplay && m_Stats != nullptr && m_DebugFont != nullptr)
        m_Stats->Draw();
    m_InScene = false;
    if (m_DeviceInScene)
    {
        m_Device->EndScene();
        m_DeviceInScene = false;
    }
    const uint64_t now = Now();
    // The text cache is swept at most about once a second. The first call only notes the time;
    // without m_SweepStarted the difference would be taken from 0 and a sweep would run at once.
    if (!m_SweepStarted)
    {
        m_SweepStarted = true;
        m_LastSweepTime = now;
    }
    else if (now - m_LastSweepTime > 1000)
    {
        m_LastSweepTime = now;
        m_FontManager->ExpireCache();
    }
    // A frame of this program may run several scenes (the reflection, the world, the loading screen): the
    // pending screenshot is taken after the frame's last one, when the frame presents.
    if (m_ScreenShotMode != 0)
        m_ScreenShotDue = true;
    // Cleared after the overlay has been drawn, so the statistics can still read this scene's
    // count. m_PrimitivesDrawn is left to run on for the profiler.
    m_Primitives = 0;
    if (m_ParticleDraw != nullptr)
        m_ParticleDraw->EndFrame();
}

// Averages over the frames since the last result and returns the former rate until more than 1000
// ms have passed. With 50 frames in 1250 ms it gives 50 * 1000 / 1250 = 40 frames per second and
// 1250 / 50 = 25 ms per frame, then starts a new count.
float qgEngineDx::UpdateFrameRate()
{
    const uint64_t now = Now();
    if (!m_FrameRateStarted)
    {
        // The first frame only starts the count.
        m_FrameRateStarted = true;
        m_LastFrameRateTime = now;
    }
    m_ElapsedMilliseconds = float(now - m_LastFrameRateTime);
    // The test of m_Frames avoids a division by zero when time has passed without a BeginScene;
    // the interval then simply goes on growing.
    if (m_ElapsedMilliseconds > 1000.0f && m_Frames > 0)
    {
        m_FramesPerSecond = float(m_Frames) * 1000.0f / m_ElapsedMilliseconds;
        m_MillisecondsPerFrame = m_ElapsedMilliseconds / float(m_Frames);
        m_Frames = 0;
        m_LastFrameRateTime = now;
    }
    return m_FramesPerSecond;
}

void qgEngineDx::SwapBuffers(const pfRECT* source, const pfRECT* destination, void* window)
{
    qkProbaseScope scope("qgEngineDx::SwapBuffers");
    ++m_Counters.m_Presents;
    // The capture comes before Present, because the back buffer need not keep its contents after
    // it. The flag is cleared first, so one request is not taken again at the next present.
    if (m_ScreenShotDue)
    {
        m_ScreenShotDue = false;
        CaptureScreenshot();
    }
    // A lost device shows in the next CheckDevice, not here.
    m_Device->Present(source, destination, window);
}

void qgEngineDx::FlushPipeline()
{
    qkProbaseScope scope("qgEngineDx::FlushPipeline()");
    // Waiting is all that is wanted: the device runs every command given so far, and no pixel is written.
    m_Device->Finish();
}

// Stores the matrix for GetWorldViewProj and marks the product stale. Without apply the device
// keeps its former world matrix, which suits drawing that takes its transform from the cache.
void qgEngineDx::SetWorldMatrix(const qmMatrix& m, bool apply)
{
    m_World = m;
    m_WorldDirty = true;
    if (apply)
        m_Device->SetTransform(pfD3DTS_WORLD, m.GetElements());
}

void qgEngineDx::SetViewMatrix(const qmMatrix& m, bool apply)
{
    m_View = m;
    // With row vectors the last row of the inverse view is the camera's position in the world, and
    // m_Eye is read from it. A view that cannot be inverted gives the identity, and so an eye at
    // (0, 0, 0).
    if (!m_InverseView.Inverse(m))
        m_InverseView.SetIdentity();
    m_Eye[0] = m_InverseView.At(3, 0);
    m_Eye[1] = m_InverseView.At(3, 1);
    m_Eye[2] = m_InverseView.At(3, 2);
    m_ViewProjDirty = true;
    if (apply)
        m_Device->SetTransform(pfD3DTS_VIEW, m.GetElements());
}

void qgEngineDx::SetProjectionMatrix(const qmMatrix& m, bool apply)
{
    m_Projection = m;
    m_ViewProjDirty = true;
    if (apply)
        m_Device->SetTransform(pfD3DTS_PROJECTION, m.GetElements());
}

// Sets both camera matrices in the cache and on the device. The combined product is only marked
// stale, so the two changes together cost one computation at the next GetWorldViewProj.
void qgEngineDx::SetCameraMatrices(const qmMatrix& view, const qmMatrix& projection)
{
    SetViewMatrix(view, true);
    m_Projection = projection;
    m_ViewProjDirty = true;
    m_Device->SetTransform(pfD3DTS_PROJECTION, projection.GetElements());
}

// Computes only what has changed since the last call. With the camera set once and 100 objects
// each setting a world matrix and asking, view by projection is computed once and the full product
// 100 times. The pointer is to a member, which a later call may overwrite.
const qmMatrix* qgEngineDx::GetWorldViewProj()
{
    if (m_ViewProjDirty)
    {
        m_ViewProj.SetProduct(m_Projection, m_View); // view first, then the projection
        m_ViewProjDirty = false;
        // A new view-projection makes the full product stale even when the world matrix has not
        // changed.
        m_WorldDirty = true;
        ++m_ViewProjComputations;
    }
    if (m_WorldDirty)
    {
        m_WorldViewProj.SetProduct(m_ViewProj, m_World);
        m_WorldDirty = false;
        ++m_WorldViewProjComputations;
    }
    return &m_WorldViewProj;
}

// Nothing tests for duplicates: a listener added twice is told twice at each loss and reset, and a
// single RemoveDynamicTextureOwner takes out both entries.
void* qgEngineDx::AddDynamicTextureOwner(qgDeviceListener* listener)
{
    m_Listeners.push_back(listener);
    return &m_Listeners.back();
}

void qgEngineDx::RemoveDynamicTextureOwner(qgDeviceListener* listener)
{
    std::erase(m_Listeners, listener);
}

// Direct3D refuses to reset a device while default-pool resources are still alive, so everything
// holding them lets go here. Parts made on demand are tested first, as they may not exist yet.
void qgEngineDx::OnLostDevice()
{
    qgBufferEpoch::Change();
    if (m_ExtraDepth != nullptr)
    {
        m_Device->ReleaseSurface(m_ExtraDepth);
        m_ExtraDepth = nullptr;
    }
    // The managers first, buffers before textures, then the banks' shaders and effects, the engine's own
    // targets, the statistics and the shadow maps; the listeners last.
    if (m_VBCtrl)
        m_VBCtrl->OnLostDevice();
    if (m_TextureCtrl)
        m_TextureCtrl->OnLostDevice();
    if (m_EngineBank)
        m_EngineBank->OnLostDevice();
    // The target objects stay and only their textures go, so references handed out by the target
    // getters remain valid.
    ReleaseTargetTextures();
    if (m_Stats != nullptr)
        m_Stats->OnLostDevice();
    if (m_ShadowMapCtrl)
        m_ShadowMapCtrl->OnLostDevice();
    // A listener may unregister another while it is told: the list is walked over a copy.
    const std::vector<qgDeviceListener*> listeners = m_Listeners;
    for (qgDeviceListener* listener : listeners)
        listener->OnLostDevice();
}

int32_t qgEngineDx::OnResetDevice()
{
    qgBufferEpoch::Change();
    // The texture manager comes back before the vertex buffers (the reverse of the loss), then the state
    // cache's states, the banks, the statistics and the shadow maps; the listeners last.
    if (m_TextureCtrl)
        m_TextureCtrl->OnResetDevice();
    if (m_VBCtrl)
        m_VBCtrl->OnResetDevice();
    if (m_DispDev)
        m_DispDev->ResetStates();
    if (m_EngineBank)
        m_EngineBank->OnResetDevice();
    if (m_Stats != nullptr)
        m_Stats->OnResetDevice();
    if (m_ShadowMapCtrl)
        m_ShadowMapCtrl->OnResetDevice();
    const std::vector<qgDeviceListener*> listeners = m_Listeners;
    for (qgDeviceListener* listener : listeners)
        listener->OnResetDevice();
    // The depth surface is made after everything else has come back, and its result is the result
    // of the whole call. OnLostDevice released the former one.
    return CreateDepthSurface();
}

uint32_t qgEngineDx::GetAvailableTextureMem() const
{
    return m_Device->GetAvailableTextureMem();
}

// Usage is the drop in available memory since the device was created: 500 units then and 420 now
// give 80. When more is available than at creation the result is 0, where the unsigned subtraction
// would wrap to a huge number.
uint32_t qgEngineDx::GetUsedTextureMem() const
{
    // Before the first device (or over the detached one) nothing was measured: nothing is in use.
    const uint32_t available = m_Device->GetAvailableTextureMem();
    return m_TextureMemAtCreation > available ? m_TextureMemAtCreation - available : 0;
}

uint32_t qgEngineDx::GetBackBufferColorType() const
{
    return qgColorTypeOfFormat(m_BackBufferDesc.Format);
}

// Gives a small class number for the automatic depth buffer's format, not the format itself. 0
// means that there is no automatic depth buffer, and a format not listed below gives 2.
uint32_t qgEngineDx::GetDepthBufferType() const
{
    if (!m_PresentParameters.EnableAutoDepthStencil)
        return 0;
    switch (m_PresentParameters.AutoDepthStencilFormat)
    {
    case pfD3DFMT_D15S1:
        return 1;
    case pfD3DFMT_D16_LOCKABLE:
        return 3;
    case pfD3DFMT_D32:
        return 4;
    case pfD3DFMT_D24S8:
        return 5;
    case pfD3DFMT_D24X8:
        return 6;
    case pfD3DFMT_D24X4S4:
        return 7;
    default:
        return 2;
    }
}

// Reads the viewport from the device at each call, so it also shows one set without the engine.
// The reference is to a member that the next call overwrites; copy it to keep the values, as
// ApplyClearViewPort does.
const qgViewPortDx& qgEngineDx::GetDeviceViewPort()
{
    pfD3DVIEWPORT9 v;
    m_Device->GetViewport(v);
    m_DeviceViewPort = {v.X, v.Y, v.Width, v.Height, v.MinZ, v.MaxZ};
    return m_DeviceViewPort;
}

void qgEngineDx::SetViewPort(const qgViewPortDx& viewport)
{
    ApplyViewPort(viewport);
}

qkString qgEngineDx::GetAdapterDescription() const
{
    qkString text;
    // The sign is tested before the cast, so a negative index gives an empty text instead of
    // becoming a large unsigned one.
    if (m_ChosenAdapter >= 0 && uint32_t(m_ChosenAdapter) < MaxAdapters)
        text = m_Adapters[uint32_t(m_ChosenAdapter)].m_Identifier.Description;
    return text;
}

// Only records the size. GetRenderTarget and GetScaledRenderTarget pass it on at their next call,
// while the shadow target keeps its own fixed size.
void qgEngineDx::SetSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
}

void qgEngineDx::ReleaseTargetTextures()
{
    if (m_Target)
        m_Target->ReleaseTexture();
    if (m_ShadowTarget)
        m_ShadowTarget->ReleaseTexture();
    for (auto& entry : m_ScaledTargets)
        entry.second->ReleaseTexture();
}

qgRenderTargetDx& qgEngineDx::GetRenderTarget()
{
    if (!m_Target)
        m_Target = std::make_unique<qgRenderTargetDx>(*this, "Engine");
    // Repeated at each request, so the target follows a changed frame size or background colour.
    // The shadow target below is set up once only, when it is made.
    m_Target->SetUp(m_Width, m_Height, m_BackgroundColor);
    return *m_Target;
}

qgRenderTargetDx& qgEngineDx::GetShadowRenderTarget()
{
    if (!m_ShadowTarget)
    {
        m_ShadowTarget = std::make_unique<qgRenderTargetDx>(*this, "Shadow");
        m_ShadowTarget->SetUp(2048, 2048, 0xFFFFFFFF);
    }
    return *m_ShadowTarget;
}

qgShadowMapCtrl& qgEngineDx::GetShadowMapCtrl()
{
    if (!m_ShadowMapCtrl)
        m_ShadowMapCtrl = std::make_shared<qgShadowMapCtrl>(*this);
    return *m_ShadowMapCtrl;
}

// Keeps one target for each scale and makes it at the first request. The size is cut down to whole
// pixels: a width of 641 at 0.5 gives 320. The targets are held by pointer, so a reference stays
// valid when the list grows.
qgRenderTargetDx& qgEngineDx::GetScaledRenderTarget(float scale, uint32_t clearColour)
{
    qgRenderTargetDx* target = nullptr;
    for (auto& entry : m_ScaledTargets)
        if (entry.first == scale)
            target = entry.second.get();
    if (target == nullptr)
    {
        m_ScaledTargets.emplace_back(scale, std::make_unique<qgRenderTargetDx>(*this, "Scaled"));
        target = m_ScaledTargets.back().second.get();
    }
    target->SetUp(uint32_t(float(m_Width) * scale), uint32_t(float(m_Height) * scale), clearColour);
    return *target;
}

void qgEngineDx::SetClipPlane(uint32_t index, const qmPlane& plane)
{
    // The mask has a single bit, so enabling one plane turns the others off: index 2 writes 4. An
    // index of 32 or more writes 0, because shifting a 32-bit value that far is undefined.
    SetRenderState(RS_CLIPPLANEENABLE, index < 32 ? 1u << index : 0u);
    m_ClipPlane = plane;
    // The plane reaches the device too (in world space, as the fixed function clips): enabling alone clipped
    // with whatever plane the device held.
    const float plane4[4] = {plane.x, plane.y, plane.z, plane.w};
    GetDispDev().SetClipPlane(index, plane4);
}

void qgEngineDx::DisableClipPlanes()
{
    SetRenderState(RS_CLIPPLANEENABLE, 0);
}

// The bank is made at the first request, so loss, reset and FlushAllBank test the pointer instead
// of calling this. GetMotionBank comes through here and may therefore create it.
qgEngineBank& qgEngineDx::GetEngineBank()
{
    if (!m_EngineBank)
        m_EngineBank = std::make_unique<qgEngineBank>();
    return *m_EngineBank;
}

motActorMotionBank& qgEngineDx::GetMotionBank()
{
    return GetEngineBank().GetMotionBank();
}

// Works on the members rather than the getters, so a flush does not create a bank merely to empty
// it. The call is counted even when there is nothing to trim.
void qgEngineDx::FlushAllBank()
{
    ++m_BankFlushes;
    if (m_EngineBank)
        m_EngineBank->RemoveUnused();
    if (m_TextureCtrl)
        m_TextureCtrl->RemoveUnused();
}

qgTextureCtrl& qgEngineDx::GetTextureCtrl()
{
    if (!m_TextureCtrl)
        m_TextureCtrl = std::make_unique<qgTextureCtrl>();
    return *m_TextureCtrl;
}

// Requests wait in two flags until this call. When both were made the stop wins, because it is
// applied second; both are then cleared.
void qgEngineDx::ApplyProfilerRequests()
{
    if (m_ProfilerStartRequested)
        m_Profiling = true;
    if (m_ProfilerStopRequested)
        m_Profiling = false;
    m_ProfilerStartRequested = false;
    m_ProfilerStopRequested = false;
}

// Goes straight to the device. A state out of range is dropped without being counted, while an
// accepted call counts as a state change even if the value is the same as before. The texture
// stage and sampler setters follow the same rule.
void qgEngineDx::SetRenderState(uint32_t state, uint32_t value)
{
    if (state >= 256)
        return;
    m_Device->SetRenderState(state, value);
    ++m_DeviceCounters.m_StateChanges;
}

uint32_t qgEngineDx::GetRenderState(uint32_t state) const
{
    return m_Device->GetRenderState(state);
}

void qgEngineDx::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (stage >= MAX_STAGES || state >= 64)
        return;
    m_Device->SetTextureStageState(stage, state, value);
    ++m_DeviceCounters.m_StateChanges;
}

uint32_t qgEngineDx::GetTextureStageState(uint32_t stage, uint32_t state) const
{
    return m_Device->GetTextureStageState(stage, state);
}

void qgEngineDx::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    if (sampler >= MAX_STAGES || type >= 16)
        return;
    m_Device->SetSamplerState(sampler, type, value);
    ++m_DeviceCounters.m_StateChanges;
}

uint32_t qgEngineDx::GetSamplerState(uint32_t sampler, uint32_t type) const
{
    return m_Device->GetSamplerState(sampler, type);
}

void qgEngineDx::SetMaterial(const float* material17)
{
    pfD3DMATERIAL9 material;
    // The caller has to supply as many floats as the device's material record holds, 17 by the
    // parameter's name; nothing checks the length.
    std::memcpy(material.Values, material17, sizeof material.Values);
    m_Device->SetMaterial(material);
    ++m_DeviceCounters.m_StateChanges;
}

// The values are copied into a member, so the pointer stays usable but its contents change at the
// next call. GetDeviceWorldMatrix works the same way.
const float* qgEngineDx::GetMaterial() const
{
    pfD3DMATERIAL9 material;
    m_Device->GetMaterial(material);
    std::memcpy(m_MaterialCopy, material.Values, sizeof m_MaterialCopy);
    return m_MaterialCopy;
}

void qgEngineDx::SetTexture(uint32_t stage, const void* texture)
{
    if (stage >= MAX_STAGES)
        return;
    m_Device->SetTexture(stage, texture);
    ++m_DeviceCounters.m_StateChanges;
}

const void* qgEngineDx::GetTexture(uint32_t stage) const
{
    return m_Device->GetTexture(stage);
}

// Sets the device's matrix only. m_World and its stale mark are untouched, so GetWorldViewProj
// does not see this matrix; the overload that takes a qmMatrix serves the cache.
void qgEngineDx::SetWorldMatrix(const float* matrix16)
{
    m_Device->SetTransform(pfD3DTS_WORLD, matrix16);
    ++m_DeviceCounters.m_WorldMatrixSets;
}

const float* qgEngineDx::GetDeviceWorldMatrix() const
{
    m_Device->GetTransform(pfD3DTS_WORLD, m_WorldCopy);
    return m_WorldCopy;
}

void qgEngineDx::SetStreamSource(uint32_t stream, const void* buffer)
{
    m_Device->SetStreamSource(stream, buffer, 0, 0);
}

const void* qgEngineDx::GetStreamSource() const
{
    return m_Device->GetStreamSource(0);
}

void qgEngineDx::SetFVF(uint32_t fvf)
{
    m_Device->SetFVF(fvf);
    ++m_DeviceCounters.m_FVFSets;
}

uint32_t qgEngineDx::GetFVF() const
{
    return m_Device->GetFVF();
}

// Notes the arguments for GetLastDraw and counts the draw in three places: the device counters,
// the scene's primitives and the running total. CountDraw does the same counting, so calling it
// for this draw as well would count it twice.
void qgEngineDx::DrawPrimitive(uint32_t type, uint32_t start, uint32_t count)
{
    m_LastDraw[0] = type;
    m_LastDraw[1] = start;
    m_LastDraw[2] = count;
    ++m_DeviceCounters.m_DrawCalls;
    m_DeviceCounters.m_Primitives += count;
    AddPrimitives(count);
    m_Device->DrawPrimitive(type, start, count);
}

// Does the counting for draws that reach the device by another path than DrawPrimitive. It draws
// nothing and leaves the record of GetLastDraw alone.
void qgEngineDx::CountDraw(uint32_t primitives)
{
    ++m_DeviceCounters.m_DrawCalls;
    m_DeviceCounters.m_Primitives += primitives;
    AddPrimitives(primitives);
}

void qgEngineDx::DrawIndexedPrimitive(int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                      uint32_t primitiveCount, uint32_t primitiveType)
{
    // The device takes the primitive type first, whereas this method takes it last.
    m_Device->DrawIndexedPrimitive(primitiveType, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    CountDraw(primitiveCount);
}

// Records the marker for the getters and counts it; nothing goes to the device. Three floats are
// read from position and four bytes from colour, so neither may be null.
void qgEngineDx::DrawDebugMarker(const float* position, float radius, const uint8_t* colour, uint32_t flags)
{
    (void)flags;
    for (int i = 0; i < 3; ++i)
        m_LastMarker[i] = position[i];
    m_LastMarker[3] = radius;
    for (int i = 0; i < 4; ++i)
        m_LastMarkerColour[i] = colour[i];
    ++m_DeviceCounters.m_Markers;
}
