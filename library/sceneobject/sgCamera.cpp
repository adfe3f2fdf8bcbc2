// sgCamera: the camera node is held whole in its header; this unit keeps one source per class.
#include "sgCamera.h"
