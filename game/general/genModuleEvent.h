// genModuleEvent: the input-event module: named actions, their callbacks, and the slots that bind input events
// to them.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <memory>

class qiKeyTranslator;

// What a callback of an action with event data receives for a mouse event: the cursor position.
struct genEventPosition
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
};

// What a drag's callback receives: the position at the last press and the cursor's position.
struct genEventDrag
{
    genEventPosition m_From;
    genEventPosition m_To;
};

// An action's callback: the event's data (a genEventPosition for the mouse buttons and moves, a genEventDrag for drags,
// an int32_t wheel count for WHEEL, null for keys, wheel turns and borders) and the user data given when the action was
// declared; true when it handled the event.
using genActionCallback = bool (*)(const void* data, void* user);

// Code anywhere declares an action by name with a callback; bindings tie an action to a slot, one event (a key
// or a mouse event) under one modifier (0 Control, 1 Alt, 2 Shift, 3 none). Tools rebind mouse slots while they
// run and put the default bindings back when they end. The module is published through a program-wide pointer
// while it lives.
class genModuleEvent : public wdModuleBase
{
public:
    enum : int32_t
    {
        EVENT_KEYREPEAT = 0,
        EVENT_KEYUP = 1,
        EVENT_KEYDOWN = 2,
        EVENT_CLICUPLEFT = 3,
        EVENT_CLICUPRIGHT = 4,
        EVENT_CLICUPMIDDLE = 5,
        EVENT_CLICDOWNLEFT = 6,
        EVENT_CLICDOWNRIGHT = 7,
        EVENT_CLICDOWNMIDDLE = 8,
        EVENT_DOUBLECLICLEFT = 9,
        EVENT_DOUBLECLICRIGHT = 10,
        EVENT_DRAGLEFT = 11,
        EVENT_DRAGRIGHT = 12,
        EVENT_DRAGMIDDLE = 13,
        EVENT_DRAGMIDDLETOLEFT = 14,
        EVENT_DRAGMIDDLETORIGHT = 15,
        EVENT_CLICREPEATLEFT = 16,
        EVENT_CLICREPEATRIGHT = 17,
        EVENT_CLICREPEATMIDDLE = 18,
        EVENT_MOVE = 19,
        EVENT_WHEEL = 20,
        EVENT_WHEELFORWARD = 21,
        EVENT_WHEELBACKWARD = 22,
        EVENT_ONBORDER = 23,
        EVENT_ONBORDERRIGHT = 24,
        EVENT_ONBORDERLEFT = 25,
        EVENT_ONBORDERTOP = 26,
        EVENT_ONBORDERBOTTOM = 27,
        EVENT_COUNT = 28,
        KEY_UNKNOWN = 255,
        MODIFIER_NONE = 3,
        SLOT_COUNT = 4096,
    };
    // The kinds of actions: plain, with event data, drag.
    enum : int32_t
    {
        KIND_PLAIN = 0,
        KIND_EVENT = 2,
        KIND_DRAG = 3,
    };

    explicit genModuleEvent(wdControllerBase* controller);
    ~genModuleEvent() override;
    static genModuleEvent* Get();
    const char* GetName() override { return "genModuleEvent"; }

    // Declaring an action; an action of that name already declared keeps its callback (reported). The index.
    int32_t SetActionCallback(const char* action, genActionCallback callback, void* user);
    int32_t SetActionEventCallback(const char* action, genActionCallback callback, void* user);
    int32_t SetActionDragCallback(const char* action, genActionCallback callback, void* user);
    int32_t FindAction(const char* action) const;
    uint32_t GetActionCount() const { return uint32_t(m_Actions.size()); }

    // Binding an action to a key event (0 to 2, key code) or to another event, under a modifier.
    void BindKey(const char* action, uint8_t key, int32_t event, int32_t modifier);
    void BindAction(const char* action, int32_t event, int32_t modifier);
    // Reads a binding file (UTF-8, or UTF-16 with either byte-order mark): one binding a line, "action event
    // [key] [modifier]", "//" starts a comment. Bad lines are reported and skipped. False, reported, when the
    // file cannot be read (nothing is bound then).
    bool ReadBindingFile(const qkString& path);
    // The same on text already read; the file name goes into the reports.
    void ReadBindingText(const qkString& text, const char* fileName);
    uint32_t GetBindingCount() const { return uint32_t(m_Bindings.size()); }
    // The key code of a key name (any case); 255 when unknown.
    uint8_t FindKeyByName(const char* name) const;
    // The default bindings: "EventDefault.ini" (found through the virtual file table) read once every
    // controller is ignited, full screen the four screen borders bound to the camera's moves, then the
    // default copy taken. Tools put the copy back as they end.
    void LoadDefaultBindings();
    // The default copy alone, of the bindings as they stand.
    void TakeDefaultCopy();
    void RestoreDefaultBindings();
    // The action bound to an event (key 0 for other events) under a modifier: its name, or null.
    const char* GetBoundAction(int32_t event, uint8_t key, int32_t modifier) const;
    static int32_t GetSlot(int32_t event, uint8_t key, int32_t modifier);

    bool Ignite(const char* name) override;
    // Buttons released, held keys cleared, every binding and slot emptied.
    void Reset() override;
    // Every frame: KEYREPEAT for every held key; over the 3-D view the screen borders and the held buttons'
    // repeats.
    void Process() override;

    // Input: the event under the current modifier goes to its bound action; true when a callback handled it.
    bool Dispatch(int32_t event, uint8_t key, const void* data);
    // How many bound actions Dispatch has run (their callbacks called), and the name of the last one (empty
    // before the first).
    uint32_t GetRunCount() const { return m_RunCount; }
    const qkString& GetLastRunAction() const { return m_LastRunAction; }
    // The cursor over the 3-D view (or anywhere outside a game): MOVE, then a drag while a button is held.
    void OnMouseMove(int32_t x, int32_t y);
    // Buttons: 0 left, 1 middle, 2 right. In a game, nothing unless the cursor is over the in-game screen.
    // Before the press or release goes out, the in-game pop-up panels are closed when open and not pinned.
    bool OnMouseButton(int32_t button, bool pressed);
    // The button's pending press forgotten without its release going out (0 left, 1 middle, 2 right), so that a
    // click an interface widget took does not also act on the 3-D view.
    void ClearButtonState(int32_t button)
    {
        if (button >= 0 && button < 3)
            m_Buttons[button] = 0;
    }
    void OnMouseDoubleClick(int32_t button);
    // WHEEL with the count, then WHEELFORWARD or WHEELBACKWARD.
    void OnMouseWheel(int32_t count);
    // A key pressed or released (virtual-key code): KEYDOWN or KEYUP; a release of a key not held still
    // dispatches KEYUP.
    void OnKey(int32_t key, bool pressed);
    // A key released wherever the focus is: KEYUP only when the key is held.
    void ReleaseKey(int32_t key);
    // The held keys forgotten without KEYUP (the cursor entered or left the main window).
    void ClearHeldKeys();
    // The 3-D view highlighted or not: off releases the buttons (no event) and parks the press positions.
    void OnHighlight(bool on);
    void GetMousePosition(int32_t& x, int32_t& y) const
    {
        x = m_Cursor.m_X;
        y = m_Cursor.m_Y;
    }
    bool IsKeyHeld(uint8_t key) const { return m_HeldKeys[key] != 0; }
    // The keyboard's edge: the key (a scan code of the input devices) is down in this frame's reading and was
    // up in the one before (false without a keyboard, or for a code outside 0 to 255).
    static bool WasKeyPressed(int32_t key);
    // The screen point where placement last showed its ghost (the mouse point of the last placement step).
    void SetLastPlacementPoint(int32_t x, int32_t y) { m_LastPlacement = {x, y}; }
    genEventPosition GetLastPlacementPoint() const { return m_LastPlacement; }
    uint32_t GetHeldKeyCount() const { return m_HeldKeyCount; }
    bool IsViewInactive() const { return m_ViewInactive; }
    // The modifier in force: 2 Shift, else 0 Control, else 1 Alt, else 3, from the keyboard as it is now;
    // tests set one instead.
    int32_t GetInputModifier() const;
    void SetInputModifier(int32_t modifier) { m_ForcedModifier = modifier; }
    // Whether the engine runs full screen (the border bindings), and the screen's size; tests give theirs.
    void SetScreen(int32_t width, int32_t height) { m_ScreenWidth = width, m_ScreenHeight = height; }
    // The reader of the game state and of whether the cursor is over the in-game screen (tests give theirs).
    using ViewTest = bool (*)();
    static void SetOverViewTest(ViewTest test);
    // Called with Enter, Escape or Space pressed or released (the script module's key-pressed flag).
    using KeyFlag = void (*)();
    static void SetScriptKeyFlag(KeyFlag flag);
    // Called by "ResetEventDefault" after the default bindings are back: the tools' modes end (the terrain
    // brush, the unit controller's selection and tool state).
    static void SetToolEnd(KeyFlag end);
    // Called by RestoreDefaultBindings once the default copy is back: the construction panel's pending refresh.
    static void SetBindingsRestored(KeyFlag restored);

private:
    struct Action
    {
        qkString m_Name;
        genActionCallback m_Callback = nullptr;
        void* m_User = nullptr;
        int32_t m_Kind = KIND_PLAIN;
    };
    struct Binding
    {
        qkString m_Action;
        int32_t m_Event = 0;
        uint8_t m_Key = 0;
        int32_t m_Modifier = MODIFIER_NONE;
    };
    int32_t DeclareAction(const char* action, genActionCallback callback, void* user, int32_t kind);
    void RecordBinding(const char* action, int32_t event, uint8_t key, int32_t modifier);

    void ReadBindingLine(const qkString& line, const char* fileName);

    std::unique_ptr<qiKeyTranslator> m_KeyNames;
    qkVector<Action> m_Actions;
    uint32_t m_RunCount = 0;
    qkString m_LastRunAction;
    qkVector<Binding> m_Bindings;
    qkVector<Binding> m_DefaultBindings;
    int16_t m_Slots[SLOT_COUNT];
    int16_t m_DefaultSlots[SLOT_COUNT];
    bool OverView() const;
    void DispatchDrag(int32_t event);

    genEventPosition m_Cursor;
    genEventPosition m_Previous;
    // The last position seen while no button was held, and the position at the last press.
    genEventPosition m_Free{100, 100};
    genEventPosition m_Press{100, 100};
    genEventPosition m_LastPlacement;
    uint8_t m_Buttons[3] = {};
    uint8_t m_HeldKeys[256] = {};
    uint32_t m_HeldKeyCount = 0;
    bool m_ViewInactive = true;
    int32_t m_BorderWidth = 10;
    int32_t m_ScreenWidth = 1024;
    int32_t m_ScreenHeight = 768;
    int32_t m_ForcedModifier = -1;
};
