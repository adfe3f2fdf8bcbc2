// simFunction: the city's scheduler of the named simulation functions, and one scheduled entry (simFunctionRef).
#include "simFunction.h"

#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "pfDiskPath.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qpAggregationAccessMethod.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simAttractivity.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simElectricityManager.h"
#include "simEmpruntManager.h"
#include "simScenarioE3.h"
#include "simTransmitter.h"
#include "wdProgramHooks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Runs named callbacks at periods read from SimFunctions.ini. InitFromFile fills a registry with
// one prototype per known name, then makes the timed entries from the COMPUTE sections; both hold
// their own copy of the callback, which Bind can replace later. Process serves one requested layer
// through the registry, adds the step's time to the open entries, runs those that are due and then
// refreshes a culture. Start must load the entries before it builds the property table, which
// lists them. SaveSettings writes the schedule back to the file, while SaveState and LoadState
// carry the running counters.
simFunction* s_FunctionTable = nullptr;
// Set and cleared by the table's own constructor and destructor, so GetPropertyTable shares one
// table and can build a new one after that one is destroyed.
qpPropertySet<simFunctionRef>* s_RefTable = nullptr;

// The names in registration order.
const char* const s_FunctionNames[simFunction::FUNCTION_COUNT] = {"Compute_Safety",
                                                                  "Compute_Education",
                                                                  "Compute_Novelty",
                                                                  "Compute_Luxury",
                                                                  "Compute_Procurement",
                                                                  "Compute_Land",
                                                                  "Compute_Health",
                                                                  "Compute_CulturesAttraction",
                                                                  "Compute_AllSatisfactions",
                                                                  "Compute_FindJobs",
                                                                  "Compute_Trafic",
                                                                  "Compute_Activities",
                                                                  "Compute_AllJoblessFindAJob",
                                                                  "Compute_RevaluationIndustry",
                                                                  "Compute_RevaluationHouse",
                                                                  "Compute_TurnSim",
                                                                  "Compute_HomelessFindResidence",
                                                                  "Compute_ChangeCulture",
                                                                  "Compute_Demography",
                                                                  "Compute_RevaluationCitoyen",
                                                                  "Compute_Historic",
                                                                  "Compute_HistoricYear",
                                                                  "Compute_CultureIncoloreWorker",
                                                                  "Compute_CultureIncoloreHouse",
                                                                  "Compute_Alarm",
                                                                  "Compute_TownHall",
                                                                  "Compute_DistrictCulture",
                                                                  "Compute_CulturalPeace",
                                                                  "Compute_CalmingCulture",
                                                                  "Compute_FireProtect",
                                                                  "DispatchSocialPeaceMalus",
                                                                  "Compute_MediaBuildingsCreation",
                                                                  "Compute_GangLordCreation",
                                                                  "Compute_GangLordAction",
                                                                  "Compute_MediaReport",
                                                                  "Compute_StartFirePropagation",
                                                                  "Compute_TouristRepartition",
                                                                  "CulturalUpgradeByTraining",
                                                                  "Compute_NoSatisfaction"};

// The pending layers in the order they are served, with the function that recomputes each.
const struct
{
    // The number that RequestLayer and GetEmits use. The row's position, not this number, indexes
    // m_Pending, and SaveState writes the flags by position, so reordering the rows changes both
    // the priority and the meaning of saved flags.
    int32_t m_Layer;
    const char* m_Function;
} s_PendingLayers[simFunction::PENDING_LAYERS] = {
    {1, "Compute_Safety"},      {3, "Compute_Education"},       {2, "Compute_Novelty"},
    {0, "Compute_Land"},        {5, "Compute_Health"},          {4, "Compute_Luxury"},
    {6, "Compute_Procurement"}, {15, "Compute_CalmingCulture"}, {16, "Compute_FireProtect"}};

// The functions that subsystems bound by name, and the runs of the names still unbound.
simFunctionRef::Callback s_Bound[simFunction::FUNCTION_COUNT] = {};
// Indexed like s_FunctionNames, so a count can be traced back to its name.
int32_t s_UnboundRuns[simFunction::FUNCTION_COUNT] = {};

// A callback receives no argument and could not tell which name it stands for, so each name gets
// its own instance with the index built in.
template <int32_t I> void UnboundRun()
{
    ++s_UnboundRuns[I];
}

// Expands the index sequence into one UnboundRun pointer per name, so that element 4 counts the
// runs of name 4.
template <size_t... I> constexpr auto MakeUnbound(std::index_sequence<I...>)
{
    return std::array<simFunctionRef::Callback, sizeof...(I)>{&UnboundRun<int32_t(I)>...};
}

const auto s_Unbound = MakeUnbound(std::make_index_sequence<simFunction::FUNCTION_COUNT>());

// Registry keys and entry names are stored in upper case, so names from the file and from Bind
// match whatever their case. Null gives an empty text.
qkString Upper(const char* name)
{
    qkString text(name != nullptr ? name : "");
    text.MakeUpper();
    return text;
}

float SecondsPerYear()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetSecondsPerYear() : cSimParameters::DEFAULT_YEAR;
}

// A period, start or accumulator of the file that is not a finite number counts as 0.
float Finite(float value)
{
    // A NaN compares false with every period, so an entry with a NaN accumulator would never run
    // again; an infinite one would be due at every step.
    return std::isfinite(value) ? value : 0.0f;
}

// Publishes itself on construction and withdraws on destruction, so s_RefTable does not outlive
// the table it points to.
class simFunctionRefTable : public qpPropertySet<simFunctionRef>
{
public:
    simFunctionRefTable() { s_RefTable = this; }
    ~simFunctionRefTable() override
    {
        if (s_RefTable == this)
            s_RefTable = nullptr;
    }
};

// The way from the scheduler to its entry of one position.
class simEntryAccess : public qpAccessMethod
{
public:
    // Keeps the position and not the entry's address, so the entry is looked up in the scheduler
    // at each access.
    explicit simEntryAccess(uint32_t index) : m_Index(index) {}
    void* Access(void* outer) const override
    {
        return outer != nullptr ? static_cast<simFunction*>(outer)->GetEntry(m_Index) : nullptr;
    }

private:
    uint32_t m_Index;
};

// Writes the value's raw bytes in the machine's own layout; Take must read the same type at the
// same place.
template <class T> bool Put(qkStreamIO& out, const T& value)
{
    return out.Write(&value, sizeof(T), 1) == 1;
}

template <class T> bool Take(qkStreamIO& in, T& value)
{
    return in.Read(&value, sizeof(T), 1) == 1;
}

} // namespace

// The two period fields must stay in step, as Process compares the seconds and SaveSettingsTo
// writes the years. With a year of 720 seconds, 0.5 years gives 360.
void simFunctionRef::SetPeriodYears(float years)
{
    m_PeriodYears = years;
    m_PeriodSeconds = years * SecondsPerYear();
}

// The inverse conversion, so a period set in seconds is also saved correctly in years.
void simFunctionRef::SetPeriodSeconds(float seconds)
{
    m_PeriodSeconds = seconds;
    m_PeriodYears = seconds / SecondsPerYear();
}

// Builds the table on first use. It gives null while there is no property manager, and a later
// call tries again.
qpPropertySet<simFunctionRef>* simFunctionRef::GetPropertyTable()
{
    if (s_RefTable != nullptr)
        return s_RefTable;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The constructor already sets s_RefTable, so no assignment is needed here.
    simFunctionRefTable* table = qkNEW(qkMEM_CAT_PROPERTIES, simFunctionRefTable);
    if (table == nullptr)
        return nullptr;
    using C = simFunctionRef;
    table->CreateRootProperty();
    table->AddProperty("Name", &C::m_Name);
    // Both periods go through their setters, so editing one updates the other. The remaining
    // properties are tied straight to their members.
    table->AddProperty<float>("Time year", &C::GetPeriodYears, &C::SetPeriodYears);
    table->AddProperty<float>("Time seconds", &C::GetPeriodSeconds, &C::SetPeriodSeconds);
    table->AddProperty("Start second", &C::m_StartOffset);
    table->AddProperty("DT", &C::m_Accumulator);
    table->AddProperty("Open", &C::m_Open);
    table->AddProperty("Count", &C::m_Count);
    manager->RegisterClass(table);
    return table;
}

qpIterator simFunctionRef::GetPropertySet()
{
    qpPropertySet<simFunctionRef>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* simFunctionRef::FindVariable(const char* path)
{
    qpPropertySet<simFunctionRef>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

simFunction::simFunction()
{
    // The newest scheduler takes over the global pointer, and the destructor clears it only if it
    // still points to that object.
    s_FunctionTable = this;
}

simFunction::~simFunction()
{
    Clear();
    if (s_FunctionTable == this)
        s_FunctionTable = nullptr;
}

simFunction* simFunction::Get()
{
    return s_FunctionTable;
}

// Gives null outside 0 to FUNCTION_COUNT - 1, so callers can pass an unchecked index.
const char* simFunction::GetFunctionName(int32_t index)
{
    return index >= 0 && index < FUNCTION_COUNT ? s_FunctionNames[index] : nullptr;
}

// A null callback unbinds the name and puts its counting placeholder back. A null or unknown name
// changes nothing and gives false.
bool simFunction::Bind(const char* name, simFunctionRef::Callback callback)
{
    for (int32_t i = 0; i < FUNCTION_COUNT; ++i)
        if (name != nullptr && Upper(name) == Upper(s_FunctionNames[i]))
        {
            // Kept outside the scheduler, so that a binding made before one exists is picked up by
            // InitFromFile.
            s_Bound[i] = callback;
            // The city's scheduler may exist already (the in-game screen makes the city before the simulation
            // controller binds its functions): its registry and entries of that name take the function too.
            if (s_FunctionTable != nullptr)
                s_FunctionTable->Rebind(Upper(s_FunctionNames[i]),
                                        callback != nullptr ? callback : s_Unbound[size_t(i)]);
            return true;
        }
    return false;
}

// Registry and entries hold separate copies of the callback: pending layers run through the first
// and timed runs through the second, so both need the change. The name must already be in upper
// case.
void simFunction::Rebind(const qkString& upperName, simFunctionRef::Callback callback)
{
    auto found = m_Registry.find(upperName.c_str());
    if (found != m_Registry.end())
        found->second->m_Callback = callback;
    // The loop goes on after a match, because several COMPUTE sections may name the same function.
    for (simFunctionRef* entry : m_Entries)
        if (entry->m_Name == upperName)
            entry->m_Callback = callback;
}

// Empties the binding table alone. A scheduler that is already filled keeps its callbacks until
// Bind or InitFromFile replaces them.
void simFunction::UnbindAll()
{
    for (simFunctionRef::Callback& callback : s_Bound)
        callback = nullptr;
}

int32_t simFunction::GetUnboundRuns(int32_t index)
{
    return index >= 0 && index < FUNCTION_COUNT ? s_UnboundRuns[index] : 0;
}

void simFunction::ClearUnboundRuns()
{
    for (int32_t& runs : s_UnboundRuns)
        runs = 0;
}

bool simFunction::Start(simCity* city)
{
    // The entries must exist before BuildTable, which adds one property set for each of them.
    Init();
    m_City = city;
    m_Table = BuildTable();
    // The game's debug toggle group "Conflict" (the editor registers none).
    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddSketchToggleGroup("Conflict");
            menu->AddSketchToggle("Conflict", "Show Variation", &simShowPeaceVariation(), nullptr);
        }
    m_Started = true;
    return true;
}

// Gives null without a property manager or entry table; Start carries on then, and the property
// lookups return empty results.
qpPropertySet<simFunction>* simFunction::BuildTable()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    qpPropertySet<simFunctionRef>* entries = simFunctionRef::GetPropertyTable();
    if (manager == nullptr || entries == nullptr)
        return nullptr;
    auto* table = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<simFunction>);
    if (table == nullptr)
        return nullptr;
    table->CreateRootProperty();
    // Each entry appears under its function name and is reached by its position in m_Entries, so
    // the table describes the entries as they were when it was built.
    for (uint32_t i = 0; i < m_Entries.size(); ++i)
        table->AddAggregatedSet(entries, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, simEntryAccess, i)),
                                m_Entries[i]->m_Name.c_str());
    if (qpPropertySet<simCity>* city = simCity::GetPropertyTable())
        table->AddAggregation(city, &simFunction::m_City, "SIMCITY");
    manager->RegisterClass(table);
    return table;
}

qpIterator simFunction::GetPropertySet()
{
    // The manager is tested as well as the table, so the table is not used once the manager is
    // gone.
    return m_Table != nullptr && qpPropertyManager::Get() != nullptr ? m_Table->GetIterator(this) : qpIterator();
}

qpVariable* simFunction::FindVariable(const char* path)
{
    if (m_Table == nullptr || qpPropertyManager::Get() == nullptr)
        return nullptr;
    qpProperty* node = m_Table->FindProperty(path);
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

// Prototypes and entries are separate objects, each owned by its own container, so both loops are
// needed.
void simFunction::Clear()
{
    for (auto& [name, prototype] : m_Registry)
        delete prototype;
    m_Registry.clear();
    for (simFunctionRef* entry : m_Entries)
        delete entry;
    m_Entries.clear();
}

// Adding a known name replaces its callback and keeps the existing prototype, so no second object
// is made for the same key.
void simFunction::AddFunction(const char* name, simFunctionRef::Callback callback)
{
    const qkString key = Upper(name);
    auto found = m_Registry.find(key.c_str());
    if (found != m_Registry.end())
    {
        found->second->m_Callback = callback;
        return;
    }
    auto* prototype = new simFunctionRef();
    prototype->m_Name = key;
    prototype->m_Callback = callback;
    m_Registry.emplace(key.c_str(), prototype);
}

void simFunction::Init()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("SimFunctions.ini") : nullptr;
    // A null path is passed on deliberately: InitFromFile still resets the state and fills the
    // registry before it gives up on the file.
    InitFromFile(path != nullptr ? path->c_str() : nullptr);
}

void simFunction::InitFromFile(const char* path)
{
    Clear();
    m_CultureCursor = 0;
    m_ActivityCursor = 0;
    m_CultureAccumulator = 0.0f;
    m_CurrentName.Assign("");
    m_Registry.reserve(100);
    // The registry is filled before the file is opened. Without a file there are no timed entries,
    // but requested layers can still run.
    for (int32_t i = 0; i < FUNCTION_COUNT; ++i)
        AddFunction(s_FunctionNames[i], s_Bound[i] != nullptr ? s_Bound[i] : s_Unbound[size_t(i)]);
    qkINI ini;
    if (path == nullptr || !ini.Load(qkString(path), false, true))
        return;
    m_CulturePeriod = Finite(ini.GetFloat("DEFAULT", "timeNextCultureActivity", 10.0f));
    const float year = SecondsPerYear();
    for (int32_t n = 0;; ++n)
    {
        char section[24];
        std::snprintf(section, sizeof section, "COMPUTE%d", n);
        // The first section without a "time" key ends the list, so the numbering may have no gaps:
        // COMPUTE0 and COMPUTE2 alone give one entry.
        if (!ini.HasKey(section, "time"))
            break;
        // The limit applies to the section number, so sections with unknown names count towards it
        // too.
        if (n >= MAX_ENTRIES)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "%s: more than %d COMPUTE sections; the rest are not read",
                     pfDisplayPath(path).c_str(), MAX_ENTRIES);
            break;
        }
        qkString name;
        if (ini.GetValue(section, "func", ""))
            name = ini.GetCurrentValue();
        auto found = m_Registry.find(Upper(name.c_str()).c_str());
        // A section with an unknown function is skipped but uses up its number, so an entry's
        // position can be lower than its section number.
        if (found == m_Registry.end())
            continue;
        auto* entry = new simFunctionRef();
        entry->m_Name = found->second->m_Name;
        entry->m_Callback = found->second->m_Callback;
        // The section number, not the position, is what SaveSettingsTo and LoadState use to find
        // the entry again.
        entry->m_Index = n;
        entry->m_PeriodYears = Finite(ini.GetFloat(section, "time", 0.0f));
        entry->m_PeriodSeconds = entry->m_PeriodYears * year;
        entry->m_StartOffset = Finite(ini.GetFloat(section, "start", 0.0f));
        // Starting below zero delays the first run: a start of 20 and a period of 60 give the
        // first run after 80 seconds, and later ones every 60.
        entry->m_Accumulator = -entry->m_StartOffset;
        entry->m_Open = ini.GetBool(section, "open", true);
        entry->m_Count = 0;
        m_Entries.push_back(entry);
    }
    m_CurrentName.Assign("");
}

void simFunction::Run(simFunctionRef& entry)
{
    // Raised before the callback, so a callback that reads the count finds its own run included.
    ++entry.m_Count;
    if (entry.m_Callback != nullptr)
        entry.m_Callback();
    // Set after the callback, so while a function runs this still holds the earlier name.
    m_CurrentName = entry.m_Name;
    if (m_Trace)
    {
        char text[160];
        // snprintf cuts a long name to fit the buffer.
        std::snprintf(text, sizeof text, "Func:%s Count:%d FrameID:%d", entry.m_Name.c_str(), entry.m_Count,
                      m_City != nullptr ? int32_t(m_City->m_FrameCounter) : 0);
        Trace(text);
    }
}

// The message hook is optional; when nothing fills it, the text is dropped.
void simFunction::Trace(const char* text) const
{
    simCityHooks& hooks = simGetCityHooks();
    if (hooks.m_ShowScreenMessage.IsFilled())
        hooks.m_ShowScreenMessage(text, 2000);
}

// Runs an entry at once, even a closed one, and leaves its accumulator alone, so its timed
// schedule does not shift. An index past the end does nothing.
void simFunction::RunFunction(uint32_t index)
{
    if (index < m_Entries.size())
        Run(*m_Entries[index]);
}

void simFunction::Process(float elapsed)
{
    // At most one pending layer per step.
    for (int32_t i = 0; i < PENDING_LAYERS; ++i)
        if (m_Pending[i] != 0)
        {
            // Cleared before the call, so a request for the same layer made by the callback itself
            // survives for a later step.
            m_Pending[i] = 0;
            // The call goes through the registry and not through an entry, so it works without a
            // COMPUTE section and changes no run count or accumulator.
            auto found = m_Registry.find(Upper(s_PendingLayers[i].m_Function).c_str());
            if (found != m_Registry.end() && found->second->m_Callback != nullptr)
                found->second->m_Callback();
            break;
        }
    // The step comes in milliseconds, while periods and accumulators are in seconds.
    const float dt = elapsed * 0.001f;
    // A closed entry gathers no time, so on opening it goes on from where it stopped instead of
    // being overdue.
    for (simFunctionRef* entry : m_Entries)
        if (entry->m_Open)
            entry->m_Accumulator += dt;
    bool ran = false;
    const uint32_t n = uint32_t(m_Entries.size());
    if (n > 0)
    {
        // Each entry is examined once per pass, starting at the rotation cursor; after a run the cursor moves
        // past the entry that ran, so that entries of equal periods take turns at running first.
        const uint32_t first = m_Rotation % n;
        for (uint32_t i = 0; i < n; ++i)
        {
            simFunctionRef& entry = *m_Entries[(i + first) % n];
            const bool due = entry.m_Open && entry.m_Accumulator >= entry.m_PeriodSeconds;
            // Once something has run in this step, another entry runs only if it is at least 30
            // percent overdue. With a period of 10, one at 11 waits for a later step while one at
            // 14 still runs. This spreads the work without letting entries fall far behind.
            if (!due || (ran && entry.m_Accumulator < 1.3f * entry.m_PeriodSeconds))
                continue;
            // One period is subtracted and the rest kept, so runs do not drift: 10.4 with a period
            // of 10 leaves 0.4. After a long step, 35 becomes 25 and the entry is due again next
            // step. It comes before Run because the callback may change the period.
            entry.m_Accumulator -= entry.m_PeriodSeconds;
            Run(entry);
            // The walk itself keeps its fixed start, so this affects the next step only. With 5
            // entries, a start of 3 and a run at i = 1, entry 4 ran and the next step begins at (3
            // + 1 + 1) % 5 = 0. With several runs the last one decides.
            m_Rotation = (first + i + 1) % n;
            ran = true;
        }
    }
    m_CultureAccumulator += dt;
    const float period = m_CulturePeriod;
    // The culture refresh follows the same rule as the entries: with a period of 10 and 11
    // gathered, it waits if an entry ran in this step and goes ahead otherwise.
    if ((ran && m_CultureAccumulator < 1.3f * period) || m_CultureAccumulator < period)
        return;
    m_CultureAccumulator -= period;
    if (m_Trace)
    {
        char text[64];
        std::snprintf(text, sizeof text, "Update Culture:%d Activity:%d", m_CultureCursor, m_ActivityCursor);
        Trace(text);
    }
    simGetCityHooks().m_RefreshCultureActivity(m_ActivityCursor, m_CultureCursor);
    // Cultures go round from 0 to 5, one per refresh, so a full round takes six periods.
    m_CultureCursor = m_CultureCursor >= 5 ? 0 : m_CultureCursor + 1;
    // InitFromFile sets this cursor to 0, so the first refresh after it passes 0 and the following
    // ones pass 3. LoadState can restore a value from 0 to 3.
    m_ActivityCursor = 3;
}

// Requests are flags and not a queue, so several for one layer before it is served cause a single
// run. A layer that is not in the table is ignored.
void simFunction::RequestLayer(int32_t layer)
{
    for (int32_t i = 0; i < PENDING_LAYERS; ++i)
        if (s_PendingLayers[i].m_Layer == layer)
            m_Pending[i] = 1;
}

// Gives false for a layer that is not in the table, the same answer as for one with no request
// waiting.
bool simFunction::IsLayerPending(int32_t layer) const
{
    for (int32_t i = 0; i < PENDING_LAYERS; ++i)
        if (s_PendingLayers[i].m_Layer == layer)
            return m_Pending[i] != 0;
    return false;
}

void simFunction::RequestLayersOf(const simTransmitter* transmitter)
{
    if (transmitter == nullptr)
        return;
    // Marks the layers this transmitter emits, and Process then serves them one per step. The sign
    // is tested first because GetEmits takes an unsigned number.
    for (const auto& pending : s_PendingLayers)
        if (pending.m_Layer >= 0 && transmitter->GetEmits(uint32_t(pending.m_Layer)))
            RequestLayer(pending.m_Layer);
}

// Income is collected before upkeep and instalments are paid, and the construction update comes
// last so that it sees the final balance. Without a city the first three are skipped and the rest
// still runs.
void simFunction::MonthlyRefresh()
{
    if (m_City != nullptr)
    {
        m_City->CollectPlayerIncome();
        m_City->PayPlayerUpkeep();
        // The instalments are paid by player 1, the city's own.
        if (simEmpruntManager* loans = m_City->GetLoans())
            loans->PayInstalments(1);
    }
    // The electricity and waste results of the month go to the scenario's player, before the construction panel
    // sees the money.
    if (simElectricityManager* electricity = simElectricityManager::Get())
        electricity->BookMonth(simScenarioE3::GetScenarioPlayerIndex());
    simGetCityHooks().m_UpdateConstructionAvailability();
}

// Gives false when the file table is absent or does not know the file, and nothing is written
// then.
bool simFunction::SaveSettings()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("SimFunctions.ini") : nullptr;
    return path != nullptr && SaveSettingsTo(path->c_str());
}

bool simFunction::SaveSettingsTo(const char* path)
{
    // The mode "r+b" neither creates nor truncates, so the probe tests for write access without
    // touching the contents. A file that does not exist ends here too.
    FILE* probe = std::fopen(pfDiskPath(path).c_str(), "r+b");
    if (probe == nullptr)
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", pfDisplayPath(path).c_str());
        return false;
    }
    std::fclose(probe);
    qkIniEditable ini;
    if (!ini.Load(qkString(path), true, false))
        return false;
    // Each entry goes back into the section it was read from, so that the sections of names this program does not
    // know keep their place and their contents.
    for (const simFunctionRef* saved : m_Entries)
    {
        const simFunctionRef& entry = *saved;
        char section[24];
        // Uses the stored section number. If COMPUTE1 named an unknown function, the second entry
        // goes back to COMPUTE2 and COMPUTE1 stays untouched.
        std::snprintf(section, sizeof section, "COMPUTE%d", entry.m_Index);
        ini.SetFloat(section, "time", entry.m_PeriodYears);
        ini.SetFloat(section, "start", entry.m_StartOffset);
        ini.SetBool(section, "open", entry.m_Open);
        // The name goes out in upper case, as it is held in the entry; reading it back ignores
        // case.
        ini.SetString(section, "func", entry.m_Name);
    }
    ini.ApplyEdits();
    if (!ini.Save(true))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", pfDisplayPath(path).c_str());
        return false;
    }
    return true;
}

void simFunction::ReloadScriptFunctions()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("ScriptFunctions.ini") : nullptr;
    qkINI ini;
    if (path != nullptr && ini.Load(*path, false, true))
        ini.GetValue("FUNCTIONS", "TraficFunc", "");
    m_CurrentName.Assign("");
}

void simFunction::WriteCheckState(qkStreamIO& stream) const
{
    for (const simFunctionRef* entry : m_Entries)
    {
        // Each entry gives five bytes, a four-byte count and a one-byte open flag, so 3 entries
        // give 15. Accumulators and periods are not part of this state.
        stream.Write(&entry->m_Count, 4, 1);
        const uint8_t open = entry->m_Open ? 1 : 0;
        stream.Write(&open, 1, 1);
    }
}

// Writes the count, 16 bytes per entry, four 4-byte values and one byte per pending layer.
// LoadState recognises the format by this exact length, so a field added here must be added there
// too. The open flags are not included and stay as the scheduler has them.
bool simFunction::SaveState(qkStreamIO& out) const
{
    const uint32_t count = uint32_t(m_Entries.size());
    bool ok = Put(out, count);
    // The period goes with each entry: a function may set its own while it runs (the training sets it from the
    // training buildings' capacity), and a load must go on at that period, not the file's.
    for (const simFunctionRef* entry : m_Entries)
        ok = Put(out, entry->m_Index) && Put(out, entry->m_Accumulator) && Put(out, entry->m_Count) &&
             Put(out, entry->m_PeriodSeconds) && ok;
    ok = Put(out, m_Rotation) && Put(out, m_CultureCursor) && Put(out, m_ActivityCursor) &&
         Put(out, m_CultureAccumulator) && ok;
    return out.Write(m_Pending, 1, PENDING_LAYERS) == PENDING_LAYERS && ok;
}

// Everything is read into locals and checked before the first member changes, so a refused record
// leaves the scheduler as it was.
bool simFunction::LoadState(qkStreamIO& in)
{
    uint32_t count = 0;
    // Dividing the bytes left, instead of multiplying the count, avoids overflow and bounds the
    // count by what the stream can hold.
    if (!Take(in, count) || count > in.GetRemaining() / 12)
        return false;
    // An entry of 16 bytes carries its period; one of 12 bytes (a record written before the periods were kept)
    // keeps the period the file gives. The record's length tells them apart.
    const uint64_t tail = 16u + uint64_t(PENDING_LAYERS);
    const uint64_t remaining = in.GetRemaining();
    // The record must be the last thing in the stream, as the bytes left have to match exactly.
    // With 2 entries, 32 bytes before the tail mean periods and 24 mean none. The two lengths
    // agree only for 0 entries, where it makes no difference.
    const bool periods = remaining == uint64_t(count) * 16u + tail;
    if (!periods && remaining != uint64_t(count) * 12u + tail)
        return false;
    struct Saved
    {
        int32_t m_Index;
        float m_Accumulator;
        int32_t m_Count;
        float m_PeriodSeconds;
    };
    qkVector<Saved> saved;
    for (uint32_t i = 0; i < count; ++i)
    {
        Saved s{};
        // A negative period stands for "not in the record"; the test further down rejects it, so
        // the entry keeps its present period.
        s.m_PeriodSeconds = -1.0f;
        if (!Take(in, s.m_Index) || !Take(in, s.m_Accumulator) || !Take(in, s.m_Count) ||
            (periods && !Take(in, s.m_PeriodSeconds)))
            return false;
        saved.push_back(s);
    }
    uint32_t rotation = 0;
    int32_t culture = 0;
    int32_t activity = 0;
    float accumulator = 0.0f;
    uint8_t pending[PENDING_LAYERS] = {};
    if (!Take(in, rotation) || !Take(in, culture) || !Take(in, activity) || !Take(in, accumulator) ||
        in.Read(pending, 1, PENDING_LAYERS) != PENDING_LAYERS)
        return false;
    // These are the ranges the cursors can have in Process, and they are checked because both are
    // handed on to the refresh hook.
    if (culture < 0 || culture > 5 || activity < 0 || activity > 3)
        return false;
    // Each saved entry goes back to the entry of the same section; entries the file no longer has are dropped.
    for (const Saved& s : saved)
        for (simFunctionRef* entry : m_Entries)
            if (entry->m_Index == s.m_Index)
            {
                entry->m_Accumulator = Finite(s.m_Accumulator);
                entry->m_Count = s.m_Count;
                // Goes through the setter so that the years follow the seconds.
                if (std::isfinite(s.m_PeriodSeconds) && s.m_PeriodSeconds >= 0.0f)
                    entry->SetPeriodSeconds(s.m_PeriodSeconds);
            }
    // The file may now give fewer entries than when the state was saved, so the cursor is brought
    // back into range. With no entries it becomes 0, since a modulo by zero is undefined.
    m_Rotation = m_Entries.empty() ? 0 : rotation % uint32_t(m_Entries.size());
    m_CultureCursor = culture;
    m_ActivityCursor = activity;
    m_CultureAccumulator = Finite(accumulator);
    // Any nonzero byte becomes 1, so the flags hold only the two values that RequestLayer and
    // Process write.
    for (int32_t i = 0; i < PENDING_LAYERS; ++i)
        m_Pending[i] = pending[i] != 0 ? 1 : 0;
    return true;
}
