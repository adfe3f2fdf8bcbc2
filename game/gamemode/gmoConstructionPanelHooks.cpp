// gmoConstructionPanelHooks: the entries the construction panel answers in the prototypes', placement's, the
// city's, the citizens', the territory's, the interface's and the units' tables while it exists.
#include "gmoConstructionPanel.h"

#include "entInterfaceHooks.h"
#include "entPosingHooks.h"
#include "genModuleEvent.h"
#include "gmoInGameScreenModule.h"
#include "gmoLeaf.h"
#include "proGameModeHooks.h"
#include "proPrototype.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simTerritoryHooks.h"
#include "uniUnitHooks.h"

#include <functional>

namespace {

// The entries below fetch the panel at each call instead of capturing it, so none of them holds a
// pointer that could outlive it. The result can be null and has to be tested.
gmoConstructionPanel* Panel()
{
    return gmoConstructionPanel::Get();
}

// Shared by several tables that only want the pass to run; the answer of UpdateAvailability is
// dropped, although the call may end a placement.
void Refresh()
{
    if (gmoConstructionPanel* panel = Panel())
        panel->UpdateAvailability();
}

// Needs both cheats at once; free price or free technology alone is not enough, and without a
// panel the game counts as restricted.
bool Unrestricted()
{
    const gmoConstructionPanel* panel = Panel();
    return panel != nullptr && panel->IsFreePrice() && panel->IsFreeTechno();
}

// Searches the whole tree for a pushed node that stands for a building. Pushed categories do not
// count, nor does any node without a prototype.
bool BuildingPressed()
{
    const gmoConstructionPanel* panel = Panel();
    if (panel == nullptr)
        return false;
    bool pressed = false;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const gmoLeaf*)> visit = [&](const gmoLeaf* node) {
        pressed = pressed || (node->m_Type == 1 && node->m_Prototype != nullptr && node->m_Pushed);
        for (const gmoLeaf* child : node->m_Children)
            visit(child);
    };
    for (const gmoLeaf* root : panel->GetRoots())
        visit(root);
    return pressed;
}

} // namespace

void gmoFillConstructionPanelHooks();
void gmoEmptyConstructionPanelHooks();

// Connects the other modules' tables to the panel. Entries that need an answer return null or
// false when there is no panel, the rest do nothing. Each entry set here, apart from the leaf's
// property table, needs its counterpart in gmoEmptyConstructionPanelHooks.
void gmoFillConstructionPanelHooks()
{
    proGameModeHooks& prototypes = proGetGameModeHooks();
    prototypes.m_MakeCatalogueLeaf = [](const qkString& path, proPrototype& prototype) -> gmoLeaf* {
        gmoConstructionPanel* panel = Panel();
        return panel != nullptr ? panel->RegisterPrototype(path, &prototype) : nullptr;
    };
    // The path handed back is just the leaf's own name, without its categories. It is read from
    // the leaf, so this works without a panel.
    prototypes.m_GetCatalogueLeafPath = [](const gmoLeaf& leaf, qkString& path) {
        path = leaf.m_Name;
        return true;
    };
    prototypes.m_AddBonusBuilding = [](proPrototype& prototype) {
        if (gmoConstructionPanel* panel = Panel())
            panel->AddBonusButton(prototype);
    };
    // The leaf's table stays answered after the panel goes: the start-up declares it (gmoLeaf::DeclareClass).
    prototypes.m_GetCatalogueLeafProperties = [] { return gmoLeaf::GetPropertyTable(); };
    prototypes.m_RebuildConstructionCatalogue = [] {
        if (gmoConstructionPanel* panel = Panel())
        {
            panel->ResolvePrototypeEntries();
            panel->ApplyOrderPanel();
        }
    };
    prototypes.m_RefreshConstructionPanel = Refresh;

    entPosingHooks& posing = entGetPosingHooks();
    posing.m_HasForcedPrototype = [] { return Panel() != nullptr && Panel()->GetForcedPrototype() != nullptr; };
    // Only the forced prototype is forgotten; SetForcedPrototype returns early on null, so no
    // placement is started or ended from here.
    posing.m_ClearForcedPrototype = [] {
        if (gmoConstructionPanel* panel = Panel())
            panel->SetForcedPrototype(nullptr);
    };
    posing.m_UpdateAvailability = Refresh;
    // Runs for any ended placement: the building and road buttons are released and the sniffer is
    // hidden, whether or not it was shown.
    posing.m_PlacementEnded = [] {
        if (gmoConstructionPanel* panel = Panel())
        {
            panel->ReleasePlacementButtons();
            panel->HideSniffer();
        }
    };
    // Filled with a function that does nothing, so the entry is set while the request itself has
    // no effect.
    posing.m_ClearOneFrameRequest = [] {};
    // The housing hint is the culture sniffer's box, shown while a house is placed; the housing flag holds the
    // availability pass while a block of houses is committed house by house.
    posing.m_ShowHousingHint = [](bool on) {
        if (gmoConstructionPanel* panel = Panel())
            on ? panel->ShowSniffer() : panel->HideSniffer();
    };
    posing.m_SetHousingFlag = [](bool on) {
        if (gmoConstructionPanel* panel = Panel())
        {
            // The lock must be lifted before the pass, since UpdateAvailability returns at once
            // while it is on. Committing a block of ten houses thus leads to one pass at the end
            // instead of one after each house.
            panel->LockAvailability(on);
            if (!on)
                panel->UpdateAvailability();
        }
    };
    // Answered by the in-game screen, not by the panel; without a screen the text is dropped.
    posing.m_ShowConstructionText = [](const char* key) {
        if (gmoInGameScreenModule* screen = gmoInGameScreenModule::Get())
            screen->ShowBuildingInConstruction(key);
    };

    // Lets a refresh that was put off until the default bindings return run at that moment.
    genModuleEvent::SetBindingsRestored([] {
        if (gmoConstructionPanel* panel = Panel())
            panel->OnDefaultBindingsRestored();
    });
    simGetCityHooks().m_UpdateConstructionAvailability = Refresh;
    simGetCityHooks().m_ShowGameInterface = [](bool shown) {
        if (gmoInGameScreenModule* screen = gmoInGameScreenModule::Get())
            screen->ShowGameInterface(shown);
    };
    simGetCitizenHooks().m_RefreshConstructionPanel = Refresh;
    // Looks at free price alone, unlike Unrestricted, which also asks for free technology.
    simGetTerritoryHooks().m_IsFreePrice = [] { return Panel() != nullptr && Panel()->IsFreePrice(); };
    entInterfaceHooks& interface = entGetInterfaceHooks();
    interface.m_RefreshConstructionPanel = Refresh;
    interface.m_HasSelectedBuildingPrototype = BuildingPressed;
    interface.m_IsGameUnrestricted = Unrestricted;
    uniUnitHooks& units = uniGetUnitHooks();
    units.m_IsDemolitionMode = [] { return Panel() != nullptr && Panel()->IsDestructionMode(); };
    units.m_IsFreePlay = Unrestricted;
}

// Takes back what gmoFillConstructionPanelHooks set, entry by entry. An entry added there and
// forgotten here would stay in its table after the panel has gone. The leaf's property table is
// left in place because it does not depend on the panel.
void gmoEmptyConstructionPanelHooks()
{
    proGameModeHooks& prototypes = proGetGameModeHooks();
    prototypes.m_MakeCatalogueLeaf = nullptr;
    prototypes.m_GetCatalogueLeafPath = nullptr;
    prototypes.m_AddBonusBuilding = nullptr;
    prototypes.m_RebuildConstructionCatalogue = nullptr;
    prototypes.m_RefreshConstructionPanel = nullptr;
    entPosingHooks& posing = entGetPosingHooks();
    posing.m_HasForcedPrototype = nullptr;
    posing.m_ClearForcedPrototype = nullptr;
    posing.m_UpdateAvailability = nullptr;
    posing.m_PlacementEnded = nullptr;
    posing.m_ClearOneFrameRequest = nullptr;
    posing.m_ShowHousingHint = nullptr;
    posing.m_SetHousingFlag = nullptr;
    posing.m_ShowConstructionText = nullptr;
    // The restored-bindings callback is held by genModuleEvent rather than by a hook table, so it
    // is cleared through its setter.
    genModuleEvent::SetBindingsRestored(nullptr);
    simGetCityHooks().m_UpdateConstructionAvailability = nullptr;
    simGetCityHooks().m_ShowGameInterface = nullptr;
    simGetCitizenHooks().m_RefreshConstructionPanel = nullptr;
    simGetTerritoryHooks().m_IsFreePrice = nullptr;
    entInterfaceHooks& interface = entGetInterfaceHooks();
    interface.m_RefreshConstructionPanel = nullptr;
    interface.m_HasSelectedBuildingPrototype = nullptr;
    interface.m_IsGameUnrestricted = nullptr;
    // Both unit entries go, including the one that shares Unrestricted with the interface table;
    // clearing one table does not clear the other.
    uniUnitHooks& units = uniGetUnitHooks();
    units.m_IsDemolitionMode = nullptr;
    units.m_IsFreePlay = nullptr;
}
