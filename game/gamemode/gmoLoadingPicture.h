// gmoLoadingPicture: the loading screen's picture, read from its file and handed to the render engine.
#pragma once

#include "qkString.h"

#include <cstdint>

class qgImageClass;

// The one picture of the loading screen: the in-game screen shows it when a load starts (the engine draws it
// under the loading widgets in every loading frame) and the load's end frees it. A file the table of files does
// not hold, or a picture larger than 4096 x 4096, leaves the loading screen without picture.
class gmoLoadingPicture
{
public:
    static constexpr uint32_t MAX_SIDE = 4096;

    // Reads the picture at the path (relative to the program folder), hands it to the engine and draws one
    // loading frame at once, so that the picture is up before the load blocks the main loop; false, and no
    // picture, when the file is missing or is no picture within the size.
    static bool Show(const qkString& path);
    // The engine let go of the picture and the picture freed.
    static void Free();
    // The picture shown, or null.
    static const qgImageClass* Get();
};
