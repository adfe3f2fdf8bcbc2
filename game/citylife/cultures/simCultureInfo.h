// simCultureInfo: the definition of one culture of citizens as cultures.ini gives it.
#pragma once

#include "genScriptFunction.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;

// One culture's section of cultures.ini: its formulas (bound once, at load), its buildings by level, its friends,
// its activity priorities and its rates. Owned by the culture manager, one per culture in index order.
class simCultureInfo
{
public:
    // A building of the culture and level drawn from the simulation's stream: from the alternative list when
    // asked and it is not empty, else from the level's list; null when that is empty too or the level is not
    // 0 to 2.
    proPrototype* GetRandomPrototype(int32_t level, bool alternative) const;
    bool IsFriendly(int32_t culture) const { return culture >= 0 && culture < 6 && friendlyFlags[culture] != 0; }

    float immigrationRateMax = 1.0f;
    float immigrationRate = 1.0f;
    genScriptFunction rateFunction;
    genScriptFunction cultureFunction;
    genScriptFunction satisfactionFunction;
    float timeToComing = 0.0f;
    uint32_t index = 0;
    uint32_t color = 0;
    qkString textureName;
    float inertiaRemoval = 0.0f;
    float powerPurchase = 1.0f;
    float timeDownCulture = 4294967295.0f;
    float timeUpgradeCulture = 4294967295.0f;
    int32_t textureId = -1;
    uint8_t friendlyFlags[6] = {};
    qkVector<proPrototype*> levels[3];
    qkVector<proPrototype*> levelsAlt[3];
    int32_t activityOrder[3] = {-1, -1, -1};
    float rangeGold = 60.0f;
    float rangeSilver = 40.0f;
    float rangeBronze = 20.0f;
    qkString name;
    qkString letter;
    qkUniString singularName;
    qkUniString pluralName;
};

// A uniform element of a list drawn from the simulation's stream (none for an empty list: nothing is drawn).
proPrototype* simDrawPrototype(const qkVector<proPrototype*>& list);
