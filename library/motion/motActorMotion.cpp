// motActorMotion: the motion record is held whole in its header; this unit gives the library its object file.
#include "motActorMotion.h"
