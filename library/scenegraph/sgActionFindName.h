// sgActionFindName: the action that searches a subtree for a node by its name.
#pragma once

#include "qkString.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

class sgNode;

// A per-type action holding the searched name and the result. Its default callback on plain nodes matches a node
// whose name equals the searched one ignoring case (an unnamed node answers "EmptyName"); a match becomes the
// result and the walk goes no further below it, so of two matches in different branches the later one stays.
class sgActionFindName : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, const qkString& name, sgActionFindName& action);

    explicit sgActionFindName(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    // Sets the searched name and clears the result.
    void SetName(const qkString& name)
    {
        m_Name = name;
        m_Result = nullptr;
    }
    const qkString& GetSearchedName() const { return m_Name; }
    sgNode* GetResult() const { return m_Result; }
    void SetResult(sgNode* node) { m_Result = node; }

    // The default callback of plain nodes: a match becomes the result, and its subtree is not searched.
    static bool MatchName(sgNode* node, const qkString& name, sgActionFindName& action);

private:
    sgCallbackTable<Callback> m_Callbacks;
    qkString m_Name;
    sgNode* m_Result = nullptr;
};
