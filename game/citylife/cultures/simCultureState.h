// simCultureState: the arrival clock of one culture and its arrival attempt.
#pragma once

#include <cstdint>

class simCultureInfo;

// One culture's immigration clock: whole seconds counted since its last arrival attempt and the count at which the
// next one happens, with the last rate its rate formula gave. Owned by the culture manager.
class simCultureState
{
public:
    explicit simCultureState(simCultureInfo* cultureInfo);

    // One arrival attempt of the culture: a candidate citizen looks for the best housing with room and moves in
    // through the citizen arrival command when the housing satisfies the town's minimum, else goes to another
    // town. Nothing on a machine of a network game that is not its host. The best value found is given back.
    float TryImmigration();

    simCultureInfo* info;
    float counter = 0.0f;
    float threshold = 0.0f;
    float rate = 1.0f;
    int32_t freeHousing = 0;
};
