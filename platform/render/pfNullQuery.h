// pfNullQuery: a query of the null device, answered from the null control or the device's own figures.
#pragma once

#include "pfRenderDevice.h"

#include <cstdint>
#include <vector>

class pfNullDevice;

// A query of the null device: an ended query answers after the frames its type's answer stays pending, with
// the answer the null control holds for its type, or with what the device itself counts (the GL device's
// occlusion and vertex statistics ask GL instead).
class pfNullQuery : public pfRenderQuery
{
public:
    pfNullQuery(pfNullDevice& device, uint32_t type);
    uint32_t GetType() const override { return m_Type; }
    uint32_t GetDataSize() const override;
    pfHRESULT Issue(uint32_t flags) override;
    pfHRESULT GetData(void* data, uint32_t size, uint32_t flags) override;

protected:
    // Fills the answer of an ended query (GetDataSize bytes, zeroed); false while it is pending.
    virtual bool Answer(std::vector<uint8_t>& bytes);
    pfNullDevice& m_Device;
    bool m_Begun = false;
    bool m_Ended = false;

private:
    uint32_t m_Type;
    uint32_t m_EndFrame = 0;
};
