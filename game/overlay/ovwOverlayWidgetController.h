// ovwOverlayWidgetController: the world controller of the game's overlay: the modal widgets, the mouse, the cursor.
#pragma once

#include "qkVector.h"
#include "wdControllerBase.h"

#include <cstdint>

class ovwCursor;
class qoWidget;

// The controller of the 2-D overlay. So far it keeps the list of modal widgets, which decides which mouse
// buttons reach the widget manager, the mouse position that the frame stores, and the cursor object that
// follows the mouse. There is one at a time: from its Ignite to its Shutdown it answers the frame's calls
// through the overlay's hooks table.
class ovwOverlayWidgetController : public wdControllerBase
{
public:
    ovwOverlayWidgetController();
    // Empties the lists and takes its calls out of the hooks table; it deletes no widget and no cursor.
    ~ovwOverlayWidgetController() override;

    // The program's controller, or null.
    static ovwOverlayWidgetController* Get();
    // The maker that the world calls for its third controller, and its place in the program's table.
    static wdControllerBase* Create();
    static void Register();

    // Puts its calls into the overlay's hooks table; Shutdown takes them out.
    bool Ignite(const char* name) override;
    void Shutdown() override;
    // The frame's work of the widgets: the widget manager's Process (deletions, highlight and focus, the
    // widget under the cursor, its enter and leave events).
    void Process() override;

    // The modal widgets (not owned): while the list is not empty, a click goes through only over one of them.
    qkVector<qoWidget*>& GetModalWidgets() { return m_ModalWidgets; }
    // The click decision: for each modal widget in order, outside the game state 13, or while the widget under
    // the cursor is named "INGAMESCREEN", the click goes through over no widget; over a modal widget that is
    // shown it goes through over that widget. False, with no widget, when none matched.
    bool PickModalWidget(qoWidget*& widget) const;

    // The mouse position in screen pixels, as the frame's mouse move stores it.
    void SetMousePosition(int32_t x, int32_t y)
    {
        m_MouseX = x;
        m_MouseY = y;
    }
    int32_t GetMouseX() const { return m_MouseX; }
    int32_t GetMouseY() const { return m_MouseY; }

    // The cursor object (owned by the overlay module that makes it); null while there is none.
    ovwCursor* GetCursor() const { return m_Cursor; }
    void SetCursor(ovwCursor* cursor) { m_Cursor = cursor; }
    // Chooses the cursor image by its index in the overlay's cursor set (placement's 0, 1, 2, 6 and 7); the
    // choice is kept for a cursor object that arrives later.
    void SelectCursor(int32_t image);
    int32_t GetSelectedCursor() const { return m_SelectedCursor; }

private:
    static void EmptyHooks();

    qkVector<qoWidget*> m_ModalWidgets;
    int32_t m_MouseX = 0;
    int32_t m_MouseY = 0;
    ovwCursor* m_Cursor = nullptr;
    int32_t m_SelectedCursor = 0;
};
