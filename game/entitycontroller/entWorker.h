// entWorker: a workplace building; its own behaviour comes with the workplaces.
#pragma once

#include "entBuilding.h"

// A workplace building; its own behaviour comes with the workplaces.
class entWorker : public entBuilding
{
public:
    entWorker() = default;
    ~entWorker() override = default;

    uint32_t GetClassID() const override { return entCLASS_WORKER; }
    void GetClassName(qkString& out) const override { out = "entworker"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_WORKER || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
};
