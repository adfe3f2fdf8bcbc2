// shdPerfViewEnable: the performance view's setting of kind 7: the performance view's switch.
#include "shdPerfViewEnable.h"

#include "qpFlags.h"

void shdPerfViewEnable::AddProperties(qpPropertySet<shdPerfViewEnable>& set)
{
    set.AddProperty<bool>("Perfview/Enable", &shdPerfViewEnable::m_Enabled, 0, "");
}
