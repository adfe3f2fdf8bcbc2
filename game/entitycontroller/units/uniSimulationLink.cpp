// uniSimulationLink: the unit controller's entries that the city simulation answers.
#include "uniSimulationLink.h"
#include "entHookLink.h"

#include "cSimParameters.h"
#include "entBase.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "secFrustumTest.h"
#include "secGraphModule.h"
#include "sgGraphEngine.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simCity.h"
#include "simFunction.h"
#include "simMapManagerModule.h"
#include "simPlayerManager.h"
#include "simTrafficGfxBank.h"
#include "simTrafficManager.h"
#include "simTransmitter.h"
#include "uniUnitHooks.h"

namespace {

uint32_t GetPlayerColour(int32_t player)
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetColour(player) : 0xFFFFFFFFu;
}

// The city's locked-prototype set (names compared lower-cased).
bool IsProtectedPrototype(const char* name)
{
    const simCity* city = simCity::Get();
    return city != nullptr && name != nullptr && city->IsPrototypeLocked(qkString(name));
}

bool IsServiceBuilding(const entBase* entity)
{
    return entity != nullptr && entity->IsServiceBuilding();
}

// The map manager's display mark of the service kind: a selection is seen by every machine's display alone,
// so it leaves the function scheduler's pending layers, which the city saves and hashes, alone.
void MarkLayerForDisplay(int32_t kind)
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->MarkServiceKind(kind);
}

void MoveCitizenCursor(int32_t step)
{
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        citizens->MoveCursor(step);
}

float GetSpeedValue()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetFloat("SIM/SpeedValue", 1.0f) : 1.0f;
}

// The car or pedestrian under the screen point, as the traffic manager picks it (under the street camera and the
// camera looking up only): its identifier, the value 0. The pick makes it the traffic's picked object.
bool PickTraffic(int32_t x, int32_t y, int32_t& object, float& value)
{
    simTrafficManager* traffic = simTrafficManager::Get();
    const qgEngineDx* engine = qgEngineDx::Get();
    if (traffic == nullptr || engine == nullptr)
        return false;
    TrafficObjectId id = TRAFFIC_NONE;
    P3f position;
    if (!traffic->PickActorAt(float(x), float(y), float(engine->GetWidth()), float(engine->GetHeight()), id, position))
        return false;
    object = int32_t(id);
    value = 0.0f;
    return true;
}

// The traffic follows an object: the graphics bank keeps its marker and the camera on it, and the citizen
// manager's next synchronisation binds the citizen it stands for.
void SetFollowedTrafficObject(int32_t object)
{
    if (simTrafficManager* traffic = simTrafficManager::Get())
        traffic->GetBank().SetPickedId(TrafficObjectId(object));
}

void FollowTraffic(int32_t object, float)
{
    SetFollowedTrafficObject(object);
}

// The followed citizen is let go: the citizen selection follows nobody and its panel closes.
void ReleaseFollowedCitizen()
{
    simCitoyenSelection* selection = simCitoyenSelection::GetInstance();
    if (selection == nullptr)
        return;
    selection->Update(-1);
    if (selection->GetCurrent() != nullptr)
        selection->ClearCurrent();
}

// Whether a sphere lies in the view volume of the sector graph's last cull (every sphere before the first cull).
bool IsInViewVolume(const P3f& centre, float radius)
{
    const secGraphModule* module = secGraphModule::Get();
    const sgGraphEngine* engine = module != nullptr ? module->GetGraphEngine() : nullptr;
    const qmFrustum* volume = engine != nullptr ? engine->GetLastCullVolume() : nullptr;
    return volume == nullptr || IsSphereInFrustum(*volume, centre, radius);
}

// The scene node under a world ray: the sector graph's pick of the meshes in view, all hits, the nearest.
sgNode* PickSceneNode(const P3f& origin, const P3f& direction)
{
    const secGraphModule* module = secGraphModule::Get();
    sgGraphEngine* engine = module != nullptr ? module->GetGraphEngine() : nullptr;
    if (engine == nullptr)
        return nullptr;
    sgPickQuery query;
    query.m_Origin = origin;
    query.m_Direction = direction;
    query.m_InViewOnly = true;
    query.m_AllHits = true;
    sgPickHitList hits;
    return engine->Pick(hits, query, nullptr);
}

} // namespace

void uniSimulationLink::Fill()
{
    Link(true);
}

void uniSimulationLink::Empty()
{
    Link(false);
}

void uniSimulationLink::Link(bool fill)
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    entLinkHook(hooks.m_GetPlayerColour, GetPlayerColour, fill);
    entLinkHook(hooks.m_IsProtectedPrototype, IsProtectedPrototype, fill);
    entLinkHook(hooks.m_IsServiceBuilding, IsServiceBuilding, fill);
    entLinkHook(hooks.m_MarkLayerForDisplay, MarkLayerForDisplay, fill);
    entLinkHook(hooks.m_MoveCitizenCursor, MoveCitizenCursor, fill);
    entLinkHook(hooks.m_GetSpeedValue, GetSpeedValue, fill);
    entLinkHook(hooks.m_PickTraffic, PickTraffic, fill);
    entLinkHook(hooks.m_FollowTraffic, FollowTraffic, fill);
    entLinkHook(hooks.m_SetFollowedTrafficObject, SetFollowedTrafficObject, fill);
    entLinkHook(hooks.m_ReleaseFollowedCitizen, ReleaseFollowedCitizen, fill);
    entLinkHook(hooks.m_IsInViewVolume, IsInViewVolume, fill);
    entLinkHook(hooks.m_PickSceneNode, PickSceneNode, fill);
}
