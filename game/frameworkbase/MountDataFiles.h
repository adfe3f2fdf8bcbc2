// MountDataFiles: the start-up step that mounts the data archives and fills the virtual file table.
#pragma once

// Mounts every "*.pak" of "../DATA" (sorted) and then "DATA\SHADER.PAK" when it exists into the library's
// archive table, creates the virtual file table and the situation work folder, and reads virtual.vit from
// the current folder, or, when it is missing or rebuild is set, scans "../DATA" and writes it. False, with
// the message "Archive <...> is corrupt", at the first archive that cannot be mounted; nothing else is built
// then. The program ends with exit code -1 when this fails.
bool MountDataFiles(bool rebuild);
