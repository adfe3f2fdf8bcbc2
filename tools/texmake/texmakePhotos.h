// texmakePhotos: the sample snapshots of a bookmarked citizen's home and workplace, as the history window shows them.
#pragma once

#include <string>

// Writes FOLDER/5-h-20090601.jpg (a house under a blue sky) and FOLDER/5-w-20090601.jpg (a workshop with a
// chimney), 256 x 256 each; false, with the file named on the error output, when one cannot be written.
bool texmakePhotos(const std::string& folder);
