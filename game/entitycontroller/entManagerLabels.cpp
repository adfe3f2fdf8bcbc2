// entManagerLabels: the manager's per-frame drawing work: the buildings' customized graphics one at a time, the
// entities' record information and the labels of the citizens tied to the job entities and the houses.
#include "CustomizeInstance.h"
#include "entBase.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "qmOverlayDraw.h"
#include "simCulture.h"

#include <cstdio>
#include <string>

namespace {

// The colours of the two kinds of label: white over the job entities, yellow over the houses.
constexpr uint32_t JOB_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t HOUSE_COLOUR = 0xFFFFFF00u;

// Whether the point lies in the current camera's view as a sphere of the radius; without a frustum every point
// does.
bool InView(const P3f& point, float radius)
{
    qmOverlayDrawHooks& hooks = qmGetOverlayDrawHooks();
    const qmFrustum* frustum = hooks.m_GetCameraFrustum();
    return frustum == nullptr || hooks.m_IsSphereInFrustum(*frustum, point, radius);
}

} // namespace

qkString entManager::MakeCitizenLabel(uint32_t guid, const qkVector<simCitoyen*>& citizens)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    char head[32];
    std::snprintf(head, sizeof(head), "0x%x : ", guid);
    std::string text = head;
    for (const simCitoyen* citizen : citizens)
    {
        char line[48];
        std::snprintf(line, sizeof(line), "\n%d (0x%x)", sim.m_GetCitizenCulture(citizen),
                      sim.m_GetCitizenGuid(citizen));
        text += line;
    }
    return qkString(text.c_str());
}

void entManager::DrawCitizenLabels() const
{
    if (!m_ViewDumpCitoyen)
        return;
    for (const entBase* entity : m_Lists[entLIST_JOB_ENTITIES])
    {
        const simJobComponent* job = entity != nullptr ? entity->GetJobRecord() : nullptr;
        if (job == nullptr || !InView(entity->GetPosition(), 50.0f))
            continue;
        const qkString label = MakeCitizenLabel(entity->GetGuid(), job->GetWorkers());
        qmDrawTextAtWorldPoint(entity->GetPosition(), P2f(), label.c_str(), JOB_COLOUR);
    }
    for (const entBase* entity : m_Lists[entLIST_HOUSING])
    {
        if (entity == nullptr || !entity->IsKindOf(entCLASS_STANDING) || !InView(entity->GetPosition(), 50.0f))
            continue;
        const entStanding* house = static_cast<const entStanding*>(entity);
        const qkString label = MakeCitizenLabel(entity->GetGuid(), house->GetOccupants());
        qmDrawTextAtWorldPoint(entity->GetPosition(), P2f(), label.c_str(), HOUSE_COLOUR);
    }
}

void entManager::DrawAllRecordInfo() const
{
    if (!m_ShowDebugInfo)
        return;
    for (const entBase* entity : m_Lists[entLIST_ALL])
        if (entity != nullptr)
            entity->DrawRecordInfo();
}

void entManager::UpdateNextCustomGraphic()
{
    const qkVector<entBase*>& buildings = m_Lists[entLIST_BUILDINGS];
    if (m_NextCustomGraphic >= buildings.size())
        m_NextCustomGraphic = 0;
    if (buildings.empty())
        return;
    entBase* building = buildings[m_NextCustomGraphic];
    if (building != nullptr && !building->IsPendingDestruction())
        if (CustomizeInstance* graphic = building->GetCustomizedGraphic())
            graphic->UpdateCultureVisibility();
    ++m_NextCustomGraphic;
}
