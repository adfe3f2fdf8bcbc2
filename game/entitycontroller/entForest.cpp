// entForest: a forest, an entity group of trees; its trees come with the forest module.
#include "entForest.h"

#include "qkMem.h"

entBase* entForest::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entForest);
}
