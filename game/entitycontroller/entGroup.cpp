// entGroup: an entity group (bridges and forests derive from it) and the action registry of animated groups.
#include "entGroup.h"

#include "qkMem.h"

entBase* entGroup::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entGroup);
}
