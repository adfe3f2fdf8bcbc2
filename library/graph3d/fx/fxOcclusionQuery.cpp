// fxOcclusionQuery: making the occlusion query and listing it with the engine.
#include "fxOcclusionQuery.h"

#include "qgEngineDx.h"

fxOcclusionQuery::fxOcclusionQuery() : qgQuery(9)
{
    OnResetDevice();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(this);
}

fxOcclusionQuery::~fxOcclusionQuery()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RemoveDynamicTextureOwner(this);
}
