// FillDesignFolder: the editor's filler of a tree with a folder of design files.
#pragma once

#include "pfDesktopTreeCtrl.h"

class qkString;

// Adds to the parent item every entry of the folder, in the order the folder lists them: a sub-folder as an
// item with its name (image 0, selected image 1), filled the same way at any depth; an ".ini" or ".xml" file
// (any case) as an item with its title (image 2); other files are left out. A missing folder adds nothing.
void FillDesignFolder(pfDesktopTreeCtrl& tree, pfDesktopTreeCtrl::Item parent, const qkString& folder);
