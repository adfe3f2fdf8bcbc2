// gmoSelectionRoad: the road selection panel: the selected segment's type, costs, length, traffic and conversions.
#include "gmoSelectionRoad.h"

#include "entWorldEditCommand.h"
#include "gmoFindWidget.h"
#include "gmoUserValue.h"
#include "lcDataHandlerL.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "uniSelectionModule.h"

#include <cstdio>

namespace {

// Drives the road panel from the road manager's current segment, which is looked up anew on each
// opening and each click and not stored in the panel. Show fills the texts and lets UpdateButtons
// decide which conversions are offered. A click goes through the static handler to Convert, which
// works out the target type again, issues the edit command and then renews the selection.
// TargetType is the single table of allowed type changes, used both for offering and for
// converting, so buttons and clicks follow the same rules.
const char* const s_RoadOwner = "gmoSelectionRoad";

qkUniString RoadText(const char* key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

// The localised label, a blank and the whole amount.
qkUniString RoadLabelAndAmount(const char* key, int32_t amount)
{
    qkUniString text = RoadText(key);
    char number[24];
    std::snprintf(number, sizeof(number), " %d", amount);
    text.Append(qkToWideString(qkString(number)));
    return text;
}

qkUniString RoadNumber(int32_t value)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%d", value);
    return qkToWideString(qkString(number));
}

srdMeshSegment* SelectedSegment()
{
    const srdRoadManager* roads = srdRoadManager::Get();
    return roads != nullptr ? roads->GetCurrentSegment() : nullptr;
}

// Without a current player the money counts as 0, so a conversion with a price above zero is not
// affordable.
float PlayerMoney()
{
    const simPlayerManager* players = simPlayerManager::Get();
    const simPlayer* player = players != nullptr ? players->GetCurrentPlayerRecord() : nullptr;
    return player != nullptr ? player->GetMoney() : 0.0f;
}

int32_t RoadPlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? int32_t(players->GetCurrentPlayer()) : 0;
}

// Changes only whether the button reacts; SetShown would change its visibility along with it.
void SetRoadButtonEnabled(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetEnable(on);
}

} // namespace

gmoSelectionRoad::gmoSelectionRoad()
{
    s_Instance = this;
}

gmoSelectionRoad::~gmoSelectionRoad()
{
    // Clears the shared pointer only if it still refers to this panel, so destroying an older
    // panel cannot unregister a newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionRoad::Init()
{
    FindCommon(s_RoadOwner, "BOX_INTERFACE_ROAD", "BUT_INT_ROAD_DESTRUCTION", nullptr, nullptr);
    m_Upgrade = gmoFindWidget("BUT_INT_ROAD_UPGRADE", s_RoadOwner);
    m_Downgrade = gmoFindWidget("BUT_INT_ROAD_DOWNGRADE", s_RoadOwner);
    m_WithTrees = gmoFindWidget("BUT_INT_ROAD_WITH_TREES", s_RoadOwner);
    m_NoTrees = gmoFindWidget("BUT_INT_ROAD_NO_TREES", s_RoadOwner);
    m_Type = gmoFindWidget("BOX_INT_ROAD_TYPE", s_RoadOwner);
    m_Costs = gmoFindWidget("BOX_INT_ROAD_COUTS", s_RoadOwner);
    m_Traffic = gmoFindWidget("BOX_INT_ROAD_TRAFIC", s_RoadOwner);
    m_Length = gmoFindWidget("BOX_INT_ROAD_LONG", s_RoadOwner);
    // All four buttons share one handler and carry their conversion as a user number. Both tree
    // buttons carry TREES, because the segment's type alone decides whether trees are added or
    // removed.
    const struct
    {
        qoWidget* m_Button;
        Conversion m_Conversion;
    } buttons[] = {{m_Upgrade, UPGRADE}, {m_Downgrade, DOWNGRADE}, {m_WithTrees, TREES}, {m_NoTrees, TREES}};
    for (const auto& b : buttons)
        if (b.m_Button != nullptr)
        {
            gmoUserValue::SetNumber(b.m_Button, b.m_Conversion);
            b.m_Button->CreateCallbackTable()->m_OnButtonUp = OnConversionClick;
        }
    SetShown(m_Upgrade, true);
    SetShown(m_Downgrade, true);
    return true;
}

// Types 0, 1 and 2 form the upgrade ladder, and type 3 is the variant of type 0 with trees.
// Upgrading type 3 therefore leads to 1, just as upgrading type 0 does, while type 2 has no
// upgrade and types 0 and 3 have no downgrade. TREES swaps 0 and 3 and gives -1 for the others.
int32_t gmoSelectionRoad::TargetType(Conversion conversion, int32_t type)
{
    switch (conversion)
    {
    case UPGRADE:
        return type == 3 ? 1 : type == 0 || type == 1 ? type + 1 : -1;
    case DOWNGRADE:
        return type == 1 || type == 2 ? type - 1 : -1;
    case TREES:
        return type == 0 ? 3 : type == 3 ? 0 : -1;
    }
    return -1;
}

// The bounds belong to the upper level: exactly 0.2f is medium and exactly 0.7f is high.
const char* gmoSelectionRoad::TrafficKey(float traffic)
{
    return traffic < 0.2f ? "TEXT_TRAFIC_LOW" : traffic < 0.7f ? "TEXT_TRAFIC_MEDIUM" : "TEXT_TRAFIC_HIGH";
}

void gmoSelectionRoad::Show(entBase*)
{
    const srdMeshSegment* segment = SelectedSegment();
    // Puts the box against the right edge, 50 below the top: a box 300 wide on a screen 1920 wide
    // starts at x = 1620.
    if (m_Root != nullptr && m_Root->GetParent() != nullptr && qoWidgetManager::Get() != nullptr)
        m_Root->SetRelativePosition(qoWidgetManager::Get()->GetScreenWidth() - m_Root->GetWidth(), 50.0f);
    SetShown(m_Root, true);
    if (segment == nullptr)
        return;
    const int32_t type = segment->GetType();
    // Type 3 shares the text of type 0, since the two differ only in their trees.
    if (m_Type != nullptr)
        m_Type->SetText(RoadText(type == 2 ? "ROADS2_TYPE3" : type == 1 ? "ROADS2_TYPE2" : "ROADS2_TYPE1"));
    if (m_Costs != nullptr)
        m_Costs->SetText(RoadNumber(int32_t(segment->GetUpkeepCost())));
    // The length is divided by 100 and truncated, so 12345 is shown as 123.
    if (m_Length != nullptr)
        m_Length->SetText(RoadNumber(int32_t(segment->GetLength() * 0.01f)));
    if (m_Destruction != nullptr)
        m_Destruction->SetInfoString(
            RoadLabelAndAmount("TEXT_DESTRUCTION_COST", int32_t(segment->GetDestructionCost())));
    if (m_Traffic != nullptr)
        m_Traffic->SetText(RoadText(TrafficKey(segment->GetTrafficWeight())));
    UpdateButtons(*segment);
}

void gmoSelectionRoad::UpdateButtons(const srdMeshSegment& segment)
{
    const int32_t type = segment.GetType();
    const bool bridge = segment.IsBridge();
    const float money = PlayerMoney();
    // An offered conversion is enabled with its price when the player can pay it, else disabled with the
    // refusal; one not offered is disabled without text (the tree buttons hidden).
    auto offer = [&](qoWidget* button, int32_t target, const char* label) {
        if (button == nullptr)
            return;
        // SetShown also enables the button, so the affordability check has to come after it.
        SetShown(button, true);
        const float price = segment.GetConversionPrice(target);
        // The full price is compared but the label truncates it: a price of 250.75 is refused at
        // 250 money, and at 251 it is offered as 250.
        const bool affordable = price <= money;
        SetRoadButtonEnabled(button, affordable);
        button->SetInfoString(affordable ? RoadLabelAndAmount(label, int32_t(price))
                                         : RoadText("POSINGERROR_NOTENOUGHGOLD"));
    };
    auto refuse = [&](qoWidget* button, bool visible) {
        if (button == nullptr)
            return;
        button->SetVisible(visible);
        SetRoadButtonEnabled(button, false);
        button->SetInfoString(qkUniString());
    };
    // A bridge gets -1 for both directions, which hides the two buttons. On an ordinary road a
    // direction without a target, such as upgrading type 2, keeps its button visible but disabled.
    const int32_t down = bridge ? -1 : TargetType(DOWNGRADE, type);
    const int32_t up = bridge ? -1 : TargetType(UPGRADE, type);
    if (down >= 0)
        offer(m_Downgrade, down, "TEXT_DOWNGRADE_COST");
    else
        refuse(m_Downgrade, !bridge);
    if (up >= 0)
        offer(m_Upgrade, up, "TEXT_UPGRADE_COST");
    else
        refuse(m_Upgrade, !bridge);
    // Both tree buttons are hidden first, so that at most one comes back: removal for type 3,
    // planting for type 0.
    for (qoWidget* button : {m_NoTrees, m_WithTrees})
    {
        SetShown(button, false);
        if (button != nullptr)
            button->SetInfoString(qkUniString());
    }
    if (!bridge && type == 3)
        offer(m_NoTrees, 0, "TEXT_DOWNGRADE_COST");
    else if (!bridge && type == 0)
        offer(m_WithTrees, 3, "TEXT_UPGRADE_COST");
}

bool gmoSelectionRoad::Convert(Conversion conversion)
{
    srdMeshSegment* segment = SelectedSegment();
    if (segment == nullptr)
        return false;
    // The target is worked out again from the segment as it is now. A conversion that does not
    // apply ends here, with the click handled and the selection kept.
    const int32_t target = segment->IsBridge() ? -1 : TargetType(conversion, segment->GetType());
    if (target < 0)
        return true;
    // The midpoint is taken before the edit is issued, because the conversion rebuilds the segment
    // and the old one may no longer be there to ask. Ends at (0, 0) and (100, 40) give (50, 20),
    // where the new segment is looked for.
    P3f middle;
    if (segment->GetStart() != nullptr && segment->GetEnd() != nullptr)
        middle = (segment->GetStart()->GetPosition() + segment->GetEnd()->GetPosition()) * 0.5f;
    const float price = segment->GetConversionPrice(target);
    // The edit checks the price and the money where it runs: not enough money converts nothing.
    if (price <= PlayerMoney())
        entWorldEditCommand::RetypeRoadSegment(RoadPlayer(), segment->m_nSerial, target, price).Issue();
    // The old selection has to end before the segment at the midpoint is picked; this also happens
    // when the money was short and no edit was issued.
    if (uniSelectionModule* selection = uniSelectionModule::Get())
    {
        selection->Unselect(nullptr, true);
        selection->ReselectRoadAt(middle.x, middle.y);
    }
    return true;
}

bool gmoSelectionRoad::OnConversionClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    if (s_Instance == nullptr)
        return false;
    // UPGRADE is the fallback for a widget without a stored number.
    return s_Instance->Convert(Conversion(gmoUserValue::GetNumberOr(widget, UPGRADE)));
}

// Overrides the base version, which would call Show(nullptr): here Show ignores its argument and
// would open the box.
void gmoSelectionRoad::Hide()
{
    SetShown(m_Root, false);
}
