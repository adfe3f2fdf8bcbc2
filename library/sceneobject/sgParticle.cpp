// sgParticle: loading, restarting and advancing a node's particle system, and its links to force fields.
#include "sgParticle.h"

#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShape3D.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qmFrustum.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgDummy.h"
#include "sgForceField.h"
#include "sgTimeSource.h"
#include "sysCtrl.h"
#include "sysGravityForce.h"
#include "sysSystemMdl.h"

#include <cmath>
#include <limits>

namespace {

// The pass kind of the shadow casters, in which particles are neither drawn nor lit.
constexpr uint32_t SHADOW_PASS = 8;
// The cull sphere's colour, (alpha, red, green, blue).
constexpr uint32_t s_CullSphereColour = 0xFFFFC8C8u;

// Every action set made once this library is loaded takes the particle kinds' and the dummies' callbacks.
struct DefaultCallbacks
{
    // Runs during the library's static initialisation, so the registrar is in place before later
    // code makes an action set.
    DefaultCallbacks() { sgActionCtrl::AddDefaultRegistrar(&sgParticle::RegisterDefaultCallbacks); }
} s_DefaultCallbacks;

bool ParticlesOn()
{
    // Without a control object particles count as on; only an existing one can switch them off.
    const sysCtrl* control = sysCtrl::Get();
    return control == nullptr || control->m_Enabled;
}

} // namespace

void sgParticle::RegisterDefaultCallbacks(sgActionCtrl& actions)
{
    actions.GetCulling().SetTypeCallback(Type_Particle, &sgParticle::ActionCulling);
    actions.GetLightset().SetTypeCallback(Type_Particle, &sgParticle::ActionPrepareLightset);
    actions.GetClearLightset().SetTypeCallback(Type_Particle, &sgParticle::ActionClearLight);
    actions.GetRender().SetTypeCallback(Type_Dummy, &sgDummy::ActionRender);
    actions.GetDepthSort().SetTypeCallback(Type_Dummy, &sgDummy::ActionDepthSort);
}

bool sgParticle::ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    if (node->IsHidden() || !node->IsType(Type_Particle))
        return false;
    sgParticle& particle = *static_cast<sgParticle*>(node);
    if (particle.IsHiddenByMotion())
        return false;
    if (!ParticlesOn())
    {
        // Draw and UpdateDeltaTime both read this flag, so clearing it also stops the system's
        // updates, unless the system processes while not visible.
        particle.SetVisible(false);
        return false;
    }
    if (particle.m_System != nullptr)
    {
        // The particles' present box (world space) in the node's frame.
        qmMatrix inverse;
        // With a world matrix that cannot be inverted, the node keeps the box it had and is still
        // tested below.
        if (inverse.Inverse(particle.GetWorldMatrix()))
        {
            const P3f& low = particle.m_System->m_BoxMin;
            const P3f& high = particle.m_System->m_BoxMax;
            P3f lowest, highest;
            // All eight corners are needed, because after a rotation the lowest world corner need
            // not be the lowest in the node's frame. The bits of i choose the corner: i = 5 takes
            // high.x, low.y and high.z. The first corner starts both extremes, so the initial
            // values of lowest and highest never count.
            for (int i = 0; i < 8; ++i)
            {
                const P3f corner = qmTransformPoint(
                    P3f((i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z),
                    inverse);
                lowest = i == 0 ? corner
                                : P3f(std::fmin(lowest.x, corner.x), std::fmin(lowest.y, corner.y),
                                      std::fmin(lowest.z, corner.z));
                highest = i == 0 ? corner
                                 : P3f(std::fmax(highest.x, corner.x), std::fmax(highest.y, corner.y),
                                       std::fmax(highest.z, corner.z));
            }
            particle.SetLocalBoundingBox(lowest.x, lowest.y, lowest.z, highest.x, highest.y, highest.z);
            particle.Invalidate();
        }
    }
    const qmOverlayDrawHooks& hooks = qmGetOverlayDrawHooks();
    const qmSphere sphere = particle.GetWorldBoundingSphere();
    bool visible = hooks.m_IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius);
    // The second chance uses the system's own sphere, which UpdateBounds stores in world space; it
    // therefore goes to the same test without a transform.
    if (!visible && particle.m_System != nullptr)
    {
        const qmSphere& cull = particle.m_System->m_Bounds;
        visible = hooks.m_IsSphereInFrustum(volume, cull.m_Center, cull.m_Radius);
    }
    particle.SetVisible(visible);
    return true;
}

bool sgParticle::ActionPrepareLightset(sgNode* node, const qkVector<sgNode*>* lights, sgActionLightset&)
{
    sgParticle& particle = *static_cast<sgParticle*>(node);
    // Cleared first, so that a node without lights or without a system ends with an empty set
    // rather than the previous one.
    particle.m_LightSet.Clear();
    if (lights != nullptr && particle.m_System != nullptr)
        particle.m_LightSet.Prepare(*lights, particle.m_System->m_Bounds);
    return true;
}

bool sgParticle::ActionClearLight(sgNode* node, sgActionClearLightset&)
{
    static_cast<sgParticle*>(node)->m_LightSet.Clear();
    return true;
}

// The culling walk lists the node for its passes: the emitter queues its particles when drawn.
sgParticle::sgParticle() : m_LastUpdateTime(sgTimeSource::GetSceneTime())
{
    SetDrawable(true);
}

sgParticle::~sgParticle()
{
    if (m_Forget != nullptr)
        m_Forget(m_Lender, this);
    // RemoveForceField erases every entry of the given field, so each turn shortens the list and
    // the loop ends. It must come before SetSystem(nullptr), while there is still a system to take
    // the forces from.
    while (!m_ForceFields.empty())
        RemoveForceField(m_ForceFields.back());
    SetSystem(nullptr);
}

void sgParticle::SetSystem(sysSystemMdl* system)
{
    // The node owns its system: the old one is deleted here, but passing the present pointer again
    // must not destroy it.
    if (m_System != nullptr && m_System != system)
        qkDELETE(m_System);
    m_System = system;
    // A system made again keeps the forces of the fields already linked.
    if (m_System != nullptr && m_System->GetForces().empty())
        for (const sgForceField* field : m_ForceFields)
            if (field->GetForce() != nullptr)
                m_System->AddForce(field->GetForce());
}

bool sgParticle::Load(const qkString& fileName)
{
    // The former system goes at once, whatever becomes of the file, and its settings go with it.
    // Values given through the setters before a load therefore have to be set again afterwards.
    SetSystem(CreateSystem());
    bool read = false;
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
        qkREPORT(qkERR_FAILED, "failed to open file <%s>", fileName.c_str());
    else
    {
        file.SetMode(qkSTREAM_MODE_READ);
        // The file is read into a second system that the node does not hold yet; only a complete
        // read replaces the default one, which SetSystem then deletes.
        sysSystemMdl* system = CreateSystem();
        if (system->Serialize(file))
        {
            qkString folder;
            qkGetDirectory(folder, fileName);
            system->Init(folder);
            SetSystem(system);
            // Has to follow SetSystem, since it measures the system the node holds.
            UpdateBounds();
            read = true;
        }
        else
        {
            // A damaged file gives nothing half read: the node keeps a system in its default state.
            qkREPORT(qkERR_CORRUPT_DATA, "sgParticle: the particle file <%s> is damaged", fileName.c_str());
            qkDELETE(system);
        }
        file.Close();
    }
    // The system starts at the scene's present time, so that the first update after a long pause catches up.
    m_LastUpdateTime = sgTimeSource::GetSceneTime();
    return read;
}

void sgParticle::UpdateBounds()
{
    if (m_System == nullptr)
        return;
    m_System->ComputeMaxBounds();
    const qmSphere& reach = m_System->GetMaxBounds();
    const P3f& c = reach.m_Center;
    const float r = reach.m_Radius;
    SetBoundingSphere(c.x, c.y, c.z, r);
    // The box encloses the sphere: centre (1, 0, 0) and radius 2 give x from -1 to 3, y and z from
    // -2 to 2.
    SetLocalBoundingBox(c.x - r, c.y - r, c.z - r, c.x + r, c.y + r, c.z + r);
    Invalidate();
    // Read last, because the world sphere derives from the local one set above.
    m_System->m_Bounds = GetWorldBoundingSphere();
}

void sgParticle::Draw(qgRenderContext& context)
{
    qkProbaseScope scope("sgParticle:Draw");
    if (context.m_PassKind == SHADOW_PASS || !ParticlesOn())
        return;
    sgGraphic::Draw(context);
    if (m_System == nullptr || m_System->m_Disabled || !IsVisible())
        return;
    // The lights gathered by ActionPrepareLightset go to the device before the system draws with
    // them.
    m_LightSet.UpdateRenderDevice(context, true);
    m_System->Draw(context);
    if (!m_ShowCullSphere)
        return;
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        engine->GetShape3D().DrawSphere(m_System->m_Bounds.m_Center, m_System->m_Bounds.m_Radius, s_CullSphereColour,
                                        false);
}

void sgParticle::Restart(bool emit, double time)
{
    if (m_System == nullptr)
        return;
    m_System->Restart(emit);
    // Any negative time becomes the mark -1, which UpdateDeltaTime replaces with its own current
    // time.
    m_LastUpdateTime = time < 0.0 ? -1.0 : time;
}

bool sgParticle::IsActive() const
{
    return m_System != nullptr && m_System->m_Emitting && !m_System->m_Finished;
}

// Chooses between an ordinary step and a catch-up. With a step of 16 and a last update at 1000, a
// call at 1016 passes 16 and no catch-up; a call at 1500 finds a gap of 500, passes 0 and hands
// over 500 as catch-up time.
void sgParticle::UpdateDeltaTime(double step, double now)
{
    qkProbaseScope scope("sgParticle::UpdateDeltaTime");
    if (m_System == nullptr)
        return;
    // Returning here leaves m_LastUpdateTime alone, so the time spent out of view adds up and the
    // first update after it sees the whole gap.
    if (!((!IsHidden() && IsVisible()) || m_System->m_ProcessIfNotVisible))
        return;
    // The fields refresh their forces before the system advances, so the step works with their
    // present values.
    for (sgForceField* field : m_ForceFields)
        field->UpdateForce();
    // After a restart with a negative time the gap becomes 0, and a positive step is passed on as
    // it is.
    if (m_LastUpdateTime < 0.0)
        m_LastUpdateTime = now;
    float passed = static_cast<float>(step);
    float catchUp = 0.0f;
    if (step > 0.0)
    {
        const double gap = now - m_LastUpdateTime;
        // A clock that has gone backwards gives no usable gap; the largest float stands in for it
        // as the catch-up time.
        const float gapTime = gap < 0.0 ? std::numeric_limits<float>::max() : static_cast<float>(gap);
        if (gap < 0.0 || gap > step)
        {
            passed = 0.0f;
            catchUp = gapTime;
        }
    }
    // Written on every update, so an earlier catch-up is not applied again, and before SetMatrix,
    // so that it is in place when the system receives its step.
    m_System->m_CatchUpTime = catchUp;
    m_System->SetMatrix(passed, GetWorldMatrix());
    m_LastUpdateTime = now;
}

void sgParticle::SetSpeed(float speed)
{
    // Like the other setters here, this writes straight into the system and is dropped without
    // one; the node keeps no copy.
    if (m_System != nullptr)
        m_System->m_Speed = speed;
}

void sgParticle::SetSize(float size)
{
    if (m_System != nullptr)
        m_System->m_Size = size;
}

float sgParticle::GetSize() const
{
    // Without a system the size reads as 0, whatever was set before.
    return m_System != nullptr ? m_System->m_Size : 0.0f;
}

void sgParticle::SetGlobalAlpha(float alpha)
{
    if (m_System != nullptr)
        m_System->m_GlobalAlpha = alpha;
}

void sgParticle::SetTotalLimitEnable(bool on)
{
    if (m_System != nullptr)
        m_System->m_TotalLimitEnable = on;
}

void sgParticle::SetTotalLimitMax(uint32_t count)
{
    if (m_System != nullptr)
        m_System->m_MaxParticles = count;
}

void sgParticle::SetSort(bool on)
{
    if (m_System != nullptr)
        m_System->m_Sort = on;
}

void sgParticle::SetLighting(bool on)
{
    if (m_System != nullptr)
        m_System->m_Lighting = on;
}

void sgParticle::SetPositionOffset(const P3f& offset)
{
    m_PositionOffset = offset;
    SetLocalPosition(offset.x, offset.y, offset.z);
}

void sgParticle::AddForceField(sgForceField* field)
{
    if (field == nullptr)
        return;
    if (m_System != nullptr && field->GetForce() != nullptr)
        m_System->AddForce(field->GetForce());
    // The field is listed even when it has no force or the node has no system; SetSystem goes
    // through this list when it takes a system without forces.
    m_ForceFields.push_back(field);
    field->NoteLinked(this);
}

void sgParticle::RemoveForceField(sgForceField* field)
{
    bool linked = false;
    // Runs from the back, so that erasing an entry does not shift those still to be looked at.
    // NoteUnlinked is called once per erased entry, matching the one NoteLinked of each
    // AddForceField.
    for (size_t i = m_ForceFields.size(); i-- > 0;)
        if (m_ForceFields[i] == field)
        {
            m_ForceFields.erase(m_ForceFields.begin() + static_cast<std::ptrdiff_t>(i));
            field->NoteUnlinked(this);
            linked = true;
        }
    if (linked && m_System != nullptr && field->GetForce() != nullptr)
        m_System->RemoveForce(field->GetForce());
}

bool sgParticle::ActionTime(sgNode* node, sgActionContext& action)
{
    if (node != nullptr && node->IsType(Type_Particle))
    {
        // The cast is unchecked: this callback may only be given to an action that really is a
        // sgActionTimeCallback. Nodes of other types pass through untouched.
        const sgActionTimeCallback& time = static_cast<const sgActionTimeCallback&>(action);
        static_cast<sgParticle*>(node)->UpdateDeltaTime(static_cast<double>(time.GetFrameStep()),
                                                        static_cast<double>(time.GetTime()));
    }
    return true;
}
