// sgLight: the light node is held whole in its header; this unit keeps one source per class.
#include "sgLight.h"
