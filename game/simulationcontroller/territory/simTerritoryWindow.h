// simTerritoryWindow: the territory window of the debug interface ("Sim", "Territory", dialog 406) over the
// desktop's windows.
#pragma once

#include <cstdint>

class pfDesktopFrame;
class pfDesktopWindow;
class simTerritoryModule;

// The window's model: its controls by their identifiers, made on the desktop layer (with wx views on a display,
// headless without), and the handler of each control. It drives the territory module: choosing, creating and
// removing territories, their kind, colour and name, the border tools and the district tools. While it lives it
// answers the module's questions whether it is visible and refreshes itself when the module asks. The game shows
// no such window; the editor makes it.
class simTerritoryWindow
{
public:
    enum : int32_t
    {
        ID_DIALOG = 406,
        ID_SWATCH = 2040,
        ID_COLOUR = 2028,
        ID_TERRITORIES = 4078,
        ID_CREATE = 4079,
        ID_REMOVE = 4080,
        ID_KIND = 4081,
        ID_REMOVE_BORDERS = 4087,
        ID_CHECK_4089 = 4089,
        ID_NAME = 4090,
        ID_CREATE_BORDERS = 4091,
        ID_ALPHA = 4092,
        ID_PICK = 4094,
        ID_CELL_ID = 4095,
        ID_CELL_LABEL = 4096,
        ID_PAINT = 4097,
        ID_CELL_COUNT = 4098,
        ID_OWNER = 4099,
        ID_UNPAINT = 4100,
        ID_BLOCKED = 4106,
        ID_CELL_EDIT = 4117,
        ID_RESET = 4121,
        ID_DRAW_PATH = 14113,
    };
    static constexpr uint32_t MAX_NAME = 255;

    explicit simTerritoryWindow(simTerritoryModule& module);
    ~simTerritoryWindow();
    simTerritoryWindow(const simTerritoryWindow&) = delete;
    simTerritoryWindow& operator=(const simTerritoryWindow&) = delete;

    // The window that lives, or null.
    static simTerritoryWindow* Get();

    // Shown: the territory list is refreshed; hidden: no current territory, no selected district.
    void Show(bool shown);
    bool IsVisible() const;
    // The territory list, then the territory controls when asked; the district information.
    void RefreshTerritories(bool controls);
    void RefreshTerritoryControls();
    void RefreshCellInfo();
    // The paint message: the swatch's colour, the current territory's without its alpha (0 without one).
    uint32_t Paint();
    uint32_t GetSwatchColour() const { return m_Swatch; }

    pfDesktopFrame& GetFrame() { return *m_Frame; }
    // A control by its identifier, or null.
    template <class T> T* Control(int32_t id) const { return static_cast<T*>(Find(id)); }

private:
    pfDesktopWindow* Find(int32_t id) const;
    void Build();
    void ChooseColour();

    simTerritoryModule& m_Module;
    pfDesktopFrame* m_Frame = nullptr;
    uint32_t m_Swatch = 0;
};
