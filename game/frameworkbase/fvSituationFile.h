// fvSituationFile: saving a situation archive without ever destroying the previous save, and loading one.
#pragma once

class wdWorkFolder;
class wdWorldInstanceBase;

// Writes the world's situation to the path. The archive is written under a temporary name in the same
// folder and put in place of the old file only when it is whole, so that a crash, a full disk or a kill at
// any moment leaves the previous save loadable. The temporary file is "<name>.XXXXXX.tmp"; one that a killed
// save left behind is removed by the next save or load of the same file. With a work folder, the files it
// holds are added after the world's blocks. False, with a report, when the save failed; the old file is then
// as it was.
bool fvSaveSituationFile(wdWorldInstanceBase& world, const char* path, wdWorkFolder* workFiles = nullptr);
// Loads the situation at the path; a file that cannot be opened or read (a cut or damaged archive, a block
// that fails) leaves the world reset, reports it and gives false.
bool fvLoadSituationFile(wdWorldInstanceBase& world, const char* path);
