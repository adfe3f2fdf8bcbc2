// lgtLightMdl: the light model is held whole in its header; this unit gives the library its object file.
#include "lgtLightMdl.h"
