// simRuleHooks: the program's one table of calls out of the city's rules.
#include "simRuleHooks.h"

simRuleHooks& simGetRuleHooks()
{
    static simRuleHooks s_Hooks;
    return s_Hooks;
}
