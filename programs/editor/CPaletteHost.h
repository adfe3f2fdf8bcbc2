// CPaletteHost: the toolbox's list of palettes, one shown at a time, named in its combo box.
#pragma once

#include "pfDesktopImageList.h"

#include <cstdint>
#include <string>
#include <vector>

class CPaletteBase;
class pfDesktopComboBox;
class pfDesktopTreeCtrl;

// The main frame adds the fourteen palettes in a fixed order, so a palette's index in the list is its index in
// the combo box; selecting one hides and deactivates the current one first. The host also keeps the editor's
// shared tree images (16 x 16, read from TreeImages.bmp at its making, white showing through): 0 and 1 a folder
// and an open one, 2 a design file, 3 a unit that has a customization template; the building palette, the
// customization editor and the prototype editor give them to their trees.
class CPaletteHost
{
public:
    CPaletteHost();
    ~CPaletteHost();
    CPaletteHost(const CPaletteHost&) = delete;
    CPaletteHost& operator=(const CPaletteHost&) = delete;

    // The program-wide host (null outside its life).
    static CPaletteHost* Get();
    // The file of the shared tree images, as the program speaks it.
    static constexpr const char* s_TreeImagesFile = "../DATA/Editor/TreeImages.bmp";
    static constexpr int32_t s_TreeImageSide = 16;
    // The shared tree images (empty when the file could not be read).
    const pfDesktopImageList& GetTreeImages() const { return m_TreeImages; }
    // The shared images of the program's host given to the tree; nothing without a host.
    static void GiveTreeImages(pfDesktopTreeCtrl& tree);

    void SetComboBox(pfDesktopComboBox* combo) { m_Combo = combo; }
    pfDesktopComboBox* GetComboBox() const { return m_Combo; }
    // Appends the caption to the combo and the palette to the list and hides it; the new index.
    int32_t AddPalette(const std::string& caption, CPaletteBase* palette);
    // Hides and deactivates the current palette, then shows and activates the one at the index; OnActivate's
    // result (-1 for an index outside the list, which changes nothing).
    int32_t SelectPalette(int32_t index);
    // Deactivates the current palette, which stays shown and current.
    void DeactivateCurrent();
    int32_t GetCurrent() const { return m_Current; }
    size_t GetCount() const { return m_Palettes.size(); }
    CPaletteBase* GetPalette(size_t index) const { return index < m_Palettes.size() ? m_Palettes[index] : nullptr; }

private:
    pfDesktopImageList m_TreeImages{s_TreeImageSide, s_TreeImageSide};
    pfDesktopComboBox* m_Combo = nullptr;
    std::vector<CPaletteBase*> m_Palettes;
    int32_t m_Current = -1;
};
