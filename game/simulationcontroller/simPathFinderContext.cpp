// simPathFinderContext: the search context of one path finder, so far its binding to the finder.
#include "simPathFinderContext.h"
