// simComputeFunctions: the named simulation functions the scheduler runs, and the small ones among them.
#pragma once

// Binds the scheduler's names to their functions; the names of subsystems still to come stay unbound.
void simBindComputeFunctions();
// Every layer at once, then the housing attraction (after a situation is loaded and linked).
void RefreshAllLayers();
// After a load: every layer at once, while the houses keep the attractions they were saved with. The unbroken
// run recomputes them only at its next attraction update (a house placed since the last one has none yet), so a
// load that kept the recomputed values would part from it.
void RefreshAllLayersAfterLoad();
// "Compute_CulturesAttraction": the culture, population and worker layers, then the housing attraction update.
void ComputeCulturesAttraction();
// "Compute_CalmingCulture": layer 15 while a media building exists.
void ComputeCalmingCulture();
// "Compute_NoSatisfaction": the mean satisfaction and the population cap of each culture, into the city.
void ComputeNoSatisfaction();
// "Compute_Historic": one sample of every history series (the player at position 1 and the city's cultures).
void ComputeHistoric();
// "Compute_HistoricYear": the running totals of the player at position 1 back to 0.
void ComputeHistoricYear();
// "Compute_TownHall": the script function of that name (looked up until it is found, then remembered).
void ComputeTownHall();
// The remembered script function of "Compute_TownHall" is forgotten (a new script runtime).
void simForgetTownHallScript();
