// GraphicsOptionsHooks: the graphics options module made and ignited by the frame's start-up, its resolution for
// a full-screen start, and the system information over the engine's display device.
#include "GraphicsOptionsHooks.h"

#include "fwkGlobalSettings.h"
#include "genGeneralController.h"
#include "genModuleOptionGraph.h"
#include "qgDeviceTableDx.h"
#include "qgEngineDx.h"
#include "qkGlobals.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkSystemInfo.h"
#include "wdProgramHooks.h"

namespace {

// The engine's adapters: the chosen one's description, driver version text and memory (else the setting).
bool EngineDisplayDevices(qkDisplayDeviceReport& report)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || engine->GetAdapterCount() == 0)
        return true;
    const int32_t chosen = engine->GetChosenAdapter();
    const qgAdapterRecordDx& adapter = engine->GetAdapter(chosen >= 0 ? uint32_t(chosen) : 0u);
    report.m_Count = engine->GetAdapterCount();
    report.m_Description = adapter.m_Identifier.Description;
    report.m_DriverVersion = adapter.m_Identifier.Driver;
    report.m_MemoryMB = adapter.m_Identifier.VideoMemoryMB;
    if (report.m_MemoryMB == 0)
    {
        qkINI* settings = fwkGetGlobalSettings();
        const int32_t assumed = settings != nullptr ? settings->GetInt("GRAPHICS", "VideoMemoryMB", 256) : 256;
        // 0 is taken as given (a machine short of display memory: every level is rated low).
        report.m_MemoryMB = assumed >= 0 ? uint32_t(assumed) : 256u;
    }
    return true;
}

} // namespace

void FillGraphicsOptionsHooks()
{
    wdProgramHooks& program = wdGetProgramHooks();
    program.m_CreateSystemInfo = [] {
        qkSystemInfo::SetDisplayQuery(EngineDisplayDevices);
        if (qkSystemInfo* info = qkSystemInfo::Get())
            info->QueryDisplayDevice();
        else
            qkGlobals::AddSingleton(qkNEW(qkMEM_CAT_DEFAULT, qkSystemInfo, nullptr));
    };
    // The frame's start-up owns the module: its shutdown destroys it, before the tables it fills go.
    program.m_IgniteGraphicsOptions = [] {
        if (genModuleOptionGraph::Get() != nullptr)
            return;
        genModuleOptionGraph* options = qkNEW(qkMEM_CAT_DEFAULT, genModuleOptionGraph, nullptr);
        options->Ignite("");
        genGeneralController::SetGraphicsOptions(options);
    };
    program.m_StopGraphicsOptions = [] {
        genGeneralController::SetGraphicsOptions(nullptr);
        if (genModuleOptionGraph* options = genModuleOptionGraph::Get())
            qkDELETE(options);
    };
    program.m_GetGraphicsResolution = [](uint32_t& width, uint32_t& height) {
        const genModuleOptionGraph* options = genModuleOptionGraph::Get();
        if (options == nullptr)
            return false;
        width = options->GetResolution().first;
        height = options->GetResolution().second;
        return true;
    };
}
