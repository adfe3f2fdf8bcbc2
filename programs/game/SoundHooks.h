// SoundHooks: the program's sound engine at the frame's start-up and shutdown, and the saynetes' sounds on it.
#pragma once

// Fills the program hooks that start and stop the sound engine. While the engine runs, the saynetes' sound
// hooks play, fade out and place its sounds; they are emptied again when it stops.
void FillSoundHooks();
