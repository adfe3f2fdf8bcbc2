// gmoLeaf: one node of the construction panel's tree, a building category or a building, with its button.
#include "gmoLeaf.h"

#include "gmoInterfacePanel.h"
#include "lcDataHandlerL.h"
#include "proGameModeHooks.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

// Keeps a tree of construction nodes in step with their widgets: each node's flags decide whether
// its button is enabled, pushed or covered by one of two overlays. ApplyLeafState turns one node's
// flags into widget state; PropagateAvailability works from the children up and reads some of that
// state back, so the leaf state has to be applied first. ShowContent and HideSubtree deal with
// what is on screen, not with the flags. One property table, made on demand, serves all nodes.
qpPropertySet<gmoLeaf>* s_LeafProperties = nullptr;

// Every property with flags 2, as the construction tree's nodes are listed.
constexpr uint8_t s_Flags = 2;

// Only plain values are listed: the pointers to nodes, widgets and prototype, the hint and
// m_Available stay out of the table.
void DeclareLeaf(qpPropertySet<gmoLeaf>& table)
{
    table.AddProperty("Name", &gmoLeaf::m_Name, s_Flags);
    table.AddProperty("Depth", &gmoLeaf::m_Depth, s_Flags);
    table.AddProperty("Type", &gmoLeaf::m_Type, s_Flags);
    table.AddProperty("Index", &gmoLeaf::m_Index, s_Flags);
    table.AddProperty("PriceAvailable", &gmoLeaf::m_PriceAvailable, s_Flags);
    table.AddProperty("TechnoAvailable", &gmoLeaf::m_TechnoAvailable, s_Flags);
    table.AddProperty("Pushed", &gmoLeaf::m_Pushed, s_Flags);
    table.AddProperty("Forbidden", &gmoLeaf::m_Forbidden, s_Flags);
    table.AddProperty("OrderPanel", &gmoLeaf::m_OrderPanel, s_Flags);
    table.AddProperty("Preselect", &gmoLeaf::m_Preselect, s_Flags);
    table.AddProperty("AsPrototype", &gmoLeaf::m_AsPrototype, s_Flags);
}

qkUniString LeafText(const char* key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

void ReleaseButton(qoWidget* button)
{
    if (button != nullptr)
        gmoInterfacePanel::SetButtonState(button, 1);
}

} // namespace

// Deleting a child runs this destructor again, so the whole subtree goes. The parent's list is not
// touched: a child deleted on its own has to be taken out of its parent's m_Children first.
gmoLeaf::~gmoLeaf()
{
    for (gmoLeaf* child : m_Children)
        qkDELETE(child);
}

qpPropertySet<gmoLeaf>* gmoLeaf::GetPropertyTable()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The kept pointer is returned only while the current manager still lists it; otherwise a new
    // table is made and registered.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_LeafProperties)
            return s_LeafProperties;
    auto* made = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<gmoLeaf>);
    if (made == nullptr)
        return nullptr;
    made->EnsureRoot();
    DeclareLeaf(*made);
    manager->RegisterClass(made);
    s_LeafProperties = made;
    return made;
}

qpPropertySet<gmoLeaf>* gmoLeaf::DeclareClass()
{
    // The hook calls GetPropertyTable each time instead of holding a pointer, so it follows a
    // table that was made anew.
    proGetGameModeHooks().m_GetCatalogueLeafProperties = [] { return GetPropertyTable(); };
    return GetPropertyTable();
}

qpIterator gmoLeaf::GetIterator()
{
    qpPropertySet<gmoLeaf>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

bool gmoLeaf::IsRoadType() const
{
    // m_Index is unsigned, so the upper bound alone limits it to 0 to 3.
    return m_Parent != nullptr && m_Parent->m_Depth == 0 && m_Parent->m_Index == 0 && m_Index <= 3;
}

void gmoLeaf::ClearButtonHint()
{
    if (m_Button != nullptr)
        m_Button->SetInfoString(qkUniString());
}

void gmoLeaf::RefreshHint()
{
    // The forbidden text goes to the button only; m_Hint keeps the node's own text for when the
    // ban is lifted.
    if (m_Button != nullptr)
        m_Button->SetInfoString(m_Forbidden ? LeafText("BUILDING_FORBIDDEN") : m_Hint);
}

void gmoLeaf::SetPushed(bool pushed)
{
    m_Pushed = pushed;
    if (m_Button != nullptr)
        gmoInterfacePanel::SetButtonState(m_Button, pushed ? 2 : 1);
}

void gmoLeaf::ApplyLeafState()
{
    if (m_Button != nullptr)
    {
        // A button coming back from disabled is released first, so it does not reappear pushed;
        // one that was already enabled keeps its state.
        if (!m_Button->IsEnabled())
            ReleaseButton(m_Button);
        m_Button->SetEnable(true);
    }
    // Forbidden outranks research and price, and returns before the overlays are touched.
    if (m_Forbidden)
    {
        SetPushed(false);
        ReleaseButton(m_Button);
        if (m_Button != nullptr)
        {
            m_Button->SetEnable(false);
            m_Button->SetInfoString(LeafText("BUILDING_FORBIDDEN"));
        }
        m_Preselect = false;
        return;
    }
    // At most one overlay shows, research before money: with both flags false only m_BlockTechno
    // appears, with only the price missing only m_BlockMoney.
    if (m_BlockTechno != nullptr)
        m_BlockTechno->SetVisibleAndEnable(!m_TechnoAvailable);
    if (m_BlockMoney != nullptr)
        m_BlockMoney->SetVisibleAndEnable(!m_PriceAvailable && m_TechnoAvailable);
    if (!m_TechnoAvailable || !m_PriceAvailable)
    {
        SetPushed(false);
        if (m_Button != nullptr)
            m_Button->SetEnable(false);
        m_Preselect = false;
    }
}

bool gmoLeaf::PropagateAvailability()
{
    auto unpushAndDisable = [this] {
        if (m_Button == nullptr)
            return;
        SetPushed(false);
        m_Button->SetEnable(false);
    };
    // Price plays no part here: a researched building that is too expensive still counts as
    // available, so its category stays open.
    if (m_Prototype != nullptr || IsRoadType())
    {
        m_Available = m_TechnoAvailable;
        if (!m_Available)
            unpushAndDisable();
        return m_Available;
    }
    // A childless node without prototype has no flag of its own to go by, so the button's enabled
    // state decides; without a button it is unavailable.
    if (m_Children.empty())
    {
        m_Available = m_Button != nullptr && m_Button->IsEnabled();
        if (!m_Available)
            unpushAndDisable();
        return m_Available;
    }
    bool any = false;
    // The call stands before "|| any" so that every child is visited; the other way round, the
    // first available child would stop the rest from being updated.
    for (gmoLeaf* child : m_Children)
        any = child->PropagateAvailability() || any;
    if (any && m_Button != nullptr)
    {
        m_Available = true;
        SetPushed(false);
        m_Button->SetEnable(true);
        if (m_BlockMoney != nullptr)
            m_BlockMoney->SetVisibleAndEnable(false);
        if (m_BlockTechno != nullptr)
            m_BlockTechno->SetVisibleAndEnable(false);
        return true;
    }
    m_Available = false;
    unpushAndDisable();
    // A closed category shows the research overlay only when none of its direct children is
    // researched.
    bool researched = false;
    for (const gmoLeaf* child : m_Children)
        researched = researched || child->m_TechnoAvailable;
    if (m_BlockTechno != nullptr)
        m_BlockTechno->SetVisibleAndEnable(!researched);
    if (m_BlockMoney != nullptr)
        m_BlockMoney->SetVisibleAndEnable(false);
    return false;
}

void gmoLeaf::ShowContent(bool show)
{
    if (m_SubPanel != nullptr)
        m_SubPanel->SetVisibleAndEnable(show && !m_Children.empty());
    if (m_Button != nullptr)
        m_Button->SetVisibleAndEnable(show);
    // A sub-panel of zero height ends the work here, leaving the children's buttons as they were.
    if (m_SubPanel != nullptr && m_SubPanel->GetHeight() == 0.0f)
        return;
    for (gmoLeaf* child : m_Children)
        if (child->m_Button != nullptr)
        {
            child->m_Button->SetVisibleAndEnable(show);
            if (qoWidget* parent = child->m_Button->GetParent())
                parent->SetVisibleAndEnable(show);
        }
    // The sub-panel keeps its x and takes the button's y, so it opens level with the button.
    if (show && m_Button != nullptr && m_SubPanel != nullptr)
        m_SubPanel->SetPositionAndUpdate(m_SubPanel->GetX(), m_Button->GetY());
}

void gmoLeaf::HideSubtree()
{
    for (gmoLeaf* child : m_Children)
    {
        if (child->m_Button != nullptr)
            child->m_Button->SetVisibleAndEnable(false);
        if (child->m_SubPanel != nullptr)
            child->m_SubPanel->SetVisibleAndEnable(false);
        child->HideSubtree();
    }
    if (m_SubPanel != nullptr)
        m_SubPanel->SetVisibleAndEnable(false);
}

// Depth first in the order of m_Children: everything under the first child is searched before the
// second.
gmoLeaf* gmoLeaf::FindFirstBuilding()
{
    if (m_Prototype != nullptr)
        return this;
    for (gmoLeaf* child : m_Children)
        if (gmoLeaf* found = child->FindFirstBuilding())
            return found;
    return nullptr;
}

int32_t gmoLeaf::MaxVisibleDepth() const
{
    // The cast to signed lets -1 stand below depth 0. Hidden nodes are still searched: a visible
    // button at depth 2 under a hidden one at depth 1 gives 2.
    int32_t deepest = m_Button != nullptr && m_Button->IsVisible() ? int32_t(m_Depth) : -1;
    for (const gmoLeaf* child : m_Children)
        deepest = std::max(deepest, child->MaxVisibleDepth());
    return deepest;
}
