// sysPCloud: the point-cloud emitter, whose particles are born inside a shape of the size "Dim".
#pragma once

#include "sysSystemMdl.h"

// The emitter model and the size of its emitter shape (d0, d1, d2); for a box the x extent is the second
// component and the y extent the first.
class sysPCloud : public sysSystemMdl
{
public:
    static constexpr uint32_t CLOUD_VERSION = 100;

    // The emitter block, then a u32 written as 100 (read and not looked at) and "Dim" as three floats.
    bool Serialize(qkStreamIO& stream) override;

    const P3f& GetDim() const { return m_Dim; }
    void SetDim(const P3f& dim) { m_Dim = dim; }

private:
    P3f m_Dim = P3f(1.0f, 1.0f, 1.0f);
};
