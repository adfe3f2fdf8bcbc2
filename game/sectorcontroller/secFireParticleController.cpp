// secFireParticleController: lending, sizing and advancing the fire and smoke particle systems.
#include "secFireParticleController.h"

#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "secEnvironmentHooks.h"
#include "secGraphModule.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgPCloud.h"
#include "sgWind.h"
#include "sysWindForce.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves fire and smoke nodes between a lent list and a pool for each type. GetParticle takes a
// node from the pool or has CreateNode make one, ReleaseParticle puts it back, and Forget drops a
// node that is destroyed elsewhere. UpdateParticle tells fire from smoke by the name CreateNode
// gave the node, so that name must not change. Process sets the wind before it advances the lent
// nodes; pooled nodes get no time.
secFireParticleController* s_FireParticleController = nullptr;

// The share of the weather's wind strength that reaches the smoke.
constexpr float WIND_SHARE = 0.33f;

float Length(const P3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

secFireParticleController::secFireParticleController(wdControllerBase* controller) : wdModuleBase(controller)
{
    m_Wind = qkNEW(7, sgWind, true);
    // The wind node never moves: its force keeps the direction the weather gives it.
    m_Wind->UpdateForce();
    s_FireParticleController = this;
}

secFireParticleController::~secFireParticleController()
{
    for (uint32_t type = 0; type < secEFireSystemType_MAX; ++type)
        for (qkVector<sgPCloud*>* list : {&m_Lent[type], &m_Pool[type]})
        {
            for (sgPCloud* node : *list)
            {
                // The lender is cleared first, because the node's destruction would otherwise call
                // Forget, which erases from the list this loop is walking.
                node->SetLender(nullptr, nullptr);
                qkDELETE(node);
            }
            list->clear();
        }
    // The smoke nodes were given this wind as a force field, so it goes after them.
    qkDELETE(m_Wind);
    // A module made later has replaced the pointer, and its entry must survive this one's end.
    if (s_FireParticleController == this)
        s_FireParticleController = nullptr;
}

secFireParticleController* secFireParticleController::Get()
{
    return s_FireParticleController;
}

bool secFireParticleController::Ignite(const char*)
{
    return wdModuleBase::Ignite("");
}

// The new node is in neither list yet; GetParticle enters it in the lent one.
sgPCloud* secFireParticleController::CreateNode(uint32_t type)
{
    if (type >= secEFireSystemType_MAX)
    {
        qkREPORT(qkERR_ASSERT, "request failed : unknown particle type");
        return nullptr;
    }
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path =
        files != nullptr ? files->Find(type == secEFireSystemType_FIRE ? FIRE_FILE : SMOKE_FILE) : nullptr;
    // A missing file table and a missing entry both end here, before a node is allocated.
    if (path == nullptr)
        return nullptr;
    sgPCloud* node = qkNEW(7, sgPCloud);
    node->SetLender(&secFireParticleController::Forget, this);
    node->Load(*path);
    node->SetName(qkString(secFireSystemTypeName(type)));
    // Flames and smoke are both sorted; the smoke is lit as well and drifts with the wind.
    node->SetSort(true);
    if (type == secEFireSystemType_SMOKE)
    {
        node->SetLighting(true);
        node->AddForceField(m_Wind);
    }
    node->SetPassVisible(1);
    return node;
}

// An unknown type also takes the CreateNode branch, which reports it and returns null.
sgPCloud* secFireParticleController::GetParticle(uint32_t type)
{
    sgPCloud* node = nullptr;
    if (type < secEFireSystemType_MAX && !m_Pool[type].empty())
    {
        node = m_Pool[type].back();
        m_Pool[type].pop_back();
        // Cleared, and started again at the next time step.
        node->Restart(false, -1.0);
        node->Show();
        node->SetVisible(true);
        node->SetPassVisible(1);
    }
    else
        node = CreateNode(type);
    // Null never enters the list, so Advance can use its entries without a test.
    if (node != nullptr)
        m_Lent[type].push_back(node);
    return node;
}

// Only the lent lists are searched, so a node given back twice is refused the second time. Pooled
// twice, it could be lent to two fires at once.
void secFireParticleController::ReleaseParticle(sgPCloud* node)
{
    if (node == nullptr)
        return;
    for (uint32_t type = 0; type < secEFireSystemType_MAX; ++type)
    {
        qkVector<sgPCloud*>& lent = m_Lent[type];
        auto found = std::find(lent.begin(), lent.end(), node);
        if (found == lent.end())
            continue;
        lent.erase(found);
        // Detached so that the graphic it was placed on does not take the pooled node with it when
        // destroyed.
        node->SetFather(nullptr);
        m_Pool[type].push_back(node);
        return;
    }
    // Pooling a node this module did not lend would destroy a node its owner still holds.
    qkREPORT(qkERR_WARNING, "secFireParticleController: the node <%s> given back was not lent; it is left as it is",
             node->GetName().c_str());
}

void secFireParticleController::Forget(void* controller, sgParticle* node)
{
    secFireParticleController* self = static_cast<secFireParticleController*>(controller);
    for (uint32_t type = 0; type < secEFireSystemType_MAX; ++type)
        for (qkVector<sgPCloud*>* list : {&self->m_Lent[type], &self->m_Pool[type]})
        {
            // Compared as addresses: the node is already partly destroyed.
            auto found = std::find_if(list->begin(), list->end(), [node](const sgPCloud* held) {
                return static_cast<const void*>(held) == static_cast<const void*>(node);
            });
            if (found != list->end())
                list->erase(found);
        }
}

void secFireParticleController::UpdateParticle(sgPCloud* node, const P3f& boxMin, const P3f& boxMax, const P3f& point,
                                               float intensity)
{
    if (node == nullptr)
        return;
    const uint32_t type = secFireSystemTypeOfName(node->GetName().c_str());
    const float dx = boxMax.x - boxMin.x;
    const float dy = boxMax.y - boxMin.y;
    const float f = intensity;
    if (type == secEFireSystemType_SMOKE)
    {
        const float m = std::min(dx, dy);
        node->SetTotalLimitEnable(true);
        // Intensity 0 to 1 gives 5 to 50 particles; 0.5 gives 27.5, cut to 27.
        node->SetTotalLimitMax(static_cast<uint32_t>(45.0f * f + 5.0f));
        node->SetSpeed(100.0f * f + 50.0f);
        node->SetSize(std::max(0.25f * m, 1000.0f));
        const float s = node->GetSize();
        // The box's y extent goes into the first dimension and its x extent into the second. For a
        // box of 8000 by 6000 the size is 1500, which leaves 3000 and 5000. The floor of 500 keeps
        // a box narrower than two particles from giving a zero or negative extent.
        node->SetDim(P3f(std::max(dy - 2.0f * s, 500.0f), std::max(dx - 2.0f * s, 500.0f), 100.0f));
        return;
    }
    if (type != secEFireSystemType_FIRE)
        return;
    // Half the box's height: a box from 0 to 8000 gives 4000.
    const float hz = (boxMin.z + boxMax.z) * 0.5f - boxMin.z;
    const float a = std::max(hz / 2.0f, 1500.0f);
    const float b = std::max(hz / 10.0f, 750.0f);
    // Grows with intensity from b to a. With hz 4000, a is 2000 and b is 750, so intensity 0.5
    // gives 1375.
    const float size = b + (a - b) * f;
    const float c = 15.0f * f + 5.0f;
    // How far the fire is from the eye, against fifteen times its box's diagonal: 0 near, 1 far. A box without
    // size counts as far.
    float k = 1.0f;
    const float diagonal = Length(boxMax + boxMin * -1.0f);
    // Also keeps the division below from dividing by zero.
    if (diagonal > 0.0f)
    {
        P3f eye(0.0f, 0.0f, 0.0f);
        if (const qgEngineDx* engine = qgEngineDx::Get())
        {
            const float* position = engine->GetEyePosition();
            eye = P3f(position[0], position[1], position[2]);
        }
        // With a diagonal of 1000, an eye 7500 away gives 0.5, and from 15000 on the value stays
        // 1.
        k = std::clamp(Length(point + eye * -1.0f) / (15.0f * diagonal), 0.0f, 1.0f);
    }
    node->SetDim(P3f(dy, dx, 1.5f * f * hz));
    // Reads back the height set by SetDim, so it must follow that call. With size 1375, k 0.5 and
    // height 3000 the offset is 1031.25 + 1500 = 2531.25.
    node->SetPositionOffset(P3f(0.0f, 0.0f, size / 2.0f * (1.0f + k) + node->GetDim().z * 0.5f));
    node->SetTotalLimitEnable(true);
    // Falls from 5c near to c far: at full intensity c is 20, so 100 particles near, 60 at k 0.5
    // and 20 far.
    node->SetTotalLimitMax(static_cast<uint32_t>(std::ceil(5.0f * c + (c - 5.0f * c) * k)));
    node->SetSize(size);
}

void secFireParticleController::SetWind(float x, float y, float strength)
{
    // All smoke nodes share this force, so one change here reaches every one of them.
    if (sysGravityForce* force = m_Wind->GetForce())
    {
        force->m_Direction = P3f(x, y, 0.0f);
        force->m_Strength = strength * WIND_SHARE;
    }
}

void secFireParticleController::Advance(int64_t frameStep, int64_t time)
{
    const secGraphModule* graph = secGraphModule::Get();
    const sgGraphEngine* engine = graph != nullptr ? graph->GetGraphEngine() : nullptr;
    sgActionCtrl* actions = engine != nullptr ? engine->GetActionController() : nullptr;
    if (actions == nullptr)
    {
        // Without the sector graph the nodes advance all the same.
        for (const qkVector<sgPCloud*>& lent : m_Lent)
            for (sgPCloud* node : lent)
                node->UpdateDeltaTime(static_cast<double>(frameStep), static_cast<double>(time));
        return;
    }
    sgActionTimeCallback& action = actions->GetTimeAction();
    // The step and time are set on the action before the walk, since Traverse is handed only the
    // node.
    action.SetFrameStep(frameStep);
    action.SetTime(time);
    for (const qkVector<sgPCloud*>& lent : m_Lent)
        for (sgPCloud* node : lent)
            action.Traverse(node);
}

void secFireParticleController::Process()
{
    qkProbaseScope scope("secFireParticleController::Process");
    float x = 0.0f;
    float y = 0.0f;
    float strength = 0.0f;
    // When the hook gives no wind, the force keeps its last direction and strength.
    if (secGetEnvironmentHooks().m_GetWind(x, y, strength))
        SetWind(x, y, strength);
    const genModuleChrono* chrono = genModuleChrono::Get();
    // Without a game clock the nodes are still advanced, with a step and time of 0.
    Advance(chrono != nullptr ? chrono->GetGameFrameTime() : 0, chrono != nullptr ? chrono->GetGameTime() : 0);
}
