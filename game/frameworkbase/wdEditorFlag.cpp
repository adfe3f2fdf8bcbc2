// wdEditorFlag: the process-wide flag that tells the world editor from the game.
#include "wdEditorFlag.h"

namespace {

bool s_Editor = false;

} // namespace

bool wdIsEditorProgram()
{
    return s_Editor;
}

void wdSetEditorProgram(bool editor)
{
    s_Editor = editor;
}
