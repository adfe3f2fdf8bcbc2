// entStanding: a house, whose occupants, culture and level come with the housing.
#include "entStanding.h"

#include "qkMem.h"

entBase* entStanding::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entStanding);
}
