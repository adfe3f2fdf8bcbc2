// LowInterfaceDomain_BudgetLoan: the budget's loan window: the running loans and the amount of a new one.
#pragma once

#include <cstdint>

class qoWidget;

// The loan window of the budget panel. It lists the loan book's running loans with their totals, shows the
// largest loan available and the duration of a new one, keeps the typed amount within 0 and that largest loan
// (the up and down buttons step it by 100 every 20 ms of real time while held) with a preview of its payment,
// and takes the loan through the world edit, so that the book and the money change the same way on every
// machine. The window books nothing itself.
class LowInterfaceDomain_BudgetLoan
{
public:
    static constexpr int32_t STEP = 100;
    static constexpr int64_t REPEAT_MS = 20;

    LowInterfaceDomain_BudgetLoan();
    ~LowInterfaceDomain_BudgetLoan();
    LowInterfaceDomain_BudgetLoan(const LowInterfaceDomain_BudgetLoan&) = delete;
    LowInterfaceDomain_BudgetLoan& operator=(const LowInterfaceDomain_BudgetLoan&) = delete;

    static LowInterfaceDomain_BudgetLoan* Get() { return s_Instance; }

    // Finds the widgets, binds their handlers and becomes the loan book's change callback.
    void Init();
    void Show();
    void Hide();
    bool IsOpen() const;
    void RefreshList();
    // The typed amount taken as a loan of the current player when above 0; the amount back to "0".
    void TakeLoan();
    void RefreshPreview();
    // The typed text checked after a key: a text that is not a number loses its last character, an amount
    // beyond the largest loan or below 0 becomes the largest loan; then the preview.
    void CheckTypedText();
    // The up/down repeat at that real time: a step at once, then one each time the time passes the next.
    void UpdateRepeat(int64_t now);
    void StepUp();
    void StepDown();
    void ToMaximum();
    void ToZero();

    // The typed amount (0 when empty or not a whole number); the largest loan available now.
    int32_t GetAmount() const;
    static int32_t ParseAmount(const char16_t* text);
    static bool IsNumberText(const char16_t* text);
    float GetAvailable() const;
    int64_t GetNextRepeat() const { return m_NextRepeat; }
    qoWidget* GetEdit() const { return m_Edit; }

private:
    void SetAmount(int32_t amount);

    qoWidget* m_Window = nullptr;
    qoWidget* m_Frame = nullptr;
    qoWidget* m_Edit = nullptr;
    qoWidget* m_Take = nullptr;
    qoWidget* m_Cancel = nullptr;
    qoWidget* m_Up = nullptr;
    qoWidget* m_Down = nullptr;
    qoWidget* m_UpMax = nullptr;
    qoWidget* m_DownMax = nullptr;
    qoWidget* m_Maximum = nullptr;
    qoWidget* m_Total = nullptr;
    qoWidget* m_Duration = nullptr;
    qoWidget* m_Payment = nullptr;
    qoWidget* m_List = nullptr;
    qoWidget* m_BorrowedTotal = nullptr;
    qoWidget* m_PaymentsTotal = nullptr;
    qoWidget* m_Icon = nullptr;
    int64_t m_NextRepeat = -1;

    static inline LowInterfaceDomain_BudgetLoan* s_Instance = nullptr;
};
