// genGeneralController: the first of the world's controllers, holding the general game modules in a fixed table.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <memory>

class genCameraModule;
class genModuleChrono;
class genModuleEvent;
class genModuleMacro;
class genModuleProfiler;
class genModuleScript;
class genRasterModule;
class qkClock;
class wdModuleBase;

// Owns the clock, the input bindings, the camera, the script module, the macro module, the timer module and
// the profiler, and keeps the entries of the modules that other subsystems build (the graphics options, attached
// after the others are ignited; the sound, info, scenario and network modules, made by creators those subsystems
// give). Every broadcast walks the table in its fixed order, so the clock is processed first in the frame and
// everything after it reads this frame's times. Any code reaches a module through the accessors.
class genGeneralController : public wdControllerBase
{
public:
    enum : int32_t
    {
        MODULE_CHRONO = 0,
        MODULE_OPTION_GRAPH = 1,
        MODULE_EVENT = 2,
        MODULE_CAMERA = 3,
        MODULE_SCRIPT = 4,
        MODULE_MACRO = 5,
        MODULE_RASTER = 6,
        MODULE_SOUND = 7,
        MODULE_PROFILER = 8,
        MODULE_INFO = 9,
        MODULE_SCENARIO = 10,
        MODULE_NETWORK = 11,
        MODULE_COUNT = 12,
    };
    // Makes the module of an entry whose class lives in another subsystem (null: the entry stays empty).
    using ModuleCreator = wdModuleBase* (*)(wdControllerBase* controller);
    // The application clock the game clock reads (null: the core's performance clock).
    using ClockMaker = std::unique_ptr<qkClock> (*)();

    genGeneralController();
    ~genGeneralController() override;
    // The program's general controller, or null.
    static genGeneralController* Get();
    // Makes the program create this controller first in every world.
    static void Register();

    bool Ignite(const char* name) override;
    bool PostIgnite() override;
    void Shutdown() override;
    void Reset() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override;
    // Restart, or Pause (on), handed to every module of the table in table order.
    virtual void RestartModules();
    virtual void PauseModules(bool on);

    // The module of a table entry (null when empty or outside the table).
    wdModuleBase* GetModule(int32_t index) const;

    // The creator of an entry made by another subsystem: the macro, sound, info, scenario and network entries.
    static void SetModuleCreator(int32_t index, ModuleCreator creator);
    // The program-wide graphics options module, put into entry 1 once the other modules are ignited.
    static void SetGraphicsOptions(wdModuleBase* module);
    static void SetClockMaker(ClockMaker maker);

    // The accessors: the module of each entry while the controller lives, else null.
    static genModuleChrono* GetModuleChrono();
    static wdModuleBase* GetGenModuleOptionGraph();
    static genModuleEvent* GetGenModuleEvent();
    static genCameraModule* GetGenCameraModule();
    static genModuleScript* GetGenModuleScript();
    // The macro module (null when the entry holds another module).
    static genModuleMacro* GetGenModuleMacro();
    static genRasterModule* GetGenRasterModule();
    static genModuleProfiler* GetGenModuleProfiler();
    static wdModuleBase* GetGenModuleNetwork();

    // The script runtime's services: a compiled script function by id without arguments, or with up to six
    // argument words, and its float result (0 when it leaves none); a script function by name with text
    // arguments (false when there is none of that name).
    static float CallScriptFunctionF32(int32_t id);
    static float CallScriptFunctionWithArgs(int32_t id, int32_t a1, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0,
                                            int32_t a5 = 0, int32_t a6 = 0);
    static bool ExecuteScriptFunction(const char* name, const qkVString& arguments);
    // The number of non-empty strings before the first empty one.
    static uint32_t CountLeadingStrings(const qkVString& strings);

private:
    void FillHooks();
    void EmptyHooks();

    wdModuleBase* m_Table[MODULE_COUNT] = {};
};
