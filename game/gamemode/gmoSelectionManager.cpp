// gmoSelectionManager: the selection panels' manager, which opens the panel of what the player selected.
#include "gmoSelectionManager.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "genModuleChrono.h"
#include "gmoCitizenHistoryPanel.h"
#include "gmoCitizenPanel.h"
#include "gmoSelectionCarpet.h"
#include "gmoSelectionDecor.h"
#include "gmoSelectionHabitation.h"
#include "gmoSelectionHotel.h"
#include "gmoSelectionIndustrie.h"
#include "gmoSelectionRoad.h"
#include "gmoSelectionServices.h"
#include "gmoSelectionUtilities.h"
#include "ovwBookmarkCitizensModule.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "simCulture.h"
#include "simSelectionHooks.h"
#include "srdRoadManager.h"
#include "uniSelectionModule.h"
#include "uniUnitHooks.h"

namespace {

// Opens the panel that suits the player's selection and closes the others. Init makes the eight
// panels and plugs lambdas into the hook tables of other modules, which reach the manager through
// s_Instance. OnSelect picks a panel with ChoosePanel; Refresh catches selection changes and
// otherwise repeats OnSelect once enough game time has built up. m_Current is the last entity
// handled, and OnEntityRemoved clears it so that it never outlives the entity. Shutdown cuts the
// hooks before deleting the panels.
template <class T> void Make(T*& panel)
{
    panel = qkNEW(qkMEM_CAT_DEFAULT, T);
    panel->Init();
}

// Takes the pointer by reference to null it, so a second call does nothing. Release has to run
// while the object still exists.
template <class T> void Delete(T*& panel)
{
    if (panel == nullptr)
        return;
    panel->Release();
    qkDELETE(panel);
    panel = nullptr;
}

bool ProducesElectricity(const proPrototype& prototype)
{
    return prototype.m_MonthFigures[4] > 0.0f || prototype.m_MonthFigures[5] > 0.0f;
}

bool ProcessesWaste(const proPrototype& prototype)
{
    return prototype.m_MonthFigures[6] > 0.0f || prototype.m_MonthFigures[7] > 0.0f;
}

// No job record counts as no jobs, which keeps such an entity from getting the industry panel.
int32_t JobCapacity(const entBase* entity)
{
    const simJobComponent* jobs = entity->GetJobRecord();
    return jobs != nullptr ? jobs->GetTotalJobs() : 0;
}

} // namespace

gmoSelectionManager::gmoSelectionManager()
{
    s_Instance = this;
}

gmoSelectionManager::~gmoSelectionManager()
{
    // Runs while s_Instance is still set, so the hooks are gone before the manager is.
    Shutdown();
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionManager::Init()
{
    // The panels are made together, so m_House stands for them all: a second Init makes none, but
    // resets the timer and connects the hooks again.
    if (m_House == nullptr)
    {
        Make(m_House);
        Make(m_Hotel);
        Make(m_Industry);
        Make(m_Utilities);
        Make(m_Services);
        Make(m_Carpet);
        Make(m_Road);
        Make(m_Decor);
    }
    // One above the period, so the first Refresh to reach the timer acts at once, even if the
    // clock adds 0.
    s_Accumulator = REFRESH_PERIOD + 1;
    ConnectHooks(true);
    return true;
}

void gmoSelectionManager::Shutdown()
{
    // After an explicit Shutdown the destructor's call ends here and leaves the hook tables alone.
    if (m_House == nullptr && m_Decor == nullptr)
        return;
    // Cut first, so no hook can reach a panel that is being deleted.
    ConnectHooks(false);
    Delete(m_House);
    Delete(m_Industry);
    Delete(m_Utilities);
    Delete(m_Services);
    Delete(m_Carpet);
    Delete(m_Road);
    Delete(m_Hotel);
    Delete(m_Decor);
    m_Current = nullptr;
}

void gmoSelectionManager::ConnectHooks(bool on)
{
    uniUnitHooks& units = uniGetUnitHooks();
    if (!on)
    {
        units.m_ShowSelection = nullptr;
        units.m_ShowRoadSelection = nullptr;
        units.m_CloseSelectionPanels = nullptr;
        units.m_ClosePopulationAndSelectionPanels = nullptr;
        units.m_ShowCarpetSelection = nullptr;
        simGetSelectionHooks().m_ClearEntitySelection = nullptr;
        entGetInterfaceHooks().m_ForgetRemovedEntity = nullptr;
        return;
    }
    // The lambdas capture nothing and look s_Instance up when called, so a hook fired without a
    // manager does nothing.
    units.m_ShowSelection = [](entBase* entity) {
        if (s_Instance != nullptr)
            s_Instance->OnSelect(entity);
    };
    units.m_ShowRoadSelection = [](srdMeshSegment*) {
        if (s_Instance != nullptr)
            s_Instance->ShowRoad();
    };
    units.m_ShowCarpetSelection = [] {
        if (s_Instance != nullptr)
            s_Instance->ShowCarpet();
    };
    units.m_CloseSelectionPanels = [] {
        if (s_Instance != nullptr)
            s_Instance->HideAll();
    };
    units.m_ClosePopulationAndSelectionPanels = [] {
        if (s_Instance != nullptr)
            s_Instance->HideAll();
    };
    // Goes straight to the selection module and not through the manager.
    simGetSelectionHooks().m_ClearEntitySelection = [] {
        if (uniSelectionModule* selection = uniSelectionModule::Get())
            selection->Unselect(nullptr, false);
    };
    entGetInterfaceHooks().m_ForgetRemovedEntity = [](entBase* entity) {
        if (s_Instance != nullptr)
            s_Instance->OnEntityRemoved(entity);
    };
}

bool gmoSelectionManager::IsPlacing() const
{
    const entPosing* posing = entPosing::Get();
    // A negative mode counts as no placing under way.
    return (posing != nullptr && posing->GetMode() >= 0) || (m_Services != nullptr && m_Services->IsOrderingGoto());
}

// The order of the tests decides where several fit: a house whose prototype has electricity or
// waste figures gets the utilities panel, and a service building with jobs gets the services
// panel, not the industry one. Null means that no panel suits the entity.
gmoSelectionPanel* gmoSelectionManager::ChoosePanel(const entBase* entity) const
{
    if (entity->IsKindOf(entCLASS_DECOR))
        return m_Decor;
    if (const proPrototype* prototype = entity->GetPrototype();
        prototype != nullptr && (ProducesElectricity(*prototype) || ProcessesWaste(*prototype)))
        return m_Utilities;
    if (entity->IsKindOf(entCLASS_STANDING))
        return m_House;
    if (entity->IsKindOf(entCLASS_HOTEL))
        return m_Hotel;
    if (entity->IsServiceBuilding())
        return m_Services;
    if (JobCapacity(entity) > 0)
        return m_Industry;
    return nullptr;
}

// Show(nullptr) makes a panel drop its entity as well as hide. Passing null for kept closes all
// six; the road and carpet panels aren't in the list because for them Show(nullptr) is the call
// that opens.
void gmoSelectionManager::HideBuildingPanels(const gmoSelectionPanel* kept)
{
    for (gmoSelectionPanel* panel :
         {static_cast<gmoSelectionPanel*>(m_Industry), static_cast<gmoSelectionPanel*>(m_Utilities),
          static_cast<gmoSelectionPanel*>(m_House), static_cast<gmoSelectionPanel*>(m_Hotel),
          static_cast<gmoSelectionPanel*>(m_Decor), static_cast<gmoSelectionPanel*>(m_Services)})
        if (panel != nullptr && panel != kept)
            panel->Show(nullptr);
}

void gmoSelectionManager::HideAll()
{
    HideBuildingPanels(nullptr);
    // Hide and not Show(nullptr), which would open these two.
    for (gmoSelectionPanel* panel :
         {static_cast<gmoSelectionPanel*>(m_Road), static_cast<gmoSelectionPanel*>(m_Carpet)})
        if (panel != nullptr)
            panel->Hide();
}

void gmoSelectionManager::OnSelect(entBase* entity)
{
    // Set before the early returns below, so an entity that opens no panel isn't taken for a new
    // selection at each Refresh.
    m_Current = entity;
    if (entity == nullptr)
    {
        HideAll();
        return;
    }
    // A burning building keeps whatever panel was open.
    if (entity->IsKindOf(entCLASS_BUILDING) && static_cast<const entBuilding*>(entity)->IsBurning())
        return;
    if (gmoCitizenPanel* citizen = gmoCitizenPanel::Get())
        citizen->Hide();
    if (ovwBookmarkCitizensModule* bookmarks = ovwBookmarkCitizensModule::Get())
        bookmarks->ResetButtons();
    if (gmoCitizenHistoryPanel* history = gmoCitizenHistoryPanel::Get())
        history->HideWindow();
    gmoSelectionPanel* chosen = ChoosePanel(entity);
    // With no suitable panel the selection panels stay as they were, although the citizen windows
    // above are already closed.
    if (chosen == nullptr)
        return;
    chosen->Show(entity);
    // The chosen panel is passed as the one to keep, or this would close what was just opened.
    HideBuildingPanels(chosen);
    if (m_Road != nullptr)
        m_Road->Hide();
    if (m_Carpet != nullptr)
        m_Carpet->Hide();
}

void gmoSelectionManager::Refresh()
{
    entBase* selected = uniSelectionModule::GetSelectedEntity();
    // Comparing with the module's selection also catches changes that came without a hook call.
    // Such a change is handled at once, without waiting for the timer.
    if (m_Current != selected)
    {
        OnSelect(selected);
        return;
    }
    // A selected road has no entity, so going on would call OnSelect(nullptr) and close the road
    // panel.
    if (const srdRoadManager* roads = srdRoadManager::Get(); roads != nullptr && roads->GetCurrentSegment() != nullptr)
        return;
    // The open carpet panel stays: no entity is selected, and a refresh for none would close it.
    if (m_Carpet != nullptr && m_Carpet->IsOpen())
        return;
    const genModuleChrono* clock = genModuleChrono::Get();
    s_Accumulator += clock != nullptr ? clock->GetGameFrameTime() : 0;
    // A sum equal to the period still waits. The reset to 0 drops any excess, so the interval is
    // at least the period and not an exact beat.
    if (s_Accumulator <= REFRESH_PERIOD)
        return;
    s_Accumulator = 0;
    OnSelect(selected);
}

void gmoSelectionManager::ShowRoad()
{
    HideBuildingPanels(nullptr);
    if (m_Carpet != nullptr)
        m_Carpet->Hide();
    // The null here opens the panel: a road is no entity, and the segment given to the hook isn't
    // passed on.
    if (m_Road != nullptr)
        m_Road->Show(nullptr);
}

void gmoSelectionManager::ShowCarpet()
{
    HideBuildingPanels(nullptr);
    if (m_Road != nullptr)
        m_Road->Hide();
    if (m_Carpet != nullptr)
        m_Carpet->Show(nullptr);
}

void gmoSelectionManager::OnEntityRemoved(entBase* entity)
{
    // Each building panel is checked, not only the open one, and this comes before HideAll so that
    // closing a panel never works on the removed entity.
    for (gmoSelectionPanel* panel :
         {static_cast<gmoSelectionPanel*>(m_House), static_cast<gmoSelectionPanel*>(m_Hotel),
          static_cast<gmoSelectionPanel*>(m_Industry), static_cast<gmoSelectionPanel*>(m_Utilities),
          static_cast<gmoSelectionPanel*>(m_Services), static_cast<gmoSelectionPanel*>(m_Decor)})
        if (panel != nullptr && panel->GetEntity() == entity)
            panel->ForgetEntity();
    if (entity == m_Current)
    {
        m_Current = nullptr;
        HideAll();
    }
    // Also cleared when some other entity was removed: if one is still selected, the next Refresh
    // sees a difference and runs OnSelect for it again.
    m_Current = nullptr;
}

gmoSelectionPanel* gmoSelectionManager::GetOpenPanel() const
{
    // Should two panels be open at once, the earlier in this list is returned.
    for (gmoSelectionPanel* panel :
         {static_cast<gmoSelectionPanel*>(m_House), static_cast<gmoSelectionPanel*>(m_Hotel),
          static_cast<gmoSelectionPanel*>(m_Industry), static_cast<gmoSelectionPanel*>(m_Utilities),
          static_cast<gmoSelectionPanel*>(m_Services), static_cast<gmoSelectionPanel*>(m_Decor),
          static_cast<gmoSelectionPanel*>(m_Road), static_cast<gmoSelectionPanel*>(m_Carpet)})
        if (panel != nullptr && panel->IsOpen())
            return panel;
    return nullptr;
}
