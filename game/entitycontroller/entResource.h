// entResource: a resource entity, with the radius within which it covers the ground.
#pragma once

#include "entBase.h"

// A resource placed on the map (a deposit that buildings work). Its radius comes from its prototype when its
// graphic is made; its removal also takes it out of the resource module's list.
class entResource : public entBase
{
public:
    entResource() = default;
    ~entResource() override = default;

    uint32_t GetClassID() const override { return entCLASS_RESOURCE; }
    void GetClassName(qkString& out) const override { out = "entresource"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_RESOURCE || entBase::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
    void CreateGraphic(uint32_t variant) override;
    void Remove() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }

private:
    float m_Radius = 0.0f;
};
