// secFrustumTest: the sectors' test of a bounding sphere against the camera's view volume.
#pragma once

#include "P3f.h"

class qmFrustum;
class qmMatrix;

// False as soon as the sphere lies wholly before the near face or beyond the far face along the view
// direction, or wholly outside one side plane: the side planes pass through the eye of a perspective
// frustum, and through the two corner points of an orthographic one (a positive width); true otherwise.
bool IsSphereInFrustum(const qmFrustum& frustum, const P3f& centre, float radius);

// The view volume of a view and a projection (orthographic when the projection's last element is 1), with its
// six planes for the box tests: the side planes of an orthographic volume pass through its two corner points,
// not through the eye, so that a box beside the eye's lines is not taken for one outside the view.
void secMakeViewVolume(qmFrustum& out, const qmMatrix& view, const qmMatrix& projection);
