// simPlayer: one player of the city: its money, buildings, income and expense totals and statistics series.
#include "simPlayer.h"

#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simPlayerHistoric.h"
#include "simPlayerManager.h"
#include "simPropertyTable.h"

#include <algorithm>
#include <cstddef>

namespace {

using simPlayerTable = simPropertyTable<simPlayer>;

// Two levels below a series, each of the same size.
void SizeWithLevels(simService& series, uint32_t size)
{
    // The order matters: GetLevel() is dereferenced without a test, so the first level must exist
    // before a second one can be hung below it.
    series.SetSize(size);
    series.AddLevel();
    series.GetLevel()->AddLevel();
}

// The houses, their resident lists and the residents lie scattered in memory, and a house's count is quickly
// made: each house is asked for its list well ahead of its turn, the list's array some turns later and its residents'
// lines a few turns before the count, so that the reads overlap. Houses and residents are counted in the plain walk's
// order; the asks ahead only read.
template <class Pick> int32_t CountResidents(const qkVector<entBase*>& houses, Pick pick)
{
    // The distances must keep falling from the house to its residents, since each ask reads what
    // the one before it fetched. RING must be larger than LIST_AHEAD: house 30 is put in slot 30
    // at i = 6 and counted at i = 30, and house 62 takes that slot only at i = 38.
    constexpr ptrdiff_t HOUSE_AHEAD = 40;
    constexpr ptrdiff_t LIST_AHEAD = 24;
    constexpr ptrdiff_t ARRAY_AHEAD = 12;
    constexpr ptrdiff_t RESIDENTS_AHEAD = 4;
    constexpr ptrdiff_t RING = 32;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const ptrdiff_t size = ptrdiff_t(houses.size());
    const qkVector<simCitoyen*>* lists[RING] = {};
    // The index must not be negative, because % keeps the sign; the bounds tests before each use
    // see to that.
    const auto at = [&lists](ptrdiff_t i) -> const qkVector<simCitoyen*>*& { return lists[i % RING]; };
    int32_t count = 0;
    // Starting at -24 gives house 0 its list in the first turn and leaves the counting to begin at
    // i = 0. With no houses the bounds tests all fail and the result is 0.
    for (ptrdiff_t i = -LIST_AHEAD; i < size; ++i)
    {
        if (i + HOUSE_AHEAD >= 0 && i + HOUSE_AHEAD < size)
            __builtin_prefetch(houses[size_t(i + HOUSE_AHEAD)]);
        if (i + LIST_AHEAD >= 0 && i + LIST_AHEAD < size)
        {
            at(i + LIST_AHEAD) = hooks.m_GetResidents(houses[size_t(i + LIST_AHEAD)]);
            __builtin_prefetch(at(i + LIST_AHEAD));
        }
        if (i + ARRAY_AHEAD >= 0 && i + ARRAY_AHEAD < size)
            if (const qkVector<simCitoyen*>* list = at(i + ARRAY_AHEAD); list != nullptr && !list->empty())
                __builtin_prefetch(list->data());
        if (i + RESIDENTS_AHEAD >= 0 && i + RESIDENTS_AHEAD < size)
            if (const qkVector<simCitoyen*>* list = at(i + RESIDENTS_AHEAD))
                for (const simCitoyen* resident : *list)
                    resident->PrefetchCulture();
        // A house without a list adds nothing. The pick runs once per listed resident, here and
        // not in the asks ahead, so a pick may also keep its own tallies.
        if (i >= 0)
            if (const qkVector<simCitoyen*>* residents = at(i))
                for (const simCitoyen* resident : *residents)
                    if (pick(*resident))
                        ++count;
    }
    return count;
}

} // namespace

simPlayer::simPlayer()
{
    // The category series and the money series get two levels below them; the totals and culture
    // series get only a size. The history object is not made here: m_Historic stays null until
    // Reset, a read or the first write creates it.
    for (uint32_t i = 0; i < CATEGORIES; ++i)
    {
        SizeWithLevels(m_IncomeHistory[i], SERIES_SIZE);
        SizeWithLevels(m_ExpenseHistory[i], SERIES_SIZE);
    }
    SizeWithLevels(m_EighthSeries, SERIES_SIZE);
    m_IncomeTotalHistory.SetSize(SERIES_SIZE);
    m_ExpenseTotalHistory.SetSize(SERIES_SIZE);
    for (int32_t c = 0; c < 6; ++c)
    {
        m_CultureSeriesA[c].SetSize(SERIES_SIZE);
        m_CultureSeriesB[c].SetSize(SERIES_SIZE);
    }
}

simPlayer::~simPlayer()
{
    // Only the history is owned. The buildings and houses are references and are left alone.
    delete m_Historic;
}

void simPlayer::AddMoney(float amount)
{
    // This changes the balance only. Booking the amount as income or expense is a separate call to
    // AddIncome or AddToBudget.
    m_Money += amount;
    simGetCitizenHooks().m_RefreshConstructionPanel();
}

void simPlayer::SetMoney(float amount)
{
    m_Money = amount;
    simGetCitizenHooks().m_RefreshConstructionPanel();
}

void simPlayer::AddToBudget(uint32_t category, float amount)
{
    // An unknown category is dropped before anything is booked, so the totals cannot take an
    // amount that no category holds. Otherwise the amount goes to four places: the running value
    // and total, and the pending amounts of the two matching series. Money is not touched.
    if (category >= CATEGORIES)
        return;
    m_Expense[category] += amount;
    m_ExpenseTotal += amount;
    m_ExpenseHistory[category].m_Pending += amount;
    m_ExpenseTotalHistory.m_Pending += amount;
}

void simPlayer::AddIncome(uint32_t category, float amount)
{
    if (category >= CATEGORIES)
        return;
    // The running values last until ResetRunningTotals, while the pending amount of the category
    // series is taken by the next SampleHistory; the two are therefore booked side by side.
    m_Income[category] += amount;
    m_IncomeTotal += amount;
    m_IncomeHistory[category].m_Pending += amount;
    m_IncomeTotalHistory.m_Pending += amount;
}

int32_t simPlayer::CollectIncome()
{
    // The three shares are booked as income here, but m_Money stays as it is; the amount is handed
    // back as an integer.
    float housing = 0.0f;
    float job = 0.0f;
    float activity = 0.0f;
    float result = 0.0f;
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (entBase* building : m_Buildings)
    {
        float total = 0.0f;
        float h = 0.0f;
        float j = 0.0f;
        float a = 0.0f;
        // The total counts only when the hook returns true, whereas the shares are added either
        // way. All four start at 0 for each building, so a share the hook leaves alone adds
        // nothing.
        if (hooks.m_ComputeIncome(building, total, h, j, a))
            result += total;
        housing += h;
        job += j;
        activity += a;
    }
    AddIncome(INCOME_HOUSING, housing);
    AddIncome(INCOME_JOB, job);
    AddIncome(INCOME_ACTIVITY, activity);
    return simFloatToInt(result);
}

void simPlayer::PayUpkeep()
{
    // m_Money is changed directly instead of through AddMoney, so the construction panel is
    // refreshed once at the end and not for each building.
    simCitizenHooks& hooks = simGetCitizenHooks();
    float total = 0.0f;
    for (entBase* building : m_Buildings)
    {
        const float upkeep = hooks.m_GetUpkeepCost(building);
        if (upkeep > 0.0f)
            m_Money -= upkeep;
        total += upkeep;
    }
    if (m_Index == 1)
    {
        // The conversion to an integer and back makes the road charge a whole amount, and the same
        // figure is taken from the money and booked as upkeep.
        const float roads = float(simFloatToInt(hooks.m_GetRoadUpkeep() + 0.5f));
        m_Money -= roads;
        total += roads;
    }
    AddToBudget(EXPENSE_UPKEEP, total);
    hooks.m_RefreshConstructionPanel();
}

void simPlayer::AddBuilding(entBase* entity)
{
    // Null is ignored, but duplicates are not looked for: an entity added twice is listed twice,
    // and the residents of a house would then count twice. Entities of class 11 also go into
    // m_Houses, the list that the resident counts walk.
    if (entity == nullptr)
        return;
    m_Buildings.push_back(entity);
    if (simGetCitizenHooks().m_GetClassId(entity) == 11)
        m_Houses.push_back(entity);
    simCitoyen::NoteChange();
}

bool simPlayer::RemoveBuilding(entBase* entity)
{
    // Both lists are searched by pointer alone, without asking for the entity's class. One call
    // takes at most one entry from each list, and false means that neither held it.
    bool removed = false;
    auto at = std::find(m_Buildings.begin(), m_Buildings.end(), entity);
    if (at != m_Buildings.end())
    {
        m_Buildings.erase(at);
        removed = true;
    }
    auto house = std::find(m_Houses.begin(), m_Houses.end(), entity);
    if (house != m_Houses.end())
    {
        m_Houses.erase(house);
        removed = true;
    }
    simCitoyen::NoteChange();
    return removed;
}

int32_t simPlayer::CountInhabitants() const
{
    return CountResidents(m_Houses, [](const simCitoyen&) { return true; });
}

int32_t simPlayer::CountInhabitantsOfCulture(int32_t culture) const
{
    // An unknown culture number matches nobody and gives 0.
    return CountResidents(m_Houses, [culture](const simCitoyen& c) { return c.GetCulture() == culture; });
}

void simPlayer::CountInhabitantsByCulture(int32_t (&counts)[6]) const
{
    for (int32_t& count : counts)
        count = 0;
    // The pick does the counting itself and returns false, so the result of CountResidents is of
    // no use here. Cultures outside 0 to 5 are left out: residents of cultures 0, 0, 3 and 7 give
    // 2, 0, 0, 1, 0, 0, which is one fewer than CountInhabitants.
    CountResidents(m_Houses, [&counts](const simCitoyen& c) {
        if (c.GetCulture() >= 0 && c.GetCulture() < 6)
            ++counts[c.GetCulture()];
        return false;
    });
}

void simPlayer::ClearHistory()
{
    for (uint32_t i = 0; i < CATEGORIES; ++i)
    {
        m_IncomeHistory[i].Clear();
        m_ExpenseHistory[i].Clear();
    }
    m_IncomeTotalHistory.Clear();
    m_ExpenseTotalHistory.Clear();
    for (uint32_t c = 0; c < 6; ++c)
    {
        m_CultureSeriesA[c].Clear();
        m_CultureSeriesB[c].Clear();
    }
}

int32_t simPlayer::CountWorkers() const
{
    // Workers are found through their homes: a resident of this player's houses counts, whoever
    // owns the workplace.
    return CountResidents(m_Houses, [](const simCitoyen& c) { return c.HasJob(); });
}

uint32_t simPlayer::GetColour() const
{
    const simPlayerManager* manager = simPlayerManager::Get();
    return manager != nullptr ? manager->GetColour(m_Index) : simPlayerManager::FALLBACK_COLOUR;
}

void simPlayer::Reset()
{
    // The entities are only forgotten, not deleted. Money, name, index and the statistics series
    // keep their values, while the history is replaced by an empty one.
    m_Buildings.clear();
    m_Houses.clear();
    simCitoyen::NoteChange();
    for (uint32_t i = 0; i < CATEGORIES; ++i)
        m_Income[i] = m_Expense[i] = 0.0f;
    m_IncomeTotal = 0.0f;
    m_ExpenseTotal = 0.0f;
    CreateHistoric();
}

void simPlayer::CreateHistoric()
{
    // Pointers taken earlier from GetHistoric are invalid after this. The new history needs its
    // player, because it samples money, inhabitants and workers through it.
    delete m_Historic;
    m_Historic = new simPlayerHistoric();
    m_Historic->SetPlayer(this);
}

bool simPlayer::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // A read needs a fresh history: ReadBlock uses m_Historic without a null test, and a version 0
    // block holds no history to fill it.
    if (reading)
        CreateHistoric();
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (!reading)
    {
        WriteBlock(stream);
        return tag.CheckSectionTag();
    }
    const uint32_t version = tag.GetVersion();
    // A newer layout cannot be read, so the section is closed and the player keeps its values,
    // apart from the history already replaced above.
    if (version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    const bool read = ReadBlock(stream, version);
    // CheckSectionTag stands first so that the section is closed even when the block could not be
    // read.
    return tag.CheckSectionTag() && read && !stream.HasDataError();
}

void simPlayer::WriteBlock(qkStreamIO& stream)
{
    // The order of the fields is the format and must match ReadBlock step by step; a change here
    // needs a new BLOCK_VERSION and a branch there.
    simBlockWriter out(stream);
    out.F32(m_IncomeTotal);
    out.F32(m_ExpenseTotal);
    out.U32(CATEGORIES);
    for (float value : m_Income)
        out.F32(value);
    out.U32(CATEGORIES);
    for (float value : m_Expense)
        out.F32(value);
    m_IncomeTotalHistory.Serialize(stream);
    m_ExpenseTotalHistory.Serialize(stream);
    m_EighthSeries.Serialize(stream);
    for (uint32_t i = 0; i < CATEGORIES; ++i)
    {
        m_IncomeHistory[i].Serialize(stream);
        m_ExpenseHistory[i].Serialize(stream);
    }
    for (int32_t c = 0; c < 6; ++c)
    {
        m_CultureSeriesA[c].Serialize(stream);
        m_CultureSeriesB[c].Serialize(stream);
    }
    // The record has no mark for a missing history, so an empty one is made to keep the layout
    // whole.
    if (m_Historic == nullptr)
        CreateHistoric();
    m_Historic->Serialize(stream);
    out.String(m_Name);
    out.U32(m_SpareWord);
    out.I32(m_Index);
    out.F32(m_Money);
}

bool simPlayer::ReadBlock(qkStreamIO& stream, uint32_t version)
{
    simBlockReader in(stream);
    // Each version added to the front of the block: version 0 has only name, spare word, index and
    // money, version 1 puts the history before them, and version 2 the totals and series before
    // that. What an older block lacks is left as it was.
    if (version >= 2)
    {
        m_IncomeTotal = in.F32();
        m_ExpenseTotal = in.F32();
        in.ExactCount(CATEGORIES);
        for (float& value : m_Income)
            value = in.F32();
        in.ExactCount(CATEGORIES);
        for (float& value : m_Expense)
            value = in.F32();
        // Reading stops at the first series that fails, since what follows could no longer be
        // found at its place in the stream.
        bool series = in.Ok() && m_IncomeTotalHistory.Serialize(stream) && m_ExpenseTotalHistory.Serialize(stream) &&
                      m_EighthSeries.Serialize(stream);
        for (uint32_t i = 0; i < CATEGORIES && series; ++i)
            series = m_IncomeHistory[i].Serialize(stream) && m_ExpenseHistory[i].Serialize(stream);
        for (int32_t c = 0; c < 6 && series; ++c)
            series = m_CultureSeriesA[c].Serialize(stream) && m_CultureSeriesB[c].Serialize(stream);
        if (!series)
            return false;
    }
    if (version >= 1 && in.Ok() && !m_Historic->Serialize(stream))
        return false;
    // These four are read into locals and stored only after all have arrived, so a block cut short
    // here does not change them.
    qkString name;
    in.String(name);
    const uint32_t spare = in.U32();
    const int32_t index = in.I32();
    const float money = in.F32();
    if (!in.Ok())
        return false;
    m_Name = name;
    m_SpareWord = spare;
    m_Index = index;
    m_Money = money;
    return true;
}

qpPropertySet<simPlayer>* simPlayer::GetPropertyTable()
{
    // The table is shared by all players and built on first use. Without a property manager
    // nothing is created, and a later call tries again.
    if (qpPropertySet<simPlayer>* current = simPlayerTable::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    simPlayerTable* table = qkNEW(qkMEM_CAT_PROPERTIES, simPlayerTable);
    if (table == nullptr)
        return nullptr;
    table->CreateRootProperty();
    // The property is bound to the member itself, not to SetMoney.
    table->AddProperty("Money", &simPlayer::m_Money);
    manager->RegisterClass(table);
    return table;
}

qpIterator simPlayer::GetPropertySet()
{
    qpPropertySet<simPlayer>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* simPlayer::FindVariable(const char* path)
{
    qpPropertySet<simPlayer>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

void simPlayer::SampleHistory()
{
    m_EighthSeries.Push(m_Money);
    float income = 0.0f;
    for (simService& series : m_IncomeHistory)
    {
        // The pending amount must be summed and pushed before it is cleared. Pending incomes of
        // 100, 50, 25, 0 and 0 go into their own series and give 175 for the total.
        income += series.m_Pending;
        series.Push(series.m_Pending);
        series.m_Pending = 0.0f;
    }
    m_IncomeTotalHistory.Push(income);
    float expense = 0.0f;
    for (simService& series : m_ExpenseHistory)
    {
        expense += series.m_Pending;
        series.Push(series.m_Pending);
        series.m_Pending = 0.0f;
    }
    m_ExpenseTotalHistory.Push(expense);
}

void simPlayer::ResetRunningTotals()
{
    // The pending amounts stay, so clearing the running totals does not lose what is booked for
    // the next sample.
    for (uint32_t i = 0; i < CATEGORIES; ++i)
    {
        m_Income[i] = 0.0f;
        m_Expense[i] = 0.0f;
    }
    m_IncomeTotal = 0.0f;
    m_ExpenseTotal = 0.0f;
}

void simPlayer::GetPending(float* values) const
{
    // The array must hold PENDING_COUNT values, 12 with five categories. Income and expense
    // alternate: category 2 lies at 4 and 5, and the two totals at 10 and 11.
    for (uint32_t i = 0; i < CATEGORIES; ++i)
    {
        values[2 * i] = m_IncomeHistory[i].m_Pending;
        values[2 * i + 1] = m_ExpenseHistory[i].m_Pending;
    }
    values[2 * CATEGORIES] = m_IncomeTotalHistory.m_Pending;
    values[2 * CATEGORIES + 1] = m_ExpenseTotalHistory.m_Pending;
}

void simPlayer::SetPending(const float* values)
{
    // The layout is that of GetPending. The values replace what was pending and are not added to
    // it.
    for (uint32_t i = 0; i < CATEGORIES; ++i)
    {
        m_IncomeHistory[i].m_Pending = values[2 * i];
        m_ExpenseHistory[i].m_Pending = values[2 * i + 1];
    }
    m_IncomeTotalHistory.m_Pending = values[2 * CATEGORIES];
    m_ExpenseTotalHistory.m_Pending = values[2 * CATEGORIES + 1];
}
