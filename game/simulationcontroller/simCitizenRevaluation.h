// simCitizenRevaluation: the revaluation of a group of citizens.
#pragma once

// An object without data whose one operation revalues a group of citizens handed to it by the group manager; the
// revaluation comes with the citizen records. The one instance is published through a global pointer while it lives.
class simCitizenRevaluation
{
public:
    simCitizenRevaluation();
    ~simCitizenRevaluation();
    simCitizenRevaluation(const simCitizenRevaluation&) = delete;
    simCitizenRevaluation& operator=(const simCitizenRevaluation&) = delete;

    // The published instance, or null.
    static simCitizenRevaluation* Get();
};
