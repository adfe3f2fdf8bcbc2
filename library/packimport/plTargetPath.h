// plTargetPath: the one place where a pack's Path and element names become a file of the game's data folder.
#pragma once

#include "qkForward.h"

// A pack comes from outside, so nothing it names may lie outside the data folder. The name is the Path key
// (lower-cased, as the data folder's names are compared) with, for copies, one element joined to it (its case
// kept). It is refused when a component is "..", empty or holds a drive (':'), when it begins at a root, and
// when a symbolic link on the way (or the target itself) leads out of the data folder. A refused name writes
// nothing: the checks stop the import before any apply runs.
class plTargetPath
{
public:
    // The target's disk path below the data folder (a disk path that exists) into out; false, with out the
    // name as the pack gave it joined to the data folder (for the message), when the target is refused. An
    // empty name is the data folder itself, allowed only when allowEmpty (a copy into the folder's top).
    static bool Confine(const qkString& dataFolder, const qkString& path, const qkString* element, bool allowEmpty,
                        qkString& out);
    // The same check of a name alone: inside when it could be joined below a folder.
    static bool IsInsideName(const qkString& name, bool allowEmpty);
};
