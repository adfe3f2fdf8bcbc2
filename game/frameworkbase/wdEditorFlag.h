// wdEditorFlag: the process-wide flag that tells the world editor from the game.
#pragma once

// The editor program sets the flag at its start; the game leaves it clear. The subsystems consult it where the
// two programs differ, most of all in the debug menus that only the game registers.
bool wdIsEditorProgram();
void wdSetEditorProgram(bool editor);
