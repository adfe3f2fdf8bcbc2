// sgActionModifier: the action that updates the skins of the visible drawables of a subtree.
#pragma once

#include "sgActionPlain.h"

class sgActionModifier : public sgActionPlain<sgActionModifier>
{
public:
    using sgActionPlain<sgActionModifier>::sgActionPlain;
};
