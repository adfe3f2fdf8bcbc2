// LowInterfaceDomain_NewBudgetDetail: the budget's detail window, the monthly balance by culture and service.
#include "LowInterfaceDomain_NewBudgetDetail.h"

#include "LowInterfaceDomain_NewBudget.h"
#include "genModuleChrono.h"
#include "gmoFindWidget.h"
#include "gmoPannelManager.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simArbreTechnoModule.h"
#include "simBuildingColor.h"
#include "simCity.h"
#include "simElectricityManager.h"
#include "simEmprunt.h"
#include "simEmpruntManager.h"
#include "simMediaReportRequest.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"
#include "srdRoadManager.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const s_DetailOwner = "LowInterfaceDomain_NewBudgetDetail";
// The position is the row number used in m_Cells, in the cells' user values and as the culture
// passed to the colouring. Rows 0 to 5 are the cultures and row 6 their sum line, so a changed
// order would colour the wrong buildings.
const char* const s_RowSuffixes[gmoBudgetFigures::ROWS] = {"_SUIT",   "_PREPPY", "_ALLAM",      "_LOWLIFE",
                                                           "_FRINGE", "_BOBO",   "_PREVIS_MENS"};
// Indexed by column, so the order must agree with the COLUMN_ constants. Column 0 with row 0 gives
// WID_NEWBUDGET_INFO_LOGEMENTS_SUIT.
const char* const s_CellPrefixes[4] = {"WID_NEWBUDGET_INFO_LOGEMENTS", "WID_NEWBUDGET_INFO_INDUSTRIES",
                                       "WID_NEWBUDGET_INFO_LOISIRS", "WID_NEWBUDGET_INFO_TOTAL_NEEDS_CULT"};

// The user value of a cell: its column times 16 plus its row; of a service line: 256 plus its transmit kind + 1.
constexpr int32_t s_LineBase = 256;

qoWidget* FindDetail(const char* name)
{
    return gmoFindWidget(name, s_DetailOwner);
}

// Decodes the number stored by BindDetailClick. A cell with 53 gives column 3 and row 5; a service
// line with 262 gives kind 5. The highest cell value is 3 * 16 + 6 = 54, so cells never reach the
// service range at 256.
bool OnDetailCellClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    const int32_t value = gmoUserValue::GetNumberOr(widget, -1);
    if (value < 0)
        return true;
    if (value >= s_LineBase)
        LowInterfaceDomain_NewBudgetDetail::ColourServiceKind(value - s_LineBase - 1);
    else
        LowInterfaceDomain_NewBudgetDetail::ColourCell(value / 16, value % 16);
    return true;
}

// Value and handler are set together, since the handler knows the clicked widget only by its
// number. A missing widget is skipped.
void BindDetailClick(qoWidget* widget, int32_t value, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget == nullptr)
        return;
    gmoUserValue::SetNumber(widget, value);
    widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

// Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
// Infinity and NaN become 0, as they have no integer value to convert to.
int32_t DetailRounded(float value)
{
    return std::isfinite(value) ? int32_t(std::lround(value)) : 0;
}

} // namespace

LowInterfaceDomain_NewBudgetDetail::LowInterfaceDomain_NewBudgetDetail()
{
    s_Instance = this;
}

LowInterfaceDomain_NewBudgetDetail::~LowInterfaceDomain_NewBudgetDetail()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

void LowInterfaceDomain_NewBudgetDetail::Init()
{
    m_Window = FindDetail("WID_NEWBUDGET_INFO");
    if (m_Window != nullptr)
        m_Window->SetVisibleAndEnable(false);
    for (int32_t column = 0; column < 4; ++column)
        for (int32_t row = 0; row < gmoBudgetFigures::ROWS; ++row)
        {
            char name[96];
            // Two cells of row 6 do not follow the prefix and suffix pattern and are named in
            // full.
            if (row == 6 && column == COLUMN_LEISURE)
                std::snprintf(name, sizeof(name), "WID_NEWBUDGET_INFO_LOISIRS");
            else if (row == 6 && column == COLUMN_TOTAL)
                std::snprintf(name, sizeof(name), "WID_NEWBUDGET_INFO_TOTAL_PREVIS_MENS");
            else
                std::snprintf(name, sizeof(name), "%s%s", s_CellPrefixes[column], s_RowSuffixes[row]);
            m_Cells[column][row] = FindDetail(name);
            // Row 6's leisure cell is the generic leisure line, bound with the lines below.
            if (!(row == 6 && column == COLUMN_LEISURE))
                BindDetailClick(m_Cells[column][row], column * 16 + row, OnDetailCellClick);
        }
    // Only displayed: no click is bound to it.
    m_Tourism = FindDetail("WID_NEWBUDGET_INFO_TOURISM");
    // Each entry holds the address of the member to fill, so one loop finds and binds all the
    // lines. Kind -1 marks a line without a service kind: it is stored as 256, which still counts
    // as a service line, and its click only resets the colouring.
    struct Line
    {
        qoWidget** m_Widget;
        const char* m_Name;
        int32_t m_Kind;
    } lines[] = {
        {&m_Electricity, "WID_NEWBUDGET_INFO_ELECTRICITY", -1},
        {&m_Waste, "WID_NEWBUDGET_INFO_WASTE", -1},
        {&m_Procurement, "WID_NEWBUDGET_INFO_APPRO", 6},
        {&m_Safety, "WID_NEWBUDGET_INFO_SECURITE", 1},
        {&m_Calming, "WID_NEWBUDGET_INFO_CALMEFFECT", 15},
        {&m_FireProtection, "WID_NEWBUDGET_INFO_FIREPROTECT", 16},
        {&m_Health, "WID_NEWBUDGET_INFO_SANTE", 5},
        {&m_Education, "WID_NEWBUDGET_INFO_EDUCATION", 3},
        {&m_Land, "WID_NEWBUDGET_INFO_CADREDEVIE", 0},
        {&m_Loans, "WID_NEWBUDGET_INFO_EMPRUNT", -1},
        {&m_Roads, "WID_NEWBUDGET_INFO_RESEAU_ROUTIER", -1},
        {&m_Leisure, "WID_NEWBUDGET_INFO_LOISIRS", 4},
        {&m_Needs, "WID_NEWBUDGET_INFO_TOTAL_NEEDS_GENERIQUES", 23},
    };
    for (const Line& line : lines)
    {
        *line.m_Widget = FindDetail(line.m_Name);
        BindDetailClick(*line.m_Widget, s_LineBase + line.m_Kind + 1, OnServiceLineClick);
    }
    m_IncomeTitle = FindDetail("WID_NEWBUDGET_INFO_TITLE_TOTAL_INCOMING");
    m_Income = FindDetail("WID_NEWBUDGET_DETAIL_RECETTES");
    m_Expenses = FindDetail("WID_NEWBUDGET_DETAIL_DEPENSES");
    m_Balance = FindDetail("WID_NEWBUDGET_DETAIL_BALANCE_ACTUELLE");
    m_EndOfMonth = FindDetail("WID_NEWBUDGET_DETAIL_SOLDE_FINDEMOIS");
}

void LowInterfaceDomain_NewBudgetDetail::Refresh()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    // Without a clock no time passes, so the calculation is not reached by this call.
    Refresh(clock != nullptr ? clock->GetGameModeFrameTime() : 0);
}

void LowInterfaceDomain_NewBudgetDetail::Refresh(int64_t elapsedMs)
{
    // Negative times count as 0. The calculation runs only once the sum is above REFRESH_MS, not
    // at it, and the excess is dropped, so a long frame causes one calculation and not several.
    m_Elapsed += elapsedMs > 0 ? elapsedMs : 0;
    if (m_Elapsed <= REFRESH_MS)
        return;
    m_Elapsed = 0;
    Compute();
}

void LowInterfaceDomain_NewBudgetDetail::Compute()
{
    const LowInterfaceDomain_NewBudget* panel = LowInterfaceDomain_NewBudget::Get();
    const bool filter = panel != nullptr && panel->IsLossFilterOn();
    // Starts from fresh figures each time, because the loan payments below are added up and would
    // otherwise grow with every refresh.
    m_Figures = gmoBudgetFigures();
    m_Figures.Accumulate(gmoBudgetFigures::GatherEntries(), filter);
    if (simElectricityManager* utilities = simElectricityManager::Get())
    {
        m_Figures.m_ElectricityMoney = utilities->GetElectricityResult();
        m_Figures.m_ElectricityBalance = utilities->GetElectricityBalance();
        m_Figures.m_ElectricityFactor = utilities->m_ElectricityPriceFactor;
        m_Figures.m_WasteMoney = utilities->GetWasteResult();
        m_Figures.m_WasteBalance = utilities->GetWasteBalance();
        m_Figures.m_WasteFactor = utilities->m_WastePriceFactor;
        // The reports get the balances as they come from the manager; rounding is applied only
        // later, for the scoring.
        if (simMediaReportRequest* reports = simMediaReportRequest::Get())
        {
            reports->CheckEnergy(m_Figures.m_ElectricityBalance, m_Figures.m_ElectricityMoney,
                                 m_Figures.m_ElectricityFactor);
            reports->CheckWaste(m_Figures.m_WasteBalance, m_Figures.m_WasteMoney, m_Figures.m_WasteFactor);
        }
    }
    if (const srdRoadManager* roads = srdRoadManager::Get())
        m_Figures.m_RoadUpkeep = DetailRounded(roads->GetUpkeepTotal());
    const simCity* city = simCity::Get();
    // Each instalment is cut to a whole number before it is added, so two of 12.9 make 24 and not
    // 25. Instalments that are not finite are left out.
    if (const simEmpruntManager* loans = city != nullptr ? city->GetLoans() : nullptr)
        for (uint32_t i = 0; i < loans->GetLoanCount(); ++i)
            if (const simEmprunt* loan = loans->GetLoan(i); loan != nullptr && std::isfinite(loan->GetInstalment()))
                m_Figures.m_LoanPayments += int32_t(loan->GetInstalment());
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    // Has to follow the utilities, road and loan figures, since the income, needs and balance read
    // below are totals. Without a current player the money counts as 0.
    m_Figures.Total(player != nullptr ? player->GetMoney() : 0.0f);
    WriteFigures();
    if (simArbreTechnoModule* technology = simArbreTechnoModule::Get())
        technology->SetMonthIncome(m_Figures.m_Balance);
    if (gmoPannelManager* manager = gmoPannelManager::Get())
        manager->SetMonthBalance(m_Figures.m_Balance);
    // Sorted before the panel gets them, because RefreshLists keeps only the front of each list.
    m_Figures.SortLists();
    if (LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get())
        budget->RefreshLists(m_Figures.m_Profitable, m_Figures.m_LossMaking);
    // Here the first index of m_Cells is the row: these are the three columns of row 6. Without a
    // city the citizen count is 0.
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateBudget(city != nullptr ? city->GetCitizenCount() : 0, m_Figures.m_Income, m_Figures.m_Needs,
                              m_Figures.m_Cells[6][0], m_Figures.m_Cells[6][1], m_Figures.m_Cells[6][2],
                              DetailRounded(m_Figures.m_ElectricityBalance), DetailRounded(m_Figures.m_WasteBalance),
                              m_Figures.m_Tourism);
}

void LowInterfaceDomain_NewBudgetDetail::WriteFigures()
{
    const gmoBudgetFigures& f = m_Figures;
    // Stops before row 6, whose total cell shows the income and is written further down.
    for (int32_t row = 0; row < 6; ++row)
        gmoSetMoneyText(m_Cells[COLUMN_TOTAL][row], f.RowTotal(row));
    // The widgets are indexed by column then row, the figures by row then column; swapping one
    // pair would put amounts in the wrong cells.
    for (int32_t row = 0; row < gmoBudgetFigures::ROWS; ++row)
        for (int32_t column = 0; column < 3; ++column)
            gmoSetMoneyText(m_Cells[column][row], f.m_Cells[row][column]);
    for (qoWidget* widget : {m_Cells[COLUMN_TOTAL][6], m_Income, m_IncomeTitle})
        gmoSetMoneyText(widget, f.m_Income);
    gmoSetMoneyText(m_Procurement, f.m_Procurement);
    gmoSetMoneyText(m_Safety, f.m_Safety);
    gmoSetMoneyText(m_Calming, f.m_Calming);
    gmoSetMoneyText(m_FireProtection, f.m_FireProtection);
    gmoSetMoneyText(m_Health, f.m_Health);
    gmoSetMoneyText(m_Education, f.m_Education);
    gmoSetMoneyText(m_Land, f.m_Land);
    // Upkeep and loan payments are held as positive amounts and shown as costs: an upkeep of 300
    // appears as -300.
    gmoSetMoneyText(m_Roads, -f.m_RoadUpkeep);
    // The generic leisure line is row 6's leisure cell too: it shows the leisure sum.
    gmoSetMoneyText(m_Leisure, f.m_Leisure);
    gmoSetMoneyText(m_Electricity, f.m_ElectricityBalance);
    gmoSetMoneyText(m_Waste, f.m_WasteBalance);
    gmoSetMoneyText(m_Tourism, f.m_Tourism);
    gmoSetMoneyText(m_Loans, -f.m_LoanPayments);
    gmoSetMoneyText(m_Needs, f.m_Needs);
    // The expenses field shows the same sum as the needs line.
    gmoSetMoneyText(m_Expenses, f.m_Needs);
    gmoSetMoneyText(m_Balance, f.m_Balance);
    gmoSetMoneyText(m_EndOfMonth, f.m_EndOfMonth);
}

void LowInterfaceDomain_NewBudgetDetail::ColourCell(int32_t column, int32_t row)
{
    simBuildingColor::SetDisplayFlag(0, 0);
    // Any row outside 0 to 5 is treated as 6, the sum over the cultures. The leisure colouring
    // takes ALL_CULTURES for that case, while ShowProfit gets the 6 itself.
    const int32_t culture = row >= 0 && row < 6 ? row : 6;
    switch (column)
    {
    case COLUMN_LEISURE:
        simBuildingColor::ShowLuxuryProfit(culture == 6 ? simBuildingColor::ALL_CULTURES : culture);
        break;
    case COLUMN_HOUSING:
    case COLUMN_INDUSTRY:
    case COLUMN_TOTAL:
        simBuildingColor::ShowProfit(culture);
        break;
    default:
        break;
    }
}

void LowInterfaceDomain_NewBudgetDetail::ColourServiceKind(int32_t kind)
{
    // The reset comes before the kind is checked, so a line of kind -1, such as roads or loans,
    // still removes the earlier colouring.
    simBuildingColor::SetDisplayFlag(0, 0);
    if (kind >= 0)
        simBuildingColor::ShowEmitters(kind);
}

bool LowInterfaceDomain_NewBudgetDetail::OnServiceLineClick(qoWidget* widget, int32_t button, const qoMouseState* state)
{
    // Shares the cell handler because the widget's number alone selects the branch; values from
    // 256 up lead to ColourServiceKind.
    return OnDetailCellClick(widget, button, state);
}
