// WaterDayEffectHooks: the water's day-effect block, taken from the weather module's current day effect.
#pragma once

// Fills the terrain's day-effect water entry: while a weather module lives, the water block of its current day
// effect (the day phase's, as its lens flare); without one, the entry answers false and the render settings keep
// their block.
void FillWaterDayEffectHooks();
