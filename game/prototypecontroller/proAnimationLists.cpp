// proAnimationLists: the two animation lists of the puppet module, emptied by the puppet manager's reset.
#include "proAnimationLists.h"

namespace {

proAnimationLists* s_Lists = nullptr;

} // namespace

proAnimationLists::proAnimationLists()
{
    s_Lists = this;
}

proAnimationLists::~proAnimationLists()
{
    if (s_Lists == this)
        s_Lists = nullptr;
}

proAnimationLists* proAnimationLists::Get()
{
    return s_Lists;
}
