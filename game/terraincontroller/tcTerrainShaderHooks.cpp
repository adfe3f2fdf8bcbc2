// tcTerrainShaderHooks: the program's one table of the terrain drawing's outside calls.
#include "tcTerrainShaderHooks.h"

tcTerrainShaderHooks& tcGetTerrainShaderHooks()
{
    static tcTerrainShaderHooks s_Hooks;
    return s_Hooks;
}
