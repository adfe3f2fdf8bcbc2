// sysFRShaderBank: the engine's bank of particle shader slots, keyed by shader file name.
#pragma once

#include "qgBank.h"
#include "sysFRShaderSlot.h"

// The particle shader slots the particle systems share by name: a slot is made at the first request of its
// name (with the two flags of that request) and kept until RemoveUnused finds nobody else holding it.
class sysFRShaderBank : public qgBank<sysFRShaderSlot>
{
public:
    // The engine's particle shader bank, handed to the engine's banks on the first call; null without an
    // engine.
    static sysFRShaderBank* GetEngineBank();

    // The slot of the name; a new one is made with the two flags.
    Ref GetSlot(const char* name, bool flag1, bool flag2);
    // Under its own profiler scope.
    void RemoveUnused() override;

protected:
    Ref Make(const qkString& name) override;

private:
    bool m_Flag1 = false;
    bool m_Flag2 = false;
};
