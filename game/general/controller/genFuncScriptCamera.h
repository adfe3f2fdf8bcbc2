// genFuncScriptCamera: the natives of the script functions that read and move the camera and the placed objects.
#pragma once

#include "qscTypes.h"

// GetCurInstance() and GetCurInstancePosx/y/z(): the selected object's instance name and position ("" and 0 with
// nothing selected). GetInstancePosx/y/z(name): an object's position by its instance name (case aside; 0 for
// none). SetInstancePosition(name, x, y, z), SetInstancePlanPosition(name, x, y) (on the ground): its graphic
// moved; a place that is not a finite number is refused. GetCurCameraDirection(ex, ey, ez, tx, ty, tz) writes
// the current camera's eye and target; SetCurCameraDirection sets both, the eye first.
// GetValueInterpolation(a, b, t) = b + (a - b) x t.
void genGetCurInstanceNative(qscStackEntry* P);
void genGetCurInstancePosxNative(qscStackEntry* P);
void genGetCurInstancePosyNative(qscStackEntry* P);
void genGetCurInstancePoszNative(qscStackEntry* P);
void genGetInstancePosxNative(qscStackEntry* P);
void genGetInstancePosyNative(qscStackEntry* P);
void genGetInstancePoszNative(qscStackEntry* P);
void genSetInstancePositionNative(qscStackEntry* P);
void genSetInstancePlanPositionNative(qscStackEntry* P);
void genGetCurCameraDirectionNative(qscStackEntry* P);
void genSetCurCameraDirectionNative(qscStackEntry* P);
void genGetValueInterpolationNative(qscStackEntry* P);
