// proPuppetStateGoIn: the behaviour state in which a puppet walks into its home building and hides.
#pragma once

#include "proPuppetState.h"

// Walks from the home's "dum_door" dummy to its graphic at "SpeedGoIn_1", then waits hidden for a second.
class proPuppetStateGoIn : public proPuppetState
{
public:
    void LoadSettings() override;
    bool Enter(proPuppetMaster& walker) override;
    bool Update(proPuppetMaster& walker) override;

    float m_Speed1 = 0.5f;
};
