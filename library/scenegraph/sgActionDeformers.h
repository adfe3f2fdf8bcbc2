// sgActionDeformers: the action that updates the deformers of a subtree (the switches pass it to their choices).
#pragma once

#include "sgActionPlain.h"

class sgActionDeformers : public sgActionPlain<sgActionDeformers>
{
public:
    using sgActionPlain<sgActionDeformers>::sgActionPlain;
};
