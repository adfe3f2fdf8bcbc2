// plFiles: the importer's file functions: whether a file exists, folders made, a stream saved as a file.
#pragma once

#include "qkForward.h"

class qkStreamBin;

// True when the file or folder exists on the disk (a link counts as existing, whatever it leads to).
bool FileExists(const qkString& path);
// Creates, for every separator in the path, the folder named by the path up to it; folders already there are
// left alone. The result of the last creation (true when it made or found its folder).
bool CreateDirectories(const qkString& path);
// Writes the stream, from its current place to its end, as the file's whole content: through a temporary file
// beside the target and a rename, so that a failure leaves the old file (or none) and never a part of the
// new one. Refuses a target that is a symbolic link. False when nothing was written.
bool SaveStreamToFile(const qkString& path, qkStreamBin& stream);
