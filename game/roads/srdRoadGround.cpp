// srdRoadGround: the published ground of the roads.
#include "srdRoadGround.h"

namespace {

srdRoadGround* s_Ground = nullptr;

} // namespace

srdRoadGround* srdRoadGround::Get()
{
    return s_Ground;
}

void srdRoadGround::Publish(srdRoadGround* ground)
{
    s_Ground = ground;
}
