// entBuilding: a building, the base of workplaces, houses, decorations and hotels.
#include "entBuilding.h"

#include "qkMem.h"

entBase* entBuilding::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entBuilding);
}
