// simEventScript: the simulation's event script, as far as the prototypes need it so far.
#pragma once

#include "qkString.h"
#include "qkVString.h"

// The event script of the running scenario. So far it knows the buildings that the scenario forbids to
// demolish; the one instance is published through a global pointer while it lives.
class simEventScript
{
public:
    simEventScript();
    ~simEventScript();
    simEventScript(const simEventScript&) = delete;
    simEventScript& operator=(const simEventScript&) = delete;

    // The published instance, or null when no event script exists.
    static simEventScript* Get();

    void AddUndemolishable(const qkString& prototypeName);
    // Whether the script names the prototype (without regard to case) among the buildings that may not be
    // demolished.
    bool IsUndemolishable(const qkString& prototypeName) const;

private:
    qkVString m_Undemolishable;
};
