// entTree: a tree placed on the map; it adds nothing to the base and saves the base record alone.
#include "entTree.h"

#include "qkMem.h"

entBase* entTree::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entTree);
}
