// sgBillboard: the scene graph's billboard node, a textured quad that the billboard control draws in batches.
#include "sgBillboard.h"

#include "qgBillboardCtrl.h"
#include "qgVBDx.h"

sgBillboard::sgBillboard()
{
    SetDrawable(true);
}

sgBillboard::sgBillboard(const char* name) : sgNode(name)
{
    SetDrawable(true);
}

void sgBillboard::Draw(qgRenderContext& context)
{
    (void)context;
    qgBillboardCtrl* control = qgBillboardCtrl::GetInstance();
    if (m_BatchIndex < 0)
        control->Register(*this);
    control->AddToFrame(*this);
}

void sgBillboard::WriteVertices(qgVBDx& buffer, uint32_t first) const
{
    struct Corner
    {
        float right;
        float up;
        float u;
        float v;
    };
    // Two triangles: bottom-left, bottom-right, top-right, then bottom-left, top-right, top-left.
    static const Corner corners[VERTICES] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0},
                                             {-1, -1, 0, 1}, {1, 1, 1, 0},  {-1, 1, 0, 0}};
    for (uint32_t i = 0; i < VERTICES; ++i)
    {
        const Corner& c = corners[i];
        buffer.SetPosition(first + i, m_Centre.x + c.right * m_Right.x + c.up * m_Up.x,
                           m_Centre.y + c.right * m_Right.y + c.up * m_Up.y,
                           m_Centre.z + c.right * m_Right.z + c.up * m_Up.z);
        buffer.SetColor(first + i, m_Colour);
        buffer.SetTexCoord(first + i, c.u, c.v, 0);
    }
}
