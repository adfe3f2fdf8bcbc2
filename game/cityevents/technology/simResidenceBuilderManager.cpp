// simResidenceBuilderManager: the residence builder (slot 6 of the simulation controller).
#include "simResidenceBuilderManager.h"

#include "simRuleHooks.h"

namespace {

simResidenceBuilderManager* s_ResidenceBuilderManager = nullptr;

} // namespace

simResidenceBuilderManager::simResidenceBuilderManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_ResidenceBuilderManager = this;
}

simResidenceBuilderManager::~simResidenceBuilderManager()
{
    if (s_ResidenceBuilderManager == this)
        s_ResidenceBuilderManager = nullptr;
}

simResidenceBuilderManager* simResidenceBuilderManager::Get()
{
    return s_ResidenceBuilderManager;
}

void simResidenceBuilderManager::Render()
{
    // The colour bytes in memory order blue, green, red, alpha: 0, 255, 255, 255.
    const uint32_t colour = 0u | (255u << 8) | (255u << 16) | (255u << 24);
    for (const Point& point : m_DebugPoints)
        simGetRuleHooks().m_DrawDebugSphere(point.m_X, point.m_Y, point.m_Z, 100.0f, colour);
}
