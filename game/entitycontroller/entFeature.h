// entFeature: a feature of the landscape placed on the map; it adds nothing to the base.
#pragma once

#include "entBase.h"

// A feature of the landscape placed on the map; it adds nothing to the base.
class entFeature : public entBase
{
public:
    entFeature() = default;
    ~entFeature() override = default;

    uint32_t GetClassID() const override { return entCLASS_FEATURE; }
    void GetClassName(qkString& out) const override { out = "entfeature"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_FEATURE || entBase::IsKindOf(classId); }
    entBase* CreateInstance() const override;
};
