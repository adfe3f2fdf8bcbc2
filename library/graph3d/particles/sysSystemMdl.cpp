// sysSystemMdl: the emitter's defaults, its property table and accessors, and the emitter block of a particle file.
#include "sysSystemMdl.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpRestrictionLimit.h"
#include "qpVariable.h"
#include "sysFacingRender.h"

#include <limits>

namespace {

// Listed in the order of the enum's values 0 to 2, with a null closing the list.
const char* const s_EmitterNames[] = {"sysEEmitter_BOX", "sysEEmitter_SPHERE", "sysEEmitter_CYLINDER", nullptr};

// Not owned here. After the manager stops this pointer may be stale, so GetPropertySet only
// compares it with the registered sets before it returns it.
qpPropertySet<sysSystemMdl>* s_Properties = nullptr;

// The file keeps a switch in one byte; any byte but 0 reads as set.
bool SerializeSwitch(qkStreamIO& stream, bool& value)
{
    // The one byte serves both directions: it carries the value out when writing and is
    // overwritten when reading. A failed call leaves the caller's switch as it was.
    uint8_t byte = value ? 1 : 0;
    if (stream.Serialize(&byte, 1, 1) != 1)
        return false;
    value = byte != 0;
    return true;
}

// Stops at the first value that fails; when reading, the ones before it are already replaced.
bool SerializeFloats(qkStreamIO& stream, float* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (stream.Serialize32(&values[i]) != 1)
            return false;
    return true;
}

// A null property, or one without a variable field, is skipped. Callers spell out T because a
// literal 0 and a uint32_t limit would deduce different types.
template <class T> void Restrict(qpProperty* property, T minimum, T maximum)
{
    if (property != nullptr && property->GetVariableField() != nullptr)
        property->GetVariableField()->SetRestriction(
            qkMakeShared<qpRestrictionLimit<T>>(qkMEM_CAT_PROPERTIES, qkMEM_FILE, __LINE__, minimum, maximum));
}

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(sysEEmitter, "sysEEmitter_", s_EmitterNames);

// Without a first SetMatrix both matrices must still be valid rotations, since RotateIntoWorld
// reads them at any birth.
sysSystemMdl::sysSystemMdl()
{
    m_Matrix.SetIdentity();
    m_PrevMatrix.SetIdentity();
}

// Only the renderer is owned; the forces in m_Forces are merely referenced and are not deleted.
sysSystemMdl::~sysSystemMdl()
{
    if (m_Renderer != nullptr)
        qkDELETE(m_Renderer);
}

qpPropertySet<sysSystemMdl>* sysSystemMdl::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    using M = sysSystemMdl;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sysSystemMdl>);
    set->EnsureRoot();
    // Properties bound to Get/Set pairs run code on an edit, mostly a restart that resizes the
    // pool. Those bound to a member only change the field, and the simulation picks it up when it
    // next reads it.
    set->AddProperty<bool>("UseRate", &M::GetUseRate, &M::SetUseRate);
    set->AddProperty<uint32_t>("Rate", &M::GetRate, &M::SetRate);
    set->AddProperty("TotalLimit/Enable", &M::m_TotalLimitEnable);
    // Init overwrites this field with the computed pool size; Process lets it lower the total only
    // while "TotalLimit/Enable" is on.
    set->AddProperty("TotalLimit/Max", &M::m_MaxParticles);
    qpProperty* total = set->AddProperty<uint32_t>("Total", &M::GetTotal, &M::SetTotal);
    set->AddProperty<uint32_t>("Life", &M::GetLife, &M::SetLife);
    set->AddProperty<uint32_t>("Life/Var", &M::GetLifeVar, &M::SetLifeVar);
    set->AddProperty("Emit/Type", &M::m_EmitType);
    qpProperty* emitStart = set->AddProperty<uint32_t>("Emit/Start", &M::GetEmitStart, &M::SetEmitStart);
    qpProperty* emitStop = set->AddProperty<uint32_t>("Emit/Stop", &M::GetEmitStop, &M::SetEmitStop);
    qpProperty* emitUntil = set->AddProperty<uint32_t>("Emit/Until", &M::GetEmitUntil, &M::SetEmitUntil);
    set->AddProperty("Emit/Size", &M::m_EmitSize);
    set->AddProperty("Emit/Interpolation", &M::m_Interpolate);
    qpProperty* sizes[4] = {set->AddProperty("Size", &M::m_Size), set->AddProperty("Size/Var", &M::m_SizeVar),
                            set->AddProperty("Size/Grow", &M::m_SizeGrow),
                            set->AddProperty("Size/Fade", &M::m_SizeFade)};
    set->AddProperty("Speed", &M::m_Speed);
    set->AddProperty("Speed/Var", &M::m_SpeedVar);
    set->AddProperty("Speed/UseDir", &M::m_UseDir);
    set->AddProperty<qpP3f>("Speed/Dir", &M::GetDirProperty, &M::SetDirProperty);
    set->AddProperty("Spin/Time", &M::m_SpinTime);
    set->AddProperty("Spin/TimeVar", &M::m_SpinTimeVar);
    set->AddProperty<float>("Spin/Phase", &M::GetSpinPhaseDegrees, &M::SetSpinPhaseDegrees);
    set->AddProperty<float>("Spin/PhaseVar", &M::GetSpinPhaseVarDegrees, &M::SetSpinPhaseVarDegrees);
    set->AddProperty("Misc/LiveOnce", &M::m_LiveOnce);
    set->AddProperty("Misc/ProcessIfNotVisible", &M::m_ProcessIfNotVisible);
    set->AddProperty("Misc/HorizFlip", &M::m_HorizFlip);
    set->AddProperty("Misc/BasePivot", &M::m_BasePivot);
    set->AddProperty<bool>("Misc/FireBlend", &M::GetFireBlend, &M::SetFireBlend);
    set->AddProperty("Misc/Heat", &M::m_Heat);
    set->AddProperty("Misc/GlobalAlpha", &M::m_GlobalAlpha);
    set->AddProperty("Misc/ProgressiveRate", &M::m_ProgressiveRate);
    set->AddProperty("Misc/Lighting", &M::m_Lighting);
    set->AddProperty("Misc/Sort", &M::m_Sort);
    // Serialize stores into m_Total directly, past this limit, so ComputeMaxParticles still has to
    // cap the pool itself.
    Restrict<uint32_t>(total, 0, MAX_POOL);
    for (qpProperty* clock : {emitStart, emitStop, emitUntil})
        Restrict<uint32_t>(clock, 0, std::numeric_limits<uint32_t>::max());
    for (qpProperty* size : sizes)
        Restrict<float>(size, 0.0f, std::numeric_limits<float>::max());
    // Registration is what lets the search at the top find this set on the next call instead of
    // building another.
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator sysSystemMdl::GetIterator()
{
    qpPropertySet<sysSystemMdl>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

// Null covers both an unstarted property system and an unknown path.
qpVariable* sysSystemMdl::GetVariable(const char* path)
{
    qpPropertySet<sysSystemMdl>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

void sysSystemMdl::SetUseRate(bool on)
{
    m_UseRate = on;
    Restart(true);
}

// With "UseRate" on, the pool is the longest life times this rate: life 30, variation 5 and rate
// 10 give 350 particles.
void sysSystemMdl::SetRate(uint32_t rate)
{
    m_Rate = rate;
    Restart(true);
}

// Without "UseRate" the pool counts overlapping emission cycles: start 0, stop 30, until 30, life
// 60 and total 50 need 150 particles, 50 for each of three cycles.
void sysSystemMdl::SetTotal(uint32_t total)
{
    m_Total = total;
    Restart(true);
}

// A 0 is stored as it is; GetLifeFrames turns it into one frame where it is used.
void sysSystemMdl::SetLife(uint32_t life)
{
    m_Life = life;
    Restart(true);
}

void sysSystemMdl::SetLifeVar(uint32_t lifeVar)
{
    m_LifeVar = lifeVar;
    Restart(true);
}

// Counts through its distance to "Emit/Stop": a total of 60 over frames 0 to 30 gives 2 births per
// frame.
void sysSystemMdl::SetEmitStart(uint32_t frame)
{
    m_EmitStart = frame;
    Restart(true);
}

void sysSystemMdl::SetEmitStop(uint32_t frame)
{
    m_EmitStop = frame;
    Restart(true);
}

// The emission clock wraps to 0 on reaching this frame unless "Misc/LiveOnce" is set. With 0 here
// CanEmit is false and the restart empties the pool.
void sysSystemMdl::SetEmitUntil(uint32_t frame)
{
    m_EmitUntil = frame;
    Restart(true);
}

// The renderer takes the flag at construction, so a change needs a new one; particles and emission
// go on. Before Init the name is empty and CreateRenderer returns at once, so only the flag is
// stored.
void sysSystemMdl::SetFireBlend(bool on)
{
    m_FireBlend = on;
    CreateRenderer();
}

qpP3f sysSystemMdl::GetDirProperty() const
{
    return qpP3f{{m_Dir.x, m_Dir.y, m_Dir.z}};
}

// Stored as given, without normalizing and without a restart.
void sysSystemMdl::SetDirProperty(const qpP3f& value)
{
    m_Dir = P3f(value[0], value[1], value[2]);
}

float sysSystemMdl::GetSpinPhaseDegrees() const
{
    return m_SpinPhase * RADIANS_TO_DEGREES;
}

// No restart: EmitParticle reads the phase at birth, so living particles keep their angle.
void sysSystemMdl::SetSpinPhaseDegrees(float degrees)
{
    m_SpinPhase = degrees * DEGREES_TO_RADIANS;
}

float sysSystemMdl::GetSpinPhaseVarDegrees() const
{
    return m_SpinPhaseVar * RADIANS_TO_DEGREES;
}

void sysSystemMdl::SetSpinPhaseVarDegrees(float degrees)
{
    m_SpinPhaseVar = degrees * DEGREES_TO_RADIANS;
}

// The order of the calls is the file layout, so a new field needs a new version and its own check.
// Each step runs only if the previous ones succeeded, and fields read before a failure keep their
// new values.
bool sysSystemMdl::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    bool whole = m_ShaderName.Serialize(stream) && SerializeSwitch(stream, m_UseRate) &&
                 stream.Serialize32(&m_Total) == 1 && stream.Serialize32(&m_Rate) == 1 &&
                 stream.Serialize32(&m_Speed) == 1 && stream.Serialize32(&m_SpeedVar) == 1;
    // The version checks follow the position in the stream, not the version number: this block of
    // 103 comes before that of 102. An older file leaves these members unchanged.
    if (whole && version >= 103)
        whole = SerializeSwitch(stream, m_UseDir) && SerializeFloats(stream, &m_Dir.x, 1) &&
                SerializeFloats(stream, &m_Dir.y, 1) && SerializeFloats(stream, &m_Dir.z, 1);
    if (whole)
    {
        // The file puts the spin values between the size pair and grow/fade. As the array starts
        // from the members, entries not reached by a short read copy the old values back.
        float sizes[8] = {m_Size,      m_SizeVar,      m_SpinTime, m_SpinTimeVar,
                          m_SpinPhase, m_SpinPhaseVar, m_SizeGrow, m_SizeFade};
        whole = stream.Serialize32(&m_EmitStart) == 1 && stream.Serialize32(&m_EmitStop) == 1 &&
                stream.Serialize32(&m_EmitUntil) == 1 && stream.Serialize32(&m_Life) == 1 &&
                stream.Serialize32(&m_LifeVar) == 1 && SerializeFloats(stream, sizes, 8);
        m_Size = sizes[0];
        m_SizeVar = sizes[1];
        m_SpinTime = sizes[2];
        m_SpinTimeVar = sizes[3];
        m_SpinPhase = sizes[4];
        m_SpinPhaseVar = sizes[5];
        m_SizeGrow = sizes[6];
        m_SizeFade = sizes[7];
    }
    whole = whole && m_ForceFieldNames.Serialize(stream);
    if (whole && version >= 102)
        whole = stream.Serialize32(&m_EmitSize) == 1 && SerializeSwitch(stream, m_LiveOnce) &&
                SerializeSwitch(stream, m_ProcessIfNotVisible);
    if (whole && version >= 104)
    {
        // The enum travels as a plain 32-bit integer and is cast back afterwards.
        uint32_t type = m_EmitType;
        whole = SerializeSwitch(stream, m_HorizFlip) && SerializeSwitch(stream, m_FireBlend) &&
                stream.Serialize32(&type) == 1;
        m_EmitType = static_cast<sysEEmitter>(type);
    }
    if (whole && version >= 105)
        whole = SerializeSwitch(stream, m_Sort) && SerializeSwitch(stream, m_Lighting);
    // The closing check makes sense only once every field of the version has been passed, so a
    // short read skips it.
    if (whole && !tag.CheckSectionTag())
        whole = false;
    return whole && !stream.HasDataError();
}
