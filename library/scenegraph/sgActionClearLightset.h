// sgActionClearLightset: the action that empties the light sets of the lit drawables of a subtree.
#pragma once

#include "sgActionPlain.h"

class sgActionClearLightset : public sgActionPlain<sgActionClearLightset>
{
public:
    using sgActionPlain<sgActionClearLightset>::sgActionPlain;
};
