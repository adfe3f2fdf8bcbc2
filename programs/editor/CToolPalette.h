// CToolPalette: the toolbox window "Toolbox" with its "Palette" combo box, which chooses the palette shown.
#pragma once

#include <cstdint>

class CPaletteHost;
class pfDesktopComboBox;
class pfDesktopFrame;

// Dialog 9. Enter and Escape leave it open; its close box deactivates the current palette and hides the
// toolbox, which is never destroyed by closing; the application's "Toolbox" command shows it again.
class CToolPalette
{
public:
    enum : int32_t
    {
        IDD = 9,
        IDC_PALETTE_COMBO = 1001,
        IDC_PALETTE_LABEL = 1002,
        // Where the palettes' panels begin: 40 dialog units below the top, in pixels.
        PALETTE_TOP = 65,
        WIDTH = 260,
        HEIGHT = 640,
    };

    explicit CToolPalette(CPaletteHost& host);
    ~CToolPalette();
    CToolPalette(const CToolPalette&) = delete;
    CToolPalette& operator=(const CToolPalette&) = delete;

    pfDesktopFrame& GetWindow() const { return *m_Window; }
    pfDesktopComboBox& GetComboBox() const { return *m_Combo; }
    // The "Toolbox" command: shown again, the combo's palette selected again.
    void ShowAndReselect();

private:
    CPaletteHost& m_Host;
    pfDesktopFrame* m_Window = nullptr;
    pfDesktopComboBox* m_Combo = nullptr;
};
