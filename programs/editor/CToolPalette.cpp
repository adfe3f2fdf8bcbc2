// CToolPalette: the toolbox's window, combo box and close box.
#include "CToolPalette.h"

#include "CPaletteHost.h"
#include "genModuleChrono.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"

namespace {
// The toolbox whose pause box follows the game clock: the last made.
CToolPalette* s_Current = nullptr;
} // namespace

// Given to the game clock as its speed listener, so the box also follows pauses that did not start
// from a click on it. Does nothing once the toolbox is gone.
void UpdatePauseCheckBox(bool paused)
{
    if (s_Current != nullptr)
        s_Current->GetPauseCheckBox().SetChecked(paused);
}

CToolPalette::CToolPalette(CPaletteHost& host) : m_Host(host)
{
    m_Window = new pfDesktopFrame(nullptr, IDD);
    m_Window->Show(false);
    m_Window->SetText("Toolbox");
    m_Window->Move(0, 0, WIDTH, HEIGHT);
    auto* label = new pfDesktopLabel(m_Window, IDC_PALETTE_LABEL);
    label->SetText("Palette");
    label->Move(7, 7, 60, 13);
    m_Combo = new pfDesktopComboBox(m_Window, IDC_PALETTE_COMBO);
    m_Combo->Move(7, 22, WIDTH - 14, 24);
    m_Combo->SetSelectionHandler([this](pfDesktopComboBox& box, int32_t) { m_Host.SelectPalette(box.GetSelection()); });
    m_Pause = new pfDesktopCheckBox(m_Window, IDC_PAUSE);
    m_Pause->SetText("Pause game");
    m_Pause->Move(7, 47, 120, 16);
    const genModuleChrono* chrono = genModuleChrono::Get();
    m_Pause->SetChecked(chrono != nullptr && chrono->IsPaused());
    // The clock is fetched anew at each click, since the one seen at construction may have
    // changed. Without a clock the tick is taken back. Unticking sets speed 1, whatever speed ran
    // before the pause.
    m_Pause->SetClickHandler([](pfDesktopCheckBox& box, bool checked) {
        genModuleChrono* clock = genModuleChrono::Get();
        if (clock == nullptr)
            box.SetChecked(false);
        else
            clock->SetSpeed(checked ? 0 : 1, false);
    });
    // Set before the listener is registered, so that its first call finds this toolbox.
    s_Current = this;
    genModuleChrono::SetSpeedListener(UpdatePauseCheckBox);
    // Enter and Escape do nothing: the toolbox stays open.
    m_Window->SetKeyHandler([](pfDesktopWindow&, const pfDesktopKey& key) {
        return key.m_Kind == pfDesktopKeyKind::Down && (key.m_Code == pfDK_RETURN || key.m_Code == pfDK_ESCAPE);
    });
    // Closing only hides the window, so ShowAndReselect can bring it back.
    m_Window->SetCloseHandler([this](pfDesktopFrame& frame) {
        m_Host.DeactivateCurrent();
        frame.Show(false);
    });
}

CToolPalette::~CToolPalette()
{
    // If a newer toolbox has taken over, its pointer and listener are left alone.
    if (s_Current == this)
    {
        s_Current = nullptr;
        genModuleChrono::SetSpeedListener(nullptr);
    }
    delete m_Window;
}

void CToolPalette::ShowAndReselect()
{
    m_Window->Show(true);
    // Closing deactivated the palette but left the combo's choice, so the choice is handed to the
    // host again.
    m_Host.SelectPalette(m_Combo->GetSelection());
}
