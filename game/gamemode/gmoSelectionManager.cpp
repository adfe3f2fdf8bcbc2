// gmoSelectionManager: the selection panels' manager, so far its place in the panel manager.
#include "gmoSelectionManager.h"

gmoSelectionManager::gmoSelectionManager()
{
    s_Instance = this;
}

gmoSelectionManager::~gmoSelectionManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}
