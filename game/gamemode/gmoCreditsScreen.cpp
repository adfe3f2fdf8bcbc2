// gmoCreditsScreen: the credits screen: the credits film looping and the return button.
#include "gmoCreditsScreen.h"

#include "gmoFindWidget.h"
#include "gmoGameState.h"
#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

namespace {

// The game state that the return button asks for.
constexpr int32_t s_CrsMainScreenState = 4;

bool CrsOnReturn(qoWidget*, int32_t, const qoMouseState*)
{
    SetGameState(s_CrsMainScreenState);
    return true;
}

} // namespace

// The newest screen becomes the one Get() returns.
gmoCreditsScreen::gmoCreditsScreen(wdControllerBase* controller) : gmoScreenModule(controller)
{
    s_Instance = this;
}

gmoCreditsScreen::~gmoCreditsScreen()
{
    // A screen that has been replaced by a newer one must not clear the newer one's entry.
    if (s_Instance == this)
        s_Instance = nullptr;
}

// Looks the widget up by name at each call, so no pointer can go stale. The result is null when
// the widget is missing and also when it is not an animation widget.
qoWidgetAnimation* gmoCreditsScreen::GetFilmWidget() const
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? dynamic_cast<qoWidgetAnimation*>(widgets->FindWidget(qkString("ANIMATION_CREDITS")))
                              : nullptr;
}

// A missing button or film is skipped and the result is still true, so the interface data can lack
// them without stopping the start.
bool gmoCreditsScreen::InitScreen()
{
    FindRoot("CREDITSSCREEN");
    if (qoWidget* back = gmoFindWidget("BUT_CREDITSCREEN_RETURN_MAINSCREEN", "gmoCreditsScreen"))
        back->CreateCallbackTable()->m_OnButtonUp = CrsOnReturn;
    if (qoWidgetAnimation* film = GetFilmWidget())
        film->OpenVideo(qkString(FILM), false);
    return true;
}

void gmoCreditsScreen::Show()
{
    gmoScreenModule::Show();
    qoWidgetAnimation* film = GetFilmWidget();
    if (film == nullptr)
        return;
    // Hide closes the film, so it has to be opened again before it can be rewound and played.
    film->OpenVideo(qkString(FILM), false);
    film->SetVisibleAndEnable(true);
    film->SetLoop(true);
    film->RewindVideo();
    film->PlayVideo();
}

void gmoCreditsScreen::Hide()
{
    gmoScreenModule::Hide();
    qoWidgetAnimation* film = GetFilmWidget();
    if (film == nullptr)
        return;
    // Runs after the base has hidden the root. Without a film widget that is all there is to do.
    film->RewindVideo();
    film->CloseVideo();
    film->SetVisibleAndEnable(false);
}
