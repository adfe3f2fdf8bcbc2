// amFileWriter: writes one value's stream form to a file, for the subcommands of assetmake.
#pragma once

#include "qkFile.h"

// Opens the path for writing ("wb") and runs the writer on it; false when the file does not open or the
// writer fails.
template <class Writer> bool amWriteFile(const char* path, Writer writer)
{
    qkFile file(path, "wb");
    if (!file.IsOpen())
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    return writer(file);
}
