// sgActionRender: the graphic nodes' draw in a pass.
#include "sgActionRender.h"

#include "qgNodeAttribute.h"
#include "qgRenderContext.h"

bool sgActionRender::DrawVisible(sgNode* node, qgRenderContext* context, sgActionRender& action)
{
    // The shadow-casting pass (kind 8) draws the list its caller chose for it (the casters), whatever passes
    // their pass masks name: the meshes' shaders still decide what reaches the map.
    if (context == nullptr || node->IsHidden() ||
        (context->m_PassKind != s_ShadowPassKind && (node->GetPassMask() & context->m_PassKind) == 0))
        return true;
    // The node attribute (kind 3) names the node being drawn to the shaders.
    qgRenderAttribute* attribute = context->GetAttribute(qgNodeAttribute::Kind);
    qgNodeAttribute* drawing = attribute != nullptr && attribute->GetKind() == qgNodeAttribute::Kind
                                   ? static_cast<qgNodeAttribute*>(attribute)
                                   : nullptr;
    if (drawing != nullptr)
        drawing->m_Node = node;
    node->Draw(*context);
    action.CountDraw();
    if (drawing != nullptr)
        drawing->m_Node = nullptr;
    return true;
}
