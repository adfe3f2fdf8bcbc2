// proPuppetStateWander: the behaviour state of a puppet that strolls about.
#pragma once

#include "proPuppetState.h"

// The resting state that alarms and riots return to; its strolling belongs to the walkers' evaluation.
class proPuppetStateWander : public proPuppetState
{
public:
    void LoadSettings() override;
    bool Enter(proPuppetMaster& walker) override;

    float m_Speed1 = 0.5f;
    float m_Speed2 = 0.5f;
};
