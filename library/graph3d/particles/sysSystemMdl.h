// sysSystemMdl: the particle emitter model: an emitter's settings, its particle pool, its placement and renderer.
#pragma once

#include "P3f.h"
#include "qkEnum.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "qmSphere.h"
#include "qpIteratorMaster.h"
#include "qpPoint.h"
#include "sysParticle.h"
#include "sysRenderSettings.h"

#include <cstddef>
#include <cstdint>

class qgRenderContext;
class qkStreamIO;
class qpIterator;
class qpVariable;
class sysFacingRender;
class sysGravityForce;
template <class T> class qpPropertySet;

// The shapes a point cloud's particles are born in.
enum sysEEmitter : uint32_t
{
    sysEEmitter_BOX = 0,
    sysEEmitter_SPHERE = 1,
    sysEEmitter_CYLINDER = 2,
};
qkDECLARE_ENUM_DESCRIPTOR(sysEEmitter);

// One emitter: the settings its particle file gives (published by path for the editor), the pool of particles it
// animates in fixed 60-Hz steps, its placement in the world and the renderer that draws it. The concrete emitters
// (point cloud, super spray) say where a particle is born and how fast it leaves. Every random draw comes from
// the cosmetic stream (fxRandom): particles never touch the simulation's stream.
class sysSystemMdl : public qpIteratorMaster
{
public:
    // The code version of the emitter block of a particle file.
    static constexpr uint32_t VERSION = 105;
    // One simulation step, the 60-Hz frame, in milliseconds.
    static constexpr float STEP = 16.666666f;
    // The most particles a pool holds, whatever the file asks.
    static constexpr uint32_t MAX_POOL = 100000;
    // The most time one catch-up simulates, in milliseconds.
    static constexpr float MAX_CATCH_UP = 60000.0f;
    // The most particles the dry run of ComputeMaxBounds follows.
    static constexpr uint32_t DRY_RUN_PARTICLES = 512;
    // Angles are kept in radians and published in degrees.
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;
    static constexpr float RADIANS_TO_DEGREES = 57.29578f;

    sysSystemMdl();
    ~sysSystemMdl() override;
    sysSystemMdl(const sysSystemMdl&) = delete;
    sysSystemMdl& operator=(const sysSystemMdl&) = delete;

    // The class's property table, built and registered at the first request (at the program's class
    // registration); null while the property system is not started.
    static qpPropertySet<sysSystemMdl>* GetPropertySet();

    // An iterator over the class's table bound to this emitter.
    virtual qpIterator GetIterator();
    // The variable of the property at the path, bound to this emitter, or null.
    virtual qpVariable* GetVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The emitter block of a particle file, read or written as the stream's mode says: a tagged section (version
    // 105; an older stored version has fewer fields), the shader name, the emission, speed, clock, life, size
    // and spin settings, the force-field names, then by version the emit size and two switches, the direction,
    // the flip, fire-blend and emitter-shape settings, the sort and lighting switches. False when an item is cut
    // short or the section is damaged (the stream is then marked as holding damaged data).
    virtual bool Serialize(qkStreamIO& stream);
    // Names the emitter with its particle file's folder, sizes the pool, makes the renderer and starts emission
    // (a "Misc/LiveOnce" emitter waits for Start).
    virtual void Init(const qkString& folder);
    // Takes the node's placement and simulates the elapsed time plus the catch-up time, in slices.
    virtual void SetMatrix(float elapsed, const qmMatrix& world);
    // The simulation proper: as many 60-Hz steps as the pending time holds.
    virtual void Process(float elapsed);
    // Queues the particles on the renderer, refreshing the render settings when the emitter moved.
    virtual void Draw(const qgRenderContext& context);
    // The birth of the particle at the index: life, size and spin (the derived emitter then places it).
    virtual void EmitParticle(uint32_t index);
    // Resizes the pool to what the settings need and kills every particle; with the flag, emission starts again
    // from the beginning.
    virtual void Restart(bool restartEmission);

    // Emission starts again at the clock (the node fires an emitter so).
    void Start(float clock);
    // The pool size the settings need (at most MAX_POOL; 0 for settings that emit nothing).
    uint32_t ComputeMaxParticles() const;
    // The pool rebuilt with the count of dead particles, then Restart(false).
    void ResetPool(uint32_t count);
    void KillAll();
    // The space the particles can reach, by a dry run from the current placement (of at most DRY_RUN_PARTICLES
    // particles over at most a minute of steps).
    void ComputeMaxBounds();
    // A new renderer for the folder and the shader name; none for an empty folder or a shader name that is not
    // a plain name inside the folder (reported).
    void CreateRenderer();
    // The time one Process may simulate: at most 4 steps (8 with "Misc/ProgressiveRate"), never below 0.
    float ClampStep(float ms) const;
    // Whether the settings emit at all: "Emit/Until" above 0, and without "UseRate" "Emit/Stop" above
    // "Emit/Start".
    bool CanEmit() const;
    // "Life" in frames, 0 counting as one.
    uint32_t GetLifeFrames() const { return m_Life > 0 ? m_Life : 1; }

    const qmSphere& GetMaxBounds() const { return m_MaxBounds; }
    bool IsFinished() const { return m_Finished; }
    const qkVector<sysParticle>& GetParticles() const { return m_Particles; }
    const sysFacingRender* GetRenderer() const { return m_Renderer; }
    const sysRenderSettings& GetRenderSettings() const { return m_RenderSettings; }
    const qkVector<sysGravityForce*>& GetForces() const { return m_Forces; }
    void AddForce(sysGravityForce* force) { m_Forces.push_back(force); }
    // Drops every entry of the force (a force-field node that goes).
    void RemoveForce(const sysGravityForce* force)
    {
        for (size_t i = m_Forces.size(); i-- > 0;)
            if (m_Forces[i] == force)
                m_Forces.erase(m_Forces.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // The accessor properties: each setter stores the value and restarts emission ("Misc/FireBlend" makes a
    // new renderer instead; the spin phases are published in degrees).
    bool GetUseRate() const { return m_UseRate; }
    void SetUseRate(bool on);
    uint32_t GetRate() const { return m_Rate; }
    void SetRate(uint32_t rate);
    uint32_t GetTotal() const { return m_Total; }
    void SetTotal(uint32_t total);
    uint32_t GetLife() const { return m_Life; }
    void SetLife(uint32_t life);
    uint32_t GetLifeVar() const { return m_LifeVar; }
    void SetLifeVar(uint32_t lifeVar);
    uint32_t GetEmitStart() const { return m_EmitStart; }
    void SetEmitStart(uint32_t frame);
    uint32_t GetEmitStop() const { return m_EmitStop; }
    void SetEmitStop(uint32_t frame);
    uint32_t GetEmitUntil() const { return m_EmitUntil; }
    void SetEmitUntil(uint32_t frame);
    bool GetFireBlend() const { return m_FireBlend; }
    void SetFireBlend(bool on);
    qpP3f GetDirProperty() const;
    void SetDirProperty(const qpP3f& value);
    float GetSpinPhaseDegrees() const;
    void SetSpinPhaseDegrees(float degrees);
    float GetSpinPhaseVarDegrees() const;
    void SetSpinPhaseVarDegrees(float degrees);

    // Saved settings.
    qkString m_ShaderName;
    qkVString m_ForceFieldNames;
    bool m_UseRate = false;
    uint32_t m_Total = 0;
    uint32_t m_Rate = 0;
    float m_Speed = 0.0f;
    float m_SpeedVar = 0.0f;
    bool m_UseDir = false;
    P3f m_Dir = P3f(0.0f, 0.0f, 0.0f);
    uint32_t m_EmitStart = 0;
    uint32_t m_EmitStop = 0;
    uint32_t m_EmitUntil = 0;
    uint32_t m_Life = 0;
    uint32_t m_LifeVar = 0;
    float m_Size = 0.0f;
    float m_SizeVar = 0.0f;
    float m_SpinTime = 0.0f;
    float m_SpinTimeVar = 0.0f;
    float m_SpinPhase = 0.0f;
    float m_SpinPhaseVar = 0.0f;
    float m_SizeGrow = 0.0f;
    float m_SizeFade = 0.0f;
    float m_EmitSize = 0.0f;
    bool m_LiveOnce = false;
    bool m_ProcessIfNotVisible = false;
    bool m_HorizFlip = false;
    bool m_FireBlend = false;
    sysEEmitter m_EmitType = sysEEmitter_BOX;
    bool m_Sort = false;
    bool m_Lighting = false;
    // Settings that the file does not hold.
    bool m_TotalLimitEnable = false;
    uint32_t m_MaxParticles = 0;
    bool m_Interpolate = false;
    bool m_BasePivot = false;
    bool m_Heat = false;
    float m_GlobalAlpha = 1.0f;
    bool m_ProgressiveRate = false;

    // State.
    qkString m_Name;
    // A disabled emitter neither moves nor simulates nor draws.
    bool m_Disabled = false;
    bool m_Emitting = true;
    bool m_Finished = false;
    bool m_MatrixChanged = true;
    float m_PendingTime = 0.0f;
    float m_Budget = 0.0f;
    float m_EmitClock = 0.0f;
    float m_CatchUpTime = 0.0f;
    // Restarts asked from outside (the node, the property setters), not those of the pool's own rebuilds.
    uint32_t m_RestartCount = 0;
    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
    P3f m_Direction = P3f(0.0f, 0.0f, 1.0f);
    qmMatrix m_Matrix;
    bool m_FirstMatrix = true;
    P3f m_PrevPosition = P3f(0.0f, 0.0f, 0.0f);
    P3f m_PrevDirection = P3f(0.0f, 0.0f, 1.0f);
    qmMatrix m_PrevMatrix;
    qmSphere m_MaxBounds;
    // The sphere and box of the particles of the last step.
    qmSphere m_Bounds;
    P3f m_BoxMin = P3f(0.0f, 0.0f, 0.0f);
    P3f m_BoxMax = P3f(0.0f, 0.0f, 0.0f);

protected:
    // The particle at the index of the pool, null past its end.
    sysParticle* GetParticle(uint32_t index) { return index < m_Particles.size() ? &m_Particles[index] : nullptr; }
    // One draw of the cosmetic stream, 0 to 1.
    static float Random();
    // The rotation that carries a local velocity into the world: the interpolated rotation of the previous and
    // current matrices with "Emit/Interpolation", else the upper 3x3 of the current matrix.
    P3f RotateIntoWorld(const P3f& local) const;

private:
    void ReportPoolLimit(double asked) const;
    // What Restart does, without counting it as a restart from outside.
    void RestartPool(bool restartEmission);

    qkVector<sysGravityForce*> m_Forces;
    qkVector<sysParticle> m_Particles;
    sysRenderSettings m_RenderSettings;
    // Scratch of a step: the records that are born again, in order.
    qkVector<uint32_t> m_Births;
    sysFacingRender* m_Renderer = nullptr;
};
