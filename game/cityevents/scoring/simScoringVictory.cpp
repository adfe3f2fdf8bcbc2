// simScoringVictory: one medal's requirement: ten objective slots combined into one progress.
#include "simScoringVictory.h"

#include "qkSerializeTag.h"
#include "simScoringEntity.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "simScoringObjectiveParam.h"
#include "simScoringTable.h"

#include <cmath>
#include <cstdlib>

namespace {

// A share of the revenue in percent, or 0 when either figure is below 1.
float Ratio(int32_t part, int32_t revenue)
{
    // The check rules out a division by zero and negative percentages. A part of 250 in a revenue
    // of 1000 gives 25.
    if (part < 1 || revenue < 1)
        return 0.0f;
    return float(part) / float(revenue) * 100.0f;
}

} // namespace

// Both lists are filled here and later walked as they are: Serialize stores no element count, so
// their sizes and order are part of the record layout. The culture records take part only in Reset
// and in version 0 records.
simScoringVictory::simScoringVictory()
{
    for (int32_t c = 0; c < 6; ++c)
        m_CultureRecords.push_back(simScoringCultureRecord(c));
    for (uint32_t s = 0; s < SLOTS; ++s)
        m_Objectives.push_back(simScoringObjectiveCat(int32_t(s)));
}

qpIterator simScoringVictory::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringVictory::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringVictory>* simScoringVictory::GetPropertyTable()
{
    using C = simScoringVictory;
    using O = simScoringObjectiveCat;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) {
        // The property names count from 1 and the slots from 0, so Objective1 is slot 0.
        simScoringAggregate<C, O, &C::GetSlot<0>>(table, "Objective1");
        simScoringAggregate<C, O, &C::GetSlot<1>>(table, "Objective2");
        simScoringAggregate<C, O, &C::GetSlot<2>>(table, "Objective3");
        simScoringAggregate<C, O, &C::GetSlot<3>>(table, "Objective4");
        simScoringAggregate<C, O, &C::GetSlot<4>>(table, "Objective5");
        simScoringAggregate<C, O, &C::GetSlot<5>>(table, "Objective6");
        simScoringAggregate<C, O, &C::GetSlot<6>>(table, "Objective7");
        simScoringAggregate<C, O, &C::GetSlot<7>>(table, "Objective8");
        simScoringAggregate<C, O, &C::GetSlot<8>>(table, "Objective9");
        simScoringAggregate<C, O, &C::GetSlot<9>>(table, "Objective10");
    });
}

// Several slots may hold the same category, each with its own target, so the loop does not stop at
// the first match. The combined progress is left alone, which lets a caller feed several
// categories and then run ComputeProgress once.
void simScoringVictory::Feed(int32_t category, float value)
{
    for (simScoringObjectiveCat& objective : m_Objectives)
        if (objective.m_Category == category)
            objective.SetCurrent(value);
}

// A culture objective gets the summed percentages of its flagged cultures: with 30 and 25 flagged,
// its figure is 55. Its flags differ from slot to slot, which is why Feed cannot serve here.
void simScoringVictory::UpdatePopulation(int32_t population, const int32_t (&culturePercents)[6])
{
    for (simScoringObjectiveCat& objective : m_Objectives)
    {
        if (objective.m_Category == E_SCO_Category_Population)
            objective.SetCurrent(float(population));
        else if (simScoringObj_Culture* cultures = objective.GetCulture())
            objective.SetCurrent(float(cultures->SumShares(culturePercents)));
    }
    ComputeProgress();
}

void simScoringVictory::UpdateBudget(int32_t citizens, int32_t revenue, int32_t balance, int32_t housing,
                                     int32_t business, int32_t leisure, int32_t electricity, int32_t waste,
                                     int32_t hotel)
{
    // The amounts per citizen divide by the displayed population, not by the raw count. Leisure of
    // 600 with a displayed population of 300 gives 2; a displayed population of 0 gives 0 instead
    // of a division by zero.
    const float p = simScoringObjectiveCat::DisplayPopulation(float(citizens));
    // The sum is made in 64 bits so that two large amounts cannot overflow. The balance keeps its
    // sign: a revenue of 500 and a balance of -200 give 300.
    Feed(E_SCO_Category_Budget_Income, float(int64_t(revenue) + balance));
    Feed(E_SCO_Category_Budget_ServiceByCitizen, p > 0.0f ? float(leisure) / p : 0.0f);
    Feed(E_SCO_Category_Budget_HousingIncomeRatio, Ratio(housing, revenue));
    Feed(E_SCO_Category_Budget_BusinessIncomeRatio, Ratio(business, revenue));
    Feed(E_SCO_Category_Budget_LeisureIncomeRatio, Ratio(leisure, revenue));
    Feed(E_SCO_Category_Budget_ElectricityIncomeRatio, Ratio(electricity, revenue));
    Feed(E_SCO_Category_Budget_WasteIncomeRatio, Ratio(waste, revenue));
    Feed(E_SCO_Category_Budget_HotelIncomeRatio, Ratio(hotel, revenue));
    Feed(E_SCO_Category_Tourism_HotelIncome, float(hotel));
    // The divisor is the size of the balance without its sign, and the result is a plain quotient:
    // a hotel income of 50 with a balance of -200 gives 0.25.
    Feed(E_SCO_Category_Tourism_HotelIncomeServiceRatio,
         balance != 0 ? float(hotel) / std::fabs(float(balance)) : 0.0f);
    Feed(E_SCO_Category_Tourism_HotelIncomeCitizenCount, p > 0.0f ? float(hotel) / p : 0.0f);
    ComputeProgress();
}

void simScoringVictory::UpdateTourists(int32_t tourists)
{
    // The raw count is passed on because SetCurrent applies the tourist factor itself; scaling
    // here as well would apply it twice.
    Feed(E_SCO_Category_Tourism_Population, float(tourists));
    ComputeProgress();
}

void simScoringVictory::UpdateSatisfaction(const float (&satisfactions)[7])
{
    for (simScoringObjectiveCat& objective : m_Objectives)
    {
        const simScoringObj_Satisfaction* parameter = objective.GetSatisfaction();
        if (parameter == nullptr)
            continue;
        // A culture that a save or a level file put outside 0 to 6 names no figure.
        const int32_t culture = parameter->m_Culture;
        // An objective whose culture is out of range keeps its earlier figure and progress, which
        // still enter ComputeProgress.
        if (culture >= 0 && culture <= 6)
            objective.SetCurrent(satisfactions[culture]);
    }
    ComputeProgress();
}

void simScoringVictory::UpdateSurfaceBought(int32_t cells)
{
    Feed(E_SCO_Category_Surface_Bought, float(cells));
    ComputeProgress();
}

void simScoringVictory::UpdateSurfaceConstructed(float share)
{
    // The share arrives as a fraction and the target is compared in percent, so 0.25 becomes 25.
    Feed(E_SCO_Category_Surface_Constructed, share * 100.0f);
    ComputeProgress();
}

// The running count lives in each objective's parameter record, so one building can change several
// slots. Each added building needs a matching call with added false when it goes, or the counts
// drift from the city.
void simScoringVictory::UpdateBuilding(const simScoringEntity& entity, bool added)
{
    bool counted = false;
    for (simScoringObjectiveCat& objective : m_Objectives)
    {
        if (simScoringObj_BuildingCategory* category = objective.GetBuildingCategory())
        {
            if (category->CountEntity(entity, added))
            {
                // The count is read after CountEntity has changed it, so the objective gets the
                // new number.
                objective.SetCurrent(float(category->m_Count));
                counted = true;
            }
        }
        else if (simScoringObj_BuildingPrototype* prototype = objective.GetBuildingPrototype())
        {
            if (prototype->CountEntity(entity, added))
            {
                objective.SetCurrent(float(prototype->m_Count));
                counted = true;
            }
        }
    }
    // Without a match no objective has changed, and the combined progress still holds.
    if (counted)
        ComputeProgress();
}

void simScoringVictory::UpdateBridges(float longest, float total)
{
    Feed(E_SCO_Category_Bridge_Longest, longest);
    Feed(E_SCO_Category_Bridge_SumLength, total);
    ComputeProgress();
}

void simScoringVictory::UpdateInterventions(int32_t police, int32_t firemen)
{
    Feed(E_SCO_Category_Conflict_PoliceIntervention, float(police));
    Feed(E_SCO_Category_Conflict_FiremenIntervention, float(firemen));
    ComputeProgress();
}

void simScoringVictory::UpdateFires(int32_t fires)
{
    Feed(E_SCO_Category_Conflict_Fire, float(fires));
    ComputeProgress();
}

// Averages the required objectives together with one alternate, the one that gives the best
// result. With required progresses 100 and 50 and alternates 30 and 80, the candidates are 180 / 3
// = 60 and 230 / 3 = 76.7, so the result is about 76.7. Without the alternates it would be 150 / 2
// = 75. Slots of category None are left out of both the sum and the count.
void simScoringVictory::ComputeProgress()
{
    float sum = 0.0f;
    int32_t required = 0;
    bool alternates = false;
    for (const simScoringObjectiveCat& objective : m_Objectives)
        if (objective.m_Category != E_SCO_Category_None && !objective.m_Alternate)
        {
            sum += objective.m_Progress;
            ++required;
        }
    // The loop below keeps a maximum, so it has to start from 0 and not from the previous
    // progress. This 0 also remains when no slot is in use.
    m_Progress = 0.0f;
    for (const simScoringObjectiveCat& objective : m_Objectives)
        if (objective.m_Category != E_SCO_Category_None && objective.m_Alternate)
        {
            alternates = true;
            // The divisor counts the required objectives plus this alternate and so is at least 1:
            // with no required objective, an alternate at 40 gives 40.
            const float candidate = (sum + objective.m_Progress) / float(required + 1);
            if (candidate > m_Progress)
                m_Progress = candidate;
        }
    // The flag is tested, not the progress, because alternates that bring the result to 0 must not
    // be dropped in favour of the plain average.
    if (!alternates && required > 0)
        m_Progress = sum / float(required);
}

// Only progress values are cleared. Categories, targets, figures and building counts stay, so the
// next update of a category computes its progress from its figures again.
void simScoringVictory::Reset()
{
    m_Progress = 0.0f;
    for (simScoringObjectiveCat& objective : m_Objectives)
        objective.m_Progress = 0.0f;
    for (simScoringCultureRecord& record : m_CultureRecords)
        record.m_Progress = 0.0f;
}

// Tells whether ComputeProgress has a fixed part to average; slots of category None do not count,
// whatever their alternate flag.
bool simScoringVictory::HasRequiredObjectives() const
{
    for (const simScoringObjectiveCat& objective : m_Objectives)
        if (objective.m_Category != E_SCO_Category_None && !objective.m_Alternate)
            return true;
    return false;
}

bool simScoringVictory::HasAlternateObjectives() const
{
    for (const simScoringObjectiveCat& objective : m_Objectives)
        if (objective.m_Category != E_SCO_Category_None && objective.m_Alternate)
            return true;
    return false;
}

// The tag's version selects one of two layouts. Version 1 holds the objectives followed by the
// combined progress; version 0 holds the progress followed by the culture records and leaves the
// objectives untouched.
bool simScoringVictory::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 1);
    const uint32_t version = tag.GetVersion();
    bool passed = true;
    if (version == 1)
    {
        // After the first failure the remaining records are skipped, since the position in the
        // stream can no longer be relied on.
        for (simScoringObjectiveCat& objective : m_Objectives)
            if (passed)
                passed = objective.Serialize(stream);
        passed = passed && simScoringObjectiveParam::Field(stream, &m_Progress, 4);
    }
    else if (version == 0)
    {
        passed = simScoringObjectiveParam::Field(stream, &m_Progress, 4);
        for (simScoringCultureRecord& record : m_CultureRecords)
            if (passed)
                passed = record.Serialize(stream);
    }
    else
        return false;
    return tag.CheckSectionTag() && passed;
}

// Here the combined progress comes before the objectives, the reverse of version 1 in Serialize.
// The slots need their categories and targets from elsewhere, as only figures and progresses are
// in this record.
bool simScoringVictory::SerializeDefault(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() != 0)
        return false;
    bool passed = simScoringObjectiveParam::Field(stream, &m_Progress, 4);
    for (simScoringObjectiveCat& objective : m_Objectives)
        if (passed)
            passed = objective.SerializeDefault(stream);
    return tag.CheckSectionTag() && passed;
}
