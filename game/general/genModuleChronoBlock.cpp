// genModuleChrono: the clock's situation block and its running state, read aside and taken when sound.
#include "genModuleChrono.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

#include <cmath>

namespace {

template <typename T> bool Transfer(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// A factor one of the speed modes gives (a NaN or an endless factor would make the game time leap).
bool IsKnownFactor(float factor)
{
    for (int32_t mode : {1, 2, 3, 4, 5, 10, 20, 30})
        if (factor == genModuleChrono::GetSpeedFactor(mode))
            return true;
    return false;
}

// The first speed mode of that factor (1 when none has it: the block is refused then anyway).
int32_t ModeOfFactor(float factor)
{
    for (int32_t mode : {1, 2, 3, 4, 5, 10, 20, 30})
        if (factor == genModuleChrono::GetSpeedFactor(mode))
            return mode;
    return 1;
}

// The fields of the block, in the order of version 4.
struct Fields
{
    int64_t m_StartTimeCopy = 0;
    int64_t m_StartTime = 0;
    int32_t m_SpeedMode = 1;
    int64_t m_PreviousGameTime = 0;
    int64_t m_GameTime = 0;
    float m_Factor = 1.0f;
    uint8_t m_Paused = 0;
    uint32_t m_FrameCount = 0;
    uint32_t m_AdvancingFrameCount = 0;
    int64_t m_LastRealTime = 0;
};

// Rows from the first row a version holds (version 4 from row 2, version 0 from row 6) to the last.
bool TransferFields(qkStreamIO& stream, Fields& f, int32_t firstRow)
{
    bool ok = true;
    if (firstRow <= 2)
        ok = ok && Transfer(stream, f.m_StartTimeCopy);
    if (firstRow <= 3)
        ok = ok && Transfer(stream, f.m_StartTime);
    if (firstRow <= 4)
        ok = ok && Transfer(stream, f.m_SpeedMode);
    if (firstRow <= 5)
        ok = ok && Transfer(stream, f.m_PreviousGameTime);
    return ok && Transfer(stream, f.m_GameTime) && Transfer(stream, f.m_Factor) && Transfer(stream, f.m_Paused) &&
           Transfer(stream, f.m_FrameCount) && Transfer(stream, f.m_AdvancingFrameCount) &&
           Transfer(stream, f.m_LastRealTime);
}

// A known speed mode with its factor (any mode stores the factor it found, modes 1 to 30 of the table their
// own), a pause byte of 0 or 1, and times that do not run backwards.
bool IsSound(const Fields& f)
{
    if (!IsKnownFactor(f.m_Factor) || f.m_Paused > 1 || f.m_GameTime < 0 || f.m_StartTime < 0)
        return false;
    const float own = genModuleChrono::GetSpeedFactor(f.m_SpeedMode);
    if (f.m_SpeedMode != 0 && own >= 0.0f && own != f.m_Factor)
        return false;
    return f.m_PreviousGameTime >= 0 && f.m_PreviousGameTime <= f.m_GameTime;
}

} // namespace

bool genModuleChrono::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    Fields f;
    f.m_StartTimeCopy = m_StartTimeCopy;
    f.m_StartTime = m_StartTime;
    f.m_SpeedMode = m_SpeedMode;
    f.m_PreviousGameTime = m_PreviousGameTime;
    f.m_GameTime = m_GameTime;
    f.m_Factor = m_TimeFactor;
    f.m_Paused = m_Paused ? 1 : 0;
    f.m_FrameCount = m_FrameCount;
    f.m_AdvancingFrameCount = m_AdvancingFrameCount;
    f.m_LastRealTime = m_LastRealTime;
    int32_t version = BLOCK_VERSION;
    if (!Transfer(stream, version))
        return false;
    if (!reading)
        return TransferFields(stream, f, 2);
    if (version < 0 || version > BLOCK_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genModuleChrono: the clock block's version %d is unknown", version);
        return false;
    }
    // Version 4 holds rows 2 to 11, version 0 rows 6 to 11.
    const int32_t firstRow = 6 - version;
    if (version == 0)
        f.m_PreviousGameTime = 0;
    if (!TransferFields(stream, f, firstRow) || stream.HasDataError())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genModuleChrono: the clock block is cut short and was not read");
        return false;
    }
    if (version == 0)
        f.m_PreviousGameTime = f.m_GameTime;
    if (version <= 2)
        f.m_StartTime = 0;
    // Versions 0 and 1 hold no mode: it follows the pause and the factor (the clock's own, paused from the
    // start, would stop a running game).
    if (version <= 1)
        f.m_SpeedMode = f.m_Paused != 0 ? 0 : ModeOfFactor(f.m_Factor);
    if (!IsSound(f))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genModuleChrono: the clock block holds a speed or time out of range");
        return false;
    }
    m_StartTimeCopy = f.m_StartTimeCopy;
    m_StartTime = f.m_StartTime;
    m_SpeedMode = f.m_SpeedMode;
    m_PreviousGameTime = f.m_PreviousGameTime;
    m_GameTime = f.m_GameTime;
    m_TimeFactor = f.m_Factor;
    m_Paused = f.m_Paused != 0;
    m_FrameCount = f.m_FrameCount;
    m_AdvancingFrameCount = f.m_AdvancingFrameCount;
    m_RealFrameTime = m_GameFrameTime = 0;
    // The stored reference belongs to another run of the program.
    m_LastRealTime = GetApplicationTime();
    return true;
}

bool genModuleChrono::SerializeState(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    Fields f;
    f.m_SpeedMode = m_SpeedMode;
    f.m_GameTime = m_GameTime;
    f.m_Factor = m_TimeFactor;
    f.m_Paused = m_Paused ? 1 : 0;
    f.m_FrameCount = m_FrameCount;
    f.m_AdvancingFrameCount = m_AdvancingFrameCount;
    f.m_LastRealTime = m_LastRealTime;
    if (!reading)
        return TransferFields(stream, f, 6);
    if (!TransferFields(stream, f, 6) || stream.HasDataError())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genModuleChrono: the clock state is cut short and was not read");
        return false;
    }
    f.m_PreviousGameTime = f.m_GameTime;
    if (!IsSound(f))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genModuleChrono: the clock state holds a speed or time out of range");
        return false;
    }
    m_GameTime = m_PreviousGameTime = f.m_GameTime;
    m_TimeFactor = f.m_Factor;
    m_Paused = f.m_Paused != 0;
    m_FrameCount = f.m_FrameCount;
    m_AdvancingFrameCount = f.m_AdvancingFrameCount;
    m_LastRealTime = GetApplicationTime();
    return true;
}
