// shdPerfViewBatchSize: the performance view's setting of kind 8: the largest instancing batch, stored for the view.
#include "shdPerfViewBatchSize.h"

#include "qpFlags.h"

void shdPerfViewBatchSize::AddProperties(qpPropertySet<shdPerfViewBatchSize>& set)
{
    set.AddProperty<int32_t>("Perfview/Max Batch Size", &shdPerfViewBatchSize::m_MaxBatchSize, 0, "");
}
