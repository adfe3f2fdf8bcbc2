// proModuleBuilding: the prototype controller's module that loads and holds the building prototypes.
#pragma once

#include "proBuildingManager.h"
#include "wdModuleBase.h"

// Reads the INI design files of the receptor and transmitter folders into its building manager at
// Ignite; published through a global pointer from then on.
class proModuleBuilding : public wdModuleBase
{
public:
    static constexpr const char* RECEPTOR_FOLDER = "../Data/Prototype/design/Unit/Building/Receptor";
    static constexpr const char* TRANSMITTER_FOLDER = "../Data/Prototype/design/Unit/Building/Transmitter";

    explicit proModuleBuilding(wdControllerBase* controller);
    ~proModuleBuilding() override;

    static proModuleBuilding* Get();

    // The base Ignite, the manager's, then the folders; true whatever the folders gave.
    bool Ignite(const char* name) override;
    // The receptor folder, then the transmitter folder; false when either listing is empty (an empty
    // receptor folder leaves the transmitter folder unread).
    bool LoadFolders();
    // The situation block: a tagged section of version 1 around the manager's hook.
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO& stream) override;
    const char* GetName() override { return "proModuleBuilding"; }

    proBuildingManager& GetManager() { return m_Manager; }

private:
    proBuildingManager m_Manager;
};
