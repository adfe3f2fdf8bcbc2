// CToolPalette: the toolbox window "Toolbox" with its "Palette" combo box, which chooses the palette shown.
#pragma once

#include <cstdint>

class CPaletteHost;
class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopFrame;

// After a game speed change: the toolbox's check box 7004 ticked while the game clock is paused (nothing
// without a toolbox).
void UpdatePauseCheckBox(bool paused);

// Dialog 9, with the game's pause box above the palettes. Enter and Escape leave it open; its close box deactivates the
// current palette and hides the toolbox, which is never destroyed by closing; the application's "Toolbox" command shows
// it again.
class CToolPalette
{
public:
    enum : int32_t
    {
        IDD = 9,
        IDC_PALETTE_COMBO = 1001,
        IDC_PALETTE_LABEL = 1002,
        // "Pause game": shows the game clock's pause; a click pauses (speed 0) or plays at x1 (speed 1).
        IDC_PAUSE = 7004,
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
    pfDesktopCheckBox& GetPauseCheckBox() const { return *m_Pause; }
    // The "Toolbox" command: shown again, the combo's palette selected again.
    void ShowAndReselect();

private:
    CPaletteHost& m_Host;
    pfDesktopFrame* m_Window = nullptr;
    pfDesktopComboBox* m_Combo = nullptr;
    pfDesktopCheckBox* m_Pause = nullptr;
};
