// simEmprunt: one loan of the city, repaid in equal instalments that carry its interest.
#pragma once

#include <cstdint>

class qkStreamIO;
class simPlayer;

// One loan: the amount lent, the principal still owed, and the constant instalment of the annuity that repays
// the amount with its interest over the loan's instalments. Owned by the loan book (simEmpruntManager).
class simEmprunt
{
public:
    static constexpr uint32_t BLOCK_VERSION = 1;
    // The expense category of the player's budget that the instalments are booked under.
    static constexpr uint32_t EXPENSE_DEBT = 4;

    simEmprunt() = default;
    virtual ~simEmprunt() = default;
    simEmprunt(const simEmprunt&) = delete;
    simEmprunt& operator=(const simEmprunt&) = delete;

    // Amount A, yearly rate r (a fraction), m instalments a year, n years: the instalment is A·r / ((1 − q)·m)
    // with q = (1 + r/m)^−(m·n). Without interest (r or m 0, fewer than one instalment, or a formula that gives
    // no finite instalment) the instalment is A ÷ max(1, trunc(m·n)), so that no loan pays NaN.
    void Init(float amount, float rate, float perYear, float years);
    // One period paid by the player: the interest of the principal left is added to it, the instalment paid off
    // it; the last instalment (or the one the rest fits in) pays the rest with its interest. True when the loan
    // is finished. Without a player nothing is booked, but the loan still counts down.
    bool PayInstalment(simPlayer* player);
    // The loan's block: u32 version (1), s32 instalments left (version 1), then amount, remaining, reserved,
    // years, yearly payment and instalment as f32. False on a block cut short; a newer version reads nothing more.
    bool Serialize(qkStreamIO& stream);

    float GetAmount() const { return m_Amount; }
    float GetRemaining() const { return m_Remaining; }
    float GetYears() const { return m_Years; }
    float GetYearlyPayment() const { return m_YearlyPayment; }
    float GetInstalment() const { return m_Instalment; }
    int32_t GetInstalmentsLeft() const { return m_InstalmentsLeft; }
    // The interest of one period as a fraction of the principal left (r/m). The loan's block does not hold it:
    // the loan book keeps it in the city's step state, and a loan read without it takes the book's rate.
    float GetPeriodRate() const { return m_PeriodRate; }
    void SetPeriodRate(float rate);

private:
    float m_Amount = 0.0f;
    float m_Remaining = 0.0f;
    float m_Reserved = 0.0f;
    float m_Years = 0.0f;
    float m_YearlyPayment = 0.0f;
    float m_Instalment = 0.0f;
    int32_t m_InstalmentsLeft = 0;
    float m_PeriodRate = 0.0f;
};
