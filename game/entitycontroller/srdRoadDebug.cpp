// srdRoadDebug: the road debug line and cube through the engine's debug shapes.
#include "srdRoadDebug.h"

#include "qgEngineDx.h"
#include "qgShape3D.h"

void srdRoadDebugLine(const P3f& from, const P3f& to, uint32_t colour)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShape3D().DrawLine(P3f(from.x, from.y, from.z + 10.0f), P3f(to.x, to.y, to.z + 10.0f), colour,
                                      colour);
}

void srdRoadDebugCube(const P3f& centre, uint32_t colour)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShape3D().DrawWireCube(centre, 200.0f, colour, 0);
}
