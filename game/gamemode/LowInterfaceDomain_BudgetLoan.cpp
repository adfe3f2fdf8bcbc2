// LowInterfaceDomain_BudgetLoan: the budget's loan window: the running loans and the amount of a new one.
#include "LowInterfaceDomain_BudgetLoan.h"

#include "entWorldEditCommand.h"
#include "genModuleChrono.h"
#include "gmoFindWidget.h"
#include "gmoFormatYearsMonths.h"
#include "gmoInterfacePanel.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "simCity.h"
#include "simEmprunt.h"
#include "simEmpruntManager.h"
#include "simPlayerManager.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Drives the budget's loan window: it takes a typed or stepped amount, limits it to what can still
// be borrowed, and shows the running loans with their totals. Init finds the widgets by name and
// hangs free functions on their callbacks; these reach the object through the static instance
// pointer that the constructor sets. The edit field itself holds the amount: GetAmount parses its
// text and SetAmount writes it, with no copy elsewhere. TakeLoan issues a command instead of
// changing the loan book itself, and the book's change callback refreshes the list.
const char* const s_LoanOwner = "LowInterfaceDomain_BudgetLoan";

qoWidget* FindLoan(const char* name)
{
    return gmoFindWidget(name, s_LoanOwner);
}

// Looked up on every use and null without a city, so each caller has to check the result.
simEmpruntManager* LoanBook()
{
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetLoans() : nullptr;
}

qkUniString LoanMoney(float value)
{
    // A value that is not finite is shown as 0.00. The largest float has 39 digits before the
    // point, so sign, point, two decimals and the end mark still fit into 48 characters.
    char text[48];
    std::snprintf(text, sizeof(text), "%0.02f", std::isfinite(value) ? double(value) : 0.0);
    return qkToWideString(qkString(text));
}

qkUniString LoanInteger(int32_t value)
{
    // The longest text, "-2147483648", takes 12 characters with its end mark.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return qkToWideString(qkString(text));
}

void LoanBindClick(qoWidget* widget, bool (*handler)(qoWidget*, int32_t, const qoMouseState*))
{
    if (widget != nullptr)
        widget->CreateCallbackTable()->m_OnButtonUp = handler;
}

// Makes a plain function out of a member function, since the callback table takes no object. The
// window object is looked up at the click, so without one the click is still answered with true
// but does nothing.
template <void (LowInterfaceDomain_BudgetLoan::*Action)()> bool LoanAction(qoWidget*, int32_t, const qoMouseState*)
{
    if (LowInterfaceDomain_BudgetLoan* loan = LowInterfaceDomain_BudgetLoan::Get())
        (loan->*Action)();
    return true;
}

void LoanOnUpdate(qoWidget*, bool, bool)
{
    LowInterfaceDomain_BudgetLoan* loan = LowInterfaceDomain_BudgetLoan::Get();
    genModuleChrono* clock = genModuleChrono::Get();
    // Without a clock the time handed on is 0.
    if (loan != nullptr)
        loan->UpdateRepeat(clock != nullptr ? clock->GetRealTime() : 0);
}

void LoanOnKey(qoWidget* widget, int32_t kind, intptr_t a, intptr_t, intptr_t, intptr_t)
{
    LowInterfaceDomain_BudgetLoan* loan = LowInterfaceDomain_BudgetLoan::Get();
    if (loan == nullptr || kind != qoWidget::State_KeyDown || widget == nullptr || !widget->IsVisible())
        return;
    // The text is corrected before the key is looked at, so Enter borrows the limited amount and
    // not the one just typed.
    loan->CheckTypedText();
    // Only the low 16 bits are compared as the key code; 13 is Enter.
    if ((uint32_t(a) & 0xFFFFu) == 13)
        loan->TakeLoan();
}

// The loan book's change callback: the list follows each payment step.
void LoanBookChanged()
{
    if (LowInterfaceDomain_BudgetLoan* loan = LowInterfaceDomain_BudgetLoan::Get())
        loan->RefreshList();
}

} // namespace

LowInterfaceDomain_BudgetLoan::LowInterfaceDomain_BudgetLoan()
{
    s_Instance = this;
}

LowInterfaceDomain_BudgetLoan::~LowInterfaceDomain_BudgetLoan()
{
    // The callback is taken back only if it is still this one, so a callback set by another user
    // of the book stays.
    if (simEmpruntManager* book = LoanBook(); book != nullptr && book->m_OnChange == &LoanBookChanged)
        book->SetChangeCallback(nullptr);
    // A newer object may have taken over the instance pointer in its constructor; it is then left
    // alone.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void LowInterfaceDomain_BudgetLoan::Init()
{
    m_Window = FindLoan("WID_BUDGET_EMPRUNT");
    if (m_Window != nullptr)
        m_Window->CreateCallbackTable()->m_OnUpdate = LoanOnUpdate;
    m_Frame = FindLoan("WID_BUDGET_EMPRUNT_CARTOUCHE_TOTAL");
    m_Edit = FindLoan("EDIT_BUDGET_EMPRUNT_NEW");
    if (m_Edit != nullptr)
    {
        // A widget of another type under this name gets no edit type, but still its text and key
        // callback.
        if (qoWidgetEditText* edit = dynamic_cast<qoWidgetEditText*>(m_Edit))
            edit->SetEditType(qoWidgetEditText::Edit_U32);
        m_Edit->SetText(qkToWideString(qkString("0")));
        m_Edit->CreateCallbackTable()->m_OnStateChange = LoanOnKey;
    }
    m_Take = FindLoan("BUT_BUDGET_EMPRUNT_NEW");
    LoanBindClick(m_Take, LoanAction<&LowInterfaceDomain_BudgetLoan::TakeLoan>);
    m_Cancel = FindLoan("BUT_BUDGET_EMPRUNT_NEW_CANCEL");
    LoanBindClick(m_Cancel, LoanAction<&LowInterfaceDomain_BudgetLoan::Hide>);
    // The up and down buttons step while held, from the window's per-frame update.
    m_Up = FindLoan("BUT_BUDGET_EMPRUNT_NEW_UP");
    m_Down = FindLoan("BUT_BUDGET_EMPRUNT_NEW_DOWN");
    m_UpMax = FindLoan("BUT_BUDGET_EMPRUNT_NEW_UP_MAX");
    LoanBindClick(m_UpMax, LoanAction<&LowInterfaceDomain_BudgetLoan::ToMaximum>);
    m_DownMax = FindLoan("BUT_BUDGET_EMPRUNT_NEW_DOWN_MAX");
    LoanBindClick(m_DownMax, LoanAction<&LowInterfaceDomain_BudgetLoan::ToZero>);
    m_Maximum = FindLoan("WID_BUDGET_EMPRUNT_NEW_MAXIMUM");
    m_Total = FindLoan("WID_BUDGET_EMPRUNT_NEW_TOTAL");
    m_Duration = FindLoan("WID_BUDGET_EMPRUNT_NEW_DUREE");
    m_Payment = FindLoan("WID_BUDGET_EMPRUNT_NEW_MENSUALITES");
    m_List = FindLoan("LIST_BUDGET_EMPRUNT_ENCOURS");
    if (m_List != nullptr)
        m_List->SetVisibleAndEnable(true);
    m_BorrowedTotal = FindLoan("WID_BUDGET_EMPRUNT_ENCOURS_TOTAL_TOTAL");
    m_PaymentsTotal = FindLoan("WID_BUDGET_EMPRUNT_ENCOURS_MENSUALITES_TOTAL");
    m_Icon = FindLoan("BUT_BUDGET_TRESO_EMPRUN_ICONE");
    if (simEmpruntManager* book = LoanBook())
        book->SetChangeCallback(LoanBookChanged);
}

void LowInterfaceDomain_BudgetLoan::Show()
{
    for (qoWidget* widget : {m_Window, m_Frame})
        if (widget != nullptr)
            widget->SetVisibleAndEnable(true);
    // The loans can have changed while the window was closed, so the list is rebuilt at each
    // opening.
    RefreshList();
}

void LowInterfaceDomain_BudgetLoan::Hide()
{
    gmoInterfacePanel::SetButtonState(m_Icon, 1);
    for (qoWidget* widget : {m_Window, m_Frame})
        if (widget != nullptr)
            widget->SetVisibleAndEnable(false);
    // A hidden field must not keep the keyboard focus.
    if (m_Edit != nullptr && m_Edit->IsFocused())
        m_Edit->SetFocus(false);
    // The value -1 means that no step is waiting, so the first press after reopening acts at once.
    m_NextRepeat = -1;
}

bool LowInterfaceDomain_BudgetLoan::IsOpen() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

float LowInterfaceDomain_BudgetLoan::GetAvailable() const
{
    const simEmpruntManager* book = LoanBook();
    const float available = book != nullptr ? book->GetAvailableAmount() : 0.0f;
    // NaN, infinite and negative sums become 0, so the callers get a finite limit that is not
    // below zero.
    return std::isfinite(available) && available > 0.0f ? available : 0.0f;
}

bool LowInterfaceDomain_BudgetLoan::IsNumberText(const char16_t* text)
{
    if (text == nullptr)
        return true;
    // Signs pass at any place: "1-2" counts as number text here, and ParseAmount then turns it
    // into 0.
    for (const char16_t* c = text; *c != 0; ++c)
        if (!((*c >= u'0' && *c <= u'9') || *c == u'+' || *c == u'-'))
            return false;
    return true;
}

// Accepts one leading sign followed by digits only; "+", "12a" and an empty text all give 0, while
// "-12" gives -12.
int32_t LowInterfaceDomain_BudgetLoan::ParseAmount(const char16_t* text)
{
    if (text == nullptr || *text == 0)
        return 0;
    const char16_t* c = text;
    bool negative = false;
    if (*c == u'+' || *c == u'-')
        negative = *c++ == u'-';
    if (*c == 0)
        return 0;
    int64_t value = 0;
    for (; *c != 0; ++c)
    {
        if (*c < u'0' || *c > u'9')
            return 0;
        value = value * 10 + (*c - u'0');
        // The limit is applied after each digit, so the 64-bit value cannot overflow however long
        // the text is: "9999999999" ends as 2147483647. The lowest result is -2147483647, so the
        // final cast fits as well.
        if (value > std::numeric_limits<int32_t>::max())
            value = std::numeric_limits<int32_t>::max();
    }
    return int32_t(negative ? -value : value);
}

int32_t LowInterfaceDomain_BudgetLoan::GetAmount() const
{
    return m_Edit != nullptr ? ParseAmount(m_Edit->GetText().c_str()) : 0;
}

void LowInterfaceDomain_BudgetLoan::SetAmount(int32_t amount)
{
    if (m_Edit != nullptr)
        m_Edit->SetText(LoanInteger(amount));
}

void LowInterfaceDomain_BudgetLoan::RefreshList()
{
    const simEmpruntManager* book = LoanBook();
    float borrowed = 0.0f, payments = 0.0f;
    qoWidgetListBox* list = dynamic_cast<qoWidgetListBox*>(m_List);
    if (list != nullptr)
        list->Reset();
    // The count of instalments is divided by this below; 1 is taken when there is no positive
    // number of payments per year, which avoids a division by zero.
    const float perYear = book != nullptr && book->NbEcheance_An > 0 ? float(book->NbEcheance_An) : 1.0f;
    for (uint32_t i = 0; book != nullptr && i < book->GetLoanCount(); ++i)
    {
        const simEmprunt* loan = book->GetLoan(i);
        if (loan == nullptr)
            continue;
        // The sums are taken before the line is made, so the totals are complete even without a
        // list widget.
        borrowed += loan->GetAmount();
        // One instalment that is not finite would spoil the whole sum, so it adds 0.
        payments += std::isfinite(loan->GetInstalment()) ? loan->GetInstalment() : 0.0f;
        qoWidgetListBoxLine* line = list != nullptr ? list->AddLine() : nullptr;
        if (line == nullptr)
            continue;
        line->SetCellText(0, LoanMoney(loan->GetAmount()));
        line->SetCellText(2, LoanMoney(loan->GetRemaining()));
        line->SetCellText(3, LoanMoney(loan->GetInstalment()));
        // With 12 payments a year, 18 instalments left are passed on as 1.5 years.
        line->SetCellText(4, gmoFormatYearsMonths(float(loan->GetInstalmentsLeft()) / perYear));
    }
    const float available = GetAvailable();
    if (m_BorrowedTotal != nullptr)
        m_BorrowedTotal->SetText(LoanMoney(borrowed));
    if (m_PaymentsTotal != nullptr)
        m_PaymentsTotal->SetText(LoanMoney(payments));
    if (m_Maximum != nullptr)
        m_Maximum->SetText(LoanMoney(available));
    // What is borrowed plus what can still be: 3000 running and 2000 available give 5000.00.
    if (m_Total != nullptr)
        m_Total->SetText(LoanMoney(borrowed + available));
    if (m_Duration != nullptr)
        m_Duration->SetText(gmoFormatYearsMonths(book != nullptr ? book->NbAnnee : 0.0f));
}

void LowInterfaceDomain_BudgetLoan::RefreshPreview()
{
    if (m_Payment == nullptr)
        return;
    const simEmpruntManager* book = LoanBook();
    const int32_t amount = GetAmount();
    if (amount <= 0 || book == nullptr)
    {
        // Clearing the text keeps the payment of an earlier amount from staying on screen.
        m_Payment->SetText(qkUniString());
        return;
    }
    // The preview follows the loan's own rule, so that a rate of 0 or no payments give a finite payment too.
    simEmprunt preview;
    // Taux is a percentage, so 5 becomes 0.05. The loan is a local object and is never entered in
    // the book.
    preview.Init(float(amount), book->Taux * 0.01f, float(book->NbEcheance_An), book->NbAnnee);
    m_Payment->SetText(LoanMoney(preview.GetInstalment()));
}

void LowInterfaceDomain_BudgetLoan::CheckTypedText()
{
    if (m_Edit == nullptr)
        return;
    std::u16string text = m_Edit->GetText().c_str();
    if (!text.empty() && !IsNumberText(text.c_str()))
    {
        // The last character is cut off, so "12a" becomes "12"; the caret is then put at the end
        // of the new text.
        text.pop_back();
        m_Edit->SetText(qkUniString(text.c_str()));
        if (qoWidgetEditText* edit = dynamic_cast<qoWidgetEditText*>(m_Edit))
            edit->SetCaret(int32_t(text.size()));
    }
    const int32_t amount = GetAmount();
    const float available = GetAvailable();
    // The cast drops the fraction, which keeps the amount within the limit: with 2500.75
    // available, a typed 9000 becomes 2500.
    if (float(amount) > available || amount < 0)
        SetAmount(int32_t(available));
    RefreshPreview();
}

void LowInterfaceDomain_BudgetLoan::TakeLoan()
{
    const int32_t amount = GetAmount();
    if (amount > 0)
    {
        const simPlayerManager* players = simPlayerManager::Get();
        // Without a player manager the command is issued for player 0.
        const int32_t player = players != nullptr ? int32_t(players->GetCurrentPlayer()) : 0;
        entWorldEditCommand::TakeLoan(player, float(amount)).Issue();
    }
    // The field goes back to 0, so pressing Enter again does not borrow the same sum a second
    // time.
    SetAmount(0);
    RefreshPreview();
    RefreshList();
}

void LowInterfaceDomain_BudgetLoan::StepUp()
{
    // Computed in 64 bits, because the field can hold 2147483647 and adding STEP to that would
    // overflow an int32. The last step before the limit is shortened so that it lands on the
    // limit.
    const int64_t up = int64_t(GetAmount()) + STEP;
    const int64_t available = int64_t(GetAvailable());
    SetAmount(int32_t(up < available ? up : available));
    RefreshPreview();
}

void LowInterfaceDomain_BudgetLoan::StepDown()
{
    const int64_t down = int64_t(GetAmount()) - STEP;
    // An amount smaller than STEP goes to 0 and not below.
    SetAmount(int32_t(down > 0 ? down : 0));
    RefreshPreview();
}

void LowInterfaceDomain_BudgetLoan::ToMaximum()
{
    SetAmount(int32_t(GetAvailable()));
    RefreshPreview();
    RefreshList();
}

void LowInterfaceDomain_BudgetLoan::ToZero()
{
    SetAmount(0);
    RefreshPreview();
    RefreshList();
}

void LowInterfaceDomain_BudgetLoan::UpdateRepeat(int64_t now)
{
    // State 2 is taken as held down.
    const bool up = gmoInterfacePanel::GetButtonState(m_Up) == 2;
    const bool down = gmoInterfacePanel::GetButtonState(m_Down) == 2;
    if (!up && !down)
    {
        m_NextRepeat = -1;
        return;
    }
    // The first update of a press finds -1 and steps at once; after that a step needs a time later
    // than the stored one.
    if (m_NextRepeat != -1 && now <= m_NextRepeat)
        return;
    // Counted from now and not from the old due time, so a long frame gives one step and no burst
    // of missed ones.
    m_NextRepeat = now + REPEAT_MS;
    // Up wins when both buttons are held.
    if (up)
        StepUp();
    else
        StepDown();
}
