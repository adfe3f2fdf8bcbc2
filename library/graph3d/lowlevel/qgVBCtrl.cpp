// qgVBCtrl: the engine's vertex-buffer control, which makes the vertex buffers.
#include "qgVBCtrl.h"

#include "qgEngineDx.h"

boost::shared_ptr<qgVBDx> qgVBCtrl::CreateVB(uint32_t vertices, uint32_t usage, uint32_t formatMask,
                                             uint32_t primitiveType)
{
    if (vertices == 0)
        return boost::shared_ptr<qgVBDx>();
    if (qgEngineDx* engine = qgEngineDx::Get())
        ++engine->GetDeviceCounters().m_VertexBuffers;
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgVBDx, vertices, usage, formatMask, primitiveType);
}
