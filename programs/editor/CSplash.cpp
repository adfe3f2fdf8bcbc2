// CSplash: the splash's template, its progress bar following the loading, and its close flag.
#include "CSplash.h"

#include "fwkFrameWnd.h"
#include "pfDesktopApp.h"
#include "pfDesktopFrame.h"
#include "pfDesktopPicture.h"
#include "pfDesktopProgressBar.h"
#include "pfDesktopTemplate.h"

namespace {

// Shows the loading progress until the editor asks the splash to go. SplashThread builds the
// window, fills it, shows it and registers ShowProgress, which passes each loading step to
// OnProgress through this pointer; the timer reaches OnTimer on its own. Both handlers call
// CloseIfAsked before they touch the bar. RequestClose only raises a flag, and the next handler to
// run hides the window and posts the deletion. The constructor sets this pointer and the
// destructor clears it.
CSplash* s_Splash = nullptr;
// A close asked for while no splash existed.
std::atomic<uint8_t> s_EarlyClose{0};

const char* const kDescription = "The editor allows you to create your own Varnholm maps. It also gives access to "
                                 "many simulation parameters for game modding.";
const char* const kNotice = "Quellbrook Games does not support this editor: its technical support answers no "
                            "questions about the editor.";
const char* const kRights = "\xC2\xA9 Quellbrook Games. All rights reserved.";

// Each rectangle is x, y, width and height in dialog units: the picture ends at 6 + 236 = 242 and
// the bar starts at 248. The labels with a null text get theirs in OnInitDialog.
const pfDesktopTemplateItem kSplashItems[] = {
    {CSplash::IDC_PICTURE, pfDesktopControlKind::Picture, nullptr, {7, 6, 341, 236}, pfDesktopAnchorDefault},
    {CSplash::IDC_PROGRESS, pfDesktopControlKind::ProgressBar, nullptr, {7, 248, 341, 10}, pfDesktopAnchorDefault},
    {CSplash::IDC_TITLE, pfDesktopControlKind::Label, "Varnholm Editor", {7, 266, 341, 12}, pfDesktopAnchorDefault},
    {CSplash::IDC_DESCRIPTION, pfDesktopControlKind::Label, nullptr, {7, 284, 341, 40}, pfDesktopAnchorDefault},
    {CSplash::IDC_NOTICE, pfDesktopControlKind::Label, nullptr, {7, 330, 341, 48}, pfDesktopAnchorDefault},
    {CSplash::IDC_RIGHTS, pfDesktopControlKind::Label, nullptr, {7, 390, 341, 10}, pfDesktopAnchorDefault},
};

const pfDesktopTemplate kSplash = {CSplash::IDD, "",           356,
                                   412,          kSplashItems, sizeof(kSplashItems) / sizeof(kSplashItems[0])};

void ShowProgress(int percent)
{
    if (s_Splash != nullptr)
        s_Splash->OnProgress(percent);
}

} // namespace

CSplash::CSplash()
{
    m_Window = new pfDesktopFrame(nullptr, IDD);
    m_Window->Show(false);
    pfDesktopFillTemplate(*m_Window, kSplash);
    // The children exist only once the template is filled. The cast gives null if this item is not
    // a progress bar, and the later methods use m_Progress untested, so the template must keep
    // that kind.
    m_Progress = dynamic_cast<pfDesktopProgressBar*>(m_Window->FindChild(IDC_PROGRESS));
    m_Window->SetTimerHandler([this](pfDesktopWindow&, uint32_t timerId) { OnTimer(timerId); });
    // The splash cannot be closed by a person: it goes when the editor is up.
    m_Window->SetCloseHandler([](pfDesktopFrame&) {});
    s_Splash = this;
    // Reads and clears the kept request in one step, so it closes this splash and not a later one
    // as well.
    if (s_EarlyClose.exchange(0) != 0)
        m_Close.store(1);
}

CSplash::~CSplash()
{
    // A splash that is no longer the current one leaves the pointer and the listener to its
    // successor.
    if (s_Splash == this)
    {
        s_Splash = nullptr;
        fwkFrameWnd::SetLoadingListener(nullptr);
    }
    delete m_Window;
}

const pfDesktopTemplate& CSplash::GetTemplate()
{
    return kSplash;
}

CSplash* CSplash::Get()
{
    return s_Splash;
}

void CSplash::RequestClose()
{
    if (s_Splash != nullptr)
        s_Splash->m_Close.store(1);
    else
        s_EarlyClose.store(1);
}

void CSplash::ResetCloseRequest()
{
    s_EarlyClose.store(0);
}

void CSplash::OnInitDialog()
{
    m_Progress->SetRange(0, 100);
    m_Progress->SetPos(0);
    m_Window->SetTimer(TIMER_PROGRESS, TIMER_PERIOD_MS);
    m_Window->FindChild(IDC_DESCRIPTION)->SetText(kDescription);
    m_Window->FindChild(IDC_NOTICE)->SetText(kNotice);
    m_Window->FindChild(IDC_RIGHTS)->SetText(kRights);
    if (auto* picture = dynamic_cast<pfDesktopPicture*>(m_Window->FindChild(IDC_PICTURE)))
        picture->LoadFile("../DATA/Editor/Splash.bmp");
    m_Window->Move(250, 50, pfDesktopDialogX(kSplash.m_Width), pfDesktopDialogY(kSplash.m_Height));
}

bool CSplash::CloseIfAsked()
{
    if (m_Close.load() == 0)
        return false;
    // m_Close stays set until the object is gone, so further calls keep returning true, while
    // m_Closing lets the teardown be posted just once.
    if (!m_Closing)
    {
        // The object goes after the handler that saw the flag: the desktop's next pass deletes it.
        m_Closing = true;
        m_Window->KillTimer(TIMER_PROGRESS);
        m_Window->Show(false);
        pfDesktopApp::Post([] { delete s_Splash; });
    }
    return true;
}

void CSplash::OnTimer(uint32_t timerId)
{
    // The close check comes first, so a tick of any timer can end the splash.
    if (CloseIfAsked() || timerId != TIMER_PROGRESS)
        return;
    m_Progress->SetPos(fwkFrameWnd::GetLoadingPercent());
}

void CSplash::OnProgress(int percent)
{
    if (CloseIfAsked())
        return;
    // The bar moves before the dispatch, which must stay last: it runs pending handlers, a close
    // among them, so no member may be used after it.
    m_Progress->SetPos(percent);
    // The main thread is busy loading: the desktop paints the bar now.
    pfDesktopApp::DispatchPending();
}

int SplashThread(void*)
{
    // Nobody here keeps the pointer: the splash is deleted through CloseIfAsked.
    CSplash* splash = new CSplash();
    splash->OnInitDialog();
    splash->GetWindow().Show(true);
    // Registered only after OnInitDialog, so no loading step reaches the bar before its range is
    // set.
    fwkFrameWnd::SetLoadingListener(ShowProgress);
    pfDesktopApp::DispatchPending();
    return 0;
}
