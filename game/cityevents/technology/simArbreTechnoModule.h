// simArbreTechnoModule: the technology tree: which building prototypes may be built (slot 15 of the controller).
#pragma once

#include "qkString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <map>
#include <string>

class qkUniString;
struct simConstructionConditions;

// Decides from a prototype's construction conditions whether it may be built, remembers each prototype once
// unlocked (until the memory is cleared), saves that memory and writes the missing conditions for the construction
// panel's tooltip. It holds the monthly income that the budget panel last computed. The one instance is published
// through a global pointer while it lives.
class simArbreTechnoModule : public wdModuleBase
{
public:
    static constexpr uint32_t VERSION = 1;

    explicit simArbreTechnoModule(wdControllerBase* controller);
    ~simArbreTechnoModule() override;

    // The published instance, or null.
    static simArbreTechnoModule* Get();

    const char* GetName() override { return "simArbreTechnoModule"; }
    // The reset of a game clears the monthly income, and nothing else.
    void Reset() override { m_BudgetBalance = 0; }
    // The unlocked memory, written sorted by name.
    bool Serialize(qkStreamIO& stream) override;
    // Refreshes the construction panel's availability.
    bool m_bLinkSituation() override;

    int32_t GetBudgetBalance() const { return m_BudgetBalance; }
    // The budget panel stores the monthly income it shows.
    void SetBudgetBalance(int32_t balance) { m_BudgetBalance = balance; }
    int32_t GetMonthIncome() const { return m_BudgetBalance; }
    void SetMonthIncome(int32_t income) { m_BudgetBalance = income; }

    // Whether the prototype of these conditions may be built; once true it stays true until ClearUnlocked.
    bool CheckTechnology(const simConstructionConditions& conditions);
    // The text of the conditions, one line each; whether a line was written.
    bool DescribeConditions(const simConstructionConditions& conditions, qkUniString& out) const;
    void ClearUnlocked() { m_Unlocked.clear(); }
    // The entities of the prototype of that name (lower-cased); 0 when there is no such prototype.
    static int32_t CountBuildings(const qkString& name);

    // The memory: 1 unlocked, 0 seen but locked.
    const std::map<std::string, uint8_t>& GetUnlocked() const { return m_Unlocked; }

private:
    int32_t m_BudgetBalance = 0;
    std::map<std::string, uint8_t> m_Unlocked;
};
