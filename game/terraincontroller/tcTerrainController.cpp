// tcTerrainController: the terrain's lifecycle, its situation entry, the ground queries and the change calls.
#include "tcTerrainController.h"

#include "GameFrontiersModule.h"
#include "TerrainBorderModule.h"
#include "coDebugMenu.h"
#include "fvWorldInstance.h"
#include "genCameraModule.h"
#include "pfMessageBox.h"
#include "qgEngineDx.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qmOverlayDraw.h"
#include "qmPlane.h"
#include "qmRay.h"
#include "tcBrushModule.h"
#include "tcHeightField.h"
#include "tcMinimapHooks.h"
#include "tcTerrainModule.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"
#include "tcWaterShaderLoader.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdNetworkSession.h"
#include "wdProgramHooks.h"
#include "wdSituation.h"

#include "wdTerrainHooks.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The controller that Get returns and through which the free hook functions below reach the
// terrain. The constructor sets it and the destructor clears it; it is not an owning pointer.
tcTerrainController* g_tcTerrainController = nullptr;
// The cell size for new controllers and for ResetTerrain. Changing it leaves the current map as it
// is.
float s_DefaultCellSize = 800.0f;
// Borrowed from the caller of SetUserSettings and read in Init, so it must be set before Ignite
// and stay alive until then. Null means the defaults.
qkINI* s_UserSettings = nullptr;

const char* const s_EntryName = "TerrainController.situation";
const char* const s_ResetCategory = "Reset Terrain";

// The order matters: Ignite stores the channel numbers in m_ProfilerChannels in this order, so an
// entry's position here is its index there. Inserting a row in the middle shifts the ones after
// it.
const struct
{
    const char* m_Name;
    int m_Colour[4];
} s_Channels[] = {
    {"Process : TerrainController", {255, 128, 0, 255}},
    {"Render : TerrainController", {255, 160, 0, 255}},
    {"Render QuadTree", {200, 200, 0, 255}},
    {"HeightmapProcess", {0, 200, 0, 255}},
    {"HeightmapRender", {0, 255, 0, 255}},
    {"SplatterProcess", {0, 200, 200, 255}},
    {"SplatterRender", {0, 255, 255, 255}},
    {"WaterProcess", {0, 0, 200, 255}},
    {"WaterRender", {0, 0, 255, 255}},
    {"TerrainProcess", {200, 0, 200, 255}},
    {"TerrainRender", {255, 0, 255, 255}},
};

// The menu command is called without arguments, so the map size is baked into the function as a
// template argument, one instance per menu entry.
template <uint32_t Size> void ResetCommand()
{
    if (tcTerrainController* terrain = tcTerrainController::Get())
        terrain->ConfirmResetTerrain(Size);
}

// Without a controller the point is left unchanged.
void SnapToGroundHook(P3f& point)
{
    if (const tcTerrainController* terrain = tcTerrainController::Get())
        terrain->SnapToGround(point);
}

// Raw heights are never below 0, so no ground lies lower than z = 0.
float FloorHeightHook()
{
    return 0.0f;
}

// The editor has a single reset command; without a composition that says so, the program is the game.
bool IsWorldEditor()
{
    const wdProgramHooks& hooks = wdGetProgramHooks();
    return hooks.m_IsWorldEditor && hooks.m_IsWorldEditor();
}

// The map dimensions as eight little-endian words, in the record's order.
void WriteDimensions(qkStreamBin& stream, const tcMapDimensions& d)
{
    // bit_cast carries the float's bits over unchanged, so saving and loading lose no precision. A
    // cell size of 800.0 becomes the word 0x44480000.
    const uint32_t words[8] = {d.m_CellsX,
                               d.m_CellsY,
                               std::bit_cast<uint32_t>(d.m_CellSize),
                               std::bit_cast<uint32_t>(d.m_HeightScale),
                               d.m_PatchSize,
                               d.m_PatchCount,
                               d.m_PatchesX,
                               d.m_PatchesY};
    for (uint32_t word : words)
    {
        // Shifting fixes the byte order whatever the machine's own is: 192 is written as C0 00 00
        // 00, and 0x44480000 as 00 00 48 44.
        const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
        stream.Write(bytes, 1, 4);
    }
}

// The inverse of WriteDimensions. A short read returns false before d is touched. The values are
// taken as they stand; the caller has to run IsValid on them.
bool ReadDimensions(qkStreamBin& stream, tcMapDimensions& d)
{
    uint8_t bytes[32];
    if (stream.Read(bytes, 1, 32) != 32)
        return false;
    uint32_t words[8];
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // shift into the sign of an int.
    for (int i = 0; i < 8; ++i)
        words[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 |
                   uint32_t(bytes[4 * i + 3]) << 24;
    d.m_CellsX = words[0];
    d.m_CellsY = words[1];
    d.m_CellSize = std::bit_cast<float>(words[2]);
    d.m_HeightScale = std::bit_cast<float>(words[3]);
    d.m_PatchSize = words[4];
    d.m_PatchCount = words[5];
    d.m_PatchesX = words[6];
    d.m_PatchesY = words[7];
    return true;
}

// The data version a situation was saved with: the version word of the terrain module's block, which every
// save of this controller writes; without that block the version of the block read last.
uint32_t SavedDataVersion(qkFileZipDir& archive)
{
    qkString name;
    wdGetSituationBlockName(name, "tcTerrainModule");
    qkStreamBin block;
    uint8_t bytes[4];
    // A block that is missing or shorter than four bytes falls through to the version below. The
    // word is little-endian, like those of the dimensions.
    if (archive.OpenEntry(name.c_str(), block) && block.Read(bytes, 1, 4) == 4)
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return wdGetLoadedVersion();
}

} // namespace

tcTerrainController::tcTerrainController()
{
    // Replaces the record's built-in 800, since SetDefaultCellSize may have been called before the
    // world made its controllers.
    m_Dimensions.m_CellSize = s_DefaultCellSize;
    g_tcTerrainController = this;
}

tcTerrainController::~tcTerrainController()
{
    // The modules belong to Shutdown; a controller that never shut down still frees what it made.
    m_HeightField = nullptr;
    // After a Shutdown these pointers are all null. The height field above is only cleared because
    // the terrain module owns it.
    qkDELETE(m_TerrainModule);
    qkDELETE(m_WaterModule);
    qkDELETE(m_BorderModule);
    qkDELETE(m_ShaderModule);
    qkDELETE(m_BrushModule);
    qkDELETE(m_FrontiersModule);
    // The test keeps the registration of a controller constructed after this one.
    if (g_tcTerrainController == this)
        g_tcTerrainController = nullptr;
}

tcTerrainController* tcTerrainController::Get()
{
    return g_tcTerrainController;
}

wdControllerBase* tcTerrainController::Create()
{
    // The world deletes its controllers with delete.
    return new tcTerrainController;
}

// Only hands factories to the program's hooks; no controller exists until the world calls the one
// stored here.
void tcTerrainController::Register()
{
    wdGetProgramHooks().m_CreateController[wdCTRL_TERRAIN] = &tcTerrainController::Create;
    // The frame's start-up puts the water surface's loader first in the shader bank's list.
    wdGetProgramHooks().m_CreateTerrainTextureLoader = []() -> shdLoader* { return qkNEW(0, tcWaterShaderLoader); };
}

float tcTerrainController::GetDefaultCellSize()
{
    return s_DefaultCellSize;
}

void tcTerrainController::SetDefaultCellSize(float size)
{
    // Infinity, zero, negative sizes and NaN are ignored and the previous default stays. The
    // narrower range of a map's cell size is checked by IsValid when a reset uses the value.
    if (std::isfinite(size) && size > 0.0f)
        s_DefaultCellSize = size;
}

void tcTerrainController::SetUserSettings(qkINI* settings)
{
    s_UserSettings = settings;
}

// The order is modules, profiler channels, commands, hooks. The hooks come last because other
// parts of the program can call into the controller as soon as they are set, and they expect the
// modules to be there.
bool tcTerrainController::Ignite(const char* name)
{
    wdControllerBase::Ignite(name);
    Init();
    // The profiler module's channels; -1 for each while there is no profiler module.
    const wdGeneralHooks& hooks = wdGetGeneralHooks();
    // Cleared so that a second Ignite does not append another set and break the match between
    // index and channel. A -1 is stored for a missing channel for the same reason.
    m_ProfilerChannels.clear();
    for (const auto& channel : s_Channels)
    {
        const int* c = channel.m_Colour;
        m_ProfilerChannels.push_back(
            hooks.m_AddProfilerChannel ? hooks.m_AddProfilerChannel(channel.m_Name, c[0], c[1], c[2], c[3]) : -1);
    }
    AddDebugCommands();
    FillHooks();
    return true;
}

// Makes the six modules and ignites each before the next is made. They come and go together, which
// is why several methods below test one module pointer and then use others.
void tcTerrainController::Init()
{
    m_TerrainRender = s_UserSettings != nullptr ? s_UserSettings->GetBool("GRAPHICS", "TerrainRender", true) : true;
    // The patch counts must fit the dimensions before the modules see them, because each module is
    // given this controller and can read the record.
    m_Dimensions.ComputePatches();
    m_TerrainModule = qkNEW(0, tcTerrainModule, this);
    m_TerrainModule->Ignite("");
    // A borrowed pointer into the terrain module, taken here so that the modules made after it
    // already find the height field. It must be cleared before that module is deleted.
    m_HeightField = m_TerrainModule->GetHeightField();
    m_WaterModule = qkNEW(0, tcWaterModule, this);
    m_WaterModule->Ignite("");
    m_BorderModule = qkNEW(0, TerrainBorderModule, this);
    m_BorderModule->Ignite("");
    m_ShaderModule = qkNEW(0, tcTerrainShaderModule, this);
    m_ShaderModule->Ignite("");
    m_BrushModule = qkNEW(0, tcBrushModule, this);
    m_BrushModule->Ignite("");
    m_FrontiersModule = qkNEW(0, GameFrontiersModule, this);
    m_FrontiersModule->Ignite("");
}

void tcTerrainController::AddDebugCommands()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr)
        return;
    // The editor gets one top-level command for a 512 x 512 map; the game gets a category with
    // five sizes. Both go through ConfirmResetTerrain, so neither resets without a question.
    if (IsWorldEditor())
    {
        menu->AddTopCommand(s_ResetCategory, &ResetCommand<512>);
        return;
    }
    menu->AddCategory(s_ResetCategory);
    menu->AddCommand(s_ResetCategory, "64x64", &ResetCommand<64>);
    menu->AddCommand(s_ResetCategory, "128x128", &ResetCommand<128>);
    menu->AddCommand(s_ResetCategory, "192x192", &ResetCommand<192>);
    menu->AddCommand(s_ResetCategory, "256x256", &ResetCommand<256>);
    menu->AddCommand(s_ResetCategory, "512x512", &ResetCommand<512>);
}

namespace {

// The counts are samples per side, not the intervals between them: 192 samples span 191 cells.
// False leaves the three outputs untouched.
bool TerrainCellsHook(uint32_t& cellsX, uint32_t& cellsY, float& cellSize)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return false;
    const tcMapDimensions& dimensions = terrain->GetDimensions();
    cellsX = dimensions.m_CellsX;
    cellsY = dimensions.m_CellsY;
    cellSize = dimensions.m_CellSize;
    return true;
}

void RenderBorderHook()
{
    if (tcTerrainController* terrain = tcTerrainController::Get())
        terrain->RenderBorder();
}

// Draws only while the terrain's drawing is switched on, unlike the preparation below, which does
// not ask the switch.
void RenderWaterHook()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain != nullptr && terrain->IsTerrainRenderOn() && terrain->GetWaterModule() != nullptr)
        terrain->GetWaterModule()->Render();
}

void PrepareWaterHook()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain != nullptr && terrain->GetWaterModule() != nullptr)
        terrain->GetWaterModule()->PrepareRender();
}

// The reflecting surface is the water that mirrors the scene.
bool IsWaterVisibleHook()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr && terrain->IsTerrainRenderOn() && terrain->GetWaterModule() != nullptr &&
           terrain->GetWaterModule()->GetSurface() != nullptr;
}

// False means there is no plane to mirror at, either for want of a controller or water module or
// because the module gives none.
bool WaterPlaneHook(qmPlane& plane)
{
    tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr && terrain->GetWaterModule() != nullptr &&
           terrain->GetWaterModule()->GetReflectionPlane(plane);
}

void RenderTerrainReflectionHook()
{
    if (tcTerrainController* terrain = tcTerrainController::Get())
        terrain->RenderReflection();
}

} // namespace

// Every entry set here needs its counterpart in ClearHooks; one left behind would outlive the
// controller in a global table.
void tcTerrainController::FillHooks()
{
    // The world's shader-step entries stay empty until the terrain's drawing fills them.
    wdTerrainHooks& terrain = wdGetTerrainHooks();
    terrain.m_RenderTerrainBorder = &RenderBorderHook;
    terrain.m_RenderWater = &RenderWaterHook;
    terrain.m_PrepareWater = &PrepareWaterHook;
    terrain.m_IsWaterVisible = &IsWaterVisibleHook;
    terrain.m_GetWaterPlane = &WaterPlaneHook;
    terrain.m_RenderTerrainReflection = &RenderTerrainReflectionHook;
    qmOverlayDrawHooks& overlay = qmGetOverlayDrawHooks();
    overlay.m_SnapToGround = &SnapToGroundHook;
    overlay.m_GetFloorHeight = &FloorHeightHook;
    // The map's size, which the simulation's path-finding grids follow.
    wdGetTerrainHooks().m_GetTerrainCells = &TerrainCellsHook;
    // The drawing's own table exists from the start, so that the entries still empty are listed.
    tcGetTerrainShaderHooks();
    // The overlay's minimap draws the shader module's pictures.
    tcFillMinimapHooks();
}

// An entry is emptied only if it still holds this file's function, so a hook that someone else has
// set since stays in place.
void tcTerrainController::ClearHooks()
{
    tcClearMinimapHooks();
    qmOverlayDrawHooks& overlay = qmGetOverlayDrawHooks();
    if (overlay.m_SnapToGround.Get() == &SnapToGroundHook)
        overlay.m_SnapToGround = nullptr;
    if (overlay.m_GetFloorHeight.Get() == &FloorHeightHook)
        overlay.m_GetFloorHeight = nullptr;
    if (wdGetTerrainHooks().m_GetTerrainCells.Get() == &TerrainCellsHook)
        wdGetTerrainHooks().m_GetTerrainCells = nullptr;
    wdTerrainHooks& terrain = wdGetTerrainHooks();
    if (terrain.m_RenderTerrainBorder.Get() == &RenderBorderHook)
        terrain.m_RenderTerrainBorder = nullptr;
    if (terrain.m_RenderWater.Get() == &RenderWaterHook)
        terrain.m_RenderWater = nullptr;
    if (terrain.m_PrepareWater.Get() == &PrepareWaterHook)
        terrain.m_PrepareWater = nullptr;
    if (terrain.m_IsWaterVisible.Get() == &IsWaterVisibleHook)
        terrain.m_IsWaterVisible = nullptr;
    if (terrain.m_GetWaterPlane.Get() == &WaterPlaneHook)
        terrain.m_GetWaterPlane = nullptr;
    if (terrain.m_RenderTerrainReflection.Get() == &RenderTerrainReflectionHook)
        terrain.m_RenderTerrainReflection = nullptr;
}

// Runs once all modules exist, so that a module can use its siblings here, which it could not do
// in its own Ignite. The terrain module goes first.
bool tcTerrainController::PostIgnite()
{
    if (m_TerrainModule != nullptr)
        m_TerrainModule->PostIgnite();
    if (m_ShaderModule != nullptr)
        m_ShaderModule->PostIgnite();
    if (m_BorderModule != nullptr)
        m_BorderModule->PostIgnite();
    return true;
}

void tcTerrainController::Shutdown()
{
    // The hooks go first, so that nothing outside can reach a module while the modules are being
    // taken down.
    ClearHooks();
    // Dropped before the terrain module, its owner, is deleted in the loop.
    m_HeightField = nullptr;
    // Copies of the pointers: deleting through this array does not clear the members, so they are
    // set to null one by one after the loop. The destructor relies on that to find nothing left to
    // delete.
    wdModuleBase* modules[] = {m_TerrainModule, m_WaterModule, m_BorderModule,
                               m_ShaderModule,  m_BrushModule, m_FrontiersModule};
    for (wdModuleBase* module : modules)
        if (module != nullptr)
        {
            module->Shutdown();
            qkDELETE(module);
        }
    m_TerrainModule = nullptr;
    m_WaterModule = nullptr;
    m_BorderModule = nullptr;
    m_ShaderModule = nullptr;
    m_BrushModule = nullptr;
    m_FrontiersModule = nullptr;
    wdControllerBase::Shutdown();
}

// Brings all modules to an empty map of the current m_Dimensions. Whoever changes the size must
// store the checked record first and then call this.
void tcTerrainController::Reset()
{
    m_Modified = 0;
    // Must precede the modules' resets: the callers change cells and patch size without touching
    // the counts. With 256 x 256 samples and a patch size of 8 this gives 32 x 32 patches, 1024 in
    // all.
    m_Dimensions.ComputePatches();
    if (m_TerrainModule != nullptr)
        m_TerrainModule->Reset();
    // After the terrain module, so that the patches are built over a height field that already has
    // the new size.
    if (m_ShaderModule != nullptr)
        m_ShaderModule->RebuildPatches(nullptr);
    if (m_BrushModule != nullptr)
        m_BrushModule->Reset();
    if (m_WaterModule != nullptr)
        m_WaterModule->Reset();
    if (m_BorderModule != nullptr)
        m_BorderModule->Reset();
    if (m_FrontiersModule != nullptr)
        m_FrontiersModule->Reset();
}

void tcTerrainController::Process()
{
    // The terrain module stands for all six, which Init makes and Shutdown clears together; that
    // is why the loop needs no test of its own. Switching the terrain off stops the processing as
    // well as the drawing.
    if (!m_TerrainRender || m_TerrainModule == nullptr)
        return;
    wdModuleBase* modules[] = {m_BrushModule,  m_WaterModule,  m_TerrainModule,
                               m_BorderModule, m_ShaderModule, m_FrontiersModule};
    for (wdModuleBase* module : modules)
        module->Process();
}

bool tcTerrainController::PrepareRender()
{
    // The water module's pointer answers for the brush and frontiers modules too.
    if (m_WaterModule != nullptr)
    {
        m_WaterModule->PrepareRender();
        m_BrushModule->PrepareRender();
        m_FrontiersModule->PrepareRender();
    }
    return true;
}

void tcTerrainController::Render()
{
    // The first call draws nothing at all, not even the ambient and sun step at the end; drawing
    // begins with the second.
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }
    // The environment's ambient colour and sun light are applied before the ground and again at the end.
    if (m_TerrainRender && m_TerrainModule != nullptr)
    {
        // The device keeps the last world matrix set, so an object drawn earlier would otherwise
        // move the ground with it.
        static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->SetWorldMatrix(s_Identity);
        tcGetTerrainShaderHooks().m_ApplyAmbientAndSun();
        m_FrontiersModule->Render();
        m_BrushModule->Render();
        // The shader module's two main steps: the visibility of its patches, then the splatting passes.
        m_ShaderModule->PrepareRender();
        m_ShaderModule->Render();
        m_TerrainModule->Render();
        m_ShaderModule->RenderClosingSteps();
    }
    // Outside the condition, so it also runs while the terrain is switched off and what is drawn
    // next finds the same light either way.
    tcGetTerrainShaderHooks().m_ApplyAmbientAndSun();
}

void tcTerrainController::RenderReflection()
{
    if (!m_TerrainRender || m_ShaderModule == nullptr)
        return;
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetWorldMatrix(s_Identity);
    m_ShaderModule->RenderReflection();
}

// The second step of the mirrored drawing. Beyond the tests of the first step it requires that the
// shader module is reflecting, so it does nothing when no reflection is in progress.
void tcTerrainController::RenderReflectionSecond()
{
    if (!m_TerrainRender || m_ShaderModule == nullptr || !m_ShaderModule->IsReflecting())
        return;
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetWorldMatrix(s_Identity);
    m_ShaderModule->RenderReflectionSecond();
}

void tcTerrainController::RenderBorder()
{
    if (m_TerrainRender && m_BorderModule != nullptr)
        m_BorderModule->Render();
}

void tcTerrainController::RenderLate()
{
    if (m_TerrainRender && m_ShaderModule != nullptr)
        m_ShaderModule->RenderLate();
}

// Saves the controller's own 32-byte entry and then the modules through the base class. The base
// call stands to the left of the && so that an earlier failure cannot skip it; the result is true
// only if both succeeded.
bool tcTerrainController::m_bSaveSituation(qkFileZipDir& archive)
{
    qkREPORT(wdMSG_INFO, "[tcTerrainController] Saving...");
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    WriteDimensions(stream, m_Dimensions);
    // Writing left the position at the end, byte 32; the archive is given the stream from its
    // start.
    stream.Seek(0, 0);
    bool ok = archive.AddFile(s_EntryName, stream, stream.GetLength(), false);
    if (!ok)
        qkREPORT(wdMSG_ERROR, "[tcTerrainController] the entry %s could not be written", s_EntryName);
    // The modules are asked to save even when the entry failed.
    ok = wdControllerBase::m_bSaveSituation(archive) && ok;
    return ok;
}

// Without the entry the current dimensions stay and the modules are still loaded. A faulty entry
// ends the load with false before m_Dimensions or any module is changed.
bool tcTerrainController::m_bLoadSituation(qkFileZipDir& archive)
{
    qkStreamBin stream;
    if (archive.OpenEntry(s_EntryName, stream))
    {
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        // Read into a local record, so that nothing from the save reaches m_Dimensions before it
        // has passed the checks.
        tcMapDimensions read;
        // The length is compared first, so an entry that is too long is refused as well as one
        // that is too short.
        if (stream.GetLength() != sizeof(tcMapDimensions) || !ReadDimensions(stream, read))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[tcTerrainController] the entry %s holds %u bytes instead of 32", s_EntryName,
                     stream.GetLength());
            return false;
        }
        // Saves older than HEIGHT_SCALE_VERSION get the default scale whatever their word holds.
        // This has to come before IsValid, which would otherwise judge a value that is not going
        // to be used.
        if (SavedDataVersion(archive) < HEIGHT_SCALE_VERSION)
            read.m_HeightScale = DEFAULT_HEIGHT_SCALE;
        // Checked before anything is sized by it; the patch counts are computed, never taken from the save.
        if (!read.IsValid())
        {
            qkREPORT(qkERR_CORRUPT_DATA,
                     "[tcTerrainController] the map dimensions %u x %u, cell size %g, height scale %g, patch size %u "
                     "are out of range",
                     read.m_CellsX, read.m_CellsY, double(read.m_CellSize), double(read.m_HeightScale),
                     read.m_PatchSize);
            return false;
        }
        // The three counts in the save are overwritten here, so an inconsistent count cannot size
        // anything. 192 samples with a patch size of 8 give 24 patches per side and 576 in all.
        read.ComputePatches();
        m_Dimensions = read;
        // The modules read their blocks into a map of the new size.
        if (m_TerrainModule != nullptr)
            m_TerrainModule->Reset();
    }
    const bool ok = LoadModulesSituation(archive);
    // Done whether or not the modules loaded, so that polygon mode does not carry over from the
    // map before.
    if (m_BrushModule != nullptr)
        m_BrushModule->SetPolygonMode(false);
    return ok;
}

// Of the six modules only the border has something to link here.
bool tcTerrainController::m_bLinkSituation()
{
    qkPROBASE_SCOPE("tcTerrainController::m_bLinkSituation");
    if (m_BorderModule != nullptr)
        m_BorderModule->m_bLinkSituation();
    return true;
}

// Takes over only the cells, the cell size and the patch size. The height scale stays that of the
// current map, and the caller's patch counts are ignored because Reset computes them. A refused
// record changes nothing.
void tcTerrainController::SetMapDimensions(const tcMapDimensions& dimensions)
{
    tcMapDimensions next = m_Dimensions;
    next.m_CellsX = dimensions.m_CellsX;
    next.m_CellsY = dimensions.m_CellsY;
    next.m_CellSize = dimensions.m_CellSize;
    next.m_PatchSize = dimensions.m_PatchSize;
    if (!next.IsValid())
    {
        qkREPORT(qkERR_FAILED, "[tcTerrainController] map dimensions %u x %u, cell size %g, patch size %u refused",
                 next.m_CellsX, next.m_CellsY, double(next.m_CellSize), next.m_PatchSize);
        return;
    }
    m_Dimensions = next;
    Reset();
}

// Gives a square map with the default cell size and patches of 8 samples; the height scale is
// kept. A size of 512 makes 64 x 64 patches. A size outside 2 to 2048 is reported and the map
// stays.
void tcTerrainController::ResetTerrain(uint32_t size)
{
    tcMapDimensions next = m_Dimensions;
    next.m_CellsX = next.m_CellsY = size;
    next.m_CellSize = s_DefaultCellSize;
    next.m_PatchSize = 8;
    if (!next.IsValid())
    {
        qkREPORT(qkERR_FAILED, "[tcTerrainController] a map of %u x %u samples is out of range", size, size);
        return;
    }
    m_Dimensions = next;
    // The world's reset runs this controller's Reset first of all, which sizes the patch grid.
    if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
        world->Reset();
    else
        Reset();
    // Reset built the patches at the start of the world's reset; they are built again now that the
    // rest of the world has been reset too.
    if (m_ShaderModule != nullptr)
        m_ShaderModule->RebuildPatches(nullptr);
}

// The path of the menu commands. True means that the user agreed and ResetTerrain was called; a
// size it refuses is reported there and not through this result.
bool tcTerrainController::ConfirmResetTerrain(uint32_t size)
{
    // A reset changes the map of this machine only: never within a network session.
    if (wdIsNetworkSession())
        return false;
    if (pfMessageBox("Confirmation", "Are you sure to reset this map", pfMessageBoxButtons::YesNo,
                     pfMessageBoxIcon::Warning) != pfMessageBoxAnswer::Yes)
        return false;
    ResetTerrain(size);
    return true;
}

void tcTerrainController::GetHeightAndNormal(P3f& point, P3f& normal) const
{
    // Without a height field the ground counts as flat at z = 0.
    if (const tcHeightField* field = GetHeightField())
        field->GetHeightAndNormal(point, normal);
    else
    {
        point.z = 0.0f;
        normal = P3f(0.0f, 0.0f, 1.0f);
    }
}

float tcTerrainController::GetWorldSizeX() const
{
    // The distance from the first sample to the last, hence one less than the sample count: 192
    // samples at 800 units span 152800. The count is at least 2 in any record that passed IsValid,
    // so the subtraction does not wrap.
    return m_Dimensions.m_CellSize * float(m_Dimensions.m_CellsX - 1);
}

float tcTerrainController::GetWorldSizeY() const
{
    return m_Dimensions.m_CellSize * float(m_Dimensions.m_CellsY - 1);
}

float tcTerrainController::GetBaseHeight() const
{
    const tcHeightField* field = GetHeightField();
    return field != nullptr ? field->GetBaseHeight() * 1.0f : tcHeightField::DEFAULT_BASE_HEIGHT;
}

float tcTerrainController::GetWaterHeight() const
{
    // The level is in raw height steps like the samples and is scaled like them: a level of 3000
    // at a scale of 0.5 lies at 1500. Without a water module the default level is used.
    const uint16_t level =
        m_WaterModule != nullptr ? m_WaterModule->GetWaterLevel() : tcWaterModule::DEFAULT_WATER_LEVEL;
    return float(level) * m_Dimensions.m_HeightScale;
}

// Turns a pixel into a ray through the camera, using the engine's current picture size, and
// marches it over the ground. False if there is no camera, engine or terrain, if the pixel gives
// no ray, or if the march finds nothing.
bool tcTerrainController::PickScreenPoint(int32_t x, int32_t y, P3f& out) const
{
    const genCameraModule* camera = genCameraModule::Get();
    const qgEngineDx* engine = qgEngineDx::Get();
    if (camera == nullptr || engine == nullptr || m_TerrainModule == nullptr)
        return false;
    qmRay ray;
    if (!camera->GetWorldRay(float(x), float(y), float(engine->GetWidth()), float(engine->GetHeight()), ray))
        return false;
    return m_TerrainModule->RayMarch(ray, out);
}

bool tcTerrainController::RayCastTerrainAndWater(const qmRay& ray, P3f& out, bool& hitWater) const
{
    // Set before the first return, so the caller can read it even when the result is false.
    hitWater = false;
    if (m_TerrainModule == nullptr)
        return false;
    // RayCast works on a copy, so the caller's ray stays as it was.
    qmRay scratch = ray;
    const float water = float(m_WaterModule != nullptr ? m_WaterModule->GetWaterLevel() : 0) * 1.0f;
    return m_TerrainModule->RayCast(scratch, out, hitWater, water);
}

// Appends two flat triangles, with z = 0, for each cell the rectangle touches. Triangles already
// in the list are kept, so a caller can gather several rectangles.
void tcTerrainController::GetCellTriangles(float x0, float y0, float x1, float y1, std::vector<P3f>& triangles) const
{
    const float cs = m_Dimensions.m_CellSize;
    // A coordinate that is NaN or infinite counts as 0, as in the height field's queries; NaN
    // would pass through the clamp and has no integer value.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    // Indices are computed in double and clamped to the map before they become integers.
    auto index = [](double v) { return std::clamp(std::trunc(v), -1.0e9, 1.0e9); };
    const int64_t cols = m_Dimensions.m_CellsX, rows = m_Dimensions.m_CellsY;
    // The first column is x0 / cell size cut to a whole number: at 800 units, x0 = 900 gives 1. A
    // negative x0 is raised to 0.
    const int64_t c0 = std::max<int64_t>(int64_t(index(double(finite(x0)) / cs)), 0);
    // An exclusive end. At 800 units, x1 = 1000 gives -1.25, cut to -1, and so 2: the last column
    // is 1. On a cell border the next cell is included: x1 = 1600 gives 3. An end at or before the
    // start leaves the loops empty.
    const int64_t c1 = std::min<int64_t>(1 - int64_t(index(-double(finite(x1)) / cs)), cols);
    const int64_t r0 = std::max<int64_t>(int64_t(index(double(finite(y0)) / cs)), 0);
    const int64_t r1 = std::min<int64_t>(1 - int64_t(index(-double(finite(y1)) / cs)), rows);
    for (int64_t row = r0; row < r1; ++row)
        for (int64_t col = c0; col < c1; ++col)
        {
            const P3f v0(float(col) * cs, float(row + 1) * cs, 0.0f);
            const P3f v1(float(col) * cs, float(row) * cs, 0.0f);
            const P3f v2(float(col + 1) * cs, float(row + 1) * cs, 0.0f);
            const P3f v3(float(col + 1) * cs, float(row) * cs, 0.0f);
            // The two triangles share the edge from v0 (col, row + 1) to v3 (col + 1, row), the
            // same diagonal along which the height field splits a cell. With the other diagonal,
            // the triangles would not lie on the interpolated ground.
            triangles.insert(triangles.end(), {v0, v3, v1, v0, v2, v3});
        }
}

// Works in editing mode only, with the sets 0, 1 and 2; anything else returns false and keeps the
// current set.
bool tcTerrainController::SelectTextureSet(int32_t set)
{
    if (!m_EditingMode || set < 0 || set > 2 || m_ShaderModule == nullptr)
        return false;
    m_ShaderModule->SetTerrainSet(set);
    return true;
}

bool tcTerrainController::IsHeightDisplayOn() const
{
    return m_ShaderModule != nullptr && m_ShaderModule->IsHeightDisplayOn();
}

void tcTerrainController::SetHeightDisplay(bool on)
{
    if (m_ShaderModule == nullptr)
        return;
    // Both displays are switched together here, since IsHeightDisplayOn asks for the first one
    // only and speaks for the pair.
    m_ShaderModule->SetHeightDisplay(on);
    m_ShaderModule->SetMapDisplay(on);
}

// To be called after raw heights were written, with the changed rectangle in sample indices; the
// samples themselves do not notify anyone. It passes the change on to the modules that derive data
// from the heights.
void tcTerrainController::OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool retype)
{
    if (m_TerrainModule == nullptr)
        return;
    const uint16_t water = m_WaterModule->GetWaterLevel();
    // Given the shader module and run before the refresh, so that whatever it changes there is in
    // place when the patches are refreshed. The test of the terrain module above covers the other
    // modules used here.
    m_TerrainModule->UpdateSteepness(x0, y0, x1, y1, retype, water, m_ShaderModule);
    m_ShaderModule->RefreshPatchesInRect(x0, y0, x1, y1);
    m_BorderModule->OnHeightsChanged(x0, y0, x1, y1, m_Dimensions.m_CellsX, m_Dimensions.m_CellsY);
    m_WaterModule->OnHeightsChanged(x0, y0, x1, y1);
}

// Paint leaves the heights alone, so only the shader module's layers in the rectangle are
// refreshed; steepness, border and water are not touched.
void tcTerrainController::OnPaintChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_ShaderModule != nullptr)
        m_ShaderModule->RefreshLayersInRect(x0, y0, x1, y1);
}

void tcTerrainController::OnPaintChangedQuiet(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_ShaderModule != nullptr)
        m_ShaderModule->RefreshLayersInRectQuiet(x0, y0, x1, y1);
}
