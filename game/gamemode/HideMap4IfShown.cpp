// HideMap4IfShown: the map display 4 hidden when shown.
#include "HideMap4IfShown.h"

#include "simMapManagerModule.h"

void HideMap4IfShown()
{
    simMapManagerModule* maps = simMapManagerModule::Get();
    if (maps != nullptr && maps->IsMapShown(4))
        maps->HideMap();
}
