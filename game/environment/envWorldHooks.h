// envWorldHooks: the entries of the world's tables that the environment fills while its controller lives.
#pragma once

// Fills the world frame's environment steps (the weather module's scene set-up, overlay, lens flare, impostor
// shot, the sky box's switch and the mirrored sky) and what the sectors, terrain, prototypes, traffic and fires
// read of the weather, from the program's weather module; empties them again.
void envFillWorldHooks();
void envEmptyWorldHooks();
