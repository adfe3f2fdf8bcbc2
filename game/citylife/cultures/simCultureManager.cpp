// simCultureManager: the six cultures of the city, their arrival clocks and immigration streams, and the culture
// queries of the simulation.
#include "simCultureManager.h"

#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "genFuncScript.h"
#include "lcDataHandlerL.h"
#include "qkCString.h"
#include "qkINI.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qoWidgetManager.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCulture.h"
#include "simCultureCodePure.h"
#include "simCultureFormulas.h"
#include "simCultureInfo.h"
#include "simCultureState.h"
#include "simMediaReportManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"
#include "wdPrototypeHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Set by the constructor and cleared by the destructor only while it still points to that object,
// so destroying an older manager does not unregister a newer one.
simCultureManager* s_CultureManager = nullptr;

const char* const s_ManagerCultureNames[simCULTURE_COUNT] = {"eCulture_SUITS",   "eCulture_PREPPY", "eCulture_ALLAM",
                                                             "eCulture_LOWLIFE", "eCulture_FRINGE", "eCulture_BOBOS"};
// These words serve as section names, as the words matched in the "friendly" lists, as the middle
// part of the text keys (CULT_SUITS_SING) and as the source of the one-letter names. Their order
// is the culture index used throughout.
const char* const s_Sections[simCULTURE_COUNT] = {"SUITS", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBOS"};

// Gives a formula without arguments the signature that SetNative takes; the culture passed in is
// dropped. The formula is a template argument, so each use is a plain function of its own and
// needs no captured state.
template <float (*Formula)()> float NoArgument(int32_t)
{
    return Formula();
}

float RateOfCulture(int32_t culture)
{
    return ComputeRateImmigrationByCulture(culture);
}

// The native twins of a culture's three formulas, which run instead of the scripts while the code-pure switch is
// set: its attractiveness (ComputeCulture_<culture>), the citizen satisfaction and the immigration rate.
void BindNativeFormulas(simCultureInfo& info)
{
    // Picked by info.index, so the order must follow the culture indices. A swapped pair would
    // give one culture the attractiveness of another while the native formulas run.
    static const genScriptFunction::Native s_Attractiveness[simCULTURE_COUNT] = {
        NoArgument<ComputeCulture_Suits>,   NoArgument<ComputeCulture_Preppy>, NoArgument<ComputeCulture_AllAm>,
        NoArgument<ComputeCulture_LowLife>, NoArgument<ComputeCulture_Fringe>, NoArgument<ComputeCulture_Bobos>};
    if (info.index >= uint32_t(simCULTURE_COUNT))
        return;
    info.cultureFunction.SetNative(s_Attractiveness[info.index]);
    info.satisfactionFunction.SetNative(simCultureManager::NativeSatisfaction);
    info.rateFunction.SetNative(RateOfCulture);
}

float TimeOnYear()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetSecondsPerYear() : cSimParameters::DEFAULT_YEAR;
}

// The period of a stream from its rate; a rate that gives no positive, finite period leaves the stream silent.
float PeriodOf(float rate)
{
    // With a year of 600 seconds, a rate of 120 gives a period of 5 seconds. A rate of 0 divides
    // to infinity and a negative one gives a negative period; both end as NO_RATE, as does a rate
    // that is not a number.
    const float period = TimeOnYear() / rate;
    return std::isfinite(period) && period > 0.0f ? period : simImmigrationStream::NO_RATE;
}

// Appends to the list without clearing it. A word that names no prototype is dropped, so the lists
// never hold null; a word given twice is stored twice and is drawn twice as often.
void ReadPrototypes(qkINI& ini, const char* section, const char* key, qkVector<proPrototype*>& out)
{
    qkVString words;
    ini.GetStringList(section, key, words);
    for (const qkString& word : words)
        if (proPrototype* prototype = wdGetPrototypeHooks().m_FindPrototype(word.c_str()))
            out.push_back(prototype);
}

qkUniString LocalisedText(const char* key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

bool Reading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
}

} // namespace

simCultureManager::simCultureManager()
{
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        names[c].Assign(s_Sections[c]);
    s_CultureManager = this;
}

simCultureManager::~simCultureManager()
{
    DeleteCultures();
    if (s_CultureManager == this)
        s_CultureManager = nullptr;
}

simCultureManager* simCultureManager::Get()
{
    return s_CultureManager;
}

const char* simCultureManager::GetCultureName(int32_t culture)
{
    return culture >= 0 && culture < simCULTURE_COUNT ? s_ManagerCultureNames[culture] : nullptr;
}

const char* simCultureManager::GetSectionName(int32_t culture)
{
    return culture >= 0 && culture < simCULTURE_COUNT ? s_Sections[culture] : nullptr;
}

void simCultureManager::DeleteCultures()
{
    // The targets point at states that are deleted just below, so they are cleared first;
    // RunStream would otherwise call through a dangling pointer. The infos and states are owned
    // here, while the prototypes in the neutral lists are only forgotten.
    workerStream.target = nullptr;
    houseStream.target = nullptr;
    for (simCultureState* state : states)
        delete state;
    for (simCultureInfo* info : infos)
        delete info;
    states.clear();
    infos.clear();
    for (auto& list : neutral)
        list.clear();
    m_CulturesLoaded = false;
    m_StatesCreated = false;
}

simCultureInfo* simCultureManager::GetInfo(int32_t culture) const
{
    return culture >= 0 && size_t(culture) < infos.size() ? infos[size_t(culture)] : nullptr;
}

float simCultureManager::NativeSatisfaction(int32_t)
{
    return ComputeCitoyenSatisfaction();
}

// Both conditions matter: the native function may be bound while the scripts are the ones that
// run, and another native may be bound while the switch is set.
bool simCultureManager::RunsNativeSatisfaction(int32_t culture) const
{
    const simCultureInfo* info = GetInfo(culture);
    return info != nullptr && genScriptFunction::IsCodePure() &&
           info->satisfactionFunction.GetNative() == &simCultureManager::NativeSatisfaction;
}

simCultureState* simCultureManager::GetState(int32_t culture) const
{
    return culture >= 0 && size_t(culture) < states.size() ? states[size_t(culture)] : nullptr;
}

// The inverse of GetState: no target gives -1, and GetState turns -1 back into null. The step
// state relies on this pair to store the stream targets as numbers.
int32_t simCultureManager::IndexOf(const simCultureState* state) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == state)
            return int32_t(i);
    return -1;
}

bool simCultureManager::LoadCultures()
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(FILE) : nullptr;
    qkINI ini;
    if (path == nullptr || !ini.Load(*path, false, true))
    {
        DeleteCultures();
        m_LoadFailed = true;
        qkREPORT(qkERR_CORRUPT_DATA, "%s is missing: the city has no cultures and its simulation does not run", FILE);
        return false;
    }
    return LoadCultures(ini, path->c_str());
}

bool simCultureManager::LoadCultures(qkINI& ini, const char* fileName)
{
    // The formulas find the program's routines of their names through the code-pure table.
    simInstallCodePureFormulas();
    // The old cultures go before anything is checked, so a failed load leaves none. The failure
    // flag is raised here and lowered only at the very end, which covers each early return. All
    // six sections are checked before the first info is made, so there are either six cultures or
    // none.
    DeleteCultures();
    m_LoadFailed = true;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        if (!ini.HasSectionWithIncludes(s_Sections[c]))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "%s: the culture [%s] is missing; the simulation does not run", fileName,
                     s_Sections[c]);
            return false;
        }
    // The inertia of the DEFAULT section is the fallback for a culture that gives none of its own.
    const float inertia = ini.GetFloat("DEFAULT", "InertiaRemoval", 0.0f);
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const char* section = s_Sections[c];
        simCultureInfo* info = new simCultureInfo();
        info->index = uint32_t(c);
        ini.GetValue(section, "FuncNameCulture", "");
        info->cultureFunction = genFuncScript::FindFunction(ini.GetCurrentValue().c_str(), 0);
        info->name.Assign(section);
        const char letter[2] = {section[0], '\0'};
        info->letter.Assign(letter);
        char key[64];
        std::snprintf(key, sizeof key, "CULT_%s_SING", section);
        info->singularName = LocalisedText(key);
        std::snprintf(key, sizeof key, "CULT_%s_PLUR", section);
        info->pluralName = LocalisedText(key);
        ini.GetValue(section, "FuncCitoyenSatisfaction", "");
        info->satisfactionFunction = genFuncScript::FindFunction(ini.GetCurrentValue().c_str(), 0);
        info->rateFunction = genFuncScript::FindFunction("ComputeRateImmigrationByCulture", 1);
        // Must come after the three functions are looked up: the natives are set on those very
        // objects, and a later assignment would replace them.
        BindNativeFormulas(*info);
        for (int32_t level = 0; level < 3; ++level)
        {
            std::snprintf(key, sizeof key, "level%d", level);
            ReadPrototypes(ini, section, key, info->levels[level]);
            std::snprintf(key, sizeof key, "level%d_MS", level);
            ReadPrototypes(ini, section, key, info->levelsAlt[level]);
        }
        info->timeToComing = ini.GetFloat(section, "TimeToComing", 0.0f);
        info->color = ini.GetColorOr(section, "Color", 0u);
        info->inertiaRemoval = ini.GetFloat(section, "InertiaRemoval", inertia);
        qkVString friends;
        ini.GetStringList(section, "friendly", friends);
        // Words are compared without regard to case and unknown ones are ignored. Friendship is
        // one-way: naming PREPPY in the section of SUITS sets no flag in the info of PREPPY.
        for (const qkString& word : friends)
            for (int32_t other = 0; other < simCULTURE_COUNT; ++other)
                if (qkStrICmp(word.c_str(), s_Sections[other]) == 0)
                    info->friendlyFlags[other] = 1;
        // A culture is friendly to itself whatever its list says.
        info->friendlyFlags[c] = 1;
        info->rangeGold = ini.GetFloat(section, "RangeGold", 60.0f);
        info->rangeSilver = ini.GetFloat(section, "RangeSilver", 40.0f);
        info->rangeBronze = ini.GetFloat(section, "RangeBronze", 20.0f);
        info->powerPurchase = ini.GetFloat(section, "PowerPurchase", 1.0f);
        ini.GetValue(section, "texture", "");
        info->textureName = ini.GetCurrentValue();
        // A rank outside 0 to 2, or a missing one, leaves the order as it is.
        const struct
        {
            const char* m_Key;
            int32_t m_Kind;
        } priorities[] = {{"PrioritySocial", 2}, {"PriorityShopping", 0}, {"PriorityEntertainment", 1}};
        // When two keys give the same rank, the later one in the table wins. With PrioritySocial
        // and PriorityShopping both 0, activityOrder[0] ends as 0 (shopping), and kind 2 has no
        // place in the order.
        for (const auto& priority : priorities)
        {
            const int32_t rank = ini.GetInt(section, priority.m_Key, -1);
            if (rank >= 0 && rank <= 2)
                info->activityOrder[rank] = priority.m_Kind;
        }
        // The seconds are read as a 32-bit integer and kept as that integer read unsigned: -1 means no limit.
        const double down = std::trunc(double(ini.GetFloat(section, "TimeDownCulture", -1.0f)));
        const double up = std::trunc(double(ini.GetFloat(section, "TimeUpgradeCulture", -1.0f)));
        info->timeDownCulture = float(uint32_t(simCity::ToInteger(down)));
        info->timeUpgradeCulture = float(uint32_t(simCity::ToInteger(up)));
        info->immigrationRateMax = ini.GetFloat(section, "ImmigrationRateMax", 1.0f);
        info->immigrationRate = ini.GetFloat(section, "ImmigrationRate", 1.0f);
        infos.push_back(info);
    }
    for (int32_t level = 0; level < 3; ++level)
    {
        char key[24];
        std::snprintf(key, sizeof key, "level%d", level);
        ReadPrototypes(ini, "NEUTRAL", key, neutral[level]);
    }
    // Replaces both stream objects whole, so it has to run before the periods are set below;
    // called after them it would wipe them. A formula that is not bound leaves its stream with the
    // period of a new one.
    ResetStreams();
    // The two streams' rates come from the same set of formulas as the cultures' own: the native forms while the
    // code-pure switch is set, so that a run never mixes the scripts' periods with the natives' rates.
    genScriptFunction worker = genFuncScript::FindFunction("ComputeRateImmigrationIncoloreWorker", 0);
    worker.SetNative(NoArgument<ComputeRateImmigrationIncoloreWorker>);
    if (worker.IsBound())
        workerStream.period = PeriodOf(worker.CallF32());
    genScriptFunction house = genFuncScript::FindFunction("ComputeRateImmigrationIncoloreHouse", 0);
    house.SetNative(NoArgument<ComputeRateImmigrationIncoloreHouse>);
    if (house.IsBound())
        houseStream.period = PeriodOf(house.CallF32());
    m_CulturesLoaded = true;
    m_LoadFailed = false;
    return true;
}

// Needs the infos of LoadCultures. The states are made in the order of the infos, so one culture
// index serves both lists, and each state keeps a pointer to its info, which must outlive it.
void simCultureManager::CreateStates()
{
    for (simCultureState* state : states)
        delete state;
    states.clear();
    for (simCultureInfo* info : infos)
        states.push_back(new simCultureState(info));
    m_StatesCreated = true;
}

void simCultureManager::ResetStreams()
{
    workerStream = simImmigrationStream();
    houseStream = simImmigrationStream();
    ++m_StreamResets;
}

// With 7 seconds elapsed and a period of 2, three arrivals are tried and 1 second is carried over
// to the next tick. A stream without a target still spends its periods, so choosing a culture
// later does not release a burst of saved-up arrivals.
void simCultureManager::RunStream(simImmigrationStream& stream, float seconds)
{
    stream.elapsed += seconds;
    // Every period that passed in the tick brings its arrival, so that a faster clock brings as many per year.
    for (int32_t n = 0; n < MAX_SECONDS_PER_TICK && stream.elapsed >= stream.period; ++n)
    {
        stream.elapsed -= stream.period;
        if (stream.target != nullptr)
            stream.target->TryImmigration();
    }
    // Reached when the cap on arrivals per tick ended the loop. The backlog is dropped, so that
    // one very long tick does not keep later ticks busy.
    if (stream.elapsed >= stream.period)
        stream.elapsed = 0.0f;
}

void simCultureManager::Process(float elapsedMilliseconds)
{
    qkProbase::StartSample("simCultureManager::Process");
    float dt = elapsedMilliseconds * 0.001f;
    // A negative or non-finite time counts as no time. Added to the clocks, a value that is not a
    // number would stay in them for good and stop every arrival.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    secondClock += dt;
    const float year = TimeOnYear();
    // Every whole second of the elapsed time counts, whatever the length of the tick.
    for (int32_t n = 0; n < MAX_SECONDS_PER_TICK && secondClock >= 1.0f; ++n)
    {
        for (size_t c = 0; c < states.size(); ++c)
        {
            simCultureState* state = states[c];
            state->counter += 1.0f;
            if (state->counter >= state->threshold)
            {
                // The attempt comes first, and only then is the rate asked again, so a new rate
                // sets the wait for the following attempt. With a year of 600 seconds, a rate of 4
                // gives a threshold of 150 seconds. An infinite threshold is never reached, so the
                // rate is not asked again from here either.
                state->counter = 0.0f;
                state->TryImmigration();
                state->rate = state->info->rateFunction.CallF32(int32_t(c));
                // A rate of 0 (or below, which no formula means) leaves the culture without further attempts.
                state->threshold = state->rate > 0.0f ? year * (1.0f / state->rate) : INFINITY;
            }
        }
        if (simMediaReportManager* reports = simMediaReportManager::Get())
            reports->CheckHousingEachSecond();
        secondClock -= 1.0f;
    }
    // Drops the seconds beyond the cap and keeps the clock below 1 between ticks, the range that
    // LoadStepState accepts.
    if (secondClock >= 1.0f)
        secondClock = 0.0f;
    // The two streams run on the raw tick time and not on whole seconds, so periods shorter than a
    // second work too.
    RunStream(workerStream, dt);
    RunStream(houseStream, dt);
    qkProbase::StopSample();
}

void simCultureManager::CountFreeHousing()
{
    const simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    for (size_t c = 0; c < states.size(); ++c)
    {
        int64_t capacity = 0;
        if (houses != nullptr)
            for (entBase* house : *houses)
                capacity += hooks.m_GetHouseCapacity(house, int32_t(c));
        // Can be negative: room for 12 with 15 citizens gives -3, and without a list of houses the
        // result is minus the number of citizens. The sum is kept in 64 bits and clamped when
        // stored.
        const int64_t free = capacity - simCountCitizensOfCulture(int32_t(c));
        states[c]->freeHousing = int32_t(std::clamp<int64_t>(free, INT32_MIN, INT32_MAX));
    }
}

void simCultureManager::ChooseWorkerStreamCulture()
{
    CountFreeHousing();
    simCultureState* best = nullptr;
    // Only a culture with room left can be chosen, and the strict comparison gives a tie to the
    // lower index. When no culture has room, the target becomes null and the stream brings nobody.
    for (simCultureState* state : states)
        if (state->freeHousing > 0 && (best == nullptr || state->freeHousing > best->freeHousing))
            best = state;
    workerStream.target = best;
}

void simCultureManager::ChooseHouseStreamCulture()
{
    int32_t best[simCULTURE_COUNT] = {};
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces())
        for (entBase* workplace : *workplaces)
        {
            // A workplace with all its jobs taken has no say in the choice.
            if (simGetWorkerCount(workplace) >= simGetJobCount(workplace))
                continue;
            // The culture formulas are called without arguments, so the current subject is what
            // tells them which workplace they judge. It has to be set before the first of them
            // runs.
            hooks.m_SetAsCurrentSubject(workplace);
            for (size_t c = 0; c < infos.size() && c < size_t(simCULTURE_COUNT); ++c)
            {
                const float value = infos[c]->cultureFunction.CallF32();
                // The scores are kept as whole numbers, so cultures whose best values differ by a
                // mere fraction can tie; the lower index then wins below. A value of 0 or less, or
                // one that is not a number, never counts.
                if (value > float(best[c]))
                    best[c] = simCity::ToInteger(double(value));
            }
        }
    int32_t chosen = -1;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        if (best[c] > 0 && (chosen < 0 || best[c] > best[chosen]))
            chosen = c;
    // When no open workplace attracts any culture, chosen is still -1 and GetState returns null,
    // which silences the stream.
    houseStream.target = GetState(chosen);
}

namespace {

// The weight of a culture in the content queries: its mean satisfaction, kept within 0 to 100 (the range the
// weights are made for), times the local player's citizens of the culture, over 100.
int64_t ContentValue(int32_t culture)
{
    float mean = simGetMeanSatisfaction(culture);
    mean = std::isfinite(mean) ? std::clamp(mean, 0.0f, 100.0f) : 0.0f;
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* local = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    const int64_t count = local != nullptr ? local->CountInhabitantsOfCulture(culture) : 0;
    // The mean loses its fraction before the product: a mean of 62.5 with 30 citizens gives 62 x
    // 30 / 100 = 18. The count is 64 bits wide, so the product is too. Without a local player the
    // result is 0.
    return int64_t(int32_t(mean)) * count / 100;
}

} // namespace

int32_t simCultureManager::GetMostContentCulture() const
{
    // Culture 0 stands until another is strictly greater, so ties go to the lower index, and a
    // city where every weight is 0 answers 0 rather than -1.
    int32_t best = 0;
    int64_t bestValue = ContentValue(0);
    for (int32_t c = 1; c < simCULTURE_COUNT; ++c)
        if (const int64_t value = ContentValue(c); value > bestValue)
        {
            best = c;
            bestValue = value;
        }
    return best;
}

int32_t simCultureManager::GetLeastContentCulture() const
{
    // The weight includes the number of citizens, so a culture without any weighs 0 and comes
    // before a present culture with a positive weight, however content that one is. Ties go to the
    // lower index.
    int32_t best = 0;
    int64_t bestValue = ContentValue(0);
    for (int32_t c = 1; c < simCULTURE_COUNT; ++c)
        if (const int64_t value = ContentValue(c); value < bestValue)
        {
            best = c;
            bestValue = value;
        }
    return best;
}

proPrototype* simCultureManager::GetRandomNeutralPrototype(int32_t level) const
{
    return level >= 0 && level < 3 ? simDrawPrototype(neutral[level]) : nullptr;
}

bool simCultureManager::IsNeutralPrototype(const proPrototype* prototype) const
{
    for (const auto& list : neutral)
        if (std::find(list.begin(), list.end(), prototype) != list.end())
            return true;
    return false;
}

// Counts of 1, 1 and 1 give 33 each, 99 in all, and the missing 1 goes to the first of the largest
// shares: 34, 33, 33. Negative counts are taken as 0, and with no citizens every share stays 0.
// The rounding at the end only makes up a shortfall; it never takes anything away.
void simCultureManager::ComputeShares(const int32_t (&counts)[simCULTURE_COUNT], int32_t (&shares)[simCULTURE_COUNT])
{
    int64_t sum = 0;
    for (int32_t count : counts)
        sum += std::max(0, count);
    for (int32_t& share : shares)
        share = 0;
    if (sum < 1)
        return;
    int32_t total = 0;
    int32_t largest = 0;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const int64_t count = std::max(0, counts[c]);
        shares[c] = int32_t(count * 100 / sum);
        // A culture of the upper classes present below 1 % still shows 1 %.
        if (shares[c] == 0 && count > 0 && (c == simCULTURE_SUITS || c == simCULTURE_BOBOS || c == simCULTURE_PREPPY))
            shares[c] = 1;
        total += shares[c];
        if (shares[c] > shares[largest])
            largest = c;
    }
    if (total < 100 && shares[largest] != 0)
        shares[largest] += 100 - total;
}

void simCultureManager::FillCulturePanel(simCulturePanel& panel) const
{
    panel = simCulturePanel();
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* local = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    PanelFigures now;
    now.m_Known = true;
    now.m_Stamp = simCitoyen::GetChangeStamp();
    now.m_Player = local;
    now.m_Citizens = citizens;
    now.m_CitizenCount = citizens != nullptr ? citizens->GetCitizenList().size() : 0;
    now.m_HouseCount = local != nullptr ? local->GetHouses().size() : 0;
    // The counts and means are taken again only when one of these figures differs from the last
    // call. A new input of either must therefore move the change stamp or join this comparison, or
    // the panel shows old numbers. The clocks move on their own, so the seconds left are worked
    // out on every call.
    if (!m_Panel.m_Known || m_Panel.m_Stamp != now.m_Stamp || m_Panel.m_Player != now.m_Player ||
        m_Panel.m_Citizens != now.m_Citizens || m_Panel.m_CitizenCount != now.m_CitizenCount ||
        m_Panel.m_HouseCount != now.m_HouseCount)
    {
        if (local != nullptr)
            local->CountInhabitantsByCulture(now.m_Counts);
        simGetMeanSatisfactions(now.m_Means);
        m_Panel = now;
    }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        panel.m_Counts[c] = m_Panel.m_Counts[c];
    const simCity* city = simCity::Get();
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        panel.m_Displayed[c] = city != nullptr ? city->ComputeDisplayPopulation(panel.m_Counts[c]) : panel.m_Counts[c];
        panel.m_Sum += panel.m_Counts[c];
    }
    ComputeShares(panel.m_Counts, panel.m_Shares);
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // A threshold of 150 with a counter of 148 shows 2 seconds. A culture without a state
        // keeps the default of the fresh panel.
        if (const simCultureState* state = GetState(c))
            panel.m_SecondsLeft[c] =
                simCity::ToInteger(double(state->threshold)) - simCity::ToInteger(std::floor(double(state->counter)));
        panel.m_Satisfaction[c] = std::clamp(m_Panel.m_Means[c], 0.0f, 100.0f);
    }
    // The widgets of the population panel take these figures once the panel exists.
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdatePopulation(panel.m_Sum, panel.m_Shares);
}

bool simCultureManager::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() == 0)
    {
        const bool reading = Reading(stream);
        // The target is chosen again by the next culture choice of the simulation functions (the step state brings
        // it back when the situation carries it), also when the block is cut short.
        if (reading)
            workerStream.target = houseStream.target = nullptr;
        // Each stream takes 12 bytes: elapsed, period and target index, the worker stream first.
        // Reading and writing share this loop, so the order cannot drift apart. The index is read
        // to move past it and then left unused.
        for (simImmigrationStream* s : {&workerStream, &houseStream})
        {
            float elapsed = s->elapsed;
            float period = s->period;
            int32_t target = IndexOf(s->target);
            float* fields[2] = {&elapsed, &period};
            for (float* field : fields)
                if ((reading ? stream.Read(field, 4, 1) : stream.Write(field, 4, 1)) != 1)
                    return false;
            if ((reading ? stream.Read(&target, 4, 1) : stream.Write(&target, 4, 1)) != 1)
                return false;
            if (reading)
            {
                // A stored value that is no time is taken as the stream's start.
                s->elapsed = std::isfinite(elapsed) && elapsed >= 0.0f ? elapsed : 0.0f;
                s->period = std::isfinite(period) && period > 0.0f ? period : simImmigrationStream::NO_RATE;
            }
        }
    }
    return tag.CheckSectionTag() && !stream.HasDataError();
}

namespace {

// Shared by all managers and untouched by DeleteCultures, so the colours outlast a reload. The
// starting value is also the answer for a culture out of range.
uint32_t s_CultureColours[simCULTURE_COUNT] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

} // namespace

uint32_t simCultureManager::GetCultureColour(int32_t culture)
{
    return culture >= 0 && culture < simCULTURE_COUNT ? s_CultureColours[culture] : 0xFFFFFFFFu;
}

void simCultureManager::SetCultureColour(int32_t culture, uint32_t colour)
{
    if (culture >= 0 && culture < simCULTURE_COUNT)
        s_CultureColours[culture] = colour;
}

void simCultureManager::SaveStepState(qkStreamIO& stream) const
{
    // The layout is the version, the second clock, three floats for each culture and the two
    // target indices: 4 + 4 + 72 + 8 = 88 bytes. LoadStepState reads the same order, so a change
    // here needs one there, with the size and version constants. A missing state is written as
    // zeros to keep the length fixed.
    const uint32_t version = STEP_STATE_VERSION;
    stream.Write(&version, 4, 1);
    stream.Write(&secondClock, 4, 1);
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const simCultureState* state = GetState(c);
        const float values[3] = {state != nullptr ? state->counter : 0.0f, state != nullptr ? state->threshold : 0.0f,
                                 state != nullptr ? state->rate : 0.0f};
        stream.Write(values, 4, 3);
    }
    const int32_t targets[2] = {IndexOf(workerStream.target), IndexOf(houseStream.target)};
    stream.Write(targets, 4, 2);
}

bool simCultureManager::LoadStepState(qkStreamIO& stream, uint32_t length)
{
    // The states must exist already, since the values are put into them and the targets point at
    // them. Everything is read into locals and checked before the first member changes, so a
    // refused block leaves the manager as it was.
    if (length != STEP_STATE_SIZE || states.size() != simCULTURE_COUNT)
        return false;
    uint32_t version = 0;
    float clock = 0.0f;
    float values[simCULTURE_COUNT][3] = {};
    int32_t targets[2] = {};
    if (stream.Read(&version, 4, 1) != 1 || version != STEP_STATE_VERSION || stream.Read(&clock, 4, 1) != 1 ||
        stream.Read(values, 4, simCULTURE_COUNT * 3) != simCULTURE_COUNT * 3 || stream.Read(targets, 4, 2) != 2)
        return false;
    // A clock is a count of seconds: the second clock lies in [0, 1), a counter is a whole number from 0; a
    // threshold may be infinite (a rate of 0) but not negative or not a number.
    if (!(clock >= 0.0f && clock < 1.0f))
        return false;
    for (const auto& v : values)
        if (!(v[0] >= 0.0f && std::isfinite(v[0]) && v[0] == std::floor(v[0])) || !(v[1] >= 0.0f) || std::isnan(v[2]))
            return false;
    for (int32_t target : targets)
        if (target < -1 || target >= simCULTURE_COUNT)
            return false;
    secondClock = clock;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        states[size_t(c)]->counter = values[c][0];
        states[size_t(c)]->threshold = values[c][1];
        states[size_t(c)]->rate = values[c][2];
    }
    // An index of -1 passes the check above and becomes a null target here, the same state that
    // was saved.
    workerStream.target = GetState(targets[0]);
    houseStream.target = GetState(targets[1]);
    return true;
}
