// sgGraphic: the graphic node is held whole in its header; this unit keeps one source per class.
#include "sgGraphic.h"
