// sgSuperSpray: the spray node, whose particle system is a super spray.
#pragma once

#include "sgParticle.h"

// A particle node of a super-spray system, made for the scene kind "SUPER_SPRAY" from its ".sspray" file.
class sgSuperSpray : public sgParticle
{
public:
    sgSuperSpray() = default;
    // Loads the system from the particle file.
    explicit sgSuperSpray(const qkString& fileName);

    int32_t GetType() const override { return Type_SuperSpray; }
    bool IsType(int32_t type) const override { return type == Type_SuperSpray || sgParticle::IsType(type); }
    const char* GetClassName() const override { return "sgSuperSpray"; }

protected:
    sysSystemMdl* CreateSystem() const override;
};
