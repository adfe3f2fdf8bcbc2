// tcBrushHooks: the program's one table of the terrain brushes' outside calls.
#include "tcBrushHooks.h"

tcBrushHooks& tcGetBrushHooks()
{
    static tcBrushHooks s_Hooks;
    return s_Hooks;
}
