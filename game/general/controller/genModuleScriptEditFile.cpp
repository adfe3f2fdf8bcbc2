// genModuleScriptEditFile: a script file opened in the script editor's window by its name.
#include "genModuleScript.h"

#include "qseMain.h"

void genModuleScript::EditScriptFile(const char* fileName)
{
    // The editor's own opening re-creates a window whose rebuild is pending and makes the name the compiler's
    // full lower-case path, as the scripts' own file names are kept.
    if (fileName != nullptr)
        qseMain::OpenFile(fileName);
}
