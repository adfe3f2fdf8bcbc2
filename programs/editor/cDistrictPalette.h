// cDistrictPalette: the "District Palette": the map's district puzzle and the selected parcel's sale data.
#pragma once

#include "CPaletteBase.h"

#include <cstdint>
#include <string>

class pfDesktopCheckBox;
class pfDesktopEditBox;
class pfDesktopLabel;
class pfDesktopPushButton;
class simTerritoryCell;
class simTerritoryModule;

// The parcels, their borders and the selection live in the territory module; the palette shows the selected
// parcel (picked in the 3-D view through the module's editor tools) and writes what is typed straight into it,
// the cost per square metre into the module.
class cDistrictPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 150;
    static constexpr size_t s_MaxNameLength = 255;
    enum : int32_t
    {
        ID_RESET_PUZZLE = 4084,
        ID_REBUILD = 4085,
        ID_REMOVE_BORDERS = 4087,
        ID_NAME = 4090,
        ID_CREATE_BORDERS = 4091,
        ID_COST = 4092,
        ID_COST_M2 = 4093,
        ID_PICK_PARCEL = 4094,
        ID_DEFAULT = 4095,
        ID_RESET_ALL_COSTS = 4096,
        ID_LEVEL = 4097,
        ID_PARCEL_COUNT = 4098,
        ID_BLOCKED = 4106,
        ID_PLAYER_OWNED = 4107,
        ID_ROAD_GRID = 1039,
    };

    explicit cDistrictPalette(pfDesktopWindow* parent);

    // Shows the parcels, forgets the parcel shown last, hides the road grid's box and refreshes the controls.
    int32_t OnActivate() override;
    // The parcels are no longer drawn.
    void OnDeactivate() override;
    // Every idle pass: a parcel picked in the 3-D view since the last pass is shown.
    void Refresh() override;
    // The controls from the module and its selected parcel.
    void RefreshControls();

    // The level a typed text gives: its integer, read as unsigned, and 3 for anything but 0 to 3.
    static uint32_t LevelOfText(const std::string& text);

    pfDesktopLabel& GetParcelCount() { return *m_Count; }
    const simTerritoryCell* GetShown() const { return m_Shown; }

private:
    static simTerritoryModule* Module();
    static simTerritoryCell* Selected();

    pfDesktopLabel* m_Count = nullptr;
    const simTerritoryCell* m_Shown = nullptr;
    // Set while the controls are filled, so that the texts shown are not taken as typed.
    bool m_Filling = false;
};
