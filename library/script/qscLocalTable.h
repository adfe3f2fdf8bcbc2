// qscLocalTable: the frame of the script function being translated: result, parameters, locals, constants.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qscTypeCtrl;

// Kinds of local-table entries.
enum : int32_t
{
    qscLOCAL_PARAMETER = 0,
    qscLOCAL_RESULT = 1,
    qscLOCAL_NAMED = 2,
    qscLOCAL_TEMPORARY = 3,
    qscLOCAL_INT_CONST = 4,
    qscLOCAL_FLOAT_CONST = 5,
};

struct qscLocalEntry
{
    qkString m_Name;
    int32_t m_Type = 0;
    int32_t m_Slot = 0;
    int32_t m_EntryKind = 0;
    int32_t m_Value = 0; // an integer constant, or the bits of a float constant
};

// One per function being translated, entries in creation order. Slot -1 is the result, -2, -3, ... the
// parameters; locals and temporaries take the frame slots of their type (value entries and the address
// entry, the slot being the last), constants one slot each. Names compare without regard to case.
class qscLocalTable
{
public:
    explicit qscLocalTable(const qscTypeCtrl& types) : m_TypeCtrl(types) {}

    void Reset();
    int32_t SetResult(int32_t type);
    int32_t AddParameter(const qkString& name, int32_t type);
    int32_t AddLocal(const qkString& name, int32_t type);
    int32_t AddTemporary(int32_t type);
    int32_t AddIntConst(const qkString& name, int32_t value);
    int32_t AddFloatConst(const qkString& name, int32_t bits);
    // The first entry of that name (two empty names are equal), or -1.
    int32_t FindLocal(const char* name) const;

    const qscLocalEntry& Entry(int32_t index) const { return m_Entries[static_cast<size_t>(index)]; }
    int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }
    int32_t GetNextSlot() const { return m_NextSlot; }
    int32_t GetParamCount() const { return m_ParamCount; }
    bool HasResult() const { return m_HasResult; }
    // Frame slots that a local or temporary of the type takes.
    int32_t FrameSlots(int32_t type) const;

private:
    int32_t Append(const qkString& name, int32_t type, int32_t slot, int32_t kind, int32_t value);

    const qscTypeCtrl& m_TypeCtrl;
    qkVector<qscLocalEntry> m_Entries;
    int32_t m_ParamCount = 0;
    int32_t m_NextSlot = 0;
    bool m_HasResult = false;
};
