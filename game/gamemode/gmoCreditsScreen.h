// gmoCreditsScreen: the credits screen: the credits film looping and the return button.
#pragma once

#include "gmoScreenModule.h"

class qoWidgetAnimation;

// The credits screen (game state 8, "CREDITSSCREEN"): "ANIMATION_CREDITS" plays "../Data/Video/credits.bik" in a
// loop from its first frame each time the screen shows; the film exists only while the screen is up.
// "BUT_CREDITSCREEN_RETURN_MAINSCREEN" goes back to the main screen.
class gmoCreditsScreen : public gmoScreenModule
{
public:
    static constexpr const char* FILM = "../Data/Video/credits.bik";

    explicit gmoCreditsScreen(wdControllerBase* controller);
    ~gmoCreditsScreen() override;

    // The one screen, or null.
    static gmoCreditsScreen* Get() { return s_Instance; }

    const char* GetName() override { return "gmoCreditsScreen"; }
    // The root, the return button bound, the film opened into its widget (not resized).
    bool InitScreen() override;
    // The root shown, the film opened again, shown, looping, rewound and playing.
    void Show() override;
    // The root hidden, the film rewound, closed and its widget hidden.
    void Hide() override;

    qoWidgetAnimation* GetFilmWidget() const;

private:
    static inline gmoCreditsScreen* s_Instance = nullptr;
};
