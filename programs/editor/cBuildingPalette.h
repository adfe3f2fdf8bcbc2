// cBuildingPalette: the "Buildings Palette": the building and house design files as a tree; a kind chosen is placed.
#pragma once

#include "CPaletteBase.h"
#include "pfDesktopTreeCtrl.h"

#include <cstdint>

class pfDesktopLabel;
class proPrototype;

// The tree lists the folders and design files under the buildings and houses design folders, read again each
// time the palette is shown. Choosing a file item whose name is a prototype starts its placement in the 3-D
// view, the building finished at once rather than as a construction site; a double click shows its model in
// the mesh viewer.
class cBuildingPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 133;
    static constexpr uint32_t s_TreeId = 1005;
    static constexpr const char* s_BuildingsFolder = "..\\data\\design\\buildings";
    static constexpr const char* s_HousesFolder = "..\\data\\design\\houses";

    explicit cBuildingPalette(pfDesktopWindow* parent);

    // Rebuilds the tree: "Buildings" and "houses", each filled from its folder, both collapsed.
    int32_t OnActivate() override;

    // The tree's selection changed: the chosen kind is placed, built at once.
    void OnSelect();
    // A double click: the chosen kind's model in the mesh viewer.
    void OnDoubleClick();

    pfDesktopTreeCtrl& GetTree() { return *m_Tree; }

private:
    // The prototype the selected item names, or null.
    proPrototype* SelectedPrototype() const;

    pfDesktopLabel* m_Title = nullptr;
    pfDesktopTreeCtrl* m_Tree = nullptr;
};
