// simEventScript: the simulation's event script, so far its instance.
#include "simEventScript.h"

namespace {
simEventScript* g_simEventScript = nullptr;
}

simEventScript::simEventScript()
{
    if (g_simEventScript == nullptr)
        g_simEventScript = this;
}

simEventScript::~simEventScript()
{
    if (g_simEventScript == this)
        g_simEventScript = nullptr;
}

simEventScript* simEventScript::Get()
{
    return g_simEventScript;
}
