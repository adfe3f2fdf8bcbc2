// simArbreTechnoModule: the technology tree (slot 15 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// Decides which constructions the player may build; its tree comes with the city rules. It holds the city's budget
// balance as the budget panel last computed it, which the technology checks and the media reports compare with.
// The one instance is published through a global pointer while it lives.
class simArbreTechnoModule : public wdModuleBase
{
public:
    explicit simArbreTechnoModule(wdControllerBase* controller);
    ~simArbreTechnoModule() override;

    // The published instance, or null.
    static simArbreTechnoModule* Get();

    const char* GetName() override { return "simArbreTechnoModule"; }
    // The reset of a game clears the budget balance, and nothing else.
    void Reset() override { m_BudgetBalance = 0; }

    int32_t GetBudgetBalance() const { return m_BudgetBalance; }
    // The budget panel stores the balance it shows.
    void SetBudgetBalance(int32_t balance) { m_BudgetBalance = balance; }

private:
    int32_t m_BudgetBalance = 0;
};
