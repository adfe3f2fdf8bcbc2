// wdOverlayHooks: the calls the framework makes into the overlay widget controller.
#pragma once

#include "qkHook.h"

// The overlay widget controller fills this table at Ignite and empties it at Shutdown: its modal widgets,
// the mouse position it keeps, its cursor object, the widgets' default handlers, the overlay texture pages
// and the snapshot of a save.
struct wdOverlayHooks
{
    static constexpr const char* TABLE = "wdOverlayHooks";

    // The widget manager's default-handler pass after every controller's PostIgnite.
    qkHook<void()> m_GiveWidgetsDefaultHandlers{TABLE, "GiveWidgetsDefaultHandlers"};
    // The overlay's texture pages, set up when the world starts.
    qkHook<void(const char* file, int width, int height, int maxTextures)> m_SetUpTexturePages{TABLE,
                                                                                               "SetUpTexturePages"};
    // The overlay's snapshot: a picture of the size written to the file, seen from the eye towards the target
    // (world points), or from the current camera when they are null.
    qkHook<bool(const char* file, int width, int height, const float* eye, const float* target)> m_RenderSnapshot{
        TABLE, "RenderSnapshot", false};

    // The controller's stored mouse position, beside the widget manager that the editor frame feeds directly.
    qkHook<void(int x, int y)> m_StoreMousePosition{TABLE, "StoreMousePosition"};
    // The cursor object follows the widget manager's mouse position once a frame, may take the window's
    // set-cursor call, and is hidden under the loading picture.
    qkHook<void(float x, float y)> m_SetCursorPosition{TABLE, "SetCursorPosition"};
    qkHook<bool()> m_CursorOnSetCursor{TABLE, "CursorOnSetCursor", false};
    qkHook<void()> m_HideCursor{TABLE, "HideCursor"};
    // The cursor image chosen by its index (0 the normal cursor, which restoring the default bindings selects).
    qkHook<void(int image)> m_SelectCursor{TABLE, "SelectCursor"};
    // The modal list is not empty; and whether a click may go through the modal widgets, with the widget
    // under the cursor (without the controller every click goes through).
    qkHook<bool()> m_HasModalWidgets{TABLE, "HasModalWidgets", false};
    qkHook<bool(const void*& widgetUnderCursor)> m_ModalClickGoesThrough{TABLE, "ModalClickGoesThrough", true};

    // Asked by the overlay of the script module: runs once, and forgets, the script function a script bound
    // to the widget's name (the overlay's static button callbacks call it for every press and release).
    qkHook<void(const char* widgetName)> m_CheckWidgetScript{TABLE, "CheckWidgetScript"};
};

// The program's one table.
wdOverlayHooks& wdGetOverlayHooks();
