// simCityVar: the city variation: the four drifting values, the city-level watch and the fifteen catastrophes.
#include "simCityVar.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscTypes.h"
#include "simRuleHooks.h"
#include "simTransfer.h"
#include "wdMessageCodes.h"

#include <algorithm>

namespace {

// Runs the city's slow changes: four values that drift from a first to a second setting over game
// time, the watch on the city level, and the catastrophe records. Scripts set the parameters
// through the functions bound in RegisterScriptFunctions, which reach the instance through this
// pointer. DailyUpdate then advances the catastrophes and blends the four values, while
// UpdateCityLevel is called separately with the level. Times passed in as now are in milliseconds,
// but the variation dates are in seconds.
simCityVar* s_CityVar = nullptr;

// The order is part of the saved layout: records are stored by position, and Reset treats the
// first three differently.
const char* const s_Names[simCityVar::CATASTROPHE_COUNT] = {
    "CataWheat", "CataOrchard", "CataVineyard",     "CataKitchen",        "CataCow",
    "CataPorc",  "CataHen",     "CataSheep",        "CataHunt",           "CataFish",
    "CataWater", "CataHealth",  "CataReligiousWar", "CataFeastNeighbour", "CataNoSecurity"};

// Arguments count from 1: Arg(P, 1) reads P[-2], since P[-1] is the slot that receives the result.
int32_t Arg(qscStackEntry* P, int32_t n)
{
    return *static_cast<int32_t*>(P[-1 - n]);
}

// Reads the slot as a float without converting, so it fits only an argument declared as "f32".
float ArgF(qscStackEntry* P, int32_t n)
{
    return *static_cast<float*>(P[-1 - n]);
}

// Every setter answers 0 and does nothing without a city variation.
template <auto Apply> void Native(qscStackEntry* P)
{
    if (simCityVar* var = simCityVar::Get())
        Apply(*var, P);
    *static_cast<int32_t*>(P[-1]) = 0;
}

void Declare(qscFunctionCtrl& functions, const char* name, std::initializer_list<const char*> types,
             void (*native)(qscStackEntry*))
{
    qkVString arguments;
    for (const char* type : types)
        arguments.emplace_back(type);
    const int32_t index = functions.DeclareFunction(name, "s32", arguments, 0, -1);
    if (index >= 0)
        functions.SetNativeFunction(index, native);
}

} // namespace

// An index past the last catastrophe gives an empty string, not null, so the result can be used as
// text directly.
const char* simCityVar::CatastropheName(uint32_t index)
{
    return index < CATASTROPHE_COUNT ? s_Names[index] : "";
}

simCityVar::simCityVar(uint32_t)
{
    s_CityVar = this;
    Reset();
}

bool simCityVar::LoadSettings()
{
    return true;
}

simCityVar::~simCityVar()
{
    if (s_CityVar == this)
        s_CityVar = nullptr;
}

simCityVar* simCityVar::Get()
{
    return s_CityVar;
}

void simCityVar::Reset()
{
    for (uint32_t i = 0; i < CATASTROPHE_COUNT; ++i)
        m_Catastrophes[i].Reset(s_Names[i]);
    // The three crop catastrophes start with tuning values of their own.
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Must come after the loop above, whose Reset puts 0.125 and 0.5 into every record.
        m_Catastrophes[i].m_TuningA = 0.0f;
        m_Catastrophes[i].m_TuningB = 1.0f;
    }
    m_CataGlobalFactor = 1.0f;
    m_SecurityFeelingLevel = 2;
    // In seconds of game time: the drift runs from 5 minutes to 2 hours.
    m_VariationStart = 300;
    m_VariationEnd = 7200;
    m_VariationMode = 0;
    for (uint32_t i = 0; i < 4; ++i)
    {
        // m_First is read here, not reset, so both ends of each pair are equal and nothing drifts
        // until a pair is set.
        m_Second[i] = m_First[i];
        m_Results[i] = float(m_First[i]);
    }
    m_LevelPercentile = 20;
    m_MaxWatchedLevel = 8;
    for (uint32_t level = 0; level < LEVEL_COUNT; ++level)
    {
        // In milliseconds: 25 hours for levels 0 and 1, 15 minutes for the higher ones. The delay
        // below is 5 minutes.
        m_WaitPeriod[level] = level < 2 ? 90000000 : 900000;
        m_Delay[level] = 300000;
    }
    const float taxes[TAX_STATES] = {1.0f, 0.9f, 0.75f, 0.5f, 0.33f};
    std::copy(taxes, taxes + TAX_STATES, m_TaxImpact);
    m_CityLevel = 0;
    m_UpsetState = 0;
    m_LastLevelChange = 0;
    m_GraceEnd = 0;
}

void simCityVar::DailyUpdate(int64_t now)
{
    for (simCityCataRecord& record : m_Catastrophes)
        record.DailyUpdate(now);
    UpdateVariation(now);
}

void simCityVar::UpdateVariation(int64_t now)
{
    // The integer division drops the part of a second, so 1999 ms counts as 1 s.
    const double t = double(now / 1000);
    double start = m_VariationStart;
    double end = m_VariationEnd;
    if (m_VariationMode == 2)
    {
        // Halving both dates starts the drift sooner and makes it twice as fast: 300 to 7200
        // becomes 150 to 3600.
        start *= 0.5;
        end *= 0.5;
    }
    // w is the weight of the first value. It stays 1 in mode 0, so the results then equal m_First.
    double w = 1.0;
    if (m_VariationMode == 1 || m_VariationMode == 2)
        // An interval without length jumps to its end: the first value before it, the second from it on.
        w = end != start ? (end - t) / (end - start) : (t < end ? 1.0 : 0.0);
    // Outside the interval the ratio leaves 0 to 1: with 300 to 7200 it is about 1.04 at t = 0 and
    // negative after 7200. Clamping holds the first value before the start and the second after
    // the end. At t = 3750 w is 0.5, so a pair of 10 and 30 gives 20.
    w = std::clamp(w, 0.0, 1.0);
    for (uint32_t i = 0; i < 4; ++i)
        m_Results[i] = float((1.0 - w) * double(m_Second[i]) + w * double(m_First[i]));
}

// m_CityLevel works as a high-water mark: a fall from 5 to 3 leaves it at 5, and only a level of 0
// or a forced update lowers it. On mission 1 a level that has not risen changes nothing further.
// Otherwise the upset state is cleared at or above m_MaxWatchedLevel, or while the grace period
// lasts.
void simCityVar::UpdateCityLevel(int32_t level, bool force, int64_t now, int32_t missionNumber)
{
    if (level > m_CityLevel || force)
    {
        m_CityLevel = level;
        m_LastLevelChange = now;
        // Comes after m_CityLevel is set, because SetUpsetState tests the new level before it runs
        // the script.
        SetUpsetState(0);
    }
    else if (level == 0)
        m_CityLevel = 0;
    else if (missionNumber == 1)
        return;
    else if (level >= m_MaxWatchedLevel)
        SetUpsetState(0);
    else if (now < m_GraceEnd)
        SetUpsetState(0);
}

void simCityVar::StartWatch(int64_t now)
{
    // Both members are written directly, so restarting the watch does not run the script function
    // that announces a recovery.
    m_CityLevel = 0;
    m_UpsetState = 0;
    m_LastLevelChange = now;
    m_GraceEnd = now + GRACE_PERIOD;
}

void simCityVar::SetUpsetState(int32_t state)
{
    // Leaving early on an unchanged state keeps the script below to one run per recovery, although
    // UpdateCityLevel may ask for state 0 again and again.
    if (state == m_UpsetState)
        return;
    // The script runs while m_UpsetState still holds the old state. At city level 0 the state is
    // cleared silently.
    if (state == 0 && m_CityLevel > 0)
        simGetRuleHooks().m_RunScriptFunction("CityLevelReturnsToOK");
    m_UpsetState = state;
}

// One sequence of transfers serves reading and writing, so its order is the record's layout. Each
// version adds to the one before: 0 has the catastrophes and the last two values, 1 adds the watch
// and the variation, 2 adds the grace period in front.
bool simCityVar::Serialize(qkStreamIO& stream)
{
    bool ok = true;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    if (version > VERSION)
    {
        qkREPORT(wdMSG_WARNING, "Version Inconnue");
        return tag.CheckSectionTag();
    }
    // A version 0 record lacks most members, so they take their defaults. This has to happen
    // before the catastrophes are read, since Reset clears them too.
    if (version == 0 && stream.GetMode() == qkSTREAM_MODE_READ)
        Reset();
    if (version == 2)
        ok = simTransfer(stream, m_GraceEnd);
    if (ok && version >= 1)
    {
        ok = simTransfer(stream, m_LevelPercentile) && simTransfer(stream, m_CityLevel) &&
             simTransfer(stream, m_MaxWatchedLevel) && simTransfer(stream, m_UpsetState) &&
             simTransfer(stream, m_LastLevelChange);
        for (uint32_t level = 0; ok && level < LEVEL_COUNT; ++level)
            ok = simTransfer(stream, m_WaitPeriod[level]) && simTransfer(stream, m_Delay[level]);
        for (uint32_t state = 0; ok && state < TAX_STATES; ++state)
            ok = simTransfer(stream, m_TaxImpact[state]);
        ok = ok && simTransfer(stream, m_VariationStart) && simTransfer(stream, m_VariationEnd) &&
             simTransfer(stream, m_VariationMode);
        for (uint32_t i = 0; ok && i < 4; ++i)
            ok = simTransfer(stream, m_First[i]);
        for (uint32_t i = 0; ok && i < 4; ++i)
            ok = simTransfer(stream, m_Second[i]);
        for (uint32_t i = 0; ok && i < 4; ++i)
            ok = simTransfer(stream, m_Results[i]);
    }
    for (uint32_t i = 0; ok && i < CATASTROPHE_COUNT; ++i)
        ok = m_Catastrophes[i].Serialize(stream);
    ok = ok && simTransfer(stream, m_CataGlobalFactor) && simTransfer(stream, m_SecurityFeelingLevel);
    // An older record has no grace period: the watch is on at once.
    if (stream.GetMode() == qkSTREAM_MODE_READ && version < 2)
        m_GraceEnd = -1;
    // The tag check is the left operand so that it still runs after a failed transfer.
    return tag.CheckSectionTag() && ok;
}

void simCityVar::SetVariationDate(int32_t start, int32_t end)
{
    m_VariationStart = start;
    m_VariationEnd = end;
}

void simCityVar::SetVariationDifficulty(int32_t mode)
{
    if (mode < 0 || mode > 2)
        qkREPORT(wdMSG_WARNING, "Level demandé (%d) dans SetVariationDifficulty impossible", mode);
    // UpdateVariation drifts in modes 1 and 2 only, mode 2 with halved dates.
    m_VariationMode = mode;
}

void simCityVar::SetVariation(uint32_t pair, int32_t first, int32_t second)
{
    if (pair >= 4)
        return;
    // m_Results keeps its old value until the next UpdateVariation.
    m_First[pair] = first;
    m_Second[pair] = second;
}

void simCityVar::SetUpsetWaitPeriodByLevel(int32_t seconds, int32_t level)
{
    if (level < 0 || level >= int32_t(LEVEL_COUNT))
    {
        qkREPORT(wdMSG_WARNING, "SetUpsetWaitPeriodByLevel : Level must be beetween 0 and 8");
        return;
    }
    // Widened before multiplying: 3000000 seconds give 3000000000 ms, more than 32 signed bits can
    // hold.
    m_WaitPeriod[level] = int64_t(seconds) * 1000;
}

void simCityVar::SetUpsetDelayByLevel(int32_t seconds, int32_t level)
{
    if (level < 0 || level >= int32_t(LEVEL_COUNT))
    {
        qkREPORT(wdMSG_WARNING, "SetUpsetDelayByLevel : Level must be beetween 0 and 8");
        return;
    }
    m_Delay[level] = int64_t(seconds) * 1000;
}

void simCityVar::SetUpsetTaxImpact(float value, int32_t state)
{
    // Entry 0 is out of reach for scripts, so the state without upset keeps the factor that Reset
    // or the loaded record gave it.
    if (state < 1 || state > 4)
    {
        qkREPORT(wdMSG_WARNING, "SetUpsetTaxImpact : _State must be beetween 1 and 4");
        return;
    }
    m_TaxImpact[state] = value;
}

// Binds each script name to a setter. The lambdas are template arguments of Native, which gives
// every binding a plain function pointer of its own, as SetNativeFunction takes. The declared
// types must match the Arg or ArgF calls in number and order.
void simCityVar::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    Declare(functions, "SetVariationDate", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetVariationDate(Arg(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetVariationDifficulty", {"s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetVariationDifficulty(Arg(P, 1)); }>);
    // This and the next three functions differ only in the pair they set, 0 to 3; the same numbers
    // index the saved arrays.
    Declare(functions, "SetVariationSecurity", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetVariation(0, Arg(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetVariationSerenity", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetVariation(1, Arg(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetVariationLeisure", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetVariation(2, Arg(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetVariationHealth", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetVariation(3, Arg(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetCityLevelPercentil", {"s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.m_LevelPercentile = Arg(P, 1); }>);
    Declare(functions, "SetUpsetMaxCityLevel", {"s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.m_MaxWatchedLevel = Arg(P, 1); }>);
    Declare(functions, "SetUpsetWaitPeriodByLevel", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetUpsetWaitPeriodByLevel(Arg(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetUpsetDelayByLevel", {"s32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetUpsetDelayByLevel(Arg(P, 1), Arg(P, 2)); }>);
    // The float comes first and the state second, hence ArgF for slot 1 and Arg for slot 2.
    Declare(functions, "SetUpsetTaxImpact", {"f32", "s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.SetUpsetTaxImpact(ArgF(P, 1), Arg(P, 2)); }>);
    Declare(functions, "SetCataGlobalFactor", {"f32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.m_CataGlobalFactor = ArgF(P, 1); }>);
    Declare(functions, "SetWaterSecurityFeelingLevel", {"s32"},
            Native<[](simCityVar& v, qscStackEntry* P) { v.m_SecurityFeelingLevel = Arg(P, 1); }>);
}
