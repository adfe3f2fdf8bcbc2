// genModuleChrono: the game clock: the game time in milliseconds, its pause and its time factor.
#include "genModuleChrono.h"

namespace {

genModuleChrono* s_Chrono = nullptr;

} // namespace

genModuleChrono::genModuleChrono(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Chrono = this;
}

genModuleChrono::~genModuleChrono()
{
    if (s_Chrono == this)
        s_Chrono = nullptr;
}

genModuleChrono* genModuleChrono::Get()
{
    return s_Chrono;
}

void genModuleChrono::Advance(int64_t milliseconds)
{
    m_GameModeTime += milliseconds;
    m_RealFrameTime = milliseconds;
    m_GameFrameTime = m_Paused ? 0 : static_cast<int64_t>(static_cast<double>(milliseconds) * m_TimeFactor);
    m_GameTime += m_GameFrameTime;
}

float genModuleChrono::GetSpeedFactor(int32_t mode)
{
    switch (mode)
    {
    case 0:
        return 0.0f;
    case 1:
        return 1.0f;
    case 2:
        return 3.0f;
    case 3:
        return 5.0f;
    case 4:
        return 0.25f;
    case 5:
        return 0.5f;
    case 10:
    case 20:
    case 30:
        return float(mode);
    default:
        return -1.0f;
    }
}

bool genModuleChrono::SetSpeed(int32_t mode, bool force)
{
    const float factor = GetSpeedFactor(mode);
    if (factor < 0.0f)
        return false;
    if (mode == m_SpeedMode && !force)
        return true;
    m_SpeedMode = mode;
    // Pause stops the clock and keeps the factor, so that play resumes at the speed it had.
    m_Paused = mode == 0;
    if (mode != 0)
        m_TimeFactor = factor;
    // The four speed buttons of the game interface follow the mode when the interface comes.
    return true;
}
