// sgParticle: loading, restarting and advancing a node's particle system, and its links to force fields.
#include "sgParticle.h"

#include "qgRenderContext.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "sgActionContext.h"
#include "sgForceField.h"
#include "sysCtrl.h"
#include "sysGravityForce.h"
#include "sysSystemMdl.h"

#include <limits>

namespace {

// The pass kind of the shadow casters, in which particles are neither drawn nor lit.
constexpr uint32_t SHADOW_PASS = 8;

} // namespace

// The culling walk lists the node for its passes: the emitter queues its particles when drawn.
sgParticle::sgParticle()
{
    SetDrawable(true);
}

sgParticle::~sgParticle()
{
    if (m_Forget != nullptr)
        m_Forget(m_Lender, this);
    while (!m_ForceFields.empty())
        RemoveForceField(m_ForceFields.back());
    SetSystem(nullptr);
}

void sgParticle::SetSystem(sysSystemMdl* system)
{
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
    SetSystem(CreateSystem());
    bool read = false;
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
        qkREPORT(qkERR_FAILED, "failed to open file <%s>", fileName.c_str());
    else
    {
        file.SetMode(qkSTREAM_MODE_READ);
        sysSystemMdl* system = CreateSystem();
        if (system->Serialize(file))
        {
            qkString folder;
            qkGetDirectory(folder, fileName);
            system->Init(folder);
            SetSystem(system);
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
    m_LastUpdateTime = -1.0;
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
    SetLocalBoundingBox(c.x - r, c.y - r, c.z - r, c.x + r, c.y + r, c.z + r);
    Invalidate();
    m_System->m_Bounds = GetWorldBoundingSphere();
}

void sgParticle::Draw(qgRenderContext& context)
{
    qkProbaseScope scope("sgParticle:Draw");
    if (m_System == nullptr || m_System->m_Disabled || context.m_PassKind == SHADOW_PASS || !IsVisible())
        return;
    if (const sysCtrl* control = sysCtrl::Get(); control != nullptr && !control->m_Enabled)
        return;
    m_System->Draw(context);
}

void sgParticle::Restart(bool emit, double time)
{
    if (m_System == nullptr)
        return;
    m_System->Restart(emit);
    m_LastUpdateTime = time < 0.0 ? -1.0 : time;
}

bool sgParticle::IsActive() const
{
    return m_System != nullptr && m_System->m_Emitting && !m_System->m_Finished;
}

void sgParticle::UpdateDeltaTime(double step, double now)
{
    qkProbaseScope scope("sgParticle::UpdateDeltaTime");
    if (m_System == nullptr)
        return;
    if (!((!IsHidden() && IsVisible()) || m_System->m_ProcessIfNotVisible))
        return;
    for (sgForceField* field : m_ForceFields)
        field->UpdateForce();
    if (m_LastUpdateTime < 0.0)
        m_LastUpdateTime = now;
    float passed = static_cast<float>(step);
    float catchUp = 0.0f;
    if (step > 0.0)
    {
        const double gap = now - m_LastUpdateTime;
        const float gapTime = gap < 0.0 ? std::numeric_limits<float>::max() : static_cast<float>(gap);
        if (gap < 0.0 || gap > step)
        {
            passed = 0.0f;
            catchUp = gapTime;
        }
    }
    m_System->m_CatchUpTime = catchUp;
    m_System->SetMatrix(passed, GetWorldMatrix());
    m_LastUpdateTime = now;
}

void sgParticle::SetSpeed(float speed)
{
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
    m_ForceFields.push_back(field);
    field->NoteLinked(this);
}

void sgParticle::RemoveForceField(sgForceField* field)
{
    bool linked = false;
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
        const sgActionTimeCallback& time = static_cast<const sgActionTimeCallback&>(action);
        static_cast<sgParticle*>(node)->UpdateDeltaTime(static_cast<double>(time.GetFrameStep()),
                                                        static_cast<double>(time.GetTime()));
    }
    return true;
}
