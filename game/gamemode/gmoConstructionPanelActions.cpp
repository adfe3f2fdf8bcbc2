// gmoConstructionPanelActions: the construction panel's availability pass, its presses (cascades, road types,
// demolition, districts), placement of buildings, bonus and forced placement, and the culture sniffer.
#include "gmoConstructionPanel.h"

#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "wdMessageCodes.h"

namespace {

// The placement modes and cursors the panel starts.
constexpr int32_t s_ModeBuilding = 0;
constexpr int32_t s_ModeRoadBuilding = 1;
constexpr int32_t s_ModeRoad = 9;
constexpr int32_t s_ModeCarpet = 10;
constexpr int32_t s_CursorDestruction = 7;
// The road types of the four road buttons, by index.
constexpr int32_t s_RoadTypes[4] = {0, 3, 1, 2};

// Looks the widget up by name at each call, so nothing has to be kept in step with the widget
// manager. Without a manager or a widget of that name it does nothing.
void HideAnimationWidget()
{
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        if (qoWidget* animation = widgets->FindWidget(qkString("ANIMATION_MODEL1")))
            animation->SetVisibleAndEnable(false);
}

// Visits the children before the node itself, so a visitor sees a parent only after its whole
// subtree. The node must not be null.
void ForEachNode(gmoLeaf* node, const std::function<void(gmoLeaf*)>& visit)
{
    for (gmoLeaf* child : node->m_Children)
        ForEachNode(child, visit);
    visit(node);
}

// Pressed, as the panel presses: only while the node's own button is enabled.
void Press(gmoLeaf* node)
{
    if (node->m_Button == nullptr || !node->m_Button->IsEnabled())
        return;
    node->SetPushed(true);
    // A node without children has nothing to unfold, so its sub-panel is put away when it is
    // pressed.
    if (node->m_Children.empty() && node->m_SubPanel != nullptr)
        node->m_SubPanel->SetVisibleAndEnable(false);
}

} // namespace

bool gmoConstructionPanel::TechnologyTest(const proPrototype& prototype)
{
    // The cheat wins over the prototype's own test. With no technology service bound and the cheat
    // off, nothing counts as researched. The forbidden list is not consulted here;
    // ComputeLeafAvailability checks it first, so free technology does not lift a ban.
    return s_FreeTechno || (m_Services.m_CheckTechnology && m_Services.m_CheckTechnology(prototype));
}

void gmoConstructionPanel::ComputeLeafAvailability(gmoLeaf* node)
{
    node->m_Forbidden = false;
    proPrototype* prototype = node->m_Prototype;
    // A node without a prototype only loses its forbidden mark; its technology and price flags
    // stay as they were.
    if (prototype == nullptr)
        return;
    if (m_Services.m_IsForbidden && m_Services.m_IsForbidden(prototype->GetName()))
    {
        // Both flags drop, which makes PressNode refuse the node. Because the technology flag is
        // false afterwards, lifting the ban later counts as a new unlock and is reported again.
        node->m_TechnoAvailable = node->m_PriceAvailable = false;
        node->m_Forbidden = true;
        node->ApplyLeafState();
        return;
    }
    const bool techno = TechnologyTest(*prototype);
    // Told once, when the building becomes available.
    if (!node->m_TechnoAvailable && techno && m_Services.m_ReportUnlock)
        m_Services.m_ReportUnlock(prototype->GetName());
    // Written only after the comparison above: the old value is what tells a fresh unlock from a
    // building that was already available.
    node->m_TechnoAvailable = techno;
    node->m_PriceAvailable =
        s_FreePrice || (m_Services.m_CanAfford && m_Services.m_CanAfford(prototype->m_ConstructionCost));
    node->ApplyLeafState();
}

// Recomputes the buildings' flags, lets the roots propagate them, then checks that the building
// being placed is still allowed. The answer is true when locked, when both cheats are on or when
// the placed building has its technology, false when nothing is being placed, and otherwise what
// ending the placement answers.
bool gmoConstructionPanel::UpdateAvailability()
{
    // While locked, the flags stay as they are and no placement is ended; whoever unlocks has to
    // run the pass again.
    if (m_AvailabilityLocked)
        return true;
    for (gmoLeaf* root : m_Roots)
    {
        if (root->m_Type == 1)
        {
            ComputeLeafAvailability(root);
            continue;
        }
        for (gmoLeaf* child : root->m_Children)
            ForEachNode(child, [this](gmoLeaf* node) {
                if (node->m_Type == 1)
                    ComputeLeafAvailability(node);
            });
    }
    // A separate loop, so that propagation starts only once the buildings under all roots have
    // their new flags.
    for (gmoLeaf* root : m_Roots)
        root->PropagateAvailability();
    if (s_FreePrice && s_FreeTechno)
        return true;
    proPrototype* placed = m_Services.m_GetPreviewPrototype ? m_Services.m_GetPreviewPrototype() : nullptr;
    if (placed == nullptr)
        return false;
    if (s_FreeTechno || TechnologyTest(*placed))
        return true;
    // Only a lack of technology ends the running placement. A lack of money changes the button's
    // state but leaves the preview alone.
    return m_Services.m_EndPlacement && m_Services.m_EndPlacement(false, false, true);
}

// Leaves demolition and releases the buttons of the whole tree, not just the demolition button. A
// root is released only while its button is enabled, whereas everything below it is released by
// its parent's loop regardless. PressNode relies on this for a clean start and then pushes the
// path to the pressed node again.
void gmoConstructionPanel::EndDestructionMode()
{
    s_DestructionMode = false;
    if (m_Services.m_SetCursor)
        m_Services.m_SetCursor(0);
    for (gmoLeaf* root : m_Roots)
    {
        std::function<void(gmoLeaf*)> unpush = [&](gmoLeaf* node) {
            if (node->m_Button != nullptr && node->m_Button->IsEnabled())
                node->SetPushed(false);
            for (gmoLeaf* child : node->m_Children)
            {
                child->SetPushed(false);
                unpush(child);
            }
        };
        unpush(root);
    }
}

void gmoConstructionPanel::CollapseAll()
{
    for (gmoLeaf* root : m_Roots)
        root->HideSubtree();
    // After the hiding, so that the column is sized for the closed cascades.
    ResizeColumn();
}

void gmoConstructionPanel::HideAnimation()
{
    HideAnimationWidget();
}

// Handles a left press in fixed stages: clean-up that happens for any node, refusal, the path to
// the node pushed again, then the action for its kind. A refused press has therefore still closed
// windows, reset the hint and played the click. The hint panel must exist by then, as it is used
// without a test.
void gmoConstructionPanel::PressNode(gmoLeaf* node, int32_t button)
{
    if (node == nullptr || button == 1)
        return;
    // Kept before EndDestructionMode clears the flag; it is needed further down to tell a second
    // press of the demolition button from the first.
    const bool wasDestruction = s_DestructionMode;
    if (m_Services.m_RestoreDefaultBindings)
        m_Services.m_RestoreDefaultBindings();
    if (m_Services.m_CloseDomainWindows)
        m_Services.m_CloseDomainWindows();
    m_HintPanel->Reset();
    if (m_Services.m_ClearPendingClick)
        m_Services.m_ClearPendingClick();
    if (m_Services.m_PlaySound)
        m_Services.m_PlaySound("CLIC01");
    // While a placement is forced, no button may replace or end it, so the press stops before
    // EndPlacement is called.
    if (m_ForcedPrototype != nullptr)
        return;
    if (m_Services.m_EndPlacement)
        m_Services.m_EndPlacement(false, true, node->m_Prototype != nullptr);
    // Checked after the placement has ended: pressing an unavailable button still cancels what was
    // being placed.
    if (!node->m_PriceAvailable || !node->m_TechnoAvailable)
    {
        node->SetPushed(false);
        return;
    }
    EndDestructionMode();
    // EndDestructionMode has just released the ancestors too, so each one is pushed again up to
    // the root.
    for (gmoLeaf* up = node->m_Parent; up != nullptr; up = up->m_Parent)
        Press(up);
    if (node->m_Parent != nullptr)
        for (gmoLeaf* sibling : node->m_Parent->m_Children)
            if (sibling != node)
                sibling->HideSubtree();
    Press(node);
    // An open category closes.
    if (node->m_SubPanel != nullptr && node->m_SubPanel->IsVisible() && !node->m_Children.empty())
    {
        node->HideSubtree();
        ResizeColumn();
        node->SetPushed(false);
        if (node->m_Depth == 0)
            HideAnimationWidget();
        return;
    }
    if (node == m_DestructionNode)
    {
        HideAnimationWidget();
        if (node->m_Button != nullptr)
        {
            // The press above has pushed the button again, so a second press must release it. The
            // mode is then read from the button's state, which makes the button a toggle: the
            // first press starts demolition, the next one ends it.
            if (wasDestruction)
                node->SetPushed(false);
            s_DestructionMode = gmoInterfacePanel::GetButtonState(node->m_Button) == 2;
        }
        if (s_DestructionMode)
        {
            if (m_Services.m_SetCursor)
                m_Services.m_SetCursor(s_CursorDestruction);
            if (m_Services.m_BindDestructionHover)
                m_Services.m_BindDestructionHover();
        }
    }
    else if (node == m_FrontierNode)
    {
        if (m_Services.m_SwitchDistrictOverlay)
            m_Services.m_SwitchDistrictOverlay(0, 1, 1);
        HideAnimationWidget();
        // The button follows the overlay: if it is not open after the switch, the button is
        // released. A missing service counts as not open.
        if (node->m_Button != nullptr && !(m_Services.m_IsDistrictOverlayOpen && m_Services.m_IsDistrictOverlayOpen()))
            node->SetPushed(false);
    }
    // Pressing any other root puts the overlay in the same state as CloseFrontier does. Presses
    // deeper in the tree leave it alone.
    if (node->m_Depth == 0 && node != m_FrontierNode && m_Services.m_SwitchDistrictOverlay)
        m_Services.m_SwitchDistrictOverlay(1, 0, 1);
    UpdateAvailability();
    if (node->IsRoadType())
    {
        if (m_Services.m_Unselect)
            m_Services.m_Unselect();
        // The table has four entries, so IsRoadType must hold only for indices 0 to 3. The order
        // is not the identity: the button with index 1 gives road type 3, index 2 gives type 1.
        if (m_Services.m_SetRoadType)
            m_Services.m_SetRoadType(s_RoadTypes[node->m_Index]);
        if (m_Services.m_StartPosing)
            m_Services.m_StartPosing(s_ModeRoad, false);
        for (gmoLeaf* child : m_Roots.front()->m_Children)
            child->HideSubtree();
        Press(node);
    }
    else if (node->m_Type == 1 && node->m_Prototype != nullptr)
    {
        SelectPrototypeForPlacement(node->m_Prototype);
        SetRoadColorModeForPrototype(node->m_Prototype);
    }
    else if (node != m_DestructionNode && node != m_FrontierNode)
    {
        // Closing comes before ShowContent because the closed nodes include this one; in the
        // reverse order the cascade would be hidden as soon as it opened. A root closes the whole
        // tree, a deeper node only its own level.
        if (node->m_Depth == 0)
            CollapseAll();
        else if (node->m_Parent != nullptr)
            for (gmoLeaf* sibling : node->m_Parent->m_Children)
                sibling->HideSubtree();
        node->ShowContent(true);
        UpdateAvailability();
        Press(node);
        // A category with a single entry opens it at once. This is a complete press, with its own
        // sound and clean-up, and it repeats down the tree until a node has no child or several.
        if (node->m_Children.size() == 1 && node->m_Children[0]->m_Button != nullptr)
            PressNode(node->m_Children[0], button);
    }
    ResizeColumn();
}

// Starts the placement mode that fits the prototype's entity class, then hands over the prototype.
// A class that is not listed starts nothing, though the selection has already been dropped by
// then.
void gmoConstructionPanel::SelectPrototypeForPlacement(proPrototype* prototype)
{
    if (prototype == nullptr)
        return;
    if (m_Services.m_Unselect)
        m_Services.m_Unselect();
    int32_t mode = -1;
    switch (prototype->m_EntityClassID)
    {
    // A plain building (class 3: the services and the huts) is placed in mode 0 as the others are; left out,
    // its button would take no press.
    case 1:
    case 3:
    case 7:
    case 10:
    case 11:
    case 28:
        // A carpet motif places its carpet; the carpet choice itself is the carpet manager's.
        mode = prototype->m_IsCarpetMotif ? s_ModeCarpet : s_ModeBuilding;
        break;
    case 26:
        mode = s_ModeBuilding;
        break;
    case 2:
        mode = s_ModeRoadBuilding;
        break;
    default:
        return;
    }
    if (m_Services.m_StartPosing)
        m_Services.m_StartPosing(mode, false);
    if (m_Services.m_SetPrototype)
        m_Services.m_SetPrototype(prototype);
}

// The tests run in order, so a prototype marked as both taxi and bus station gets mode 0. The
// value -1 means no station and leads to the influences.
void gmoConstructionPanel::SetRoadColorModeForPrototype(proPrototype* prototype)
{
    // A station colours the roads by its kind; another building shows the influences of what it emits.
    if (prototype == nullptr)
        return;
    const int32_t mode = prototype->m_IsStationTaxi    ? 0
                         : prototype->m_IsStationBus   ? 1
                         : prototype->m_IsStationMetro ? 2
                                                       : -1;
    if (mode < 0)
    {
        if (m_Services.m_ShowInfluences)
            m_Services.m_ShowInfluences(prototype);
    }
    else if (m_Services.m_SetRoadColorMode)
        m_Services.m_SetRoadColorMode(mode);
}

void gmoConstructionPanel::ReleasePlacementButtons()
{
    for (gmoLeaf* root : m_Roots)
        ForEachNode(root, [this](gmoLeaf* node) {
            if (node->m_Button == nullptr || !node->m_Button->IsEnabled())
                return;
            // Road buttons carry no prototype to recognise them by here, so they are known by
            // their parent, the first root. Categories and the other roots keep their state.
            const bool road = node->m_Parent != nullptr && node->m_Parent == m_Roots.front();
            if (road || (node->m_Type == 1 && node->m_Prototype != nullptr))
                node->SetPushed(false);
        });
}

// A null prototype only lifts the block on presses; it neither ends a placement nor shows the
// toggle button again. Any other one closes the menu, removes the preview and starts placing at
// once, unless a district has to come first.
void gmoConstructionPanel::SetForcedPrototype(proPrototype* prototype)
{
    m_ForcedPrototype = prototype;
    if (prototype == nullptr)
        return;
    HideSubPanels();
    if (m_Services.m_RemovePreview)
        m_Services.m_RemovePreview();
    if (m_Services.m_ShowConstructionToggle)
        m_Services.m_ShowConstructionToggle(false);
    const uint32_t districts = m_Services.m_GetDistrictCount ? m_Services.m_GetDistrictCount() : 0;
    const uint32_t owned = m_Services.m_GetOwnedDistrictCount ? m_Services.m_GetOwnedDistrictCount() : 0;
    // With 3 districts and none owned, the overlay is switched and no placement starts, yet the
    // prototype stays forced and presses stay blocked. With a single district, or without the
    // district services, placement starts directly.
    if (districts >= 2 && owned == 0)
    {
        if (m_Services.m_SwitchDistrictOverlay)
            m_Services.m_SwitchDistrictOverlay(1, 1, 1);
        return;
    }
    if (m_Services.m_StartPosing)
        m_Services.m_StartPosing(s_ModeBuilding, false);
    if (m_Services.m_SetPrototype)
        m_Services.m_SetPrototype(prototype);
}

void gmoConstructionPanel::ShowSniffer()
{
    if (m_CultureHouseMain != nullptr)
        m_CultureHouseMain->SetVisibleAndEnable(true);
}

void gmoConstructionPanel::HideSniffer()
{
    if (m_CultureHouseMain != nullptr)
        m_CultureHouseMain->SetVisibleAndEnable(false);
}

void gmoConstructionPanel::CloseFrontier()
{
    if (m_Services.m_SwitchDistrictOverlay)
        m_Services.m_SwitchDistrictOverlay(1, 0, 1);
    HideAnimationWidget();
    if (m_FrontierNode != nullptr && m_FrontierNode->m_Button != nullptr &&
        !(m_Services.m_IsDistrictOverlayOpen && m_Services.m_IsDistrictOverlayOpen()))
        m_FrontierNode->SetPushed(false);
}

// Compares pointers among the direct children only, so a building in a nested category is not
// found. The service index is not checked here and must be below ServiceCount.
bool gmoConstructionPanel::IsServiceChild(uint32_t service, const proPrototype* prototype) const
{
    const gmoLeaf* category = m_ServiceNodes[service];
    if (category == nullptr || prototype == nullptr)
        return false;
    for (const gmoLeaf* child : category->m_Children)
        if (child->m_Prototype == prototype)
            return true;
    return false;
}

bool gmoConstructionPanel::EnableFreeTechnology()
{
    if (s_FreeTechno)
        return false;
    if (m_Services.m_IsRecording && m_Services.m_IsRecording())
    {
        qkREPORT(wdMSG_WARNING, "[gmoConstructionPanel] free technology refused while the game commands are recorded");
        return false;
    }
    s_FreeTechno = true;
    UpdateAvailability();
    qkREPORT(wdMSG_INFO, "CheatFreeTechno : %d", 1);
    return true;
}

bool gmoConstructionPanel::SetFreePrice(bool on)
{
    // Only switching on is refused during recording; switching off goes through at any time.
    if (on && m_Services.m_IsRecording && m_Services.m_IsRecording())
    {
        qkREPORT(wdMSG_WARNING, "[gmoConstructionPanel] free price refused while the game commands are recorded");
        return false;
    }
    s_FreePrice = on;
    UpdateAvailability();
    return true;
}

// Asks the script for each culture's value, then scales it by its purchase weight relative to the
// largest weight among the cultures with a positive value. Values 20 and 40 with weights 2 and 4
// become 20 * 2 / 4 = 10 and 40 * 4 / 4 = 40.
void gmoConstructionPanel::ComputeSnifferValues(float (&values)[6])
{
    float weights[6] = {};
    for (int32_t i = 0; i < 6; ++i)
    {
        values[i] = 0.0f;
        if (m_Services.m_CallSniffer && !m_Services.m_CallSniffer(i, values[i]))
        {
            // Reset because the call may have written to the value before it answered false. The
            // warning is given once per panel, not for each culture or each call.
            values[i] = 0.0f;
            if (!m_SnifferMissingTold)
            {
                m_SnifferMissingTold = true;
                qkREPORT(wdMSG_WARNING,
                         "[gmoConstructionPanel] the script function Link_Interface_Get_Sniffer_Info is missing: the "
                         "sniffer shows 0 for every culture");
            }
        }
        weights[i] = m_Services.m_GetPowerPurchase ? m_Services.m_GetPowerPurchase(i) : 1.0f;
    }
    float largest = 0.0f;
    for (int32_t i = 0; i < 6; ++i)
        if (values[i] > 0.0f)
            largest = std::max(largest, weights[i]);
    // Guards the division: without a positive value, or when the positive ones all have weight 0,
    // the values stay unscaled.
    if (largest > 0.0f)
        for (int32_t i = 0; i < 6; ++i)
            values[i] = values[i] * weights[i] / largest;
}

// Gives the first threshold that is not exceeded, so the thresholds must ascend and a value on a
// limit belongs to the lower level. With the default limits 0 gives level 1, 12 gives level 3, 65
// gives level 4 and anything above gives 5.
int32_t gmoConstructionPanel::SnifferLevel(float value) const
{
    for (int32_t level = 0; level < 5; ++level)
        if (value <= m_SnifferThresholds[level])
            return level;
    return 5;
}

// Only positive values compete, and on a tie the lowest index wins: 0, 15, 15, -3, 0, 0 gives 1.
// Without a positive value the answer is -1.
int32_t gmoConstructionPanel::DominantCulture(const float (&values)[6])
{
    int32_t dominant = -1;
    for (int32_t i = 0; i < 6; ++i)
        if (values[i] > 0.0f && (dominant < 0 || values[i] > values[dominant]))
            dominant = i;
    return dominant;
}

void gmoConstructionPanel::SetCultureLevels(const float (&values)[6])
{
    // The level, 0 to 5, is used directly as the texture frame, so each culture's texture needs
    // its frames in that order.
    for (uint32_t i = 0; i < 6; ++i)
        if (m_CultureLevelWidgets[i] != nullptr)
            m_CultureLevelWidgets[i]->SetTextureFrame(SnifferLevel(values[i]), 0);
}
