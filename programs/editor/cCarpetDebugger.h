// cCarpetDebugger: the "Carpet debugger" window: the live ground carpets, picked, highlighted, retyped, destroyed.
#pragma once

#include "CPaletteBase.h"

#include <cstdint>
#include <string>
#include <vector>

class pfDesktopComboBox;
class pfDesktopListBox;
class pfDesktopPushButton;
class scaCarpetSurface;

// Lists the carpet manager's surface carpets by their serial number, the handle that turns back into the carpet
// while it lives (FindCarpetBySerial). The selected carpet is highlighted; the type combo changes its type
// (the carpet is made anew from its description with the new type), "Destroy" removes it, and "Pick carpet"
// binds the next left click of the 3-D view to the manager's carpet pick. Without a carpet manager every
// operation does nothing. The entity carpets under buildings belong to their buildings and are not listed.
class cCarpetDebugger final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 163;
    static constexpr uint32_t s_ListId = 1045;
    static constexpr uint32_t s_TypeId = 1110;
    static constexpr uint32_t s_DestroyId = 1109;
    static constexpr uint32_t s_PickId = 1113;

    cCarpetDebugger();

    // Fills the list and the type combo, then updates.
    int32_t OnActivate() override;
    // Follows the manager's changes and its picked carpet.
    void Refresh() override;

    // The list's selection changed.
    void OnSelectCarpet();
    // "Pick carpet": the default bindings, then the next left click picks a carpet.
    void OnPick();
    // The type combo's selection changed.
    void OnChangeType();
    // "Destroy".
    void OnDestroy();
    // The window closes: no carpet selected, no highlight, no picked carpet; the window hides.
    void OnClose();

    // The names the type combo offers, in its order (sorted).
    static std::vector<std::string> GetTypeNames();
    // The selected carpet while the manager still holds it, else null.
    scaCarpetSurface* GetSelectedCarpet() const;

    pfDesktopListBox& GetList() { return *m_List; }
    pfDesktopComboBox& GetTypeCombo() { return *m_Type; }
    pfDesktopPushButton& GetDestroyButton() { return *m_Destroy; }
    pfDesktopPushButton& GetPickButton() { return *m_Pick; }

private:
    void FillList();
    void FillTypes();
    void Update();
    void Reselect();

    pfDesktopListBox* m_List = nullptr;
    pfDesktopComboBox* m_Type = nullptr;
    pfDesktopPushButton* m_Destroy = nullptr;
    pfDesktopPushButton* m_Pick = nullptr;
    // The selected carpet's serial (0: none), and the list row remembered by "Destroy" (-1: none).
    uint32_t m_Selected = 0;
    int32_t m_RememberedRow = -1;
};
