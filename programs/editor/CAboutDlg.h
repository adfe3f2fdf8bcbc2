// CAboutDlg: the About box "About VarnholmEditor" (dialog 100), shown modally from the Help menu.
#pragma once

#include <cstdint>

class pfDesktopFrame;
struct pfDesktopTemplate;

// Its controls come from its template: the icon, the version text, the maker's line and OK (1), which ends it.
class CAboutDlg
{
public:
    enum : int32_t
    {
        IDD = 100,
        IDC_ICON = 1020,
        IDC_VERSION = 1021,
        IDC_MAKER = 1022,
        IDOK = 1,
    };

    explicit CAboutDlg(pfDesktopFrame* owner);
    ~CAboutDlg();
    CAboutDlg(const CAboutDlg&) = delete;
    CAboutDlg& operator=(const CAboutDlg&) = delete;

    static const pfDesktopTemplate& GetTemplate();
    pfDesktopFrame& GetWindow() const { return *m_Window; }
    // Shows the box and runs the desktop's loop until OK or the close box (headless, until nothing is left to
    // do); IDOK.
    int32_t DoModal();

private:
    pfDesktopFrame* m_Window = nullptr;
    bool m_Ended = false;
};
