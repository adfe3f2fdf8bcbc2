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

// An action's callback: the event's data (a genEventPosition for the mouse buttons and moves, null for keys)
// and the user data given when the action was declared; true when it handled the event.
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
    // The default copy: taken once the binding file is read (or now), and put back by tools as they end.
    void LoadDefaultBindings();
    void RestoreDefaultBindings();
    // The action bound to an event (key 0 for other events) under a modifier: its name, or null.
    const char* GetBoundAction(int32_t event, uint8_t key, int32_t modifier) const;
    static int32_t GetSlot(int32_t event, uint8_t key, int32_t modifier);

    // Input: the event under the current modifier goes to its bound action; true when a callback handled it.
    bool Dispatch(int32_t event, uint8_t key, const void* data);
    void OnMouseMove(int32_t x, int32_t y);
    // Buttons: 0 left, 1 middle, 2 right.
    bool OnMouseButton(int32_t button, bool pressed);
    void GetMousePosition(int32_t& x, int32_t& y) const
    {
        x = m_Cursor.m_X;
        y = m_Cursor.m_Y;
    }
    // The modifier in force (from the keyboard; tests set it).
    int32_t GetInputModifier() const { return m_Modifier; }
    void SetInputModifier(int32_t modifier) { m_Modifier = modifier; }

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
    qkVector<Binding> m_Bindings;
    qkVector<Binding> m_DefaultBindings;
    int16_t m_Slots[SLOT_COUNT];
    int16_t m_DefaultSlots[SLOT_COUNT];
    genEventPosition m_Cursor;
    int32_t m_Modifier = MODIFIER_NONE;
};
