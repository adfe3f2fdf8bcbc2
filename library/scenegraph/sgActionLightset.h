// sgActionLightset: the action that rebuilds the light sets of the lit drawables of a subtree from a light list.
#pragma once

#include "sgActionPlain.h"

#include "qkVector.h"

class sgActionLightset : public sgActionArgument<sgActionLightset, const qkVector<sgNode*>*>
{
public:
    using sgActionArgument<sgActionLightset, const qkVector<sgNode*>*>::sgActionArgument;
};
