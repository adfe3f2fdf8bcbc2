// simScenarioEvent: a timed event of the scenario: the destruction of an entity a delay after the scenario begins.
#pragma once

#include <cstdint>

// An event of kind 1 destroys its entity once its delay has passed (a delay of -1 at once) and is then disarmed;
// an event of another kind does nothing and stays armed.
struct simScenarioEvent
{
    float m_Elapsed = 0.0f;
    int32_t m_Delay = -1;
    int32_t m_Done = 0;
    uint8_t m_Kind = 0;
    uint8_t m_Armed = 1;
    uint32_t m_Entity = 0;
};
