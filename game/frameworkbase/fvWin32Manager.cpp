// fvWin32Manager: the quit of the frame's Win32 manager.
#include "fvWin32Manager.h"

void fvWin32Manager::OnQuit()
{
    Clear();
    DeleteAll();
}
