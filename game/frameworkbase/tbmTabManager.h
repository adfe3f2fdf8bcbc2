// tbmTabManager: the controllers window beside the main window: its pages, its place, users.ini.
#pragma once

#include "tbmRolloutManager.h"

#include <cstdint>

// The model of the controllers window of a windowed run: a tab control whose pages are rollout managers,
// kept in a map by page name, and the window's place, which users.ini [WINDOW_CONTROLLER] remembers from
// one run to the next. Nothing of it exists in full screen: every operation returns at once then.
class tbmTabManager
{
public:
    enum : int32_t
    {
        DefaultWidth = 240,
        CaptionHeight = 20,
        TextLineHeight = 14,
    };

    // The window's rectangle and its two controls: the tab control 1000 and the text line 1010.
    struct Window
    {
        int32_t m_Left = 0;
        int32_t m_Top = 0;
        int32_t m_Right = 0;
        int32_t m_Bottom = 0;
        tbmRect m_TextLine;
        tbmRect m_TabControl;
        bool m_Visible = false;
    };

    // The program-wide manager, null before tbmCreate and after tbmDestroy.
    static tbmTabManager* Get();

    // Adds a page (how pages come to exist is the caller's choice); the existing page of the name otherwise.
    tbmRolloutManager* AddPage(const char* name);
    // The page whose name matches: an empty name matches an empty or missing name, others ignore case.
    tbmRolloutManager* FindPage(const char* name);
    uint32_t GetPageCount() const;
    // The page of the tab at the position, or null.
    tbmRolloutManager* FindPageAt(uint32_t index) const;
    const Window& GetWindow() const { return m_Window; }
    Window& GetWindow() { return m_Window; }

    // The desktop's work area, where the window goes when users.ini does not place it.
    static void SetWorkArea(int32_t left, int32_t top, int32_t right, int32_t bottom);

private:
    friend void tbmCreate();
    friend void tbmDestroy();
    tbmTabManager();
    ~tbmTabManager();
    void PlaceWindow();
    void SavePlace() const;

    Window m_Window;
    struct Pages;
    Pages* m_Pages;
};

// Creates the window and the empty page map (placed from users.ini or at the work area's right edge).
void tbmCreate();
// Writes the window's place into users.ini and destroys the pages, the map and the window.
void tbmDestroy();
// 0 shows without activating, 1 hides, 2 toggles; whether the window was visible before.
int tbmShowWindow(int mode);
// The page of the tab at the index, or null.
tbmRolloutManager* tbmGetTabRecord(int index);
// Adds a rollout to the page of the name; the dialog's record, or null when no page matches (or in full
// screen, or when the rollout has no dialog).
tbmRolloutRecord* AddRollout(const char* page, const char* title, uint32_t templateId, void* userObject);
