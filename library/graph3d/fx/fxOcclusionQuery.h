// fxOcclusionQuery: an occlusion query that the engine's device loss and reset reach.
#pragma once

#include "qgQuery.h"

// The query (type 9) of the pixels that passed the depth test between its begin and its end, for the lens
// flare's visibility test: made at once and listed with the engine, so that a device loss releases it and a
// reset makes it again. The answer is a u32 pixel count (GetData into four bytes).
class fxOcclusionQuery : public qgQuery
{
public:
    fxOcclusionQuery();
    ~fxOcclusionQuery() override;
};
