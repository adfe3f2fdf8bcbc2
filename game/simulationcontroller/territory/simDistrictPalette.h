// simDistrictPalette: the world editor's district palette over the desktop's windows.
#pragma once

#include <cstdint>

class pfDesktopFrame;
class pfDesktopWindow;
class simTerritoryModule;

// The palette's model: its controls and their handlers. While it is shown the territory module draws its border
// ribbons and debug overlay (the editor-view flag). It picks districts, toggles the player's ownership, edits the
// selected district's blocked flag, name, cost and required level, resets costs, the cost per square metre and
// the puzzle, shows the number of districts, and has the terrain draw its territory map again.
class simDistrictPalette
{
public:
    enum : int32_t
    {
        ID_PALETTE = 407,
        ID_PICK_PARCEL = 1,
        ID_PLAYER_OWNED = 2,
        ID_BLOCKED = 3,
        ID_NAME = 4,
        ID_COST = 5,
        ID_LEVEL = 6,
        ID_DEFAULT = 7,
        ID_RESET_ALL_COSTS = 8,
        ID_COST_M2 = 9,
        ID_PARCEL_COUNT = 10,
        ID_RESET_PUZZLE = 11,
        ID_REBUILD = 12,
    };

    explicit simDistrictPalette(simTerritoryModule& module);
    ~simDistrictPalette();
    simDistrictPalette(const simDistrictPalette&) = delete;
    simDistrictPalette& operator=(const simDistrictPalette&) = delete;

    void Show(bool shown);
    // The fields from the selected district and the module.
    void Refresh();
    pfDesktopFrame& GetFrame() { return *m_Frame; }
    template <class T> T* Control(int32_t id) const { return static_cast<T*>(Find(id)); }

private:
    pfDesktopWindow* Find(int32_t id) const;

    simTerritoryModule& m_Module;
    pfDesktopFrame* m_Frame = nullptr;
    bool m_Refreshing = false;
};
