// uniSimulationLink: the unit controller's entries that the city simulation answers.
#pragma once

// The selection, the demolition and the selection band ask the city for a player's colour, whether a prototype
// is locked against demolition, whether a building is a service, its speed value, and have a service's map layer
// marked for recomputing and the citizen cursor stepped; the traffic picks, follows and lets go of a car or
// pedestrian, and the citizen selection of the followed citizen. The entities are built on the simulation, so the unit
// controller fills these entries itself at its Ignite and empties them at its Shutdown; an entry already filled
// (a test's own) is kept.
class uniSimulationLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
