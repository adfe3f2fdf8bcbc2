// Tests of the budget panel over its widgets and a city with two players: the detail written headless with the
// loans and the money colours, the figures reaching the technology tree and scoring with the panel closed, the
// loan window's typed amount, its repeating up button and the loan booked to the acting player only.
#include "LowInterfaceDomain_BudgetLoan.h"
#include "LowInterfaceDomain_NewBudget.h"
#include "LowInterfaceDomain_NewBudgetDetail.h"
#include "entWorldEdit.h"
#include "gmoGraphColors.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simArbreTechnoModule.h"
#include "simCity.h"
#include "simEmprunt.h"
#include "simEmpruntManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"
#include "simScoringObjectiveCat.h"
#include "simScoringVictory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string BudgetText(const qoWidget* widget)
{
    return widget != nullptr ? std::string(qkToNarrow(widget->GetText()).c_str()) : std::string("<none>");
}

// Builds by hand the widgets that the panel is initialised with, and a city and players for it to
// work on. No frame loop runs: the tests call the loan and detail parts of the panel directly and
// read the results back from the widgets' texts.
class gmoBudgetPanelTest : public ::testing::Test
{
protected:
    // The players and widgets are in place before Init and InitRoot run. Player 2 is the current
    // one and holds another sum than player 1, so an amount read or booked for the wrong player
    // shows in the numbers.
    void SetUp() override
    {
        m_Players.CreatePlayers(3);
        m_Players.SetCurrentPlayer(2);
        m_Players.GetPlayer(1)->SetMoney(1000.0f);
        m_Players.GetPlayer(2)->SetMoney(5000.0f);
        m_Panel = std::make_unique<LowInterfaceDomain_NewBudget>();
        Add<qoWidget>("WID_NEWBUDGET");
        for (const char* name :
             {"WID_NEWBUDGET_INFO", "WID_NEWBUDGET_INFO_EMPRUNT", "WID_NEWBUDGET_DETAIL_SOLDE_FINDEMOIS",
              "WID_NEWBUDGET_DETAIL_BALANCE_ACTUELLE", "WID_NEWBUDGET_INFO_TOTAL_PREVIS_MENS", "WID_BUDGET_EMPRUNT",
              "WID_BUDGET_EMPRUNT_NEW_MAXIMUM", "WID_BUDGET_EMPRUNT_NEW_TOTAL",
              "WID_BUDGET_EMPRUNT_ENCOURS_TOTAL_TOTAL", "WID_BUDGET_EMPRUNT_ENCOURS_MENSUALITES_TOTAL",
              "WID_BUDGET_EMPRUNT_NEW_MENSUALITES"})
            Add<qoWidget>(name);
        for (const char* name : {"BUT_BUDGET_EMPRUNT_NEW_UP", "BUT_BUDGET_EMPRUNT_NEW_DOWN", "BUT_EMPRUNT",
                                 "BUT_NEWBUDGET_SHOW_BATIMENTS_DEFICITAIRES_FILTRE"})
            Add<qoWidgetButton>(name);
        Add<qoWidgetEditText>("EDIT_BUDGET_EMPRUNT_NEW");
        Add<qoWidgetListBox>("LIST_BUDGET_EMPRUNT_ENCOURS");
        ASSERT_TRUE(m_Panel->Init());
        m_Panel->InitRoot();
    }
    void TearDown() override { m_Panel.reset(); }

    // Makes a widget of the wanted class without a parent. It is named before it is added, since
    // the tests find it again by that name, and it is not deleted here.
    template <class W> W* Add(const char* name)
    {
        W* widget = qkNEW(0, W);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        m_Widgets.AddWidget(widget, nullptr);
        return widget;
    }
    qoWidget* Find(const char* name) { return m_Widgets.FindWidget(name); }
    // Puts the text straight into the edit field and runs the check by hand; no key event is sent.
    void Type(const char* text)
    {
        qoWidget* edit = Find("EDIT_BUDGET_EMPRUNT_NEW");
        edit->SetText(qkToWideString(qkString(text)));
        m_Panel->GetLoan().CheckTypedText();
    }

    qoWidgetManager m_Widgets;
    gmoGraphColors m_Colours;
    simCity m_City;
    simPlayerManager m_Players{nullptr};
    // Declared last and also reset in TearDown, so the panel goes while the widgets, the city and
    // the players still exist.
    std::unique_ptr<LowInterfaceDomain_NewBudget> m_Panel;
};

// With no loan and no income the month's balance is zero, so the end-of-month line is just player
// 2's 5000, grouped as "5 000". A figure of zero takes the neutral colour, neither gain nor loss.
TEST_F(gmoBudgetPanelTest, WithoutLoansTheTotalsAreZeroAndTheLoanLineIsNeutral)
{
    m_Panel->GetLoan().Show();
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_ENCOURS_TOTAL_TOTAL")), "0.00");
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_ENCOURS_MENSUALITES_TOTAL")), "0.00");
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_NEW_MAXIMUM")), "100000.00");
    m_Panel->GetDetail().Compute();
    qoWidget* loans = Find("WID_NEWBUDGET_INFO_EMPRUNT");
    EXPECT_EQ(BudgetText(loans), "0");
    EXPECT_EQ(loans->GetTextureState(0)->GetTextColor(), m_Colours.GetNeutralColor());
    EXPECT_EQ(BudgetText(Find("WID_NEWBUDGET_DETAIL_SOLDE_FINDEMOIS")), "5 000");
}

TEST_F(gmoBudgetPanelTest, TheFiguresReachTheTechnologyTreeAndScoringWithThePanelClosed)
{
    simArbreTechnoModule technology(nullptr);
    simScoringModule scoring(nullptr);
    simScoringObjectiveCat& income = *scoring.GetVictory(0)->GetObjective(0);
    income.SetCategory(E_SCO_Category_Budget_Income);
    income.m_Value = 1.0f;
    // 77 is a marker in both receivers. It differs from the expected negative payment, so the
    // refresh must have overwritten it.
    income.m_Current = 77.0f;
    technology.SetMonthIncome(77);
    // A running loan: its payment is the month's only figure.
    simEmpruntManager* book = m_City.GetLoans();
    book->AddLoan(book->CreateLoan(10000.0f));
    // The figures are whole numbers, so the payment is truncated the same way before it is
    // compared.
    const int32_t payment = int32_t(book->GetLoan(0)->GetInstalment());
    ASSERT_GT(payment, 0);
    m_Panel->Close();
    ASSERT_FALSE(m_Panel->IsVisible());
    // The first refresh computes at once, the next only past 501 ms.
    m_Panel->GetDetail().Refresh(0);
    EXPECT_EQ(technology.GetMonthIncome(), -payment);
    EXPECT_FLOAT_EQ(income.m_Current, float(-payment));
    // A new marker: it must survive the refresh that is too early. The passed times add up, 501 ms
    // being not yet past the limit and one more, 502 ms, being past it.
    technology.SetMonthIncome(5);
    m_Panel->GetDetail().Refresh(501);
    EXPECT_EQ(technology.GetMonthIncome(), 5);
    m_Panel->GetDetail().Refresh(1);
    EXPECT_EQ(technology.GetMonthIncome(), -payment);
    EXPECT_EQ(BudgetText(Find("WID_NEWBUDGET_INFO_EMPRUNT")), std::to_string(-payment));
    EXPECT_EQ(Find("WID_NEWBUDGET_INFO_EMPRUNT")->GetTextureState(0)->GetTextColor(), m_Colours.GetNegativeColor());
}

// Text after the digits is dropped, an amount above the limit becomes the limit, and a negative
// one also ends at the limit, not at zero. An empty field stays empty, so it can be cleared before
// typing.
TEST_F(gmoBudgetPanelTest, TheTypedAmountStaysANumberWithinTheLargestLoan)
{
    struct Case
    {
        const char* typed;
        const char* expected;
    } cases[] = {{"12a", "12"}, {"999999", "100000"}, {"-5", "100000"}, {"", ""}, {"3500", "3500"}};
    for (const Case& c : cases)
    {
        Type(c.typed);
        EXPECT_EQ(BudgetText(Find("EDIT_BUDGET_EMPRUNT_NEW")), c.expected) << c.typed;
    }
    // The monthly payment shows for a real amount and is blanked for zero.
    Type("1000");
    EXPECT_FALSE(BudgetText(Find("WID_BUDGET_EMPRUNT_NEW_MENSUALITES")).empty());
    Type("0");
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_NEW_MENSUALITES")), "");
}

TEST_F(gmoBudgetPanelTest, ThePreviewOfALoanWithoutInterestIsFinite)
{
    simEmpruntManager* book = m_City.GetLoans();
    // The usual instalment formula divides by a term that is zero when the rate is zero, so this
    // case needs the plain division of the amount by the number of payments.
    book->Taux = 0.0f;
    Type("1000");
    // Five years of ten payments: 1000 / 50.
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_NEW_MENSUALITES")), "20.00");
    // With no payments in a year the count to divide by would be zero; the preview then shows the
    // whole amount as one payment.
    book->NbEcheance_An = 0;
    Type("1000");
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_NEW_MENSUALITES")), "1000.00");
}

TEST_F(gmoBudgetPanelTest, TheUpButtonRepeatsEveryTwentyMillisecondsOfRealTime)
{
    // The limit is no multiple of the step of 100, so the last step has to be cut: 300 + 100 gives
    // 350, not 400.
    m_City.GetLoans()->EmpruntMaximun = 350.0f;
    LowInterfaceDomain_BudgetLoan& loan = m_Panel->GetLoan();
    Type("0");
    // State 2 is the held button and state 1 the released one. UpdateRepeat takes the current time
    // in milliseconds, not the time passed.
    static_cast<qoWidgetButton*>(Find("BUT_BUDGET_EMPRUNT_NEW_UP"))->SetButtonState(2);
    loan.UpdateRepeat(1000);
    EXPECT_EQ(loan.GetAmount(), 100) << "the first step at once";
    loan.UpdateRepeat(1010);
    loan.UpdateRepeat(1020);
    EXPECT_EQ(loan.GetAmount(), 100) << "not before 20 ms have passed";
    loan.UpdateRepeat(1021);
    EXPECT_EQ(loan.GetAmount(), 200);
    // Both calls come 21 ms after the step before, so each one steps: 200 to 300, then 300 to the
    // limit of 350.
    loan.UpdateRepeat(1042);
    loan.UpdateRepeat(1063);
    EXPECT_EQ(loan.GetAmount(), 350) << "never beyond the largest loan";
    // Releasing puts the next repeat back to -1, which is why the down button steps at once at
    // 1065, only 2 ms after the last step: 350 - 100 = 250.
    static_cast<qoWidgetButton*>(Find("BUT_BUDGET_EMPRUNT_NEW_UP"))->SetButtonState(1);
    loan.UpdateRepeat(1064);
    EXPECT_EQ(loan.GetNextRepeat(), -1);
    static_cast<qoWidgetButton*>(Find("BUT_BUDGET_EMPRUNT_NEW_DOWN"))->SetButtonState(2);
    loan.UpdateRepeat(1065);
    EXPECT_EQ(loan.GetAmount(), 250);
}

// The loan raises the acting player's money, 5000 + 2500 = 7500, and lowers what the book still
// lends, 100000 - 2500 = 97500. Afterwards the typed amount is back at zero.
TEST_F(gmoBudgetPanelTest, ALoanIsBookedToTheActingPlayerOnly)
{
    Type("2500");
    m_Panel->GetLoan().TakeLoan();
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(2)->GetMoney(), 7500.0f);
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(1)->GetMoney(), 1000.0f);
    EXPECT_EQ(m_City.GetLoans()->GetLoanCount(), 1u);
    EXPECT_EQ(BudgetText(Find("EDIT_BUDGET_EMPRUNT_NEW")), "0");
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_ENCOURS_TOTAL_TOTAL")), "2500.00");
    EXPECT_EQ(BudgetText(Find("WID_BUDGET_EMPRUNT_NEW_MAXIMUM")), "97500.00");
    // Beyond what the book still lends, or not a finite amount: refused, nothing booked.
    EXPECT_FALSE(entWorldEdit::TakeLoan(2, 97501.0f));
    EXPECT_FALSE(entWorldEdit::TakeLoan(2, -1.0f));
    EXPECT_EQ(m_City.GetLoans()->GetLoanCount(), 1u);
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(2)->GetMoney(), 7500.0f);
    // The player is named by the call, not taken from the current one: player 1 gets the 500
    // although player 2 is current.
    EXPECT_TRUE(entWorldEdit::TakeLoan(1, 500.0f));
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(1)->GetMoney(), 1500.0f);
    EXPECT_FLOAT_EQ(m_Players.GetPlayer(2)->GetMoney(), 7500.0f);
}

} // namespace
