// VideoHooks: the program's video module at the frame's start-up and shutdown, and the main menu's film widget.
#pragma once

class genModuleVideo;

// Fills the program hooks that make and initialise the video module, play its intro and destroy it, and the
// game-mode interface's main menu video widget: the widget "ANIMATION_VIDEOMENU" of the game's widgets, when
// they hold it (the main menu screen itself comes with the game-mode interface).
void FillVideoHooks();
// The video module between StartVideo and StopVideo, else null.
genModuleVideo* GetVideoModule();
