// CDataBuilderHooks: the program's one table of the data builder's calls.
#include "CDataBuilderHooks.h"

CDataBuilderHooks& GetDataBuilderHooks()
{
    static CDataBuilderHooks s_Hooks;
    return s_Hooks;
}
