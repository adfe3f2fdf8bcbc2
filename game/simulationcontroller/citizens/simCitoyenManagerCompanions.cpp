// simCitoyenManager: the companions of the citizens (identities, the followed citizen, traffic, street scenes).
#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "qkINI.h"
#include "qkString.h"
#include "saySayneteController.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simTrafficManager.h"

namespace {

// The street scenes' folder of the game's data.
const char* const s_SayneteFolder = "../Data/Saynete/";

// A data file of the virtual file table loaded into the INI; false when the table has none or it does not load.
bool LoadDataFile(const char* name, qkINI& ini)
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(name) : nullptr;
    return path != nullptr && ini.Load(*path, false, false);
}

} // namespace

void simCitoyenManager::MakeCompanions()
{
    if (m_Traffic != nullptr)
        return;
    m_Identities = std::make_unique<simCitizenIdentityManager>();
    m_Identities->LoadNamesAndPortraits(this);
    m_Selection = std::make_unique<simCitoyenSelection>();
    qkINI cultures;
    LoadDataFile("cultures.ini", cultures);
    qkINI traffic;
    const bool hasTraffic = LoadDataFile("traffic.ini", traffic);
    m_Traffic = std::make_unique<simTrafficManager>();
    m_Traffic->Init(cultures, hasTraffic ? &traffic : nullptr);
    // The scenes' actors are cast without a scene graph of their own: the sector graph takes them when shown.
    m_Saynetes = std::make_unique<saySayneteController>();
    m_Saynetes->Init(nullptr, qkString(s_SayneteFolder));
}

void simCitoyenManager::DestroyCompanions()
{
    // The scenes hold actors and spots over the traffic's roads: they go first, the identities last.
    m_Saynetes.reset();
    m_Traffic.reset();
    m_Selection.reset();
    m_Identities.reset();
}

void simCitoyenManager::UpdateTrafficAndSaynetes()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    UpdateTrafficAndSaynetes(clock != nullptr ? float(clock->GetGameFrameTime()) * 0.001f : 0.0f);
}

void simCitoyenManager::AdvanceTraffic()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    if (clock != nullptr && clock->IsPaused())
        return;
    UpdateTrafficAndSaynetes(clock != nullptr ? float(clock->GetGameFrameTime()) * 0.001f : 0.0f);
}

void simCitoyenManager::UpdateTrafficAndSaynetes(float seconds)
{
    if (m_Traffic != nullptr)
        m_Traffic->Process(seconds);
    if (m_Saynetes != nullptr)
        m_Saynetes->Update(seconds);
}

void simCitoyenManager::SyncFollowedCitizen()
{
    if (m_Selection != nullptr)
        m_Selection->SyncFollowedCitizen();
}

void simCitoyenManager::RenderTrafficAndSaynetes()
{
    // The scenes hand their actors to the traffic's bank, which draws them with its pedestrians, and their ground
    // shadows join the traffic's ground marks, drawn with its batches.
    if (m_Traffic == nullptr)
        return;
    if (m_Saynetes != nullptr)
    {
        m_Saynetes->CollectActors(m_Traffic->GetBank());
        m_Saynetes->RenderShadows(*m_Traffic);
    }
    m_Traffic->Render();
}
