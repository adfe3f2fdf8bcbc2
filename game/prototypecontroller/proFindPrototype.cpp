// proFindPrototype: finding a prototype by name among the loaded ones.
#include "proFindPrototype.h"

#include "proBuildingManager.h"
#include "proTreeManager.h"

proPrototype* proFindPrototype(const char* name)
{
    if (proTreeManager* trees = proTreeManager::Get())
        if (proPrototype* found = trees->FindByName(name))
            return found;
    if (proBuildingManager* buildings = proBuildingManager::Get())
        return buildings->FindByName(name);
    return nullptr;
}
