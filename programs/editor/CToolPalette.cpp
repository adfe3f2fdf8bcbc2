// CToolPalette: the toolbox's window, combo box and close box.
#include "CToolPalette.h"

#include "CPaletteHost.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"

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
    // Enter and Escape do nothing: the toolbox stays open.
    m_Window->SetKeyHandler([](pfDesktopWindow&, const pfDesktopKey& key) {
        return key.m_Kind == pfDesktopKeyKind::Down && (key.m_Code == pfDK_RETURN || key.m_Code == pfDK_ESCAPE);
    });
    m_Window->SetCloseHandler([this](pfDesktopFrame& frame) {
        m_Host.DeactivateCurrent();
        frame.Show(false);
    });
}

CToolPalette::~CToolPalette()
{
    delete m_Window;
}

void CToolPalette::ShowAndReselect()
{
    m_Window->Show(true);
    m_Host.SelectPalette(m_Combo->GetSelection());
}
