// simPlayer: one player of the city: its money, buildings, income and expense totals and statistics series.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"
#include "simService.h"

#include <cstdint>

class entBase;
class qkStreamIO;
class qpIterator;
class qpVariable;
class simPlayerHistoric;
template <class T> class qpPropertySet;

// A player of the city, owned by the player manager. It references its entities, owns its daily history and
// its statistics series, keeps running totals of its income and expenses by category and publishes its money
// ("Money") through the property system.
class simPlayer : public qpIteratorMaster
{
public:
    static constexpr uint32_t CATEGORIES = 5;
    static constexpr uint32_t SERIES_SIZE = 60;
    static constexpr uint32_t BLOCK_VERSION = 2;
    // The income categories this record books itself, and the expense category of the upkeep.
    enum : uint32_t
    {
        INCOME_HOUSING = 0,
        INCOME_JOB = 1,
        INCOME_ACTIVITY = 2,
        EXPENSE_UPKEEP = 1,
    };

    simPlayer();
    ~simPlayer() override;
    simPlayer(const simPlayer&) = delete;
    simPlayer& operator=(const simPlayer&) = delete;

    // The property table's iterator bound to this player, a property's variable by path, the iterator list.
    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simPlayer>* GetPropertyTable();

    float GetMoney() const { return m_Money; }
    void AddMoney(float amount);
    void SetMoney(float amount);
    void AddToBudget(uint32_t category, float amount);
    void AddIncome(uint32_t category, float amount);
    int32_t CollectIncome();
    // The upkeep of the player's buildings, booked to its own budget; player 1 also pays the road network's
    // monthly upkeep (one total without owner, charged once).
    void PayUpkeep();
    void AddBuilding(entBase* entity);
    bool RemoveBuilding(entBase* entity);
    int32_t CountInhabitants() const;
    int32_t CountInhabitantsOfCulture(int32_t culture) const;
    void CountInhabitantsByCulture(int32_t (&counts)[6]) const;
    int32_t CountWorkers() const;
    // "Compute_Historic": the money into its series, then each income and expense series takes its pending
    // amount (which returns to 0) and the totals series the sum of the five.
    void SampleHistory();
    // "Compute_HistoricYear": the running income and expense values and their totals back to 0.
    void ResetRunningTotals();
    // "Reset Sim Historic": every value of the income and expense series, their totals' and the per-culture
    // series 0, with their coarser levels; the money series and the running totals stay.
    void ClearHistory();
    const simService& GetMoneyHistory() const { return m_EighthSeries; }
    simService& GetIncomeSeries(uint32_t category) { return m_IncomeHistory[category]; }
    // The amounts booked for the period in progress, which the history series do not save: income and expense
    // per category, then the two totals.
    static constexpr uint32_t PENDING_COUNT = 2 * CATEGORIES + 2;
    void GetPending(float* values) const;
    void SetPending(const float* values);
    simService& GetExpenseSeries(uint32_t category) { return m_ExpenseHistory[category]; }
    uint32_t GetColour() const;
    void Reset();
    void CreateHistoric();
    // Reads or writes the block (version 2); false when a read found it newer, cut short or damaged.
    bool Serialize(qkStreamIO& stream);

    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }
    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }
    simPlayerHistoric* GetHistoric() const { return m_Historic; }
    const qkVector<entBase*>& GetBuildings() const { return m_Buildings; }
    const qkVector<entBase*>& GetHouses() const { return m_Houses; }
    float GetIncome(uint32_t category) const { return m_Income[category]; }
    float GetExpense(uint32_t category) const { return m_Expense[category]; }
    float GetIncomeTotal() const { return m_IncomeTotal; }
    float GetExpenseTotal() const { return m_ExpenseTotal; }
    const simService& GetIncomeHistory(uint32_t category) const { return m_IncomeHistory[category]; }
    const simService& GetExpenseHistory(uint32_t category) const { return m_ExpenseHistory[category]; }
    const simService& GetIncomeTotalHistory() const { return m_IncomeTotalHistory; }
    const simService& GetExpenseTotalHistory() const { return m_ExpenseTotalHistory; }

private:
    bool ReadBlock(qkStreamIO& stream, uint32_t version);
    void WriteBlock(qkStreamIO& stream);

    int32_t m_Index = -1;
    float m_Money = 50000.0f;
    uint32_t m_SpareWord = 0;
    qkString m_Name;
    qkVector<entBase*> m_Buildings;
    qkVector<entBase*> m_Houses;
    simPlayerHistoric* m_Historic = nullptr;
    float m_Income[CATEGORIES] = {};
    float m_Expense[CATEGORIES] = {};
    float m_IncomeTotal = 0.0f;
    float m_ExpenseTotal = 0.0f;
    simService m_IncomeHistory[CATEGORIES];
    simService m_ExpenseHistory[CATEGORIES];
    simService m_IncomeTotalHistory;
    simService m_ExpenseTotalHistory;
    simService m_EighthSeries;
    simServiceInt m_CultureSeriesA[6];
    simServiceInt m_CultureSeriesB[6];
};
