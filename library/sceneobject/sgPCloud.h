// sgPCloud: the particle-cloud node, whose system is a point cloud.
#pragma once

#include "sgParticle.h"

class sysPCloud;

// A particle node of a point-cloud system; its emitter shape's size ("Dim") is also the node's box.
class sgPCloud : public sgParticle
{
public:
    sgPCloud() = default;
    // Loads the system from the particle file.
    explicit sgPCloud(const qkString& fileName);

    int32_t GetType() const override { return Type_PCloud; }
    bool IsType(int32_t type) const override { return type == Type_PCloud || sgParticle::IsType(type); }
    const char* GetClassName() const override { return "sgPCloud"; }

    // The cloud's "Dim" ((1, 1, 1) without a system). SetDim also makes the node's box [-Dim, +Dim] and its
    // bounding sphere centre 0, radius |Dim|.
    P3f GetDim() const;
    void SetDim(const P3f& dim);

protected:
    sysSystemMdl* CreateSystem() const override;

private:
    sysPCloud* GetCloud() const;
};
