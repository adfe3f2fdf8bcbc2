// gmoScreenModule: the base of the game-mode interface's full screens.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class qoWidget;

// A full screen is a module of the game-mode controller over one root widget of the overlay: showing the screen
// shows and enables its root, hiding it hides and disables it. Each screen finds its widgets by name in
// InitScreen; a screen whose root the overlay lacks still runs, over nothing.
class gmoScreenModule : public wdModuleBase
{
public:
    explicit gmoScreenModule(wdControllerBase* controller);
    ~gmoScreenModule() override;

    // Registers with the controller (an empty name), runs InitScreen, then Hide, whatever the definition says
    // of the root; the result of InitScreen.
    bool Ignite(const char* name) override;
    const char* GetName() override { return ""; }

    virtual void Hide();
    virtual void Show();
    virtual bool& IsVisible() { return m_Visible; }
    // The screen's own set-up; the base finds nothing and answers true.
    virtual bool InitScreen() { return true; }

    int32_t GetRootId() const { return m_RootId; }
    // The root widget, or null.
    qoWidget* GetRoot() const;

protected:
    // Finds the root widget by name and keeps its identifier (none when the overlay lacks it); the widget.
    qoWidget* FindRoot(const char* name);

    int32_t m_RootId = -1;
    bool m_Visible = false;
};
