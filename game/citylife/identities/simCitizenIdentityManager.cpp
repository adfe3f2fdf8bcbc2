// simCitizenIdentityManager: the name and portrait tables of the citizen identities and the identity draws.
#include "simCitizenIdentityManager.h"

#include "lcDataHandlerL.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qkBoost.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qoWidgetManager.h"
#include "simCarShop.h"
#include "simCitizenHooks.h"
#include "simCitizenIdentity.h"
#include "simCitoyen.h"
#include "simCitoyenSelection.h"
#include "simDate.h"
#include "simTrafficManager.h"

#include <cstdio>
#include <memory>
#include <tuple>

namespace {

// Set by the constructor and cleared by the destructor. The two hook functions below are plain
// functions without an object, so they reach the instance through it.
simCitizenIdentityManager* s_CitizenIdentityManager = nullptr;

// The portrait run "B00", "B01", ... (or "N..") of a section, read until the first missing key.
uint32_t ReadRun(qkINI& ini, const char* section, char letter, qkVString& out)
{
    // The values are appended to a table shared by several runs, so the count returned is what the
    // caller needs to find where this run ends. Keys have two digits, 7 giving "B07", which limits
    // a run to 100 entries.
    uint32_t count = 0;
    for (uint32_t i = 0; i < 100; ++i)
    {
        char key[8];
        std::snprintf(key, sizeof key, "%c%u%u", letter, i / 10, i % 10);
        qkString value;
        if (!ini.GetValueIn(section, key, value))
            break;
        out.push_back(value);
        ++count;
    }
    return count;
}

bool FillPicked(int32_t slot, simCitoyen* citizen, int32_t mode)
{
    return s_CitizenIdentityManager != nullptr && s_CitizenIdentityManager->FillPickedSlot(slot, citizen, mode);
}

void ForgetPickedCitizen(simCitoyen* citizen)
{
    if (s_CitizenIdentityManager != nullptr)
        s_CitizenIdentityManager->ForgetPicked(citizen);
}

} // namespace

simCitizenIdentityManager::simCitizenIdentityManager() : m_Random(&qkGetRandom())
{
    s_CitizenIdentityManager = this;
    // A test's own entries are kept.
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (!hooks.m_FillIdentityForCitizen.IsFilled())
        hooks.m_FillIdentityForCitizen = FillPicked;
    if (!hooks.m_ForgetCitizen.IsFilled())
        hooks.m_ForgetCitizen = ForgetPickedCitizen;
}

simCitizenIdentityManager::~simCitizenIdentityManager()
{
    // An instance created later may have replaced this one as the published instance. In that case
    // neither the pointer nor the hooks are touched.
    if (s_CitizenIdentityManager == this)
    {
        s_CitizenIdentityManager = nullptr;
        simCitizenHooks& hooks = simGetCitizenHooks();
        // The entry is compared by address, so a function that someone else put in the hook stays
        // there.
        if (hooks.m_FillIdentityForCitizen.Get() == &FillPicked)
            hooks.m_FillIdentityForCitizen = nullptr;
        if (hooks.m_ForgetCitizen.Get() == &ForgetPickedCitizen)
            hooks.m_ForgetCitizen = nullptr;
    }
}

bool simCitizenIdentityManager::FillPickedSlot(int32_t slot, simCitoyen* citizen, int32_t mode)
{
    if (slot < 0 || slot >= PICK_SLOTS)
        return false;
    // A new identity is made instead of refilling the old one, because others may still hold a
    // reference to the old one and would see it turn into another citizen.
    simCitizenIdentityRef identity = std::make_shared<simCitizenIdentity>();
    if (!FillIdentityForCitizen(*identity, citizen, mode))
    {
        m_Picked[slot].reset();
        return false;
    }
    m_Picked[slot] = std::move(identity);
    return true;
}

simCitizenIdentityRef simCitizenIdentityManager::GetPickedIdentity(int32_t slot) const
{
    return slot >= 0 && slot < PICK_SLOTS ? m_Picked[slot] : simCitizenIdentityRef();
}

// An identity holds its citizen as a plain pointer, so the slots must let go of it before the
// citizen is destroyed. Only the slots are emptied: an identity referenced elsewhere lives on with
// its pointer unchanged.
void simCitizenIdentityManager::ForgetPicked(const simCitoyen* citizen)
{
    for (simCitizenIdentityRef& picked : m_Picked)
        if (picked && (citizen == nullptr || picked->m_Citizen == citizen))
            picked.reset();
}

simCitizenIdentityManager* simCitizenIdentityManager::GetInstance()
{
    return s_CitizenIdentityManager;
}

qkUniString simCitizenIdentityManager::Text(const char* key) const
{
    if (m_Texts)
        return m_Texts(key);
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

// With texts 0 to 47 and step 20, the probes 20 and 40 hit and 60 misses. Step 10 misses at 50,
// step 5 reaches 45, step 2 reaches 47, and step 1 misses at 48, so the result is 47. A step of 0
// gives 0 without a probe.
uint32_t simCitizenIdentityManager::CountTextKeys(const char* prefix, uint32_t step) const
{
    uint32_t result = 0;
    uint32_t n = step;
    while (step > 0)
    {
        char key[160];
        std::snprintf(key, sizeof key, "%s%u", prefix, n);
        if (!Text(key).IsEmpty())
        {
            result = n;
            n += step;
        }
        else
        {
            // The next probe is the result itself again, then the result plus the halved step.
            step /= 2;
            n = result;
        }
    }
    return result;
}

void simCitizenIdentityManager::LoadNamesAndPortraits(simCitoyenManager* owner, qkINI* heads)
{
    m_Owner = owner;
    m_LastNameCount = CountTextKeys("CITIZEN_LASTNAME_", 20);
    m_FemaleNameCount = CountTextKeys("CITIZEN_FIRSTNAME_FEMALE_", 20);
    m_MaleNameCount = CountTextKeys("CITIZEN_FIRSTNAME_MALE_", 20);
    // Clearing the tables and bounds first lets a repeated call replace the old portraits instead
    // of adding to them. Without a heads file they stay empty, and RandomPortrait then gives -1.
    m_PortraitNames.clear();
    m_Portraits.clear();
    m_MaleBEnd = m_MaleNEnd = m_FemaleBEnd = 0;
    if (heads == nullptr)
        return;
    // The four runs lie one after another in a single table, and each bound is the index just past
    // its run. Runs of 12, 8 and 10 give the bounds 12, 20 and 30. The last run ends with the
    // table, so its count isn't kept. RandomPortrait relies on this order.
    m_MaleBEnd = ReadRun(*heads, "MALE", 'B', m_PortraitNames);
    m_MaleNEnd = m_MaleBEnd + ReadRun(*heads, "MALE", 'N', m_PortraitNames);
    m_FemaleBEnd = m_MaleNEnd + ReadRun(*heads, "FEMALE", 'B', m_PortraitNames);
    ReadRun(*heads, "FEMALE", 'N', m_PortraitNames);
    qgEngineDx* engine = qgEngineDx::Get();
    for (uint32_t i = 0; i < m_PortraitNames.size(); ++i)
    {
        Texture texture;
        if (engine != nullptr)
        {
            qkString path;
            GetPortraitPath(path, int32_t(i));
            engine->GetTextureCtrl().GetTexture(texture, path, 0, false);
        }
        // A texture is added for each name even without an engine, then a null one, so that an
        // index means the same portrait in both tables.
        m_Portraits.push_back(texture);
    }
}

void simCitizenIdentityManager::LoadNamesAndPortraits(simCitoyenManager* owner)
{
    qkINI heads;
    const bool loaded = heads.Load(HEADS_FILE, false, false);
    LoadNamesAndPortraits(owner, loaded ? &heads : nullptr);
}

int32_t simCitizenIdentityManager::Draw(uint32_t count)
{
    // The number is drawn before the count is tested, so an empty table uses up the stream just as
    // a filled one does. The unsigned cast keeps a negative number from giving a negative index.
    const int32_t r = m_Random->Next();
    return count == 0 ? -1 : int32_t(uint32_t(r) % count);
}

void simCitizenIdentityManager::AssignNames(simCitizenIdentity& identity, bool male)
{
    // Both numbers are taken first, whatever the tables hold, so each call advances the stream by
    // two. The first one picks the last name and the second one the first name: with r2 = 57 and
    // 50 first names, the key ends in 7.
    const int32_t r1 = m_Random->Next();
    const int32_t r2 = m_Random->Next();
    char key[64];
    const uint32_t firstCount = male ? m_MaleNameCount : m_FemaleNameCount;
    if (firstCount > 0)
    {
        std::snprintf(key, sizeof key, male ? "CITIZEN_FIRSTNAME_MALE_%u" : "CITIZEN_FIRSTNAME_FEMALE_%u",
                      uint32_t(r2) % firstCount);
        identity.m_FirstName = Text(key);
    }
    else
        identity.m_FirstName.Assign(u"");
    if (m_LastNameCount > 0)
    {
        std::snprintf(key, sizeof key, "CITIZEN_LASTNAME_%u", uint32_t(r1) % m_LastNameCount);
        identity.m_LastName = Text(key);
    }
    else
        identity.m_LastName.Assign(u"");
}

// Picks one run as a half-open range: variantB false takes the "B" keys and true the "N" keys.
// With the bounds 12, 20 and 30, a male with variantB draws from 12 to 19, so a draw of 3 gives
// portrait 15. An empty run gives -1.
int32_t simCitizenIdentityManager::RandomPortrait(bool male, bool variantB)
{
    const uint32_t total = uint32_t(m_PortraitNames.size());
    uint32_t first = 0;
    uint32_t end = 0;
    if (male && !variantB)
        end = m_MaleBEnd;
    else if (male)
        first = m_MaleBEnd, end = m_MaleNEnd;
    else if (!variantB)
        first = m_MaleNEnd, end = m_FemaleBEnd;
    else
        first = m_FemaleBEnd, end = total;
    const int32_t index = Draw(end > first ? end - first : 0);
    return index < 0 ? -1 : int32_t(first) + index;
}

// The pedestrian and citizen must be set before the call, since sex, variant and doors come from
// them. The draws run in a fixed order (age, names, portrait), and changing it changes the
// identities a given random sequence produces.
void simCitizenIdentityManager::BuildIdentity(simCitizenIdentity& identity)
{
    identity.m_Age = int32_t(uint32_t(m_Random->Next()) % 42u) + 18;
    bool male = true;
    bool variantB = false;
    if (simTrafficManager* traffic = simTrafficManager::Get())
    {
        // The identifier packs both values: 0x03120005 is section 3 and mesh 18. Without a traffic
        // manager the defaults above stand, a male without the variant.
        const int32_t section = PedestrianSection(identity.m_PedestrianId);
        const int32_t mesh = PedestrianMesh(identity.m_PedestrianId);
        male = traffic->GetCarShop().IsMale(section, mesh);
        variantB = traffic->GetCarShop().IsVariantB(section, mesh);
    }
    AssignNames(identity, male);
    identity.m_Portrait = RandomPortrait(male, variantB);
    // Without a citizen, or without a home or job, the matching distance keeps the value it had.
    if (identity.m_Citizen != nullptr && identity.m_Citizen->GetHome() != nullptr)
        simCitoyenSelection::DoorDistance(identity.m_Citizen->GetHome(), identity.m_HomeDoor);
    if (identity.m_Citizen != nullptr && identity.m_Citizen->GetJob() != nullptr)
        simCitoyenSelection::DoorDistance(identity.m_Citizen->GetJob(), identity.m_JobDoor);
}

bool simCitizenIdentityManager::SetIdentity(simCitizenIdentity& identity, int32_t pedestrianId, simCitoyen* citizen)
{
    identity.m_PedestrianId = pedestrianId;
    identity.m_Citizen = citizen;
    BuildIdentity(identity);
    return true;
}

bool simCitizenIdentityManager::IdentifyPedestrian(simCitizenIdentity& identity, int32_t pedestrianId)
{
    // The search comes before any write, so the identity is unchanged when no citizen matches.
    simCitoyen* citizen = FindMatchingCitizenFromID(pedestrianId, nullptr);
    if (citizen == nullptr)
        return false;
    identity.m_PedestrianId = pedestrianId;
    identity.m_Citizen = citizen;
    BuildIdentity(identity);
    return true;
}

void simCitizenIdentityManager::GetPortraitPath(qkString& out, int32_t index) const
{
    if (m_PortraitNames.empty())
    {
        out.Assign("");
        return;
    }
    // An index out of range, including the -1 of an empty draw, falls back to the first portrait.
    // GetPortrait does the same, so path and texture stay in step.
    if (index < 0 || uint32_t(index) >= m_PortraitNames.size())
        index = 0;
    out.Assign(PORTRAIT_FOLDER);
    out.Append(m_PortraitNames[uint32_t(index)].c_str());
    out.Append(".PNG");
}

void simCitizenIdentityManager::GetPortrait(Texture& out, int32_t index) const
{
    out.reset();
    if (m_Portraits.empty())
        return;
    if (index < 0 || uint32_t(index) >= m_Portraits.size())
        index = 0;
    out = m_Portraits[uint32_t(index)];
}

// The first match wins, so the events must be in date order. With culture 1 dated 10 March 2020
// and culture 3 dated 2 May 2021, 25 December 2020 passes over the first event and gives 3. A date
// after the last event gives the citizen's present culture.
int32_t simCitizenIdentityManager::CultureAtDate(const simCitizenIdentity& identity, const simDate& date)
{
    for (const simCitizenIdentity::CultureEvent& event : identity.m_CultureEvents)
    {
        // Dates compare in calendar order: the year first, then the month, then the day.
        const simDate& at = event.m_Date;
        if (std::tie(at.m_Year, at.m_Month, at.m_Day) >= std::tie(date.m_Year, date.m_Month, date.m_Day))
            return event.m_Culture;
    }
    return identity.m_Citizen != nullptr ? identity.m_Citizen->GetCulture() : -1;
}

int32_t simCitizenIdentityManager::PedestrianCulture(int32_t pedestrianId)
{
    const int32_t section = PedestrianSection(pedestrianId);
    // Sections 0 to 5 are returned as they are; 6 to 127, the most that seven bits hold, become 2.
    return section > 5 ? 2 : section;
}
