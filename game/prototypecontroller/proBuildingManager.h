// proBuildingManager: the owner of the building prototypes.
#pragma once

#include "proPrototypeList.h"

// Owns the building prototypes that the building module loads; published through a global pointer while
// it lives.
class proBuildingManager : public proPrototypeList
{
public:
    proBuildingManager();
    ~proBuildingManager() override;

    static proBuildingManager* Get();

    bool Ignite(const char* name);
    // Deletes every placed entity through the entity manager first, so that no entity keeps a pointer to a
    // deleted prototype, then every prototype.
    void Clear();
    // The situation hook: nothing to save.
    bool SerializeSituation(qkStreamIO& stream);

protected:
    uint32_t GetTreeViewParent() const override;
};
