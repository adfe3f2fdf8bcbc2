// gmoGameSpeed: the game-mode panels' one way of changing the game speed.
#pragma once

#include <cstdint>

// Whether the game is a network game: the session is a multiplayer one, or the game commands are recorded for
// the network. A network game is never paused by a menu or a box.
bool gmoIsNetworkGame();
// The game clock's speed mode (0 paused, 1 x1, 2 x3, 3 x5); 0 without a clock.
int32_t gmoGetSpeedMode();
// Every speed change of the panels: sent as game command 1 while the commands are recorded (each machine applies
// it), else applied at once, forced or not.
void gmoSetSpeed(int32_t mode, bool force);
