// simTrafficManager: the street traffic of the city and its process-wide settings, so far the settings.
#include "simTrafficManager.h"

simTrafficManager::Settings& simTrafficManager::GetSettings()
{
    static Settings s_Settings;
    return s_Settings;
}

void simTrafficManager::ResetSettings()
{
    GetSettings() = Settings();
}
