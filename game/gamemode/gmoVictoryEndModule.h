// gmoVictoryEndModule: the victory and end screen: the medal won, three tabs of figures, the way back.
#pragma once

#include "gmoGraph.h"
#include "gmoScreenModule.h"

#include <cstdint>
#include <vector>

class qoWidget;

// The debriefing of game state 7, shown once a script (PlayerVictory, PlayerDefeat) or the player's choice after
// a defeat message ends the game. It shows the medal won on both sides of its title, and three tabs: the
// population by culture as a stacked graph, the treasury as a graph and the town's buildings by culture. Its
// quit button goes back to the main screen. The outcome stays until the next end of a game.
class gmoVictoryEndModule : public gmoScreenModule
{
public:
    static constexpr uint32_t POPULATION_SAMPLES = 60;
    static constexpr float POPULATION_STEP = 100.0f;
    static constexpr uint32_t MONEY_SAMPLES = 10;
    static constexpr float MONEY_STEP = 50.0f;
    // The city's culture history the population graph reads (the citizens).
    static constexpr uint32_t HISTORY_CITIZENS = 2;
    // The building rows of the buildings tab.
    enum BuildingRow : int32_t
    {
        ROW_RESIDENCE = 0,
        ROW_WORK = 1,
        ROW_LEISURE = 2,
    };
    // One building as the buildings tab counts it: its row and its culture (0 to 5).
    struct Building
    {
        int32_t m_Row = ROW_RESIDENCE;
        int32_t m_Culture = -1;
    };

    explicit gmoVictoryEndModule(wdControllerBase* controller);
    ~gmoVictoryEndModule() override;

    // The one screen, or null.
    static gmoVictoryEndModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoVictoryEndModule"; }
    // Finds the root, binds the quit and tab buttons and the graphs' drawing, finds the labels and counts.
    bool InitScreen() override;
    // The root shown; the media report closed, the construction panel's sub-panels hidden, the camera of the
    // debriefing, the tab buttons released, the medal's picture (none for a medal outside 0 to 2) and the
    // victory's widgets, every tab hidden, the building counts filled.
    void Show() override;
    // Every sound stopped, the root hidden.
    void Hide() override;

    // The outcome the scripts' victory or defeat gives the screen: won or lost, the medal (0 bronze, 1 silver,
    // 2 gold, any other none; -1 at start).
    void SetOutcome(bool won, int32_t medal) { m_Won = won, m_Medal = medal; }
    bool IsWon() const { return m_Won; }
    int32_t GetMedal() const { return m_Medal; }

    // A tab button pressed: every tab hidden, then its own shown.
    void OnTab(const qoWidget* button);
    // The quit button: the main screen.
    void OnQuit();
    // The two graphs, drawn when their widgets are.
    void DrawPopulation();
    void DrawMoney();

    // The medal's picture: "..\DATA\INTERFACE\OVERLAY_GRAPH\DEBRIEF\DEBRIEF_MEDAL-" and CUIVRE, SILVER or GOLD
    // ".PNG"; null outside 0 to 2.
    static const char* MedalPicture(int32_t medal);
    // The six population series stacked in the order 3, 4, 2, 5, 0, 1 (series 1 ends as the total), a missing
    // sample counting 0, each in graph colour 13 + culture; the label is the largest whole total, 10 when 0.
    static std::vector<gmoGraphSeries> StackPopulation(const std::vector<float> (&histories)[6], int32_t& label);
    // The whole part of the largest sample, 10 when that is 0 (or there are no samples).
    static int32_t MoneyLabel(const std::vector<float>& samples);
    // The buildings counted by row and culture; a culture outside 0 to 5 or a row outside 0 to 2 is left out.
    static void CountBuildings(const std::vector<Building>& buildings, int32_t (&counts)[3][6]);
    // The town's buildings as the buildings tab counts them: houses by their culture, services of leisure and
    // the other workplaces by their prototype's culture.
    static std::vector<Building> ListTownBuildings();
    // Writes the log of the money samples ("Index:%d val=%f") while on; off at start.
    static void SetMoneyLog(bool on) { s_MoneyLog = on; }

    qoWidget* GetMoneyLabel() const { return m_MoneyMax; }
    qoWidget* GetPopulationLabel() const { return m_PopulationMax; }
    qoWidget* GetBuildingWidget(int32_t row, int32_t culture) const { return m_Buildings[row][culture]; }

private:
    qoWidget* Find(const char* name) const;

    qoWidget* m_Scores[3] = {};
    qoWidget* m_PopulationMax = nullptr;
    qoWidget* m_MoneyMax = nullptr;
    qoWidget* m_Buildings[3][6] = {};
    qoWidget* m_VictoryOnly[2] = {};
    bool m_Won = false;
    int32_t m_Medal = -1;
    static inline gmoVictoryEndModule* s_Instance = nullptr;
    static inline bool s_MoneyLog = false;
};
