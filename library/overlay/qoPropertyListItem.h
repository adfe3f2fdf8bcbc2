// qoPropertyListItem: one row of a property list, owned by the caller, and the data of its editors.
#pragma once

#include <cstdint>

// Flag bits of a row.
enum : uint32_t
{
    qoPROPERTY_READ_ONLY = 1u << 0,
    qoPROPERTY_TEXT_COLOURS = 1u << 1,
    qoPROPERTY_BACK_COLOURS = 1u << 2,
};

// Editor types of a row.
enum : int32_t
{
    qoPROPERTY_EDIT_TEXT = 0,
    qoPROPERTY_EDIT_INT = 1,
    qoPROPERTY_EDIT_CHOICE = 2,
    qoPROPERTY_EDIT_FILE = 3,
    qoPROPERTY_EDIT_REAL = 4,
};

// The size of a row's value buffer: the control writes at most 255 characters and the terminator.
enum : uint32_t
{
    qoPROPERTY_VALUE_SIZE = 256,
};

// The editor data of an integer row and of a real row: the bounds the value is kept within.
struct qoPropertyListIntBounds
{
    int32_t m_Min = 0;
    int32_t m_Max = 0;
};

struct qoPropertyListRealBounds
{
    float m_Min = 0.0f;
    float m_Max = 0.0f;
};

// The editor data of a choice row: the choices shown in its drop-down list.
struct qoPropertyListChoices
{
    const char* const* m_Choices = nullptr;
    int32_t m_Count = 0;
};

// The editor data of a file row: the folder the dialog starts in and that chosen paths are made relative to,
// the filter list (pairs of a description and a pattern, each ended by a zero byte, the list by a second one)
// and whether the extension is cut from the value.
struct qoPropertyListFileData
{
    const char* m_BaseFolder = nullptr;
    const char* m_Filters = nullptr;
    bool m_StripExtension = false;
};

// A row of a property list: the control keeps a pointer to it, so the caller keeps it alive as long as the
// row exists. The control reads the value from the value buffer and writes the edited value into it.
struct qoPropertyListItem
{
    const char* m_Name = nullptr;
    char* m_Value = nullptr;
    uint32_t m_Flags = 0;
    int32_t m_EditorType = qoPROPERTY_EDIT_TEXT;
    const void* m_EditorData = nullptr;
    uint32_t m_TextColours[2] = {0, 0};
    uint32_t m_BackColours[2] = {0, 0};
};
