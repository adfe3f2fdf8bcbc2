// CAboutDlg: the About box's template, its making and its modal run.
#include "CAboutDlg.h"

#include "pfDesktopApp.h"
#include "pfDesktopFrame.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTemplate.h"

namespace {

// The ids are what the constructor looks up again through FindChild, for the picture and for OK.
// An id changed here but not there would leave the box without its icon or its click handler, with
// no error, since both lookups are skipped on null.
const pfDesktopTemplateItem kAboutItems[] = {
    {CAboutDlg::IDC_ICON, pfDesktopControlKind::Picture, nullptr, {11, 17, 21, 20}, pfDesktopAnchorDefault},
    {CAboutDlg::IDC_VERSION,
     pfDesktopControlKind::Label,
     "VarnholmEditor Version 1.1",
     {40, 10, 119, 8},
     pfDesktopAnchorDefault},
    {CAboutDlg::IDC_MAKER,
     pfDesktopControlKind::Label,
     "Copyright (C) Quellbrook Games",
     {40, 25, 119, 8},
     pfDesktopAnchorDefault},
    {CAboutDlg::IDOK, pfDesktopControlKind::PushButton, "OK", {178, 7, 50, 16}, pfDesktopAnchorDefault},
};

const pfDesktopTemplate kAbout = {
    CAboutDlg::IDD, "About VarnholmEditor", 235, 55, kAboutItems, sizeof(kAboutItems) / sizeof(kAboutItems[0])};

} // namespace

CAboutDlg::CAboutDlg(pfDesktopFrame* owner)
{
    // The window is built hidden and shown only by DoModal, so a box that is made but not run
    // stays off the screen.
    m_Window = new pfDesktopFrame(owner, IDD);
    m_Window->Show(false);
    pfDesktopFillTemplate(*m_Window, kAbout);
    m_Window->Move(100, 100, pfDesktopDialogX(kAbout.m_Width), pfDesktopDialogY(kAbout.m_Height) + 30);
    // Icon 128: the editor's own picture, when the data has it.
    if (auto* icon = dynamic_cast<pfDesktopPicture*>(m_Window->FindChild(IDC_ICON)))
        icon->LoadFile("../DATA/Editor/Icon128.bmp");
    if (auto* ok = dynamic_cast<pfDesktopPushButton*>(m_Window->FindChild(IDOK)))
        ok->SetClickHandler([this](pfDesktopPushButton&) {
            // m_Ended is set before the nested loop is told to end, because DoModal tests it as
            // soon as that loop returns. Otherwise it would go round again.
            m_Ended = true;
            pfDesktopApp::EndNestedLoop(IDOK);
        });
    m_Window->SetCloseHandler([this](pfDesktopFrame&) {
        m_Ended = true;
        pfDesktopApp::EndNestedLoop(IDOK);
    });
}

CAboutDlg::~CAboutDlg()
{
    delete m_Window;
}

const pfDesktopTemplate& CAboutDlg::GetTemplate()
{
    return kAbout;
}

int32_t CAboutDlg::DoModal()
{
    // Cleared on each run: the flag left by an earlier close would otherwise skip the loop at
    // once. The window is only hidden afterwards, so one box can be run repeatedly.
    m_Ended = false;
    m_Window->Show(true);
    // Headless the loop ends by itself once nothing is left to do: nobody is there to press OK.
    while (!m_Ended && pfDesktopApp::RunNestedLoop() != pfDesktopApp::LoopNothingLeft &&
           !pfDesktopApp::IsQuitRequested())
    {
    }
    m_Window->Show(false);
    return IDOK;
}
