// simMapManagerModule: the simulation map manager: the layers of the city over the terrain (slot 0 of the simulation
// controller).
#include "simMapManagerModule.h"

#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "simAttractivity.h"
#include "simCitizenHooks.h"
#include "simLayerSmoother.h"
#include "simMapHooks.h"
#include "simMapRenderCtrl.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A plain pointer that owns nothing. The constructor sets it and the destructor clears it, so
// whoever creates the module also decides how long Get() returns it.
simMapManagerModule* s_MapManagerModule = nullptr;

// The layer commands of the game's debug menu, in identifier order.
const struct
{
    const char* m_Name;
    // The identifier is the map's ID from the maps' file, not the position in this table: index 16
    // holds 16, but index 17 holds 21.
    int32_t m_Id;
} s_LayerCommands[] = {
    {"MAP_LAND", 0},          {"MAP_SAFETY", 1},      {"MAP_NOVELTY", 2},     {"MAP_EDUCATION", 3},
    {"MAP_LUXURY", 4},        {"MAP_HEALTH", 5},      {"MAP_PROCUREMENT", 6}, {"MAP_SUITS", 7},
    {"MAP_PREPPY", 8},        {"MAP_ALL_AM", 9},      {"MAP_LOW_LIFE", 10},   {"MAP_FRINGE", 11},
    {"MAP_BOBOS", 12},        {"MAP_POPULATION", 13}, {"MAP_WORKER", 14},     {"MAP_CALMING_CULTURE", 15},
    {"MAP_FIRE_PROTECT", 16}, {"MAP_HEIGHTS", 21},    {"MAP_SLOPES", 22}};

// A colour key of 3 or 4 integers (alpha 255 when absent); the default when the key is missing or malformed.
uint32_t ReadColour(qkINI& ini, const char* section, const char* key, uint32_t fallback)
{
    // The list is read as red, green, blue and an optional alpha, and packed as alpha, red, green,
    // blue from the top byte down. For example 255, 128, 0 gives 0xFFFF8000.
    qkVector<int32_t> parts;
    if (ini.GetIntList(section, key, parts) < 3 || parts.size() > 4)
        return fallback;
    // Each part is clamped before the shift, so a value such as 300 becomes 255 and cannot spill
    // into the neighbouring channel.
    auto byte = [](int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    const uint32_t alpha = parts.size() == 4 ? byte(parts[3]) : 255u;
    return (alpha << 24) | (byte(parts[0]) << 16) | (byte(parts[1]) << 8) | byte(parts[2]);
}

// The menu hands back the pointer-sized value given at registration. Ignite packs the layer
// identifier itself into it, so it is converted back to a number here and must never be
// dereferenced.
void ShowLayerFromMenu(void* first, void*)
{
    simMapManagerModule::RunLayerCommand(int32_t(reinterpret_cast<intptr_t>(first)));
}

} // namespace

// The module is published on construction, before Ignite has read any map. Code that calls Get()
// early therefore has to expect lookups that return null.
simMapManagerModule::simMapManagerModule(wdControllerBase* controller)
    : wdModuleBase(controller), m_Smoother(std::make_unique<simLayerSmoother>())
{
    s_MapManagerModule = this;
}

// The published pointer is cleared only when it still names this object, so destroying an older
// module does not unpublish one constructed after it.
simMapManagerModule::~simMapManagerModule()
{
    DeleteMaps();
    if (s_MapManagerModule == this)
        s_MapManagerModule = nullptr;
}

simMapManagerModule* simMapManagerModule::Get()
{
    return s_MapManagerModule;
}

uint32_t simMapManagerModule::GetLayerCommandCount()
{
    return uint32_t(sizeof s_LayerCommands / sizeof s_LayerCommands[0]);
}

// An index past the end gives null here and -1 from GetLayerCommandId, so a caller can walk the
// table without asking for its count.
const char* simMapManagerModule::GetLayerCommandName(uint32_t index)
{
    return index < GetLayerCommandCount() ? s_LayerCommands[index].m_Name : nullptr;
}

int32_t simMapManagerModule::GetLayerCommandId(uint32_t index)
{
    return index < GetLayerCommandCount() ? s_LayerCommands[index].m_Id : -1;
}

void simMapManagerModule::RunLayerCommand(int32_t id)
{
    simMapManagerModule* maps = Get();
    // A layer that the maps' file does not define shows nothing and tints nothing.
    if (maps == nullptr || maps->FindMapById(id) == nullptr)
        return;
    // The map becomes the current one first and the entities are tinted afterwards with the same
    // identifier, so terrain and entities show the same layer.
    maps->ShowMapById(id);
    simGetMapHooks().m_ColourEntitiesByMap(id);
}

// Both results are always set. When the hook fails, reports fewer than two cells on a side or
// gives a size that is not above zero, the three values are replaced together, which gives 256 x
// 100 = 25600 world units a side.
void simMapManagerModule::GetTerrainExtent(float& x, float& y)
{
    uint32_t cellsX = 0;
    uint32_t cellsY = 0;
    float size = 0.0f;
    // The size test is written as a negated comparison so that a size that is not a number also
    // takes the default grid.
    if (!simGetTerritoryHooks().m_GetMapExtent(cellsX, cellsY, size) || cellsX < 2 || cellsY < 2 || !(size > 0.0f))
    {
        cellsX = 256;
        cellsY = 256;
        size = 100.0f;
    }
    x = float(cellsX) * size;
    y = float(cellsY) * size;
}

// A missing or incomplete file does not make this return false. The outcome is kept in
// m_LayersComplete and m_LoadFailed, and the display and the render control are set up regardless.
bool simMapManagerModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(FILE) : nullptr;
    if (path == nullptr)
    {
        m_LayersComplete = false;
        m_LoadFailed = true;
        qkREPORT(qkERR_CORRUPT_DATA, "%s is missing: the city has no layers and its simulation does not run", FILE);
    }
    else
        LoadMaps(*path);
    // The menu entries are skipped in the world editor and when there is no debug menu. Each
    // command passes its identifier by value inside the pointer argument, so nothing has to be
    // kept alive for it.
    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddSketchToggleGroup("Sim Layer");
            menu->AddSketchToggle("Sim Layer", "Use HW for maps", &m_UseHardwareForMaps, nullptr);
            for (const auto& command : s_LayerCommands)
                menu->AddSketchCallbackItem("Sim Layer", command.m_Name,
                                            reinterpret_cast<void*>(intptr_t(command.m_Id)), nullptr,
                                            ShowLayerFromMenu);
        }
    // The display surface starts at the size of the map without a layer.
    if (const simRawSimulationMap* none = FindMapByName(qkString("MAP_NOMAP")))
    {
        // The pixels start as zero, that is fully transparent. Without a map of this name the
        // surface stays empty until RefreshDisplay draws the first shown map.
        m_SurfaceWidth = none->GetWidth();
        m_SurfaceHeight = none->GetHeight();
        m_Surface.assign(size_t(m_SurfaceWidth) * m_SurfaceHeight, 0u);
    }
    m_TerrainDisplay = false;
    m_RenderCtrl = std::make_unique<simMapRenderCtrl>();
    m_RenderCtrl->Init();
    return true;
}

bool simMapManagerModule::LoadMaps(const qkString& path)
{
    qkINI ini;
    if (!ini.Load(path, true, true))
    {
        // The maps of an earlier load are not deleted on this path; only the two flags tell that
        // the file could not be read.
        m_LayersComplete = false;
        m_LoadFailed = true;
        qkREPORT(qkERR_CORRUPT_DATA, "%s cannot be read: the city has no layers and its simulation does not run",
                 path.c_str());
        return false;
    }
    return LoadMaps(ini, path.c_str());
}

// Builds the maps section by section. A section that cannot be used is reported and skipped rather
// than ending the load, and the completeness of the layers is judged once at the end.
bool simMapManagerModule::LoadMaps(qkINI& ini, const char* fileName)
{
    // The old maps go first, so the checks below for a repeated section or a taken ID compare only
    // against this file.
    DeleteMaps();
    m_ColorMinForMap = ini.GetInt("MAP_DEFAULT", "ColorMinForMap", 64);
    m_ColorMinForRoad = ini.GetInt("MAP_DEFAULT", "ColorMinForRoad", 64);
    // These defaults stand in for a section that gives no colour of its own. If the default
    // section has none either, the colour is 0.
    const uint32_t defaultPositive = ReadColour(ini, "MAP_DEFAULT", "Color", 0u);
    const uint32_t defaultNegative = ReadColour(ini, "MAP_DEFAULT", "ColorNegativ", 0u);
    for (uint32_t s = 0; s < ini.GetSectionCount(); ++s)
    {
        const qkString section = ini.GetSectionName(s);
        // When a section name occurs twice, the first one read is kept and later ones are ignored.
        if (ini.IsDirectiveSection(section.c_str()) || m_Maps.count(section) != 0)
            continue;
        const char* name = section.c_str();
        // The default of 800 gives a grid of 32 x 32 on the default terrain, since 256 cells of
        // 100 make 25600 units and 25600 / 800 = 32.
        const float cellSize = ini.GetFloat(name, "SizeCell", 800.0f);
        auto map = std::make_unique<simRawSimulationMap>();
        map->m_Name = section;
        // Init sizes the grid to the terrain, so the terrain hook should already give its extent;
        // otherwise the map gets the default size until ResizeAllMaps is called.
        if (!map->Init(cellSize, ReadColour(ini, name, "Color", defaultPositive),
                       ReadColour(ini, name, "ColorNegativ", defaultNegative)))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "%s [%s]: SizeCell %g is below 1; the map is not made", fileName, name,
                     double(cellSize));
            continue;
        }
        // A missing ID and one refused below both end as -1. Such a map is kept and found by name,
        // but it gets no slot in m_Layers.
        int32_t id = ini.GetInt(name, "ID", -1);
        if (id != -1 && (id < 0 || id >= LAYER_SLOTS))
        {
            qkREPORT(wdMSG_WARNING, "%s [%s]: ID %d lies outside 0 to 22; the map is reachable by its name only",
                     fileName, name, id);
            id = -1;
        }
        if (id != -1 && m_Layers[id] != nullptr)
        {
            qkREPORT(wdMSG_WARNING, "%s [%s]: ID %d is taken by [%s]; the map is reachable by its name only", fileName,
                     name, id, m_Layers[id]->m_Name.c_str());
            id = -1;
        }
        // This replaces the running number that the map's constructor gave it. Drawing picks its
        // colour rule by this value, and 0 marks the Land map.
        map->m_Id = id;
        map->m_RenderByMap = ini.GetBool(name, "RenderByMap", true);
        map->m_RenderByCarpet = ini.GetBool(name, "RenderByCarpet", true);
        map->m_RenderTrafic = ini.GetBool(name, "RenderTrafic", false);
        // The slot borrows the pointer while m_Maps owns the object. Moving the unique_ptr into
        // the table leaves the map at the same address, so the slot stays valid until DeleteMaps.
        if (id != -1)
            m_Layers[id] = map.get();
        m_Maps.emplace(section, std::move(map));
    }
    m_LayersComplete = true;
    // The loop goes on after the first gap so that one load reports each missing layer. Slots 17
    // to 22 may stay empty.
    for (int32_t layer = 0; layer < LAYER_SLOTS; ++layer)
        if (IsRequiredLayer(layer) && m_Layers[layer] == nullptr)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "%s: no section gives layer %d; the simulation does not run", fileName, layer);
            m_LayersComplete = false;
        }
    m_LoadFailed = !m_LayersComplete;
    return m_LayersComplete;
}

// Every borrowed pointer to a map is cleared before the maps are destroyed, so a new member that
// points into m_Maps has to be reset here too. m_LoadFailed is left as it was: the maps being gone
// is not itself a failed load.
void simMapManagerModule::DeleteMaps()
{
    m_CurrentMap = nullptr;
    m_TemporaryMap = nullptr;
    for (simRawSimulationMap*& layer : m_Layers)
        layer = nullptr;
    m_Maps.clear();
    m_LayersComplete = false;
}

bool simMapManagerModule::Shutdown()
{
    // The render control gets its own Shutdown before it is released, the two textures are let go
    // by storing empty pointers, and the base class comes last.
    DeleteMaps();
    if (m_RenderCtrl != nullptr)
        m_RenderCtrl->Shutdown();
    m_RenderCtrl.reset();
    m_LayerTexture.Set(boost::shared_ptr<qgTextureDx>());
    m_AlphaTexture.Set(boost::shared_ptr<qgTextureDx>());
    return wdModuleBase::Shutdown();
}

simRawSimulationMap* simMapManagerModule::GetLayer(int32_t layer) const
{
    // The range check lets callers pass -1 or any other unknown identifier and get null.
    return layer >= 0 && layer < LAYER_SLOTS ? m_Layers[layer] : nullptr;
}

// Has to run after the load has computed the layers again, because that computation would
// overwrite the cells put back here.
void simMapManagerModule::RestoreLoadedCells()
{
    for (size_t slot = 0; slot < m_LoadedCells.size() && slot < size_t(LAYER_SLOTS); ++slot)
    {
        simRawSimulationMap* map = m_Layers[slot];
        qkVector<int16_t>& kept = m_LoadedCells[slot];
        // A slot is skipped when its map is gone, nothing was kept for it, or the number of cells
        // differs: 1024 kept cells fit a grid of 32 x 32 but not one of 64 x 64.
        if (map == nullptr || kept.empty() || kept.size() != map->GetCells().size())
            continue;
        map->GetCells() = kept;
        map->SetModified();
    }
    // The kept lists are dropped, used or not, so a second call changes nothing.
    m_LoadedCells.clear();
}

float simMapManagerModule::GetValue(int32_t layer, float x, float y) const
{
    const simRawSimulationMap* map = GetLayer(layer);
    return map != nullptr ? map->GetValueAt(x, y) : 0.0f;
}

simRawSimulationMap* simMapManagerModule::FindMapById(int32_t id) const
{
    // Searches the maps themselves rather than the slots, so the time taken grows with the number
    // of maps. Code that reads a layer often goes through GetLayer, which is a single index.
    for (const auto& entry : m_Maps)
        if (entry.second->m_Id == id)
            return entry.second.get();
    return nullptr;
}

simRawSimulationMap* simMapManagerModule::FindMapByName(const qkString& name) const
{
    auto at = m_Maps.find(name);
    return at != m_Maps.end() ? at->second.get() : nullptr;
}

// An unknown name leaves the display as it is. A temporary map stays in front of the new current
// map, which is then drawn once HideTemporaryMap is called.
void simMapManagerModule::ShowMap(const qkString& name)
{
    simRawSimulationMap* map = FindMapByName(name);
    if (map == nullptr)
        return;
    m_CurrentMap = map;
    // RefreshDisplay skips a map that has not changed, so the flag is set to force a redraw over
    // the pixels of the map shown before.
    map->SetModified();
    m_DisplayMode = 0;
    m_DisplayOn = true;
    m_ExternalSurface = false;
    RefreshDisplay();
}

void simMapManagerModule::ShowMapById(int32_t id)
{
    if (simRawSimulationMap* map = FindMapById(id))
        ShowMap(map->m_Name);
}

// The current map is left in place underneath, which is what lets HideTemporaryMap bring it back.
void simMapManagerModule::ShowTemporaryMapById(int32_t id)
{
    simRawSimulationMap* map = FindMapById(id);
    if (map == nullptr)
        return;
    m_TemporaryMap = map;
    map->SetModified();
    m_DisplayOn = true;
    RefreshDisplay();
}

void simMapManagerModule::HideTemporaryMap()
{
    m_TemporaryMap = nullptr;
    if (m_CurrentMap != nullptr || m_ExternalSurface)
    {
        // The surface still holds the temporary map's pixels, so the current map is marked as
        // changed to be drawn again.
        if (m_CurrentMap != nullptr)
            m_CurrentMap->SetModified();
        m_DisplayOn = true;
        RefreshDisplay();
    }
    else
    {
        m_DisplayOn = false;
        m_TerrainDisplay = false;
    }
}

void simMapManagerModule::HideMap()
{
    m_DisplayOn = false;
    m_TerrainDisplay = false;
    m_CurrentMap = nullptr;
    m_ExternalSurface = false;
    simGetMapHooks().m_ShowMapTexture(nullptr);
}

void simMapManagerModule::HideMapOne()
{
    // Both pointers are looked at because map 1 may be hidden behind a temporary map of another
    // identifier.
    const bool current = m_CurrentMap != nullptr && m_CurrentMap->m_Id == 1;
    const bool temporary = m_TemporaryMap != nullptr && m_TemporaryMap->m_Id == 1;
    if (current || temporary)
        HideMap();
}

// Works in two passes: the first finds the largest value, the second writes the cells. They cannot
// be merged, because a value is turned into a raw cell by the range, which is known only after the
// first pass.
bool simMapManagerModule::FillFromTerrain(int32_t layer, uint32_t cellsX, uint32_t cellsY, float cellSize,
                                          float waterLevel, const std::function<float(uint32_t, uint32_t)>& ground,
                                          const std::function<float(uint32_t, uint32_t)>& value)
{
    simRawSimulationMap* map = GetLayer(layer);
    if (map == nullptr || cellsX == 0 || cellsY == 0 || !(cellSize > 0.0f))
        return false;
    // With a water level of 10 and a highest ground of 110, layer 21 gets the range 10 to 110 and
    // a height of 60 is stored as raw 0, the middle. Other layers start at 0.
    const float lowest = layer == 21 ? waterLevel : 0.0f;
    float highest = lowest;
    for (uint32_t r = 0; r < cellsY; ++r)
        for (uint32_t c = 0; c < cellsX; ++c)
            if (ground(c, r) > waterLevel)
                highest = std::max(highest, value(c, r));
    // When no value lies above the lowest one, for example with all ground under water, the range
    // is widened by 1, since SetRange refuses an empty range.
    map->SetRange(lowest, highest > lowest ? highest : lowest + 1.0f);
    map->Fill(0.0f);
    // Several terrain cells can fall into one map cell, and the last one written stays. With
    // terrain cells of 100 and map cells of 800, columns 0 to 7 and rows 0 to 7 all write to the
    // first map cell.
    for (uint32_t r = 0; r < cellsY; ++r)
        for (uint32_t c = 0; c < cellsX; ++c)
            if (ground(c, r) > waterLevel)
                map->SetValueAt(float(c) * cellSize, float(r) * cellSize, value(c, r));
    map->SetModified();
    return true;
}

// The module holds the subject's segment without owning it, so this must be called before a
// segment is destroyed. Any other segment leaves the subject alone.
void simMapManagerModule::ForgetRoadSegment(const srdMeshSegment* segment)
{
    if (segment != nullptr && segment == m_SubjectSegment)
        m_SubjectSegment = nullptr;
}

simQueryDistrict simMapManagerModule::GetQueryDistrict() const
{
    simQueryDistrict district;
    // The hook writes into locals, so a call that fails leaves the returned district at its
    // defaults whatever the hook wrote before.
    int32_t roadType = -1;
    int32_t culture = -1;
    float force = 0.0f;
    if (m_SubjectSegment == nullptr ||
        !simGetCitizenHooks().m_GetSegmentDistrict(m_SubjectSegment, roadType, culture, force))
        return district;
    district.m_RoadType = roadType;
    // A culture outside 0 to 5 leaves both the culture and its force at their defaults. A force
    // that is not finite becomes 0 while the culture is kept.
    if (culture >= 0 && culture < 6)
    {
        district.m_InfluentCulture = culture;
        district.m_InfluentForce = std::isfinite(force) ? force : 0.0f;
    }
    return district;
}

float simMapManagerModule::GetAttractiveness(float x, float y, int32_t culture, int32_t parameter) const
{
    if (culture < 0 || culture >= 6 || parameter < 0 || parameter > 4 || !std::isfinite(x) || !std::isfinite(y))
        return 0.0f;
    // The computation also reports a building through this argument; it is not passed on to the
    // caller.
    uint32_t building = 0;
    return ComputeAttractivityAtDoor(m_SubjectSegment, x, y, culture, parameter, building);
}

qkVector<int16_t>& simMapManagerModule::GetBaseArray(int32_t layer)
{
    // Layer 4 uses array 1, layer 5 uses array 2, and everything else shares array 0. The caller
    // gets a reference and can change the array in place.
    return m_BaseArrays[layer == 4 ? 1 : layer == 5 ? 2 : 0];
}

// Runs on every Process, so both halves are guarded by flags: the Land alpha texture is built when
// it is outdated, and the shown map is drawn when it has changed.
void simMapManagerModule::RefreshDisplay()
{
    // The Land map keeps the terrain's land texture current whether or not it is shown; the texture is written
    // by the terrain once its land texture exists.
    if (simRawSimulationMap* land = GetLayer(0); land != nullptr && land->IsAlphaTextureOutdated())
    {
        if (qgEngineDx::Get() != nullptr)
        {
            // The city's display intensity of the alpha texture is its parameter of the map's opacity.
            const cSimParameters* parameters = cSimParameters::Get();
            const float intensity = parameters != nullptr ? parameters->m_PollutionMapVisualOpacity : 0.0f;
            // BuildAlphaTexture may replace or drop the texture through this pointer, so the
            // result is stored back even when the build fails. The terrain hears of the texture
            // only after a successful build.
            boost::shared_ptr<qgTextureDx> texture = m_AlphaTexture.Get();
            const bool built = land->BuildAlphaTexture(texture, intensity);
            m_AlphaTexture.Set(texture);
            if (built)
                simGetMapHooks().m_SetLandAlphaTexture(texture.get());
        }
        // The flag is cleared whatever the outcome, so the next attempt comes with the next change
        // of the Land map and not on every call.
        land->ClearAlphaTextureOutdated();
    }
    simRawSimulationMap* shown = GetShownMap();
    if (shown == nullptr || !shown->IsModified())
        return;
    m_SurfaceWidth = shown->GetWidth();
    m_SurfaceHeight = shown->GetHeight();
    shown->Draw(m_Surface);
    // Has to be set before RefreshTextures, which reads it to decide whether the terrain gets the
    // texture or null.
    m_TerrainDisplay = shown->m_RenderByMap;
    RefreshTextures(shown);
    shown->ClearModified();
}

// Keeps one texture and reuses it while its size matches the shown map. It is dropped when the
// size differs or its device resource is gone, and a new one is then made.
void simMapManagerModule::RefreshTextures(const simRawSimulationMap* shown)
{
    // Without a render engine (a headless simulation) the surface is the whole display.
    if (qgEngineDx::Get() == nullptr)
        return;
    boost::shared_ptr<qgTextureDx> texture = m_LayerTexture.Get();
    if (texture && (texture->GetWidth() != shown->GetWidth() || texture->GetHeight() != shown->GetHeight() ||
                    !texture->IsCreated()))
        texture.reset();
    if (!texture && shown->GetWidth() > 0 && shown->GetHeight() > 0)
    {
        texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, qgTextureCtrl::MakeUniqueName("***Dynamic_").c_str());
        if (texture && !texture->CreateDynamic(shown->GetWidth(), shown->GetHeight(), 1))
            texture.reset();
    }
    // An empty pointer is stored as well, so after a failed creation GetLayerTexture gives null
    // and the next changed map tries again.
    m_LayerTexture.Set(texture);
    // The texture is filled even for a map without RenderByMap. The terrain then gets null, but
    // GetLayerTexture still offers the pixels.
    if (texture && shown->RenderToTexture(*texture))
        simGetMapHooks().m_ShowMapTexture(m_TerrainDisplay ? texture.get() : nullptr);
}

void simMapManagerModule::ResizeAllMaps()
{
    for (auto& entry : m_Maps)
        entry.second->Resize();
}

bool simMapManagerModule::Serialize(qkStreamIO& stream)
{
    uint32_t version = BLOCK_VERSION;
    const int32_t mode = stream.GetMode();
    // Any mode other than the two reading ones writes, and the version word is the whole block.
    if (mode != qkSTREAM_MODE_READ && mode != qkSTREAM_MODE_3)
        return stream.Write(&version, 4, 1) == 1;
    if (stream.Read(&version, 4, 1) != 1)
        return false;
    // The layers are not kept: they are computed again after the load.
    ResizeAllMaps();
    // The display may have had a temporary map in front when the load began; it is dropped, while
    // the current map is kept.
    m_TemporaryMap = nullptr;
    if (version == BLOCK_VERSION)
        return true;
    if (version != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "simMapManagerModule: block version %u is not known", version);
        return false;
    }
    // Six arrays of an older program are skipped; each is checked against the bytes left first.
    for (int32_t i = 0; i < 6; ++i)
    {
        int32_t size[2] = {};
        if (stream.Read(size, 4, 2) != 2 || size[0] < 0 || size[1] < 0)
            return false;
        // The factors are widened before multiplying, so even two sides of 2147483647 at 2 bytes a
        // cell fit in 64 bits and the check against the remaining bytes cannot be fooled by a
        // wrap.
        const uint64_t bytes = uint64_t(uint32_t(size[0])) * uint32_t(size[1]) * 2u;
        if (bytes > stream.GetRemaining())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "simMapManagerModule: an old array of %d x %d cells is cut short", size[0],
                     size[1]);
            return false;
        }
        uint8_t skip[4096];
        // The bytes are read in pieces through a small stack buffer. An array of 100 x 50 cells is
        // 10000 bytes and is skipped as 4096, 4096 and 1808.
        for (uint64_t left = bytes; left > 0;)
        {
            const uint32_t chunk = uint32_t(left < sizeof skip ? left : sizeof skip);
            if (stream.Read(skip, 1, chunk) != chunk)
                return false;
            left -= chunk;
        }
    }
    return true;
}
