// qseMessage: the messages the script editor's windows receive, as its key handler and break loop read them.
#pragma once

#include <cstdint>

// Key codes of the keys the editor looks at (the values of the virtual keys they stand for).
enum : int32_t
{
    qseKEY_RETURN = 0x0D,
    qseKEY_SHIFT = 0x10,
    qseKEY_CONTROL = 0x11,
    qseKEY_SPACE = 0x20,
    qseKEY_LEFT = 0x25,
    qseKEY_UP = 0x26,
    qseKEY_RIGHT = 0x27,
    qseKEY_DOWN = 0x28,
    qseKEY_DELETE = 0x2E,
    qseKEY_F5 = 0x74,
    qseKEY_F7 = 0x76,
    qseKEY_F9 = 0x78,
    qseKEY_F10 = 0x79,
    qseKEY_F11 = 0x7A,
};

enum class qseMessageKind : uint8_t
{
    KeyDown,
    KeyUp,
    SysKeyDown, // F10 arrives as a system key
    Char,       // a character; 15 is Ctrl+O and 19 Ctrl+S
    Command,    // a menu command, its id in m_Value
    Paint,      // the text control is about to paint
    MouseWheel, // m_Value is the wheel delta
    Quit,       // the program quits
    Other,
};

// Which of the editor's windows the message is for.
enum class qseMessageTarget : uint8_t
{
    Main,
    List,
    TextControl,
    Other, // a window of the program that is not the editor's
};

struct qseMessage
{
    qseMessageKind m_Kind = qseMessageKind::Other;
    int32_t m_Value = 0;
    qseMessageTarget m_Target = qseMessageTarget::Main;

    static qseMessage Key(int32_t key, qseMessageTarget target = qseMessageTarget::TextControl)
    {
        return {qseMessageKind::KeyDown, key, target};
    }
    static qseMessage KeyUp(int32_t key, qseMessageTarget target = qseMessageTarget::TextControl)
    {
        return {qseMessageKind::KeyUp, key, target};
    }
    static qseMessage Command(int32_t id) { return {qseMessageKind::Command, id, qseMessageTarget::Main}; }
};
