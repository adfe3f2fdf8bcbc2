// qgRenderContext: the per-draw context every draw of the scene graph receives, with its attribute table.
#include "qgRenderContext.h"

#include "qgRenderAttribute.h"
#include "qkReportError.h"

// Holds shared attributes in a table indexed by each attribute's own kind; SetNbAttributes has to
// make the slot before SetAttribute can fill it.
qgRenderContext::~qgRenderContext() = default;

qgRenderAttribute* qgRenderContext::GetAttribute(uint32_t kind) const
{
    // The raw pointer is borrowed: replacing the entry or shrinking the table may destroy the
    // attribute, unless another shared owner still holds it.
    return kind < m_Attributes.size() ? m_Attributes[kind].get() : nullptr;
}

bool qgRenderContext::SetAttribute(const boost::shared_ptr<qgRenderAttribute>& attribute)
{
    if (!attribute)
    {
        qkREPORT(qkERR_FAILED, "qgRenderContext::SetAttribute: no attribute");
        return false;
    }
    const int32_t kind = attribute->GetKind();
    if (kind < 0 || uint32_t(kind) >= m_Attributes.size())
    {
        qkREPORT(qkERR_FAILED, "qgRenderContext::SetAttribute: kind %d outside the table of %u", kind,
                 uint32_t(m_Attributes.size()));
        return false;
    }
    m_Attributes[uint32_t(kind)] = attribute;
    return true;
}

void qgRenderContext::SetNbAttributes(uint32_t count)
{
    m_Attributes.resize(count);
}
