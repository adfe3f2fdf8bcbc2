// qkUniDescFile: one text description; its operations are all inline in the header.
#include "qkUniDescFile.h"
