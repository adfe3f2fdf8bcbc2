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
    m_PlayTime += milliseconds;
    if (!m_Paused)
        m_GameTime += static_cast<int64_t>(static_cast<double>(milliseconds) * m_TimeFactor);
}
