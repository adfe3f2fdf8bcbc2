// pfGLQuery: a query of the GL device, which counts occlusion and vertex statistics in GL.
#pragma once

#include "pfNullQuery.h"

#include <cstdint>
#include <vector>

class pfGLContext;

// A GL query object in place of an occlusion query (the samples that passed) or a vertex statistics query
// (the primitives generated; clipping adds none); the resource statistics stay the null device's. GL runs
// one query of a target at a time: a begin ends the one running, an end without a begin answers zero.
class pfGLQuery : public pfNullQuery
{
public:
    // active: the device's running query of each target (occlusion, vertex statistics).
    pfGLQuery(pfNullDevice& device, uint32_t type, pfGLContext& context, pfGLQuery** active);
    ~pfGLQuery() override;
    pfHRESULT Issue(uint32_t flags) override;

protected:
    bool Answer(std::vector<uint8_t>& bytes) override;

private:
    uint32_t Target() const;
    void End();
    pfGLContext& m_Context;
    pfGLQuery*& m_Active;
    uint32_t m_Name = 0;
    // Whether the GL object holds the answer of the last end (else the answer is zero).
    bool m_Counted = false;
};
