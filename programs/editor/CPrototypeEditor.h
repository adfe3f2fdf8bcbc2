// CPrototypeEditor: the "Prototype Editor" dialog: the design folder as a tree, the selected prototypes merged in a
// grid, their saves, reloads and duplication.
#pragma once

#include "CPaletteBase.h"
#include "pfDesktopTreeCtrl.h"
#include "qkString.h"
#include "qkVector.h"
#include "qpIntersector.h"
#include "qxtpFilterBar.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>
#include <string>

class pfDesktopCheckBox;
class pfDesktopEditBox;
class pfDesktopPushButton;
class proPrototype;

// The tree shows the XML design files under the design folder (folders as "DIR name"); the grid shows every
// selected prototype, and every prototype below a selected folder, merged by property path, so that a value
// typed goes to all of them. The buttons save and reload every prototype or the selected ones; "Duplicated
// Selected" copies the first selected prototype's design under the name typed beside it.
class CPrototypeEditor final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 136;
    static constexpr uint32_t s_TreeId = 1014;
    static constexpr uint32_t s_GridHostId = 1026;
    static constexpr uint32_t s_FilterBarId = 111;
    static constexpr uint32_t s_SaveAllId = 1022;
    static constexpr uint32_t s_ReloadAllId = 1034;
    static constexpr uint32_t s_SaveSelectionId = 1035;
    static constexpr uint32_t s_ReloadSelectionId = 1036;
    static constexpr uint32_t s_DestroyIniId = 1039;
    static constexpr uint32_t s_DuplicateId = 1090;
    static constexpr uint32_t s_NewNameId = 1137;
    static constexpr const char* s_DesignFolder = "../Data/Design/";
    // The longest name a duplicate may have.
    static constexpr size_t s_MaxNameLength = 64;

    CPrototypeEditor();

    // The selection in the grid (empty without one).
    void ShowProperties() override;
    // Rebuilds the tree from the design folder.
    int32_t OnActivate() override;
    // Every grid row shows its objects' values again.
    void Refresh() override;

    void SaveAll();
    void ReloadAll();
    void SaveSelection();
    void ReloadSelection();
    // "Duplicated Selected": the new prototype, or null when nothing was made (no prototype selected, no design
    // file, or a name refused: see IsValidNewName; a target that exists is refused too, never overwritten).
    proPrototype* DuplicateSelected();
    // The double click: the first selected prototype's model in the mesh viewer.
    void OnDoubleClick();

    // The prototypes the selection names, in selection order, each once: a selected item naming a prototype,
    // and the prototypes of its descendants at any depth.
    qkVector<proPrototype*> CollectSelection() const;
    // A duplicate's name: letters, digits, '_' and '-', one to 64 of them.
    static bool IsValidNewName(const std::string& name);

    pfDesktopTreeCtrl& GetTree() { return *m_Tree; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }
    qxtpFilterBar& GetFilterBar() { return m_FilterBar; }
    pfDesktopCheckBox& GetDestroyIni() { return *m_DestroyIni; }
    pfDesktopEditBox& GetNewName() { return *m_NewName; }
    pfDesktopPushButton* GetButton(uint32_t id) const;
    // The texts of the tree's items, in the order they were added.
    const qkVString& GetTexts() const { return m_Texts; }

private:
    void FillFolder(pfDesktopTreeCtrl::Item parent, const qkString& folder);
    void Collect(pfDesktopTreeCtrl::Item item, qkVector<proPrototype*>& out) const;

    pfDesktopTreeCtrl* m_Tree = nullptr;
    pfDesktopCheckBox* m_DestroyIni = nullptr;
    pfDesktopEditBox* m_NewName = nullptr;
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
    qxtpFilterBar m_FilterBar{m_Grid};
    qkVString m_Texts;
};
