// genFuncScriptInterface: the natives of the script functions that steer the in-game interface's widgets.
#pragma once

#include "qscTypes.h"

class qoWidget;

// A widget name of a script, upper-cased: the widget when the overlay's manager lists the name as a script
// widget and has a widget of that name, else null.
qoWidget* genFindScriptWidget(const char* name);
// Whether the name (in any case) is one of the four tutorial markers "FINGER_TUTO_0" to "FINGER_TUTO_3".
bool genIsTutorialMarker(const char* name);

// ShowWidget(name) shows and enables a script widget and appends it to the list of widgets scripts showed (the
// hide-on-load list); a marker starts the blinking's clock again. HideWidget(name) hides and disables it and
// takes every entry of it out of that list; a marker stops the blinking. SetPosWidgetNorm(name, x, y) places it
// at (x x screen width, y x screen height) from its parent (NaN and infinities refused). SetPosWidgetTarget(name,
// target, mode) puts it beside the target: 0 above left, 1 above right, 2 below right, 3 below left, 4 its corner
// at the target's centre, other modes nothing; with a marker as name the target blinks.
// BlocAllInterfaceExceptWidget(name) keeps the widget usable while the interface is locked (the overlay's modal
// list); StopBlocAllInterface() empties the list and unlocks.
void genShowWidgetNative(qscStackEntry* P);
void genHideWidgetNative(qscStackEntry* P);
void genSetPosWidgetNormNative(qscStackEntry* P);
void genSetPosWidgetTargetNative(qscStackEntry* P);
void genBlocAllInterfaceExceptWidgetNative(qscStackEntry* P);
void genStopBlocAllInterfaceNative(qscStackEntry* P);
// ActivateRenderView() and DeactivateRenderView() allow and forbid the second viewport; DeactivateTerritoryMapOnStart()
// keeps the start-game box from opening the territory map; KillAllTrees() removes every forest of the map.
void genActivateRenderViewNative(qscStackEntry* P);
void genDeactivateRenderViewNative(qscStackEntry* P);
void genDeactivateTerritoryMapOnStartNative(qscStackEntry* P);
void genKillAllTreesNative(qscStackEntry* P);
