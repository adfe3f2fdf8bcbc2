// scaMotifCarpetManager: the sector controller's module of the carpet motifs.
#pragma once

#include "wdModuleBase.h"

// Holds the carpet motifs that dress the carpets. So far it takes part in the sector controller's lifecycle; its
// situation block holds only the version word, which is all it ever saves.
class scaMotifCarpetManager : public wdModuleBase
{
public:
    explicit scaMotifCarpetManager(wdControllerBase* controller);
    ~scaMotifCarpetManager() override;

    // The program's instance, or null.
    static scaMotifCarpetManager* Get();

    bool Ignite(const char* name) override;
    // Writes nothing and reports success, so that its block holds only the version word; nothing is read back.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "scaMotifCarpetManager"; }
};
