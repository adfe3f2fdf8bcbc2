// sgPCloud: the cloud node's system and its emitter shape.
#include "sgPCloud.h"

#include "qkMem.h"
#include "sysPCloud.h"

#include <cmath>

sgPCloud::sgPCloud(const qkString& fileName)
{
    // Load calls the virtual CreateSystem, so it has to run in this constructor's body, where the
    // override that makes a sysPCloud is already in force.
    Load(fileName);
}

sysSystemMdl* sgPCloud::CreateSystem() const
{
    return qkNEW(s_MemCategory, sysPCloud);
}

sysPCloud* sgPCloud::GetCloud() const
{
    // The node only ever makes clouds.
    return static_cast<sysPCloud*>(GetSystem());
}

P3f sgPCloud::GetDim() const
{
    const sysPCloud* cloud = GetCloud();
    return cloud != nullptr ? cloud->GetDim() : P3f(1.0f, 1.0f, 1.0f);
}

void sgPCloud::SetDim(const P3f& dim)
{
    if (sysPCloud* cloud = GetCloud())
        cloud->SetDim(dim);
    SetLocalBoundingBox(-dim.x, -dim.y, -dim.z, dim.x, dim.y, dim.z);
    // The sphere passes through the box's corners: a Dim of (1, 2, 2) gives radius 3.
    SetBoundingSphere(0.0f, 0.0f, 0.0f, std::sqrt(dim.x * dim.x + dim.y * dim.y + dim.z * dim.z));
    Invalidate();
}
