// HideMap4IfShown: the game-mode interface's routine that hides the map display 4 when it is the one shown.
#pragma once

// Asks the simulation map manager whether the map display 4 is shown and, only then, hides it (the terrain's
// map layer goes off with it). Any other display stays as it is; without a map manager nothing happens.
void HideMap4IfShown();
