// simBuildingColor: the building colouring overlay: tints, icons and labels that show the state of the city on
// its buildings (the alarm view, the population panel's ten views and the information views).
#pragma once

#include <cstdint>

class entBase;
class qkINI;

// The overlay's settings, read once from the global parameter file.
struct simBuildingColorSettings
{
    uint32_t m_Red = 0xFFFFFFFFu;
    uint32_t m_Green = 0xFFFFFFFFu;
    uint32_t m_Yellow = 0xFFFFFFFFu;
    uint32_t m_Elec = 0xFFFFFFFFu;
    uint32_t m_Waste = 0xFFFFFFFFu;
    // The three stops (Red, Yellow, Green keys) of each group.
    float m_StandingWorker[3] = {0.5f, 0.7f, 0.6f};
    float m_JobOccupied[3] = {0.5f, 0.7f, 0.6f};
    float m_Satisfaction[3] = {0.5f, 0.7f, 0.6f};
    float m_HabitationOccupied[3] = {0.5f, 0.7f, 0.6f};
    float m_HabitationDispoRed = 0.5f;
    float m_HabitationDispoYellow = 0.7f;
    float m_IconThresholdRed = 0.26f;
    float m_IconThresholdYellow = 0.51f;
    bool m_ShowAlarmAtStart = true;
    float m_AlarmThresholdUnworker = 0.7f;
    float m_AlarmThresholdBesoin = 0.5f;
    float m_AlarmThresholdOccupancy = 0.5f;
};

// The overlay's state: module-level, living for the whole run.
struct simBuildingColorState
{
    uint8_t m_DisplayFlags[2] = {1, 1};
    bool m_AlarmFlag = true;
    bool m_AlarmColouring = false;
    bool m_CameraCulturalAlarm = false;
    int32_t m_CultureCycle = 0;
};

// The simulation step's hold on the alarm redraws (simBuildingColor::HoldAlarms), released when it ends or at End.
class simBuildingColorAlarmHold
{
public:
    simBuildingColorAlarmHold();
    ~simBuildingColorAlarmHold();
    simBuildingColorAlarmHold(const simBuildingColorAlarmHold&) = delete;
    simBuildingColorAlarmHold& operator=(const simBuildingColorAlarmHold&) = delete;
    void End();

private:
    bool m_Held = true;
};

// The overlay has no object of its own: a set of operations over module-level state. It draws nothing itself:
// tints go to the entities, icons and labels to the floating information display, the road colouring to the
// road manager, all through simBuildingColorHooks. Views add to what is shown; Clear removes all of it.
class simBuildingColor
{
public:
    // The population icons (E_BUILDINGCOLOR_Vignette) and the alert icons.
    enum : int32_t
    {
        VIGNETTE_SUIT = 0,
        VIGNETTE_HOUSE = 6,
        VIGNETTE_ATTRACT = 12,
        VIGNETTE_LACK = 18,
        VIGNETTE_SERVICE = 24,
        VIGNETTE_BAD = 30,
        VIGNETTE_ALLCULTURES = 36,
        VIGNETTE_EMPTY = 37,
        VIGNETTE_SMALL_BEGIN = 38,
        VIGNETTE_MAX = 77,
        POPULATION_ICON_COUNT = 78,
        ALERT_ENTERTAINMENT = 0,
        ALERT_CONFLICT_HOUSE = 6,
        ALERT_NONE_CONFLICT_HOUSE = 12,
        ALERT_CONFLICT_COMING = 13,
        ALERT_CONFLICT_COMING_ALERT = 19,
        ALERT_LACK = 25,
        ALERT_SERVICE = 43,
        ALERT_WORKER = 49,
        ALERT_ALLCULTURES_WORKER = 55,
        ALERT_ALERT_WORKER = 56,
        ALERT_AVAILABLEJOB = 57,
        ALERT_ALLCULTURES_AVAILABLEJOB = 63,
        ALERT_ALERT_AVAILABLEJOB = 64,
        ALERT_JOBLESS = 65,
        ALERT_ALLCULTURES_JOBLESS = 71,
        ALERT_ALERT_JOBLESS = 72,
        ALERT_ELECTRICITY_PROD = 73,
        ALERT_WASTE_TREAT = 74,
        ALERT_FIREMEN = 75,
        ALERT_CALMING = 76,
        ALERT_ICON_COUNT = 77,
    };
    // Colour shades of the need icons (added to the need's base).
    enum : int32_t
    {
        SHADE_RED = 0,
        SHADE_YELLOW = 6,
        SHADE_GREEN = 12,
    };
    // All cultures, for the views that take one culture or all.
    static constexpr int32_t ALL_CULTURES = -1;

    // Reads the settings from the global parameter file (or the file given), loads both icon tables, sets the
    // state to its initial values and, in the game program, registers the debug menu "Building Color".
    static void Init();
    static void Init(qkINI* ini, bool registerMenu);
    // Reads the settings only; groups of stops that are equal or reversed, and values that are not numbers, take
    // their defaults with a report. False when one did.
    static bool ReadSettings(qkINI* ini, simBuildingColorSettings& out);
    static void LoadIcons(qkINI* ini);

    static void CheckCameraAlarm();
    static uint8_t GetDisplayFlag(uint32_t index);
    static void SetDisplayFlag(uint8_t value, uint32_t index);
    static void Refresh();
    static void RefreshIfActive();
    static void ToggleAlarms();
    static void SetAlarmFlag(bool on);
    static void SetAlarmColouring(bool on);
    static float GetIconThresholdYellow() { return Settings().m_IconThresholdYellow; }
    static void ShowAlarms();
    // While a hold lasts, the alarm redraws asked of RefreshIfActive empty the floating display at once and draw
    // the houses and workplaces once, when the hold ends or before any other operation of the overlay: the
    // simulation step holds them, so that the fires lit in one step redraw the alarms once. Holds nest.
    static void HoldAlarms();
    static void ReleaseAlarms();
    // Draws the held alarms now, if any are held.
    static void DrawHeldAlarms();
    static bool AreAlarmsHeld();
    static void Clear();
    static void ShowCultureColours();
    // The conflict icon of a house; the rival culture, or -1.
    static int32_t ShowConflictIcon(entBase* house);
    // The rival culture of a house of culture c: the hostile culture whose map is strongest there (above 0.01).
    static int32_t FindRivalCulture(const entBase* house, int32_t culture);

    // The population panel's views (culture k, or ALL_CULTURES).
    static void ShowHousingOccupancy(int32_t culture);
    static void ShowHousingVacancy(int32_t culture);
    static void ShowAttractivity(int32_t culture);
    static void ShowSatisfaction(int32_t culture, bool services);
    static void ShowJobOccupancy(int32_t culture);
    static void ShowFreeJobs(int32_t culture);
    static void ShowUnemployment(int32_t culture);
    static void ShowConflictStages();
    static void ShowCultures(int32_t culture);
    // The panel's view by number 0 to 9, culture 6 for all cultures.
    static void ShowPanelView(int32_t view, int32_t culture);
    // The next culture of the debug commands for one culture (1 after start, then round).
    static int32_t NextCultureCycle();

    // The information views.
    static void ShowServiceKind(int32_t kind, bool houses);
    static void ShowCoverage(entBase* building);
    static void ColourByMap(int32_t map);
    static void ShowProfit(int32_t culture);
    static void ShowLuxuryProfit(int32_t culture);
    static void ShowEmitters(int32_t kind);
    static void ShowCarpetProfit(bool showGain, bool showLoss);
    static void ShowElectricityProducers();
    static void ShowWasteTreatment();
    static void HighlightEntity(entBase* entity);
    static void ShowConflictArea(entBase* house);
    static void HighlightCarpet(void* carpet);

    // Colour scales, on colours packed as ARGB (in memory blue, green, red, alpha).
    static void LerpColor(uint32_t& result, uint32_t a, uint32_t b, float t);
    static void TwoStopColor(uint32_t& result, uint32_t c1, uint32_t c2, float s1, float s2, float v);
    static void ThreeStopColor(uint32_t& result, uint32_t c1, uint32_t c2, uint32_t c3, float s1, float s2, float s3,
                               float v);
    // The red-to-green and green-to-red scales over a group's three stops.
    static uint32_t RedToGreen(const float stops[3], float v);
    static uint32_t GreenToRed(const float stops[3], float v);
    // The colour of a conflict stage 0 to 4; false outside them.
    static bool GetConflictStageColour(int32_t stage, uint32_t& colour);
    // The colour of a culture (its record's, else the manager's table).
    static uint32_t GetCultureColour(int32_t culture);
    // A map's display colour, its blue, green and red scaled by the factor and truncated to bytes.
    static uint32_t ScaleColour(uint32_t colour, float factor);

    // The alert index of a need's icon in a shade; -1 for the job and relation needs.
    static int32_t GetNeedIcon(int32_t need, int32_t shade);
    static int32_t GetPopulationIcon(int32_t index);
    static int32_t GetPopulationSmallIcon(int32_t index);
    static int32_t GetAlertIcon(int32_t index, bool small);
    // The key of a population icon and of an alert icon ("SUIT", "SUIT_SMALL", ...; "SUIT_ENTERTAINMENT").
    static const char* GetPopulationKey(int32_t index);
    static const char* GetAlertKey(int32_t index);

    static simBuildingColorSettings& Settings();
    static simBuildingColorState& State();

private:
    // The alarm pass over the houses and workplaces, on a cleared display.
    static void DrawAlarms();
};
