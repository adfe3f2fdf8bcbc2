// gmoPopulationDetail: the population panel's detail table, nine percentages per culture and for the town.
#include "gmoPopulationDetail.h"

#include "genModuleChrono.h"
#include "gmoFindWidget.h"
#include "qoWidget.h"
#include "simScoringModule.h"

#include <cstdio>

namespace {

// A name's index here is the row number that CellText switches on, so reordering one means
// reordering the other. Init joins prefix and column: row 5, column 2 gives
// WID_POPULATION_INFO_TRAVAIL_SANSJOB_ALLAM.
const char* const s_DetailPrefixes[gmoPopulationDetail::ROWS] = {
    "WID_POPULATION_INFO_NBREPOP_",          "WID_POPULATION_INFO_HABITAT_LIBRES_",
    "WID_POPULATION_INFO_HABITAT_ATTRACT_",  "WID_POPULATION_INFO_HABITAT_CONVOIT_",
    "WID_POPULATION_INFO_TRAVAIL_ACTIF_",    "WID_POPULATION_INFO_TRAVAIL_SANSJOB_",
    "WID_POPULATION_INFO_TRAVAIL_JOBDISPO_", "WID_POPULATION_INFO_SERVICES_OK_",
    "WID_POPULATION_INFO_SERVICES_NOTOK_"};
// In the order of the statistics arrays' indexes; ALLCULT is index 6, the town as a whole.
const char* const s_DetailColumns[gmoPopulationStatistics::COLUMNS] = {"SUIT",   "PREPPY", "ALLAM",  "LOWLIFE",
                                                                       "FRINGE", "BOBO",   "ALLCULT"};

qkUniString PopulationPercentText(int64_t value)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%d %%", int32_t(value));
    return qkToWideString(qkString(text));
}

} // namespace

// A cell that isn't found stays null and Apply skips it, so an incomplete overlay still fills the
// rest of the table.
void gmoPopulationDetail::Init()
{
    m_Window = gmoFindWidget("WID_POPULATION_INFO", "gmoPopulationDetail");
    for (int32_t row = 0; row < ROWS; ++row)
        for (int32_t column = 0; column < gmoPopulationStatistics::COLUMNS; ++column)
        {
            char name[96];
            std::snprintf(name, sizeof(name), "%s%s", s_DetailPrefixes[row], s_DetailColumns[column]);
            m_Cells[row][column] = gmoFindWidget(name, "gmoPopulationDetail");
        }
}

qkUniString gmoPopulationDetail::CellText(const gmoPopulationStatistics& s, int32_t row, int32_t column)
{
    // Row 0 has its own empty case: in a town without citizens it reads "0 %", where the rows
    // below read "-".
    if (row == 0)
        return s.m_Citizens[6] > 0 ? PopulationPercentText(s.m_Share[column]) : qkToWideString(qkString("0 %"));
    // Without citizens the column has no meaningful percentages. The test comes before the switch,
    // so it covers rows 1 to 8.
    if (s.m_Citizens[column] == 0)
        return qkToWideString(qkString("-"));
    const int64_t servicesOk = int64_t(s.m_ServicesOk[column]);
    switch (row)
    {
    case 1:
        return PopulationPercentText(s.m_FreeHousing[column]);
    case 2:
        return PopulationPercentText(s.m_Attractive[column]);
    case 3:
        return PopulationPercentText(s.m_Coveted[column]);
    case 4:
        return PopulationPercentText(s.m_Employed[column]);
    case 5:
        // The complement of row 4: 93 employed gives "7 %" here. Rows 7 and 8 pair up the same
        // way.
        return PopulationPercentText(100 - int64_t(s.m_Employed[column]));
    case 6:
        return PopulationPercentText(s.m_VacantJobs[column]);
    case 7:
        return PopulationPercentText(servicesOk);
    default:
        return PopulationPercentText(100 - servicesOk);
    }
}

void gmoPopulationDetail::Refresh(bool forced)
{
    const genModuleChrono* clock = genModuleChrono::Get();
    // Without a clock no time is added. The very first refresh still computes, because m_Elapsed
    // starts at 501.
    Refresh(forced, clock != nullptr ? clock->GetGameFrameTime() : 0);
}

void gmoPopulationDetail::Refresh(bool forced, int64_t elapsedMs)
{
    if (!forced)
    {
        m_Elapsed += elapsedMs > 0 ? elapsedMs : 0;
        // Exactly 500 still waits. From 0, frames of 16 ms reach 496 after 31 calls and compute on
        // the 32nd, at 512.
        if (m_Elapsed <= REFRESH_MS)
            return;
    }
    // Reset rather than reduced by 500, so the excess is dropped; a forced refresh restarts the
    // wait too.
    m_Elapsed = 0;
    Apply(gmoPopulationStatistics::Gather());
}

void gmoPopulationDetail::Apply(const gmoPopulationInputs& inputs)
{
    // Must precede the loop and the scoring call, which both read m_Statistics.
    m_Statistics.Compute(inputs);
    for (int32_t row = 0; row < ROWS; ++row)
        for (int32_t column = 0; column < gmoPopulationStatistics::COLUMNS; ++column)
            if (m_Cells[row][column] != nullptr)
                m_Cells[row][column]->SetText(CellText(m_Statistics, row, column));
    // Scoring's satisfaction objectives read the share of homes whose services satisfy their culture.
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateSatisfaction(m_Statistics.m_ServicesOk);
}
