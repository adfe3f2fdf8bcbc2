// tcTerrainShaderModule: start and shutdown, the falloff table, declarations, patch grid, rebuilds and refreshes.
#include "tcTerrainShaderModule.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdFXInfluence.h"
#include "shdFXShadowVH.h"
#include "shdFXTerrain.h"
#include "shdFXTerritory.h"
#include "tcBrushModule.h"
#include "tcCloudShadowInputs.h"
#include "tcTerrainController.h"
#include "tcTerrainDraw.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerritoryMap.h"
#include "wdProgramHooks.h"

#include <algorithm>
#include <cmath>

// Brings up and tears down the terrain's drawing state and keeps the patch grid in step with the
// controller's map. Ignite loads a terrain set, builds the tables, creates the patches and then
// loads the effects; RebuildPatches later repeats the set and patch steps, with saved weights when
// a stream supplies them. Smaller edits go through RefreshInRect, which reaches only the patches
// that overlap the edited samples. The cell counts copied from the controller determine the grid,
// so they have to be current before patches are made or counted. m_Changed carries the news of a
// ground change to the minimap, which refills its texture and clears the flag.
tcTerrainShaderModule::tcTerrainShaderModule(tcTerrainController* controller)
    : wdModuleBase(controller), m_Terrain(controller)
{
}

tcTerrainShaderModule::~tcTerrainShaderModule()
{
    // The patches go before the territory map because their entries point into its snapshot.
    DeletePatches();
    DeleteLayers();
    qkDELETE(m_TerrainEffect);
    qkDELETE(m_InfluenceEffect);
    qkDELETE(m_TerritoryEffect);
    qkDELETE(m_ShadowEffect);
    qkDELETE(m_TerritoryMap);
    for (qgVBDeclaration& declaration : m_Declarations)
        declaration.ReleaseD3DDeclaration();
}

// The layers are read before the patches are created, and the patches exist before the effects
// load. RENDER_IGNITING stays set until a rebuild without matching saved weights, or
// ReloadAllLayers, turns it to RENDER_NORMAL.
bool tcTerrainShaderModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_RenderMode = RENDER_IGNITING;
    m_PendingRefresh = false;
    m_InfluenceToggle = false;
    m_AnyVisible = m_AnyVisibleUnderWater = false;
    // The hook itself may be unset; that counts as not being the world editor, so the debug items
    // are registered.
    const wdProgramHooks& program = wdGetProgramHooks();
    if (!(program.m_IsWorldEditor && program.m_IsWorldEditor()))
        RegisterDebugItems();
    qkINI* settings = fwkGetGlobalSettings();
    m_SetNumber = settings != nullptr ? settings->GetInt("TERRAIN_SETS", "DefaultSet", 0) : 0;
    LoadTerrainSet(false);
    BuildFalloff();
    BuildDeclarations();
    CreatePatches();
    // Makes the first minimap update after the start fill its terrain texture.
    m_Changed = true;
    m_PendingRefresh = false;
    LoadEffects();
    ReadMinimapColors(nullptr);
    m_DirtyRects.clear();
    return true;
}

// Releases what Ignite made, in a way that lets the destructor run afterwards: the effect pointers
// are set to null and the patch list is emptied, so nothing is deleted a second time. The
// territory map stays until the destructor.
bool tcTerrainShaderModule::Shutdown()
{
    m_CellsX = m_CellsY = 0;
    DeleteLayers();
    DeletePatches();
    qkDELETE(m_TerrainEffect);
    qkDELETE(m_InfluenceEffect);
    qkDELETE(m_TerritoryEffect);
    qkDELETE(m_ShadowEffect);
    m_ShadowEffect = nullptr;
    // 2 stands for no shadow path, which has to agree with the effect pointer being null.
    m_ShadowEffectPath = 2;
    m_TerrainEffect = nullptr;
    m_InfluenceEffect = nullptr;
    m_TerritoryEffect = nullptr;
    m_MapLayerTexture.reset();
    m_OverlayTexture.reset();
    m_MinimapTexture.reset();
    m_EntityLayerTexture.reset();
    m_DirtyRects.clear();
    return wdModuleBase::Shutdown();
}

void tcTerrainShaderModule::RegisterDebugItems()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr)
        return;
    menu->AddSketchToggleGroup("Terrain");
    menu->AddSketchToggle("Terrain", "Show/Hide influence map", &m_InfluenceToggle, nullptr);
    menu->AddCategory("Reload Shaders");
    // The commands capture nothing and look the controller and its module up when they run, so a
    // command chosen while either is absent does nothing.
    menu->AddCommand("Reload Shaders", "_Territory reload shader", [] {
        if (tcTerrainController* terrain = tcTerrainController::Get(); terrain && terrain->GetShaderModule())
            terrain->GetShaderModule()->ReloadTerritoryEffect();
    });
    menu->AddCommand("Reload Shaders", "_Terrain reload shadow shader", [] {
        if (tcTerrainController* terrain = tcTerrainController::Get(); terrain && terrain->GetShaderModule())
            terrain->GetShaderModule()->ReloadShadowEffect();
    });
    menu->AddCommand("Reload Shaders", "_Terrain reload minimap color", [] {
        if (tcTerrainController* terrain = tcTerrainController::Get(); terrain && terrain->GetShaderModule())
            terrain->GetShaderModule()->ReloadMinimapColors();
    });
}

// Fills a 5 x 5 table of weights that fall with the distance from its centre entry. The centre
// gives 255; one step away gives int(0.6464 x 255) = 164, plus 20 = 184; two steps give 74 + 20 =
// 94; the corners, at distance sqrt(8), give 0.
void tcTerrainShaderModule::BuildFalloff()
{
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t a = 0; a < 5; ++a)
        {
            const int32_t di = i - 2, da = a - 2;
            const double d = std::min(std::sqrt(double(di * di + da * da)), std::sqrt(8.0));
            int32_t w = int32_t((1.0 - d * 0.35355339) * 255.0);
            // The lift of 20 is for non-zero weights only, so the corners stay at 0, and the cap
            // keeps the centre from passing 255 and wrapping in the uint8_t.
            if (w != 0)
                w = std::min(w + 20, 255);
            m_Falloff[i * 5 + a] = uint8_t(std::max(w, 0));
        }
}

void tcTerrainShaderModule::BuildDeclarations()
{
    for (qgVBDeclaration& declaration : m_Declarations)
        declaration.Reset();
    // Position (sample column, terrain row, raw height), the normal and the x tangent; the tangent is read
    // as the first texture coordinate.
    for (uint32_t i : {0u, 2u, 3u})
    {
        // These three elements take 8 + 4 + 4 = 16 bytes. All three patch layouts begin with them,
        // so they differ only in where the colour comes from.
        m_Declarations[i].Add(pfD3DDECLTYPE_SHORT4, pfD3DDECLUSAGE_POSITION);
        m_Declarations[i].Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_NORMAL);
        m_Declarations[i].Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_TEXCOORD);
    }
    m_Declarations[1].Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    // Layout 2 reads the colour from a second vertex stream, while layout 3 has it in the same
    // vertex after the tangent. Layout 1 holds the colour alone.
    m_Declarations[2].AddToStream(1, pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR, 0);
    m_Declarations[3].Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
}

// Copies the map size and makes the patches row by row, x running fastest. IsPatchVisibleAt and
// the loaded weights in RebuildPatches rely on that order. Without a height field the sizes and
// scratch maps are set but no patch is made.
void tcTerrainShaderModule::CreatePatches()
{
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    m_CellsX = d.m_CellsX;
    m_CellsY = d.m_CellsY;
    // Sized for the largest patch, 65 x 65 = 4225 bytes, since the patches share these two maps.
    for (std::vector<uint8_t>& scratch : m_Scratch)
        scratch.assign(size_t(PATCH_SIZE + 1) * (PATCH_SIZE + 1), 0);
    const tcHeightField* field = m_Terrain->GetHeightField();
    if (field == nullptr)
        return;
    const uint32_t px = GetPatchesX(), py = GetPatchesY();
    for (uint32_t i = 0; i < py; ++i)
        for (uint32_t j = 0; j < px; ++j)
        {
            tcTerrainPatch* patch = qkNEW(0, tcTerrainPatch, this);
            // A patch starts every 64 samples but takes 65 when it has a neighbour on that side,
            // so both hold the shared edge and no gap opens between them. The last column and row
            // have no neighbour and take 64: on a 128-sample map the patches cover 0 to 64 and 64
            // to 127.
            patch->Init(*field, PATCH_SIZE * j, PATCH_SIZE * i, j + 1 < px ? PATCH_SIZE + 1 : PATCH_SIZE,
                        i + 1 < py ? PATCH_SIZE + 1 : PATCH_SIZE);
            m_Patches.push_back(patch);
        }
}

void tcTerrainShaderModule::DeletePatches()
{
    for (tcTerrainPatch* patch : m_Patches)
    {
        patch->Shutdown();
        qkDELETE(patch);
    }
    m_Patches.clear();
}

// The cell counts are stored first because the patch counts are derived from them: 512 cells give
// 512 / 64 = 8 patches, and a remainder below 64 adds none.
void tcTerrainShaderModule::InitResetTerrain(float& cellSize, float& heightScale, uint32_t& patchesX,
                                             uint32_t& patchesY)
{
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    m_CellsX = d.m_CellsX;
    m_CellsY = d.m_CellsY;
    cellSize = d.m_CellSize;
    heightScale = d.m_HeightScale;
    patchesX = GetPatchesX();
    patchesY = GetPatchesY();
}

// The factor is kept even without an effect; LoadEffects hands it to the one it creates.
void tcTerrainShaderModule::SetZScale(float scale)
{
    m_ZScale = scale;
    if (m_TerrainEffect != nullptr)
        m_TerrainEffect->SetZScale(scale);
}

void tcTerrainShaderModule::SetTerrainSet(int32_t set)
{
    m_SetNumber = set;
    RebuildPatches(nullptr);
}

// Reloads the set, replaces the patches and fills them from the stream's weights when they match,
// or from null weights otherwise. The new grid must exist before SerializePatchLayers runs,
// because the saved maps are checked against the patches' sizes.
void tcTerrainShaderModule::RebuildPatches(qkStreamIO* stream)
{
    ++m_Rebuilds;
    LoadTerrainSet(true);
    DeletePatches();
    CreatePatches();
    bool matches = false;
    if (stream != nullptr)
        SerializePatchLayers(*stream, matches);
    if (!matches)
    {
        // With no usable saved weights the mode becomes normal and the null stream makes the loop
        // below pass null to Load. When the block matches, the mode is left as the caller set it.
        m_RenderMode = RENDER_NORMAL;
        stream = nullptr;
    }
    const size_t count = m_Patches.size();
    for (size_t i = 0; i < count; ++i)
    {
        m_Patches[i]->Load(stream != nullptr && i < m_LoadedWeights.size() ? &m_LoadedWeights[i] : nullptr);
        // Percent done after this patch: with 16 patches the first reports 6.25 and the last 100.
        // An empty grid skips the loop, so count is not zero here.
        m_Progress = float(i + 1) * 100.0f / float(count);
        if (m_ProgressCallback != nullptr)
            m_ProgressCallback(m_Progress);
    }
    // The patches have had their weights by now, and clearing keeps a later rebuild from using
    // them.
    m_LoadedWeights.clear();
    m_Changed = true;
    // New patches start without shading until their territory is rebuilt.
    RebuildTerritory();
    if (tcBrushModule* brushes = m_Terrain->GetBrushModule())
        brushes->SetTerrainSet(m_SetNumber);
}

void tcTerrainShaderModule::ReloadAllLayers()
{
    // The weights are computed from here on.
    m_RenderMode = RENDER_NORMAL;
    for (tcTerrainPatch* patch : m_Patches)
        patch->UpdateDraws(nullptr, 0, 0, tcTerrainPatch::WHOLE, tcTerrainPatch::WHOLE, false);
}

// Common path of the three rectangle refreshes. The counter goes up once a call, however many
// patches overlap. With geometry set a patch is told that heights changed, otherwise only that the
// paint did.
void tcTerrainShaderModule::RefreshInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool geometry)
{
    ++m_Refreshes;
    for (tcTerrainPatch* patch : m_Patches)
        if (patch->Overlaps(x0, y0, x1, y1))
        {
            if (geometry)
                patch->OnHeightsChanged(x0, y0, x1, y1);
            else
                patch->OnPaintChanged(x0, y0, x1, y1);
        }
}

void tcTerrainShaderModule::RefreshPatchesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    RefreshInRect(x0, y0, x1, y1, true);
    m_Changed = true;
}

void tcTerrainShaderModule::RefreshLayersInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    RefreshInRect(x0, y0, x1, y1, false);
    m_Changed = true;
}

// Leaves m_Changed alone, so this refresh does not by itself cause the minimap's terrain texture
// to be refilled.
void tcTerrainShaderModule::RefreshLayersInRectQuiet(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    RefreshInRect(x0, y0, x1, y1, false);
}

void tcTerrainShaderModule::RefreshPendingPatches()
{
    // The flag is cleared first: the patches rebuild now instead of postponing again.
    m_PendingRefresh = false;
    for (tcTerrainPatch* patch : m_Patches)
        patch->FlushPending();
    m_Changed = true;
}

bool tcTerrainShaderModule::IsPatchVisibleAt(int32_t column, int32_t row) const
{
    const int32_t px = int32_t(GetPatchesX()), py = int32_t(GetPatchesY());
    if (column < 0 || row < 0 || column >= px || row >= py)
        return true;
    // Patches are stored from the top row down while the row given counts up from world y = 0,
    // hence the flip. On a 4 x 4 grid, column 1 of row 0 is index 1 + 3 x 4 = 13.
    const size_t index = size_t(column) + size_t(py - row - 1) * size_t(px);
    return index >= m_Patches.size() || m_Patches[index]->IsVisible();
}

namespace {

float HeightAt(const uint16_t* raw, uint32_t cellsX, uint32_t cellsY, float heightScale, int32_t c, int32_t r,
               float centre)
{
    // Beyond the map the centre's own height stands in, so a missing neighbour adds no slope.
    if (c < 0 || r < 0 || c >= int32_t(cellsX) || r >= int32_t(cellsY))
        return centre;
    return float(raw[size_t(r) * cellsX + size_t(c)]) * heightScale;
}

P3f Normalised(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero vector has no direction and would divide by zero; it becomes straight up.
    return length > 0.0f ? P3f(x / length, y / length, z / length) : P3f(0.0f, 0.0f, 1.0f);
}

} // namespace

// Takes the slope from the neighbours on both sides of the sample. With a cell size of 100, a left
// height of 0 and a right one of 200, nx = 50 x -200 = -10000 against z = 10000: a normal leaning
// 45 degrees towards the lower side. A null map or a sample outside gives straight up.
P3f tcTerrainShaderModule::ComputeVertexNormal(const uint16_t* raw, uint32_t cellsX, uint32_t cellsY, float cellSize,
                                               float heightScale, int32_t x, int32_t y)
{
    // y counts from the opposite end to the storage rows, so row 0 belongs to y = cellsY - 1.
    const int32_t r = int32_t(cellsY) - y - 1;
    if (raw == nullptr || x < 0 || r < 0 || x >= int32_t(cellsX) || r >= int32_t(cellsY))
        return P3f(0.0f, 0.0f, 1.0f);
    const float centre = float(raw[size_t(r) * cellsX + size_t(x)]) * heightScale;
    const float l = cellSize;
    const float nx = l * 0.5f *
                     (HeightAt(raw, cellsX, cellsY, heightScale, x - 1, r, centre) -
                      HeightAt(raw, cellsX, cellsY, heightScale, x + 1, r, centre));
    const float ny = l * 0.5f *
                     (HeightAt(raw, cellsX, cellsY, heightScale, x, r - 1, centre) -
                      HeightAt(raw, cellsX, cellsY, heightScale, x, r + 1, centre));
    return Normalised(nx, ny, l * l);
}

P3f tcTerrainShaderModule::ComputeSlopeTangent(const uint16_t* raw, uint32_t cellsX, uint32_t cellsY, float cellSize,
                                               float heightScale, int32_t x, int32_t y)
{
    const int32_t r = int32_t(cellsY) - y - 1;
    // The tangent needs the sample to the right, so the last column gets the level x direction, as
    // do a null map and samples outside.
    if (raw == nullptr || x < 0 || r < 0 || x + 1 >= int32_t(cellsX) || r >= int32_t(cellsY))
        return P3f(1.0f, 0.0f, 0.0f);
    const float rise = (float(raw[size_t(r) * cellsX + size_t(x) + 1]) - float(raw[size_t(r) * cellsX + size_t(x)]));
    return Normalised(cellSize, 0.0f, rise * heightScale);
}

// Creates the effects again from the paths in the virtual file table. A missing path is reported,
// yet the effect is still created and Load gets null, so the pointers are renewed either way.
void tcTerrainShaderModule::LoadEffects()
{
    qkDELETE(m_TerrainEffect);
    qkDELETE(m_InfluenceEffect);
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* terrain = files != nullptr ? files->Find("Terrain.fx") : nullptr;
    const qkString* influence = files != nullptr ? files->Find("InfluenceMap.fx") : nullptr;
    // A file that does not compile is reported by the effect bank; a missing one here.
    if (terrain == nullptr || influence == nullptr)
        qkREPORT(qkERR_FAILED, "Can't find fx file");
    m_TerrainEffect = shdFXTerrain::Create();
    m_TerrainEffect->Load(terrain != nullptr ? terrain->c_str() : nullptr);
    m_TerrainEffect->SetZScale(m_ZScale);
    m_InfluenceEffect = shdFXInfluence::Create();
    m_InfluenceEffect->Load(influence != nullptr ? influence->c_str() : nullptr);
    ReloadTerritoryEffect();
    // The cloud-shadow effect only on a device with pixel shaders 1.1 and a shadow-map rendering path; one chosen
    // later makes it at the next late pass.
    qkDELETE(m_ShadowEffect);
    // Null and path 2 together mean that no effect is made, so FollowShadowPath below starts
    // afresh and does not take an earlier path as still served.
    m_ShadowEffect = nullptr;
    m_ShadowEffectPath = 2;
    tcCloudShadowInputs inputs;
    tcGetTerrainShaderHooks().m_GetCloudShadowInputs(inputs);
    FollowShadowPath(inputs);
}
