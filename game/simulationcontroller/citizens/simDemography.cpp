// simDemography: the demography of the city: births, deaths, immigration starts, cultural conflicts and demands.
#include "simDemography.h"

#include "cSimParameters.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCultureManager.h"
#include "simCultureState.h"
#include "simMapManagerModule.h"
#include "simPropertyTable.h"

#include <cmath>
#include <cstdio>

namespace {

// Drives the city's births and keeps the tuning values for births, deaths, immigration and
// cultural conflict. Update adds time to two timers; when the birth timer passes its period, Birth
// draws a dwelling, picks a culture from the map layers there and asks that culture's state for an
// immigration. The period is then recomputed from the city's size. The timers, periods and random
// seed form the step state that is saved and loaded, so a loaded game continues the same sequence.
// This pointer holds the instance constructed last.
simDemography* s_Demography = nullptr;

// Indexed by culture in the order the threshold properties use: 0 suits, 1 preppy, 2 all-American,
// 3 low life, 4 fringe, 5 bobo.
const uint32_t s_DefaultThresholds[6] = {20, 20, 0, 0, 0, 20};

float DemographyYear()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetSecondsPerYear() : cSimParameters::DEFAULT_YEAR;
}

float CoefLayer()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->m_CoefLayer : 1.0f;
}

// The period of a timer: a year over (n + 1) times the rate; a rate of 0 gives an endless period.
float PeriodOf(float rate, size_t citizens)
{
    // With a year of 600 seconds, a rate of 2 and 99 citizens the period is 600 / (100 * 2) = 3
    // seconds. The added 1 keeps an empty city from dividing by zero.
    const float period = DemographyYear() / (float(citizens + 1) * rate);
    // A negative rate gives a negative period, and a year and rate both 0 give NaN; each becomes
    // endless, because a period below 0 would fire on every update.
    return std::isnan(period) || period < 0.0f ? INFINITY : period;
}

} // namespace

simDemography::simDemography()
{
    CurrentGrowthRate = GrowthRate;
    Seed = qkGetStartSeed();
    // The thresholds are static and shared by all instances, so constructing another object puts
    // the defaults back over values set through the properties.
    for (int32_t c = 0; c < 6; ++c)
        s_ImmigrationStartThreshold[c] = s_DefaultThresholds[c];
    s_Demography = this;
}

simDemography::~simDemography()
{
    // Only the current instance clears the pointer; an older object destroyed after a newer one
    // was made leaves the newer one in place.
    if (s_Demography == this)
        s_Demography = nullptr;
}

simDemography* simDemography::Get()
{
    return s_Demography;
}

// Returns the existing table if there is one, else builds and registers it. It gives null while
// there is no property manager, so callers must test the result.
qpPropertySet<simDemography>* simDemography::GetPropertyTable()
{
    using Table = simPropertyTable<simDemography>;
    if (qpPropertySet<simDemography>* current = Table::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    Table* table = qkNEW(qkMEM_CAT_PROPERTIES, Table);
    if (table == nullptr)
        return nullptr;
    using C = simDemography;
    table->CreateRootProperty();
    table->AddProperty("BirthRate", &C::BirthRate);
    table->AddProperty("MortalityRate", &C::MortalityRate);
    // The scalar is declared first and replaced by the list of the same name: the path names the list.
    table->AddProperty("GrowthRate", &C::GrowthRate);
    table->AddProperty("TimerBirthMax", &C::TimerBirthMax);
    table->AddProperty("TimerMortalityMax", &C::TimerMortalityMax);
    table->AddProperty("BasicEducation", &C::BasicEducation);
    table->AddProperty("AdvancedEducation", &C::AdvancedEducation);
    table->AddProperty("CoefTimer", &C::CoefTimer);
    table->AddProperty("GrowthRate", &C::GrowthRateList);
    table->AddProperty("HalfLifeInYearForDelayedImpact", &C::HalfLifeInYearForDelayedImpact);
    // The conflict members are elements of one array, each bound through the object's own accessor.
    table->AddProperty<float>("m_CultConflictEnemyStrongThreshold", &C::GetConflict<0, 0>, &C::SetConflict<0, 0>);
    table->AddProperty<float>("m_CultConflictEnemyStrongImpactLow", &C::GetConflict<0, 1>, &C::SetConflict<0, 1>);
    table->AddProperty<float>("m_CultConflictEnemyStrongImpactHigh", &C::GetConflict<0, 2>, &C::SetConflict<0, 2>);
    table->AddProperty<float>("m_CultConflictEnemyWeakThreshold", &C::GetConflict<1, 0>, &C::SetConflict<1, 0>);
    table->AddProperty<float>("m_CultConflictEnemyWeakImpactLow", &C::GetConflict<1, 1>, &C::SetConflict<1, 1>);
    table->AddProperty<float>("m_CultConflictEnemyWeakImpactHigh", &C::GetConflict<1, 2>, &C::SetConflict<1, 2>);
    table->AddProperty<float>("m_CultConflictSameThreshold", &C::GetConflict<2, 0>, &C::SetConflict<2, 0>);
    table->AddProperty<float>("m_CultConflictSameImpactLow", &C::GetConflict<2, 1>, &C::SetConflict<2, 1>);
    table->AddProperty<float>("m_CultConflictSameImpactHigh", &C::GetConflict<2, 2>, &C::SetConflict<2, 2>);
    table->AddProperty<float>("m_CultConflictFriendRichThreshold", &C::GetConflict<3, 0>, &C::SetConflict<3, 0>);
    table->AddProperty<float>("m_CultConflictFriendRichImpactLow", &C::GetConflict<3, 1>, &C::SetConflict<3, 1>);
    table->AddProperty<float>("m_CultConflictFriendRichImpactHigh", &C::GetConflict<3, 2>, &C::SetConflict<3, 2>);
    table->AddProperty<float>("m_CultConflictFriendPoorThreshold", &C::GetConflict<4, 0>, &C::SetConflict<4, 0>);
    table->AddProperty<float>("m_CultConflictFriendPoorImpactLow", &C::GetConflict<4, 1>, &C::SetConflict<4, 1>);
    table->AddProperty<float>("m_CultConflictFriendPoorImpactHigh", &C::GetConflict<4, 2>, &C::SetConflict<4, 2>);
    table->AddProperty("m_ImmigRatePreppy", &C::ImmigRatePreppy);
    table->AddProperty("m_ImmigRateSuits", &C::ImmigRateSuits);
    table->AddProperty("m_ImmigRateBobos", &C::ImmigRateBobos);
    table->AddProperty("m_ImmigRatePoor", &C::ImmigRatePoor);
    // Bound by address because the array is static: setting one of these through any object
    // changes it for all. The exigence accessors further down number the cultures in another
    // order, so an index from one set does not fit the other.
    table->AddProperty("m_ImmigrationStartThresholdLowLife", &s_ImmigrationStartThreshold[3]);
    table->AddProperty("m_ImmigrationStartThresholdAllAm", &s_ImmigrationStartThreshold[2]);
    table->AddProperty("m_ImmigrationStartThresholdFringe", &s_ImmigrationStartThreshold[4]);
    table->AddProperty("m_ImmigrationStartThresholdSuit", &s_ImmigrationStartThreshold[0]);
    table->AddProperty("m_ImmigrationStartThresholdBobo", &s_ImmigrationStartThreshold[5]);
    table->AddProperty("m_ImmigrationStartThresholdPreppy", &s_ImmigrationStartThreshold[1]);
    table->AddProperty("m_ImmigRateIncoloreWorker", &C::ImmigRateIncoloreWorker);
    table->AddProperty("m_ImmigRateIncoloreHouse", &C::ImmigRateIncoloreHouse);
    table->AddProperty<float>("m_ExigenceTownSizeFactorPreppy", &C::GetExigence<0>, &C::SetExigence<0>);
    table->AddProperty<float>("m_ExigenceTownSizeFactorSuits", &C::GetExigence<1>, &C::SetExigence<1>);
    table->AddProperty<float>("m_ExigenceTownSizeFactorBobos", &C::GetExigence<2>, &C::SetExigence<2>);
    table->AddProperty<float>("m_ExigenceTownSizeFactorAllAm", &C::GetExigence<3>, &C::SetExigence<3>);
    table->AddProperty<float>("m_ExigenceTownSizeFactorFringe", &C::GetExigence<4>, &C::SetExigence<4>);
    table->AddProperty<float>("m_ExigenceTownSizeFactorLowLife", &C::GetExigence<5>, &C::SetExigence<5>);
    // Registered last, when all the properties are in place.
    manager->RegisterClass(table);
    return table;
}

qpIterator simDemography::GetPropertySet()
{
    qpPropertySet<simDemography>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Null when there is no table or when the path names no property.
qpVariable* simDemography::FindVariable(const char* path)
{
    qpPropertySet<simDemography>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

void simDemography::Update(float elapsedMilliseconds)
{
    // The timers and the births' draws run on every machine of a network game alike; a birth's arrival is
    // issued by the host alone (simCultureState::TryImmigration).
    const float t =
        std::isfinite(elapsedMilliseconds) && elapsedMilliseconds > 0.0f ? elapsedMilliseconds * 0.001f : 0.0f;
    // Bad or negative elapsed times have become 0 by now. A NaN added here would stay in the
    // timer, and every later comparison with the period would be false.
    BirthTimer += t;
    MortalityTimer += t;
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    if (BirthTimer > TimerBirthMax)
    {
        // Set to 0 rather than reduced by the period, so a long step gives one birth at most and
        // the excess is dropped.
        BirthTimer = 0.0f;
        Birth();
        const size_t n = citizens != nullptr ? citizens->GetCitizenList().size() : 0;
        // The period changes only on a tick, so a new birth rate or city size takes hold after the
        // next birth.
        TimerBirthMax = PeriodOf(BirthRate, n);
    }
    if (MortalityTimer > TimerMortalityMax)
    {
        // A death tick re-arms its timer and has no further effect.
        MortalityTimer = 0.0f;
        ++m_DeathTicks;
        const size_t n = citizens != nullptr ? citizens->GetCitizenList().size() : 0;
        TimerMortalityMax = PeriodOf(MortalityRate, n);
    }
}

// Education picks the tier and the layer values decide within it. Limits and ties fall to the
// lower or first choice: with limits of 20 and 60, an education of 60 is still in the middle tier,
// and equal fringe and all-American values give the latter. The negated tests also send a NaN
// education to low life.
int32_t simDemography::ChooseBirthCulture(float education, float allAm, float fringe, float bobos, float suits) const
{
    if (!(education > BasicEducation))
        return simCULTURE_LOWLIFE;
    if (!(education > AdvancedEducation))
        return allAm < fringe ? simCULTURE_FRINGE : simCULTURE_ALLAM;
    return bobos < suits ? simCULTURE_SUITS : simCULTURE_BOBOS;
}

// Returns the culture chosen, or -1 without dwellings, in which case the seed does not advance.
int32_t simDemography::Birth()
{
    const qkVector<entBase*>* dwellings = simGetCitizenHooks().m_GetHousings();
    if (dwellings == nullptr || dwellings->empty())
        return -1;
    // A linear congruential step with 32-bit wraparound. From a seed of 0 it gives 2531011, whose
    // upper bits yield r = 38; with 10 dwellings that picks index 8. Machines agree on the
    // dwelling only if their seeds and the order of their housing lists match.
    Seed = Seed * 214013u + 2531011u;
    const uint32_t r = (Seed >> 16) & 0x7FFFu;
    entBase* dwelling = (*dwellings)[r % dwellings->size()];
    simMapManagerModule* maps = simMapManagerModule::Get();
    float x = 0.0f;
    float y = 0.0f;
    // The query point must be set before the layers are read, as value() reads the cell it
    // selects.
    if (maps != nullptr && simGetCitizenHooks().m_GetGroundPosition(dwelling, x, y))
        maps->SetQueryPoint(x, y);
    auto value = [maps](int32_t layer) { return maps != nullptr ? maps->GetValueAtQueryCell(layer) : 0.0f; };
    // Only education is compared with fixed limits, so only it is scaled; the other four layers
    // are compared in pairs.
    const float education = value(3) * CoefLayer();
    const int32_t culture = ChooseBirthCulture(education, value(9), value(11), value(12), value(7));
    if (const simCultureManager* cultures = simCultureManager::Get())
        if (simCultureState* state = cultures->GetState(culture))
        {
            // Counts the births handed to a culture's state, whether or not an immigration
            // follows.
            ++m_Births;
            state->TryImmigration();
        }
    return culture;
}

float simDemography::GetConflictImpact(int32_t relation, float percent) const
{
    // Rows: 0 strong enemy, 1 weak enemy, 2 same culture, 3 rich friend, 4 poor friend. A relation
    // of 1 takes row 4, and every value not listed falls to row 3.
    const int32_t row = relation == -2 ? 0 : relation == -1 ? 1 : relation == 0 ? 2 : relation == 1 ? 4 : 3;
    const float threshold = m_Conflict[row][0];
    if (!(percent > threshold))
        return 0.0f;
    // A threshold of 100 leaves no range above it: the high impact holds there.
    const float s = threshold < 100.0f ? (percent - threshold) / (100.0f - threshold) : 1.0f;
    // Blends from the low impact at the threshold to the high one at 100 percent. With a threshold
    // of 40 and impacts of 10 and 50, 70 percent gives s = 0.5 and an impact of 30.
    return (1.0f - s) * m_Conflict[row][1] + s * m_Conflict[row][2];
}

void simDemography::ShowCountdowns(qkString& birth, qkString& death) const
{
    char text[64];
    // Whole seconds left until the tick; an endless period prints as an infinity, not a number.
    std::snprintf(text, sizeof text, "%0.0f", double(TimerBirthMax - BirthTimer));
    birth.Assign(text);
    std::snprintf(text, sizeof text, "%0.0f", double(TimerMortalityMax - MortalityTimer));
    death.Assign(text);
}

// Saves and loads through the same calls: when loading, Serialize overwrites the byte prepared
// from the flag. Each flag takes one byte, and any nonzero byte reads as true. A failed read
// returns at once, with the earlier flags already changed.
bool simDemography::SerializeFlags(qkStreamIO& stream, bool (&flags)[6])
{
    qkSerializeTag tag(stream, 0);
    if (tag.GetVersion() == 0)
        for (bool& started : flags)
        {
            uint8_t flag = started ? 1 : 0;
            if (stream.Serialize(&flag, 1, 1) != 1)
                return false;
            started = flag != 0;
        }
    return tag.CheckSectionTag() && !stream.HasDataError();
}

// Writes the version, the four floats and the seed, 24 bytes in all, in the order LoadStepState
// reads them.
void simDemography::SaveStepState(qkStreamIO& stream) const
{
    const uint32_t version = STEP_STATE_VERSION;
    stream.Write(&version, 4, 1);
    const float values[4] = {BirthTimer, MortalityTimer, TimerBirthMax, TimerMortalityMax};
    stream.Write(values, 4, 4);
    stream.Write(&Seed, 4, 1);
}

// Everything is read into locals and tested first, so a refused block leaves the running timers
// and seed as they were.
bool simDemography::LoadStepState(qkStreamIO& stream, uint32_t length)
{
    uint32_t version = 0;
    float values[4] = {};
    uint32_t seed = 0;
    if (length != STEP_STATE_SIZE || stream.Read(&version, 4, 1) != 1 || version != STEP_STATE_VERSION ||
        stream.Read(values, 4, 4) != 4 || stream.Read(&seed, 4, 1) != 1)
        return false;
    // The timers are finite counts of seconds from 0; a period may be endless (a rate of 0), never below 0.
    for (int i = 0; i < 2; ++i)
        if (!(values[i] >= 0.0f && std::isfinite(values[i])))
            return false;
    // A NaN period would make every comparison in Update false and stop its timer for good;
    // infinity is accepted.
    for (int i = 2; i < 4; ++i)
        if (std::isnan(values[i]))
            return false;
    BirthTimer = values[0];
    MortalityTimer = values[1];
    TimerBirthMax = values[2];
    TimerMortalityMax = values[3];
    Seed = seed;
    return true;
}
