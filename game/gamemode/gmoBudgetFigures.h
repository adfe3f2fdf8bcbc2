// gmoBudgetFigures: the monthly balance of the town by culture and public service, and its two building lists.
#pragma once

#include "P3f.h"
#include "qkUniString.h"

#include <cstdint>
#include <vector>

class entBase;

// One building of a profit or loss list.
class gmoBudgetBuildingLine
{
public:
    virtual ~gmoBudgetBuildingLine() = default;

    entBase* m_Entity = nullptr;
    qkUniString m_Name;
    P3f m_Position;
    float m_Amount = 0.0f;
};

// What the budget reads of one entity: its culture (-1 none), its kind, its transmitter's kinds and its income.
struct gmoBudgetEntry
{
    entBase* m_Entity = nullptr;
    qkUniString m_Name;
    P3f m_Position;
    int32_t m_Culture = -1;
    bool m_IsUtilityPlant = false;
    bool m_IsHotel = false;
    bool m_IsHousing = false;
    bool m_HasWorkplace = false;
    bool m_HasServiceImpact = false;
    // Per transmitter kind (0 to 16): the building transmits it.
    uint32_t m_Kinds = 0;
    int32_t m_Upkeep = 0;
    int32_t m_Total = 0;
    int32_t m_Housing = 0;
    int32_t m_Job = 0;

    bool Transmits(uint32_t kind) const { return kind < 32 && (m_Kinds & (1u << kind)) != 0; }
};

// The sums of one refresh. Rows 0-5 are the cultures, row 6 the town; columns housing, industry, leisure.
struct gmoBudgetFigures
{
    static constexpr int32_t ROWS = 7;
    static constexpr uint32_t LIST_LINES = 20;

    int32_t m_Cells[ROWS][3] = {};
    int32_t m_Tourism = 0;
    int32_t m_Education = 0;
    int32_t m_Health = 0;
    int32_t m_Land = 0;
    int32_t m_Safety = 0;
    int32_t m_Calming = 0;
    int32_t m_FireProtection = 0;
    int32_t m_Procurement = 0;
    int32_t m_Leisure = 0;
    float m_ElectricityMoney = 0.0f;
    float m_ElectricityBalance = 0.0f;
    float m_ElectricityFactor = 1.0f;
    float m_WasteMoney = 0.0f;
    float m_WasteBalance = 0.0f;
    float m_WasteFactor = 1.0f;
    int32_t m_RoadUpkeep = 0;
    int32_t m_LoanPayments = 0;
    int32_t m_Income = 0;
    int32_t m_Needs = 0;
    int32_t m_Balance = 0;
    int32_t m_EndOfMonth = 0;
    std::vector<gmoBudgetBuildingLine> m_Profitable;
    std::vector<gmoBudgetBuildingLine> m_LossMaking;

    int32_t RowTotal(int32_t row) const { return m_Cells[row][0] + m_Cells[row][1] + m_Cells[row][2]; }

    // Every entry into its bucket and the lists (the loss-making list without the service buildings when filtered);
    // a utility plant is left to the utilities' balances, a profit of 0 is in neither list.
    void Accumulate(const std::vector<gmoBudgetEntry>& entries, bool filterServices);
    // Income, needs, balance and money at the end of the month from the sums, the utilities, the road upkeep
    // and the loan payments already set.
    void Total(float money);
    // Each list by decreasing absolute amount, equal amounts in entry order, cut to its first twenty lines, each
    // kept line named.
    void SortLists();
    // A building's display name: its prototype's variant name, or the entity's own name without a prototype.
    static qkUniString NameOf(const entBase* entity);

    // The entries of the town: every entity of the entity manager and every carpet's entity, each once.
    static std::vector<gmoBudgetEntry> GatherEntries();
    static gmoBudgetEntry EntryOf(entBase* entity);
};
