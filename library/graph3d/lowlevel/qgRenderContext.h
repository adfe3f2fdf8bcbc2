// qgRenderContext: the per-draw context every draw of the scene graph receives, with its attribute table.
#pragma once

#include "P3f.h"
#include "qkBoost.h"
#include "qkVector.h"

#include <cstdint>

class qgRenderAttribute;
class shdLocalShaderSettings;

// The pass data of a draw (pass kind, eye position, cull mode, flags) and the attributes by kind through which
// the code that prepares a draw hands data to the shaders. The context makers size the table to
// AttributeKinds entries; a kind at or above the table's size has no entry.
class qgRenderContext
{
public:
    static constexpr uint32_t AttributeKinds = 14;
    // The pass kind of the shadow-casting pass.
    static constexpr uint32_t PASS_SHADOW_CAST = 8;

    qgRenderContext() = default;
    ~qgRenderContext();
    qgRenderContext(const qgRenderContext&) = delete;
    qgRenderContext& operator=(const qgRenderContext&) = delete;

    // The attribute of a kind, or null (also for a kind at or above the table's size).
    qgRenderAttribute* GetAttribute(uint32_t kind) const;
    // Stores the attribute at its kind, releasing the one there before. A kind outside the table is reported
    // and refused (false); so is a null attribute.
    bool SetAttribute(const boost::shared_ptr<qgRenderAttribute>& attribute);
    // Grows the table with null entries or shrinks it, releasing the entries removed.
    void SetNbAttributes(uint32_t count);
    uint32_t GetNbAttributes() const { return uint32_t(m_Attributes.size()); }

    uint32_t m_PassKind = 1;
    P3f m_Eye = P3f(0.0f, 0.0f, 0.0f);
    uint32_t m_Value0 = 4;
    uint32_t m_Value1 = 4;
    uint32_t m_Value2 = 1;
    bool m_Flag0 = true;
    bool m_Flag1 = true;
    bool m_Flag2 = false;
    uint32_t m_Value3 = 0;
    bool m_Flag3 = false;
    boost::shared_ptr<void> m_Reference;
    bool m_Flag4 = false;
    bool m_Flag5 = false;
    bool m_Flag6 = false;
    bool m_Flag7 = true;
    // D3DCULL: 1 none, 2 clockwise, 3 counter-clockwise.
    uint32_t m_CullMode = 2;
    uint32_t m_Value4 = 0;
    bool m_Flag8 = false;
    // Set by a mesh whose vertex data its deformer changed: the shaders refill their first vertex buffer.
    bool m_RefillVertexData = false;
    // The drawn object's own drawing options (grayed, highlight, opacity), or null; not owned.
    shdLocalShaderSettings* m_LocalSettings = nullptr;

private:
    qkVector<boost::shared_ptr<qgRenderAttribute>> m_Attributes;
};
