// entBridge: a bridge, an entity group of bridge elements; the elements come with the bridges.
#include "entBridge.h"

#include "qkMem.h"

entBase* entBridge::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entBridge);
}
