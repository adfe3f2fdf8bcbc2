// proPuppetState: the base of the behaviour states that drive a puppet walker step by step.
#include "proPuppetState.h"

#include "proPuppetMaster.h"

bool proPuppetState::Enter(proPuppetMaster& walker)
{
    walker.Step() = 0;
    return Update(walker);
}

bool proPuppetState::Update(proPuppetMaster& walker)
{
    (void)walker;
    return false;
}

void proPuppetState::Pop(proPuppetMaster& walker)
{
    walker.PopState();
}
