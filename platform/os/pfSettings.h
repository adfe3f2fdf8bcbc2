// pfSettings: the settings that choose the platform's behaviour (debug output, headless message boxes).
#pragma once

// The value of a named setting, or null when it is not set. Settings come from the environment.
const char* pfGetSetting(const char* name);
