// simEventScript: the simulation's event script, so far its instance.
#pragma once

// The event script of the running scenario; the one instance is published through a global pointer while it lives.
class simEventScript
{
public:
    simEventScript();
    ~simEventScript();
    simEventScript(const simEventScript&) = delete;
    simEventScript& operator=(const simEventScript&) = delete;

    // The published instance, or null when no event script exists.
    static simEventScript* Get();
};
