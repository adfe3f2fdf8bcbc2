// sgActionPicking: the action that asks the drawables of a subtree whether a pick ray meets them.
#pragma once

#include "sgActionPlain.h"

// The plain dispatch; the graphic nodes answer whether the walk goes below them (a hidden one prunes its subtree),
// and the drawables that can be hit register their own tests.
class sgActionPicking : public sgActionPlain<sgActionPicking>
{
public:
    using sgActionPlain<sgActionPicking>::sgActionPlain;
};
