// proPuppetStateAlarm: the behaviour state in which an alarmed puppet hurries home and stays hidden.
#pragma once

#include "proPuppetState.h"

#include <cstdint>

// Walks its path home at "SpeedAlarm_1", goes in, and stays hidden for "AlarmTimeLength".
class proPuppetStateAlarm : public proPuppetState
{
public:
    void LoadSettings() override;
    bool Enter(proPuppetMaster& walker) override;
    bool Update(proPuppetMaster& walker) override;

    int64_t m_TimeLength = 5000;
    float m_Speed1 = 1.5f;
    // Lets the hidden wait of step 2 end the alarm; nothing sets it yet.
    uint8_t m_Advance = 0;
};
