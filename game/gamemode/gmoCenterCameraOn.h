// gmoCenterCameraOn: the camera move with which the citizen panels bring a place into view.
#pragma once

struct P3f;

// Moves the camera module's current camera so that its line of sight passes through the point, keeping its
// height and viewing direction, makes the point its target and switches to the Neighbour camera, all at once.
// A level view (eye and target at one height) never crosses the point's height: the camera then slides by the
// point minus the target. Nothing without a camera module or a current camera.
void gmoCenterCameraOn(const P3f& point);
