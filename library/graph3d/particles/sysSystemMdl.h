// sysSystemMdl: the particle emitter model: the settings of one emitter as its particle file gives them.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "qmSphere.h"

#include <cstdint>

class qkStreamIO;
class sysGravityForce;

// One emitter's settings, read from and written to its particle file, with what the scene-graph node drives it
// by: the world matrix, the catch-up time, restarts, and the forces of the force fields linked to it. So far the
// model keeps its settings and state; the particles themselves are not simulated or drawn yet.
class sysSystemMdl
{
public:
    // The code version of the emitter block of a particle file.
    static constexpr uint32_t VERSION = 105;

    sysSystemMdl() = default;
    virtual ~sysSystemMdl() = default;
    sysSystemMdl(const sysSystemMdl&) = delete;
    sysSystemMdl& operator=(const sysSystemMdl&) = delete;

    // The emitter block, read or written as the stream's mode says: a tagged section (version 105; an older
    // stored version has fewer fields), the shader name, the emission, speed, clock, life, size and spin
    // settings, the force-field names, then by version the emit size and two switches, the direction, the flip,
    // fire-blend and emitter-shape settings, the sort and lighting switches. False when an item is cut short or
    // the section is damaged (the stream is then marked as holding damaged data); the fields read so far keep
    // what they were given.
    virtual bool Serialize(qkStreamIO& stream);
    // Names the emitter with its particle file's folder and restarts emission unless the emitter is disabled.
    virtual void Init(const qkString& folder);
    // Keeps the previous matrix and position and takes the new ones; the catch-up time is worked off (back to
    // 0). Nothing when disabled.
    virtual void SetMatrix(float step, const qmMatrix& world);
    // Clears the particles; with the flag, emission starts again from the beginning.
    virtual void Restart(bool emit);

    const qkVector<sysGravityForce*>& GetForces() const { return m_Forces; }
    void AddForce(sysGravityForce* force) { m_Forces.push_back(force); }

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
    uint32_t m_EmitType = 0;
    bool m_Sort = false;
    bool m_Lighting = false;
    // Settings that the file does not hold ("TotalLimit/Enable", "TotalLimit/Max", "Misc/GlobalAlpha").
    bool m_TotalLimitEnable = false;
    uint32_t m_MaxParticles = 0;
    float m_GlobalAlpha = 1.0f;

    // State.
    qkString m_Name;
    bool m_Disabled = false;
    bool m_Emitting = true;
    bool m_Finished = false;
    float m_CatchUpTime = 0.0f;
    float m_Budget = 0.0f;
    float m_EmitClock = 0.0f;
    uint32_t m_RestartCount = 0;
    bool m_FirstMatrix = true;
    qmMatrix m_Matrix;
    qmMatrix m_PrevMatrix;
    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
    P3f m_PrevPosition = P3f(0.0f, 0.0f, 0.0f);
    qmSphere m_Bounds;
    qmSphere m_CullSphere;

private:
    qkVector<sysGravityForce*> m_Forces;
};
