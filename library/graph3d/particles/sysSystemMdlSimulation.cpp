// sysSystemMdl: the simulation: pool sizing, births, fixed 60-Hz steps with forces, catch-up, bounds and the draw.
#include "sysSystemMdl.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qmQuaternion.h"
#include "sysFacingRender.h"
#include "sysGravityForce.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr uint32_t SHADOW_PASS = 8;

// A shader name names a file inside the emitter's folder, where the particle shader also writes its caches:
// no separator, no drive and no parent folder.
bool IsPlainFileName(const qkString& name)
{
    const char* text = name.c_str();
    if (text == nullptr || text[0] == '\0')
        return false;
    return std::strpbrk(text, "/\\:") == nullptr && std::strstr(text, "..") == nullptr;
}

P3f SimulationNormalized(const P3f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : P3f(0.0f, 0.0f, 0.0f);
}

P3f RotateByMatrix(const P3f& v, const qmMatrix& m)
{
    return P3f(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
               v.x * m[2] + v.y * m[6] + v.z * m[10]);
}

} // namespace

float sysSystemMdl::Random()
{
    return static_cast<float>(qkGetRandom().Next()) / static_cast<float>(qkRAND_MAX);
}

bool sysSystemMdl::CanEmit() const
{
    if (m_EmitUntil == 0)
        return false;
    return m_UseRate || m_EmitStop > m_EmitStart;
}

uint32_t sysSystemMdl::ComputeMaxParticles() const
{
    if (!CanEmit())
        return 0;
    const double lifeSpan = static_cast<double>(GetLifeFrames()) + static_cast<double>(m_LifeVar);
    double asked = 0.0;
    if (m_UseRate)
        asked = std::ceil(lifeSpan * static_cast<double>(m_Rate));
    else
    {
        double t = static_cast<double>(m_EmitStop) + lifeSpan;
        const double window = static_cast<double>(m_EmitStop - m_EmitStart);
        if (t < window || m_Total == 0)
            return 0;
        // Every turn adds at least the total (t is never below the window), so the cap ends the loop in at most
        // MAX_POOL + 1 turns whatever the clock settings.
        do
        {
            if (t > static_cast<double>(m_EmitStop))
                asked += static_cast<double>(m_Total);
            else
                asked += std::trunc(t / window * static_cast<double>(m_Total));
            t -= static_cast<double>(m_EmitUntil);
        } while (t >= window && asked <= static_cast<double>(MAX_POOL));
    }
    if (asked > static_cast<double>(MAX_POOL))
    {
        ReportPoolLimit(asked);
        return MAX_POOL;
    }
    return static_cast<uint32_t>(asked);
}

void sysSystemMdl::ReportPoolLimit(double asked) const
{
    qkREPORT(qkERR_WARNING, "sysSystemMdl: the particle system <%s> asks %.0f%s particles; its pool holds %u",
             m_Name.c_str(), asked, asked > static_cast<double>(MAX_POOL) + 1.0 ? " or more" : "", MAX_POOL);
}

float sysSystemMdl::ClampStep(float ms) const
{
    const float most = (m_ProgressiveRate ? 8.0f : 4.0f) * STEP;
    const float s = ms < most ? ms : most;
    return s < 0.0f ? 0.0f : s;
}

void sysSystemMdl::KillAll()
{
    for (sysParticle& p : m_Particles)
    {
        p.m_Life = 1.0f;
        p.m_LifeStep = 0.0f;
    }
}

void sysSystemMdl::ResetPool(uint32_t count)
{
    m_Particles.clear();
    m_Particles.resize(count);
    KillAll();
    RestartPool(false);
}

void sysSystemMdl::Restart(bool restartEmission)
{
    ++m_RestartCount;
    RestartPool(restartEmission);
}

void sysSystemMdl::RestartPool(bool restartEmission)
{
    m_Particles.resize(ComputeMaxParticles());
    KillAll();
    if (!restartEmission)
        return;
    m_Budget = 0.0f;
    m_Emitting = true;
    m_Finished = false;
    m_EmitClock = 0.0f;
}

void sysSystemMdl::Start(float clock)
{
    m_Budget = 0.0f;
    m_Finished = false;
    m_Emitting = true;
    m_EmitClock = clock;
    KillAll();
}

void sysSystemMdl::Init(const qkString& folder)
{
    m_MaxParticles = ComputeMaxParticles();
    m_Position = P3f(0.0f, 0.0f, 0.0f);
    m_Matrix.SetIdentity();
    m_Name = folder;
    CreateRenderer();
    ResetPool(m_MaxParticles);
    if (m_LiveOnce)
    {
        m_Emitting = false;
        return;
    }
    m_Budget = 0.0f;
    m_Emitting = true;
    m_Finished = false;
    m_EmitClock = 0.0f;
    KillAll();
}

void sysSystemMdl::CreateRenderer()
{
    if (m_Name.IsEmpty())
        return;
    if (m_Renderer != nullptr)
    {
        qkDELETE(m_Renderer);
        m_Renderer = nullptr;
    }
    if (!IsPlainFileName(m_ShaderName))
    {
        qkREPORT(qkERR_WARNING,
                 "sysSystemMdl: the particle shader <%s> of <%s> is not a file of its folder; "
                 "the system is not drawn",
                 m_ShaderName.c_str(), m_Name.c_str());
        return;
    }
    qkString path = m_Name;
    path.Append("/");
    path.Append(m_ShaderName.c_str());
    m_Renderer = qkNEW(0, sysFacingRender, path, m_FireBlend);
}

void sysSystemMdl::EmitParticle(uint32_t index)
{
    if (index >= m_Particles.size())
        return;
    sysParticle& p = m_Particles[index];
    float lifeFrames = static_cast<float>(GetLifeFrames()) + Random() * static_cast<float>(m_LifeVar);
    if (!(lifeFrames >= 1.0f))
        lifeFrames = 1.0f;
    p.m_LifeStep = 1.0f / lifeFrames;
    p.m_Life = Random() * p.m_LifeStep;
    p.m_BaseSize = m_Size + Random() * m_SizeVar;
    p.m_Angle = m_SpinPhase + Random() * m_SpinPhaseVar;
    p.m_Flip = (qkGetRandom().Next() % 2) == 0 ? 1 : 0;
    const float r6 = Random();
    p.m_SpinStep = m_SpinTime >= 1.0f ? TWO_PI / (m_SpinTime + r6 * m_SpinTimeVar) : 0.0f;
    if (m_SizeGrow == 0.0f)
    {
        p.m_GrowTime = 0.0f;
        p.m_Size = p.m_BaseSize;
    }
    else
    {
        p.m_Size = 0.0f;
        p.m_GrowTime = m_SizeGrow / lifeFrames;
    }
    p.m_FadeTime = m_SizeFade == 0.0f ? 0.0f : m_SizeFade / lifeFrames;
}

P3f sysSystemMdl::RotateIntoWorld(const P3f& local) const
{
    if (!m_Interpolate)
        return RotateByMatrix(local, m_Matrix);
    P4f from, to, between;
    qmQuaternionFromMatrix(from, m_PrevMatrix);
    qmQuaternionFromMatrix(to, m_Matrix);
    qmQuaternionSlerpShortest(between, from, to, Random());
    qmMatrix rotation;
    rotation.RotationQuaternion(between);
    return RotateByMatrix(local, rotation);
}

void sysSystemMdl::SetMatrix(float elapsed, const qmMatrix& world)
{
    if (m_Finished || m_Disabled)
        return;
    m_PrevPosition = m_Position;
    m_PrevDirection = m_Direction;
    m_PrevMatrix = m_Matrix;
    m_MatrixChanged = true;
    m_Matrix = world;
    m_Position = world.GetTranslation();
    m_Direction = SimulationNormalized(world.GetAxisZ());
    if (m_FirstMatrix)
    {
        m_PrevPosition = m_Position;
        m_PrevDirection = m_Direction;
        m_PrevMatrix = m_Matrix;
        m_FirstMatrix = false;
    }
    const float span =
        (static_cast<float>(GetLifeFrames()) + static_cast<float>(m_LifeVar) + static_cast<float>(m_EmitStop)) * STEP;
    if (m_CatchUpTime > span)
    {
        if (m_LiveOnce)
            m_Emitting = false;
        else
            KillAll();
    }
    float t = ClampStep(elapsed) + (m_CatchUpTime > 0.0f ? m_CatchUpTime : 0.0f);
    if (t > span)
        t = span;
    // An emitter that never stops emitting has no span to bound a backlog: a catch-up simulates at most a minute.
    if (t > MAX_CATCH_UP)
        t = MAX_CATCH_UP;
    while (t > 0.0f)
    {
        const float s = ClampStep(t);
        if (!(s > 0.0f))
            break;
        t -= s;
        Process(s);
    }
    m_CatchUpTime = 0.0f;
    m_Bounds.m_Center = (m_BoxMin + m_BoxMax) * 0.5f;
    m_Bounds.m_Radius = (m_BoxMax - m_BoxMin).Length() * 0.5f;
}

void sysSystemMdl::Process(float elapsed)
{
    if (!m_Forces.empty() && m_Forces[0] != nullptr)
        m_Forces[0]->m_Clock += elapsed;
    const float frames = elapsed / STEP;
    m_PendingTime += elapsed;
    if (m_EmitClock > static_cast<float>(m_EmitStop) && m_LiveOnce)
        m_Emitting = false;
    float target = static_cast<float>(m_Total);
    if (m_TotalLimitEnable && m_MaxParticles < m_Total)
        target = static_cast<float>(m_MaxParticles);
    float stepRate = 0.0f;
    float available = m_Budget;
    if (m_EmitClock <= static_cast<float>(m_EmitStop) && (m_Emitting || m_ProcessIfNotVisible) && CanEmit())
    {
        stepRate = m_UseRate ? static_cast<float>(m_Rate) : target / static_cast<float>(m_EmitStop - m_EmitStart);
        const float previous = m_Budget;
        m_Budget += m_ProgressiveRate ? stepRate : stepRate * frames;
        available = previous + stepRate;
    }
    m_EmitClock += frames;
    if (m_EmitClock >= static_cast<float>(m_EmitUntil) && !m_LiveOnce)
        m_EmitClock = 0.0f;
    const size_t count = m_Particles.size();
    bool first = true;
    // The uniform forces are the same vector for every particle: their sum, added once, in their order. The
    // others (a turbulent wind) are applied one by one.
    P3f uniform(0.0f, 0.0f, 0.0f);
    bool allUniform = true;
    for (const sysGravityForce* force : m_Forces)
        if (force != nullptr)
        {
            if (force->IsUniform())
                force->Apply(uniform, uniform);
            else
                allUniform = false;
        }
    // A newborn's first pull: the forces applied in turn to nothing (the same for every birth when they are
    // all uniform).
    P3f birthAcceleration(0.0f, 0.0f, 0.0f);
    if (allUniform)
        for (const sysGravityForce* force : m_Forces)
            if (force != nullptr)
                force->Apply(birthAcceleration, birthAcceleration);
    // Kept in registers: the forces' sum and the box margin (the particles' stores cannot change them).
    const float ux = uniform.x, uy = uniform.y, uz = uniform.z;
    const float margin = m_Size;
    P3f firstPosition(0.0f, 0.0f, 0.0f);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    float lowX = infinity, lowY = infinity, lowZ = infinity;
    float highX = -infinity, highY = -infinity, highZ = -infinity;
    const bool emitting = m_Emitting;
    sysParticle* const particles = m_Particles.data();
    m_Births.resize(count);
    uint32_t* const births = m_Births.data();
    while (m_PendingTime > STEP)
    {
        size_t dead = 0;
        size_t birthCount = 0;
        for (size_t i = 0; i < count; ++i)
        {
            sysParticle& p = particles[i];
            const float aged = p.m_Life + p.m_LifeStep;
            const float life = aged < sysParticle::DEAD ? aged : sysParticle::DEAD;
            p.m_Life = life;
            if (__builtin_expect(life >= sysParticle::DEAD, 0))
            {
                // A birth touches its own record and the cosmetic stream only: the step's births are made
                // after its moves, in the same order, which keeps calls out of this loop.
                if (available >= 1.0f && emitting)
                {
                    births[birthCount++] = static_cast<uint32_t>(i);
                    available -= 1.0f;
                    m_Budget -= 1.0f;
                }
                else
                    ++dead;
                continue;
            }
            if (life < p.m_GrowTime)
                p.m_Size = life / p.m_GrowTime * p.m_BaseSize;
            else if (1.0f - p.m_FadeTime < life)
                p.m_Size = (1.0f - life) / p.m_FadeTime * p.m_BaseSize;
            else
                p.m_Size = p.m_BaseSize;
            p.m_Angle += p.m_SpinStep;
            // The move computed in registers and stored once (a store read back at once stalls).
            const float x = p.m_Position.x, y = p.m_Position.y, z = p.m_Position.z;
            float nx = x + (x - p.m_PrevPosition.x);
            float ny = y + (y - p.m_PrevPosition.y);
            float nz = z + (z - p.m_PrevPosition.z);
            p.m_PrevPosition = P3f(x, y, z);
            if (allUniform)
            {
                nx += ux;
                ny += uy;
                nz += uz;
                p.m_Position = P3f(nx, ny, nz);
            }
            else
            {
                p.m_Position = P3f(nx, ny, nz);
                for (const sysGravityForce* force : m_Forces)
                    if (force != nullptr)
                        force->Apply(p.m_Position, p.m_PrevPosition);
                nx = p.m_Position.x;
                ny = p.m_Position.y;
                nz = p.m_Position.z;
            }
            // The box: the first live particle's position, widened by the others' less and plus the margin.
            // Rounding keeps the order, so the extremes of the positions less the margin are the extremes
            // less the margin, taken once at the end.
            if (__builtin_expect(first, 0))
            {
                firstPosition = P3f(nx, ny, nz);
                first = false;
                continue;
            }
            lowX = nx < lowX ? nx : lowX;
            lowY = ny < lowY ? ny : lowY;
            lowZ = nz < lowZ ? nz : lowZ;
            highX = nx > highX ? nx : highX;
            highY = ny > highY ? ny : highY;
            highZ = nz > highZ ? nz : highZ;
        }
        for (size_t b = 0; b < birthCount; ++b)
        {
            const uint32_t i = births[b];
            EmitParticle(i);
            P3f acceleration = birthAcceleration;
            if (!allUniform)
            {
                acceleration = P3f(0.0f, 0.0f, 0.0f);
                for (const sysGravityForce* force : m_Forces)
                    if (force != nullptr)
                        force->Apply(acceleration, acceleration);
            }
            const float r = Random();
            m_Particles[i].m_PrevPosition += acceleration * r;
        }
        m_PendingTime -= STEP;
        available += stepRate;
        if (dead == count && !emitting)
        {
            m_Finished = true;
            m_PendingTime = 0.0f;
        }
        if (m_ProgressiveRate)
            m_Budget += stepRate;
    }
    // An emitter whose particles are all dead keeps its last box.
    if (!first)
    {
        P3f low = firstPosition, high = firstPosition;
        const float ax = lowX - margin, ay = lowY - margin, az = lowZ - margin;
        const float bx = highX + margin, by = highY + margin, bz = highZ + margin;
        low.x = ax < low.x ? ax : low.x;
        low.y = ay < low.y ? ay : low.y;
        low.z = az < low.z ? az : low.z;
        high.x = bx > high.x ? bx : high.x;
        high.y = by > high.y ? by : high.y;
        high.z = bz > high.z ? bz : high.z;
        m_BoxMin = low;
        m_BoxMax = high;
    }
}

void sysSystemMdl::ComputeMaxBounds()
{
    const uint32_t poolSize = static_cast<uint32_t>(m_Particles.size());
    ResetPool(poolSize);
    // Every particle is born by the same rule: the first DRY_RUN_PARTICLES of a large pool reach as far as the
    // whole pool would, at a bounded cost when a file is loaded.
    const uint32_t count = poolSize < DRY_RUN_PARTICLES ? poolSize : DRY_RUN_PARTICLES;
    for (uint32_t i = 0; i < count; ++i)
        EmitParticle(i);
    if (count == 0)
        return;
    P3f low = m_Particles[0].m_Position;
    P3f high = low;
    bool allDead = false;
    // A particle dies after its life in frames, but a life of billions of frames (whose step a float no longer
    // adds) would never end: the run stops after the longest life there can be, and at most after a minute of
    // steps, as long as a catch-up simulates.
    uint64_t most = uint64_t(GetLifeFrames()) + m_LifeVar + 2;
    const uint64_t minute = static_cast<uint64_t>(MAX_CATCH_UP / STEP) + 1;
    if (most > minute)
        most = minute;
    for (uint64_t pass = 0; !allDead && pass < most; ++pass)
    {
        uint32_t dead = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            sysParticle& p = m_Particles[i];
            const float aged = p.m_Life + p.m_LifeStep;
            p.m_Life = aged < sysParticle::DEAD ? aged : sysParticle::DEAD;
            const P3f moved = p.m_Position + (p.m_Position - p.m_PrevPosition);
            p.m_PrevPosition = p.m_Position;
            p.m_Position = moved;
            for (const sysGravityForce* force : m_Forces)
                if (force != nullptr)
                    force->Apply(p.m_Position, p.m_PrevPosition);
            if (p.m_Life >= sysParticle::DEAD)
                ++dead;
            low = P3f(std::fmin(low.x, p.m_Position.x), std::fmin(low.y, p.m_Position.y),
                      std::fmin(low.z, p.m_Position.z));
            high = P3f(std::fmax(high.x, p.m_Position.x), std::fmax(high.y, p.m_Position.y),
                       std::fmax(high.z, p.m_Position.z));
        }
        allDead = dead == count;
    }
    m_MaxBounds.m_Center = (low + high) * 0.5f;
    m_MaxBounds.m_Radius = (high - m_MaxBounds.m_Center).Length();
    ResetPool(poolSize);
}

void sysSystemMdl::Draw(const qgRenderContext& context)
{
    qkProbaseScope scope("sysSystem:Draw");
    if (m_Finished || m_Disabled || m_Renderer == nullptr)
        return;
    if (m_MatrixChanged && context.m_PassKind != SHADOW_PASS)
    {
        sysRenderSettings& settings = m_RenderSettings;
        settings.m_Flip = m_HorizFlip ? 1 : 0;
        settings.m_BasePivot = m_BasePivot ? 1 : 0;
        settings.m_Rotate = 1;
        settings.m_Lighting = m_Lighting ? 1 : 0;
        settings.m_Sort = m_Sort ? 1 : 0;
        m_MatrixChanged = false;
        settings.m_LightCount = 0;
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine != nullptr)
        {
            if (!settings.m_CameraMatrix.Inverse(engine->GetViewMatrix()))
                settings.m_CameraMatrix.SetIdentity();
            const dispDev& device = engine->GetDispDev();
            for (uint32_t i = 0; i < device.GetLitLightCount() && settings.m_LightCount < sysRenderSettings::MAX_LIGHTS;
                 ++i)
            {
                const lgtLightMdl* light = device.GetLitLight(i);
                if (light == nullptr || light->GetType() != lgtLightMdl::Point)
                    continue;
                sysParticleLight& out = settings.m_Lights[settings.m_LightCount++];
                const float* position = light->GetWorldPosition();
                out.m_Position = P3f(position[0], position[1], position[2]);
                out.m_AttenuationEnd = light->GetRange();
                out.m_AttenuationStart = light->GetNear();
                out.m_Attenuate = light->IsUsingAttenuation() ? 1 : 0;
                // The diffuse colour times the multiplier, alpha too.
                light->GetDiffuseValue(out.m_Color);
            }
        }
    }
    m_Renderer->SetGlobalAlpha(m_GlobalAlpha);
    m_Renderer->Queue(context, m_Particles, m_RenderSettings);
}
