// simEmpruntManager: the loan book of the city: its borrowing parameters, its running loans and their instalments.
#pragma once

#include "qkVector.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qkStreamIO;
class qpIterator;
class qpVariable;
class simCity;
class simEmprunt;
template <class T> class qpPropertySet;

// Holds the borrowing parameters (published as "Emprunt/...") and the running loans in the order they were taken;
// lends money to a player, takes one instalment of every loan once a game month, and saves itself inside the
// city's block. The city makes the one instance, published through a global pointer while it lives.
class simEmpruntManager : public qpIteratorMaster
{
public:
    static constexpr uint32_t BLOCK_VERSION = 2;
    // The income category of the player's budget that borrowed money is booked under.
    static constexpr uint32_t INCOME_LOANS = 4;
    // The step-state record of the loans' period rates, which the loan blocks lack: "LOAN", u32 version 1,
    // u32 count, then per loan in list order its rate (f32).
    static constexpr uint32_t STEP_STATE_ID = 0x4E414F4Cu;
    static constexpr uint32_t STEP_STATE_VERSION = 1;
    using ChangeCallback = void (*)();

    simEmpruntManager();
    ~simEmpruntManager() override;
    simEmpruntManager(const simEmpruntManager&) = delete;
    simEmpruntManager& operator=(const simEmpruntManager&) = delete;

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simEmpruntManager>* GetPropertyTable();

    // The published instance, or null.
    static simEmpruntManager* Get();

    // EmpruntMaximun less the principal of every running loan, never below 0.
    float GetAvailableAmount() const;
    // A new loan of that amount on the book's parameters; not yet in the list (the caller adds or deletes it).
    simEmprunt* CreateLoan(float amount) const;
    // The list takes the loan and owns it from then on.
    void AddLoan(simEmprunt* loan);
    // The borrowed amount joins the player's money and its income of the loans.
    static void CreditPlayer(uint32_t player, float amount);
    // The monthly step: one instalment of every loan, paid by that player, in list order; the finished loans
    // leave the list; then the change callback.
    void PayInstalments(uint32_t player);
    // Every loan destroyed.
    void Clear();
    // The scheduler's entry "COMPUTE_EMPRUNT" (the first of that name, any case) runs 1 / NbEcheance_An years apart.
    void SetInstalmentPeriod();
    // The book's block. Reading replaces the held loans with the stored ones; a block cut short, or a count
    // beyond the bytes left, changes nothing and gives false. A newer version reads nothing more.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetLoanCount() const { return uint32_t(m_Loans.size()); }
    simEmprunt* GetLoan(uint32_t index) const { return index < m_Loans.size() ? m_Loans[index] : nullptr; }
    void SetChangeCallback(ChangeCallback callback) { m_OnChange = callback; }

    // The city's step-state record of the loans' rates; a situation without it gives every loan the book's rate.
    static bool SaveStepState(simCity& city, qkStreamIO& out);
    static bool LoadStepState(simCity& city, qkStreamIO& in);
    static void StepStateAbsent(simCity& city);

    ChangeCallback m_OnChange = nullptr;
    float EmpruntMaximun = 100000.0f;
    float Taux = 10.0f;
    float DetteMaximun = 1000000.0f;
    float NbAnnee = 5.0f;
    uint32_t NbEcheance_An = 10;
    float m_Reserved = 0.0f;

private:
    // The period rate of the book's parameters, which a loan read without its own takes.
    float GetBookPeriodRate() const;

    qkVector<simEmprunt*> m_Loans;
};
