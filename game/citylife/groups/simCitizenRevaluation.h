// simCitizenRevaluation: the revaluation of a group of citizens.
#pragma once

#include "qkVector.h"

class simCitoyen;

// An object without data whose one operation revalues a group of citizens handed to it by the group manager. The
// one instance is published through a global pointer while it lives.
class simCitizenRevaluation
{
public:
    simCitizenRevaluation();
    ~simCitizenRevaluation();
    simCitizenRevaluation(const simCitizenRevaluation&) = delete;
    simCitizenRevaluation& operator=(const simCitizenRevaluation&) = delete;

    // The published instance, or null.
    static simCitizenRevaluation* Get();

    // Each housed citizen of the group may change culture after long enough in its state: the years since it
    // lost its last job (the city's years minus its jobless time) against its culture's "TimeDownCulture" with a
    // job (Preppy never changes) or "TimeUpgradeCulture" without one (LowLife never changes). Where two cultures
    // are possible, the home's greater attraction chooses. The home then recomputes its culture.
    void Revaluate(const qkVector<simCitoyen*>& citizens) const;
    // The group manager's citizen pass: the published instance's revaluation.
    static void RevaluateGroup(const qkVector<simCitoyen*>& citizens);
};
