// secFrustumTest: the sectors' test of a bounding sphere against the camera's view volume.
#pragma once

#include "P3f.h"

class qmFrustum;

// False as soon as the sphere lies wholly before the near face or beyond the far face along the view
// direction, or wholly outside one side plane: the side planes pass through the eye of a perspective
// frustum, and through the two corner points of an orthographic one (a positive width); true otherwise.
bool IsSphereInFrustum(const qmFrustum& frustum, const P3f& centre, float radius);
