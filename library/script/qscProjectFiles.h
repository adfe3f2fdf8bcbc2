// qscProjectFiles: the script files that a project file lists, found as the game finds them.
#pragma once

#include "qkString.h"
#include "qkVString.h"

// A project file names one script file a line, with '\' or '/' separators, relative to the data folder. The
// game runs in that folder; a tool may run anywhere, so a name that does not exist relative to the current
// folder is looked for in the data folder the project lies in: the folder above its "scripts" folder, or the
// project's own folder when it lies elsewhere.
class qscProjectFiles
{
public:
    // Reads the project and finds every file it lists, in order, as disk paths. False when the project or one
    // of its files cannot be opened, with a message naming it and the reason; the files found before it stay.
    static bool Read(const char* project, qkVString& files, qkString& error);

    // The data folder of a project (its disk path, without a final '/'), empty for a project in the current
    // folder.
    static std::string GetDataFolder(const char* project);
};
