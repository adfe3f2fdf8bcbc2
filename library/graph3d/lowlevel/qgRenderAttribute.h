// qgRenderAttribute: the base of the per-draw data a render context hands to the shaders, by kind.
#pragma once

#include <cstdint>

// One entry of a render context's attribute table; its kind (0 to 13) is its index in the table. Attributes are
// shared and may sit in several contexts at once.
class qgRenderAttribute
{
public:
    explicit qgRenderAttribute(int32_t kind) : m_Kind(kind) {}
    virtual ~qgRenderAttribute() = default;
    int32_t GetKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};
