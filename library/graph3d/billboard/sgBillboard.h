// sgBillboard: the scene graph's billboard node, a textured quad that the billboard control draws in batches.
#pragma once

#include "P3f.h"
#include "qkBoost.h"
#include "sgNode.h"

#include <cstdint>

class qgTextureDx;
class qgVBDx;

// A quad around a centre, spanned by two half-axes (turned to face the camera by whoever places the node),
// in one colour. Its shader kind (0 to 2) and texture choose its batch; the batch index is -1 until the
// billboard control registers it.
class sgBillboard : public sgNode
{
public:
    static constexpr uint32_t VERTICES = 6;

    sgBillboard();
    explicit sgBillboard(const char* name);

    int32_t GetType() const override { return Type_Billboard; }
    bool IsType(int32_t type) const override { return type == Type_Billboard || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgBillboard"; }
    // The pass the node's batch is drawn in (the billboard control's shader slots): the blended one (2) for
    // kind 2, the additive one (4) for kinds 0 and 1; the node submits itself in that pass.
    uint32_t GetPassMask() const override { return m_ShaderKind == 2 ? 2u : 4u; }
    // Submits the node to its batch for this frame.
    void Draw(qgRenderContext& context) override;

    // Writes the six vertices (two triangles) at vertex first of the locked buffer.
    void WriteVertices(qgVBDx& buffer, uint32_t first) const;

    uint32_t m_ShaderKind = 0;
    boost::shared_ptr<qgTextureDx> m_Texture;
    int32_t m_BatchIndex = -1;
    P3f m_Centre;
    P3f m_Right = P3f(50.0f, 0.0f, 0.0f);
    P3f m_Up = P3f(0.0f, 0.0f, 50.0f);
    uint32_t m_Colour = 0xFFFFFFFFu;
};
