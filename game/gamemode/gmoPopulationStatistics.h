// gmoPopulationStatistics: the population detail's figures per culture and for the town, handed to scoring.
#pragma once

#include <cstdint>
#include <vector>

// What the statistics read of one home, of one workplace (jobs offered and filled per culture) and of the
// citizens (counted and employed per culture).
struct gmoPopulationHome
{
    int32_t m_Culture = -1;
    // The culture the home attracts most, -1 for none.
    int32_t m_MostAttracted = -1;
    // The services satisfaction of its culture there is above the colouring's threshold.
    bool m_ServicesOk = false;
    int32_t m_Occupants = 0;
    int32_t m_Capacity = 0;
};

struct gmoPopulationWorkplace
{
    int32_t m_Offered[6] = {};
    int32_t m_Filled[6] = {};
};

struct gmoPopulationInputs
{
    std::vector<gmoPopulationHome> m_Homes;
    std::vector<gmoPopulationWorkplace> m_Workplaces;
    int32_t m_Citizens[6] = {};
    int32_t m_Employed[6] = {};
};

// Index 0-5 the cultures, 6 the town. Every percentage whose divisor is 0 is 0.
struct gmoPopulationStatistics
{
    static constexpr int32_t COLUMNS = 7;

    float m_ServicesOk[COLUMNS] = {};
    uint32_t m_Citizens[COLUMNS] = {};
    uint32_t m_FreeHousing[COLUMNS] = {};
    uint32_t m_Attractive[COLUMNS] = {};
    uint32_t m_Coveted[COLUMNS] = {};
    uint32_t m_Share[COLUMNS] = {};
    uint32_t m_Employed[COLUMNS] = {};
    uint32_t m_VacantJobs[COLUMNS] = {};

    void Compute(const gmoPopulationInputs& inputs);
    // The culture shares in whole percent: truncated, a share between 0 and 1 made 1 for Suits, Preppy and Bobos
    // and left 0 for the others, the points missing to 100 given to the largest share (the first of equals);
    // the town's column 100. All 0 without citizens.
    static void ComputeShares(const int32_t (&citizens)[6], uint32_t (&shares)[COLUMNS]);
    // The town's homes, workplaces and citizens as the simulation holds them now.
    static gmoPopulationInputs Gather();
};
