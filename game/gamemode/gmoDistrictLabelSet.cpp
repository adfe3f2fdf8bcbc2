// gmoDistrictLabelSet: the district overlay, in which the player buys and resells districts or chooses where to begin.
#include "gmoDistrictLabelSet.h"

#include "entPosing.h"
#include "entWorldEditCommand.h"
#include "genCameraModule.h"
#include "genModuleEvent.h"
#include "gmoConstructionPanel.h"
#include "gmoFindWidget.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "wdMinimapHooks.h"

#include <cstdio>

namespace {

const char* const s_LabelSetOwner = "gmoDistrictLabelSet";
// While one of these is visible, Process keeps the labels hidden, so that they do not show through
// it.
const char* const s_DistrictCovers[3] = {"MENUINGAME_BLACK", "MS_BOXYESNO_BACK", "SAUVEGARDE_ECRAN"};

void ShowDistrictWidget(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

qkUniString DistrictNumber(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return qkToWideString(qkString(text));
}

// The waiting building of the construction panel, or null.
proPrototype* DistrictWaitingPrototype()
{
    const gmoConstructionPanel* construction = gmoConstructionPanel::Get();
    return construction != nullptr ? construction->GetForcedPrototype() : nullptr;
}

// The height comes from the minimap's reference height and not from the cell, so the labels are
// projected from one common plane. The hook must be set before the overlay updates.
P3f DistrictCentreOnGround(const simTerritoryCell* cell)
{
    P3f centre = cell->GetCentre();
    centre.z = wdGetMinimapHooks().m_GetReferenceHeight();
    return centre;
}

// The projection used when s_Projection is null. It scales to the widget manager's screen size, so
// the result can be given directly to a widget's position.
bool DistrictCameraProjection(const P3f& world, float& x, float& y)
{
    const genCameraModule* camera = genCameraModule::Get();
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return camera != nullptr && widgets != nullptr &&
           camera->ProjectToScreen(world, widgets->GetScreenWidth(), widgets->GetScreenHeight(), x, y);
}

// Without a player manager, trades are issued for player 0.
int32_t DistrictTradingPlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? int32_t(players->GetCurrentPlayer()) : 0;
}

// The highest medal reached, -1 before the first.
int32_t DistrictHighestMedal()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetLevelValue() : -1;
}

} // namespace

gmoDistrictLabelSet::gmoDistrictLabelSet()
{
    s_Instance = this;
}

gmoDistrictLabelSet::~gmoDistrictLabelSet()
{
    if (s_Instance == this)
    {
        // The hook is taken back together with the instance. A set that has been replaced leaves
        // both to its successor.
        simGetTerritoryHooks().m_IsDistrictViewShown = nullptr;
        s_Instance = nullptr;
    }
}

// Prepares the templates and leaves the overlay closed. The cloned labels wait for BuildLabels,
// since the number of districts is read when the overlay opens.
bool gmoDistrictLabelSet::Init()
{
    // The territory draws the districts' fills while the overlay is open.
    simGetTerritoryHooks().m_IsDistrictViewShown = [] { return s_Instance != nullptr && s_Instance->m_Open; };
    m_Open = false;
    m_SavedCamera = CAMERA_GAME;
    // Entry 0 of both vectors is the template and at the same time the label of district 0. It
    // must therefore exist before BuildLabels clones from it.
    m_Purchase.assign(1, gmoDistrictLabel());
    m_Resale.assign(1, gmoDistrictLabel());
    m_Purchase[0].Init(true);
    m_Resale[0].Init(false);
    m_Begin = gmoFindWidget("WID_CHOOSE_WHERE_TO_BEGIN", s_LabelSetOwner);
    m_BeginText = gmoFindWidget("WID_CHOOSE_WHERE_TO_BEGIN_TEXT", s_LabelSetOwner);
    if (m_BeginText != nullptr && qoWidgetManager::Get() != nullptr)
        m_BeginText->SetText(qoWidgetManager::Get()->GetTextTable().GetText("TEXT_CHOOSE_WHERE_BEGIN"));
    HideAll();
    ShowDistrictWidget(m_Begin, false);
    return true;
}

// The order matters: the labels must exist before Update, which passes over districts that have
// none.
void gmoDistrictLabelSet::Open()
{
    m_Open = true;
    EnterMode();
    BuildLabels();
    Update();
}

void gmoDistrictLabelSet::EnterMode()
{
    if (genCameraModule* camera = genCameraModule::Get())
    {
        // Read before the switch to the map camera, so that Close can go back to it.
        m_SavedCamera = int32_t(camera->GetCurrentCameraType());
        camera->SetCameraType(CAMERA_MAP, true);
    }
    if (simTerritoryModule* territory = simTerritoryModule::Get())
    {
        territory->SetSelectedCell(nullptr);
        territory->SetNeedUpdate();
    }
    // The invitation to choose a place appears only when a building is waiting for its first
    // district.
    if (DistrictWaitingPrototype() != nullptr)
        ShowDistrictWidget(m_Begin, true);
}

// Grows both vectors to one label per district and keeps them for later openings. With 5 districts
// the first opening clones indices 1 to 4 and the next clones nothing. The two vectors grow
// together, so an index that is valid in one is valid in the other.
void gmoDistrictLabelSet::BuildLabels()
{
    const simTerritoryModule* territory = simTerritoryModule::Get();
    const size_t cells = territory != nullptr ? territory->GetCells().size() : 0;
    if (m_Purchase.empty())
        return;
    for (size_t i = m_Purchase.size(); i < cells; ++i)
    {
        m_Purchase.push_back(gmoDistrictLabel::CloneFor(m_Purchase[0], int32_t(i), true));
        // The two labels of a district share its state boxes: cloned twice, they would bear the same names.
        m_Resale.push_back(gmoDistrictLabel::CloneFor(m_Resale[0], int32_t(i), false));
        for (int32_t k = 0; k < gmoDistrictLabel::STATE_COUNT; ++k)
            m_Resale.back().m_States[k] = m_Purchase.back().m_States[k];
    }
    // Labels beyond the present number of districts are hidden, not destroyed. After a map with 5
    // districts, one with 3 hides indices 3 and 4.
    for (size_t i = cells; i < m_Purchase.size(); ++i)
    {
        m_Purchase[i].Hide();
        m_Resale[i].Hide();
    }
}

void gmoDistrictLabelSet::HideAll() const
{
    for (const gmoDistrictLabel& label : m_Purchase)
        label.Hide();
    for (const gmoDistrictLabel& label : m_Resale)
        label.Hide();
}

// Centres the label on the projected point: a box of 120 by 40 at (500, 300) goes to (440, 280).
// If the projection fails, the label keeps its last position.
void gmoDistrictLabelSet::Place(const gmoDistrictLabel& label, const P3f& centre) const
{
    float x = 0.0f, y = 0.0f;
    const Projection project = s_Projection != nullptr ? s_Projection : DistrictCameraProjection;
    if (!project(centre, x, y))
        return;
    if (label.m_Box != nullptr)
        label.m_Box->SetPositionAndUpdate(x - label.m_Box->GetWidth() * 0.5f, y - label.m_Box->GetHeight() * 0.5f);
    // The state boxes are centred with the size of box 0, so they share one top left corner.
    if (const qoWidget* model = label.m_States[0])
        for (qoWidget* state : label.m_States)
            if (state != nullptr)
                state->SetPositionAndUpdate(x - model->GetWidth() * 0.5f, y - model->GetHeight() * 0.5f);
}

// Rebuilds what is visible from the state of the territory, with nothing remembered from the last
// pass. It runs at each Process while the overlay is open and uncovered, so a changed owner or
// balance shows at once.
void gmoDistrictLabelSet::Update()
{
    const simTerritoryModule* territory = simTerritoryModule::Get();
    if (territory == nullptr)
        return;
    const simTerritory* player = territory->GetPlayerTerritory();
    const bool starting = territory->PlayerHasNoCell();
    const simPlayerManager* players = simPlayerManager::Get();
    const qkVector<simTerritoryCell*>& cells = territory->GetCells();
    for (size_t i = 0; i < cells.size() && i < m_Purchase.size(); ++i)
    {
        const simTerritoryCell* cell = cells[i];
        const gmoDistrictLabel& buy = m_Purchase[i];
        const gmoDistrictLabel& resell = m_Resale[i];
        // Empty entries, orphans and cells with an area under 1 cannot be traded here and show no
        // label.
        if (cell == nullptr || cell->m_Orphan != 0 || cell->m_Area < 1.0f)
        {
            buy.Hide();
            resell.Hide();
            continue;
        }
        const float price = territory->GetTradePrice(cell);
        int32_t reason = REASON_NONE;
        const bool owned = player != nullptr && cell->m_Owner == player;
        // This hides the label of the other kind, and with it the state boxes that the two share.
        // The start branch below shows one again where needed.
        const gmoDistrictLabel& shown = owned ? resell : buy;
        (owned ? buy : resell).Hide();
        ShowDistrictWidget(shown.m_Box, true);
        if (owned)
            reason = cell->m_Occupied != 0 ? REASON_OCCUPIED : REASON_NONE;
        else
        {
            // Distance is tested before money, so a district that is both too far and too dear
            // reports the distance. Without a player territory the distance is not tested, and
            // without a player manager the money is not.
            reason = REASON_TOO_FAR;
            if (player == nullptr || player->IsAdjacentToCell(cell))
                reason = players == nullptr || players->CanAfford(price) ? REASON_NONE : REASON_MONEY;
        }
        const P3f centre = DistrictCentreOnGround(cell);
        Place(shown, centre);
        if (shown.m_Price != nullptr)
        {
            ShowDistrictWidget(shown.m_Price, true);
            shown.m_Price->SetText(DistrictNumber(int32_t(price)));
        }
        // The texts a kind of label lacks are null here and are passed over below.
        qoWidget* refused[3] = {shown.m_ResaleRefused, shown.m_PurchaseRefused, shown.m_TooFar};
        if (reason == REASON_NONE)
        {
            for (qoWidget* text : refused)
                ShowDistrictWidget(text, false);
            ShowDistrictWidget(shown.m_Button, true);
        }
        else
        {
            qkUniString why;
            entPosing::GetErrorText(why, reason);
            // The reason goes into the info string of the refusal texts, while the lines below
            // make just the matching one visible.
            for (qoWidget* text : refused)
                if (text != nullptr)
                    text->SetInfoString(why);
            ShowDistrictWidget(shown.m_ResaleRefused, reason == REASON_OCCUPIED);
            ShowDistrictWidget(shown.m_TooFar, reason == REASON_TOO_FAR);
            ShowDistrictWidget(shown.m_PurchaseRefused, reason == REASON_MONEY);
            ShowDistrictWidget(shown.m_Button, false);
        }
        if (starting)
        {
            // The start of a game: a state box alone, the level's lock or the box to begin there.
            buy.Hide();
            resell.Hide();
            const int32_t level = int32_t(cell->m_RequiredLevel);
            // The next level the player can work for is the medal plus 1. With no medal (-1) a
            // district of level 1 gives 0 < 1 and shows lock box 1; after medal 0 it gives 1 < 1,
            // which is false, and shows box 0.
            const int32_t state =
                DistrictHighestMedal() + 1 < level && level < gmoDistrictLabel::STATE_COUNT ? level : 0;
            ShowDistrictWidget(buy.m_States[state], true);
        }
    }
    // While the player has no district, the button that toggles the main interface is kept hidden.
    if (starting && qoWidgetManager::Get() != nullptr)
        ShowDistrictWidget(qoWidgetManager::Get()->FindWidget("BUT_NP_TOGGLEMAININTERFACE"), false);
}

// Trades the district through a world edit command and does not change the cell itself. The price
// is worked out again at the click, since the one on the label is shown as a whole number.
void gmoDistrictLabelSet::BuyOrResell(int32_t index)
{
    simTerritoryModule* territory = simTerritoryModule::Get();
    if (territory == nullptr || index < 0 || size_t(index) >= territory->GetCells().size())
        return;
    simTerritoryCell* cell = territory->GetCells()[size_t(index)];
    if (cell == nullptr)
        return;
    const float price = territory->GetTradePrice(cell);
    if (cell->m_Owner != nullptr)
    {
        entWorldEditCommand::TradeDistrict(DistrictTradingPlayer(), cell->m_Identifier.c_str(), false, price).Issue();
        territory->SetNeedUpdate();
        return;
    }
    // At the start of a game a locked district is refused: with medal -1 and level 1, 0 < 1
    // returns. Once the player has a cell, this test no longer applies.
    if (territory->PlayerHasNoCell() && DistrictHighestMedal() + 1 < int32_t(cell->m_RequiredLevel))
        return;
    // When the command is not accepted the overlay stays open as it was, and no placement starts.
    if (!entWorldEditCommand::TradeDistrict(DistrictTradingPlayer(), cell->m_Identifier.c_str(), true, price).Issue())
        return;
    territory->SetNeedUpdate();
    ContinuePlacement(cell);
}

// Goes from the purchase straight to placing the building that was waiting. With none waiting, the
// overlay stays open for further trades.
void gmoDistrictLabelSet::ContinuePlacement(const simTerritoryCell* cell)
{
    proPrototype* waiting = DistrictWaitingPrototype();
    if (waiting == nullptr || cell == nullptr)
        return;
    // Both camera values are set before Close, which reads them to move the game camera to the
    // district just bought.
    m_CameraTarget = DistrictCentreOnGround(cell);
    m_SavedCamera = CAMERA_GAME;
    Close(true);
    // Placement mode 0 starts, then takes the waiting prototype: starting clears the prototype.
    if (entPosing* posing = entPosing::Get())
    {
        posing->StartPosing(0, false);
        posing->SetPrototype(waiting);
    }
}

// Leaves the overlay. With restoreCamera false the camera stays where it is, and the labels and
// the invitation are still put away.
void gmoDistrictLabelSet::Close(bool restoreCamera)
{
    m_Open = false;
    HideAll();
    if (restoreCamera)
        if (genCameraModule* camera = genCameraModule::Get())
        {
            // With a building waiting, the camera also turns to m_CameraTarget; otherwise it just
            // returns to its former type.
            if (DistrictWaitingPrototype() != nullptr)
                camera->SetCameraTypeAndLookAt(m_SavedCamera, m_CameraTarget);
            else
                camera->SetCameraType(m_SavedCamera, true);
        }
    if (simTerritoryModule* territory = simTerritoryModule::Get())
        territory->SetNeedUpdate();
    ShowDistrictWidget(m_Begin, false);
}

void gmoDistrictLabelSet::CloseForPlacement()
{
    if (m_Open)
        Close(true);
    m_Open = false;
    // Reset after Close, because Close still needs the saved type to restore the camera.
    m_SavedCamera = CAMERA_GAME;
}

// Finds the covers on demand and keeps the ones it has found. A cover that does not exist yet is
// looked for again at the next call.
bool gmoDistrictLabelSet::IsCovered()
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    for (int32_t i = 0; i < 3; ++i)
        if (m_Covers[i] == nullptr && widgets != nullptr)
            m_Covers[i] = widgets->FindWidget(s_DistrictCovers[i]);
    // Visibility is asked of the whole tree, since a cover may be switched on while its parent is
    // hidden.
    for (const qoWidget* cover : m_Covers)
        if (cover != nullptr && cover->IsVisibleInTree())
            return true;
    return false;
}

// Hiding the labels under a cover leaves m_Open set, so they return by themselves through Update
// when the cover goes.
void gmoDistrictLabelSet::Process()
{
    if (!m_Open)
        return;
    if (IsCovered())
        HideAll();
    else
        Update();
}

// The click handler of the buttons and of state box 0. It reports the click as handled even when
// the overlay is closed.
bool gmoDistrictLabelSet::OnDistrictClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (s_Instance == nullptr || !s_Instance->m_Open)
        return true;
    // A widget without a number gives -1, which BuyOrResell turns away.
    s_Instance->BuyOrResell(gmoUserValue::GetNumberOr(widget, -1));
    if (genModuleEvent* events = genModuleEvent::Get())
        events->ClearButtonState(0);
    return true;
}
