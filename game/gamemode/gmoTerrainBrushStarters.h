// gmoTerrainBrushStarters: the game mode's entries that start a terrain brush and bind its mouse actions.
#pragma once

#include <cstdint>

class genModuleEvent;
class tcBrushModule;

// Stops the current brush, selects the brush of the id, marks the brush module active and binds the brush's
// mouse actions: moving (also with SHIFT), painting while the left button repeats, and the left button's
// press (also with SHIFT) and release. False when the brush does not exist (nothing is bound then) or when the
// brush or input module is missing.
bool gmoStartTerrainBrush(int32_t brushId);
// The same on the given modules (the editor's palettes and the tests name them).
bool gmoStartTerrainBrushOn(tcBrushModule& brushes, genModuleEvent& events, int32_t brushId);
