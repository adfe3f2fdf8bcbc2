// qvMovie: the movie record is held whole in its header; this unit keeps one source per class.
#include "qvMovie.h"
