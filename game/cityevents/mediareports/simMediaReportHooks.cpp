// simMediaReportHooks: the program's one table of calls out of the media reports.
#include "simMediaReportHooks.h"

simMediaReportHooks& simGetMediaReportHooks()
{
    static simMediaReportHooks s_Hooks;
    return s_Hooks;
}
