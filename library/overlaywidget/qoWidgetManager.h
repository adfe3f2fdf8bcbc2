// qoWidgetManager: the widget manager: the widget tree it owns, the names, the animations and the texts.
#pragma once

#include "qkString.h"
#include "qoMouseState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class lcDataHandlerL;
class qoInterpolationManager;
class qoWidget;

// The widget whose event script function the widget manager started last; null before any and after that
// widget is destroyed.
extern qoWidget* CurrentEventWidget;

// Owns every widget of the overlay (made with qkNEW and handed over by AddWidget), keys them by name, owns
// the interpolation manager and the one table of localised texts, and routes the frame's mouse and keyboard
// input into the widget tree: the pointer state, the button map, the widget under the cursor, the keyboard
// focus and the suppression of events. There is one per program; the script functions of the widgets reach
// it through Get.
class qoWidgetManager
{
public:
    qoWidgetManager();
    ~qoWidgetManager();
    qoWidgetManager(const qoWidgetManager&) = delete;
    qoWidgetManager& operator=(const qoWidgetManager&) = delete;

    // The program's widget manager: the one made last and still alive, or null.
    static qoWidgetManager* Get();

    // The root of the tree, a plain widget with the z priority 1.
    qoWidget* GetRoot() const { return m_Root; }
    // Takes the widget over, gives it an id and puts it under the parent (the root when none is given), with
    // the parent's z priority minus 0.001; the id, or -1 for a null widget.
    int32_t AddWidget(qoWidget* widget, qoWidget* parent = nullptr);
    // Destroys the widget and everything below it; their animations are removed first.
    void DeleteWidget(qoWidget* widget);
    // Exact lookup by name; the flag is not read.
    qoWidget* FindWidget(const qkString& name, bool flag = false) const;

    qoInterpolationManager& GetInterpolationManager() const { return *m_Interpolations; }
    lcDataHandlerL& GetTextTable() const { return *m_Texts; }

    // Makes the widget the current event widget and runs the script function as an immediate call.
    void RunEventFunction(qoWidget* widget, int32_t function);
    // The per-frame update of the animations: the delayed script calls first (with the real frame time in
    // seconds), then the interpolation manager.
    void UpdateAnimations(float realTime, float gameTime);

    // The screen size: nothing when apply is false and the size is the current one; otherwise the root and
    // every widget that covered the former screen take the new size (the frame's creation applies it, a
    // display-mode change passes false).
    void SetScreenSize(float width, float height, bool apply);
    float GetScreenWidth() const { return m_ScreenWidth; }
    float GetScreenHeight() const { return m_ScreenHeight; }

    // The button map from the frame's physical buttons (0 left, 1 middle, 2 right) to the widgets' logical
    // ones (0 left, 1 right, 2 middle); until the frame sets it, 0, 0 and 1.
    void SetButtonMapping(int32_t physical, int32_t logical);
    int32_t GetButtonMapping(int32_t physical) const;

    // The frame's input. A character travels down the chain of focused children as the state change 10; a key
    // press (10) and a release (11) the same, with the key code's high 16 bits all set so that no key code is a
    // character. The mouse moves the widget under the cursor and the chain of highlighted children, and a
    // button goes to that chain in the logical numbering. While events are suppressed the pointer state is
    // still kept, but nothing reaches a widget.
    void OnChar(uint16_t character);
    void OnKeyDown(int32_t key);
    void OnKeyUp(int32_t key);
    void OnMouseMove(int32_t x, int32_t y);
    void OnButtonDown(int32_t button);
    void OnButtonUp(int32_t button);
    void OnDoubleClick(int32_t button);
    void OnMouseWheel(int32_t delta);
    const qoMouseState& GetMouseState() const { return m_Mouse; }
    // The front-most visible widget under the cursor after the last mouse move (video widgets and their
    // subtrees are never picked); null before any.
    qoWidget* GetHoveredWidget() const { return m_Hovered; }

    // The keyboard focus for typing. The widget is activated (edit mode) or not by the value; on makes it the
    // root's focused child at once, whatever its depth, so that keys reach it in one step; off takes the focus
    // from the whole tree. A null widget stands for the end of the root's chain of focused children. Nothing
    // more happens when the focus is already held (on) or free (off).
    void SetFocus(qoWidget* widget, bool on);
    // The end of the root's chain of focused children (the root when no child has the focus).
    qoWidget* GetFocusedWidget() const;
    bool IsFocusActive() const { return m_FocusActive; }

    // While set, the widgets call none of their callbacks and the input reaches no widget: the console sets
    // it while it closes, so that its own closing keys do not run as typed input.
    void SetEventsSuppressed(bool on) { m_EventsSuppressed = on; }
    bool AreEventsSuppressed() const { return m_EventsSuppressed; }

private:
    void Forget(qoWidget* widget);
    void PickUnderCursor(qoWidget* widget);
    int32_t LogicalButton(int32_t physical) const;

    qoWidget* m_Root;
    std::unique_ptr<qoInterpolationManager> m_Interpolations;
    std::unique_ptr<lcDataHandlerL> m_Texts;
    std::multimap<std::string, qoWidget*> m_Names;
    int32_t m_NextId = 0;
    qoMouseState m_Mouse;
    int32_t m_ButtonMap[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    qoWidget* m_Hovered = nullptr;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
    bool m_FocusActive = false;
    bool m_EventsSuppressed = false;
};
