// ShaderSetHooks: the program's start-up of the game shader set and its per-frame lighting.
#pragma once

// Fills the start-up's two entries of the game shader set (the loader made, then set up) and the sectors' scene
// lighting entry, which hands the day light's vectors to the loader and flushes its instancing batches, and the
// framework's reflection texture entry, which hands the loader the reflection target's texture; in the sun's
// shadow pass, the batches the casters queued are flushed into the map once the casters are drawn.
void FillShaderSetHooks();
