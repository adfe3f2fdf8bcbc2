// LowInterfaceDomain_NewBudget: the budget panel of the lower interface: money, detail, lists, graph and loans.
#include "LowInterfaceDomain_NewBudget.h"

#include "LowInterfaceDomain_BudgetLoan.h"
#include "LowInterfaceDomain_NewBudgetDetail.h"
#include "gmoCenterCameraOn.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "simBuildingColor.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "uniSelectionModule.h"

#include <cmath>
#include <cstdio>

namespace {

// Second argument of each widget lookup in this source, both through FindBudget and in the direct
// gmoFindWidget calls.
const char* const s_BudgetOwner = "LowInterfaceDomain_NewBudget";

qoWidget* FindBudget(const char* name)
{
    return gmoFindWidget(name, s_BudgetOwner);
}

void BudgetShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// Stores the handler in the widget's single button-up slot, so binding again replaces the earlier
// handler. A widget that was not found is skipped, which lets Init go on without it.
void BudgetBindClick(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

// The callback slot takes a plain function pointer with no room for an object. The action is
// therefore a template argument, which gives one function per action, and the panel is reached
// through Get(). Without a panel the click does nothing and still returns true.
template <void (LowInterfaceDomain_NewBudget::*Action)()> bool BudgetAction(qoWidget*, int32_t, const qoMouseState*)
{
    if (LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get())
        (budget->*Action)();
    return true;
}

// The construction panel back to its base state before a window of the panel opens.
void BudgetCloseConstruction()
{
    if (gmoConstructionPanel* construction = gmoConstructionPanel::Get())
        construction->HideSubPanels();
}

// Same as BudgetAction, but the construction panel's sub-panels are hidden first. The detail,
// graph, loan and hint buttons use it; the list toggles and the filter open no window and use
// BudgetAction.
template <void (LowInterfaceDomain_NewBudget::*Action)()>
bool BudgetWindowButton(qoWidget*, int32_t, const qoMouseState*)
{
    BudgetCloseConstruction();
    if (LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get())
        (budget->*Action)();
    return true;
}

// Rewrites the current money on each update of the panel's root widget. The fraction is cut
// towards zero, so 1234.9 is shown from 1234 and -1234.9 from -1234. Without a current player the
// old text stays.
void BudgetOnUpdate(qoWidget*, bool, bool)
{
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    if (player != nullptr)
        gmoSetMoneyText(gmoFindWidget("WID_NEWBUDGET_DETAIL_SOLDE_ACTUEL", s_BudgetOwner),
                        std::trunc(double(player->GetMoney())));
}

bool BudgetOnGoTo(qoWidget* widget, int32_t, const qoMouseState*)
{
    LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get();
    // A widget without a number gives -1, which is dropped here, so the division into list and
    // button below only sees values from 0 up.
    const int32_t value = gmoUserValue::GetNumberOr(widget, -1);
    if (budget == nullptr || value < 0)
        return true;
    // User values 0-2 go-to of the profitable list, 16-18 of the loss-making list.
    const bool profitable = value < 16;
    const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(budget->GetListBox(profitable));
    budget->GoToLine(profitable, (list != nullptr ? list->GetFirstVisibleLine() : 0) + value % 16);
    return true;
}

bool BudgetOnListSelect(qoWidget* widget, int32_t, const qoMouseState*)
{
    LowInterfaceDomain_NewBudget* budget = LowInterfaceDomain_NewBudget::Get();
    const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(widget);
    if (budget == nullptr || list == nullptr)
        return false;
    // One handler serves both list boxes: the widget compared with the profitable box tells which
    // list was clicked. GoToLine drops a selected line outside the stored list, such as a negative
    // one.
    budget->GoToLine(widget == budget->GetListBox(true), list->GetSelectedLine());
    return false;
}

} // namespace

LowInterfaceDomain_NewBudget::LowInterfaceDomain_NewBudget()
{
    // Published before the children are created, because the callbacks and the detail window's
    // calculation reach the panel through Get().
    s_Instance = this;
    m_Detail = qkNEW(qkMEM_CAT_DEFAULT, LowInterfaceDomain_NewBudgetDetail);
    m_Loan = qkNEW(qkMEM_CAT_DEFAULT, LowInterfaceDomain_BudgetLoan);
    m_Graph = qkNEW(qkMEM_CAT_DEFAULT, LowInterfaceDomain_TreasuryGraph);
}

LowInterfaceDomain_NewBudget::~LowInterfaceDomain_NewBudget()
{
    // The children go in the reverse order of their creation, while Get() still returns this
    // panel. The check below leaves the pointer alone if a later panel has taken it over.
    qkDELETE(m_Graph);
    qkDELETE(m_Loan);
    qkDELETE(m_Detail);
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool LowInterfaceDomain_NewBudget::Init()
{
    // The children find their own widgets first; the base class Init comes last, once the root id
    // is set, and its result is what the caller gets.
    m_Detail->Init();
    m_Loan->Init();
    m_Graph->Init();
    m_Panel = FindBudget("WID_NEWBUDGET");
    if (m_Panel != nullptr)
    {
        SetRootId(m_Panel->GetId());
        m_Panel->CreateCallbackTable()->m_OnUpdate = BudgetOnUpdate;
    }
    m_Money = FindBudget("WID_NEWBUDGET_DETAIL_SOLDE_ACTUEL");
    m_DetailButton = FindBudget("WID_BUTTON_NEWBUDGET_INFO");
    BudgetBindClick(m_DetailButton, BudgetWindowButton<&LowInterfaceDomain_NewBudget::OnDetailButton>);
    m_GraphButton = FindBudget("WID_BUTTON_NEWBUDGET_COURBE");
    BudgetBindClick(m_GraphButton, BudgetWindowButton<&LowInterfaceDomain_NewBudget::OnGraphButton>);
    m_LoanButton = FindBudget("BUT_EMPRUNT");
    BudgetBindClick(m_LoanButton, BudgetWindowButton<&LowInterfaceDomain_NewBudget::OnLoanButton>);
    m_HintButton = FindBudget("BUT_OPENCLOSE_WID_NEWBUDGET_HINTDETAIL");
    BudgetBindClick(m_HintButton, BudgetWindowButton<&LowInterfaceDomain_NewBudget::OnHintButton>);
    m_Hint = FindBudget("WID_NEWBUDGET_HINTDETAIL");
    m_ProfitList = FindBudget("LISTBOX_NEWBUDGET_BATIMENTS_RENTABLES");
    m_LossList = FindBudget("LISTBOX_NEWBUDGET_BATIMENTS_DEFICITAIRES");
    for (qoWidget* list : {m_ProfitList, m_LossList})
        if (list != nullptr)
        {
            list->SetVisibleAndEnable(true);
            // The line under the press is the list's selected line when the button comes up.
            list->CreateCallbackTable()->m_OnButtonUp = BudgetOnListSelect;
        }
    m_ProfitToggle = FindBudget("BUT_NEWBUDGET_SHOW_BATIMENTS_RENTABLES");
    BudgetBindClick(m_ProfitToggle, BudgetAction<&LowInterfaceDomain_NewBudget::ToggleProfitable>);
    m_LossToggle = FindBudget("BUT_NEWBUDGET_SHOW_BATIMENTS_DEFICITAIRES");
    BudgetBindClick(m_LossToggle, BudgetAction<&LowInterfaceDomain_NewBudget::ToggleLossMaking>);
    // The titles get the same actions as the toggle buttons, so a click on either flips the same
    // flag.
    BudgetBindClick(FindBudget("WID_NEWBUDGET_LISTE_BATIMENTS_RENTABLES_TITLE"),
                    BudgetAction<&LowInterfaceDomain_NewBudget::ToggleProfitable>);
    BudgetBindClick(FindBudget("WID_NEWBUDGET_LISTE_BATIMENTS_DEFICITAIRES_TITLE"),
                    BudgetAction<&LowInterfaceDomain_NewBudget::ToggleLossMaking>);
    m_Filter = FindBudget("BUT_NEWBUDGET_SHOW_BATIMENTS_DEFICITAIRES_FILTRE");
    BudgetBindClick(m_Filter, BudgetAction<&LowInterfaceDomain_NewBudget::OnFilter>);
    // Emptied first so that a second Init does not append another set of buttons behind the old
    // ones.
    m_ProfitGoTo.clear();
    m_LossGoTo.clear();
    for (int32_t i = 0; i < GOTO_BUTTONS; ++i)
    {
        char name[80];
        // Widget names count from 1 and user values from 0: i = 0 gives the name ending in _1,
        // with value 0 in the profitable list and 16 in the loss-making one. BudgetOnGoTo undoes
        // this numbering, so both places must change together.
        std::snprintf(name, sizeof(name), "BUT_NEWBUDGET_SHOW_LISTE_BATIMENTS_RENTABLES_%d", i + 1);
        m_ProfitGoTo.push_back(FindBudget(name));
        std::snprintf(name, sizeof(name), "BUT_NEWBUDGET_SHOW_LISTE_BATIMENTS_DEFICITAIRES_%d", i + 1);
        m_LossGoTo.push_back(FindBudget(name));
        gmoUserValue::SetNumber(m_ProfitGoTo.back(), i);
        gmoUserValue::SetNumber(m_LossGoTo.back(), 16 + i);
        for (qoWidget* button : {m_ProfitGoTo.back(), m_LossGoTo.back()})
        {
            BudgetBindClick(button, BudgetOnGoTo);
            BudgetShown(button, false);
        }
    }
    m_ProfitableShown = false;
    m_LossMakingShown = false;
    return gmoInterfacePanel::Init();
}

void LowInterfaceDomain_NewBudget::Show()
{
    gmoInterfacePanel::Show();
    BudgetShown(m_Panel, true);
}

bool LowInterfaceDomain_NewBudget::IsVisible() const
{
    // Without a root widget the base class flag is the only record of the panel being shown.
    return m_Panel != nullptr ? m_Panel->IsVisible() : m_Shown;
}

void LowInterfaceDomain_NewBudget::Close()
{
    // The colours are reset directly and not through ApplyColouring, which would also end the
    // current selection.
    simBuildingColor::SetDisplayFlag(1, 0);
    m_ProfitableShown = false;
    m_LossMakingShown = false;
    HideWindows();
    Hide();
}

void LowInterfaceDomain_NewBudget::HideWindows()
{
    BudgetShown(m_Detail->GetWindow(), false);
    m_Loan->Hide();
    BudgetShown(m_Graph->GetWidget(), false);
    BudgetShown(m_Hint, false);
    // State 1 is released and 2 is pressed. Handlers that decide by the old button or window state
    // must read it before calling HideWindows, since afterwards all four buttons are released and
    // the windows hidden.
    for (qoWidget* button : {m_DetailButton, m_GraphButton, m_LoanButton, m_HintButton})
        SetButtonState(button, 1);
}

void LowInterfaceDomain_NewBudget::ProcessFrame()
{
    // Must run while the detail window is hidden too: its calculation also fills the building
    // lists and feeds the technology, panel manager and scoring modules.
    m_Detail->Refresh();
}

bool LowInterfaceDomain_NewBudget::IsLossFilterOn() const
{
    // Released (state 1), the loss-making list leaves the service buildings out.
    return GetButtonState(m_Filter) == 1;
}

void LowInterfaceDomain_NewBudget::FillList(qoWidget* listWidget, const std::vector<gmoBudgetBuildingLine>& lines)
{
    qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(listWidget);
    if (list == nullptr)
        return;
    const int32_t count = int32_t(lines.size());
    // With an unchanged line count the existing lines are rewritten in place; any other count
    // empties the box and adds the lines anew. Going from 5 lines to 0 therefore just empties it.
    const bool inPlace = list->GetNbLines() == count;
    if (!inPlace)
        list->Reset();
    for (int32_t i = 0; i < count; ++i)
    {
        qoWidgetListBoxLine* line = inPlace ? list->GetLine(i) : list->AddLine();
        if (line == nullptr)
            continue;
        char amount[16];
        std::snprintf(amount, sizeof(amount), "%d", int32_t(lines[size_t(i)].m_Amount));
        const qkUniString amountText = qkToWideString(qkString(amount));
        qoWidget* nameCell = line->GetCell(0);
        qoWidget* amountCell = line->GetCell(1);
        // Texts are set only when they differ, so a refresh with the same figures leaves the cells
        // untouched.
        if (nameCell != nullptr && !(nameCell->GetText() == lines[size_t(i)].m_Name))
            nameCell->SetText(lines[size_t(i)].m_Name);
        if (amountCell != nullptr && !(amountCell->GetText() == amountText))
            amountCell->SetText(amountText);
        // Written on every pass, even when the name is unchanged, because another building of the
        // same name may now hold this line.
        if (nameCell != nullptr)
            gmoUserValue::SetPointer(nameCell, gmoUserKind::Entity, lines[size_t(i)].m_Entity);
    }
}

void LowInterfaceDomain_NewBudget::RefreshLists(const std::vector<gmoBudgetBuildingLine>& profitable,
                                                const std::vector<gmoBudgetBuildingLine>& lossMaking)
{
    // Copies are kept because GoToLine later uses a box line number as an index into them; box and
    // vector must hold the same lines in the same order. The cut keeps the front, so the caller
    // has to pass the lists already sorted.
    m_Profitable = profitable;
    m_LossMaking = lossMaking;
    if (m_Profitable.size() > gmoBudgetFigures::LIST_LINES)
        m_Profitable.resize(gmoBudgetFigures::LIST_LINES);
    if (m_LossMaking.size() > gmoBudgetFigures::LIST_LINES)
        m_LossMaking.resize(gmoBudgetFigures::LIST_LINES);
    FillList(m_ProfitList, m_Profitable);
    FillList(m_LossList, m_LossMaking);
    for (qoWidget* button : m_ProfitGoTo)
        BudgetShown(button, false);
    for (qoWidget* button : m_LossGoTo)
        BudgetShown(button, false);
    const qoWidgetListBox* profit = dynamic_cast<const qoWidgetListBox*>(m_ProfitList);
    const qoWidgetListBox* loss = dynamic_cast<const qoWidgetListBox*>(m_LossList);
    // The box's own line count decides; the stored list stands in only when the widget is no list
    // box.
    BudgetShown(m_ProfitToggle, profit != nullptr ? profit->GetNbLines() > 0 : !m_Profitable.empty());
    BudgetShown(m_LossToggle, loss != nullptr ? loss->GetNbLines() > 0 : !m_LossMaking.empty());
}

void LowInterfaceDomain_NewBudget::ApplyColouring()
{
    // Ending the selection clears the panel's flags through the selection's hook: the new ones are kept.
    const bool profitable = m_ProfitableShown;
    const bool lossMaking = m_LossMakingShown;
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Select(nullptr);
    m_ProfitableShown = profitable;
    m_LossMakingShown = lossMaking;
    // Flag 0 goes with either list being coloured and 1 with neither. Switching on the profitable
    // list alone gives flag 0 and ShowCarpetProfit(true, false); switching it off again gives flag
    // 1 and two false values.
    simBuildingColor::SetDisplayFlag(m_ProfitableShown || m_LossMakingShown ? 0 : 1, 0);
    simBuildingColor::ShowCarpetProfit(m_ProfitableShown, m_LossMakingShown);
}

void LowInterfaceDomain_NewBudget::ToggleProfitable()
{
    m_ProfitableShown = !m_ProfitableShown;
    ApplyColouring();
}

void LowInterfaceDomain_NewBudget::ToggleLossMaking()
{
    m_LossMakingShown = !m_LossMakingShown;
    ApplyColouring();
}

// Changes the flags only and leaves the map colours as they are. ApplyColouring counts on this
// when it saves the flags, ends the selection and puts them back.
void LowInterfaceDomain_NewBudget::ClearFlags()
{
    m_ProfitableShown = false;
    m_LossMakingShown = false;
}

void LowInterfaceDomain_NewBudget::OnFilter()
{
    // Only the stored lines go, so GoToLine finds no valid index until the next RefreshLists. The
    // boxes keep their lines until then, and the next calculation reads the new filter state.
    m_Profitable.clear();
    m_LossMaking.clear();
}

void LowInterfaceDomain_NewBudget::GoToLine(bool profitable, int32_t index)
{
    const std::vector<gmoBudgetBuildingLine>& lines = profitable ? m_Profitable : m_LossMaking;
    // Checked before the selection is touched, so an invalid line leaves both selection and camera
    // as they were.
    if (index < 0 || size_t(index) >= lines.size())
        return;
    uniSelectionModule* selection = uniSelectionModule::Get();
    if (selection != nullptr)
        selection->Select(nullptr);
    gmoCenterCameraOn(lines[size_t(index)].m_Position);
    if (selection != nullptr)
        selection->Select(lines[size_t(index)].m_Entity);
}

void LowInterfaceDomain_NewBudget::OnDetailButton()
{
    qoWidget* window = m_Detail->GetWindow();
    // The window's visibility decides, not the button state. Closing goes through HideWindows and
    // hides the other windows too, while opening hides the loan window and the hint but leaves the
    // graph.
    if (window != nullptr && window->IsVisible())
    {
        HideWindows();
        return;
    }
    BudgetShown(window, true);
    if (m_Loan->IsOpen())
        m_Loan->Hide();
    if (m_Hint != nullptr && m_Hint->IsVisible())
    {
        BudgetShown(m_Hint, false);
        SetButtonState(m_HintButton, 1);
    }
}

void LowInterfaceDomain_NewBudget::OnGraphButton()
{
    // The state is read as the click left it: released means the graph is to be closed.
    if (GetButtonState(m_GraphButton) == 1)
    {
        HideWindows();
        return;
    }
    qoWidget* graph = m_Graph->GetWidget();
    if (graph == nullptr)
        return;
    // The graph's bottom edge is put on the top edge of the city widget, keeping its x: a city at
    // y 600 and a graph 200 high give y 400. This is redone at each opening, so it follows a moved
    // city widget.
    if (const qoWidget* city = gmoFindWidget("WID_CITY", s_BudgetOwner))
        graph->SetPositionAndUpdate(graph->GetX(), city->GetY() - graph->GetHeight());
    BudgetShown(graph, true);
}

void LowInterfaceDomain_NewBudget::OnLoanButton()
{
    // Read before HideWindows, which closes the loan window and would make every click look like
    // an opening. The button is pressed again afterwards because HideWindows has released it.
    const bool open = m_Loan->IsOpen();
    HideWindows();
    if (!open)
    {
        m_Loan->Show();
        SetButtonState(m_LoanButton, 2);
    }
}

void LowInterfaceDomain_NewBudget::OnHintButton()
{
    // Saved first because HideWindows sets this button to 1. If the click left it at 2, the state
    // is restored and the hint shown; otherwise everything stays hidden.
    const int32_t state = GetButtonState(m_HintButton);
    HideWindows();
    if (state == 2)
    {
        SetButtonState(m_HintButton, 2);
        BudgetShown(m_Hint, true);
    }
}
