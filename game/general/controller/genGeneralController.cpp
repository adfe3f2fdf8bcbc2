// genGeneralController: the module table, its broadcasts, the accessors and the hooks the modules fill.
#include "genGeneralController.h"

#include "genCameraCommands.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "genModuleMacro.h"
#include "genModuleOptionGraph.h"
#include "genModuleProfiler.h"
#include "genModuleScript.h"
#include "genRasterModule.h"
#include "pfAsyncInput.h"
#include "qkClock.h"
#include "qscFunctionCtrl.h"
#include "qscRuntime.h"
#include "qscScriptRunner.h"
#include "qscTypeCtrl.h"
#include "secGeneralHooks.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "uniSelectionModule.h"
#include "uniUnitHooks.h"
#include "wdGeneralHooks.h"
#include "wdProgramHooks.h"

#include <cstring>

namespace {

// Ignite builds the general modules into the controller's table, copies that table into the
// file-level pointers the static accessors read, ignites the modules in table order, and then
// fills the hooks through which other subsystems reach them. The broadcasts walk the same table
// and skip empty entries. Creators, the graphics options module and the clock maker are read
// during Ignite, so they have to be set before it. Shutdown goes the other way: the hooks are
// emptied, the modules shut down, and only then deleted. The script calls near the end use the
// script runtime instead of the table.
genGeneralController* s_Controller = nullptr;
// The program-wide pointers of the entries: set while the modules live, null before Ignite and after Shutdown.
wdModuleBase* s_Modules[genGeneralController::MODULE_COUNT] = {};
// Shutdown leaves these set, so a second Ignite makes its modules with the same creators.
genGeneralController::ModuleCreator s_Creators[genGeneralController::MODULE_COUNT] = {};
// Not owned here: Shutdown clears the table entry but keeps this pointer, and the next Ignite
// attaches the same module again.
wdModuleBase* s_GraphicsOptions = nullptr;
genGeneralController::ClockMaker s_ClockMaker = nullptr;

// The cast is unchecked, so this is only for entries whose class Ignite itself fixes. An entry
// that a creator can fill with another class needs a dynamic_cast, as in GetGenModuleMacro. An
// empty entry gives null.
template <class T> T* Entry(int32_t index)
{
    return static_cast<T*>(s_Modules[index]);
}

} // namespace

// The controller made last takes the program-wide pointer, before any module exists. Get can
// therefore return a controller whose accessors still give null.
genGeneralController::genGeneralController()
{
    s_Controller = this;
}

genGeneralController::~genGeneralController()
{
    // A controller made later may have taken the pointer over; destroying the older one must then
    // leave it alone.
    if (s_Controller == this)
        s_Controller = nullptr;
}

genGeneralController* genGeneralController::Get()
{
    return s_Controller;
}

void genGeneralController::Register()
{
    // This only stores a factory. No controller is made until the program calls it, and the caller
    // receives the new object.
    wdGetProgramHooks().m_CreateController[wdCTRL_GENERAL] = []() -> wdControllerBase* {
        return new genGeneralController();
    };
}

// Any other index, also one outside the table, is ignored, so the array is never written out of
// range. A creator counts from the next Ignite on, and null takes it away again.
void genGeneralController::SetModuleCreator(int32_t index, ModuleCreator creator)
{
    // The entries of this target's own modules are always made here.
    if (index == MODULE_MACRO || index == MODULE_SOUND || index == MODULE_INFO || index == MODULE_SCENARIO ||
        index == MODULE_NETWORK)
        s_Creators[index] = creator;
}

// Only the pointer is kept. A call made after Ignite does not change the table until the
// controller is ignited again.
void genGeneralController::SetGraphicsOptions(wdModuleBase* module)
{
    s_GraphicsOptions = module;
}

void genGeneralController::SetClockMaker(ClockMaker maker)
{
    s_ClockMaker = maker;
}

bool genGeneralController::Ignite(const char* name)
{
    // The base class gets an empty name; the caller's name goes to the modules in the loop below.
    wdControllerBase::Ignite("");
    // Both tables are cleared before the first constructor runs, so an accessor called while the
    // modules are being made gives null and not a pointer left from before.
    for (int32_t i = 0; i < MODULE_COUNT; ++i)
        m_Table[i] = s_Modules[i] = nullptr;
    // Made in table order; the graphics options entry stays empty until the others are ignited.
    auto* chrono = new genModuleChrono(this);
    // The clock is given before any module is ignited. Without a maker the chrono module keeps the
    // clock it has by default.
    if (s_ClockMaker != nullptr)
        chrono->SetClock(s_ClockMaker());
    m_Table[MODULE_CHRONO] = chrono;
    m_Table[MODULE_EVENT] = new genModuleEvent(this);
    m_Table[MODULE_CAMERA] = new genCameraModule(this);
    m_Table[MODULE_SCRIPT] = new genModuleScript(this);
    m_Table[MODULE_RASTER] = new genRasterModule(this);
    m_Table[MODULE_PROFILER] = new genModuleProfiler(this);
    // The macro module, unless a creator gives that entry another module.
    if (s_Creators[MODULE_MACRO] == nullptr)
        m_Table[MODULE_MACRO] = new genModuleMacro(this);
    // The script module is looked up when the editor is closed and not captured here, so the
    // callback holds no pointer that could outlive it.
    genModuleMacro::SetCloseEditor([] {
        if (genModuleScript* script = GetGenModuleScript())
            script->ShowEditor(false);
    });
    // While the creators run, the accessors still give null, but GetModule of the controller
    // passed in already finds the modules made above. A creator that returns null leaves its entry
    // empty.
    for (int32_t index : {int32_t(MODULE_MACRO), int32_t(MODULE_SOUND), int32_t(MODULE_INFO), int32_t(MODULE_SCENARIO),
                          int32_t(MODULE_NETWORK)})
        if (s_Creators[index] != nullptr)
            m_Table[index] = s_Creators[index](this);
    // All the pointers are published before the first module is ignited, so a module's Ignite can
    // reach any other through the accessors. Those further down the table are made but not yet
    // ignited at that point.
    for (int32_t i = 0; i < MODULE_COUNT; ++i)
        s_Modules[i] = m_Table[i];
    // The camera module's Ignite places its camera over the terrain and declares the camera actions.
    genFillCameraWorldHooks();
    genFillRenderDebugHooks();
    genCameraModule::SetCommandsInit(InitCameraModule);
    // Entry 1 is still null in this loop, which keeps the graphics options module from being
    // ignited a second time.
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Ignite(name);
    // The graphics options module was made and ignited by the static start-up; it joins the table now.
    m_Table[MODULE_OPTION_GRAPH] = s_Modules[MODULE_OPTION_GRAPH] = s_GraphicsOptions;
    // The entry may be null or hold a module of another class; the actions and the debug menu are
    // registered only for a genModuleOptionGraph.
    if (auto* options = dynamic_cast<genModuleOptionGraph*>(s_GraphicsOptions))
    {
        options->RegisterActions();
        options->RegisterDebugMenu();
    }
    // The hooks come last, so calls from outside through them reach the modules only once all are
    // ignited.
    FillHooks();
    return true;
}

bool genGeneralController::PostIgnite()
{
    if (genModuleScript* script = GetGenModuleScript())
        script->PostIgnite();
    // The macro an earlier run recorded, once every controller has declared its script functions.
    if (genModuleMacro* macro = GetGenModuleMacro())
        macro->CompileMacroScript();
    return true;
}

void genGeneralController::Shutdown()
{
    // The hooks go first, so that no call from outside enters a module that is already shut down.
    EmptyHooks();
    // Every module is shut down before any is deleted, so one module's Shutdown can still reach
    // another through the accessors. The graphics options module is shut down here too, although
    // it is not deleted below.
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Shutdown();
    genModuleMacro::SetCloseEditor(nullptr);
    // Deleting an empty entry does nothing, so no null test is needed. Each entry is cleared right
    // after its module is deleted, so the destructors of later modules find null there.
    for (int32_t i = 0; i < MODULE_COUNT; ++i)
    {
        // The graphics options module belongs to the static start-up, which deletes it.
        if (i != MODULE_OPTION_GRAPH)
            delete m_Table[i];
        m_Table[i] = s_Modules[i] = nullptr;
    }
    wdControllerBase::Shutdown();
}

void genGeneralController::Reset()
{
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Reset();
}

void genGeneralController::Process()
{
    // The order is that of the entry numbers: the events (2) and the camera (3) are processed
    // before the scripts (4) in the same frame.
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Process();
}

// Only three modules take part, and not in table order: the profiler (8), then the camera (3),
// then the graphics options (1).
bool genGeneralController::PrepareRender()
{
    for (int32_t index : {int32_t(MODULE_PROFILER), int32_t(MODULE_CAMERA), int32_t(MODULE_OPTION_GRAPH)})
        if (m_Table[index] != nullptr)
            m_Table[index]->PrepareRender();
    return true;
}

void genGeneralController::Render()
{
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Render();
}

void genGeneralController::RestartModules()
{
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Restart();
}

void genGeneralController::PauseModules(bool on)
{
    for (wdModuleBase* module : m_Table)
        if (module != nullptr)
            module->Pause(on);
}

wdModuleBase* genGeneralController::GetModule(int32_t index) const
{
    // The range is tested before the table is read: -1 and 12 both give null.
    return index >= 0 && index < MODULE_COUNT ? m_Table[index] : nullptr;
}

genModuleMacro* genGeneralController::GetGenModuleMacro()
{
    // A creator may have put a module of another class into this entry, so the class is checked at
    // run time; a different class gives null.
    return dynamic_cast<genModuleMacro*>(s_Modules[MODULE_MACRO]);
}

genModuleChrono* genGeneralController::GetModuleChrono()
{
    return Entry<genModuleChrono>(MODULE_CHRONO);
}

// Returned as the base class because the module is made elsewhere; a caller that needs its own
// type has to cast and check it.
wdModuleBase* genGeneralController::GetGenModuleOptionGraph()
{
    return s_Modules[MODULE_OPTION_GRAPH];
}

genModuleEvent* genGeneralController::GetGenModuleEvent()
{
    return Entry<genModuleEvent>(MODULE_EVENT);
}

genCameraModule* genGeneralController::GetGenCameraModule()
{
    return Entry<genCameraModule>(MODULE_CAMERA);
}

genModuleScript* genGeneralController::GetGenModuleScript()
{
    return Entry<genModuleScript>(MODULE_SCRIPT);
}

genRasterModule* genGeneralController::GetGenRasterModule()
{
    return Entry<genRasterModule>(MODULE_RASTER);
}

genModuleProfiler* genGeneralController::GetGenModuleProfiler()
{
    return Entry<genModuleProfiler>(MODULE_PROFILER);
}

wdModuleBase* genGeneralController::GetGenModuleNetwork()
{
    // Null unless a creator was set for this entry before Ignite, since no default network module
    // is made.
    return s_Modules[MODULE_NETWORK];
}

// Gives 0 without calling anything when there is no runtime, the id is out of range or the
// function is not a script function. A caller cannot tell this from a function that returned 0.
float genGeneralController::CallScriptFunctionWithArgs(int32_t id, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                                       int32_t a5, int32_t a6)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || id < 0 || id >= runtime->m_Functions.GetFunctionCount() ||
        !runtime->m_Functions.IsScriptFunction(id))
        return 0.0f;
    // The argument words go as they are; a function returning anything but a float leaves 0.
    int32_t words[6] = {a1, a2, a3, a4, a5, a6};
    float result = 0.0f;
    const bool isFloat = runtime->m_Functions.GetReturnType(id) == runtime->m_Types.FindType("f32");
    // The result slot is handed over only for an f32 function. With any other return type its bits
    // could end up being read as a float. All six words are passed in both cases, whatever the
    // number of parameters.
    if (isFloat)
        runtime->m_Runner.ExecFunction(id, &result, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5]);
    else
        runtime->m_Runner.ExecFunction(id, nullptr, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5]);
    return result;
}

float genGeneralController::CallScriptFunctionF32(int32_t id)
{
    // The defaults fill the other words, so the function is called with six zero words.
    return CallScriptFunctionWithArgs(id, 0);
}

// Finds the function by its name and a list with one qkString per argument: two arguments look for
// the overload that takes two qkStrings. More than six are refused. True means that the function
// was found and run; its own result is dropped.
bool genGeneralController::ExecuteScriptFunction(const char* name, const qkVString& arguments)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || name == nullptr || arguments.size() > 6)
        return false;
    qkVString types;
    for (size_t i = 0; i < arguments.size(); ++i)
        types.push_back(qkString("qkString"));
    const int32_t id = runtime->m_Runner.FindFunctionByTypeNames(name, types);
    if (id < 0)
        return false;
    // The runner takes pointers it may write through, so they point into a private copy and the
    // caller's strings stay unchanged. The copy must not grow or shrink once the addresses are
    // taken.
    qkVString copies = arguments;
    void* words[6] = {};
    for (size_t i = 0; i < copies.size(); ++i)
        words[i] = &copies[i];
    runtime->m_Runner.ExecFunction(id, nullptr, words[0], words[1], words[2], words[3], words[4], words[5]);
    return true;
}

// For "a", "b", "", "c" the result is 2: whatever follows the first empty string is not counted.
uint32_t genGeneralController::CountLeadingStrings(const qkVString& strings)
{
    uint32_t count = 0;
    while (count < strings.size() && !strings[count].IsEmpty())
        ++count;
    return count;
}

// The callbacks capture nothing and look their module up at each call, so they do nothing or give
// a neutral value when the entry is empty. A hook added here has to be cleared in EmptyHooks as
// well.
void genGeneralController::FillHooks()
{
    wdGeneralHooks& general = wdGetGeneralHooks();
    general.m_SetUpProfiler = [] {
        if (genModuleProfiler* profiler = GetGenModuleProfiler())
            profiler->WriteLoadingReport();
    };
    general.m_AddProfilerChannel = [](const char* name, int r, int g, int b, int a) -> int {
        genModuleProfiler* profiler = GetGenModuleProfiler();
        // Alpha goes into the top byte, then red, green and blue: r 255, g 128, b 0, a 255 give
        // 0xFFFF8000. Each part is cut to its low eight bits, so 256 becomes 0 and does not spill
        // into the next part.
        const uint32_t colour =
            uint32_t(a & 255) << 24 | uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255);
        return profiler != nullptr ? profiler->AddChannel(name, colour) : 0;
    };
    general.m_ClockHookB = [] {
        if (genModuleChrono* chrono = GetModuleChrono())
            chrono->HookB();
    };
    general.m_SetClockScreenShotFlag = [](bool on) {
        if (genModuleChrono* chrono = GetModuleChrono())
            chrono->SetFrozen(on);
    };
    general.m_StartEventModule = [] {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->LoadDefaultBindings();
    };
    general.m_EventButton = [](int button, bool down) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->OnMouseButton(button, down);
    };
    general.m_EventDoubleClick = [](int button) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->OnMouseDoubleClick(button);
    };
    general.m_EventKey = [](uint16_t code, bool down) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->OnKey(code, down);
    };
    general.m_EventKeyUp = [](int code) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->ReleaseKey(code);
    };
    general.m_EventMousePosition = [](int x, int y) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->OnMouseMove(x, y);
    };
    general.m_EventWheel = [](int delta) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->OnMouseWheel(delta);
    };
    // A cursor update makes the event module forget the keys it holds as down; the cursor itself
    // is not touched.
    general.m_EventCursorUpdate = [] {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->ClearHeldKeys();
    };
    general.m_EventFocus = [](bool focus) {
        if (genModuleEvent* event = GetGenModuleEvent())
            event->OnHighlight(focus);
    };
    // This one goes straight to the platform layer and needs no module.
    general.m_ShowSystemCursor = [](bool show) { pfShowCursor(show); };
    // The unit controller's selection reads the keys that went down in this frame (Home and End).
    uniGetUnitHooks().m_WasKeyPressed = [](int32_t key) { return genModuleEvent::WasKeyPressed(key); };
    // "ResetEventDefault" ends the tools' modes: the terrain brush and the unit controller's selection.
    genModuleEvent::SetToolEnd([] {
        if (tcTerrainController* terrain = tcTerrainController::Get())
            if (tcBrushModule* brushes = terrain->GetBrushModule())
                brushes->StopBrush();
        if (uniSelectionModule* selection = uniSelectionModule::Get())
            selection->ResetSelection();
    });
    // Enter, Escape and Space set the script module's key-pressed flag.
    genModuleEvent::SetScriptKeyFlag([] {
        if (genModuleScript* script = GetGenModuleScript())
            script->SetKeyPressed(true);
    });
    // The terrain's texture scales come from the current camera type's parameter set.
    tcGetTerrainShaderHooks().m_GetCameraParameter = [](const char* name, float& value) {
        genCameraModule* cameras = GetGenCameraModule();
        if (cameras == nullptr || name == nullptr)
            return false;
        // The current camera type is read at each call, so a change of camera shows in the next
        // value asked for. An unknown name gives false and leaves the value as it was.
        const genCameraParams& set = cameras->GetCameraRecord(cameras->GetCurrentCameraType());
        if (std::strcmp(name, "Terrain/UV_Scale_Factor") == 0)
            value = set.m_TerrainUvScaleFactor;
        else if (std::strcmp(name, "Terrain/UV_Scale_Factor_Rock") == 0)
            value = set.m_TerrainUvScaleFactorRock;
        else
            return false;
        return true;
    };
    // The sectors, roads and carpets choose their detail by the camera type an entry of the controller shows.
    secGetGeneralHooks().m_GetParamType = [](int32_t entry) -> int32_t {
        const genCameraModule* cameras = GetGenCameraModule();
        // The sign is tested before the cast, which would turn -1 into 4294967295. A negative
        // entry, or a missing camera module, gives type 2.
        return cameras != nullptr && entry >= 0 ? int32_t(cameras->GetParamType(uint32_t(entry))) : 2;
    };
    tcGetTerrainShaderHooks().m_GetRealTime = [](uint32_t& frameTime, uint32_t& realTime) {
        genModuleChrono* chrono = GetModuleChrono();
        // Without a clock both outputs stay untouched, and the false result tells the caller not
        // to use them.
        if (chrono == nullptr)
            return false;
        frameTime = uint32_t(chrono->GetRealFrameTime());
        realTime = uint32_t(chrono->GetRealTime());
        return true;
    };
}

void genGeneralController::EmptyHooks()
{
    wdGeneralHooks& general = wdGetGeneralHooks();
    general.m_SetUpProfiler = nullptr;
    general.m_AddProfilerChannel = nullptr;
    general.m_ClockHookB = nullptr;
    general.m_SetClockScreenShotFlag = nullptr;
    general.m_StartEventModule = nullptr;
    general.m_EventButton = nullptr;
    general.m_EventDoubleClick = nullptr;
    general.m_EventKey = nullptr;
    general.m_EventKeyUp = nullptr;
    general.m_EventMousePosition = nullptr;
    general.m_EventWheel = nullptr;
    general.m_EventCursorUpdate = nullptr;
    general.m_EventFocus = nullptr;
    general.m_ShowSystemCursor = nullptr;
    uniGetUnitHooks().m_WasKeyPressed = nullptr;
    tcGetTerrainShaderHooks().m_GetRealTime = nullptr;
    tcGetTerrainShaderHooks().m_GetCameraParameter = nullptr;
    secGetGeneralHooks().m_GetParamType = nullptr;
    genModuleEvent::SetToolEnd(nullptr);
    genModuleEvent::SetScriptKeyFlag(nullptr);
    // These calls and the last one undo what Ignite set before it ignited the modules; the lines
    // above undo FillHooks.
    genEmptyCameraWorldHooks();
    genEmptyRenderDebugHooks();
    genCameraModule::SetCommandsInit(nullptr);
}
