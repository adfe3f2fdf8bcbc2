// shdTexmap: the stored form shared by every texture-map record, and the colour conversion.
#include "shdTexmap.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

namespace {

// The depth of the map being read or written; every map of subsystem 14 is read on the main thread, the
// counter is per thread only so that independent readers never meet.
thread_local uint32_t t_Nesting = 0;

} // namespace

shdTexmap::Nesting::Nesting(const shdTexmap& map) : m_Allowed(++t_Nesting <= MaxNesting)
{
    if (!m_Allowed)
        qkREPORT(qkERR_CORRUPT_DATA, "shdTexmap: %s: texture maps nested deeper than %u", map.GetName().c_str(),
                 MaxNesting);
}

shdTexmap::Nesting::~Nesting()
{
    --t_Nesting;
}

bool shdTexmap::Serialize(qkStreamIO& stream)
{
    const uint32_t own = m_Kind;
    if (!m_Name.Serialize(stream) || stream.Serialize32(&m_Kind) != 1)
        return false;
    if (m_Kind != own)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shdTexmap: %s: a record of kind %u stored as kind %u", m_Name.c_str(), own,
                 m_Kind);
        m_Kind = own;
        return false;
    }
    return true;
}

void shdTexmap::ColorToFloats(uint32_t colour, float* rgba)
{
    rgba[0] = float((colour >> 16) & 0xFF) / 255.0f;
    rgba[1] = float((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = float(colour & 0xFF) / 255.0f;
    rgba[3] = float(colour >> 24) / 255.0f;
}
