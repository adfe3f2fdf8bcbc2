// simScoringModule: the scoring module: victories and medals (slot 17 of the simulation controller).
#include "simScoringModule.h"

#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkXML.h"
#include "qpProperty.h"
#include "simMediaReportRequest.h"
#include "simPlayerManager.h"
#include "simProfileMedal.h"
#include "simScoringEntity.h"
#include "simScoringHooks.h"
#include "simScoringObjectiveParam.h"
#include "simScoringTable.h"
#include "simTerritoryHooks.h"
#include "wdMessageCodes.h"
#include "wdTerrainHooks.h"

#include <cmath>

namespace {

// Keeps score for three medals: city figures arrive through the Update methods, pass through
// ForEachOpen to the victories not yet won, and Step compares the next victory's progress with
// 100. m_NextMedal steers both sides: 0 to 2 name the medal being played for, while 3 and -1 stop
// the check and the forwarding. Reset suspends building counts, and m_bLinkSituation lifts that
// and recounts the entity list, so a link has to follow a reset before buildings count again.
// Loading works on copies of the packs. This pointer lets the plain hook function BoughtSurface
// reach the instance.
simScoringModule* s_ScoringModule = nullptr;
// While set, building additions and removals are not counted: from a world reset to the next recount.
bool s_Suspended = false;

// The player territory's size after each change, for the current player's objectives.
void BoughtSurface(const simPlayer* player, int32_t count)
{
    // A change is dropped only when it is known to belong to another player; with a null player or
    // no player manager it is passed on.
    const simPlayerManager* players = simPlayerManager::Get();
    if (player != nullptr && players != nullptr && players->GetCurrentPlayerRecord() != player)
        return;
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateSurfaceBought(count);
}

int32_t ClampNextMedal(int32_t medal)
{
    // Brings a loaded number into the range the module understands: 7 becomes 3 (all won) and -5
    // becomes -1.
    return medal < -1 ? -1 : (medal > 3 ? 3 : medal);
}

} // namespace

simScoringModule::simScoringModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_ScoringModule = this;
}

simScoringModule::~simScoringModule()
{
    // Only the published instance clears the pointer, so destroying an older module does not hide
    // a newer one.
    if (s_ScoringModule == this)
        s_ScoringModule = nullptr;
}

simScoringModule* simScoringModule::Get()
{
    return s_ScoringModule;
}

bool simScoringModule::IsSuspended()
{
    return s_Suspended;
}

bool simScoringModule::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    m_CheckTimer = 0.0f;
    m_NextMedal = 0;
    s_Suspended = false;
    simGetTerritoryHooks().m_SetBoughtSurface = BoughtSurface;
    return true;
}

bool simScoringModule::Shutdown()
{
    // The hook is taken out before the base shuts down, so territory changes no longer reach the
    // scoring from here on.
    simGetTerritoryHooks().m_SetBoughtSurface = nullptr;
    return wdModuleBase::Shutdown();
}

void simScoringModule::Reset()
{
    m_CheckTimer = 0.0f;
    m_NextMedal = 0;
    for (simScoringVictory& victory : m_SpecificPack.m_Victories)
        victory.Reset();
    // Entities that come or go from here on are left out, because the recount in m_bLinkSituation
    // goes through the whole list and would count them again.
    s_Suspended = true;
}

void simScoringModule::Step(float seconds)
{
    if (simGetScoringHooks().m_IsSaveScreenShown() || m_NextMedal == 3 || m_NextMedal == -1)
        return;
    const simPlayerManager* players = simPlayerManager::Get();
    if (players != nullptr && players->m_Sandbox)
        return;
    // A NaN added to the timer would stay there and the comparison below would never pass again,
    // so a time that is not finite counts as 0.
    m_CheckTimer += std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    // The timer must exceed one second and then restarts from 0 without carrying the rest: steps
    // of 0.3 s give 0.3, 0.6, 0.9 and 1.2, so the check falls on the fourth step.
    if (!(m_CheckTimer > 1.0f))
        return;
    const simScoringVictory* victory = GetVictory(m_NextMedal);
    if (victory != nullptr && victory->m_Progress >= 100.0f)
    {
        // The report and the profile are each skipped when their manager is absent; the medal
        // still counts as won and the next one comes.
        if (simMediaReportRequest* requests = simMediaReportRequest::Get())
            requests->RequestMediaReportScoringMedal(m_NextMedal);
        if (simPlayerManager* manager = simPlayerManager::Get())
        {
            // The medal is raised before the save, so that the profile written includes it.
            manager->GetProfileMedal().Raise(m_NextMedal);
            manager->SaveCurrentProfile();
        }
        // At most one medal is won per check. If silver is already complete when bronze is won, it
        // follows at the next check, over a second later.
        ++m_NextMedal;
    }
    m_CheckTimer = 0.0f;
}

simScoringVictory* simScoringModule::GetVictory(int32_t index)
{
    // Indices outside 0 to 2 fall back to bronze, so a caller passing GetNextMedal after gold (3)
    // gets victory 0.
    const uint32_t medal = index >= 0 && index <= 2 ? uint32_t(index) : 0u;
    return m_SpecificPack.GetVictory(medal);
}

bool simScoringModule::LoadVictories(const char* path)
{
    if (path == nullptr || !qkFileExists(qkString(path), true))
        return true;
    qpPropertySet<simScoringVictoryPack>* table = simScoringVictoryPack::GetPropertyTable();
    qkXML document;
    if (table == nullptr || table->GetRoot() == nullptr || !document.XML_InitFromFile(path))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Level victories %s cannot be read as XML; the victories are unchanged",
                 pfDisplayPath(path).c_str());
        return false;
    }
    // The file is read into a copy, so that a value refused halfway loses nothing of the victories in force.
    simScoringVictoryPack read(m_SpecificPack);
    // Mode 0 reads from the document into the object; SaveVictories passes 2 to write.
    if (!table->GetRoot()->SerializeXML(document, 0, &read))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Level victories %s hold a value that cannot be read; the victories are unchanged",
                 pfDisplayPath(path).c_str());
        return false;
    }
    m_SpecificPack = read;
    return true;
}

bool simScoringModule::SaveVictories(const char* path)
{
    qpPropertySet<simScoringVictoryPack>* table = simScoringVictoryPack::GetPropertyTable();
    qkXML document;
    // The whole document is built in memory first, so a failure here leaves the file on disk
    // untouched.
    if (table == nullptr || table->GetRoot() == nullptr ||
        !table->GetRoot()->SerializeXML(document, 2, &m_SpecificPack))
        return false;
    if (!document.XML_SaveAs(path))
    {
        qkREPORT(qkERR_FILE_WRITE, "Level victories %s could not be written", pfDisplayPath(path).c_str());
        return false;
    }
    return true;
}

template <class Update> void simScoringModule::ForEachOpen(Update update)
{
    if (m_NextMedal < 0 || m_NextMedal > 2)
        return;
    // Won medals no longer receive figures: with m_NextMedal at 1, silver and gold are updated and
    // bronze keeps its last state.
    for (int32_t medal = m_NextMedal; medal <= 2; ++medal)
        if (simScoringVictory* victory = m_SpecificPack.GetVictory(uint32_t(medal)))
            update(*victory);
}

void simScoringModule::UpdatePopulation(int32_t population, const int32_t (&culturePercents)[6])
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdatePopulation(population, culturePercents); });
}

void simScoringModule::UpdateBudget(int32_t citizens, int32_t revenue, int32_t balance, int32_t housing,
                                    int32_t business, int32_t leisure, int32_t electricity, int32_t waste,
                                    int32_t hotel)
{
    ForEachOpen([&](simScoringVictory& v) {
        v.UpdateBudget(citizens, revenue, balance, housing, business, leisure, electricity, waste, hotel);
    });
}

void simScoringModule::UpdateTourists(int32_t tourists)
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdateTourists(tourists); });
}

void simScoringModule::UpdateSatisfaction(const float (&satisfactions)[7])
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdateSatisfaction(satisfactions); });
}

void simScoringModule::UpdateSurfaceBought(int32_t cells)
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdateSurfaceBought(cells); });
}

void simScoringModule::UpdateSurfaceConstructed(float area)
{
    // Stored before the terrain is asked, so GetConstructedSurface has the figure even when no
    // share can be worked out.
    m_ConstructedSurface = area;
    uint32_t cellsX = 0;
    uint32_t cellsY = 0;
    float cell = 0.0f;
    if (!wdGetTerrainHooks().m_GetTerrainCells(cellsX, cellsY, cell))
        return;
    // The area comes in square metres and the map in centimetres: the share is a fraction of the map, which the
    // victories turn into percent. The height field's area unit is 1 in these units.
    const float width = float(cellsX) * cell - cell;
    // The map spans one cell less than its count. With 101 by 101 cells of 1000 cm, each side is
    // 100000 cm; 250000 square metres are 2.5e9 square centimetres, and the share is 0.25.
    const float height = float(cellsY) * cell - cell;
    const float share = area * 10000.0f / (width * height);
    // A map of one cell gives no share rather than an infinite one.
    if (!std::isfinite(share))
        return;
    ForEachOpen([&](simScoringVictory& v) { v.UpdateSurfaceConstructed(share); });
}

void simScoringModule::UpdateBuilding(entBase* entity, bool added)
{
    if (s_Suspended || entity == nullptr)
        return;
    // The entity is described once and the same description goes to every open victory.
    simScoringEntity described;
    if (!simGetScoringHooks().m_DescribeEntity(entity, described) || !described.m_InWorld)
        return;
    ForEachOpen([&](simScoringVictory& v) { v.UpdateBuilding(described, added); });
}

void simScoringModule::UpdateBridges(float longest, float total)
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdateBridges(longest, total); });
}

void simScoringModule::UpdateInterventions(int32_t police, int32_t firemen)
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdateInterventions(police, firemen); });
}

void simScoringModule::UpdateFires(int32_t fires)
{
    ForEachOpen([&](simScoringVictory& v) { v.UpdateFires(fires); });
}

bool simScoringModule::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, RECORD_VERSION);
    const uint32_t version = tag.GetVersion();
    if (version > RECORD_VERSION)
        return true;
    const bool reading = simScoringObjectiveParam::IsReading(stream);
    if (!reading)
    {
        // Writing always uses the current layout: the specific pack, then the next medal. The
        // default pack is not written.
        m_SpecificPack.Serialize(stream);
        simScoringObjectiveParam::Field(stream, &m_NextMedal, 4);
        return true;
    }
    // The packs are read into copies and taken only when their records read whole, so that a damaged block
    // keeps the victories in force.
    int32_t next = m_NextMedal;
    bool passed = true;
    if (version == 0)
    {
        // Version 0 holds the medal first and then three victories, which are read to move through
        // the block and then dropped.
        passed = simScoringObjectiveParam::Field(stream, &next, 4);
        m_LegacyVictories.clear();
        for (int32_t i = 0; i < 3 && passed; ++i)
        {
            m_LegacyVictories.push_back(simScoringVictory());
            passed = m_LegacyVictories.back().Serialize(stream);
        }
        m_LegacyVictories.clear();
    }
    else
    {
        simScoringVictoryPackDefault defaults(m_DefaultPack);
        simScoringVictoryPack specific(m_SpecificPack);
        // Only version 1 has the default pack ahead of the specific one; it must be read first to
        // reach the rest.
        if (version == 1)
            passed = defaults.Serialize(stream);
        passed = passed && specific.Serialize(stream);
        passed = passed && simScoringObjectiveParam::Field(stream, &next, 4);
        if (passed)
        {
            if (version == 1)
                m_DefaultPack = defaults;
            m_SpecificPack = specific;
        }
    }
    // The section check stands first so that it runs even after a failed read.
    passed = tag.CheckSectionTag() && passed && !stream.HasDataError();
    if (passed)
        m_NextMedal = ClampNextMedal(next);
    else
        qkREPORT(qkERR_CORRUPT_DATA, "simScoringModule: the saved block is damaged; the scoring keeps its state");
    return true;
}

bool simScoringModule::m_bLinkSituation()
{
    if (!m_KeepCheckTimer)
        m_CheckTimer = 0.0f;
    // The flag serves one link only; the next link without a new SetCheckTimer starts the second
    // again.
    m_KeepCheckTimer = false;
    // Must be cleared before the loop, since UpdateBuilding ignores entities while suspended.
    s_Suspended = false;
    qkVector<entBase*> entities;
    simGetScoringHooks().m_ListEntities(entities);
    for (entBase* entity : entities)
        UpdateBuilding(entity, true);
    return true;
}
