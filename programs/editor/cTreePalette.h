// cTreePalette: the "Tree Palette": the tree controller's properties in a grid, its statistics and light settings.
#pragma once

#include "CPaletteBase.h"
#include "qkString.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

class pfDesktopPushButton;
class stCtrl;

// The grid shows the tree controller of the prototypes (editable); "Save Stats" writes the controller's
// statistics file and "Save Light Settings" its light settings (".stlighting"), each to a file the user
// chooses. Without a tree controller the grid stays empty and nothing is written.
class cTreePalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 164;
    static constexpr uint32_t s_GridHostId = 1025;
    static constexpr uint32_t s_SaveStatsId = 1128;
    static constexpr uint32_t s_SaveLightId = 1180;
    // The file name the statistics' chooser proposes.
    static constexpr const char* s_StatisticsFile = "VarnholmSpeedTreeStats.csv";

    explicit cTreePalette(pfDesktopWindow* parent);

    void ShowProperties() override;
    int32_t OnActivate() override
    {
        ShowProperties();
        return 0;
    }

    // "Save Stats": asks for the file (the current folder, the proposed name) and writes the statistics there;
    // false when cancelled, without a controller or when the file cannot be made.
    virtual bool SaveStats();
    // "Save Light Settings": asks for a ".stlighting" file and writes the light settings there; false when
    // cancelled, without a controller or when the file cannot be opened ("failed to open file <%s>").
    bool SaveLightSettings();
    // The light settings of the controller written to the file: false, reported, when it cannot be opened.
    static bool WriteLightSettings(stCtrl& trees, const qkString& path);

    pfDesktopPushButton& GetSaveStatsButton() { return *m_SaveStats; }
    pfDesktopPushButton& GetSaveLightButton() { return *m_SaveLight; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    // The prototypes' tree controller, or null.
    static stCtrl* Trees();

    pfDesktopPushButton* m_SaveStats = nullptr;
    pfDesktopPushButton* m_SaveLight = nullptr;
    qxtpPropertyGrid m_Grid;
};
