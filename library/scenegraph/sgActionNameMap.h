// sgActionNameMap: the action that enters every named node of a subtree into a name map.
#pragma once

#include "qkStringHashTable.h"
#include "sgActionPlain.h"

// A name and the last node of the walk that carries it.
using sgNameMap = qkStringHashTable<sgNode*>;

// The map is set before a walk; the default callback of plain nodes enters a named node under its name (the
// entry made when absent, a later node of the same name replacing an earlier one).
class sgActionNameMap : public sgActionPlain<sgActionNameMap>
{
public:
    using sgActionPlain<sgActionNameMap>::sgActionPlain;

    void SetNameMap(sgNameMap* map) { m_Map = map; }
    sgNameMap* GetNameMap() const { return m_Map; }

    static bool EnterName(sgNode* node, sgActionNameMap& action);

private:
    sgNameMap* m_Map = nullptr;
};
