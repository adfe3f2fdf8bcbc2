// simPlayer: one player of the game, as far as the controller and the cheats need it so far.
#include "simPlayer.h"
