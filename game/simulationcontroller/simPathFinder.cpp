// simPathFinder: one path finder of the simulation over the path-finding module's grids, so far its set-up.
#include "simPathFinder.h"
