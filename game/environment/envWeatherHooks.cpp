// envWeatherHooks: the program's one table of the weather module's calls.
#include "envWeatherHooks.h"

envWeatherHooks& envGetWeatherHooks()
{
    static envWeatherHooks s_Hooks;
    return s_Hooks;
}
