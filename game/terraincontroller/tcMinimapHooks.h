// tcMinimapHooks: the terrain's answers to the overlay's minimap (its pictures, effects and ground).
#pragma once

// Filled with the terrain controller's other tables and emptied with them.
void tcFillMinimapHooks();
void tcClearMinimapHooks();
