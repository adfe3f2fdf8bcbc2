// simEventScript: the simulation's event script, as far as the prototypes need it so far.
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

void simEventScript::AddUndemolishable(const qkString& prototypeName)
{
    if (!IsUndemolishable(prototypeName))
        m_Undemolishable.push_back(prototypeName);
}

bool simEventScript::IsUndemolishable(const qkString& prototypeName) const
{
    for (const qkString& name : m_Undemolishable)
        if (name == prototypeName)
            return true;
    return false;
}
