// smoMobilierManager: the street-furniture module's lifecycle, lists, segment sets, refresh and light-map schedule.
#include "smoMobilierManager.h"

#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkProbaseScope.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "scaCarpetHooks.h"
#include "secGraphicVH.h"
#include "shdQKLoader.h"
#include "smoDecorationManager.h"
#include "smoMobilier.h"
#include "smoMobilierLMInfo.h"
#include "smoMobilierLightmap.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "tcTerrainShaderHooks.h"
#include "wdSimulationHooks.h"
#include "wdSituation.h"

#include <algorithm>
#include <cstdio>

// Keeps the street furniture in step with the roads, and the light map in step with the furniture.
// FillHooks hands plain functions to the road, carpet, terrain and simulation code, and they reach
// the manager through s_Instance. A changed segment arrives in UpdateSegment, which refills its
// set by the placement rules and starts the light map's countdown; PrepareRender runs that
// countdown, rebuilds the map when it is due and publishes it. The rules place nothing until
// LoadPrototypeLists has filled the lists. That method indexes this table by kind, so the sections
// must stand in the order of the smoKIND values.
const char* const smoMobilierManager::SECTIONS[smoKIND_COUNT] = {
    "MOB_STANDARDS", "MOB_LIGHTS", "MOB_STOPS", "MOB_LAMPS", "MOB_DIRECTIONS", "MOB_ROADENDS", "MOB_TREES",
};

namespace {

// Not an owner: the constructor sets it, and the destructor clears it only while it still points
// to the dying instance, so a manager constructed later stays published.
smoMobilierManager* s_Instance = nullptr;

// A list names at most this many prototypes; a settings file naming more is damaged.
constexpr int32_t s_MaxListLength = 4096;

void PlaceFurniture(srdMeshSegment* segment)
{
    if (s_Instance != nullptr)
        s_Instance->UpdateSegment(segment, false);
}

void RemoveFurniture(srdMeshSegment* segment)
{
    if (s_Instance != nullptr)
        s_Instance->UpdateSegment(segment, true);
}

void RequestUpdate()
{
    if (s_Instance != nullptr)
        s_Instance->RequestLightMapUpdate(false);
}

// The end of a cut-scene: the light maps are linked again, as after a load.
void RelinkAfterCutscene()
{
    if (s_Instance != nullptr)
        s_Instance->m_bLinkSituation();
}

qgTextureDx* LightMapTexture()
{
    // Null before Ignite and after Shutdown, when there is no light map. The raw pointer holds no
    // reference, so a caller must not keep it across a Reset, which replaces the target.
    return s_Instance != nullptr && s_Instance->GetLightMap() != nullptr ? s_Instance->GetLightMap()->GetTexture().get()
                                                                         : nullptr;
}

} // namespace

smoMobilierManager::smoMobilierManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

smoMobilierManager::~smoMobilierManager()
{
    ClearAll();
    // The hooks go before the members they reach are deleted. After a Shutdown the pointers are
    // already null and the deletes below do nothing.
    EmptyHooks();
    delete m_pDecorations;
    m_pDecorations = nullptr;
    delete m_pLightMap;
    m_pLightMap = nullptr;
    delete m_pLights;
    m_pLights = nullptr;
    if (s_Instance == this)
        s_Instance = nullptr;
}

smoMobilierManager* smoMobilierManager::Get()
{
    return s_Instance;
}

void smoMobilierManager::FillHooks()
{
    srdRoadHooks& roads = srdGetRoadHooks();
    roads.m_PlaceFurniture = PlaceFurniture;
    roads.m_RemoveFurniture = RemoveFurniture;
    scaCarpetHooks& carpets = scaGetCarpetHooks();
    carpets.m_RequestFurnitureUpdate = RequestUpdate;
    carpets.m_GetFurnitureLightMap = LightMapTexture;
    tcGetTerrainShaderHooks().m_GetStreetLightMap = LightMapTexture;
    wdGetSimulationHooks().m_OnCutsceneEnd = RelinkAfterCutscene;
}

void smoMobilierManager::EmptyHooks()
{
    srdRoadHooks& roads = srdGetRoadHooks();
    // Only entries that still hold this module's function are emptied, so a replacement set by
    // other code survives. One comparison covers both entries because FillHooks sets them
    // together.
    if (roads.m_PlaceFurniture.Get() == &PlaceFurniture)
    {
        roads.m_PlaceFurniture = nullptr;
        roads.m_RemoveFurniture = nullptr;
    }
    scaCarpetHooks& carpets = scaGetCarpetHooks();
    if (carpets.m_RequestFurnitureUpdate.Get() == &RequestUpdate)
    {
        carpets.m_RequestFurnitureUpdate = nullptr;
        carpets.m_GetFurnitureLightMap = nullptr;
    }
    if (tcGetTerrainShaderHooks().m_GetStreetLightMap.Get() == &LightMapTexture)
        tcGetTerrainShaderHooks().m_GetStreetLightMap = nullptr;
    if (wdGetSimulationHooks().m_OnCutsceneEnd.Get() == &RelinkAfterCutscene)
        wdGetSimulationHooks().m_OnCutsceneEnd = nullptr;
}

bool smoMobilierManager::Ignite(const char* name)
{
    (void)name;
    wdModuleBase::Ignite("");
    if (m_pLights == nullptr)
        m_pLights = new smoMobilierLightList;
    if (m_pLightMap == nullptr)
        m_pLightMap = new smoMobilierLightmap;
    m_pLightMap->Init();
    if (m_pDecorations == nullptr)
        m_pDecorations = new smoDecorationManager;
    m_fRefreshCountdown = REFRESH_PERIOD;
    m_fLightMapCountdown = LIGHT_MAP_DELAY;
    // Filled last: from here on the roads can call in, and everything the calls use exists.
    FillHooks();
    return true;
}

bool smoMobilierManager::LateIgnite()
{
    LoadPrototypeLists();
    if (m_pDecorations != nullptr)
        m_pDecorations->LoadThemes();
    return true;
}

bool smoMobilierManager::Shutdown()
{
    ClearAll();
    EmptyHooks();
    if (m_pLightMap != nullptr)
        m_pLightMap->Release();
    delete m_pLightMap;
    m_pLightMap = nullptr;
    delete m_pLights;
    m_pLights = nullptr;
    delete m_pDecorations;
    m_pDecorations = nullptr;
    return wdModuleBase::Shutdown();
}

void smoMobilierManager::Reset()
{
    ClearAll();
    if (m_pLightMap != nullptr)
        m_pLightMap->Reset();
}

void smoMobilierManager::Process()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    // Milliseconds to seconds; without a chronometer no time passes and the countdown stands
    // still.
    const float seconds = chrono != nullptr ? static_cast<float>(chrono->GetGameFrameTime()) * 0.001f : 0.0f;
    m_fRefreshCountdown -= seconds;
    if (m_fRefreshCountdown < 0.0f)
    {
        RefreshChangedSegments();
        m_fRefreshCountdown = REFRESH_PERIOD;
    }
}

bool smoMobilierManager::StepLightMap(float seconds)
{
    // The countdown has three states: 0 is idle, positive is waiting, negative is due. From 1.0
    // with steps of 0.3 s it runs 0.7, 0.4, 0.1, -0.2 and rebuilds on the fourth step; a start at
    // -1 rebuilds on the next step.
    if (m_fLightMapCountdown == 0.0f)
        return false;
    m_fLightMapCountdown -= seconds;
    if (!(m_fLightMapCountdown < 0.0f))
        return false;
    if (m_pDecorations != nullptr && m_pDecorations->IsChanged())
    {
        // Before the rebuild, so that furniture this changes in the sets is already counted in the
        // light list.
        m_pDecorations->ApplyStreets();
        m_pDecorations->SetChanged(false);
    }
    RebuildLightMap();
    // Idle only now: while the value was still negative, segment updates made by the step above
    // could not start another countdown.
    m_fLightMapCountdown = 0.0f;
    return true;
}

void smoMobilierManager::PrepareRender()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    StepLightMap(chrono != nullptr ? static_cast<float>(chrono->GetRealFrameTime()) * 0.001f : 0.0f);
    float x = 0.0f, y = 0.0f;
    smoMobilierLightmap::GetInverseExtent(x, y);
    shdQKLoader& loader = GetShdQKLoader();
    loader.SetInverseTerrainExtent(x, y);
    // Published at every call, not just after a rebuild, because a reset can replace the target in
    // between.
    loader.SetLightMap(m_pLightMap != nullptr ? m_pLightMap->GetTexture() : boost::shared_ptr<qgTextureDx>());
}

bool smoMobilierManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
    if (reading)
    {
        const uint32_t version = wdGetLoadedVersion();
        // A version of 0 counts as the current one. Version 27 returns true with the stream
        // untouched, since such data holds no block to step over.
        if ((version != 0 ? version : wdDATA_VERSION) < FIRST_DATA_VERSION)
            return true;
    }
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (tag.GetVersion() != BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    bool ok = true;
    if (m_pDecorations != nullptr)
        ok = m_pDecorations->Serialize(stream);
    else
    {
        // A temporary manager takes the block's place, so the stream advances by the same layout
        // although nothing is kept.
        smoDecorationManager none;
        ok = none.Serialize(stream);
    }
    // The section check stands first so that it runs even when the decorations failed.
    return tag.CheckSectionTag() && ok;
}

bool smoMobilierManager::m_bLinkSituation()
{
    qkProbaseScope scope("smoMobilierManager::m_bLinkSituation");
    if (m_pLightMap != nullptr)
        m_pLightMap->Reset();
    // Set without looking at the old value, unlike RequestLightMapUpdate, so a running delay is
    // cut short.
    m_fLightMapCountdown = -1.0f;
    if (m_pDecorations != nullptr)
        m_pDecorations->SetChanged(true);
    return true;
}

void smoMobilierManager::LoadPrototypeLists(qkINI* settings)
{
    qkINI* ini = settings != nullptr ? settings : fwkGetGlobalSettings();
    char key[32];
    for (int32_t kind = 0; kind < smoKIND_COUNT; ++kind)
    {
        m_Prototypes[kind].clear();
        if (ini == nullptr)
            continue;
        for (int32_t n = 0; n < s_MaxListLength; ++n)
        {
            std::snprintf(key, sizeof key, "Proto%d", n);
            // The first gap ends the list: with Proto0, Proto1 and Proto3 present, Proto3 is not
            // read. Unknown names close up instead, so an index in the list can be lower than the
            // key's number, which matters to ByType.
            if (!ini->GetValue(SECTIONS[kind], key, ""))
                break;
            if (proPrototype* prototype = proFindPrototype(ini->GetCurrentValue().c_str()))
                m_Prototypes[kind].push_back(prototype);
        }
    }
}

void smoMobilierManager::UpdateSegment(srdMeshSegment* segment, bool remove)
{
    if (segment == nullptr)
        return;
    smoMobilierSet* set = segment->m_pFurniture;
    if (remove)
    {
        if (set != nullptr)
        {
            // Out of the list before the delete, or the refresh, the rebuild and ClearAll would
            // walk over a freed set.
            m_Sets.erase(std::remove(m_Sets.begin(), m_Sets.end(), set), m_Sets.end());
            set->Clear();
            delete set;
            segment->m_pFurniture = nullptr;
        }
    }
    else
    {
        // An existing set is reused, so it keeps its single entry in m_Sets.
        if (set != nullptr)
            set->Clear();
        else
        {
            set = new smoMobilierSet;
            segment->m_pFurniture = set;
            m_Sets.push_back(set);
        }
        // The chunks are made again with the items: the segment's geometry may have changed, and a cleared set
        // has none to hang the new items under.
        set->InitForSegment(segment);
        if (!segment->IsBridge())
            ApplyLampRule(*set);
        ApplyTrafficLightRule(*set);
        ApplyStopRule(*set);
        ApplyRoadEndRule(*set);
        ApplyTreeRule(*set);
        if (segment->GetType() != 2 && !segment->IsBridge())
            ApplyStandardsRule(*set);
        // The standards are fresh, so the next refresh need not scatter them again.
        set->ClearChanged();
    }
    // Started only from idle: a stream of road changes cannot keep pushing the rebuild back.
    if (m_fLightMapCountdown == 0.0f)
        m_fLightMapCountdown = LIGHT_MAP_DELAY;
    scaGetCarpetHooks().m_InvalidateShadows();
}

void smoMobilierManager::RefreshChangedSegments()
{
    for (smoMobilierSet* set : m_Sets)
    {
        if (!set->IsChanged())
            continue;
        const srdMeshSegment* segment = set->GetSegment();
        if (segment != nullptr && segment->GetType() != 2)
        {
            set->RemoveKind(smoITEM_STANDARD);
            ApplyStandardsRule(*set);
        }
        // Also cleared where no standards are allowed, or the set would be visited again at every
        // refresh.
        set->ClearChanged();
    }
}

void smoMobilierManager::RequestLightMapUpdate(bool immediate)
{
    // A pending rebuild keeps its time: an immediate request with 0.5 s left still waits those 0.5
    // s.
    if (m_fLightMapCountdown == 0.0f)
        m_fLightMapCountdown = immediate ? -1.0f : LIGHT_MAP_DELAY;
}

void smoMobilierManager::ClearAll()
{
    // Reads each set's segment, so segments must still exist here or have been taken out through
    // UpdateSegment first.
    for (smoMobilierSet* set : m_Sets)
    {
        // The segment forgets its set, so that a later removal of the segment finds none to free again.
        if (set->GetSegment() != nullptr && set->GetSegment()->m_pFurniture == set)
            set->GetSegment()->m_pFurniture = nullptr;
        set->Clear();
        delete set;
    }
    m_Sets.clear();
}

void smoMobilierManager::RebuildLightMap()
{
    if (m_pLights == nullptr)
        return;
    qkVector<smoMobilierLight>& lights = m_pLights->m_Lights;
    lights.clear();
    for (const smoMobilierSet* set : m_Sets)
        for (const smoMobilier* item : set->GetItems())
        {
            const proPrototype* prototype = item->GetPrototype();
            const smoMobilierLMInfo* info = prototype != nullptr ? prototype->m_MobilierLMInfo : nullptr;
            if (info == nullptr || !item->HasGraphic())
                continue;
            smoMobilierLight light;
            light.m_Matrix = item->GetGraphic()->GetWorldMatrix();
            for (int c = 0; c < 4; ++c)
            {
                // Stretches the two axes to the spot's half-sizes and leaves the centre in the
                // fourth row alone: a unit axis with size 500 gives a quad 1000 wide.
                light.m_Matrix.At(0, c) *= info->GetSizeX();
                light.m_Matrix.At(1, c) *= info->GetSizeY();
            }
            light.m_Colour = info->m_Colour;
            lights.push_back(light);
        }
    // An empty list is rendered too, which wipes the spots of furniture that has gone.
    if (m_pLightMap != nullptr)
        m_pLightMap->Render(lights);
}
