// shdPerfViewWireframe: the performance view's setting of kind 12: draws objects as wires, over a solid back colour
// when filled.
#include "shdPerfViewWireframe.h"

#include "qpFlags.h"

void shdPerfViewWireframe::AddProperties(qpPropertySet<shdPerfViewWireframe>& set)
{
    set.AddProperty<bool>("Perfview/Wireframe", &shdPerfViewWireframe::m_Enabled, 0, "");
    set.AddProperty<bool>("Perfview/Wireframe/Filled", &shdPerfViewWireframe::m_Filled, 0, "");
    set.AddProperty<bool>("Perfview/Wireframe/Double Sided", &shdPerfViewWireframe::m_DoubleSided, 0, "");
    set.AddProperty<qgColor>("Perfview/Wireframe/Wire Color", &shdPerfViewWireframe::m_WireColour, 0, "");
    set.AddProperty<qgColor>("Perfview/Wireframe/Back Color", &shdPerfViewWireframe::m_BackColour, 0, "");
}
