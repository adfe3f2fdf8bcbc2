// sayAnchorHooks: the program's one table of the saynetes' scene-graph questions.
#include "sayAnchorHooks.h"

sayAnchorHooks& sayGetAnchorHooks()
{
    static sayAnchorHooks s_Hooks;
    return s_Hooks;
}
