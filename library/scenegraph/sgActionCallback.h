// sgActionCallback: the per-type callback action, whose callbacks receive two user arguments.
#pragma once

#include "qkVector.h"
#include "sgCallbackTable.h"
#include "sgIAction.h"

#include <cstdint>

class sgNode;

// A per-type action carrying two pointer-sized user arguments for its callbacks. Its default callback on plain
// nodes collects by type: a node whose type equals user argument 1 is appended to the vector of node pointers
// that user argument 2 points to (none when it is null).
class sgActionCallback : public sgIActionType
{
public:
    using Callback = bool (*)(sgNode* node, intptr_t user1, intptr_t user2, sgActionCallback& action);
    using NodeList = qkVector<sgNode*>;

    explicit sgActionCallback(uint32_t typeCount) : m_Callbacks(typeCount) {}

    bool Action(sgNode* node) override;
    void InheritCallback(int32_t type, int32_t baseType) override { m_Callbacks.InheritCallback(type, baseType); }
    bool SetTypeCallback(int32_t type, Callback callback) { return m_Callbacks.SetTypeCallback(type, callback); }
    Callback GetTypeCallback(int32_t type) const { return m_Callbacks.GetTypeCallback(type); }

    void SetUserArguments(intptr_t user1, intptr_t user2)
    {
        m_User1 = user1;
        m_User2 = user2;
    }
    intptr_t GetUser1() const { return m_User1; }
    intptr_t GetUser2() const { return m_User2; }

    // The default callback of plain nodes: collects the nodes of the type user1 into the list user2 points to.
    static bool CollectByType(sgNode* node, intptr_t user1, intptr_t user2, sgActionCallback& action);

private:
    sgCallbackTable<Callback> m_Callbacks;
    intptr_t m_User2 = 0;
    intptr_t m_User1 = 3;
};
