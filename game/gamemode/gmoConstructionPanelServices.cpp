// gmoConstructionPanelServices: the construction panel's calls bound to the game's own systems.
#include "gmoConstructionPanel.h"

#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entPosing.h"
#include "gmoPannelManager.h"
#include "ovwCursor.h"
#include "ovwOverlayWidgetController.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "simMediaReportRequest.h"
#include "simPlayerManager.h"
#include "srdRoadManager.h"

void gmoBindConstructionServices(gmoConstructionServices& s);

void gmoBindConstructionServices(gmoConstructionServices& s)
{
    // The script module's forbidden list lies above the game modes: it answers through the panel's table
    // once bound there; until then nothing is forbidden.
    s.m_IsForbidden = [](const qkString&) { return false; };
    s.m_CheckTechnology = [](const proPrototype& prototype) { return prototype.IsAvailable(); };
    s.m_CanAfford = [](float cost) {
        const simPlayerManager* players = simPlayerManager::Get();
        return players != nullptr ? players->CanAfford(cost) : cost <= 0.0f;
    };
    s.m_ReportUnlock = [](const qkString& name) {
        if (simMediaReportRequest* reports = simMediaReportRequest::Get())
            reports->ReportUnlock(name.c_str());
    };
    s.m_FindPrototype = [](const qkString& name) -> proPrototype* {
        const proPrototypeController* prototypes = proPrototypeController::Get();
        return prototypes != nullptr ? prototypes->FindPrototype(name) : nullptr;
    };
    s.m_StartPosing = [](int32_t mode, bool free) {
        if (entPosing* posing = entPosing::Get())
            posing->StartPosing(mode, free);
    };
    s.m_SetPrototype = [](proPrototype* prototype) {
        if (entPosing* posing = entPosing::Get())
            posing->SetPrototype(prototype);
    };
    s.m_EndPlacement = [](bool force, bool refresh, bool colouring) {
        entPosing* posing = entPosing::Get();
        if (posing == nullptr)
            return false;
        posing->StopPosing(force, refresh, colouring);
        return true;
    };
    s.m_GetPreviewPrototype = []() -> proPrototype* {
        const entPosing* posing = entPosing::Get();
        const entBase* ghost = posing != nullptr ? posing->GetGhostEntity() : nullptr;
        return ghost != nullptr ? ghost->GetPrototype() : nullptr;
    };
    s.m_Unselect = [] {};
    s.m_SetRoadType = [](int32_t type) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->SetCurrentRoadType(type);
    };
    s.m_SetCursor = [](int32_t cursor) {
        const ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
        if (ovwCursor* shown = overlay != nullptr ? overlay->GetCursor() : nullptr)
            shown->Select(cursor);
    };
    s.m_SwitchDistrictOverlay = [](int32_t force, int32_t on, int32_t restore) {
        if (gmoPannelManager* panels = gmoPannelManager::Get())
            panels->SwitchDistrictOverlay(force != 0, on != 0, restore != 0);
    };
    s.m_IsDistrictOverlayOpen = [] { return false; };
    s.m_GetDistrictCount = [] { return 0u; };
    s.m_GetOwnedDistrictCount = [] { return 0u; };
    // The sniffer's script function is looked up by the script module's engine calls; until it is bound there
    // the panel reads it as missing.
    s.m_CallSniffer = [](int32_t, float&) { return false; };
    s.m_GetPowerPurchase = [](int32_t) { return 1.0f; };
    s.m_IsRecording = [] {
        const appGameCommandsManager* commands = appGameCommandsManager::Get();
        return commands != nullptr && commands->IsRecording();
    };
}
