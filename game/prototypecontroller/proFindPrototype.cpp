// proFindPrototype: finding a prototype by name among the loaded ones.
#include "proFindPrototype.h"

#include "proBuildingManager.h"
#include "proPrototypeIndex.h"
#include "proTreeManager.h"

proPrototype* proFindPrototype(const char* name)
{
    // One index for the published managers (everything here runs on the main thread).
    static proPrototypeIndex s_Index;
    proTreeManager* trees = proTreeManager::Get();
    proBuildingManager* buildings = proBuildingManager::Get();
    if (trees == nullptr && buildings == nullptr)
        return nullptr;
    return s_Index.Find(name, trees, buildings);
}
