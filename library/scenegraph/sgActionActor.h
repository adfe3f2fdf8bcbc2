// sgActionActor: the action that updates the visible actors of a subtree.
#pragma once

#include "sgActionPlain.h"

class sgActionActor : public sgActionPlain<sgActionActor>
{
public:
    using sgActionPlain<sgActionActor>::sgActionPlain;
};
