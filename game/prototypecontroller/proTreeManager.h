// proTreeManager: the owner of the tree prototypes.
#pragma once

#include "proPrototypeList.h"

// Owns the tree prototypes that the tree module loads; published through a global pointer while it lives.
class proTreeManager : public proPrototypeList
{
public:
    proTreeManager();
    ~proTreeManager() override;

    static proTreeManager* Get();

    bool Ignite(const char* name);
    // The situation hook: reading takes one 32-bit word and ignores it; writing writes nothing.
    bool SerializeSituation(qkStreamIO& stream);

protected:
    uint32_t GetTreeViewParent() const override;
};
