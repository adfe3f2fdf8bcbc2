// gmoPopulationDetail: the population panel's detail table, nine percentages per culture and for the town.
#pragma once

#include "gmoPopulationStatistics.h"
#include "qkUniString.h"

#include <cstdint>

class qoWidget;

// The detail window and its 9 x 7 cells. Its refresh runs every frame from the panel manager, open or not, and
// computes every 500 ms of game time (nothing while paused): it writes the table and hands the services figures
// to scoring, so that scoring has current figures with every panel closed.
class gmoPopulationDetail
{
public:
    static constexpr int32_t ROWS = 9;
    static constexpr int64_t REFRESH_MS = 500;

    void Init();
    // Unless forced, the game frame time added and nothing until more than 500 ms have gathered.
    void Refresh(bool forced);
    void Refresh(bool forced, int64_t elapsedMs);
    // The table and scoring from these inputs.
    void Apply(const gmoPopulationInputs& inputs);

    qoWidget* GetWindow() const { return m_Window; }
    const gmoPopulationStatistics& GetStatistics() const { return m_Statistics; }
    // The text of a cell of the table for the figures (row 0 the share, rows 1-8 the others).
    static qkUniString CellText(const gmoPopulationStatistics& statistics, int32_t row, int32_t column);

private:
    qoWidget* m_Window = nullptr;
    qoWidget* m_Cells[ROWS][gmoPopulationStatistics::COLUMNS] = {};
    int64_t m_Elapsed = REFRESH_MS + 1;
    gmoPopulationStatistics m_Statistics;
};
