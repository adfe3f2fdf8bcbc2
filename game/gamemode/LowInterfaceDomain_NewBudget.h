// LowInterfaceDomain_NewBudget: the budget panel of the lower interface: money, detail, lists, graph and loans.
#pragma once

#include "LowInterfaceDomain_TreasuryGraph.h"
#include "gmoBudgetFigures.h"
#include "gmoInterfacePanel.h"

#include <vector>

class LowInterfaceDomain_BudgetLoan;
class LowInterfaceDomain_NewBudgetDetail;
class qoWidget;
struct qoMouseState;

// The budget panel, owned by the panel manager. It shows the current money, opens the detail window, the treasury
// graph, the loan window and the hint, and lists the twenty most profitable and most loss-making buildings, which
// its toggles colour on the map and whose lines bring the camera to the building. It owns the detail window (whose
// refresh runs every frame, open or not), the loan window and the treasury graph.
class LowInterfaceDomain_NewBudget : public gmoInterfacePanel
{
public:
    static constexpr int32_t GOTO_BUTTONS = 3;

    LowInterfaceDomain_NewBudget();
    ~LowInterfaceDomain_NewBudget() override;

    static LowInterfaceDomain_NewBudget* Get() { return s_Instance; }

    bool Init() override;
    void Show() override;
    // Standard building colours back, both toggles off, the windows hidden, the panel hidden.
    void Close();
    // The detail, loan, graph and hint windows hidden, their four buttons released.
    void HideWindows();
    bool IsVisible() const;
    // The per-frame work: the current money and the detail's throttled refresh.
    void ProcessFrame();

    // The lists shown (at most twenty lines each), their "show" toggles visible only with lines.
    void RefreshLists(const std::vector<gmoBudgetBuildingLine>& profitable,
                      const std::vector<gmoBudgetBuildingLine>& lossMaking);
    // The toggles and titles flip a list's map colouring; the filter empties both lists.
    void ToggleProfitable();
    void ToggleLossMaking();
    void ClearFlags();
    void OnFilter();
    // A line of a list chosen: camera on the building, the building selected.
    void GoToLine(bool profitable, int32_t index);
    void OnDetailButton();
    void OnGraphButton();
    void OnLoanButton();
    void OnHintButton();

    bool IsLossFilterOn() const;
    bool IsProfitableShown() const { return m_ProfitableShown; }
    bool IsLossMakingShown() const { return m_LossMakingShown; }
    const std::vector<gmoBudgetBuildingLine>& GetProfitable() const { return m_Profitable; }
    const std::vector<gmoBudgetBuildingLine>& GetLossMaking() const { return m_LossMaking; }
    LowInterfaceDomain_NewBudgetDetail& GetDetail() const { return *m_Detail; }
    LowInterfaceDomain_BudgetLoan& GetLoan() const { return *m_Loan; }
    LowInterfaceDomain_TreasuryGraph& GetGraph() const { return *m_Graph; }
    qoWidget* GetListBox(bool profitable) const { return profitable ? m_ProfitList : m_LossList; }

private:
    void ApplyColouring();
    void FillList(qoWidget* listWidget, const std::vector<gmoBudgetBuildingLine>& lines);

    LowInterfaceDomain_NewBudgetDetail* m_Detail = nullptr;
    LowInterfaceDomain_BudgetLoan* m_Loan = nullptr;
    LowInterfaceDomain_TreasuryGraph* m_Graph = nullptr;
    qoWidget* m_Panel = nullptr;
    qoWidget* m_Money = nullptr;
    qoWidget* m_DetailButton = nullptr;
    qoWidget* m_GraphButton = nullptr;
    qoWidget* m_LoanButton = nullptr;
    qoWidget* m_ProfitList = nullptr;
    qoWidget* m_LossList = nullptr;
    qoWidget* m_ProfitToggle = nullptr;
    qoWidget* m_LossToggle = nullptr;
    qoWidget* m_Filter = nullptr;
    qoWidget* m_HintButton = nullptr;
    qoWidget* m_Hint = nullptr;
    std::vector<qoWidget*> m_ProfitGoTo;
    std::vector<qoWidget*> m_LossGoTo;
    bool m_ProfitableShown = false;
    bool m_LossMakingShown = false;
    std::vector<gmoBudgetBuildingLine> m_Profitable;
    std::vector<gmoBudgetBuildingLine> m_LossMaking;

    static inline LowInterfaceDomain_NewBudget* s_Instance = nullptr;
};
