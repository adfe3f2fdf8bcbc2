// qscLocalTable: laying out the frame of a script function and finding its names.
#include "qscLocalTable.h"

#include "qkCString.h"
#include "qscTypeCtrl.h"

// Lays out a function's frame as entries are added. Parameters count down from slot -2, while
// locals, temporaries and constants take slots upward from m_NextSlot, which moves back only in
// Reset. Each adding method works out a slot and hands it to Append, which returns the entry's
// index, not its slot. Reset must come before each new function, or the old entries and counters
// carry over.
void qscLocalTable::Reset()
{
    m_Entries.clear();
    m_ParamCount = 0;
    m_NextSlot = 0;
    m_HasResult = false;
}

int32_t qscLocalTable::Append(const qkString& name, int32_t type, int32_t slot, int32_t kind, int32_t value)
{
    qscLocalEntry& entry = m_Entries.emplace_back();
    entry.m_Name = name;
    entry.m_Type = type;
    entry.m_Slot = slot;
    entry.m_EntryKind = kind;
    entry.m_Value = value;
    return static_cast<int32_t>(m_Entries.size()) - 1;
}

int32_t qscLocalTable::FrameSlots(int32_t type) const
{
    // An invalid type counts as one slot, so GetTypeInfo is asked only about valid types.
    return m_TypeCtrl.IsValidType(type) ? m_TypeCtrl.GetTypeInfo(type).FrameSlots() : 1;
}

int32_t qscLocalTable::SetResult(int32_t type)
{
    m_HasResult = true;
    return Append(qkString(), type, -1, qscLOCAL_RESULT, 0);
}

int32_t qscLocalTable::AddParameter(const qkString& name, int32_t type)
{
    // The first parameter gets -2 and the second -3; -1 stays free for the result even when
    // SetResult is not called.
    const int32_t slot = -(2 + m_ParamCount);
    ++m_ParamCount;
    return Append(name, type, slot, qscLOCAL_PARAMETER, 0);
}

int32_t qscLocalTable::AddLocal(const qkString& name, int32_t type)
{
    // The slot recorded is the last of the block: with m_NextSlot at 3 and a type of 3 slots, the
    // local takes 3 to 5, records 5 and leaves 6 as the next.
    m_NextSlot += FrameSlots(type);
    return Append(name, type, m_NextSlot - 1, qscLOCAL_NAMED, 0);
}

int32_t qscLocalTable::AddTemporary(int32_t type)
{
    m_NextSlot += FrameSlots(type);
    return Append(qkString(), type, m_NextSlot - 1, qscLOCAL_TEMPORARY, 0);
}

int32_t qscLocalTable::AddIntConst(const qkString& name, int32_t value)
{
    const int32_t slot = m_NextSlot++;
    return Append(name, m_TypeCtrl.FindType("s32"), slot, qscLOCAL_INT_CONST, value);
}

int32_t qscLocalTable::AddFloatConst(const qkString& name, int32_t bits)
{
    const int32_t slot = m_NextSlot++;
    return Append(name, m_TypeCtrl.FindType("f32"), slot, qscLOCAL_FLOAT_CONST, bits);
}

int32_t qscLocalTable::FindLocal(const char* name) const
{
    const bool empty = name == nullptr || name[0] == 0;
    // Most entries differ in their first letter: that is told here before the whole comparison.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    const char first = empty ? 0 : fold(name[0]);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const qkString& own = m_Entries[i].m_Name;
        if (own.IsEmpty() || empty)
        {
            // A null or empty search matches the first unnamed entry, such as the result or a
            // temporary; a real name skips those.
            if (own.IsEmpty() == empty)
                return static_cast<int32_t>(i);
            continue;
        }
        if (fold(own.c_str()[0]) == first && qkStrICmp(own.c_str(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}
