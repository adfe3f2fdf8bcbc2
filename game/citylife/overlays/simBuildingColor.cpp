// simBuildingColor: the overlay's settings, icon tables, colour scales, display flags, alarm pass, camera check
// and the population panel's ten views.
#include "simBuildingColor.h"

#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "simAttractivity.h"
#include "simBuildingColorHooks.h"
#include "simBuildingColorPrivate.h"
#include "simBuildingColorVignette.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simCultureFormulas.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simMapManagerModule.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"
#include "wdProgramHooks.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The settings, the state and the two icon tables below are shared by the whole overlay. Init
// fills them, and the views and the alarm pass read them on each redraw, so a changed setting
// shows at the next redraw and not before.
simBuildingColorSettings s_Settings;
simBuildingColorState s_ColorState;
// Graphic indices, -1 where the bank or the settings have no icon. LoadIcons replaces the initial
// zeros.
int32_t s_PopulationIcons[simBuildingColor::POPULATION_ICON_COUNT] = {};
// Each alert has its normal icon at [0] and its small one at [1].
int32_t s_AlertIcons[simBuildingColor::ALERT_ICON_COUNT][2] = {};
// The holds on the alarm redraws, and whether a redraw is held.
int32_t s_AlarmHolds = 0;
// While this is set, the floating display has already been emptied but the building colours are
// still the old ones; DrawHeldAlarms finishes the job.
bool s_AlarmsHeld = false;

// The position in this table is the culture's index, and in the next one the service's offset
// within its icon blocks. Reordering either would attach icons to the wrong culture or service.
const char* const s_CultureKeys[6] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
const char* const s_ServiceKeys[6] = {"LAND", "SAFETY", "EDUCATION", "LUXURY", "HEALTH", "PROCUREMENT"};

// The population keys are read from the enumeration by index, so the class's own constants have to
// agree with it, or icons would be loaded under the wrong names.
static_assert(int32_t(simBuildingColor::VIGNETTE_SMALL_BEGIN) == int32_t(E_BUILDINGCOLOR_Vignette_SMALL_BEGIN) &&
                  int32_t(simBuildingColor::VIGNETTE_MAX) == int32_t(E_BUILDINGCOLOR_Vignette_MAX),
              "the overlay's icon indices are the values of E_BUILDINGCOLOR_Vignette");

// The keys of both tables, made once from the naming rules.
struct IconKeys
{
    std::string m_Population[simBuildingColor::POPULATION_ICON_COUNT];
    std::string m_Alert[simBuildingColor::ALERT_ICON_COUNT];

    IconKeys()
    {
        // The population keys are the names of E_BUILDINGCOLOR_Vignette without their prefix.
        const qkEnum* vignettes = qkEnumOf<E_BUILDINGCOLOR_Vignette>();
        for (int32_t i = 0; i < simBuildingColor::POPULATION_ICON_COUNT; ++i)
        {
            // An unnamed value, or a missing enumeration, leaves an empty key.
            const qkString* name = vignettes != nullptr ? vignettes->GetName(uint32_t(i)) : nullptr;
            m_Population[i] = name != nullptr ? name->c_str() : "";
        }

        // Each block holds six consecutive keys, so a block's first index plus the culture or
        // service gives the icon. For c = 2 this writes "ALLAM_CONFLICT_HOUSE" at 8 and
        // "EDUCATION_LACK" at 27. The gaps at 12, 55, 56, 63, 64, 71 and 72 are filled after the
        // loop with the keys that belong to no single culture.
        for (int32_t c = 0; c < 6; ++c)
        {
            const std::string culture = s_CultureKeys[c];
            const std::string service = s_ServiceKeys[c];
            m_Alert[c] = culture + "_ENTERTAINMENT";
            m_Alert[6 + c] = culture + "_CONFLICT_HOUSE";
            m_Alert[13 + c] = culture + "_CONFLICT_COMING";
            m_Alert[19 + c] = culture + "_CONFLICT_COMING_ALERT";
            m_Alert[25 + c] = service + "_LACK";
            m_Alert[31 + c] = service + "_LACK_YELLOW";
            m_Alert[37 + c] = service + "_LACK_GREEN";
            m_Alert[43 + c] = service;
            m_Alert[49 + c] = culture + "_WORKER";
            m_Alert[57 + c] = culture + "_AVAILABLEJOB";
            m_Alert[65 + c] = culture + "_JOBLESS";
        }
        m_Alert[12] = "NONE_CONFLICT_HOUSE";
        m_Alert[55] = "ALLCULTURES_WORKER";
        m_Alert[56] = "ALERT_WORKER";
        m_Alert[63] = "ALLCULTURES_AVAILABLEJOB";
        m_Alert[64] = "ALERT_AVAILABLEJOB";
        m_Alert[71] = "ALLCULTURES_JOBLESS";
        m_Alert[72] = "ALERT_JOBLESS";
        m_Alert[73] = "ELECTRICITY_PROD";
        m_Alert[74] = "WASTE_TREAT";
        m_Alert[75] = "FIREMEN";
        m_Alert[76] = "CALMING";
    }
};

const IconKeys& Keys()
{
    // Built at the first call, not at program start, so the enumeration is not asked for its names
    // before someone needs a key.
    static const IconKeys s_Keys;
    return s_Keys;
}

// Gives the graphic index of the icon that the settings name for this key. A missing file, key or
// name, or a widget manager without its services, ends in -1, which the callers pass on as "no
// icon".
int32_t IconOf(qkINI* ini, const std::string& key)
{
    if (ini == nullptr || !ini->GetValue("VIGNETTE_POPULATION", key.c_str(), ""))
        return -1;
    const qkString& name = ini->GetCurrentValue();
    if (name.GetLength() == 0)
        return -1;
    // The icons are graphics of the overlay's graphic bank, found by name.
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && widgets->HasServices() ? widgets->GetGraphicCtrl().FindGraphic(name.c_str()) : -1;
}

// Reads a group of three stops; equal or reversed first stops, or a value that is not a number, give the group's
// defaults with a report.
bool ReadStops(qkINI* ini, const char* group, float out[3])
{
    static const char* const s_Suffix[3] = {"Red", "Yellow", "Green"};
    // The caller's values serve as defaults, so the array must hold valid stops on entry.
    const float defaults[3] = {out[0], out[1], out[2]};
    float read[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        const std::string key = std::string("Threshold") + group + s_Suffix[i];
        read[i] = ini->GetFloat("LAYER_BUILDINGCOLOR", key.c_str(), defaults[i]);
    }
    const bool finite = std::isfinite(read[0]) && std::isfinite(read[1]) && std::isfinite(read[2]);
    // The negated comparison rejects equal stops as well as reversed ones. The third stop is not
    // compared: ThreeStopColor simply never enters its second blend when that stop is not above
    // the middle one.
    if (!finite || !(read[0] < read[1]))
    {
        qkREPORT(qkERR_WARNING,
                 "LAYER_BUILDINGCOLOR: the stops of Threshold%s (%g, %g, %g) are equal, reversed or not numbers; the "
                 "defaults hold",
                 group, double(read[0]), double(read[1]), double(read[2]));
        return false;
    }
    // Copied after all three have passed, so a group is taken whole or not at all and file values
    // never mix with defaults.
    for (int32_t i = 0; i < 3; ++i)
        out[i] = read[i];
    return true;
}

// The value is the default on entry and the result on exit; when the file's number is not finite
// it stays as it was.
bool ReadFinite(qkINI* ini, const char* section, const char* key, float& value)
{
    const float read = ini->GetFloat(section, key, value);
    if (!std::isfinite(read))
    {
        qkREPORT(qkERR_WARNING, "%s: %s is not a number; the default %g holds", section, key, double(value));
        return false;
    }
    value = read;
    return true;
}

// A debug command shows its view for every culture, or for the next culture of the cycle the commands share.
template <void (*View)(int32_t)> void ForAllCultures()
{
    // A menu command takes a function without parameters, so the view is bound as a template
    // argument and each view gets its own small function.
    View(simBuildingColor::ALL_CULTURES);
}
template <void (*View)(int32_t)> void ForNextCulture()
{
    View(simBuildingColor::NextCultureCycle());
}

void RegisterMenu()
{
    // Without a debug menu there is nothing to register, and the overlay works as before.
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr)
        return;
    static const char* const CATEGORY = "Building Color";
    menu->AddCategory(CATEGORY);
    menu->AddCommand(CATEGORY, "Remove Color", simBuildingColor::Clear);
    menu->AddCommand(CATEGORY, "HabitationOccupee All", ForAllCultures<simBuildingColor::ShowHousingOccupancy>);
    menu->AddCommand(CATEGORY, "HabitationOccupee Culture", ForNextCulture<simBuildingColor::ShowHousingOccupancy>);
    menu->AddCommand(CATEGORY, "HabitationDispo All", ForAllCultures<simBuildingColor::ShowHousingVacancy>);
    menu->AddCommand(CATEGORY, "HabitationDispo Culture", ForNextCulture<simBuildingColor::ShowHousingVacancy>);
    menu->AddCommand(CATEGORY, "HabitationAttractivity All", ForAllCultures<simBuildingColor::ShowAttractivity>);
    menu->AddCommand(CATEGORY, "HabitationAttractivity Culture", ForNextCulture<simBuildingColor::ShowAttractivity>);
    menu->AddCommand(CATEGORY, "TravailOccupee", ForAllCultures<simBuildingColor::ShowJobOccupancy>);
    menu->AddCommand(CATEGORY, "TravailOccupee Culture", ForNextCulture<simBuildingColor::ShowJobOccupancy>);
    menu->AddCommand(CATEGORY, "TravailLibre", ForAllCultures<simBuildingColor::ShowFreeJobs>);
    menu->AddCommand(CATEGORY, "TravailLibre Culture", ForNextCulture<simBuildingColor::ShowFreeJobs>);
    menu->AddCommand(CATEGORY, "Chomage All", ForAllCultures<simBuildingColor::ShowUnemployment>);
    menu->AddCommand(CATEGORY, "Chomage Culture", ForNextCulture<simBuildingColor::ShowUnemployment>);
}

const float s_JobOffsets[4] = {0.0f, -30.0f, 0.0f, -15.0f};

// The decimal digits of a number, with its minus sign, written at the end of the text; the end moves.
char16_t* PutNumber(char16_t* end, int32_t value)
{
    // Widened to 64 bits before the sign is turned, because the smallest 32-bit value has no
    // positive counterpart in 32 bits.
    int64_t left = value < 0 ? -int64_t(value) : int64_t(value);
    char16_t digits[12];
    int32_t count = 0;
    // Digits come out lowest first and are written back in reverse: -120 collects 0, 2, 1, then
    // writes '-', '1', '2', '0'. Testing at the end lets zero yield its one digit. No terminator
    // is written; the caller adds it.
    do
    {
        digits[count++] = char16_t(u'0' + left % 10);
        left /= 10;
    } while (left != 0);
    if (value < 0)
        *end++ = u'-';
    while (count > 0)
        *end++ = digits[--count];
    return end;
}

} // namespace

// ---- shared helpers of the overlay's two sources ----

namespace simBuildingColorPrivate {

bool IsBurning(const entBase* entity)
{
    return simGetBuildingColorHooks().m_IsBurning(entity);
}

bool Place(const entBase* entity, P3f& position)
{
    float height = 0.0f;
    if (!simGetBuildingColorHooks().m_GetPlacement(entity, position, height))
        return false;
    // Lifts the point by half the height, so icons and labels sit at the middle of the building: a
    // base at 10 with a height of 6 gives 13.
    position.z += height * 0.5f;
    return true;
}

// The placement without the half-height lift, for map queries that need just x and y.
bool Ground(const entBase* entity, float& x, float& y)
{
    P3f position;
    float height = 0.0f;
    if (!simGetBuildingColorHooks().m_GetPlacement(entity, position, height))
        return false;
    x = position.x;
    y = position.y;
    return true;
}

void Tint(entBase* entity, uint32_t colour, bool carpet)
{
    simGetBuildingColorHooks().m_SetColour(entity, colour, carpet);
}

// An entity without a placement gets no icon, and the caller is not told.
void Icon(entBase* entity, int32_t first, int32_t second, int32_t firstSmall, int32_t secondSmall, int32_t kind)
{
    P3f position;
    if (Place(entity, position))
        simGetBuildingColorHooks().m_AddIcon(position, first, second, firstSmall, secondSmall, kind);
}

void PopulationIcon(entBase* entity, int32_t first, int32_t second, int32_t kind)
{
    // A negative second index means a single icon. It is turned into -1 here for both sizes and
    // not looked up.
    Icon(entity, simBuildingColor::GetPopulationIcon(first),
         second >= 0 ? simBuildingColor::GetPopulationIcon(second) : -1,
         simBuildingColor::GetPopulationSmallIcon(first),
         second >= 0 ? simBuildingColor::GetPopulationSmallIcon(second) : -1, kind);
}

void AlertIcon(entBase* entity, int32_t index, int32_t kind)
{
    Icon(entity, simBuildingColor::GetAlertIcon(index, false), -1, simBuildingColor::GetAlertIcon(index, true), -1,
         kind);
}

void Label(entBase* entity, int32_t a, int32_t b, int32_t icon, int32_t iconSmall, bool jobOffsets)
{
    P3f position;
    if (!Place(entity, position))
        return;
    // "a/b" as "%d/%d" writes it: every alarm redraw labels many buildings, and the general formatter was most of
    // its time.
    char16_t buffer[32];
    // Two numbers of at most 11 characters, the slash and the terminator make 24, which fits the
    // 32 of the buffer.
    char16_t* end = PutNumber(buffer, a);
    *end++ = u'/';
    end = PutNumber(end, b);
    *end = 0;
    qkUniString text;
    text = buffer;
    simGetBuildingColorHooks().m_AddLabel(text, position, 0xFFFFFFFFu, icon, iconSmall, 1,
                                          jobOffsets ? s_JobOffsets : nullptr);
}

// A missing list becomes a shared empty one, so callers can loop without a test. The result is a
// reference to the live list and not a copy, so nothing may add or remove houses during a loop
// over it.
const qkVector<entBase*>& Houses()
{
    static const qkVector<entBase*> s_None;
    const qkVector<entBase*>* houses = simGetCitizenHooks().m_GetHousings();
    return houses != nullptr ? *houses : s_None;
}

const qkVector<entBase*>& Workplaces()
{
    static const qkVector<entBase*> s_None;
    const qkVector<entBase*>* workplaces = simGetCitizenHooks().m_GetWorkplaces();
    return workplaces != nullptr ? *workplaces : s_None;
}

// Unlike the two lists above, this one is gathered anew for each call and belongs to the caller.
qkVector<entBase*> Buildings()
{
    qkVector<entBase*> buildings;
    simGetCityHooks().m_ListBuildings(buildings);
    return buildings;
}

int32_t ResidentCount(const entBase* house)
{
    const qkVector<simCitoyen*>* residents = simGetCitizenHooks().m_GetResidents(house);
    return residents != nullptr ? int32_t(residents->size()) : 0;
}

// A negative culture counts every resident. The jobless are a subset of the counted residents, so
// jobless / residents stays within 0 and 1 once residents is positive.
void CountResidents(const entBase* house, int32_t culture, int32_t& residents, int32_t& jobless)
{
    residents = 0;
    jobless = 0;
    const qkVector<simCitoyen*>* list = simGetCitizenHooks().m_GetResidents(house);
    if (list == nullptr)
        return;
    for (const simCitoyen* citizen : *list)
    {
        if (citizen == nullptr || (culture >= 0 && citizen->GetCulture() != culture))
            continue;
        ++residents;
        if (!citizen->HasJob())
            ++jobless;
    }
}

// Anything outside 0 to 5 becomes -1. Callers add the result to the start of an icon block, so a
// stray value would otherwise pick an icon of the next block.
int32_t HouseCulture(const entBase* house)
{
    const int32_t culture = simGetCitizenHooks().m_GetHouseCulture(house);
    return culture >= 0 && culture < 6 ? culture : -1;
}

// The test is for the list, not its content: an empty house has an empty list and is still a
// house.
bool IsHouse(const entBase* entity)
{
    return simGetCitizenHooks().m_GetResidents(entity) != nullptr;
}

// Selects the entity the next satisfaction or preference computation is about. Those functions
// take a culture at most and no house, so this call has to come right before them, or they would
// answer for the previous house. Without the hook, the map query point is moved to the entity's
// ground position instead. The selection is not restored afterwards.
void MakeSubject(entBase* entity)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (hooks.m_SetAsCurrentSubject.IsFilled())
    {
        hooks.m_SetAsCurrentSubject(entity);
        return;
    }
    float x = 0.0f, y = 0.0f;
    simMapManagerModule* maps = simMapManagerModule::Get();
    if (maps != nullptr && Ground(entity, x, y))
        maps->SetQueryPoint(x, y);
}

float Ratio(float a, float b)
{
    // A zero divisor gives NaN, which fails each comparison in ThreeStopColor and so ends at the
    // last colour. A house with capacity 0 is therefore drawn in the green of RedToGreen.
    return b != 0.0f ? a / b : std::numeric_limits<float>::quiet_NaN();
}

// A conflict needs residents, a known culture, a negative value and a stage other than 0. The
// stage is set to 0 first, so it is defined even when the hook is never reached.
bool HasConflict(const entBase* house, int32_t& stage)
{
    float value = 0.0f;
    stage = 0;
    return ResidentCount(house) > 0 && HouseCulture(house) >= 0 &&
           simGetBuildingColorHooks().m_GetConflict(house, value, stage) && value < 0.0f && stage != 0;
}

const simCultureInfo* CultureInfo(int32_t culture)
{
    const simCultureManager* cultures = simCultureManager::Get();
    return cultures != nullptr ? cultures->GetInfo(culture) : nullptr;
}

} // namespace simBuildingColorPrivate

using namespace simBuildingColorPrivate;

// ---- settings, icons and state ----

simBuildingColorSettings& simBuildingColor::Settings()
{
    return s_Settings;
}

simBuildingColorState& simBuildingColor::State()
{
    return s_ColorState;
}

void simBuildingColor::Init()
{
    // In the world editor the overlay is set up without its debug commands.
    Init(fwkGetGlobalSettings(), !wdGetProgramHooks().m_IsWorldEditor());
}

void simBuildingColor::Init(qkINI* ini, bool registerMenu)
{
    // A pending redraw was asked for under the old settings, so it is drawn before they and the
    // state are replaced. The count of holds is not reset, since the holders will still release
    // theirs.
    DrawHeldAlarms();
    s_Settings = simBuildingColorSettings();
    if (ini != nullptr)
        ReadSettings(ini, s_Settings);
    // Called for a null file too: every icon then becomes -1 instead of keeping an index from an
    // earlier load.
    LoadIcons(ini);
    s_ColorState = simBuildingColorState();
    s_ColorState.m_AlarmFlag = s_Settings.m_ShowAlarmAtStart;
    if (registerMenu)
        RegisterMenu();
}

// Gives true when every checked value was usable. A missing file counts as success, with the
// defaults in place; a bad value costs its own group or entry and the reading goes on.
bool simBuildingColor::ReadSettings(qkINI* ini, simBuildingColorSettings& out)
{
    out = simBuildingColorSettings();
    if (ini == nullptr)
        return true;
    const char* const layer = "LAYER_BUILDINGCOLOR";
    out.m_Red = ini->GetColor(layer, "Red");
    out.m_Green = ini->GetColor(layer, "Green");
    out.m_Yellow = ini->GetColor(layer, "Yellow");
    out.m_Elec = ini->GetColor("ELEC_WASTE_DISPLAy_COLOR", "Elec");
    out.m_Waste = ini->GetColor("ELEC_WASTE_DISPLAy_COLOR", "Waste");
    bool sound = ReadStops(ini, "StandingWorker", out.m_StandingWorker);
    // The assignment with & evaluates the read each time, where && would stop reading after the
    // first bad group.
    sound &= ReadStops(ini, "JobOccupied", out.m_JobOccupied);
    sound &= ReadStops(ini, "Satisfaction", out.m_Satisfaction);
    sound &= ReadStops(ini, "HabitationOccupied", out.m_HabitationOccupied);
    sound &= ReadFinite(ini, layer, "ThresholdHabitationDispoRed", out.m_HabitationDispoRed);
    sound &= ReadFinite(ini, layer, "ThresholdHabitationDispoYellow", out.m_HabitationDispoYellow);
    sound &= ReadFinite(ini, layer, "IconThresholdRed", out.m_IconThresholdRed);
    sound &= ReadFinite(ini, layer, "IconThresholdYellow", out.m_IconThresholdYellow);
    out.m_ShowAlarmAtStart = ini->GetBool("ALARM", "ShowAlarmAtStart", true);
    sound &= ReadFinite(ini, "ALARM", "AlarmThresholdUnworker", out.m_AlarmThresholdUnworker);
    sound &= ReadFinite(ini, "ALARM", "AlarmThresholdBesoin", out.m_AlarmThresholdBesoin);
    sound &= ReadFinite(ini, "ALARM", "AlarmThresholdOccupancy", out.m_AlarmThresholdOccupancy);
    return sound;
}

void simBuildingColor::LoadIcons(qkINI* ini)
{
    const IconKeys& keys = Keys();
    // The two marker values delimit ranges of the enumeration and are not icons, so they are not
    // looked up.
    for (int32_t i = 0; i < POPULATION_ICON_COUNT; ++i)
        s_PopulationIcons[i] = i == VIGNETTE_SMALL_BEGIN || i == VIGNETTE_MAX ? -1 : IconOf(ini, keys.m_Population[i]);
    for (int32_t i = 0; i < ALERT_ICON_COUNT; ++i)
    {
        s_AlertIcons[i][0] = IconOf(ini, keys.m_Alert[i]);
        // The small variant has the same key with a suffix: "SUIT_WORKER" and "SUIT_WORKER_SMALL".
        s_AlertIcons[i][1] = IconOf(ini, keys.m_Alert[i] + "_SMALL");
    }
}

const char* simBuildingColor::GetPopulationKey(int32_t index)
{
    return index >= 0 && index < POPULATION_ICON_COUNT ? Keys().m_Population[index].c_str() : "";
}

const char* simBuildingColor::GetAlertKey(int32_t index)
{
    return index >= 0 && index < ALERT_ICON_COUNT ? Keys().m_Alert[index].c_str() : "";
}

int32_t simBuildingColor::GetPopulationIcon(int32_t index)
{
    return index >= 0 && index < POPULATION_ICON_COUNT ? s_PopulationIcons[index] : -1;
}

int32_t simBuildingColor::GetPopulationSmallIcon(int32_t index)
{
    // The small icons follow their marker in the order of the normal ones, so index 0 is found at
    // VIGNETTE_SMALL_BEGIN + 1. Indices from the marker on have no small variant.
    return index >= 0 && index < VIGNETTE_SMALL_BEGIN ? s_PopulationIcons[VIGNETTE_SMALL_BEGIN + 1 + index] : -1;
}

int32_t simBuildingColor::GetAlertIcon(int32_t index, bool small)
{
    return index >= 0 && index < ALERT_ICON_COUNT ? s_AlertIcons[index][small ? 1 : 0] : -1;
}

// Turns a need into an index of the alert table. The red, yellow and green lack icons are blocks
// six apart, and the shade is the offset added to the red one: health has 29, its yellow icon is
// at 35 and its green one at 41. Need 5 has no icon, which gives -1.
int32_t simBuildingColor::GetNeedIcon(int32_t need, int32_t shade)
{
    // Procurement, health, safety, education, land, (relations), luxury.
    static const int32_t s_Base[7] = {30, 29, 26, 27, 25, -1, 28};
    if (need < 0 || need > 6 || s_Base[need] < 0)
        return -1;
    return s_Base[need] + shade;
}

// ---- colour scales ----

void simBuildingColor::LerpColor(uint32_t& result, uint32_t a, uint32_t b, float t)
{
    // The alpha of the incoming result is kept, so it must be initialised by the caller; the
    // callers in this file start from 0xFFFFFFFF to get an opaque colour.
    uint32_t out = result & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8)
    {
        const float ca = float((a >> shift) & 0xFF);
        const float cb = float((b >> shift) & 0xFF);
        // Here t is the weight of a, not of b: 1 gives a and 0 gives b. The sum is truncated, so
        // red 255 against 0 at t = 0.25 is 63.75 and becomes 63.
        const float value = t * ca + (1.0f - t) * cb;
        out |= (uint32_t(int32_t(value)) & 0xFFu) << shift;
    }
    result = out;
}

// Holds c1 below the first stop and c2 from the second one on. Between stops 0.2 and 0.6, a value
// of 0.3 lies a quarter of the way, so c1 weighs 0.75.
void simBuildingColor::TwoStopColor(uint32_t& result, uint32_t c1, uint32_t c2, float s1, float s2, float v)
{
    if (v < s1)
        result = c1;
    else if (v < s2)
        LerpColor(result, c1, c2, 1.0f - (v - s1) / (s2 - s1));
    else
        result = c2;
}

void simBuildingColor::ThreeStopColor(uint32_t& result, uint32_t c1, uint32_t c2, uint32_t c3, float s1, float s2,
                                      float s3, float v)
{
    // A blend is reached when v lies at or above one stop and below the next, so its divisor is
    // positive even if the stops coincide. With stops 0, 0.5 and 1, a value of 0.75 mixes c2 and
    // c3 in equal parts.
    if (v < s1)
        result = c1;
    else if (v < s2)
        LerpColor(result, c1, c2, 1.0f - (v - s1) / (s2 - s1));
    else if (v < s3)
        LerpColor(result, c2, c3, 1.0f - (v - s2) / (s3 - s2));
    else
        result = c3;
}

uint32_t simBuildingColor::RedToGreen(const float stops[3], float v)
{
    uint32_t result = 0xFFFFFFFFu;
    ThreeStopColor(result, s_Settings.m_Red, s_Settings.m_Yellow, s_Settings.m_Green, stops[0], stops[1], stops[2], v);
    return result;
}

uint32_t simBuildingColor::GreenToRed(const float stops[3], float v)
{
    uint32_t result = 0xFFFFFFFFu;
    // The colours are swapped, not the stops: these still rise, and a low value is now the good
    // one.
    ThreeStopColor(result, s_Settings.m_Green, s_Settings.m_Yellow, s_Settings.m_Red, stops[0], stops[1], stops[2], v);
    return result;
}

bool simBuildingColor::GetConflictStageColour(int32_t stage, uint32_t& colour)
{
    static const uint32_t s_Colours[5] = {0xFF00FF00u, 0xFF80FF00u, 0xFFFFFF00u, 0xFFFF8000u, 0xFFFF0000u};
    if (stage < 0 || stage > 4)
        return false;
    // Written for a known stage alone; on false the caller's colour is untouched.
    colour = s_Colours[stage];
    return true;
}

uint32_t simBuildingColor::GetCultureColour(int32_t culture)
{
    // The loaded culture data goes first; the manager's static colour covers a culture without an
    // entry, or a game without a manager.
    if (const simCultureInfo* info = CultureInfo(culture))
        return info->color;
    return simCultureManager::GetCultureColour(culture);
}

uint32_t simBuildingColor::ScaleColour(uint32_t colour, float factor)
{
    // Alpha passes through unscaled: 0xFF804020 at a factor of 0.5 becomes 0xFF402010.
    uint32_t out = colour & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8)
    {
        const float value = float((colour >> shift) & 0xFF) * factor;
        // The product's integer part, kept to its low byte.
        out |= (uint32_t(int64_t(value)) & 0xFFu) << shift;
    }
    return out;
}

// ---- display flags, alarms, camera ----

uint8_t simBuildingColor::GetDisplayFlag(uint32_t index)
{
    return index < 2 ? s_ColorState.m_DisplayFlags[index] : 0;
}

void simBuildingColor::SetDisplayFlag(uint8_t value, uint32_t index)
{
    // The pending redraw belongs to the flags as they were, so it is done before they change, even
    // if the index then turns out to be out of range.
    DrawHeldAlarms();
    if (index >= 2)
        return;
    s_ColorState.m_DisplayFlags[index] = value;
    // The overlay is on when both flags are non-zero. Each call redraws or clears, also when the
    // outcome is the same as before.
    const bool on = s_ColorState.m_DisplayFlags[0] != 0 && s_ColorState.m_DisplayFlags[1] != 0;
    simGetBuildingColorHooks().m_ShowOverlayState(on);
    if (on)
        Refresh();
    else
        Clear();
}

void simBuildingColor::Refresh()
{
    if (s_ColorState.m_AlarmFlag)
        ShowAlarms();
    else
        Clear();
}

void simBuildingColor::RefreshIfActive()
{
    // An inactive overlay is left exactly as it is, where Refresh would clear it. This keeps a
    // panel view on screen, since ShowPanelView switches the first flag off.
    if (s_ColorState.m_DisplayFlags[0] == 0 || s_ColorState.m_DisplayFlags[1] == 0 || !s_ColorState.m_AlarmFlag)
        return;
    if (s_AlarmHolds == 0)
    {
        ShowAlarms();
        return;
    }
    // The floating display is emptied now, as the redraw would, so that what others add to it after this call
    // stays; the colours and the alarms wait for the hold's end.
    simGetBuildingColorHooks().m_ClearDisplay();
    // Several requests during one hold collapse into this flag and cost a single redraw.
    s_AlarmsHeld = true;
}

void simBuildingColor::SetAlarmFlag(bool on)
{
    // Changes the flag without redrawing; just a redraw already pending is finished first, under
    // the old value.
    DrawHeldAlarms();
    s_ColorState.m_AlarmFlag = on;
}

void simBuildingColor::SetAlarmColouring(bool on)
{
    DrawHeldAlarms();
    s_ColorState.m_AlarmColouring = on;
}

void simBuildingColor::HoldAlarms()
{
    // Holds nest: the redraw waits until the count is back at zero.
    ++s_AlarmHolds;
}

void simBuildingColor::ReleaseAlarms()
{
    // A release without a matching hold is ignored, so the count cannot go below zero.
    if (s_AlarmHolds > 0 && --s_AlarmHolds == 0)
        DrawHeldAlarms();
}

bool simBuildingColor::AreAlarmsHeld()
{
    return s_AlarmsHeld;
}

// Completes a redraw that RefreshIfActive put off. The views and setters call it first, so that
// late alarms do not paint over what they draw afterwards. It acts at once even while holds
// remain, and without a pending redraw it does nothing.
void simBuildingColor::DrawHeldAlarms()
{
    if (!s_AlarmsHeld)
        return;
    // Must be lowered before drawing: DrawAlarms calls ShowConflictIcon and ShowCultureColours,
    // which call this method again and would recurse without end.
    s_AlarmsHeld = false;
    // The rest of what Clear does (the display was emptied when the redraw was asked), then the alarms.
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    for (entBase* building : Buildings())
        hooks.m_ResetColour(building);
    hooks.m_SetRoadColorMode(-1);
    DrawAlarms();
}

simBuildingColorAlarmHold::simBuildingColorAlarmHold()
{
    simBuildingColor::HoldAlarms();
}

simBuildingColorAlarmHold::~simBuildingColorAlarmHold()
{
    End();
}

// May be called before the destructor to release early; the flag then keeps the destructor from
// releasing a second time.
void simBuildingColorAlarmHold::End()
{
    if (m_Held)
        simBuildingColor::ReleaseAlarms();
    m_Held = false;
}

void simBuildingColor::ToggleAlarms()
{
    // No pending redraw needs finishing here, because both branches go through Clear, which drops
    // it.
    s_ColorState.m_AlarmFlag = !s_ColorState.m_AlarmFlag;
    if (s_ColorState.m_AlarmFlag)
        ShowAlarms();
    else
        Clear();
}

void simBuildingColor::Clear()
{
    // A held redraw is undone by the clear: it is dropped.
    s_AlarmsHeld = false;
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    hooks.m_ClearDisplay();
    for (entBase* building : Buildings())
        hooks.m_ResetColour(building);
    hooks.m_SetRoadColorMode(-1);
}

void simBuildingColor::ShowAlarms()
{
    Clear();
    DrawAlarms();
}

// Gives each building at most one alarm. For a house, a conflict comes before unemployment, and
// unemployment before an unmet need; the first that applies ends its turn. Workplaces follow with
// their vacant jobs. It adds to the display without clearing it, which is left to ShowAlarms or
// DrawHeldAlarms.
void simBuildingColor::DrawAlarms()
{
    const simBuildingColorSettings& settings = s_Settings;
    const bool colouring = s_ColorState.m_AlarmColouring;
    for (entBase* house : Houses())
    {
        if (house == nullptr || IsBurning(house))
            continue;
        int32_t stage = 0;
        // A house in conflict is done here even if ShowConflictIcon finds no rival and draws
        // nothing.
        if (HasConflict(house, stage))
        {
            ShowConflictIcon(house);
            continue;
        }
        int32_t residents = 0, jobless = 0;
        CountResidents(house, -1, residents, jobless);
        // With a threshold of 0.25 and 8 residents, the limit is 2: three jobless raise the alarm,
        // two do not. The test on residents also guards the division in the tint.
        if (residents > 0 && float(jobless) > float(residents) * settings.m_AlarmThresholdUnworker)
        {
            if (colouring)
                Tint(house, GreenToRed(settings.m_StandingWorker, float(jobless) / float(residents)), false);
            Label(house, jobless, residents, GetAlertIcon(ALERT_ALERT_JOBLESS, false),
                  GetAlertIcon(ALERT_ALERT_JOBLESS, true), true);
            continue;
        }
        const int32_t own = HouseCulture(house);
        // A house without a culture of its own is judged with culture 3, so that it can still
        // raise a need alarm.
        const int32_t culture = own >= 0 ? own : 3;
        MakeSubject(house);
        const float satisfaction = ComputeResidenceSatisfaction(culture);
        const int32_t need = GetWorstNeed(culture);
        // Satisfaction runs in percent while the thresholds are fractions, hence the factor 100: a
        // setting of 0.5 means 50. Written as a negation, the test also passes over a satisfaction
        // that is NaN.
        if (!(satisfaction < 100.0f * settings.m_AlarmThresholdBesoin))
            continue;
        const uint32_t colour = RedToGreen(settings.m_Satisfaction, satisfaction / 100.0f);
        // With icon thresholds of 0.3 and 0.6, a satisfaction of 45 gets the yellow icon, 20 the
        // red one and 70 the green one, provided the alarm threshold let it through.
        int32_t shade = SHADE_GREEN;
        int32_t kind = 3;
        if (satisfaction < 100.0f * settings.m_IconThresholdRed)
        {
            shade = SHADE_RED;
            kind = 2;
        }
        else if (satisfaction < 100.0f * settings.m_IconThresholdYellow)
            shade = SHADE_YELLOW;
        // A need without an icon shows none, yet the house is still tinted.
        const int32_t icon = GetNeedIcon(need, shade);
        if (icon >= 0)
            AlertIcon(house, icon, kind);
        if (colouring)
            Tint(house, colour, false);
    }
    simCitizenHooks& citizens = simGetCitizenHooks();
    for (entBase* workplace : Workplaces())
    {
        if (workplace == nullptr || IsBurning(workplace))
            continue;
        const simJobComponent* job = citizens.m_GetJobComponent(workplace);
        if (job == nullptr)
            continue;
        const int32_t jobs = job->GetTotalJobs();
        const int32_t workers = int32_t(job->GetWorkers().size());
        const int32_t free = jobs - workers;
        // With 10 jobs, 4 workers and a threshold of 0.5, six free jobs exceed the limit of 5. The
        // tint is then taken at 0.4, the filled share, and the label reads "4/10".
        if (jobs > 0 && float(free) > float(jobs) * settings.m_AlarmThresholdOccupancy)
        {
            if (colouring)
                Tint(workplace, RedToGreen(settings.m_JobOccupied, 1.0f - float(free) / float(jobs)), false);
            Label(workplace, workers, jobs, GetAlertIcon(ALERT_ALERT_WORKER, false),
                  GetAlertIcon(ALERT_ALERT_WORKER, true), true);
        }
    }
    simGetBuildingColorHooks().m_SetRoadColorMode(5);
    // Runs last, so that the culture colours are applied after the alarm tints on the same houses.
    if (s_ColorState.m_CameraCulturalAlarm)
        ShowCultureColours();
}

void simBuildingColor::ShowCultureColours()
{
    DrawHeldAlarms();
    for (entBase* house : Houses())
    {
        const int32_t culture = house != nullptr ? HouseCulture(house) : -1;
        if (culture >= 0 && !IsBurning(house))
            Tint(house, GetCultureColour(culture), false);
    }
}

// Finds the hostile culture with the strongest presence on the ground of a house, or -1. A game
// without maps, a culture outside 0 to 5 and a house without a placement give -1 too.
int32_t simBuildingColor::FindRivalCulture(const entBase* house, int32_t culture)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    float x = 0.0f, y = 0.0f;
    if (maps == nullptr || culture < 0 || culture > 5 || !Ground(house, x, y))
        return -1;
    // A value must exceed 0.01 to count. Because the comparison is strict, the lower index wins
    // between equal values.
    float best = 0.01f;
    int32_t rival = -1;
    for (int32_t other = 0; other < 6; ++other)
    {
        if (simGetCultureRelation(culture, other) >= 0)
            continue;
        // Each culture has its own map, starting at map 7, and the magnitude counts whatever its
        // sign: with 0.2 for one hostile culture and -0.5 for another, the second is the rival.
        const float value = std::fabs(maps->GetValue(7 + other, x, y));
        if (value > best)
        {
            best = value;
            rival = other;
        }
    }
    return rival;
}

int32_t simBuildingColor::ShowConflictIcon(entBase* house)
{
    DrawHeldAlarms();
    const int32_t culture = house != nullptr ? HouseCulture(house) : -1;
    if (culture < 0 || ResidentCount(house) < 1 || IsBurning(house))
        return -1;
    const int32_t rival = FindRivalCulture(house, culture);
    // The first icon shows the culture of the house and the second the rival's alert. Without a
    // rival nothing is drawn, and the caller learns it from the -1.
    if (rival != -1)
        Icon(house, GetAlertIcon(ALERT_CONFLICT_HOUSE + culture, false),
             GetAlertIcon(ALERT_CONFLICT_COMING_ALERT + rival, false),
             GetAlertIcon(ALERT_CONFLICT_HOUSE + culture, true),
             GetAlertIcon(ALERT_CONFLICT_COMING_ALERT + rival, true), 2);
    return rival;
}

void simBuildingColor::CheckCameraAlarm()
{
    DrawHeldAlarms();
    bool alarm = false;
    // The camera's current record decides; without a camera module the alarm counts as off.
    if (genCameraModule* camera = genCameraModule::Get())
        alarm = camera->GetCameraRecord(camera->GetParamType(7)).m_BuildingCulturalAlarm != 0;
    // Acts on a change alone, so repeated calls with the same camera setting do not repaint the
    // buildings. Switching off resets the colour of every building, and the icons and labels stay.
    if (alarm != s_ColorState.m_CameraCulturalAlarm && s_ColorState.m_DisplayFlags[0] != 0 &&
        s_ColorState.m_DisplayFlags[1] != 0)
    {
        if (alarm)
            ShowCultureColours();
        else
            for (entBase* building : Buildings())
                simGetBuildingColorHooks().m_ResetColour(building);
    }
    // Stored even while the overlay is off, so that the next DrawAlarms knows whether to add the
    // culture colours.
    s_ColorState.m_CameraCulturalAlarm = alarm;
}

// ---- the population panel's views ----

int32_t simBuildingColor::NextCultureCycle()
{
    // Advances before it is used and wraps from 5 to 0. The debug commands share this one counter,
    // so changing the view also moves on to the next culture.
    s_ColorState.m_CultureCycle = (s_ColorState.m_CultureCycle + 1) % 6;
    return s_ColorState.m_CultureCycle;
}

void simBuildingColor::ShowHousingOccupancy(int32_t culture)
{
    DrawHeldAlarms();
    for (entBase* house : Houses())
    {
        if (house == nullptr || IsBurning(house))
            continue;
        const float capacity = float(simGetCitizenHooks().m_GetHouseCapacity(house, 6));
        // Without a chosen culture each house is shown, empty ones included, with a label such as
        // "0/8".
        if (culture < 0)
        {
            const int32_t residents = ResidentCount(house);
            Tint(house, RedToGreen(s_Settings.m_HabitationOccupied, Ratio(float(residents), capacity)), false);
            Label(house, residents, int32_t(capacity), GetPopulationIcon(VIGNETTE_ALLCULTURES),
                  GetPopulationSmallIcon(VIGNETTE_ALLCULTURES), false);
            continue;
        }
        int32_t residents = 0, jobless = 0;
        CountResidents(house, culture, residents, jobless);
        const int32_t own = HouseCulture(house);
        const simCultureInfo* info = CultureInfo(culture);
        // For a single culture, the house must hold residents of it and have a culture friendly to
        // it. The ratio still uses the whole capacity: 3 such residents in a house for 12 give
        // 0.25.
        if (residents <= 0 || own < 0 || info == nullptr || !info->IsFriendly(own))
            continue;
        Tint(house, RedToGreen(s_Settings.m_HabitationOccupied, Ratio(float(residents), capacity)), false);
        Label(house, residents, int32_t(capacity), GetPopulationIcon(culture), GetPopulationSmallIcon(culture), false);
    }
}

void simBuildingColor::ShowHousingVacancy(int32_t culture)
{
    DrawHeldAlarms();
    const simCity* city = simCity::Get();
    for (entBase* house : Houses())
    {
        if (house == nullptr || IsBurning(house))
            continue;
        if (culture >= 0)
        {
            const int32_t own = HouseCulture(house);
            bool passes = false;
            // The question is asked from the side of the house: would its culture accept the
            // viewed one? A house without a culture is open to everyone unless a reservation is
            // still running, in which case the reserving culture decides.
            if (own >= 0)
            {
                const simCultureInfo* info = CultureInfo(own);
                passes = info != nullptr && info->IsFriendly(culture);
            }
            else
            {
                int32_t reserved = -1;
                int64_t end = 0;
                if (!simGetBuildingColorHooks().m_GetReservation(house, reserved, end) ||
                    end <= int64_t(city != nullptr ? city->GetTime() : 0.0f))
                    passes = true;
                else
                {
                    const simCultureInfo* info = CultureInfo(reserved);
                    passes = info != nullptr && info->IsFriendly(culture);
                }
            }
            if (!passes)
                continue;
        }
        const int32_t capacity = simGetCitizenHooks().m_GetHouseCapacity(house, 6);
        const int32_t residents = ResidentCount(house);
        // Full houses are left out. As the resident count is not negative, what remains has a
        // positive capacity and the division below is sound.
        if (!(residents < capacity))
            continue;
        uint32_t colour = 0xFFFFFFFFu;
        // The value is the vacant share: 1 resident in a house for 4 gives 0.75 and the label
        // "3/4". Fuller houses tend to yellow, emptier ones to red.
        TwoStopColor(colour, s_Settings.m_Yellow, s_Settings.m_Red, s_Settings.m_HabitationDispoYellow,
                     s_Settings.m_HabitationDispoRed, 1.0f - float(residents) / float(capacity));
        Tint(house, colour, false);
        const int32_t icon = culture >= 0 ? culture : int32_t(VIGNETTE_ALLCULTURES);
        Label(house, capacity - residents, capacity, GetPopulationIcon(icon), GetPopulationSmallIcon(icon), false);
    }
}

void simBuildingColor::ShowAttractivity(int32_t culture)
{
    DrawHeldAlarms();
    for (entBase* house : Houses())
    {
        if (house == nullptr || IsBurning(house))
            continue;
        const int32_t own = HouseCulture(house);
        if (culture >= 0 && own != culture)
            continue;
        MakeSubject(house);
        // The tie between equal cultures is drawn from the cosmetic stream: a view changes no simulation state.
        const int32_t preferred = simGetPreferredCultureDrawnFrom(qkGetRandom());
        PopulationIcon(house, own >= 0 ? VIGNETTE_HOUSE + own : int32_t(VIGNETTE_EMPTY),
                       preferred >= 0 && preferred < 6 ? VIGNETTE_ATTRACT + preferred : -1, 2);
        // Green marks a house whose own culture is also the preferred one. The test against -1
        // keeps a house without a culture from turning green when there is no preferred culture
        // either.
        Tint(house, preferred == own && own != -1 ? s_Settings.m_Green : s_Settings.m_Yellow, false);
    }
}

void simBuildingColor::ShowSatisfaction(int32_t culture, bool services)
{
    DrawHeldAlarms();
    simCityHooks& city = simGetCityHooks();
    for (entBase* building : Buildings())
    {
        if (building == nullptr || IsBurning(building))
            continue;
        // Transmitters are handled before houses, and one with an impact ends its turn here even
        // when services are not asked for. One without any impact goes on to the house test.
        if (const simTransmitter* transmitter = city.m_GetTransmitter(building))
        {
            int32_t kind = -1;
            // Stops at the first kind with a non-zero impact; a building with several is shown by
            // that one alone.
            for (int32_t i = 0; i < int32_t(simTransmitter::KindCount) && kind < 0; ++i)
                if (transmitter->m_Impact[i] != 0.0f)
                    kind = i;
            if (kind >= 0)
            {
                if (services)
                {
                    const bool positive = transmitter->m_Impact[kind] > 0.0f;
                    PopulationIcon(building, GetServiceIcon(kind, positive), -1, 2);
                    Tint(building, GetMapColour(kind, positive), true);
                }
                continue;
            }
        }
        // This loop covers all buildings, so the house test has to come before the culture is
        // used.
        const int32_t own = IsHouse(building) ? HouseCulture(building) : -1;
        if (own < 0 || (culture >= 0 && culture != own))
            continue;
        MakeSubject(building);
        const float satisfaction = ComputeResidenceSatisfaction(own);
        const int32_t need = GetWorstNeed(own);
        const uint32_t colour = RedToGreen(s_Settings.m_Satisfaction, satisfaction / 100.0f);
        // Houses at or above the yellow threshold stay unmarked, so no green icon appears in this
        // view.
        if (satisfaction < 100.0f * s_Settings.m_IconThresholdYellow)
        {
            const int32_t shade = satisfaction < 100.0f * s_Settings.m_IconThresholdRed ? SHADE_RED : SHADE_YELLOW;
            const int32_t icon = GetNeedIcon(need, shade);
            if (icon >= 0)
                AlertIcon(building, icon, 2);
            Tint(building, colour, false);
        }
    }
}

void simBuildingColor::ShowJobOccupancy(int32_t culture)
{
    DrawHeldAlarms();
    simCitizenHooks& citizens = simGetCitizenHooks();
    for (entBase* workplace : Workplaces())
    {
        const simJobComponent* job = workplace != nullptr ? citizens.m_GetJobComponent(workplace) : nullptr;
        if (job == nullptr || IsBurning(workplace))
            continue;
        const int32_t jobs = culture < 0 ? job->GetTotalJobs() : job->GetJobsOfCulture(culture);
        const int32_t workers =
            culture < 0 ? int32_t(job->GetWorkers().size()) : job->GetWorkersOfCultureCount(culture);
        // Leaves out workplaces that offer nothing to the chosen culture and guards the division
        // below.
        if (jobs <= 0)
            continue;
        const int32_t icon = culture < 0 ? int32_t(ALERT_ALLCULTURES_WORKER) : ALERT_WORKER + culture;
        Tint(workplace, RedToGreen(s_Settings.m_JobOccupied, float(workers) / float(jobs)), false);
        Label(workplace, workers, jobs, GetAlertIcon(icon, false), GetAlertIcon(icon, true), true);
    }
}

void simBuildingColor::ShowFreeJobs(int32_t culture)
{
    DrawHeldAlarms();
    simCitizenHooks& citizens = simGetCitizenHooks();
    for (entBase* workplace : Workplaces())
    {
        const simJobComponent* job = workplace != nullptr ? citizens.m_GetJobComponent(workplace) : nullptr;
        if (job == nullptr || IsBurning(workplace))
            continue;
        const int32_t jobs = culture < 0 ? job->GetTotalJobs() : job->GetJobsOfCulture(culture);
        const int32_t workers =
            culture < 0 ? int32_t(job->GetWorkers().size()) : job->GetWorkersOfCultureCount(culture);
        const int32_t free = jobs - workers;
        if (jobs <= 0 || free <= 0)
            continue;
        const int32_t icon = culture < 0 ? int32_t(ALERT_ALLCULTURES_AVAILABLEJOB) : ALERT_AVAILABLEJOB + culture;
        // The colour follows the filled share while the label counts the free places: 7 workers in
        // 10 jobs are tinted at 0.7 and read "3/10".
        Tint(workplace, RedToGreen(s_Settings.m_JobOccupied, 1.0f - float(free) / float(jobs)), false);
        Label(workplace, free, jobs, GetAlertIcon(icon, false), GetAlertIcon(icon, true), true);
    }
}

void simBuildingColor::ShowUnemployment(int32_t culture)
{
    DrawHeldAlarms();
    for (entBase* house : Houses())
    {
        if (house == nullptr || IsBurning(house))
            continue;
        // For a single culture, a house without a culture of its own is skipped even if such
        // residents live there.
        if (culture >= 0 && HouseCulture(house) < 0)
            continue;
        int32_t residents = 0, jobless = 0;
        CountResidents(house, culture, residents, jobless);
        // Houses where everyone has a job are not marked.
        if (residents <= 0 || jobless <= 0)
            continue;
        const int32_t icon = culture < 0 ? int32_t(ALERT_ALLCULTURES_JOBLESS) : ALERT_JOBLESS + culture;
        Tint(house, GreenToRed(s_Settings.m_StandingWorker, float(jobless) / float(residents)), false);
        Label(house, jobless, residents, GetAlertIcon(icon, false), GetAlertIcon(icon, true), false);
    }
}

void simBuildingColor::ShowConflictStages()
{
    DrawHeldAlarms();
    for (entBase* house : Houses())
    {
        if (house == nullptr)
            continue;
        float value = 0.0f;
        int32_t stage = 0;
        // A house without conflict data is skipped, while one at stage 0 is tinted in that stage's
        // colour and gets no icon. Burning houses are tinted here too, but ShowConflictIcon
        // refuses them an icon.
        if (!simGetBuildingColorHooks().m_GetConflict(house, value, stage))
            continue;
        uint32_t colour = 0;
        // A stage outside 0 to 4 has no colour of its own.
        if (GetConflictStageColour(stage, colour))
            Tint(house, colour, false);
        if (stage != 0)
            ShowConflictIcon(house);
    }
}

void simBuildingColor::ShowCultures(int32_t culture)
{
    DrawHeldAlarms();
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    for (entBase* house : Houses())
    {
        const int32_t own = house != nullptr ? HouseCulture(house) : -1;
        if (own < 0 || IsBurning(house) || hooks.m_IsMarkedForRemoval(house) || (culture >= 0 && culture != own))
            continue;
        Tint(house, GetCultureColour(own), false);
        PopulationIcon(house, VIGNETTE_HOUSE + own, -1, 2);
    }
    qkVector<entBase*> emitters;
    hooks.m_ListCultureEmitters(emitters);
    simCityHooks& city = simGetCityHooks();
    for (entBase* entity : emitters)
    {
        if (entity == nullptr || IsBurning(entity))
            continue;
        const simTransmitter* transmitter = city.m_GetTransmitter(entity);
        const simTransmitterCulture* cultures = city.m_GetCultureTransmitter(entity);
        // Both transmitter components are needed: one says whether the building emits kind 4 at
        // all, the other for which cultures.
        if (transmitter == nullptr || cultures == nullptr || !transmitter->GetEmits(4))
            continue;
        for (uint32_t i = 0; i < 6; ++i)
        {
            if (!cultures->EmitsCulture(i))
                continue;
            Tint(entity, GetCultureColour(int32_t(i)), false);
            AlertIcon(entity, ALERT_ENTERTAINMENT + int32_t(i), 2);
            // The lowest culture index wins when a building emits several, so it gets one colour
            // and one icon.
            break;
        }
    }
    // Comes after ShowPanelView has reset the road mode to -1, so this value stays in force for
    // the view.
    hooks.m_SetRoadColorMode(4);
}

// Clears the overlay and draws one view on it, with a culture outside 0 to 5 taken as all
// cultures. An unknown view number leaves the overlay cleared.
void simBuildingColor::ShowPanelView(int32_t view, int32_t culture)
{
    DrawHeldAlarms();
    const int32_t k = culture >= 0 && culture < 6 ? culture : ALL_CULTURES;
    // The arguments are value, then index: this turns the first flag off. The overlay is thereby
    // cleared, and RefreshIfActive stays idle, so an alarm refresh does not replace the chosen
    // view.
    SetDisplayFlag(0, 0);
    simGetBuildingColorHooks().m_SetRoadColorMode(-1);
    switch (view)
    {
    case 0:
        ShowHousingOccupancy(k);
        break;
    case 1:
        ShowHousingVacancy(k);
        break;
    case 2:
        ShowAttractivity(k);
        break;
    case 3:
        ShowSatisfaction(k, false);
        break;
    case 4:
        ShowSatisfaction(k, true);
        break;
    case 5:
        ShowJobOccupancy(k);
        break;
    case 6:
        ShowFreeJobs(k);
        break;
    case 7:
        ShowUnemployment(k);
        break;
    case 8:
        ShowConflictStages();
        break;
    case 9:
        ShowCultures(k);
        break;
    default:
        break;
    }
}
