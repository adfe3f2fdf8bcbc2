// genFuncScriptTimedCalls: the natives of the script functions that schedule, stop and hook script functions.
#pragma once

#include "qscTypes.h"

// ExecInFewSec(name, seconds), ExecAtTime(name, time), ExecEverySec(name, seconds), ExecEverySecAfterDelay(name,
// period, delay), ExecEveryFrames(name, frames): a timed call of the script module; non-positive counts count as
// 1, but a non-positive time adds nothing. StopFunction(name) stops every call of that name (case aside). The
// camera hooks (zoom, rotate, move) and CallFuncOnClicWidget(function, widget) bind a function to the player's
// next action.
void genExecInFewSecNative(qscStackEntry* P);
void genExecAtTimeNative(qscStackEntry* P);
void genExecEverySecNative(qscStackEntry* P);
void genExecEverySecAfterDelayNative(qscStackEntry* P);
void genExecEveryFramesNative(qscStackEntry* P);
void genStopFunctionNative(qscStackEntry* P);
void genCallFuncIfPlayerZoomNative(qscStackEntry* P);
void genCallFuncIfPlayerRotateNative(qscStackEntry* P);
void genCallFuncIfPlayerMoveNative(qscStackEntry* P);
void genCallFuncOnClicWidgetNative(qscStackEntry* P);
