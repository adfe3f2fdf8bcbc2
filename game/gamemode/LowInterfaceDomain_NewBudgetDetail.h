// LowInterfaceDomain_NewBudgetDetail: the budget's detail window, the monthly balance by culture and service.
#pragma once

#include "gmoBudgetFigures.h"

#include <cstdint>

class qoWidget;
struct qoMouseState;

// The detail window of the budget panel: a grid of housing, industry, leisure and total cells for the six cultures
// and the town, the public-service lines and the summary figures. Its refresh runs every frame from the panel
// manager, open or not, and computes every 501 ms of in-game real time: it writes the figures, stores the monthly
// balance with the technology tree, hands the utilities to the media reports and the figures to scoring, and
// refreshes the panel's two building lists.
class LowInterfaceDomain_NewBudgetDetail
{
public:
    static constexpr int64_t REFRESH_MS = 501;
    enum Column : int32_t
    {
        COLUMN_HOUSING = 0,
        COLUMN_INDUSTRY = 1,
        COLUMN_LEISURE = 2,
        COLUMN_TOTAL = 3,
    };

    LowInterfaceDomain_NewBudgetDetail();
    ~LowInterfaceDomain_NewBudgetDetail();
    LowInterfaceDomain_NewBudgetDetail(const LowInterfaceDomain_NewBudgetDetail&) = delete;
    LowInterfaceDomain_NewBudgetDetail& operator=(const LowInterfaceDomain_NewBudgetDetail&) = delete;

    static LowInterfaceDomain_NewBudgetDetail* Get() { return s_Instance; }

    // Finds the window (hidden), the cells and lines, and binds their clicks.
    void Init();
    // The in-game frame time added; computes once more than 501 ms have gathered (the first call at once).
    void Refresh();
    void Refresh(int64_t elapsedMs);
    // Computes and writes now.
    void Compute();

    qoWidget* GetWindow() const { return m_Window; }
    const gmoBudgetFigures& GetFigures() const { return m_Figures; }
    gmoBudgetFigures& GetFigures() { return m_Figures; }

    // The colouring of a cell of the grid (row 6 the town) and of a service line by its transmit kind (-1 none).
    static void ColourCell(int32_t column, int32_t row);
    static void ColourServiceKind(int32_t kind);
    static bool OnServiceLineClick(qoWidget* widget, int32_t button, const qoMouseState* state);

private:
    void WriteFigures();

    qoWidget* m_Window = nullptr;
    qoWidget* m_Cells[4][gmoBudgetFigures::ROWS] = {};
    qoWidget* m_Tourism = nullptr;
    qoWidget* m_Electricity = nullptr;
    qoWidget* m_Waste = nullptr;
    qoWidget* m_Procurement = nullptr;
    qoWidget* m_Safety = nullptr;
    qoWidget* m_Calming = nullptr;
    qoWidget* m_FireProtection = nullptr;
    qoWidget* m_Health = nullptr;
    qoWidget* m_Education = nullptr;
    qoWidget* m_Land = nullptr;
    qoWidget* m_Loans = nullptr;
    qoWidget* m_Roads = nullptr;
    qoWidget* m_Leisure = nullptr;
    qoWidget* m_Needs = nullptr;
    qoWidget* m_IncomeTitle = nullptr;
    qoWidget* m_Income = nullptr;
    qoWidget* m_Expenses = nullptr;
    qoWidget* m_Balance = nullptr;
    qoWidget* m_EndOfMonth = nullptr;
    int64_t m_Elapsed = REFRESH_MS + 1;
    gmoBudgetFigures m_Figures;

    static inline LowInterfaceDomain_NewBudgetDetail* s_Instance = nullptr;
};
