// genModuleProfilerCounts: the profiler's counts of the trees, buildings and puppets the view volume shows.
#include "entBase.h"
#include "entManager.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genModuleProfiler.h"
#include "proPuppetIA.h"
#include "proPuppetManager.h"
#include "proSceneInstance.h"
#include "qmFrustum.h"
#include "secFrustumTest.h"
#include "sgNode.h"

namespace {

// Trees and buildings are tested with a sphere this wide, puppets with a smaller one.
constexpr float s_EntityRadius = 2000.0f;
// The two radii differ because one reach serves large props and the other single figures; both
// stand in for real bounds, so an object near the edge of the view can count as shown while
// nothing of it is drawn.
constexpr float s_PuppetRadius = 200.0f;

// Hidden: its graphic hidden or its scene instance made invisible (what hiding an entity does).
bool IsHidden(const entBase& entity)
{
    // Either part may be missing; an entity with neither graphic nor scene instance counts as not
    // hidden.
    const sgNode* graphic = entity.GetGraphic();
    const proSceneInstance* instance = entity.GetSceneInstance();
    return (graphic != nullptr && graphic->IsHidden()) || (instance != nullptr && instance->m_Visible == 0);
}

// Adds to the caller's counters instead of setting them, so they must start at zero, as a fresh
// DisplayCounts does.
void CountList(const qkVector<entBase*>& list, const qmFrustum* volume, uint32_t& total, uint32_t& shown)
{
    for (const entBase* entity : list)
    {
        if (entity == nullptr)
            continue;
        ++total;
        // The null test must come first because the volume is dereferenced in the sphere test.
        // With no volume, a list of 5 entities gives total 5 and shown 0.
        if (volume != nullptr && !IsHidden(*entity) &&
            IsSphereInFrustum(*volume, entity->GetPosition(), s_EntityRadius))
            ++shown;
    }
}

} // namespace

genModuleProfiler::DisplayCounts genModuleProfiler::CountDisplayed(const qmFrustum* volume)
{
    DisplayCounts counts;
    // A manager that does not exist leaves its counts at zero.
    if (const entManager* entities = entManager::Get())
    {
        CountList(entities->GetList(entLIST_TREES), volume, counts.m_Trees, counts.m_TreesShown);
        CountList(entities->GetList(entLIST_BUILDINGS), volume, counts.m_Buildings, counts.m_BuildingsShown);
    }
    if (const proPuppetManager* puppets = proPuppetManager::Get())
        for (const proPuppetIA* puppet : puppets->GetPuppetList())
        {
            if (puppet == nullptr)
                continue;
            ++counts.m_Puppets;
            const P3f position(puppet->m_Position[0], puppet->m_Position[1], puppet->m_Position[2]);
            // Puppets get no hidden test here, unlike trees and buildings: position alone decides.
            if (volume != nullptr && IsSphereInFrustum(*volume, position, s_PuppetRadius))
                ++counts.m_PuppetsShown;
        }
    return counts;
}

genModuleProfiler::DisplayCounts genModuleProfiler::CountDisplayedByCamera()
{
    const genCameraModule* cameras = genCameraModule::Get();
    const genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    // A missing camera module and a missing current camera end the same way: totals are counted,
    // shown stays 0.
    if (camera == nullptr)
        return CountDisplayed(nullptr);
    qmFrustum volume;
    camera->GetRenderCamera().GetFrustum(volume);
    return CountDisplayed(&volume);
}
