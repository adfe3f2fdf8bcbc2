// texmakeOverlay: the overlay's sample graphics file and its pictures, the bookmarks' name tag among them.
#pragma once

#include <string>

// Writes FOLDER/overlay_graphics.ini and its pictures under FOLDER/graphics; false, with the file named on the
// error output, when one cannot be written.
bool texmakeOverlay(const std::string& folder);
