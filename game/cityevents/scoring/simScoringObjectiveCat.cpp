// simScoringObjectiveCat: one objective of a victory: a category of city figure, its target and its progress.
#include "simScoringObjectiveCat.h"

#include "qkSerializeTag.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "simScoringTable.h"

#include <cmath>
#include <limits>

// Turns a raw city figure into a progress from 0 to 100 against a target, and saves, copies and
// publishes the objective that holds them. The category steers everything: it selects the
// comparison rule, the display scaling, the unit code and the class of the owned parameter record.
// SetCategory, or reading a record, therefore has to come before the parameter is filled. After
// that, SetCurrent takes each new figure and recomputes the progress, while GetDisplayValues
// applies the same scaling for the panel.
float simScoringObjectiveCat::DisplayPopulation(float citizens)
{
    const float whole = std::trunc(citizens);
    // Converting a float outside the range of int32_t, or one that is not a number, is undefined,
    // so such input becomes 0 first. For example, 1234.9 gives 1234, and 3.0e9 gives 0.
    const int32_t count = std::isfinite(whole) && whole > -2.0e9f && whole < 2.0e9f ? int32_t(whole) : 0;
    const simCity* city = simCity::Get();
    return float(city != nullptr ? city->ComputeDisplayPopulation(count) : count);
}

namespace {

// The display factor of tourists: displayed population of the citizens over the citizens. Without citizens it is
// no number, so that a tourism objective makes no progress in a town without inhabitants.
float TouristFactor()
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    const size_t n = citizens != nullptr ? citizens->GetCitizenList().size() : 0;
    // The value that is not a number makes each comparison in SetCurrent fail, whereas
    // GetDisplayValues replaces it by 1. With 200 citizens displayed as 1000, the factor would be
    // 5.
    if (n == 0)
        return std::numeric_limits<float>::quiet_NaN();
    return simScoringObjectiveCat::DisplayPopulation(float(n)) / float(n);
}

bool NeedsCulture(int32_t c)
{
    return c == E_SCO_Category_Culture_Max || c == E_SCO_Category_Culture_Min;
}

bool NeedsSatisfaction(int32_t c)
{
    return c == E_SCO_Category_Satisfaction_Max || c == E_SCO_Category_Satisfaction_Min;
}

} // namespace

// The parameter is cloned, not shared, because each objective deletes its own in the destructor.
// simScoringVictory relies on this when it pushes temporary objectives into its list.
simScoringObjectiveCat::simScoringObjectiveCat(const simScoringObjectiveCat& other)
    : qpIteratorMaster(other), m_Category(other.m_Category), m_Index(other.m_Index), m_Alternate(other.m_Alternate),
      m_Value(other.m_Value), m_Progress(other.m_Progress), m_Current(other.m_Current),
      m_Parameter(other.m_Parameter != nullptr ? other.m_Parameter->Clone() : nullptr)
{
}

simScoringObjectiveCat& simScoringObjectiveCat::operator=(const simScoringObjectiveCat& other)
{
    // Without this check, a self-assignment would clone and replace its own parameter for nothing.
    if (this == &other)
        return *this;
    // The clone is made before the old parameter is deleted, so that an exception while cloning
    // leaves this objective unchanged.
    simScoringObjectiveParam* parameter = other.m_Parameter != nullptr ? other.m_Parameter->Clone() : nullptr;
    delete m_Parameter;
    m_Parameter = parameter;
    m_Category = other.m_Category;
    m_Index = other.m_Index;
    m_Alternate = other.m_Alternate;
    m_Value = other.m_Value;
    m_Progress = other.m_Progress;
    m_Current = other.m_Current;
    return *this;
}

simScoringObjectiveCat::~simScoringObjectiveCat()
{
    delete m_Parameter;
}

qpIterator simScoringObjectiveCat::GetPropertySet()
{
    return simScoringIterator(this);
}

qpVariable* simScoringObjectiveCat::FindVariable(const char* path)
{
    return simScoringFindVariable(this, path);
}

qpPropertySet<simScoringObjectiveCat>* simScoringObjectiveCat::GetPropertyTable()
{
    using C = simScoringObjectiveCat;
    return simScoringBuildTable<C>([](qpPropertySet<C>& table) {
        // The category comes first, so that a level file's parameter, which follows it, finds its record.
        table.AddProperty<E_SCO_Category>("Category", &C::GetCategory, &C::SetCategory);
        table.AddProperty("Alternate", &C::m_Alternate);
        table.AddProperty("Value", &C::m_Value);
        // Each of these four accessors returns null unless the objective's category uses that
        // class, so at most one of the four groups has an object behind it at a time.
        simScoringAggregate<C, simScoringObj_Culture, &C::GetCulture>(table, "Culture");
        simScoringAggregate<C, simScoringObj_BuildingCategory, &C::GetBuildingCategory>(table, "BuildingCategory");
        simScoringAggregate<C, simScoringObj_BuildingPrototype, &C::GetBuildingPrototype>(table, "BuildingPrototype");
        simScoringAggregate<C, simScoringObj_Satisfaction, &C::GetSatisfaction>(table, "Satisfaction");
    });
}

bool simScoringObjectiveCat::IsAtMost(int32_t category)
{
    // A category not listed here, None included, takes the at-least rule. A new category of things
    // to keep low must be added here, or its progress would rise with the figure.
    switch (category)
    {
    case E_SCO_Category_Culture_Max:
    case E_SCO_Category_Conflict_PoliceIntervention:
    case E_SCO_Category_Conflict_FiremenIntervention:
    case E_SCO_Category_Conflict_Fire:
    case E_SCO_Category_Budget_ServiceByCitizen:
    case E_SCO_Category_Satisfaction_Max:
        return true;
    default:
        return false;
    }
}

// The at-most rule is all or nothing: against a target of 5, a figure of 3 gives 100 and a figure
// of 6 gives 0. The at-least rule gives partial progress. The victory's combined progress is not
// touched, so the caller has to run ComputeProgress afterwards.
void simScoringObjectiveCat::SetCurrent(float value)
{
    m_Current = value;
    // Only these local copies are scaled; m_Current and m_Value keep the raw numbers, which
    // GetDisplayValues scales again and Serialize saves.
    float c = value;
    float t = m_Value;
    if (m_Category == E_SCO_Category_Population)
    {
        c = DisplayPopulation(value);
        t = DisplayPopulation(m_Value);
    }
    else if (m_Category == E_SCO_Category_Tourism_Population)
    {
        // A common factor leaves the ratio of figure to target as it is; its effect on the
        // progress comes from the case without citizens, where both sides stop being numbers.
        const float k = TouristFactor();
        c = value * k;
        t = m_Value * k;
    }
    // A figure or target that is not a number fails every comparison and gives 0 under both rules.
    if (IsAtMost(m_Category))
        m_Progress = c <= t ? 100.0f : 0.0f;
    else if (!(c > 0.0f))
        m_Progress = 0.0f;
    else if (c >= t)
        m_Progress = 100.0f;
    else
    {
        // Here the figure is above 0 and not at the target: 250 against 1000 gives 25. A target of
        // 0 or less never gets this far, since a positive figure already reaches it, while a
        // figure of 0 gives 0 even against a target of 0.
        const float ratio = c / t * 100.0f;
        // This catches a target that is not a number, which fails the comparison above and would
        // otherwise spread into the victory's sum.
        m_Progress = std::isfinite(ratio) ? ratio : 0.0f;
    }
}

// Setting the same category again also discards the parameter with its settings and count. The
// figure and progress stay as they were until the next SetCurrent.
void simScoringObjectiveCat::SetCategory(E_SCO_Category category)
{
    m_Category = category;
    MakeParameter();
}

void simScoringObjectiveCat::MakeParameter()
{
    delete m_Parameter;
    // The pointer is cleared at once because many categories assign no new record, and because a
    // failed allocation below must not leave a deleted pointer for the destructor.
    m_Parameter = nullptr;
    const int32_t c = m_Category;
    if (c == E_SCO_Category_Building_Category)
        m_Parameter = new simScoringObj_BuildingCategory();
    else if (c == E_SCO_Category_Building_Prototype)
        m_Parameter = new simScoringObj_BuildingPrototype();
    else if (NeedsCulture(c))
        m_Parameter = new simScoringObj_Culture();
    else if (NeedsSatisfaction(c))
        m_Parameter = new simScoringObj_Satisfaction();
}

simScoringObj_Culture* simScoringObjectiveCat::GetCulture()
{
    // The cast is valid only because MakeParameter chose the class by this same category test.
    // Code that changes m_Category has to remake the parameter too, as SetCategory and Serialize
    // do.
    return NeedsCulture(m_Category) ? static_cast<simScoringObj_Culture*>(m_Parameter) : nullptr;
}

simScoringObj_BuildingCategory* simScoringObjectiveCat::GetBuildingCategory()
{
    return m_Category == E_SCO_Category_Building_Category ? static_cast<simScoringObj_BuildingCategory*>(m_Parameter)
                                                          : nullptr;
}

simScoringObj_BuildingPrototype* simScoringObjectiveCat::GetBuildingPrototype()
{
    return m_Category == E_SCO_Category_Building_Prototype ? static_cast<simScoringObj_BuildingPrototype*>(m_Parameter)
                                                           : nullptr;
}

simScoringObj_Satisfaction* simScoringObjectiveCat::GetSatisfaction()
{
    return NeedsSatisfaction(m_Category) ? static_cast<simScoringObj_Satisfaction*>(m_Parameter) : nullptr;
}

void simScoringObjectiveCat::GetDisplayValues(float& current, float& target) const
{
    current = m_Current;
    target = m_Value;
    if (m_Category == E_SCO_Category_Population)
    {
        current = DisplayPopulation(m_Current);
        target = DisplayPopulation(m_Value);
    }
    else if (m_Category == E_SCO_Category_Tourism_Population)
    {
        // The panel shows the figures themselves while there is no factor.
        const float factor = TouristFactor();
        // With a factor of 5, 40 tourists against a target of 100 show as 200 of 500; without
        // citizens they show as 40 of 100.
        const float k = std::isnan(factor) ? 1.0f : factor;
        current = m_Current * k;
        target = m_Value * k;
    }
}

int32_t simScoringObjectiveCat::GetUnitCode() const
{
    // Categories whose figures are of the same kind share a code: both building counts give 6,
    // both bridge lengths 7 and both amounts per citizen 11.
    switch (m_Category)
    {
    case E_SCO_Category_Population:
        return 2;
    case E_SCO_Category_Surface_Bought:
        return 4;
    case E_SCO_Category_Surface_Constructed:
        return 5;
    case E_SCO_Category_Building_Category:
    case E_SCO_Category_Building_Prototype:
        return 6;
    case E_SCO_Category_Bridge_Longest:
    case E_SCO_Category_Bridge_SumLength:
        return 7;
    case E_SCO_Category_Conflict_PoliceIntervention:
        return 8;
    case E_SCO_Category_Conflict_FiremenIntervention:
        return 9;
    case E_SCO_Category_Conflict_Fire:
        return 10;
    case E_SCO_Category_Budget_Income:
    case E_SCO_Category_Tourism_HotelIncome:
        return 1;
    case E_SCO_Category_Budget_ServiceByCitizen:
    case E_SCO_Category_Tourism_HotelIncomeCitizenCount:
        return 11;
    case E_SCO_Category_Tourism_Population:
        return 3;
    case E_SCO_Category_Culture_Max:
    case E_SCO_Category_Culture_Min:
    case E_SCO_Category_Budget_HousingIncomeRatio:
    case E_SCO_Category_Budget_BusinessIncomeRatio:
    case E_SCO_Category_Budget_LeisureIncomeRatio:
    case E_SCO_Category_Budget_ElectricityIncomeRatio:
    case E_SCO_Category_Budget_WasteIncomeRatio:
    case E_SCO_Category_Satisfaction_Max:
    case E_SCO_Category_Satisfaction_Min:
    case E_SCO_Category_Budget_HotelIncomeRatio:
        return 0;
    default:
        return -1;
    }
}

// The order of the fields is the record's layout: the figure (version 1 only), category, progress,
// target, alternate byte, then the parameter's own record. The parameter comes last because its
// class is known only once the category has been read. m_Index is not part of the record.
bool simScoringObjectiveCat::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 1);
    const uint32_t version = tag.GetVersion();
    if (version > 1)
        return false;
    const bool reading = simScoringObjectiveParam::IsReading(stream);
    bool passed = true;
    // A version 0 record holds no figure, so m_Current keeps its value.
    if (version == 1)
        passed = simScoringObjectiveParam::Field(stream, &m_Current, 4);
    int32_t category = m_Category;
    passed = simScoringObjectiveParam::Field(stream, &category, 4) && passed;
    passed = simScoringObjectiveParam::Field(stream, &m_Progress, 4) && passed;
    passed = simScoringObjectiveParam::Field(stream, &m_Value, 4) && passed;
    uint8_t alternate = m_Alternate ? 1 : 0;
    passed = simScoringObjectiveParam::Field(stream, &alternate, 1) && passed;
    m_Alternate = alternate != 0;
    if (reading)
    {
        // The record read makes the parameter afresh, with a count of 0, for the category just read.
        m_Category = E_SCO_Category(category);
        MakeParameter();
        // After a failed field the category may be wrong, so no parameter record is read for it.
        if (passed && m_Parameter != nullptr)
            passed = m_Parameter->Serialize(stream);
    }
    else if (m_Parameter != nullptr)
        passed = m_Parameter->Serialize(stream) && passed;
    return tag.CheckSectionTag() && passed;
}

// Only the figure and the progress pass through the stream; category, target, alternate flag and
// parameter keep the values they already have.
bool simScoringObjectiveCat::SerializeDefault(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 1);
    const uint32_t version = tag.GetVersion();
    if (version > 1)
        return false;
    bool passed = true;
    if (version == 1)
        passed = simScoringObjectiveParam::Field(stream, &m_Current, 4);
    passed = simScoringObjectiveParam::Field(stream, &m_Progress, 4) && passed;
    return tag.CheckSectionTag() && passed;
}
