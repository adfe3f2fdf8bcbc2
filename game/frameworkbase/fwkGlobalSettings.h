// fwkGlobalSettings: the program-wide global settings file (DefaultGlobal.INI) that many subsystems read.
#pragma once

class qkINI;

// The frame's start-up loads "../Data/DefaultGlobal.INI" and publishes it here; null before that (and after
// the frame's shutdown), in which case readers take their defaults. The settings are not owned here.
qkINI* fwkGetGlobalSettings();
void fwkSetGlobalSettings(qkINI* settings);
