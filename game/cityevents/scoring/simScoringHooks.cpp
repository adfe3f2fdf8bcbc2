// simScoringHooks: the program's one table of calls out of the scoring.
#include "simScoringHooks.h"

simScoringHooks& simGetScoringHooks()
{
    static simScoringHooks s_Hooks;
    return s_Hooks;
}
