// proPuppetStateAlarm: the behaviour state in which an alarmed puppet hurries home and stays hidden.
#include "proPuppetStateAlarm.h"

#include "fwkGlobalSettings.h"
#include "proPuppetMaster.h"
#include "proPuppetModule.h"
#include "qkINI.h"
#include "qkRandom.h"

// Takes an alarmed walker home and keeps it hidden, one step per Update. Step 0 walks the rest of
// its path, or goes straight in when fewer than two points are left; step 1 pushes the go-in
// state; step 2 waits hidden, and step 3 resets the stack to wandering. Enter sends a walker that
// is already hidden directly to step 2 with a doubled wait.
void proPuppetStateAlarm::LoadSettings()
{
    qkINI* ini = fwkGetGlobalSettings();
    m_TimeLength = ini != nullptr ? ini->GetInt("PUPPET_alarm", "AlarmTimeLength", 5000) : 5000;
    m_Speed1 = ini != nullptr ? ini->GetFloat("PUPPET_VISU", "SpeedAlarm_1", 1.5f) : 1.5f;
}

bool proPuppetStateAlarm::Enter(proPuppetMaster& walker)
{
    walker.Step() = 0;
    if (walker.m_Mode == proWALKER_HIDDEN)
    {
        walker.WaitHidden(2 * m_TimeLength);
        walker.Step() = 2;
        return true;
    }
    const float draw = static_cast<float>(qkGetRandom().Next()) / static_cast<float>(qkRAND_MAX);
    // The pause spreads out the walkers' reactions: a draw of 0 waits 200, a draw of 0.5 waits
    // 700.
    walker.WaitVisible(static_cast<int64_t>(draw * 1000.0f + 200.0f));
    walker.RequestAnimation("Man_Walk_V1");
    return false;
}

bool proPuppetStateAlarm::Update(proPuppetMaster& walker)
{
    switch (walker.Step())
    {
    case 0:
        if (walker.m_Path.size() < 2)
        {
            // The step is set before the push because the pushed state has its own counter; the
            // alarm then resumes at the hidden wait once go-in is popped.
            walker.Step() = 2;
            walker.PushState(proPuppetModule::GetState(proSTATE_GOIN));
        }
        else
        {
            walker.Step() = 1;
            walker.Walk(m_Speed1, 100.0f, 1);
            walker.RequestAnimation("Man_Walk_V1");
            walker.m_Walking = 1;
        }
        return true;
    case 1:
        walker.Step() = 2;
        walker.PushState(proPuppetModule::GetState(proSTATE_GOIN));
        return true;
    case 2:
        walker.WaitHidden(m_TimeLength);
        if (m_Advance != 0)
            walker.Step() = 3;
        return true;
    case 3:
        walker.ResetStates(proPuppetModule::GetState(proSTATE_WANDER));
        return true;
    default:
        return false;
    }
}
