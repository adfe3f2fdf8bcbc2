// The simulation functions that the scripts provide: the town hall's periodic work, which the scheduler's
// "Compute_TownHall" runs; it counts its runs for the debug hints.
s32 g_TownHallRuns;

f32 Compute_TownHall()
{
    g_TownHallRuns = g_TownHallRuns + 1;
    return 0.0;
}

// The debug hints of the simulation: the figures shown at the cursor while "HintWatchSim" is on.
void UpdateDebugSimHints()
{
    AddDebugSimHint("Population", 40.0);
    AddDebugSimHint("Money", 1250.5);
}
