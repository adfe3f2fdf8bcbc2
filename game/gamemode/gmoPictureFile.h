// gmoPictureFile: the game modes' name for showing a picture file of the disk in a widget (the overlay's).
#pragma once

#include "ovwPictureFile.h"

#include <cstdint>
#include <string>

class qoWidget;

// The overlay's ovwShowPictureFile: the file found in any case, at most maxSide a side, registered once under
// its upper-case name and set as the widget's texture; false, the texture left, when it cannot be shown.
inline bool gmoShowPictureFile(qoWidget* widget, const char* path, uint32_t maxSide, std::string* diskPath = nullptr)
{
    return ovwShowPictureFile(widget, path, maxSide, diskPath);
}
