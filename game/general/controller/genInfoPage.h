// genInfoPage: the info page of the controllers window: its controls and their procedure.
#pragma once

#include <cstdint>

class pfDesktopPanel;

// The dialog and its controls.
enum : int32_t
{
    genINFO_PAGE = 720,
    genINFO_FRAME_RATE = 7112,
    genINFO_SHOW = 7113,
    genINFO_COUNTS = 7114,
    genINFO_STATE = 7116,
    genINFO_PROTOTYPE = 7117,
    genINFO_DRAW_SELECTION = 7122,
    genINFO_DISTANCE = 7124,
    genINFO_WIREFRAME = 7125,
    genINFO_VALUES = 7128,
    genINFO_MOTION = 7132,
};

// Registers the page's size with the roll-out pages.
void genRegisterInfoTemplate();
// The page's procedure: fills the dialog from its template, binds its controls to the module of the dialog's
// user data, unchecks "Show info" and switches the display off.
void genInfoPageProc(pfDesktopPanel* dialog, uint32_t templateId);
