// cBuildingPalette: the design folders' tree, placement of the chosen kind and its model shown on a double click.
#include "cBuildingPalette.h"

#include "CPaletteHost.h"
#include "FillDesignFolder.h"
#include "cMeshView.h"
#include "entConstructionManager.h"
#include "gmoConstructionPanel.h"
#include "pfDesktopLabel.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkString.h"

// Offers the building and house design files as a tree, starts placement of the selected one and
// shows its model on a double click. The constructor ties the tree's two events to OnSelect and
// OnDoubleClick, and both turn the item's text into a prototype through SelectedPrototype. Items
// that name no prototype, such as folders, do nothing.
cBuildingPalette::cBuildingPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Buildings Palette", parent)
{
    m_Title = new pfDesktopLabel(GetWindow(), -1);
    m_Title->SetText("Building Palette");
    m_Title->Move(7, 7, 200, 16);
    m_Tree = new pfDesktopTreeCtrl(GetWindow(), int32_t(s_TreeId), false);
    CPaletteHost::GiveTreeImages(*m_Tree);
    m_Tree->Move(7, 27, 233, 480);
    m_Tree->SetSelectionHandler([this](pfDesktopTreeCtrl&) { OnSelect(); });
    m_Tree->SetDoubleClickHandler([this](pfDesktopTreeCtrl&, pfDesktopTreeCtrl::Item) { OnDoubleClick(); });
}

int32_t cBuildingPalette::OnActivate()
{
    // Emptied first, or each showing would add both top items once more.
    m_Tree->DeleteAllItems();
    FillDesignFolder(*m_Tree, m_Tree->InsertItem(pfDesktopTreeCtrl::ROOT, "Buildings"), qkString(s_BuildingsFolder));
    FillDesignFolder(*m_Tree, m_Tree->InsertItem(pfDesktopTreeCtrl::ROOT, "houses"), qkString(s_HousesFolder));
    return 0;
}

proPrototype* cBuildingPalette::SelectedPrototype() const
{
    const pfDesktopTreeCtrl::Item item = m_Tree->GetSelectedItem();
    // ROOT here means that nothing is selected, so no text is looked up.
    return item != pfDesktopTreeCtrl::ROOT ? proFindPrototype(m_Tree->GetItemText(item).c_str()) : nullptr;
}

void cBuildingPalette::OnSelect()
{
    proPrototype* prototype = SelectedPrototype();
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    if (prototype == nullptr || panel == nullptr)
        return;
    // Set before placement starts. Without a construction manager the placement still begins, only
    // without this setting.
    if (entConstructionManager* constructions = entConstructionManager::Get())
        constructions->SetInstant(true);
    panel->SelectPrototypeForPlacement(prototype);
}

void cBuildingPalette::OnDoubleClick()
{
    if (proPrototype* prototype = SelectedPrototype())
        cMeshView::ShowPrototypeModel(*prototype);
}
