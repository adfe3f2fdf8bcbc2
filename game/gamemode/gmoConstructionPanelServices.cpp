// gmoConstructionPanelServices: the construction panel's calls bound to the game's own systems.
#include "gmoConstructionPanel.h"

#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entPosing.h"
#include "genCameraModule.h"
#include "genFuncScript.h"
#include "genModuleEvent.h"
#include "genScriptCurrentEntity.h"
#include "gmoPannelManager.h"
#include "ovwCursor.h"
#include "ovwOverlayWidgetController.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgTextureCtrl.h"
#include "qoWidgetHooks.h"
#include "simCity.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simMapManagerModule.h"
#include "simMediaReportRequest.h"
#include "simPlayerManager.h"
#include "simTerritory.h"
#include "simTerritoryModule.h"
#include "srdRoadManager.h"
#include "uniSelectionModule.h"

#include <memory>

namespace {

// The sniffer's script function and the link's two textures, shared by the panel's services.
struct SnifferBinding
{
    // Stays as constructed until m_CallSniffer looks the script function up. While it is unbound,
    // m_CallSniffer answers false.
    genScriptFunction m_Function;
    // Asked for by the panel's first show, bound at the first computation: the first show comes while the game
    // modes start, before the script module compiles the scripts and installs the program's formulas.
    bool m_Wanted = false;
    // Set when the lookup has been tried, whether or not it found the function. A script without
    // the function is therefore searched once and not at each computation.
    bool m_Bound = false;
    qgTextureCtrl::Texture m_Link;
    qgTextureCtrl::Texture m_NeutralLink;
};

const char* const s_SnifferFunction = "Link_Interface_Get_Sniffer_Info";
// The demolition's input actions (their names as the binding files spell them).
const char* const s_TargetSelected = "DesctructionTargetSelected";
// m_DeclareDestructionActions registers this name for drags and the one above for plain events.
// The two go through different setters, so they cannot be swapped.
const char* const s_TargetDrag = "DesctructionTargetDrag";
// Shared by m_DeclareDestructionHover, which gives the action its callback, and
// m_BindDestructionHover, which ties it to the mouse move. Both must use the same name for the
// move to reach that callback.
const char* const s_DestructionHover = "OnMouseMoveDestruction";
const char* const s_LinkTexture = "../DATA/interface/OVERLAY_GRAPH/liaison.png";
const char* const s_NeutralLinkTexture = "../DATA/interface/OVERLAY_GRAPH/liaison2.png";

} // namespace

void gmoBindConstructionServices(gmoConstructionServices& s);

// Fills the panel's table of callables. The entries look their module up through Get() at the
// moment of the call and keep no module pointer, so the table can be filled before the modules
// exist and still be called after one has gone. A missing module turns an action into nothing and
// a question into a fallback value. When adding an entry, keep that null test, because the panel
// does not know which modules live.
void gmoBindConstructionServices(gmoConstructionServices& s)
{
    // The script module's forbidden list lies above the game modes: it answers through the panel's static
    // entry while the script module lives; until then nothing is forbidden.
    s.m_IsForbidden = [](const qkString& name) {
        return gmoConstructionPanel::s_IsPrototypeForbidden && gmoConstructionPanel::s_IsPrototypeForbidden(name);
    };
    s.m_CheckTechnology = [](const proPrototype& prototype) { return prototype.IsAvailable(); };
    // Without a player manager there is no money to ask about, so what is free can be afforded and
    // the rest cannot: a cost of 0 gives true, a cost of 250 gives false.
    s.m_CanAfford = [](float cost) {
        const simPlayerManager* players = simPlayerManager::Get();
        return players != nullptr ? players->CanAfford(cost) : cost <= 0.0f;
    };
    s.m_ReportUnlock = [](const qkString& name) {
        if (simMediaReportRequest* reports = simMediaReportRequest::Get())
            reports->ReportUnlock(name.c_str());
    };
    // Answers null without a prototype controller. Otherwise the result is a pointer to the
    // controller's own prototype, not a copy.
    s.m_FindPrototype = [](const qkString& name) -> proPrototype* {
        const proPrototypeController* prototypes = proPrototypeController::Get();
        if (prototypes == nullptr)
            return nullptr;
        // The design table's prototype first: the one a placement lays and a save names. An older INI design of
        // the same name (the clinic's) has no entity class and no place in the table.
        for (proPrototype* prototype : prototypes->GetPrototypes())
            if (prototype->m_Name.IsEqual(name.c_str()))
                return prototype;
        // A name that matches nothing in the table still gets the controller's own search, so the
        // older designs remain reachable, after the table's.
        return prototypes->FindPrototype(name);
    };
    s.m_StartPosing = [](int32_t mode, bool free) {
        if (entPosing* posing = entPosing::Get())
            posing->StartPosing(mode, free);
    };
    s.m_SetPrototype = [](proPrototype* prototype) {
        if (entPosing* posing = entPosing::Get())
            posing->SetPrototype(prototype);
    };
    // The result tells whether there was a posing module to stop, not whether a placement was in
    // progress.
    s.m_EndPlacement = [](bool force, bool refresh, bool colouring) {
        entPosing* posing = entPosing::Get();
        if (posing == nullptr)
            return false;
        posing->StopPosing(force, refresh, colouring);
        return true;
    };
    // The preview is whatever ghost entity the posing module holds. No module and no ghost both
    // read as null, so the caller cannot tell them apart.
    s.m_GetPreviewPrototype = []() -> proPrototype* {
        const entPosing* posing = entPosing::Get();
        const entBase* ghost = posing != nullptr ? posing->GetGhostEntity() : nullptr;
        return ghost != nullptr ? ghost->GetPrototype() : nullptr;
    };
    s.m_Unselect = [] {
        if (uniSelectionModule* selection = uniSelectionModule::Get())
            selection->Unselect(nullptr, true);
    };
    s.m_SetRoadType = [](int32_t type) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->SetCurrentRoadType(type);
    };
    // Two steps can fail here: the overlay controller may be missing, or it may have no cursor
    // yet. The cursor then keeps its current shape.
    s.m_SetCursor = [](int32_t cursor) {
        const ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
        if (ovwCursor* shown = overlay != nullptr ? overlay->GetCursor() : nullptr)
            shown->Select(cursor);
    };
    // The panel passes integers and the manager takes booleans. Anything other than 0 counts as
    // true, so 1 and -1 mean the same.
    s.m_SwitchDistrictOverlay = [](int32_t force, int32_t on, int32_t restore) {
        if (gmoPannelManager* panels = gmoPannelManager::Get())
            panels->SwitchDistrictOverlay(force != 0, on != 0, restore != 0);
    };
    s.m_IsDistrictOverlayOpen = [] {
        const gmoPannelManager* panels = gmoPannelManager::Get();
        return panels != nullptr && panels->IsDistrictOverlayOpen();
    };
    s.m_GetDistrictCount = [] {
        const simTerritoryModule* territories = simTerritoryModule::Get();
        return territories != nullptr ? uint32_t(territories->GetCells().size()) : 0u;
    };
    // Counts the cells of the player's own territory, where the entry above counts those of the
    // whole map. Both give 0 without a territory module, so a caller that divides by the map's
    // count must test it first.
    s.m_GetOwnedDistrictCount = [] {
        const simTerritoryModule* territories = simTerritoryModule::Get();
        const simTerritory* player = territories != nullptr ? territories->GetPlayerTerritory() : nullptr;
        return player != nullptr ? uint32_t(player->m_Cells.size()) : 0u;
    };
    // One binding is held by the four lambdas that capture it: the request, the call, the texture
    // load and the drawing. The shared pointer keeps it alive as long as one of them exists, and
    // copies of the service table work on the same function and textures.
    auto sniffer = std::make_shared<SnifferBinding>();
    s.m_BindSniffer = [sniffer] { sniffer->m_Wanted = true; };
    // The culture's value goes into the reference only when the function is bound. On false the
    // reference is left untouched, so the caller must have given it a value or ignore it.
    s.m_CallSniffer = [sniffer](int32_t culture, float& value) {
        if (sniffer->m_Wanted && !sniffer->m_Bound)
        {
            // Marked before the search, so a failed search is not repeated.
            sniffer->m_Bound = true;
            sniffer->m_Function = genFuncScript::FindFunction(s_SnifferFunction, 1);
        }
        if (!sniffer->m_Function.IsBound())
            return false;
        value = sniffer->m_Function.CallF32(culture);
        return true;
    };
    // An unknown culture, or a missing manager, reads as a purchase power of 1.0.
    s.m_GetPowerPurchase = [](int32_t culture) {
        const simCultureManager* cultures = simCultureManager::Get();
        const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(culture) : nullptr;
        return info != nullptr ? info->powerPurchase : 1.0f;
    };
    // The fallback has all bits set, the same value MakeSnifferLink uses for a link without a
    // dominant culture.
    s.m_GetCultureColour = [](int32_t culture) {
        const simCultureManager* cultures = simCultureManager::Get();
        const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(culture) : nullptr;
        return info != nullptr ? info->color : 0xFFFFFFFFu;
    };
    // Chooses what the script's sniffer function will look at, so it has to run before
    // m_CallSniffer. True means that the building being placed is now the current subject. False
    // means that there is no such building, and ComputeSnifferValues then reports zeros without
    // calling the script.
    s.m_SetSnifferSubject = [](const P3f& point) {
        const entPosing* posing = entPosing::Get();
        entBase* ghost = posing != nullptr ? posing->GetGhostEntity() : nullptr;
        if (ghost != nullptr && ghost->IsKindOf(entKIND_BUILDING))
        {
            // The cast relies on the kind test just above. A ghost of another kind, a road for
            // instance, must not reach it.
            static_cast<entBuilding*>(ghost)->SetAsCurrentSubject();
            return true;
        }
        if (simMapManagerModule* maps = simMapManagerModule::Get())
            maps->SetQueryPoint(point.x, point.y);
        // The current entity is cleared so that a subject set by an earlier call does not linger
        // when there is no building under the mouse.
        genScriptCurrentEntity::Set(nullptr);
        return false;
    };
    // Reads the three values together from one posing module. On false none of them has been
    // written.
    s.m_GetPlacementState = [](int32_t& mode, int32_t& frames, P3f& point) {
        const entPosing* posing = entPosing::Get();
        if (posing == nullptr)
            return false;
        mode = posing->GetMode();
        frames = posing->GetPlacementFrames();
        point = posing->GetPosition();
        return true;
    };
    // Scales to the engine's own width and height, so x and y come out in pixels of the rendered
    // picture. They mean nothing when the result is false.
    s.m_ProjectToScreen = [](const P3f& world, float& x, float& y) {
        const genCameraModule* camera = genCameraModule::Get();
        const qgEngineDx* engine = qgEngineDx::Get();
        return camera != nullptr && engine != nullptr &&
               camera->ProjectToScreen(world, float(engine->GetWidth()), float(engine->GetHeight()), x, y);
    };
    // Does nothing while there is no engine, and the textures then stay null. m_DrawLink tests for
    // that.
    s.m_LoadLinkTextures = [sniffer] {
        if (qgEngineDx* engine = qgEngineDx::Get())
        {
            qgTextureCtrl& textures = engine->GetTextureCtrl();
            textures.GetTexture(sniffer->m_Link, qkString(s_LinkTexture), 1, false);
            textures.GetTexture(sniffer->m_NeutralLink, qkString(s_NeutralLinkTexture), 1, false);
        }
    };
    // A culture of 0 or more takes the coloured texture and tints the four corners alike. A
    // negative culture takes the neutral texture with no colours at all, so the link's own colour
    // is ignored there.
    s.m_DrawLink = [sniffer](const gmoSnifferLink& link) {
        qgEngineDx* engine = qgEngineDx::Get();
        const qgTextureCtrl::Texture& texture = link.m_Culture >= 0 ? sniffer->m_Link : sniffer->m_NeutralLink;
        if (engine == nullptr || texture == nullptr)
            return;
        const uint32_t colours[4] = {link.m_Colour, link.m_Colour, link.m_Colour, link.m_Colour};
        engine->GetQuadRenderer().DrawTexturedQuad(link.m_Corners, link.m_Coordinates, link.m_Depth, *texture,
                                                   link.m_Culture >= 0 ? colours : nullptr);
    };
    s.m_IsRecording = [] {
        const appGameCommandsManager* commands = appGameCommandsManager::Get();
        return commands != nullptr && commands->IsRecording();
    };
    s.m_RestoreDefaultBindings = [] {
        if (genModuleEvent* events = genModuleEvent::Get())
            events->RestoreDefaultBindings();
    };
    s.m_CloseDomainWindows = [] {
        if (gmoPannelManager* panels = gmoPannelManager::Get())
            panels->CloseDomainWindows();
    };
    // The click goes through the widgets' sound entry, which the sound engine fills where there is one.
    s.m_PlaySound = [](const char* sound) {
        qoWidgetHooks& widgets = qoGetWidgetHooks();
        if (widgets.m_PlaySound.IsFilled())
            widgets.m_PlaySound(qkString(sound));
    };
    // Gives the two demolition actions a callback that does nothing and reports the event as not
    // handled. An action that is already known keeps the callback it has, so calling this late or
    // twice does not displace a real handler.
    s.m_DeclareDestructionActions = [] {
        genModuleEvent* events = genModuleEvent::Get();
        if (events == nullptr)
            return;
        auto nothing = [](const void*, void*) { return false; };
        if (events->FindAction(s_TargetSelected) < 0)
            events->SetActionEventCallback(s_TargetSelected, nothing, nullptr);
        if (events->FindAction(s_TargetDrag) < 0)
            events->SetActionDragCallback(s_TargetDrag, nothing, nullptr);
    };
    // Registers the handler once: if the action is known, the call returns early.
    s.m_DeclareDestructionHover = [] {
        genModuleEvent* events = genModuleEvent::Get();
        if (events == nullptr || events->FindAction(s_DestructionHover) >= 0)
            return;
        events->SetActionEventCallback(
            s_DestructionHover,
            [](const void* data, void*) {
                // The event's data is read as a mouse position, which the move event has to
                // supply. Without data the event is reported as not handled.
                if (data == nullptr)
                    return false;
                const auto* at = static_cast<const genEventPosition*>(data);
                uniSelectionModule::OnMouseMoveDestructionAction(at->m_X, at->m_Y);
                return true;
            },
            nullptr);
    };
    s.m_BindDestructionHover = [] {
        if (genModuleEvent* events = genModuleEvent::Get())
            events->BindAction(s_DestructionHover, genModuleEvent::EVENT_MOVE, genModuleEvent::MODIFIER_NONE);
    };
    // Takes away the ghost but does not call StopPosing, unlike m_EndPlacement.
    s.m_RemovePreview = [] {
        if (entPosing* posing = entPosing::Get())
            posing->SetGhostEntity(nullptr);
    };
    s.m_ShowConstructionToggle = [](bool on) {
        if (gmoPannelManager* panels = gmoPannelManager::Get())
            panels->ShowConstructionToggleButton(on);
    };
    s.m_SetRoadColorMode = [](int32_t mode) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->SetRoadColorMode(mode);
    };
    s.m_ShowInfluences = [](proPrototype* prototype) {
        if (prototype != nullptr)
            simCity::ShowInfluencesForPrototype(prototype->m_Transmitter);
    };
    s.m_ClearPendingClick = [] {
        if (entPosing* posing = entPosing::Get())
            posing->ClearPendingClick();
    };
}
