// proModuleTree: the prototype controller's module that loads and holds the tree prototypes.
#pragma once

#include "proTreeManager.h"
#include "wdModuleBase.h"

// Reads the INI design files of the tree folder, sub-folders included, into its tree manager at Ignite;
// published through a global pointer from then on.
class proModuleTree : public wdModuleBase
{
public:
    static constexpr const char* TREE_FOLDER = "../Data/Prototype/design/Unit/Tree";

    explicit proModuleTree(wdControllerBase* controller);
    ~proModuleTree() override;

    static proModuleTree* Get();

    bool Ignite(const char* name) override;
    // False when the folder lists no design file.
    bool LoadFolder();
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO& stream) override;
    const char* GetName() override { return "proModuleTree"; }

    proTreeManager& GetManager() { return m_Manager; }

private:
    proTreeManager m_Manager;
};
