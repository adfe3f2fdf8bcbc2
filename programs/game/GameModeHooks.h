// GameModeHooks: what the game-mode interface reaches of the general controller through the program.
#pragma once

// Gives the game mode the camera's named actions for the main panel's buttons and the scripts' highlighted
// widget for the start-game box, and the camera commands the in-game screen's answer to whether a modal screen
// is shown.
void FillGameModeHooks();
