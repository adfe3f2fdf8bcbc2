// proPuppetStateGoOut: the behaviour state in which a puppet walks out of its home building's door.
#pragma once

#include "proPuppetState.h"

// Walks from the home's graphic to its "dum_door" dummy at "SpeedGoOut_1".
class proPuppetStateGoOut : public proPuppetState
{
public:
    void LoadSettings() override;
    bool Enter(proPuppetMaster& walker) override;
    bool Update(proPuppetMaster& walker) override;

    float m_Speed1 = 0.5f;
};
