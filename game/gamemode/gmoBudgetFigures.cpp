// gmoBudgetFigures: the monthly balance of the town by culture and public service, and its two building lists.
#include "gmoBudgetFigures.h"

#include "entBase.h"
#include "entManager.h"
#include "proPrototype.h"
#include "simBuildingColorHooks.h"
#include "simCulture.h"
#include "simTransmitter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The transmitter kinds the buckets test, in the order they are tested.
enum : uint32_t
{
    KIND_LAND = 0,
    KIND_SAFETY = 1,
    KIND_EDUCATION = 3,
    KIND_LUXURY = 4,
    KIND_HEALTH = 5,
    KIND_PROCUREMENT = 6,
    KIND_CALMING = 15,
    KIND_FIRE = 16,
};

// The amount keeps its sign, so a loss is stored as a negative number. The name may still be empty
// here, since SortLists fills it for the lines it keeps.
gmoBudgetBuildingLine BudgetLineOf(const gmoBudgetEntry& entry, int32_t profit)
{
    gmoBudgetBuildingLine line;
    line.m_Entity = entry.m_Entity;
    line.m_Name = entry.m_Name;
    line.m_Position = entry.m_Position;
    line.m_Amount = float(profit);
    return line;
}

// Drops the fraction towards zero, so -3.7 gives -3, and turns NaN or infinity into 0. The bound
// 2147483520 is the largest float below 2^31; a cast of a larger float to int32_t would be
// undefined.
int32_t BudgetTruncated(float value)
{
    if (!std::isfinite(value))
        return 0;
    return int32_t(std::fmax(-2147483520.0f, std::fmin(2147483520.0f, std::trunc(value))));
}

// Sorting by absolute value lets one function serve both lists: in the loss-making one, -500 comes
// before -20.
void BudgetSortAndCut(std::vector<gmoBudgetBuildingLine>& lines)
{
    const auto larger = [](const gmoBudgetBuildingLine& a, const gmoBudgetBuildingLine& b) {
        return std::fabs(a.m_Amount) > std::fabs(b.m_Amount);
    };
    // Equal amounts keep the entity order; only the first lines are shown.
    std::stable_sort(lines.begin(), lines.end(), larger);
    if (lines.size() > gmoBudgetFigures::LIST_LINES)
        lines.resize(gmoBudgetFigures::LIST_LINES);
}

} // namespace

void gmoBudgetFigures::Accumulate(const std::vector<gmoBudgetEntry>& entries, bool filterServices)
{
    for (const gmoBudgetEntry& entry : entries)
    {
        if (entry.m_IsUtilityPlant)
            continue;
        // With a total of 100 and an upkeep of 250 the profit is -150, which goes to the
        // loss-making list and is also added to one of the sums below. The filter only affects the
        // list, so a hidden service building still counts in the balance.
        const int32_t profit = entry.m_Total - entry.m_Upkeep;
        if (profit > 0)
            m_Profitable.push_back(BudgetLineOf(entry, profit));
        else if (profit < 0 && !(filterServices && entry.m_HasServiceImpact))
            m_LossMaking.push_back(BudgetLineOf(entry, profit));
        // A culture outside 0..5 becomes -1, because it indexes m_Cells below and row 6 there
        // holds the town's totals.
        const int32_t culture = entry.m_Culture >= 0 && entry.m_Culture < 6 ? entry.m_Culture : -1;
        // The first matching test takes the whole profit, so the order decides where a building
        // with several kinds counts: one transmitting both education and luxury goes to education.
        // A hotel goes to tourism whatever it transmits.
        if (entry.m_IsHotel)
            m_Tourism += profit;
        else if (entry.Transmits(KIND_EDUCATION))
            m_Education += profit;
        else if (entry.Transmits(KIND_HEALTH))
            m_Health += profit;
        else if (entry.Transmits(KIND_LAND))
            m_Land += profit;
        else if (entry.Transmits(KIND_SAFETY))
            m_Safety += profit;
        else if (entry.Transmits(KIND_CALMING))
            m_Calming += profit;
        else if (entry.Transmits(KIND_FIRE))
            m_FireProtection += profit;
        else if (entry.Transmits(KIND_PROCUREMENT))
            m_Procurement += profit;
        else if (entry.Transmits(KIND_LUXURY))
        {
            // A luxury building without a culture is added to no sum. The leisure profit is kept
            // twice, by itself and in the culture's cell; Total reads only the cell, so it enters
            // the income once.
            if (culture != -1)
            {
                m_Leisure += profit;
                m_Cells[culture][2] += profit;
            }
        }
        else if (culture != -1)
        {
            // These two cells take only the housing or job part of the income less the upkeep, not
            // the profit used for the lists. A house that also has a workplace counts as housing.
            if (entry.m_IsHousing)
                m_Cells[culture][0] += entry.m_Housing - entry.m_Upkeep;
            else if (entry.m_HasWorkplace)
                m_Cells[culture][1] += entry.m_Job - entry.m_Upkeep;
        }
    }
}

// Runs after Accumulate and after the utility balances, road upkeep and loan payments are set. The
// town row is rebuilt from zero, so calling this again does not double it.
void gmoBudgetFigures::Total(float money)
{
    for (int32_t column = 0; column < 3; ++column)
    {
        m_Cells[6][column] = 0;
        for (int32_t row = 0; row < 6; ++row)
            m_Cells[6][column] += m_Cells[row][column];
    }
    // Added as floats so that the fractions of the two utility balances are cut once, on the sum.
    const float income = float(RowTotal(6)) + float(m_Tourism) + m_WasteBalance + m_ElectricityBalance;
    m_Income = BudgetTruncated(income);
    // The service sums are signed profits, usually read as costs when negative. Services of -300,
    // road upkeep of 50 and loan payments of 100 give needs of -450; with an income of 600 the
    // balance is 150.
    m_Needs = m_Procurement + m_FireProtection + m_Calming + m_Safety + m_Land + m_Health + m_Education - m_RoadUpkeep -
              m_LoanPayments;
    m_Balance = m_Needs + m_Income;
    m_EndOfMonth = BudgetTruncated((std::isfinite(money) ? money : 0.0f) + float(m_Needs) + float(m_Income));
}

void gmoBudgetFigures::SortLists()
{
    BudgetSortAndCut(m_Profitable);
    BudgetSortAndCut(m_LossMaking);
    // Names are looked up after the cut, so at most twenty a list are needed. A name already given
    // by the entry is kept.
    for (std::vector<gmoBudgetBuildingLine>* lines : {&m_Profitable, &m_LossMaking})
        for (gmoBudgetBuildingLine& line : *lines)
            if (line.m_Name.IsEmpty() && line.m_Entity != nullptr)
                line.m_Name = NameOf(line.m_Entity);
}

qkUniString gmoBudgetFigures::NameOf(const entBase* entity)
{
    qkUniString name;
    if (entity == nullptr)
        return name;
    if (const proPrototype* prototype = entity->GetPrototype())
        prototype->GetVariantName(name, entity->GetVariant());
    else
        name = qkToWideString(entity->GetInstanceName());
    return name;
}

// A null entity gives an entry with the default values. Without a prototype the utility, service
// and kind fields stay unset, and the rest is still read from the entity.
gmoBudgetEntry gmoBudgetFigures::EntryOf(entBase* entity)
{
    gmoBudgetEntry entry;
    entry.m_Entity = entity;
    if (entity == nullptr)
        return entry;
    // The name is looked up only for the lines the lists keep (SortLists).
    if (const proPrototype* prototype = entity->GetPrototype())
    {
        // Electricity produced (fixed, by worker) and waste treated (fixed, by worker).
        for (int32_t i = 4; i < 8; ++i)
            entry.m_IsUtilityPlant = entry.m_IsUtilityPlant || prototype->m_MonthFigures[i] > 0.0f;
        if (const simTransmitter* transmitter = prototype->m_Transmitter)
        {
            // One bit a kind, as Transmits reads them: kinds 1 and 16 give 2 + 65536 = 65538.
            for (uint32_t kind = 0; kind < simTransmitter::KindCount; ++kind)
                if (transmitter->IsTransmitting(kind))
                    entry.m_Kinds |= 1u << kind;
            entry.m_HasServiceImpact = transmitter->IsService();
        }
    }
    entry.m_Position = entity->GetPosition();
    entry.m_Culture = simGetEntityCulture(entity);
    entry.m_IsHotel = entity->IsKindOf(entCLASS_HOTEL);
    entry.m_IsHousing = entity->IsKindOf(entCLASS_STANDING);
    entry.m_HasWorkplace = entity->GetJobRecord() != nullptr;
    int32_t activity = 0;
    entBase::GetUpkeepCost(entity, entry.m_Upkeep);
    entBase::ComputeIncome(entity, entry.m_Total, entry.m_Housing, entry.m_Job, activity);
    return entry;
}

std::vector<gmoBudgetEntry> gmoBudgetFigures::GatherEntries()
{
    std::vector<gmoBudgetEntry> entries;
    std::unordered_set<const entBase*> seen;
    // The insertion succeeds only the first time an entity is met, which drops duplicates while
    // the entries keep the order of discovery. That order settles ties in SortLists.
    const auto add = [&](entBase* entity) {
        if (entity != nullptr && seen.insert(entity).second)
            entries.push_back(EntryOf(entity));
    };
    if (const entManager* manager = entManager::Get())
        for (entBase* entity : manager->GetList(entLIST_ALL))
            add(entity);
    // The carpets' entities are counted once, also when the entity manager lists them too.
    qkVector<void*> carpets;
    qkVector<entBase*> carpetEntities;
    simGetBuildingColorHooks().m_ListCarpets(carpets, carpetEntities);
    for (entBase* entity : carpetEntities)
        add(entity);
    return entries;
}
