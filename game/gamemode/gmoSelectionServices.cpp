// gmoSelectionServices: the services selection panel: a service building's workers, efficiency and costs.
#include "gmoSelectionServices.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entWorldEdit.h"
#include "entWorldEditCommand.h"
#include "genModuleEvent.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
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

// Fills a panel for one selected building and turns its helicopter buttons into orders. Init
// stores the widget pointers and clones one band for each culture, Show changes the building, and
// Refresh rewrites the figures from the job record and the prototype's transmitter. Clicks and the
// two mouse actions arrive in plain functions that reach the panel through Get(). A flight order
// spans several events: StartGoto binds the mouse presses, then FinishGoto or CancelGoto puts the
// default bindings back. Release drops the pointers, so Init has to run again before the panel can
// write anything.
const char* const s_ServicesOwner = "gmoSelectionServices";
// The index carries meaning: entries 0 to 2 are the mode numbers handed to OrderMode, and entry 3
// is GOTO_BUTTON. Reordering the names would change which order a button sends.
const char* const s_HelicopterButtons[4] = {"BUT_INT_SERVICES_HELICO_AUTO", "BUT_INT_SERVICES_HELICO_PLAYER",
                                            "BUT_INT_SERVICES_HELICO_WAITBASE", "BUT_INT_SERVICES_HELICO_PLAYER_GOTO"};
// Indexed by the result of ServiceIcon, so both must keep the same order.
const char* const s_ServiceIcons[6] = {"BOX_INT_SERVICES_PROCUREMENT", "BOX_INT_SERVICES_HEALTH",
                                       "BOX_INT_SERVICES_SAFETY",      "BOX_INT_SERVICES_EDUCATION",
                                       "BOX_INT_SERVICES_ENVIRONMENT", "BOX_INT_SERVICES_LOISIR"};
// Indexed by culture number. BuildBands puts these words into widget names, so they have to match
// the interface's spelling.
const char* const s_ServiceCultures[6] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};
const char* const s_GotoAction = "OnOrderHelicoGoto";
const char* const s_CancelAction = "OnOrderHelicoCancel";
constexpr int32_t GOTO_BUTTON = 3;

// Gives the player number that goes into each helicopter order, 0 when there is no player manager.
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

// Full red and green without blue gives yellow; with blue at 255 the button is back to white.
void PaintHelicopterButton(qoWidget* button, bool yellow)
{
    if (button != nullptr)
        button->SetColor(255, 255, yellow ? 0 : 255, 255);
}

// One handler serves all four buttons and tells them apart by widget name. The first three go to
// OrderMode with their table index, the last to StartGoto.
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

// The pick FinishGoto uses while no picker has been set; without a selection module it finds
// nothing, which then counts as a press beside any house.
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
    // Only the registered panel clears the pointer. If a second panel was made before this one
    // goes, Get() keeps returning the second.
    if (s_Instance == this)
        s_Instance = nullptr;
}

// A widget that isn't found doesn't make Init fail: it returns true in every case, so code that
// dereferences a stored pointer has to test it first.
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
    for (int32_t i = 0; i < 6; ++i)
        m_Icons[i] = gmoFindWidget(s_ServiceIcons[i], s_ServicesOwner);
    m_Benefit = gmoFindWidget("BOX_INT_SERVICES_BUDGET_BENEFIT_DEMOGRAPHY", s_ServicesOwner);
    m_BenefitBox = gmoFindWidget("BOX_INTERFACE_SERVICES_BUDGET_BENEFIT", s_ServicesOwner);
    m_UtilitiesBox = gmoFindWidget("BOX_INTERFACE_SERVICES_UTILITIES", s_ServicesOwner);
    m_Electricity = gmoFindWidget("BOX_INT_SERVICES_ELECTRICITY", s_ServicesOwner);
    m_Waste = gmoFindWidget("BOX_INT_SERVICES_WASTE", s_ServicesOwner);
    SetShown(gmoFindWidget("BOX_INTERFACE_SERVICES_BACK", s_ServicesOwner), false);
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
        // An action that is already known is not registered again, so a repeated Init adds no
        // second callback. The callbacks hold no panel pointer but ask Get() at each call, and so
        // act on whichever panel is registered then.
        if (events->FindAction(s_GotoAction) < 0)
            events->SetActionEventCallback(
                s_GotoAction,
                [](const void* data, void*) {
                    gmoSelectionServices* panel = gmoSelectionServices::Get();
                    if (panel == nullptr || data == nullptr)
                        return false;
                    // The cast relies on the action being bound to an event that delivers a
                    // genEventPosition; StartGoto binds it to the left press.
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
    // Comes after the common widgets are looked up, because the bands are cloned under m_Root and
    // BuildBands gives up without it.
    BuildBands();
    return true;
}

// Clones BACK2 once for each culture, then fills each clone with a row of job cases and a row of
// worker cases. The clone's number ends up in the names of its widgets: for culture 2 the code
// looks for names ending in ALLAM_012 for the job slot and ALLAM2 for the worker slot.
void gmoSelectionServices::BuildBands()
{
    const char* const backs[3] = {"BOX_INTERFACE_BANDEAU_SERVICES_BACK1", "BOX_INTERFACE_BANDEAU_SERVICES_BACK2",
                                  "BOX_INTERFACE_BANDEAU_SERVICES_BACK3"};
    for (int32_t i = 0; i < 3; ++i)
        m_Backs[i] = gmoFindWidget(backs[i], s_ServicesOwner);
    qoWidget* model = m_Backs[1];
    // The bands then stay null and FillBands skips them.
    if (model == nullptr || m_Root == nullptr)
        return;
    for (int32_t c = 0; c < CULTURES; ++c)
    {
        qoWidget* band = gmoCloneWidgetTree(model, m_Root, c);
        m_Bands[c] = band;
        SetShown(band, false);
        if (band == nullptr)
            continue;
        // The longest name built here has 50 characters (LOWLIFE in the job format), so 96 leaves
        // room. A longer name would be cut by snprintf and its widget not found.
        char name[96];
        // Each band is looked up with the icons of all six cultures, and only its own is left
        // visible: band 2 shows ALLAM2 and hides SUIT2, PREPPY2 and the others.
        for (int32_t other = 0; other < CULTURES; ++other)
        {
            std::snprintf(name, sizeof(name), "BOX_INT_BAND_SERVICES_CULT_EMPLOYE_ICO_%s%d", s_ServiceCultures[other],
                          c);
            SetShown(gmoFindWidget(name, s_ServicesOwner), other == c);
        }
        const char* const formats[2] = {"BOX_INT_BAND_SERVICES_CASE_TRAVAILLEUR_%s_01%d",
                                        "BOX_INT_BAND_SERVICES_CASE_TRAVAILLEUR_%s%d"};
        // Kind 0 fills m_JobCases and kind 1 m_WorkerCases, so the order of the two formats
        // matters.
        for (int32_t kind = 0; kind < 2; ++kind)
        {
            std::snprintf(name, sizeof(name), formats[kind], s_ServiceCultures[c], c);
            qoWidget* slot = gmoFindWidget(name, s_ServicesOwner);
            // The slot is only a template; its clones are what FillBands shows.
            SetShown(slot, false);
            for (int32_t j = 0; j < BAND_CASES && slot != nullptr; ++j)
            {
                qoWidget* clone = gmoCloneWidgetTree(slot, band, j);
                (kind == 0 ? m_JobCases : m_WorkerCases)[c][j] = clone;
                if (clone == nullptr)
                    continue;
                // Lays the clones side by side from the slot's own place: with a slot at x 100 and
                // 20 wide, clone 0 stays at 100 and clone 3 goes to 160.
                clone->SetPositionAndUpdate(slot->GetX() + float(j) * slot->GetWidth(), slot->GetY());
                // No citizen is attached until FillBands sets one, and job cases never get one
                // although they share the click handler.
                gmoUserValue::Clear(clone);
                clone->CreateCallbackTable()->m_OnButtonUp = OnWorkerCaseClick;
                SetShown(clone, false);
            }
        }
    }
}

// The tests run in order of priority and the first hit wins, so a transmitter with kinds 3 and 5
// gets icon 3, not 1. Kind 1 counts only without kind 6: with both, and none of the earlier kinds,
// the result is 0. Negative impacts count as present too.
int32_t gmoSelectionServices::ServiceIcon(const simTransmitter& transmitter)
{
    // A kind is present when its impact, or its impact by worker, is not 0.
    auto present = [&transmitter](uint32_t kind) {
        return transmitter.GetValue(simTransmitter::GroupImpact, kind) != 0.0f ||
               transmitter.GetValue(simTransmitter::GroupImpactByWorker, kind) != 0.0f;
    };
    if (present(3))
        return 3;
    if (present(5))
        return 1;
    if (present(0))
        return 4;
    if (present(4))
        return 5;
    if (present(1) && !present(6))
        return 2;
    return 0;
}

// Needs a non-null m_Entity, which Refresh checks before calling. Visible bands are stacked from
// BACK2's y downwards and hidden ones take no room: with top 100, bands 30 high and jobs for
// cultures 0 and 3 only, the bands go to 100 and 130 and BACK3 to 160.
void gmoSelectionServices::FillBands()
{
    const simJobComponent* jobs = m_Entity->GetJobRecord();
    const float top = m_Backs[1] != nullptr ? m_Backs[1]->GetY() : 0.0f;
    float y = top;
    qkVector<simCitoyen*> workers;
    for (int32_t c = 0; c < CULTURES; ++c)
    {
        qoWidget* band = m_Bands[c];
        const int32_t count = jobs != nullptr ? jobs->GetJobsOfCulture(c) : 0;
        if (band == nullptr)
            continue;
        // Also covers a building without a job record, whose count is 0; past this point jobs is
        // known to be non-null.
        if (count < 1)
        {
            SetShown(band, false);
            continue;
        }
        SetShown(band, true);
        // The vector is shared by all cultures, so it is emptied before each one is read.
        workers.clear();
        jobs->GetWorkersOfCulture(c, workers);
        // A band has seven cases, so jobs and workers beyond the seventh are not drawn. With 3
        // jobs and 2 workers, three job cases and two worker cases show.
        for (int32_t j = 0; j < BAND_CASES; ++j)
        {
            SetShown(m_JobCases[c][j], j < count);
            // The second test keeps a worker from appearing where no job case is shown. Cases
            // without a worker have their user value cleared below, so they don't keep the citizen
            // of an earlier fill.
            const bool worker = size_t(j) < workers.size() && j < count;
            SetShown(m_WorkerCases[c][j], worker);
            if (worker)
                gmoUserValue::SetPointer(m_WorkerCases[c][j], gmoUserKind::Citizen, workers[size_t(j)]);
            else
                gmoUserValue::Clear(m_WorkerCases[c][j]);
        }
        band->SetPositionAndUpdate(band->GetX(), y);
        y += band->GetHeight();
    }
    if (m_Backs[2] != nullptr)
        m_Backs[2]->SetPositionAndUpdate(m_Backs[2]->GetX(), y);
}

void gmoSelectionServices::PlaceBenefit(bool shown)
{
    // The plant figures go under the benefit, or take its place; the destruction button goes under them.
    SetShown(m_BenefitBox, shown);
    if (m_BenefitBox == nullptr || m_UtilitiesBox == nullptr || m_Root == nullptr)
        return;
    const float left = m_Root->GetX();
    // With the benefit box at y 200 and 40 high, the plant figures go to 240 when it is shown and
    // to 200 when it is not. The destruction button is placed afterwards because it reads the
    // position set here.
    m_UtilitiesBox->SetPositionAndUpdate(left, m_BenefitBox->GetY() + (shown ? m_BenefitBox->GetHeight() : 0.0f));
    if (m_Destruction != nullptr)
        m_Destruction->SetPositionAndUpdate(left, m_UtilitiesBox->GetY() + m_UtilitiesBox->GetHeight());
}

entHelicoInst* gmoSelectionServices::GetHelicopter() const
{
    // The cast gives null for a null entity as well as for one that is not an entBuilding, so
    // callers need only test the result.
    const entBuilding* building = dynamic_cast<const entBuilding*>(m_Entity);
    return building != nullptr ? building->GetHelico() : nullptr;
}

// Rebuilds the state of all four buttons from the helicopter itself: everything is hidden or
// painted white first, then the current mode is picked out. A media helicopter gets no buttons but
// is still highlighted.
void gmoSelectionServices::UpdateHelicopterButtons()
{
    const entHelicoInst* helicopter = GetHelicopter();
    const bool shown = helicopter != nullptr && helicopter->GetKind() != entHelicoInst::KIND_MEDIA;
    for (int32_t i = 0; i < 4; ++i)
    {
        SetShown(m_Helicopter[i], shown && i != GOTO_BUTTON);
        PaintHelicopterButton(m_Helicopter[i], false);
    }
    // Comes before the early return, so a building without a helicopter leaves none highlighted.
    UnhighlightHelicopters();
    if (helicopter == nullptr)
        return;
    const int32_t mode = helicopter->GetMode();
    // The mode is used as an array index; other values paint no button.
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
    // The last argument is the target house, 0 here because a mode change has none. The buttons
    // are then redrawn from the helicopter's own mode, not from the one asked for.
    entWorldEditCommand::OrderHelicopter(ServicesPlayer(), m_Entity->GetGuid(), mode, 0).Issue();
    UpdateHelicopterButtons();
}

void gmoSelectionServices::StartGoto()
{
    if (m_Entity == nullptr || GetHelicopter() == nullptr)
        return;
    if (genModuleEvent* events = genModuleEvent::Get())
    {
        // Takes over both mouse presses until CancelGoto restores the defaults.
        events->BindAction(s_GotoAction, genModuleEvent::EVENT_CLICDOWNLEFT, genModuleEvent::MODIFIER_NONE);
        events->BindAction(s_CancelAction, genModuleEvent::EVENT_CLICDOWNRIGHT, genModuleEvent::MODIFIER_NONE);
    }
    m_Goto = true;
    UpdateHelicopterButtons();
    // Has to follow UpdateHelicopterButtons, which paints all four buttons white.
    PaintHelicopterButton(m_Helicopter[GOTO_BUTTON], true);
}

void gmoSelectionServices::FinishGoto(int32_t x, int32_t y)
{
    if (m_Entity == nullptr)
        return;
    // Kept apart from m_Entity so that the building selected again at the end is the one the order
    // began with.
    entBase* building = m_Entity;
    const Picker pick = s_Picker != nullptr ? s_Picker : PickWithSelection;
    const entBase* house = pick(x, y);
    // A press beside any house ends the order mode and leaves the orders as they were.
    if (house != nullptr && house->IsKindOf(entCLASS_STANDING) && GetHelicopter() != nullptr)
        entWorldEditCommand::OrderHelicopter(ServicesPlayer(), building->GetGuid(), entWorldEdit::HELICOPTER_GOTO,
                                             house->GetGuid())
            .Issue();
    // Ends the mode whether or not an order was sent, and before the selection changes.
    CancelGoto();
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Select(building);
}

// Also the last step of a successful order, not just of a right press. It only repaints the GOTO
// button and leaves its visibility alone.
void gmoSelectionServices::CancelGoto()
{
    m_Goto = false;
    PaintHelicopterButton(m_Helicopter[GOTO_BUTTON], false);
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
}

void gmoSelectionServices::Release()
{
    // The base class drops its share first; the rest only sets pointers to null and deletes no
    // widget here.
    gmoSelectionPanel::Release();
    m_Workers = m_Efficiency = m_WorkerCost = m_WorkersCost = m_BuildingCost = m_Cost = nullptr;
    m_Benefit = m_BenefitBox = m_UtilitiesBox = m_Electricity = m_Waste = nullptr;
    for (qoWidget*& icon : m_Icons)
        icon = nullptr;
    for (qoWidget*& back : m_Backs)
        back = nullptr;
    for (int32_t c = 0; c < CULTURES; ++c)
    {
        m_Bands[c] = nullptr;
        for (int32_t j = 0; j < BAND_CASES; ++j)
            m_JobCases[c][j] = m_WorkerCases[c][j] = nullptr;
    }
    for (qoWidget*& button : m_Helicopter)
        button = nullptr;
    m_Goto = false;
}

// With base 10, 5 by worker, 4 jobs and 2 workers, full is 30 and the present impact 20, which
// gives 2000 / 30 = 66. Two negative impacts also give a positive percentage, while a negative
// ratio loses to the starting 0.
int32_t gmoSelectionServices::Efficiency(const simTransmitter& transmitter, int32_t workers, int32_t jobs)
{
    int32_t best = 0;
    for (uint32_t kind = 0; kind < simTransmitter::KindCount; ++kind)
    {
        const float base = transmitter.GetValue(simTransmitter::GroupImpact, kind);
        const float perWorker = transmitter.GetValue(simTransmitter::GroupImpactByWorker, kind);
        const int32_t full = int32_t(base + perWorker * float(jobs));
        // Avoids a division by zero, also for an impact such as 0.6 that truncates to 0.
        if (full == 0)
            continue;
        // The product is made in 64 bits, since an impact above about 21 million times 100 would
        // overflow 32.
        best = std::max(best, int32_t(int64_t(int32_t(base + perWorker * float(workers))) * 100 / full));
    }
    return best;
}

void gmoSelectionServices::Show(entBase* entity)
{
    // Shown again for each building, because HideDestructionWhenProtected below may have hidden it
    // for the previous one.
    SetShown(m_Destruction, true);
    // The helicopter of the building shown until now goes back to normal, whether the module holds it or not.
    if (entHelicoInst* shown = GetHelicopter(); shown != nullptr && entity != m_Entity)
        shown->SetHighlight(false);
    if (entity != nullptr)
    {
        SetShown(m_Backs[0], true);
        SetShown(m_Backs[2], true);
    }
    // The previous helicopter has to be dealt with before this call, because GetHelicopter reads
    // m_Entity and this is where the entity changes.
    ShowBuilding(entity, true);
    HideDestructionWhenProtected(true);
    // Opening the panel updates the helicopter buttons, so a building without a helicopter shows none after
    // one with; closed, they are hidden and no helicopter is highlighted.
    UpdateHelicopterButtons();
    if (entity == nullptr)
        UnhighlightHelicopters();
}

// Rewrites the whole panel from the building's present state. A missing job record counts as 0
// workers and 0 jobs, and a missing transmitter as 0 % and no cost by worker.
void gmoSelectionServices::Refresh()
{
    if (m_Entity == nullptr)
        return;
    const simJobComponent* jobs = m_Entity->GetJobRecord();
    const int32_t workers = jobs != nullptr ? int32_t(jobs->GetWorkers().size()) : 0;
    const int32_t capacity = jobs != nullptr ? jobs->GetTotalJobs() : 0;
    // The title names the building's own graphic variant, and says when it has no address.
    FillTitle(m_Entity->GetVariant(), true);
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
    // With 10 by worker, 3 workers and an upkeep of 50, the four lines read -10, -30, -20 and -50:
    // the second and third add up to the fourth. The products are made as doubles, so they cannot
    // overflow before gmoSetMoneyText limits them.
    gmoSetMoneyText(m_WorkerCost, -double(byWorker));
    gmoSetMoneyText(m_WorkersCost, -double(byWorker) * double(workers));
    gmoSetMoneyText(m_BuildingCost, double(byWorker) * double(workers) - double(upkeep));
    gmoSetMoneyText(m_Cost, -double(upkeep));
    // Without a transmitter the icons stay as they were.
    if (transmitter != nullptr)
    {
        const int32_t icon = ServiceIcon(*transmitter);
        for (int32_t i = 0; i < 6; ++i)
            SetShown(m_Icons[i], i == icon);
    }
    // The demography benefit, less the upkeep, for a building that draws one.
    const bool benefit = prototype != nullptr && int32_t(prototype->m_IncomeMaxByDemography) > 0;
    if (benefit)
        gmoSetMoneyText(m_Benefit, double(entBase::ComputeDemographyIncome(m_Entity)) - double(upkeep));
    else if (m_Benefit != nullptr)
        m_Benefit->SetText(qkUniString());
    PlaceBenefit(benefit);
    FillBands();
    FillEnergy(m_Electricity, m_Waste, workers);
}
