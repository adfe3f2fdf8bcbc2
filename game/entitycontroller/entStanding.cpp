// entStanding: a house, its occupants, its culture, its level and its cultural conflict.
#include "entStanding.h"

#include "cSimParameters.h"
#include "entConstruction.h"
#include "entConstructionManager.h"
#include "entInterfaceHooks.h"
#include "entSimulationHooks.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpPropertyManager.h"
#include "simCitizenHooks.h"
#include "simCultureManager.h"
#include "simPropertyTable.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstdio>

namespace {

// One call serves both directions, since the stream's mode decides whether the raw bytes of the
// value are read or written. A short transfer returns false, so callers stop at the first field
// that fails.
template <class T> bool SerializeValue(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// Looks the value up by path at each call. Without a cSimParameters object it yields the fallback,
// so a house can be constructed before the parameters exist.
float Parameter(const char* path, float fallback = 0.0f)
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetFloat(path, fallback) : fallback;
}

// A parameter read from its member, as GetFloat reads it by its path: the same value at every call, without the
// path's lookup (the hot tests of the housing searches ask for it once per house).
template <class T> float Member(T cSimParameters::*member)
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? float(parameters->*member) : 0.0f;
}

// The step clock in simulated milliseconds and in whole game seconds.
int64_t NowMilliseconds()
{
    return static_cast<int64_t>(entGetSimulationHooks().m_GetStepTime());
}

// Whole seconds, the fraction dropped: 12999 ms gives 12. The preference times are kept in this
// unit, while m_NextEntryTime is compared in milliseconds.
int64_t NowSeconds()
{
    return NowMilliseconds() / 1000;
}

// Guards the use of a culture as an array index. The value -1, which this class stores for "no
// culture", fails the test.
bool ValidCulture(int32_t culture)
{
    return culture >= 0 && culture < entStanding::CULTURE_COUNT;
}

} // namespace

entStanding::entStanding() : m_ConflictValue(Parameter("Conflict/ConflictStartValue")) {}

// Builds the table on the first call that finds a property manager and returns the current one
// afterwards. Without a manager it returns null and a later call tries again, so callers must
// handle null.
qpPropertySet<entStanding>* entStanding::GetPropertyTable()
{
    using Table = simPropertyTable<entStanding>;
    if (qpPropertySet<entStanding>* current = Table::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    Table* table = qkNEW(qkMEM_CAT_PROPERTIES, Table);
    if (table == nullptr)
        return nullptr;
    using S = entStanding;
    table->CreateRootProperty();
    table->AddProperty("Standing/Available", &S::m_Available);
    table->AddProperty("Standing/Satisfaction", &S::m_Satisfaction);
    table->AddProperty("Standing/CurrentLevel", &S::m_CurrentLevel);
    // The culture values are reached through accessor pairs numbered 0 to 5, the same range that
    // ValidCulture accepts.
    table->AddProperty<float>("Standing/Suits", &S::GetCultureValue<0>, &S::SetCultureValue<0>);
    table->AddProperty<float>("Standing/Preppy", &S::GetCultureValue<1>, &S::SetCultureValue<1>);
    table->AddProperty<float>("Standing/AllAm", &S::GetCultureValue<2>, &S::SetCultureValue<2>);
    table->AddProperty<float>("Standing/LowLife", &S::GetCultureValue<3>, &S::SetCultureValue<3>);
    table->AddProperty<float>("Standing/Fringe", &S::GetCultureValue<4>, &S::SetCultureValue<4>);
    table->AddProperty<float>("Standing/Bobos", &S::GetCultureValue<5>, &S::SetCultureValue<5>);
    table->AddProperty("CulturePreference/Time", &S::m_PreferenceTime);
    table->AddProperty("CulturePreference/Prefered", &S::m_PreferredCulture);
    manager->RegisterClass(table);
    return table;
}

qpIterator entStanding::GetIterator()
{
    qpPropertySet<entStanding>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Looks in the house's own table first and falls back to the building's lookup, so a path present
// in both resolves to the house's variable.
qpVariable* entStanding::FindVariable(const char* path)
{
    qpPropertySet<entStanding>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : entBuilding::FindVariable(path);
}

entBase* entStanding::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entStanding);
}

bool entStanding::PayConstructionCost(bool free, int32_t player)
{
    const bool ok = entBase::PayConstructionCost(free, player);
    // The state is set whether or not the payment succeeded, and only the payment's result is
    // returned. The index advances by four per level: level 2 selects state 8.
    SetState(m_CurrentLevel * 4, false);
    return ok;
}

// Asks the simulation which culture a new building is meant for and reserves the house for it
// during a limited period. IsAGoodCandidate turns other cultures away until that period ends.
void entStanding::ApplyCustomGraphic()
{
    entBuilding::ApplyCustomGraphic();
    // The house becomes the current subject before the simulation is asked about it.
    SetAsCurrentSubject();
    m_PreferenceTime = 0;
    const int32_t answer = static_cast<int32_t>(entGetSimulationHooks().m_GetPreferredCultureForNewBuilding(this));
    // An answer outside the culture range is stored as -1, which leaves m_PreferenceTime at 0 and
    // the house open to every culture.
    m_PreferredCulture = ValidCulture(answer) ? answer : -1;
    // A preference for CULTURE_LOWLIFE is remembered but gets no reserved period. For the others
    // the length is a share of the year: with a year of 600 seconds and a factor of 0.5, the
    // reservation ends 300 seconds from now.
    if (m_PreferredCulture != -1 && m_PreferredCulture != CULTURE_LOWLIFE)
        m_PreferenceTime =
            NowSeconds() + static_cast<int64_t>(Parameter("SIM/TimeOnYear") *
                                                Parameter("SIM/StandingPreferencePeriodAfterConstruction"));
}

// The base class goes first, then the occupants are made homeless. EvictAll asks IsRemoving to
// decide whether the culture and level still need updating.
void entStanding::Unregister()
{
    entBuilding::Unregister();
    EvictAll();
}

entStanding::~entStanding()
{
    RemoveHouseLabels();
}

// Can be called repeatedly: a slot is emptied once its label is handed back, so no label is
// removed twice. The slot is emptied even when the interface has not filled its hook.
void entStanding::RemoveHouseLabels()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    for (void*& label : m_Labels)
        if (label != nullptr)
        {
            if (ui.m_RemoveLabel3D)
                ui.m_RemoveLabel3D(label);
            label = nullptr;
        }
}

// The house's labels are dropped together with the base's icons, then the interface is asked to
// place labels for this house again.
void entStanding::HideShortages()
{
    entBuilding::HideShortages();
    RemoveHouseLabels();
    entGetInterfaceHooks().m_PlaceLabels(this);
}

// The building's own icon wins. Otherwise the kind is translated into a label slot: kind 6 is
// found at position 2 and returns m_Labels[2], which may be null.
void* entStanding::GetShortageIcon(int32_t kind) const
{
    if (void* icon = entBuilding::GetShortageIcon(kind))
        return icon;
    // The label slots of the kinds 7, 8, 6, 5, 0 and 1.
    static constexpr int32_t KINDS[LABEL_COUNT] = {7, 8, 6, 5, 0, 1};
    for (uint32_t slot = 0; slot < LABEL_COUNT; ++slot)
        if (KINDS[slot] == kind)
            return m_Labels[slot];
    return nullptr;
}

uint32_t entStanding::GetCapacity() const
{
    return GetPrototype() != nullptr ? GetPrototype()->m_MaxCitoyen : 0;
}

float entStanding::GetCultureSatisfaction(int32_t culture) const
{
    return ValidCulture(culture) ? m_CultureSatisfaction[culture] : 0.0f;
}

void entStanding::SetCultureSatisfaction(int32_t culture, float value)
{
    if (ValidCulture(culture))
        m_CultureSatisfaction[culture] = value;
}

// A non-null pointer must give HISTORY_SIZE readable entries, whatever the count says, because the
// whole array is copied. Null clears the history. The count is capped, but the cursor is stored as
// given.
void entStanding::SetHistory(const uint32_t* values, uint32_t count, int32_t cursor)
{
    for (uint32_t i = 0; i < HISTORY_SIZE; ++i)
        m_History[i] = values != nullptr ? values[i] : 0;
    m_HistoryCount = std::min(count, HISTORY_COUNT_LIMIT);
    m_HistoryCursor = cursor;
}

// Only a strictly negative relation is hostile; 0 is neutral. The relation is asked from a towards
// b, so the order of the arguments matters.
bool entStanding::IsHostile(int32_t a, int32_t b) const
{
    // A culture outside 0 to 5 has no relation.
    if (!ValidCulture(a) || !ValidCulture(b))
        return false;
    return entGetSimulationHooks().m_GetCultureRelation(a, b) < 0.0f;
}

// Answers whether a citizen of this culture may look at the house at all, and keeps the answer in
// m_Available. The final choice, which weighs satisfaction and strength, is made by
// IsAGoodCandidate.
bool entStanding::ComputeAvailable(int32_t culture)
{
    // A burning house returns before m_Available is written, so the field keeps its previous
    // answer.
    if (IsBurning())
        return false;
    entSimulationHooks& sim = entGetSimulationHooks();
    const uint32_t capacity = GetCapacity();
    bool available = false;
    // A house without places never takes anybody.
    if (capacity == 0 || HasConstruction() || IsRemoving() || m_NextEntryTime > NowMilliseconds())
        available = false;
    else if (m_Occupants.size() <= 1)
        available = true;
    else if (sim.m_ActivityListsCulture(GetPrototype(), culture) &&
             static_cast<float>(GetOccupantCount() / capacity * 100) <
                 Member(&cSimParameters::m_AvailableFactorStanding))
        available = true;
    else
        available = ValidCulture(m_Culture) && sim.m_CultureAccepts(m_Culture, culture);
    m_Available = available;
    return available;
}

// Decides in order: reserved period, minimum satisfaction, empty house, free place among accepted
// cultures, replacement of an occupant, and last a takeover. The satisfaction is handed back to
// the caller, but it is left untouched when the reserved period refuses the citizen.
bool entStanding::IsAGoodCandidate(simCitoyen* citizen, float& satisfaction, Decision& decision)
{
    decision = Decision();
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t culture = sim.m_GetCitizenCulture(citizen);
    if (NowSeconds() < m_PreferenceTime && culture != m_PreferredCulture)
        return false;
    // A citizen who already has a home gets an individual evaluation of this house. A homeless one
    // is judged by the value the house holds for the whole culture.
    satisfaction =
        sim.m_GetCitizenHome(citizen) != nullptr ? sim.m_EvaluateHouse(citizen, this) : GetCultureSatisfaction(culture);
    if (satisfaction < sim.m_GetCultureMinSatisfaction(culture))
        return false;
    if (m_Occupants.empty())
    {
        decision.m_Accepted = true;
        return true;
    }
    // Signed 64-bit arithmetic keeps an overfull house negative instead of wrapping to a huge
    // number of free places.
    const int64_t free = static_cast<int64_t>(GetCapacity()) - static_cast<int64_t>(m_Occupants.size());
    const bool hasCulture = ValidCulture(m_Culture);
    // A house without a culture compares with a neutral factor of 1. It also accepts nobody by
    // culture, so once it is occupied only the takeover test below can let a newcomer in.
    float factor = 1.0f;
    if (hasCulture)
    {
        // A culture without strength cannot be compared with: the candidate is refused.
        const float strength = sim.m_GetCultureStrength(culture);
        if (!(strength > 0.0f))
            return false;
        factor = sim.m_GetCultureStrength(m_Culture) / strength;
    }
    const bool accepts = hasCulture && sim.m_CultureAccepts(m_Culture, culture);
    if (free >= 1 && accepts)
    {
        decision.m_Accepted = true;
        return true;
    }
    // The house is full but its culture accepts the citizen. True here means that someone can be
    // replaced; the decision keeps its default values, so the caller has to find and remove that
    // occupant itself.
    if (accepts && free == 0)
        return FindCitoyenToEjectFriendCulture(citizen, satisfaction) != nullptr;
    float best = 0.0f;
    for (simCitoyen* occupant : m_Occupants)
        best = std::max(best, sim.m_GetCitizenSatisfaction(occupant));
    // The newcomer must outweigh the most satisfied occupant, scaled by the expulsion factor and
    // the strength ratio. With a best of 60, an expulsion factor of 1.2 and strengths of 2 for the
    // house against 4 for the candidate, the bar is 60 * 1.2 * 0.5 = 36, and exactly 36 is
    // refused.
    if (satisfaction > best * Member(&cSimParameters::m_FactorExpulsion) * factor)
    {
        decision.m_Accepted = true;
        decision.m_Attack = true;
        return true;
    }
    return false;
}

// Picks whom the newcomer would replace, or returns null if it outweighs nobody. Nothing is
// removed here. Occupants of the newcomer's own culture are never chosen, and a newcomer whose
// culture has no strength can replace nobody, which also keeps the division below away from zero.
simCitoyen* entStanding::FindCitoyenToEjectFriendCulture(simCitoyen* citizen, float satisfaction)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t culture = sim.m_GetCitizenCulture(citizen);
    const float strength = sim.m_GetCultureStrength(culture);
    if (!(strength > 0.0f))
        return nullptr;
    const float expulsion = Member(&cSimParameters::m_FactorExpulsion);
    // The occupants are taken by decreasing satisfaction (equal ones in their order) and the first that the
    // newcomer outweighs goes: that is the most satisfied of those it outweighs, the first of them on a tie. One
    // pass finds it without sorting a copy; a satisfaction that is not a number has no such order, and then the
    // sorted copy is walked.
    simCitoyen* found = nullptr;
    float foundSatisfaction = 0.0f;
    bool ordered = true;
    for (simCitoyen* occupant : m_Occupants)
    {
        const float value = sim.m_GetCitizenSatisfaction(occupant);
        // Only a NaN differs from itself.
        if (value != value)
        {
            ordered = false;
            break;
        }
        const int32_t other = sim.m_GetCitizenCulture(occupant);
        // Example: strengths 2 for the occupant and 4 for the newcomer, expulsion 1.5 and an
        // occupant satisfaction of 40 give 2 / 4 * 1.5 * 40 = 30, so a newcomer at 35 outweighs
        // it.
        if (other == culture || !(satisfaction > sim.m_GetCultureStrength(other) / strength * expulsion * value))
            continue;
        // The strict comparison keeps the earlier occupant on a tie, which matches the order of
        // the stable sort below.
        if (found == nullptr || value > foundSatisfaction)
        {
            found = occupant;
            foundSatisfaction = value;
        }
    }
    if (ordered)
        return found;
    qkVector<simCitoyen*> sorted = m_Occupants;
    std::stable_sort(sorted.begin(), sorted.end(), [&sim](const simCitoyen* a, const simCitoyen* b) {
        return sim.m_GetCitizenSatisfaction(a) > sim.m_GetCitizenSatisfaction(b);
    });
    for (simCitoyen* occupant : sorted)
    {
        const int32_t other = sim.m_GetCitizenCulture(occupant);
        if (other == culture)
            continue;
        if (satisfaction >
            sim.m_GetCultureStrength(other) / strength * expulsion * sim.m_GetCitizenSatisfaction(occupant))
            return occupant;
    }
    return nullptr;
}

// Shows a debug text over a building. Without a given place it uses the citizen's job, and without
// a job it shows nothing. The format must take a string and then an unsigned value, the culture's
// name and the citizen's identifier; longer texts are cut to the buffer.
void entStanding::ShowTrace(const char* format, simCitoyen* citizen, entBase* where, bool unlessTraced) const
{
    entSimulationHooks& sim = entGetSimulationHooks();
    simCitizenHooks& display = simGetCitizenHooks();
    if (where == nullptr)
        where = sim.m_GetCitizenJob(citizen);
    if (where == nullptr || (unlessTraced && display.m_IsTraceAttachedTo(citizen)))
        return;
    const char* culture = simCultureManager::GetCultureName(sim.m_GetCitizenCulture(citizen));
    char text[96];
    std::snprintf(text, sizeof text, format, culture != nullptr ? culture : "", sim.m_GetCitizenGuid(citizen));
    display.m_ShowTrace(where, text);
}

// Links both sides, the citizen's home and the house's list, then lets the culture and level
// follow. When loading, only the links are made: the entry delay, arrival record, culture and
// level changes belong to a real arrival.
void entStanding::AddOccupant(simCitoyen* citizen, bool loading)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    // A house never holds more than its places, a loaded one neither: the citizen refused stays without this home.
    if (m_Occupants.size() >= GetCapacity() &&
        std::find(m_Occupants.begin(), m_Occupants.end(), citizen) == m_Occupants.end())
    {
        // The home is cleared only if it points here, so a refused citizen keeps any other home.
        if (sim.m_GetCitizenHome(citizen) == this)
            sim.m_SetCitizenHome(citizen, nullptr);
        return;
    }
    sim.m_SetCitizenHome(citizen, this);
    sim.m_EvaluateHouse(citizen, this);
    // In the order of the citizens' identifiers, not of arrival: a load links the residents again in the order of
    // the citizen list, and the passes walk them by position, so a reloaded house walks them as the running one.
    if (m_Occupants.empty())
        m_Occupants.push_back(citizen);
    else
    {
        const uint32_t guid = sim.m_GetCitizenGuid(citizen);
        // Inserts before the first larger identifier: 7 goes between 5 and 9 in a house that holds
        // 5 and 9.
        const auto at = std::find_if(m_Occupants.begin(), m_Occupants.end(),
                                     [&](const simCitoyen* occupant) { return sim.m_GetCitizenGuid(occupant) > guid; });
        m_Occupants.insert(at, citizen);
    }
    if (loading)
    {
        sim.m_SetPopulationChanged();
        return;
    }
    // Closes the house to the search for a while through ComputeAvailable. The year's length is in
    // seconds, hence the 1000: 600 seconds and a factor of 0.01 give 6000 ms.
    m_NextEntryTime = NowMilliseconds() + static_cast<int64_t>(Parameter("SIM/TimeOnYear") * 1000.0f *
                                                               Parameter("SIM/StandingDelayBetweenTwoCitoyenEntry"));
    sim.m_RecordArrival(citizen);
    // The newcomer is already in the list and is counted. The culture comes before the level
    // because SetCulture invalidates the variant, which UpdateLevel then sets again.
    RecomputeCulture(citizen);
    UpdateLevel();
    sim.m_SetPopulationChanged();
}

// Makes the citizen homeless and updates the level. Callers that are walking the house or choosing
// a culture pass false, since RecomputeCulture itself calls this method and would otherwise be
// entered again. Emptying the house can change its prototype and reset its culture through
// UpdateLevel.
void entStanding::RemoveOccupant(simCitoyen* citizen, bool recomputeCulture)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    ShowTrace("-1 %s (?) 0x%x", citizen, this, true);
    if (sim.m_HasJob(citizen))
        ShowTrace("Job -1 %s (hmls) 0x%x", citizen, nullptr);
    sim.m_SetCitizenHome(citizen, nullptr);
    sim.m_MakeHomeless(citizen);
    auto found = std::find(m_Occupants.begin(), m_Occupants.end(), citizen);
    if (found != m_Occupants.end())
        m_Occupants.erase(found);
    sim.m_SetPopulationChanged();
    if (recomputeCulture)
        RecomputeCulture(nullptr);
    UpdateLevel();
}

// An employed citizen is only struck from the list: its home link, the population flag and the
// house's level are not touched here. A jobless one goes through the full removal, without a new
// choice of culture.
void entStanding::MoveOut(simCitoyen* citizen)
{
    if (entGetSimulationHooks().m_HasJob(citizen))
    {
        ForgetOccupant(citizen);
        return;
    }
    RemoveOccupant(citizen, false);
}

void entStanding::ForgetOccupant(simCitoyen* citizen)
{
    auto found = std::find(m_Occupants.begin(), m_Occupants.end(), citizen);
    if (found != m_Occupants.end())
        m_Occupants.erase(found);
}

// The list is copied and emptied before any hook runs, so whatever looks at the house during the
// loop already sees it empty. A house being removed skips the culture and level, which would
// otherwise start changing a building that is going away.
void entStanding::EvictAll()
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const qkVector<simCitoyen*> occupants = m_Occupants;
    m_Occupants.clear();
    for (simCitoyen* occupant : occupants)
    {
        if (sim.m_HasJob(occupant))
            ShowTrace("Job -1 %s (hmls) 0x%x", occupant, nullptr);
        sim.m_SetCitizenHome(occupant, nullptr);
        sim.m_MakeHomeless(occupant);
    }
    sim.m_SetPopulationChanged();
    if (!IsRemoving())
    {
        RecomputeCulture(nullptr);
        UpdateLevel();
    }
}

// Removes the occupants whose own culture does not accept the given one. The test runs from
// occupant to house, not the other way. Invalid cultures on either side evict nobody.
void entStanding::EvictIncompatible(int32_t culture)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    // A copy is walked because RemoveOccupant erases from m_Occupants and would invalidate the
    // loop.
    const qkVector<simCitoyen*> occupants = m_Occupants;
    for (simCitoyen* occupant : occupants)
    {
        const int32_t own = sim.m_GetCitizenCulture(occupant);
        if (ValidCulture(own) && ValidCulture(culture) && !sim.m_CultureAccepts(own, culture))
        {
            ShowTrace("-1 %s (culture) 0x%x", occupant, this);
            RemoveOccupant(occupant, false);
        }
    }
    sim.m_SetPopulationChanged();
}

// The return value is the number of all occupants, including those of no valid culture, so it can
// exceed the sum of the counts.
int32_t entStanding::CountPerCulture(uint32_t counts[CULTURE_COUNT]) const
{
    entSimulationHooks& sim = entGetSimulationHooks();
    for (int32_t i = 0; i < CULTURE_COUNT; ++i)
        counts[i] = 0;
    for (simCitoyen* occupant : m_Occupants)
    {
        const int32_t culture = sim.m_GetCitizenCulture(occupant);
        if (ValidCulture(culture))
            ++counts[culture];
    }
    return static_cast<int32_t>(m_Occupants.size());
}

// Chooses the house's culture after its occupants change and returns the culture chosen, or -1 if
// no switch was made. A newcomer hostile to the current culture takes the house over; otherwise
// another culture must be numerous enough to dominate.
int32_t entStanding::RecomputeCulture(simCitoyen* newcomer)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t newCulture = newcomer != nullptr ? sim.m_GetCitizenCulture(newcomer) : -1;
    uint32_t counts[CULTURE_COUNT];
    // Takeover: those the newcomer's culture does not accept leave first, and the remaining
    // majority then decides.
    if (newcomer != nullptr && IsHostile(newCulture, m_Culture))
    {
        const qkVector<simCitoyen*> occupants = m_Occupants;
        for (simCitoyen* occupant : occupants)
        {
            const int32_t own = sim.m_GetCitizenCulture(occupant);
            if (ValidCulture(own) && !sim.m_CultureAccepts(newCulture, own))
                RemoveOccupant(occupant, false);
        }
        CountPerCulture(counts);
        int32_t best = -1;
        uint32_t bestCount = 0;
        bool tie = false;
        for (int32_t i = 0; i < CULTURE_COUNT; ++i)
            if (counts[i] > bestCount)
            {
                best = i;
                bestCount = counts[i];
                // A larger count cancels an earlier tie: counts of 1, 1 and 2 choose the third
                // culture, while 2 and 2 stay tied and leave the choice to the newcomer's culture.
                tie = false;
            }
            else if (counts[i] == bestCount && bestCount > 0)
                tie = true;
        const int32_t chosen = best >= 0 && !tie ? best : newCulture;
        SetCulture(chosen, false);
        EvictIncompatible(chosen);
        return chosen;
    }
    const int32_t total = CountPerCulture(counts);
    const uint32_t own = ValidCulture(m_Culture) ? counts[m_Culture] : 0;
    const float domination = Parameter("SIM/FactorDomination");
    for (int32_t i = 0; i < CULTURE_COUNT; ++i)
    {
        if (i == m_Culture || (newcomer != nullptr && IsHostile(i, newCulture)) || counts[i] < 1)
            continue;
        // A challenger needs at least half of the occupants, rounded down, and the domination
        // factor times the current culture's count. With 5 occupants split 3 to 2 and a factor of
        // 1.5, 3 passes both 2 and 3.0. The first culture by index that passes wins, not the
        // largest.
        if (counts[i] < static_cast<uint32_t>(total / 2) || static_cast<float>(counts[i]) < domination * own)
            continue;
        SetCulture(i, false);
        EvictIncompatible(i);
        return i;
    }
    if (ValidCulture(m_Culture))
        EvictIncompatible(m_Culture);
    return -1;
}

// Switches the house to a culture and restarts everything that depends on it: variant, evolution
// target, reserved period and conflict. Callers that evict by themselves pass false for evict.
void entStanding::SetCulture(int32_t culture, bool evict)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    if (culture == m_Culture && GetCapacity() == 1 && !m_Occupants.empty())
    {
        simCitoyen* occupant = m_Occupants.front();
        ShowTrace("-1 %s (culture) 0x%x", occupant, this);
        RemoveOccupant(occupant, false);
        // A bookmarked citizen's history keeps the change of culture (kind 0, the culture as its value).
        simGetCitizenHooks().m_RecordHistory(occupant, 0, static_cast<float>(culture), 0.0f);
    }
    if (evict)
        EvictIncompatible(culture);
    // Setting the same culture again must not renew the reserved period or reset a running
    // conflict.
    if (culture == m_Culture)
        return;
    m_Culture = culture;
    // No level has this variant, so the next ChangeLevel cannot take its early return and opens a
    // construction site even if the level number is unchanged.
    SetVariant(static_cast<uint32_t>(-1));
    m_EvolutionTarget =
        ValidCulture(culture) ? sim.m_GetCultureHouse(culture, GetPrototypeLevel(), GetSecondByte()) : nullptr;
    // From now on IsAGoodCandidate refuses other cultures until this time, which protects a fresh
    // change from being reversed at once.
    m_PreferenceTime = NowSeconds() + static_cast<int64_t>(Parameter("SIM/TimeOnYear") *
                                                           Parameter("SIM/StandingPreferencePeriodAfterCultureChange"));
    m_PreferredCulture = culture;
    m_ConflictLevel = 0;
    m_ConflictValue = Parameter("Conflict/ConflictStartValue");
    sim.m_RecallHelicosFrom(this);
}

// Derives the level from the number of occupants: 1 gives level 0, 2 or 3 give level 1, 4 or more
// give level 2. An empty house returns to its neutral prototype and loses its culture, unless the
// simulation says that its prototype is a culture house, which stays as it is.
void entStanding::UpdateLevel()
{
    const size_t n = m_Occupants.size();
    if (n >= 4)
        ChangeLevel(2);
    else if (n >= 2)
        ChangeLevel(1);
    else if (n == 1)
        ChangeLevel(0);
    else
    {
        entSimulationHooks& sim = entGetSimulationHooks();
        if (GetPrototype() == nullptr || sim.m_IsCultureHouse(GetPrototype()))
            return;
        proPrototype* neutral = sim.m_GetNeutralHouse(GetPrototypeLevel());
        if (neutral != nullptr && neutral != GetPrototype())
            ChangePrototype(neutral, 0);
        SetVariant(0);
        m_Culture = -1;
    }
}

// The variant changes at once and a construction site accompanies the change. Without a
// construction manager only the variant changes.
void entStanding::ChangeLevel(uint32_t level)
{
    if (GetVariant() == level)
        return;
    SetVariant(level);
    entConstructionManager* manager = entConstructionManager::Get();
    if (manager == nullptr)
        return;
    // A house has one site at a time, so an unfinished one is withdrawn from the manager before
    // its successor is attached.
    if (entConstruction* site = GetConstruction())
    {
        manager->RemoveSite(site);
        SetConstruction(nullptr);
    }
    entConstruction* site = qkNEW(qkMEM_CAT_DEFAULT, entConstruction, entConstruction::KIND_LEVEL_CHANGE);
    site->Attach(this);
    SetConstruction(site);
    manager->AddSite(site);
}

// Puts the prototype chosen by SetCulture in place, or applies the current one again if no target
// is waiting. The variant is read beforehand and set afterwards, so the level survives the change
// of prototype. Clearing the target keeps it from being applied twice.
void entStanding::ApplyEvolution()
{
    proPrototype* target = m_EvolutionTarget != nullptr ? m_EvolutionTarget : GetPrototype();
    const uint32_t variant = GetVariant();
    if (target != nullptr)
        ChangePrototype(target, variant);
    SetVariant(variant);
    m_EvolutionTarget = nullptr;
}

// A high value means peace and a low one conflict, so the thresholds must decrease from harassment
// to fire. With 80, 60, 40 and 20, a value of 50 gives level 2. A value equal to a threshold falls
// into the worse level: 60 also gives 2.
uint32_t entStanding::GetConflictLevel(float value)
{
    if (value > Member(&cSimParameters::m_ConflictThresholdHarassment))
        return 0;
    if (value > Member(&cSimParameters::m_ConflictThresholdFight))
        return 1;
    if (value > Member(&cSimParameters::m_ConflictThresholdGunFight))
        return 2;
    if (value > Member(&cSimParameters::m_ConflictThresholdFire))
        return 3;
    return 4;
}

// Every change of the conflict value passes its corrections here before the level is derived from
// it, and the resulting level is returned.
uint32_t entStanding::SetConflictValue(float value, bool report)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const float start = Member(&cSimParameters::m_ConflictStartValue);
    // In this case the value is pinned to its maximum and nothing is reported, whatever the caller
    // asked for.
    if (sim.m_IsTopStanding())
    {
        value = Member(&cSimParameters::m_ConflictBorneMax);
        report = false;
    }
    else if (!m_Occupants.empty() && value < start)
    {
        float lowest = sim.m_GetCitizenSatisfaction(m_Occupants.front());
        for (simCitoyen* occupant : m_Occupants)
            lowest = std::min(lowest, sim.m_GetCitizenSatisfaction(occupant));
        // Peace returns only if even the least satisfied occupant reaches the required
        // satisfaction; one unhappy occupant is enough to prevent it.
        if (lowest >= Member(&cSimParameters::m_SatisfPercentToRestoreCulturalPeace))
            value = start;
    }
    // The upper bound is raised to at least the lower one, because std::clamp is undefined when
    // its bounds are reversed.
    value =
        std::clamp(value, Member(&cSimParameters::m_ConflictBorneMin),
                   std::max(Member(&cSimParameters::m_ConflictBorneMin), Member(&cSimParameters::m_ConflictBorneMax)));
    const float gunFight = Member(&cSimParameters::m_ConflictThresholdGunFight);
    // Without a media helicopter over the house, the value stops just above the gunfight
    // threshold: with a threshold of 40, 35 becomes 41.
    if (value <= gunFight && !sim.m_HasMediaHelicoOver(this))
        value = gunFight + 1.0f;
    const uint32_t previous = m_ConflictLevel;
    m_ConflictValue = value;
    m_ConflictLevel = GetConflictLevel(value);
    // Only a worsening is reported; an unchanged or lower level stays silent.
    if (report && m_ConflictLevel > previous)
        sim.m_ReportConflict(this);
    return m_ConflictLevel;
}

// Moves the value to the middle of the next calmer band. With thresholds of 80, 60, 40 and 20,
// level 3 goes to (60 + 40) / 2 = 50, which is level 2. Level 0 goes to the maximum.
void entStanding::DeescalateConflict()
{
    const float harassment = Parameter("Conflict/ConflictThresholdHarassment");
    const float fight = Parameter("Conflict/ConflictThresholdFight");
    const float gunFight = Parameter("Conflict/ConflictThresholdGunFight");
    const float fire = Parameter("Conflict/ConflictThresholdFire");
    const float maximum = Parameter("Conflict/ConflictBorneMax");
    float value = maximum;
    switch (m_ConflictLevel)
    {
    case 1:
        value = (harassment + maximum) * 0.5f;
        break;
    case 2:
        value = (harassment + fight) * 0.5f;
        break;
    case 3:
        value = (fight + gunFight) * 0.5f;
        break;
    case 4:
        value = (gunFight + fire) * 0.5f;
        break;
    default:
        break;
    }
    // The culture is charged with the distance gained, so this must be computed before
    // SetConflictValue overwrites m_ConflictValue. A house without a culture is charged nothing
    // and goes straight to the maximum.
    if (ValidCulture(m_Culture))
        entGetSimulationHooks().m_AddSocialPeaceMalus(m_Culture, value - m_ConflictValue);
    else
        value = maximum;
    SetConflictValue(value, true);
}

bool entStanding::IsPreferenceOver() const
{
    return m_PreferenceTime <= NowSeconds();
}

// Starts from the house's general value for the culture and raises it to that of its most
// satisfied occupant of this culture. An empty house or one without a culture answers 0.
float entStanding::GetBestSatisfaction(int32_t culture) const
{
    if (m_Occupants.empty() || !ValidCulture(m_Culture))
        return 0.0f;
    entSimulationHooks& sim = entGetSimulationHooks();
    float best = GetCultureSatisfaction(culture);
    for (simCitoyen* occupant : m_Occupants)
        if (sim.m_GetCitizenCulture(occupant) == culture)
            best = std::max(best, sim.m_GetCitizenSatisfaction(occupant));
    return best;
}

uint32_t entStanding::CountEmployed() const
{
    uint32_t count = 0;
    for (simCitoyen* occupant : m_Occupants)
        count += entGetSimulationHooks().m_HasJob(occupant) ? 1 : 0;
    return count;
}

uint32_t entStanding::CountCulture(int32_t culture) const
{
    uint32_t count = 0;
    for (simCitoyen* occupant : m_Occupants)
        count += entGetSimulationHooks().m_GetCitizenCulture(occupant) == culture ? 1 : 0;
    return count;
}

// Evaluates the house again for each occupant and stores the result, which the ejection and
// conflict tests read later.
void entStanding::RefreshSatisfactions()
{
    entSimulationHooks& sim = entGetSimulationHooks();
    for (simCitoyen* occupant : m_Occupants)
        sim.m_SetCitizenSatisfaction(occupant, sim.m_EvaluateHouse(occupant, this));
}

// Reads or writes the base building, then the house's tagged section. The section's end is checked
// even after a failure, and a version newer than STANDING_VERSION is refused.
bool entStanding::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (!entBuilding::Serialize(stream))
        return false;
    // The stored level always follows the value, so that a save reads back to the same bytes.
    if (!reading)
        m_ConflictLevel = GetConflictLevel(m_ConflictValue);
    qkSerializeTag tag(stream, STANDING_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = version <= STANDING_VERSION && SerializeStanding(stream, version);
    if (!tag.CheckSectionTag())
        ok = false;
    // After a read the level is derived again from the value, so a stored level that disagrees
    // with the current thresholds has no effect.
    m_ConflictLevel = GetConflictLevel(m_ConflictValue);
    return ok && !(reading && stream.HasDataError());
}

// The newest fields come first in the record, each behind the version that introduced it, so the
// order of these blocks is the file format. Fields that an old version lacks keep their present
// values, except the preference, which is reset.
bool entStanding::SerializeStanding(qkStreamIO& stream, uint32_t version)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading && version < 2)
    {
        m_PreferenceTime = 0;
        m_PreferredCulture = -1;
    }
    if (version >= 4)
    {
        // The target is stored by its prototype's name, with a fixed word standing for none, and
        // looked up again on reading.
        qkString name = m_EvolutionTarget != nullptr ? m_EvolutionTarget->GetName() : qkString("NoTarget");
        if (!name.Serialize(stream))
            return false;
        if (reading)
            m_EvolutionTarget = name == qkString("NoTarget") ? nullptr : proFindPrototype(name.c_str());
    }
    if (version >= 3 && (!SerializeValue(stream, m_ConflictValue) || !SerializeValue(stream, m_ConflictLevel)))
        return false;
    if (version >= 2 && (!SerializeValue(stream, m_PreferenceTime) || !SerializeValue(stream, m_PreferredCulture)))
        return false;
    if (version >= 1)
    {
        uint32_t count = CULTURE_COUNT;
        if (!SerializeValue(stream, count))
            return false;
        // Each value takes four bytes, so 40 remaining bytes allow at most 10. Checking first
        // keeps a corrupt count from driving a huge loop.
        if (reading && count > stream.GetRemaining() / 4)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entStanding: %u culture values run past the record", count);
            stream.SetDataError();
            return false;
        }
        // The house holds six values: more are read and dropped, fewer leave the rest as they were.
        for (uint32_t i = 0; i < count; ++i)
        {
            float value = i < CULTURE_COUNT ? m_CultureSatisfaction[i] : 0.0f;
            if (!SerializeValue(stream, value))
                return false;
            if (i < CULTURE_COUNT)
                m_CultureSatisfaction[i] = value;
        }
        int32_t culture = m_Culture;
        if (!SerializeValue(stream, culture))
            return false;
        // The culture is read into a local and checked, so the member never holds an index outside
        // the arrays.
        m_Culture = ValidCulture(culture) ? culture : -1;
    }
    {
        qkSerializeTag history(stream, 0);
        uint32_t count = m_HistoryCount;
        // The cursor is read directly into its member, whereas the count goes through a local and
        // is capped below.
        bool ok = history.GetVersion() == 0 && stream.Serialize(m_History, 4, HISTORY_SIZE) == HISTORY_SIZE &&
                  SerializeValue(stream, count) && SerializeValue(stream, m_HistoryCursor);
        // Values outside 0 to 100 read as 0 at once, so that a record that stops later keeps no such value.
        for (uint32_t& value : m_History)
            if (reading && value > 100)
                value = 0;
        if (!history.CheckSectionTag() || !ok)
            return false;
        m_HistoryCount = std::min(count, HISTORY_COUNT_LIMIT);
    }
    if (!SerializeValue(stream, m_FirstStamp) || !SerializeValue(stream, m_SecondStamp))
        return false;
    // The history follows a second time as a counted list, whose entries replace those just read
    // from the fixed array. Positions beyond HISTORY_SIZE are written as 0 and dropped on reading,
    // and values above 100 become 0 here too.
    uint32_t count = std::min(m_HistoryCount, HISTORY_COUNT_LIMIT);
    if (!SerializeValue(stream, count))
        return false;
    if (reading && count > stream.GetRemaining() / 4)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entStanding: %u history values run past the record", count);
        stream.SetDataError();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t value = i < HISTORY_SIZE ? m_History[i] : 0;
        if (!SerializeValue(stream, value))
            return false;
        if (reading && i < HISTORY_SIZE)
            m_History[i] = value <= 100 ? value : 0;
    }
    if (reading)
        m_HistoryCount = std::min(count, HISTORY_COUNT_LIMIT);
    return SerializeValue(stream, m_CurrentLevel);
}
