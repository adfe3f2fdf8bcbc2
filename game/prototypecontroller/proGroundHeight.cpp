// proGroundHeight: the ground height under a point, as the puppets ask the terrain for it.
#include "proGroundHeight.h"

namespace {

proGroundHeightFunction s_Function = nullptr;

} // namespace

void proSetGroundHeightFunction(proGroundHeightFunction function)
{
    s_Function = function;
}

float proGetGroundHeight(float x, float y)
{
    return s_Function != nullptr ? s_Function(x, y) : 0.0f;
}
