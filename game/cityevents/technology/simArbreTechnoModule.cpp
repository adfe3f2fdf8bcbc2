// simArbreTechnoModule: the technology tree: which building prototypes may be built (slot 15 of the controller).
#include "simArbreTechnoModule.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simConstructionConditions.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "wdMessageCodes.h"

#include <string>

namespace {

// Evaluates a prototype's construction conditions against the citizens, the current player and the
// existing buildings, and remembers by name what has been unlocked. CheckTechnology consults that
// memory first and writes to it last, so a success outlives the conditions that led to it.
// DescribeConditions turns the same conditions into text without evaluating them or touching the
// memory. Serialize stores the memory as a list of names followed by one byte for each name. The
// constructor publishes the instance through this pointer.
simArbreTechnoModule* s_ArbreTechnoModule = nullptr;

// "label : value" lines: the line is formatted into a string of its own and then appended.
void AppendLine(qkUniString& out, const qkUniString& label, int32_t value, bool percent)
{
    qkUniString line;
    line.Sprintf(percent ? u"    - %ls : %d%%\n" : u"    - %ls : %d\n", label.c_str(), value);
    out.Append(line);
}

} // namespace

simArbreTechnoModule::simArbreTechnoModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_ArbreTechnoModule = this;
}

simArbreTechnoModule::~simArbreTechnoModule()
{
    // If a later instance has already taken over the pointer, destroying this one must leave that
    // instance published.
    if (s_ArbreTechnoModule == this)
        s_ArbreTechnoModule = nullptr;
}

simArbreTechnoModule* simArbreTechnoModule::Get()
{
    return s_ArbreTechnoModule;
}

int32_t simArbreTechnoModule::CountBuildings(const qkString& name)
{
    qkString key(name);
    key.MakeLower();
    const int32_t count = simGetRuleHooks().m_CountPrototypeEntities(key);
    // A negative count from the hook becomes 0, so callers can compare the result directly with a
    // required number.
    return count < 0 ? 0 : count;
}

bool simArbreTechnoModule::CheckTechnology(const simConstructionConditions& c)
{
    const std::string key = c.m_Name.c_str();
    const auto found = m_Unlocked.find(key);
    // A remembered success skips every check below: a prototype unlocked at 500 citizens stays
    // available when the city shrinks to 100.
    if (found != m_Unlocked.end() && found->second == 1)
        return true;
    // The name is recorded as seen but locked before any condition can return false, so failed
    // prototypes are in the memory and in the save as well.
    if (found == m_Unlocked.end())
        m_Unlocked.emplace(key, uint8_t(0));
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    const int64_t all = citizens != nullptr ? int64_t(citizens->GetCitizenList().size()) : 0;
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    // Without a current player these counts stay 0, so any culture condition fails.
    int32_t cultures[6] = {};
    if (player != nullptr)
        player->CountInhabitantsByCulture(cultures);
    if (c.m_NbCitizen >= 1 && all < c.m_NbCitizen)
        return false;
    for (int32_t i = 0; i < 6; ++i)
    {
        const int32_t p = c.m_Percent[i];
        // Any culture condition fails in an empty city; this also keeps the division below away
        // from a zero total.
        if (p > 0 && all == 0)
            return false;
        // A share of 1 asks for presence only; above, the culture's share of all citizens in percent.
        if (p == 1 && cultures[i] == 0)
            return false;
        // The limit itself passes: for 25 percent of 120 citizens, 30 of the culture give 25.0 and
        // pass, while 29 give about 24.2 and fail.
        if (p > 1 && double(p) > double(cultures[i]) * 100.0 / double(all))
            return false;
    }
    const float money = player != nullptr ? player->GetMoney() : 0.0f;
    // Here 0 is a real condition, unlike in the citizen and building counts: it demands that the
    // player is not in debt. Only a negative value asks nothing.
    if (c.m_Money >= 0 && float(c.m_Money) > money)
        return false;
    if (c.m_MonthIncome >= 0 && m_BudgetBalance < c.m_MonthIncome)
        return false;
    if (c.m_NbBuilding1 > 0 && CountBuildings(c.m_Building1) < c.m_NbBuilding1)
        return false;
    if (c.m_NbBuilding2 > 0 && CountBuildings(c.m_Building2) < c.m_NbBuilding2)
        return false;
    // Reached only when no condition has failed; from now on the early return above answers for
    // this name.
    m_Unlocked[key] = 1;
    return true;
}

bool simArbreTechnoModule::DescribeConditions(const simConstructionConditions& c, qkUniString& out) const
{
    out.Assign(u"");
    bool written = false;
    const simCity* city = simCity::Get();
    if (c.m_NbCitizen > 0)
    {
        // The text shows the population converted for display, while CheckTechnology compares the
        // raw citizen count.
        const int32_t shown = city != nullptr ? city->ComputeDisplayPopulation(c.m_NbCitizen) : c.m_NbCitizen;
        AppendLine(out, simCity::GetLocalisedText("CONDITION_CONSTRUCTION_INHABITANT"), shown, false);
        written = true;
    }
    const simCultureManager* cultures = simCultureManager::Get();
    for (int32_t i = 0; i < 6; ++i)
        if (c.m_Percent[i] > 0)
        {
            const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(i) : nullptr;
            AppendLine(out, info != nullptr ? info->singularName : qkUniString(), c.m_Percent[i], true);
            written = true;
        }
    if (c.m_Money >= 0)
    {
        AppendLine(out, simCity::GetLocalisedText("CONDITION_CONSTRUCTION_MONEY"), c.m_Money, false);
        written = true;
    }
    if (c.m_MonthIncome >= 0)
    {
        AppendLine(out, simCity::GetLocalisedText("CONDITION_CONSTRUCTION_MONTH_INCOME"), c.m_MonthIncome, false);
        written = true;
    }
    const qkString* buildings[2] = {&c.m_Building1, &c.m_Building2};
    const int32_t counts[2] = {c.m_NbBuilding1, c.m_NbBuilding2};
    for (int32_t b = 0; b < 2; ++b)
    {
        qkUniString display;
        // A building whose display name cannot be found gets no line and does not count as
        // written.
        if (counts[b] <= 0 || !simGetRuleHooks().m_GetPrototypeDisplayName(*buildings[b], display))
            continue;
        qkUniString line;
        line.Sprintf(u"    - %ls, %ls : %d\n", display.c_str(),
                     simCity::GetLocalisedText("CONDITION_CONSTRUCTION_NUMBER").c_str(), counts[b]);
        out.Append(line);
        written = true;
    }
    return written;
}

bool simArbreTechnoModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    // Cleared before the version is looked at, so a load never mixes the old memory with the saved
    // one.
    if (reading)
        m_Unlocked.clear();
    bool ok = true;
    if (tag.GetVersion() == 1)
    {
        qkVString names;
        uint32_t count = 0;
        if (!reading)
        {
            // The map iterates in sorted order, and the bytes below are written by the same walk,
            // so position alone ties a byte to its name.
            for (const auto& [name, unlocked] : m_Unlocked)
                names.emplace_back(name.c_str());
            count = uint32_t(m_Unlocked.size());
        }
        ok = names.Serialize(stream) && stream.Serialize(&count, 4, 1) == 1;
        // The bytes follow in the names' order; a count is never taken on trust, each byte is read as it comes.
        if (ok && !reading)
            for (const auto& [name, unlocked] : m_Unlocked)
            {
                uint8_t byte = unlocked;
                ok = ok && stream.Serialize(&byte, 1, 1) == 1;
            }
        if (ok && reading)
        {
            if (count != names.size())
                qkREPORT(wdMSG_WARNING,
                         "[simArbreTechnoModule] %u names for %u unlocked bytes: the shorter list is read",
                         uint32_t(names.size()), count);
            // All counted bytes are consumed to keep the stream aligned: with 5 bytes for 3 names,
            // the last two are read and dropped. With 3 bytes for 5 names, the last two names get
            // no entry.
            for (uint32_t i = 0; ok && i < count; ++i)
            {
                uint8_t byte = 0;
                ok = stream.Serialize(&byte, 1, 1) == 1;
                // Any non-zero byte becomes 1, because CheckTechnology accepts exactly 1 as
                // unlocked.
                if (ok && i < names.size())
                    m_Unlocked[names[i].c_str()] = byte != 0 ? 1 : 0;
            }
        }
    }
    return tag.CheckSectionTag() && ok;
}

bool simArbreTechnoModule::m_bLinkSituation()
{
    simGetCityHooks().m_UpdateConstructionAvailability();
    return true;
}
