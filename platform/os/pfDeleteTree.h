// pfDeleteTree: deleting a folder with everything below it, without following any symbolic link.
#pragma once

// Deletes the files and folders below the folder, then the folder itself. A symbolic link met on the way is
// removed as a link: what it points to is never touched, and the walk never leaves the folder. A folder name
// that is itself a symbolic link, or no folder, deletes nothing. Entries that cannot be deleted are skipped;
// true when the folder is gone at the end.
bool pfDeleteTree(const char* folder);
