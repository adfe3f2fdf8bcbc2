// entFeature: a feature of the landscape placed on the map; it adds nothing to the base.
#include "entFeature.h"

#include "qkMem.h"

entBase* entFeature::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entFeature);
}
