// gmoSelectionServices: the services selection panel: a service building's workers, efficiency and costs.
#include "gmoSelectionServices.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entWorldEdit.h"
#include "entWorldEditCommand.h"
#include "genModuleEvent.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "proPrototype.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simCulture.h"
#include "simPlayerManager.h"
#include "simTransmitter.h"
#include "uniSelectionModule.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const char* const s_ServicesOwner = "gmoSelectionServices";
const char* const s_HelicopterButtons[4] = {"BUT_INT_SERVICES_HELICO_AUTO", "BUT_INT_SERVICES_HELICO_PLAYER",
                                            "BUT_INT_SERVICES_HELICO_WAITBASE", "BUT_INT_SERVICES_HELICO_PLAYER_GOTO"};
const char* const s_GotoAction = "OnOrderHelicoGoto";
const char* const s_CancelAction = "OnOrderHelicoCancel";
constexpr int32_t GOTO_BUTTON = 3;

int32_t ServicesPlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? int32_t(players->GetCurrentPlayer()) : 0;
}

void UnhighlightHelicopters()
{
    if (entHelicoModule* helicopters = entHelicoModule::Get())
        helicopters->UnhighlightAll();
}

void PaintHelicopterButton(qoWidget* button, bool yellow)
{
    if (button != nullptr)
        button->SetColor(255, 255, yellow ? 0 : 255, 255);
}

bool OnHelicopterButton(qoWidget* widget, int32_t, const qoMouseState*)
{
    gmoSelectionServices* panel = gmoSelectionServices::Get();
    if (panel == nullptr)
        return true;
    for (int32_t mode = 0; mode < 3; ++mode)
        if (std::string(widget->GetName().c_str()) == s_HelicopterButtons[mode])
            panel->OrderMode(mode);
    if (std::string(widget->GetName().c_str()) == s_HelicopterButtons[GOTO_BUTTON])
        panel->StartGoto();
    return true;
}

entBase* PickWithSelection(int32_t x, int32_t y)
{
    uniSelectionModule* selection = uniSelectionModule::Get();
    return selection != nullptr ? selection->PickEntity(x, y, false, false) : nullptr;
}

} // namespace

gmoSelectionServices::gmoSelectionServices()
{
    s_Instance = this;
}

gmoSelectionServices::~gmoSelectionServices()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionServices::Init()
{
    FindCommon(s_ServicesOwner, "BOX_INTERFACE_SERVICES", "BUT_INT_SERVICES_DESTRUCTION",
               "BUT_OPENCLOSE_WID_INTERF_FLOT_SER_HINTDETAIL", "WID_INTERF_FLOT_SER_HINTDETAIL");
    FindTitle("BOX_INT_SERVICES_TEXT_TITLE");
    m_Workers = gmoFindWidget("BOX_INT_SERVICES_NBR_TRAVAILLEURS", s_ServicesOwner);
    m_Efficiency = gmoFindWidget("BOX_INT_SERVICES_EFFICACITE", s_ServicesOwner);
    m_WorkerCost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS_TRAVAILLEURS", s_ServicesOwner);
    m_WorkersCost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS_CUMUL_TRAVAILLEURS", s_ServicesOwner);
    m_BuildingCost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS_FIXE_BATIMENT", s_ServicesOwner);
    m_Cost = gmoFindWidget("BOX_INT_SERVICES_BUDGET_COUTS", s_ServicesOwner);
    UnhighlightHelicopters();
    for (int32_t i = 0; i < 4; ++i)
    {
        m_Helicopter[i] = gmoFindWidget(s_HelicopterButtons[i], s_ServicesOwner);
        if (m_Helicopter[i] != nullptr)
            m_Helicopter[i]->CreateCallbackTable()->m_OnButtonUp = OnHelicopterButton;
    }
    m_Goto = false;
    if (genModuleEvent* events = genModuleEvent::Get())
    {
        if (events->FindAction(s_GotoAction) < 0)
            events->SetActionEventCallback(
                s_GotoAction,
                [](const void* data, void*) {
                    gmoSelectionServices* panel = gmoSelectionServices::Get();
                    if (panel == nullptr || data == nullptr)
                        return false;
                    const auto* at = static_cast<const genEventPosition*>(data);
                    panel->FinishGoto(at->m_X, at->m_Y);
                    return true;
                },
                nullptr);
        if (events->FindAction(s_CancelAction) < 0)
            events->SetActionEventCallback(
                s_CancelAction,
                [](const void*, void*) {
                    if (gmoSelectionServices* panel = gmoSelectionServices::Get())
                        panel->CancelGoto();
                    return true;
                },
                nullptr);
    }
    return true;
}

entHelicoInst* gmoSelectionServices::GetHelicopter() const
{
    const entBuilding* building = dynamic_cast<const entBuilding*>(m_Entity);
    return building != nullptr ? building->GetHelico() : nullptr;
}

void gmoSelectionServices::UpdateHelicopterButtons()
{
    const entHelicoInst* helicopter = GetHelicopter();
    const bool shown = helicopter != nullptr && helicopter->GetKind() != entHelicoInst::KIND_MEDIA;
    for (int32_t i = 0; i < 4; ++i)
    {
        SetShown(m_Helicopter[i], shown && i != GOTO_BUTTON);
        PaintHelicopterButton(m_Helicopter[i], false);
    }
    UnhighlightHelicopters();
    if (helicopter == nullptr)
        return;
    const int32_t mode = helicopter->GetMode();
    if (mode >= 0 && mode < 3)
        PaintHelicopterButton(m_Helicopter[mode], true);
    if (mode == entHelicoInst::MODE_MANUAL)
        SetShown(m_Helicopter[GOTO_BUTTON], shown);
    const_cast<entHelicoInst*>(helicopter)->SetHighlight(true);
}

void gmoSelectionServices::OrderMode(int32_t mode)
{
    if (m_Entity == nullptr || GetHelicopter() == nullptr)
        return;
    entWorldEditCommand::OrderHelicopter(ServicesPlayer(), m_Entity->GetGuid(), mode, 0).Issue();
    UpdateHelicopterButtons();
}

void gmoSelectionServices::StartGoto()
{
    if (m_Entity == nullptr || GetHelicopter() == nullptr)
        return;
    if (genModuleEvent* events = genModuleEvent::Get())
    {
        events->BindAction(s_GotoAction, genModuleEvent::EVENT_CLICDOWNLEFT, genModuleEvent::MODIFIER_NONE);
        events->BindAction(s_CancelAction, genModuleEvent::EVENT_CLICDOWNRIGHT, genModuleEvent::MODIFIER_NONE);
    }
    m_Goto = true;
    UpdateHelicopterButtons();
    PaintHelicopterButton(m_Helicopter[GOTO_BUTTON], true);
}

void gmoSelectionServices::FinishGoto(int32_t x, int32_t y)
{
    if (m_Entity == nullptr)
        return;
    entBase* building = m_Entity;
    const Picker pick = s_Picker != nullptr ? s_Picker : PickWithSelection;
    const entBase* house = pick(x, y);
    // A press beside any house ends the order mode and leaves the orders as they were.
    if (house != nullptr && house->IsKindOf(entCLASS_STANDING) && GetHelicopter() != nullptr)
        entWorldEditCommand::OrderHelicopter(ServicesPlayer(), building->GetGuid(), entWorldEdit::HELICOPTER_GOTO,
                                             house->GetGuid())
            .Issue();
    CancelGoto();
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Select(building);
}

void gmoSelectionServices::CancelGoto()
{
    m_Goto = false;
    PaintHelicopterButton(m_Helicopter[GOTO_BUTTON], false);
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
}

void gmoSelectionServices::Release()
{
    gmoSelectionPanel::Release();
    m_Workers = m_Efficiency = m_WorkerCost = m_WorkersCost = m_BuildingCost = m_Cost = nullptr;
    for (qoWidget*& button : m_Helicopter)
        button = nullptr;
    m_Goto = false;
}

int32_t gmoSelectionServices::Efficiency(const simTransmitter& transmitter, int32_t workers, int32_t jobs)
{
    int32_t best = 0;
    for (uint32_t kind = 0; kind < simTransmitter::KindCount; ++kind)
    {
        const float base = transmitter.GetValue(simTransmitter::GroupImpact, kind);
        const float perWorker = transmitter.GetValue(simTransmitter::GroupImpactByWorker, kind);
        const int32_t full = int32_t(base + perWorker * float(jobs));
        if (full == 0)
            continue;
        best = std::max(best, int32_t(int64_t(int32_t(base + perWorker * float(workers))) * 100 / full));
    }
    return best;
}

void gmoSelectionServices::Show(entBase* entity)
{
    SetShown(m_Destruction, true);
    // The helicopter of the building shown until now goes back to normal, whether the module holds it or not.
    if (entHelicoInst* shown = GetHelicopter(); shown != nullptr && entity != m_Entity)
        shown->SetHighlight(false);
    ShowBuilding(entity, true);
    // Opening the panel updates the helicopter buttons, so a building without a helicopter shows none after
    // one with; closed, they are hidden and no helicopter is highlighted.
    UpdateHelicopterButtons();
    if (entity == nullptr)
        UnhighlightHelicopters();
}

void gmoSelectionServices::Refresh()
{
    if (m_Entity == nullptr)
        return;
    const simJobComponent* jobs = m_Entity->GetJobRecord();
    const int32_t workers = jobs != nullptr ? int32_t(jobs->GetWorkers().size()) : 0;
    const int32_t capacity = jobs != nullptr ? jobs->GetTotalJobs() : 0;
    // The title names the building's own graphic variant.
    FillTitle(m_Entity->GetVariant());
    const proPrototype* prototype = m_Entity->GetPrototype();
    const simTransmitter* transmitter = prototype != nullptr ? prototype->m_Transmitter : nullptr;
    char text[32];
    if (m_Workers != nullptr)
    {
        std::snprintf(text, sizeof(text), "%d/%d", workers, capacity);
        m_Workers->SetText(qkToWideString(qkString(text)));
    }
    if (m_Efficiency != nullptr)
    {
        std::snprintf(text, sizeof(text), "%d %%",
                      transmitter != nullptr ? Efficiency(*transmitter, workers, capacity) : 0);
        m_Efficiency->SetText(qkToWideString(qkString(text)));
    }
    // The running costs: by worker, of all workers, of the building alone, and in all.
    const int32_t byWorker = transmitter != nullptr ? int32_t(transmitter->m_UpkeepCostByWorker) : 0;
    int32_t upkeep = 0;
    entBase::GetUpkeepCost(m_Entity, upkeep);
    gmoSetMoneyText(m_WorkerCost, -double(byWorker));
    gmoSetMoneyText(m_WorkersCost, -double(byWorker) * double(workers));
    gmoSetMoneyText(m_BuildingCost, double(byWorker) * double(workers) - double(upkeep));
    gmoSetMoneyText(m_Cost, -double(upkeep));
}
