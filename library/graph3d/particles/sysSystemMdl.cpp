// sysSystemMdl: the emitter block of a particle file, and the emitter's restarts and placement.
#include "sysSystemMdl.h"

#include "qkSerializeTag.h"
#include "qkStreamIO.h"

namespace {

// The file keeps a switch in one byte; any byte but 0 reads as set.
bool SerializeSwitch(qkStreamIO& stream, bool& value)
{
    uint8_t byte = value ? 1 : 0;
    if (stream.Serialize(&byte, 1, 1) != 1)
        return false;
    value = byte != 0;
    return true;
}

bool SerializeFloats(qkStreamIO& stream, float* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (stream.Serialize32(&values[i]) != 1)
            return false;
    return true;
}

} // namespace

bool sysSystemMdl::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    bool whole = m_ShaderName.Serialize(stream) && SerializeSwitch(stream, m_UseRate) &&
                 stream.Serialize32(&m_Total) == 1 && stream.Serialize32(&m_Rate) == 1 &&
                 stream.Serialize32(&m_Speed) == 1 && stream.Serialize32(&m_SpeedVar) == 1;
    if (whole && version >= 103)
        whole = SerializeSwitch(stream, m_UseDir) && SerializeFloats(stream, &m_Dir.x, 1) &&
                SerializeFloats(stream, &m_Dir.y, 1) && SerializeFloats(stream, &m_Dir.z, 1);
    if (whole)
    {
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
        whole = SerializeSwitch(stream, m_HorizFlip) && SerializeSwitch(stream, m_FireBlend) &&
                stream.Serialize32(&m_EmitType) == 1;
    if (whole && version >= 105)
        whole = SerializeSwitch(stream, m_Sort) && SerializeSwitch(stream, m_Lighting);
    if (whole && !tag.CheckSectionTag())
        whole = false;
    return whole && !stream.HasDataError();
}

void sysSystemMdl::Init(const qkString& folder)
{
    m_Name = folder;
    if (!m_Disabled)
        Restart(true);
}

void sysSystemMdl::SetMatrix(float, const qmMatrix& world)
{
    if (m_Disabled)
        return;
    if (m_FirstMatrix)
    {
        m_PrevMatrix = world;
        m_PrevPosition = world.GetTranslation();
        m_FirstMatrix = false;
    }
    else
    {
        m_PrevMatrix = m_Matrix;
        m_PrevPosition = m_Position;
    }
    m_Matrix = world;
    m_Position = world.GetTranslation();
    m_CatchUpTime = 0.0f;
}

void sysSystemMdl::Restart(bool emit)
{
    ++m_RestartCount;
    if (!emit)
        return;
    m_Budget = 0.0f;
    m_Emitting = true;
    m_Finished = false;
    m_EmitClock = 0.0f;
}
