// simCultureFormulaLink: what the simulation gives the native culture formulas: demands, layer factor, jobs and
// immigration rates.
#pragma once

#include <cstdint>

class simCitoyen;

// Fills the entries of the culture formulas' hooks whose values the simulation holds (the demands, the job reach,
// the layer factor, the demography's immigration rates and the current citizen of a satisfaction formula with its
// current activity) at the simulation controller's Ignite, and empties them at its Shutdown. Every term is on the
// satisfaction scale 0 to 100: the demands, the layers read times the layer factor and the job satisfactions the
// workplaces spread. The relation term, the cap factor and the land terms of the query building stay with the
// game's script functions.
class simCultureFormulaLink
{
public:
    static void Fill();
    static void Clear();

    // The demand of culture c for a need of the formulas (procurement 0, health 1, safety 2, education 3, land 4,
    // job 5, entertainment 6): the town-size demand plus the culture's demand of that kind, at most its maximum;
    // -1 for a culture or need outside the tables.
    static float ComputeDemand(int32_t culture, int32_t need);
    // The city's citizens divided by the culture's town-size factor; a factor of 0 (or not a number) adds nothing
    // instead of dividing by zero; -1 for a culture outside 0 to 5.
    static float ComputeTownSizeDemand(int32_t culture);
    // The best job the subject's door reaches for culture c (the road values of activity 3 at the query point).
    static float GetJobAvailability(int32_t culture);
    // The demography's rate of culture c (Suits, Preppy and Bobos) and whether its immigration has started.
    static bool GetCultureImmigration(int32_t culture, float& rate);

    // The citizen whose satisfaction formula runs (null between evaluations): its culture, its job's value and
    // its home made the subject answer the formulas.
    static void SetCurrentCitizen(simCitoyen* citizen);
    static simCitoyen* GetCurrentCitizen();
    // The culture code's current activity (a place slot of the citizen, 0 to 3; -1 none): the activity whose
    // time and satisfaction the formulas read.
    static void SetCurrentActivity(int32_t activity);
    static int32_t GetCurrentActivity();
    // The current citizen's time to its current activity and the satisfaction of that activity; 0 without a
    // citizen or an activity.
    static float GetTimeToActivity();
    static float GetActivitySatisfaction();
};
